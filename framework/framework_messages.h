#pragma once
// The private window messages of the framework.

#include "platform/qt/messages.h"

namespace kt {

// A report window asks the main window for its printer font: the answer is a
// pointer to a TLogFont (data/fonts.h) or 0.
inline constexpr UINT wm_GetPrintFont = WM_USER + 105;
// The main window tells a report window its new screen font: wParam a
// const TFontSpec* (0: the window's default font).
inline constexpr UINT wm_FontChanged = WM_USER + 190;
// An activated MDI child tells its frame what it shows: lParam a TObject*
// (a data disk or an organization node), 0 when the last child goes.
inline constexpr UINT wm_StatusSubject = WM_USER + 199;

}  // namespace kt
