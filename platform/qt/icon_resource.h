#pragma once
// Icons compiled in from resources/icons/<NAME>.xpm (names without regard to
// case), as the dialogs' icon controls and the programs' windows show them.

#include <string_view>

#include <QPixmap>

namespace kt {

// The icon named `name`; a null pixmap when there is none or it does not read.
QPixmap IconResource(std::string_view name);

// The programs' icon.
inline constexpr std::string_view kProgramIcon = "KTLOGO";

}  // namespace kt
