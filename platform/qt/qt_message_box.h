#pragma once
// Message boxes and fatal errors shown by the toolkit (the programs' handlers
// for kt::MessageBox and kt::Fatal).
//
// Tests drive real boxes (object name "MessageBox", buttons "Ok", "Cancel",
// "Yes", "No") or pre-answer them: a queued answer is taken instead of showing
// the box, and the box is recorded as shown. On a platform without a screen
// (offscreen) a box also writes its text to the error output and answers its
// first button by itself when nobody has clicked it within a few seconds.

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace kt {

class TQtMessageBox {
 public:
  // The handler: shows the box modally (owned by the active window) and
  // answers idOk, idCancel, idYes or idNo.
  static int Show(const std::string& text, const std::string& caption, unsigned flags);
  // The handler of a run without a user: the text goes to the error output
  // and the answer is the first button's, at once.
  static int Unattended(const std::string& text, const std::string& caption, unsigned flags);

  static void SetNextAnswer(int answer);
  static std::vector<ShownMessage>& Shown();
  static void Clear();
};

// The fatal handler of the programs: a box with the message under the caption
// ("Error" when empty), then the process ends with the code.
[[noreturn]] void QtFatalHandler(int code, const std::string& message, const std::string& caption);

}  // namespace kt
