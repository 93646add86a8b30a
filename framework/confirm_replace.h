#pragma once
// Asking before a file is overwritten.

#include <string>

namespace kt {

// The dialog answer that stops an operation.
inline constexpr int IDABORT = 3;

class TWindow;

// The answer for `fileName` (made a full path from the current directory):
// IDYES with dosError 0 when no such file exists; IDABORT with the DOS code
// when the file cannot be looked at (3 for a missing directory); for an
// existing file, the user's IDYES or IDNO to "Replace "<path>" ?" when a
// window is given, else `answerWithoutWindow`.
int ConfirmReplace(const std::string& fileName, TWindow* window, int answerWithoutWindow,
                   int& dosError);

}  // namespace kt
