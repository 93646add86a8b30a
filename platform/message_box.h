#pragma once
// Message boxes as the model code asks for them. The programs install a
// handler that shows a real box; tests pre-answer and read back what was shown.

#include <string>
#include <string_view>
#include <vector>

namespace kt {

// Button sets and icons (may be or-ed together).
enum MessageBoxFlags : unsigned {
  mbOk = 0x0000,
  mbOkCancel = 0x0001,
  mbYesNoCancel = 0x0003,
  mbYesNo = 0x0004,
  mbIconStop = 0x0010,
  mbIconQuestion = 0x0020,
  mbIconExclamation = 0x0030,
  mbIconInformation = 0x0040,
  mbTaskModal = 0x2000,
};

// Answers.
enum MessageBoxAnswer : int {
  idOk = 1,
  idCancel = 2,
  idYes = 6,
  idNo = 7,
};

using MessageBoxHandler = int (*)(const std::string& text,
                                  const std::string& caption, unsigned flags);

// Installs the handler the programs use; nullptr restores the recording default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a box and returns the answer.
int MessageBox(const std::string& text, const std::string& caption,
               unsigned flags = mbOk);

// A message text with its line breaks as line feeds: in the suite's texts a
// carriage return alone breaks the line (a CR LF pair is one break).
std::string TextWithLineFeeds(std::string_view text);

// The recording default (tests): every box is kept, and answered from the
// queue of pre-set answers, else with the first button (Ok or Yes).
struct ShownMessage {
  std::string text;
  std::string caption;
  unsigned flags;
};
std::vector<ShownMessage>& ShownMessages();
void SetNextAnswer(int answer);
void ClearMessageBoxes();

}  // namespace kt
