#include "platform/qt/qt_message_box.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/exit_steps.h"
#include "platform/qt/ansi_text.h"

namespace kt {
namespace {

std::deque<int> g_answers;
std::vector<ShownMessage> g_shown;

// How long a box that nobody can see waits for a click.
constexpr int kUnseenBoxMs = 5000;

QString BoxText(const std::string& text) { return FromAnsi(TextWithLineFeeds(text)); }

int FirstButtonAnswer(unsigned flags) {
  const unsigned set = flags & 0x000F;
  return set == mbYesNoCancel || set == mbYesNo ? idYes : idOk;
}

void WriteToErrorOutput(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), TextWithLineFeeds(text).c_str());
  std::fflush(stderr);
}

// Platforms without a screen that a person looks at.
bool IsUnseenPlatform() {
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

}  // namespace

int TQtMessageBox::Show(const std::string& text, const std::string& caption, unsigned flags) {
  g_shown.push_back({text, caption, flags});
  if (!g_answers.empty()) {
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
  }
  if (!QApplication::instance()) {
    // The toolkit is gone (a box asked for at exit): the text goes to the
    // error output, and the answer is the first button's.
    WriteToErrorOutput(text, caption);
    return FirstButtonAnswer(flags);
  }
  QMessageBox box(QApplication::activeWindow());
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setWindowTitle(FromAnsi(caption));
  box.setText(BoxText(text));
  switch (flags & 0x00F0) {
    case mbIconStop: box.setIcon(QMessageBox::Critical); break;
    case mbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case mbIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case mbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Button {
    QMessageBox::StandardButton button;
    int answer;
    const char* name;
  };
  std::vector<Button> buttons;
  switch (flags & 0x000F) {
    case mbOkCancel:
      buttons = {{QMessageBox::Ok, idOk, "Ok"}, {QMessageBox::Cancel, idCancel, "Cancel"}};
      break;
    case mbYesNoCancel:
      buttons = {{QMessageBox::Yes, idYes, "Yes"},
                 {QMessageBox::No, idNo, "No"},
                 {QMessageBox::Cancel, idCancel, "Cancel"}};
      break;
    case mbYesNo:
      buttons = {{QMessageBox::Yes, idYes, "Yes"}, {QMessageBox::No, idNo, "No"}};
      break;
    default:
      buttons = {{QMessageBox::Ok, idOk, "Ok"}};
      break;
  }
  for (const auto& b : buttons) box.addButton(b.button)->setObjectName(QString::fromLatin1(b.name));
  box.setDefaultButton(buttons.front().button);
  if ((flags & 0x000F) != mbYesNo) box.setEscapeButton(buttons.back().button);
  // Nobody sees it: it says what it says on the error output and, unless a
  // program's own code answers it, takes its first button after a while.
  if (IsUnseenPlatform()) {
    WriteToErrorOutput(text, caption);
    QTimer::singleShot(kUnseenBoxMs, &box, [&box] {
      if (box.isVisible()) box.defaultButton()->click();
    });
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& b : buttons)
    if (clicked == box.button(b.button)) return b.answer;
  // Closed without a button: the escape answer, Cancel where there is one.
  return buttons.back().answer == idNo ? idNo : buttons.back().answer;
}

int TQtMessageBox::Unattended(const std::string& text, const std::string& caption, unsigned flags) {
  g_shown.push_back({text, caption, flags});
  WriteToErrorOutput(text, caption);
  return FirstButtonAnswer(flags);
}

void TQtMessageBox::SetNextAnswer(int answer) { g_answers.push_back(answer); }
std::vector<ShownMessage>& TQtMessageBox::Shown() { return g_shown; }
void TQtMessageBox::Clear() {
  g_answers.clear();
  g_shown.clear();
}

void QtFatalHandler(int code, const std::string& message, const std::string& caption) {
  // An empty caption means the caller has shown its own report already.
  if (QApplication::instance() && !caption.empty()) {
    QMessageBox box(QMessageBox::Critical, FromAnsi(caption),
                    BoxText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
  }
  RunExitSteps();
  std::exit(code);
}

}  // namespace kt
