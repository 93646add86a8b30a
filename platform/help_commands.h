#pragma once
// The help commands every program and dialog of the suite answers.

namespace kt {

inline constexpr int cm_HelpIndex = 900;
inline constexpr int cm_HelpOnHelp = 901;

}  // namespace kt
