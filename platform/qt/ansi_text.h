#pragma once
// Windows-1252 text of the model to and from the toolkit's strings.

#include <string>
#include <string_view>

#include <QString>

namespace kt {

QString FromAnsi(std::string_view text);
// Characters outside Windows-1252 become '?'.
std::string ToAnsi(const QString& text);

}  // namespace kt
