/*
 * Checks how windows deliver messages: sent, posted, from timers, from buttons and from the
 * keyboard. A sent message runs its handler before the call returns, while a posted one waits
 * until events are processed. The tests therefore look at their logs both before and after running
 * the loop. Handlers write to a log or a counter owned by the test or its window, and the order of
 * the entries is part of what is checked.
 */
#include <string>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/qt/control.h"
#include "platform/qt/window.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

constexpr UINT wm_First = WM_USER + 301;
constexpr UINT wm_Second = WM_USER + 302;

// A top-level window that notes every private message it gets.
class TLogWindow : public TWindow {
 public:
  TLogWindow() : TWindow(nullptr, "Log") {
    // Entries read as offset from WM_USER, then wParam, such as "302:21". The result is twice
    // wParam, so the caller can tell that the handler's answer came back.
    for (UINT m : {wm_First, wm_Second})
      OnMessage(m, [this](TMessage& msg) {
        log.push_back(std::to_string(msg.message - WM_USER) + ":" + std::to_string(msg.wParam));
        msg.result = static_cast<LRESULT>(msg.wParam) * 2;
      });
  }
  std::vector<std::string> log;
};

TEST(WindowMessages, SendAnswersAtOncePostWaitsForTheLoop) {
  TLogWindow w;
  ASSERT_TRUE(w.Create());
  w.PostMessage(wm_First, 1);
  EXPECT_EQ(w.SendMessage(wm_Second, 21), 42);
  w.PostMessage(wm_Second, 3);
  // The message posted first is still waiting here although a later one was sent and answered; the
  // posted ones then run in the order they were posted.
  EXPECT_EQ(w.log, (std::vector<std::string>{"302:21"}));
  test::ProcessEvents();
  EXPECT_EQ(w.log, (std::vector<std::string>{"302:21", "301:1", "302:3"}));
}

TEST(WindowMessages, PostedMessageToAClosedWindowIsDropped) {
  auto owner = std::make_unique<TWindow>(nullptr, "Owner");
  ASSERT_TRUE(owner->Create());
  auto* child = static_cast<TLogWindow*>(owner->AdoptChild(std::make_unique<TLogWindow>()));
  ASSERT_NE(child, nullptr);
  int handled = 0;
  child->OnMessage(wm_First, [&](TMessage&) { ++handled; });
  child->PostMessage(wm_First);
  // Closed before events are processed, so the message is still queued for a window that is gone.
  // The counter lives in the test and can be read afterwards.
  child->ShutDownWindow();
  EXPECT_TRUE(owner->Children().empty());
  test::ProcessEvents();
  EXPECT_EQ(handled, 0);
}

TEST(WindowMessages, UnboundMessageGetsDefaultProcessing) {
  TWindow w(nullptr, "Plain");
  TMessage msg{wm_First, 0, 0};
  // Calls the window procedure directly, so the window need not be created first.
  w.WndProc(msg);
  EXPECT_TRUE(msg.defaulted);
}

TEST(WindowMessages, TimerTicksUntilKilled) {
  TWindow w(nullptr, "Timer");
  ASSERT_TRUE(w.Create());
  int ticks = 0;
  w.OnMessage(WM_TIMER, [&](TMessage& m) {
    if (m.wParam == 7) ++ticks;
  });
  w.SetTimer(7, 5);
  ASSERT_TRUE(test::WaitUntil([&] { return ticks >= 2; }));
  w.KillTimer(7);
  int seen = ticks;
  test::ProcessEvents();
  // Six periods of the 5 ms timer: a timer still running would be due by now. The count was taken
  // after KillTimer, and events are processed on both sides of the wait to catch a late tick.
  QThread::msleep(30);
  test::ProcessEvents();
  EXPECT_EQ(ticks, seen);
}

// A button tells its parent; without a notification handler its id runs as a command.
TEST(WindowMessages, ButtonClickRunsNotificationElseCommand) {
  TWindow w(nullptr, "Buttons");
  auto* notified = w.MakeChild<TButton>(1200, "Begin<", 0, 0, 60, 20);
  auto* command = w.MakeChild<TButton>(1201, "Day<", 60, 0, 60, 20);
  std::vector<std::string> log;
  w.OnNotify(1200, [&](TMessage& m) { log.push_back("notify " + std::to_string(m.Id())); });
  // Button 1200 has both kinds of handler, and the log must show the notification alone. Button
  // 1201 has no notification handler, so its click runs as a command.
  w.OnCommand(1200, [&](TMessage&) { log.push_back("command 1200"); });
  w.OnCommand(1201, [&](TMessage& m) { log.push_back("command " + std::to_string(m.Id())); });
  ASSERT_TRUE(w.Create());
  // The Qt widgets are looked up after Create, by an object name made of "id" and the control's
  // number.
  auto* b1 = w.Widget()->findChild<QPushButton*>("id1200");
  auto* b2 = w.Widget()->findChild<QPushButton*>("id1201");
  ASSERT_TRUE(b1 && b2);
  b1->click();
  b2->click();
  EXPECT_EQ(log, (std::vector<std::string>{"notify 1200", "command 1201"}));
  EXPECT_EQ(notified->Attr.id, 1200);
  EXPECT_EQ(command->GetCaption(), "Day<");
}

TEST(WindowMessages, KeysArriveAsVirtualKeysAndCharacters) {
  TWindow w(nullptr, "Keys");
  std::vector<std::string> log;
  w.OnMessage(WM_KEYDOWN, [&](TMessage& m) { log.push_back("down " + std::to_string(m.wParam)); });
  w.OnMessage(WM_CHAR, [&](TMessage& m) { log.push_back("char " + std::to_string(m.wParam)); });
  ASSERT_TRUE(w.Create());
  test::PressKey(w.Widget(), Qt::Key_PageDown);
  test::PressKey(w.Widget(), Qt::Key_A, Qt::NoModifier, "a");
  // Page Down arrives as virtual key 34 and yields no character. The letter gives two messages:
  // key 65, which is the same for either case, and then character 97 for the small a.
  EXPECT_EQ(log, (std::vector<std::string>{"down 34", "down 65", "char 97"}));
}

}  // namespace
}  // namespace kt
