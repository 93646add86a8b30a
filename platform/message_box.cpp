/*
 * Sends every message box through one replaceable handler. The default handler records each box
 * and takes its answer from a first-in, first-out queue.
 */
#include "platform/message_box.h"

#include <deque>

namespace kt {
namespace {

std::vector<ShownMessage> g_shown;
std::deque<int> g_answers;

int RecordingHandler(const std::string& text, const std::string& caption,
                     unsigned flags) {
  g_shown.push_back({text, caption, flags});
  if (!g_answers.empty()) {
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
  }
  // The low four bits hold the button set, so icons do not matter: 0x0024 gives 4, mbYesNo, and
  // the answer idYes.
  unsigned buttons = flags & 0x000F;
  return (buttons == mbYesNo || buttons == mbYesNoCancel) ? idYes : idOk;
}

MessageBoxHandler g_handler = &RecordingHandler;

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  // The previous handler is returned so that the caller can put it back.
  MessageBoxHandler old = g_handler;
  g_handler = handler ? handler : &RecordingHandler;
  return old;
}

int MessageBox(const std::string& text, const std::string& caption,
               unsigned flags) {
  return g_handler(text, caption, flags);
}

std::vector<ShownMessage>& ShownMessages() { return g_shown; }
void SetNextAnswer(int answer) { g_answers.push_back(answer); }
void ClearMessageBoxes() {
  g_shown.clear();
  g_answers.clear();
}

std::string TextWithLineFeeds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a pair: "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kt
