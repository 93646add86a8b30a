/*
 * Runs a small application with a real main window and checks how keys, menu state, closing, help
 * and toolkit messages are handled. Run blocks in the event loop, so a test queues its steps with
 * a timer before calling it, and those steps must close the window for Run to return. Received
 * command ids go into a vector owned by the test, which the application and window reach through a
 * pointer and which must outlive both.
 */
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "platform/qt/menu.h"
#include "platform/qt/window.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

// The main window of the tests: TESTMENU, commands noted, 102 greyed unless allowed.
class TMainWindow : public TWindow {
 public:
  explicit TMainWindow(std::vector<int>* commands) : TWindow(nullptr, "Test Main"), commands_(commands) {
    AssignMenu("TESTMENU");
    // Each handler captures its own id by value, since the loop variable is gone by the time a
    // command arrives.
    for (int id : {101, 102, 301}) OnCommand(id, [this, id](TMessage&) { commands_->push_back(id); });
  }
  std::string GetClassName() const override { return "KTTestMain"; }
  // The result says whether the item is enabled. 301 would get false, yet its accelerator still
  // works because the menu has no item for it.
  bool UpdateMenuState(int command, std::string&, int, int&, bool&) override {
    return command == 101 || (command == 102 && saveAllowed);
  }
  bool CanClose() override { return mayClose; }
  bool saveAllowed = false;
  bool mayClose = true;

 private:
  std::vector<int>* commands_;
};

class TTestApp : public TApplication {
 public:
  explicit TTestApp(std::vector<int>* commands) : TApplication("TESTAPP"), commands_(commands) {}
  void InitMainWindow() override {
    LoadAccelerators("TESTACCEL");
    SetMainWindow(std::make_unique<TMainWindow>(commands_));
  }
  // The cast holds because InitMainWindow installs no other kind of window. It gives null when
  // there is no main window.
  TMainWindow* Main() const { return static_cast<TMainWindow*>(MainWindow()); }

 private:
  std::vector<int>* commands_;
};

TEST(Application, AcceleratorsReachTheMainWindowUnlessTheirItemIsGreyed) {
  std::vector<int> commands;
  TTestApp app(&commands);
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool saveAllowed;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"F2 opens", Qt::Key_F2, Qt::NoModifier, false, {101}},
      {"Ctrl+S while Save is greyed", Qt::Key_S, Qt::ControlModifier, false, {}},
      {"Ctrl+S once Save is enabled", Qt::Key_S, Qt::ControlModifier, true, {102}},
      {"Shift+F5 has no menu item", Qt::Key_F5, Qt::ShiftModifier, false, {301}},
      {"S alone is no accelerator", Qt::Key_S, Qt::NoModifier, true, {}},
  };
  // Fires once Run has started the event loop, when the main window exists; app.Main() is not
  // usable before that.
  QTimer::singleShot(0, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      commands.clear();
      app.Main()->saveAllowed = c.saveAllowed;
      test::PressKey(app.MainWindow()->Widget(), c.key, c.modifiers);
      EXPECT_EQ(commands, c.expected);
    }
    app.MainWindow()->SendMessage(WM_CLOSE);
  });
  EXPECT_EQ(app.Run(), 0);
  // Closing the main window also destroys it, so the application no longer holds one after Run.
  EXPECT_EQ(app.MainWindow(), nullptr);
}

TEST(Application, RefusedCloseKeepsTheMainWindowAndTheLoop) {
  std::vector<int> commands;
  TTestApp app(&commands);
  bool stillOpen = false;
  QTimer::singleShot(0, [&] {
    app.Main()->mayClose = false;
    static_cast<QMainWindow*>(app.MainWindow()->FrameWidget())->close();
    // The later timer can fire only if the refused close left the loop running. Otherwise
    // stillOpen keeps its initial false and the test fails. The window is then allowed to close so
    // that Run can end.
    QTimer::singleShot(10, [&] {
      stillOpen = app.MainWindow() && app.MainWindow()->IsVisible();
      app.Main()->mayClose = true;
      app.MainWindow()->CloseWindow();
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(stillOpen);
}

TEST(Application, NoMainWindowIsAnError) {
  TApplication app("EMPTY");
  EXPECT_EQ(app.Run(), emInvalidMainWindow);
}

TEST(Help, WithoutAViewerSaysTheFileWasNotFound) {
  // A viewer set in the environment of the machine would change the result, and messages left from
  // earlier tests would change the count.
  unsetenv("KT_HELP_VIEWER");
  ClearMessageBoxes();
  EXPECT_FALSE(WinHelp(nullptr, "/nowhere/BRAVELTO.HLP", THelpCommand::context, 49320));
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "The help file BRAVELTO.HLP was not found.");
  // Asking to quit help that was not opened succeeds and shows no second message.
  EXPECT_TRUE(WinHelp(nullptr, "/nowhere/BRAVELTO.HLP", THelpCommand::quit));
  EXPECT_EQ(ShownMessages().size(), 1u);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// Qt takes a plain function pointer as message handler, which cannot capture anything, so the
// handler finds the test's list here. While it is null, messages are dropped.
std::vector<std::string>* g_passedOn = nullptr;

void NotePassedOn(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (g_passedOn) g_passedOn->push_back(text.toStdString());
}

// The two notes of the toolkit are dropped, exactly those: every other
// message, a warning that merely mentions them included, goes on.
TEST(ToolkitNoiseFilterTest, DropsOnlyTheTwoNotes) {
  std::vector<std::string> passedOn;
  g_passedOn = &passedOn;
  // The noting handler goes in first, because the filter passes what it keeps to the handler that
  // was installed before it.
  QtMessageHandler before = qInstallMessageHandler(&NotePassedOn);
  TApplication::InstallToolkitNoiseFilter();
  const struct {
    const char* text;
    bool passes;
  } cases[] = {
      {"This plugin does not support propagateSizeHints()", false},
      {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", false},
      {"QStandardPaths: runtime directory '/tmp/x' is not owned by UID 0", true},
      {"This plugin does not support raise()", true},
      {"a warning about propagateSizeHints()", true},
  };
  for (const auto& c : cases) qWarning("%s", c.text);
  // Put back before the list goes out of scope, so that later messages do not reach a dead vector.
  qInstallMessageHandler(before);
  g_passedOn = nullptr;
  std::vector<std::string> expected;
  for (const auto& c : cases)
    if (c.passes) expected.push_back(c.text);
  EXPECT_EQ(passedOn, expected);
}

}  // namespace
}  // namespace kt
