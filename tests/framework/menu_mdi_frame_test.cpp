/*
 * Checks how an MDI frame and its children share the menu bar, the state of menu items, closing
 * and the focus. The active child's menu replaces the frame's, and opening a popup asks the window
 * whose menu is shown, through UpdateMenuState, about its items. TTestFrame and TTestChild answer
 * from plain members that the tests set, so a test changes a member, opens the popup or closes
 * children, and looks at the outcome. Qt delivers much of this through events, so ProcessEvents
 * comes before the checks that depend on it.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "framework/menu_mdi_child.h"
#include "framework/menu_mdi_frame.h"
#include "platform/qt/control.h"
#include "platform/qt/mdi_client.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

constexpr char kFrameMenu[] =
    "popup \"&File\"\n item 101 \"&Open\"\n item 104 \"E&xit\"\nend\n"
    "popup \"&Window\"\n item 301 \"&Cascade\"\nend\n";
// Exit (104) is in this menu too, but TTestChild does not answer for it. Save and Totals stand at
// positions 1 and 2 of the File popup, which the tests use directly.
constexpr char kChildMenu[] =
    "popup \"&File\"\n item 101 \"&Open\"\n item 102 \"&Save\"\n item 103 \"&Totals\"\n"
    " item 104 \"E&xit\"\nend\n"
    "popup \"&Report\"\n item 201 \"&Print\"\nend\n"
    "popup \"&Window\"\n item 301 \"&Cascade\"\nend\n";

class TTestFrame : public TMenuMDIFrame {
 public:
  // The 1 is the position of the Window popup in kFrameMenu, counted from 0; the 2 that TTestChild
  // passes is its position in kChildMenu.
  TTestFrame() : TMenuMDIFrame("Frame", "", 1), menu(test::MenuFromText(kFrameMenu)) {
    // Attr gets only a plain pointer; the member `menu` owns the menu and must stay alive as long
    // as the frame uses it.
    Attr.menu = menu.get();
  }
  bool UpdateMenuState(int command, std::string&, int, int&, bool&) override {
    // The result tells whether this window answers for the command. An item that nobody answers
    // for is disabled.
    return command == 104;
  }
  // A child refused here is left out when the frame closes its children: it is neither asked nor
  // closed.
  bool MayCloseChild(TWindow* child) override { return child != kept; }
  std::unique_ptr<TMenu> menu;
  TWindow* kept = nullptr;
};

class TTestChild : public TMenuMDIChild {
 public:
  TTestChild(TMDIFrame* frame, const std::string& name, bool withMenu)
      : TMenuMDIChild(frame, name, withMenu ? test::MenuFromText(kChildMenu) : nullptr, 2) {}
  bool CanClose() override { return mayClose; }
  bool UpdateMenuState(int command, std::string& text, int, int& check, bool& wanted) override {
    // An empty saveName leaves `text` alone, so the item keeps whatever name it has.
    if (command == 102 && !saveName.empty()) text = saveName;
    if (command == 103) {
      check = totalsShown ? 1 : 0;
      wanted = true;
    }
    return command == 101 || command == 102 || command == 103;
  }
  bool mayClose = true;
  bool totalsShown = false;
  std::string saveName;
};

class MenuMDIFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<TTestFrame>();
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 800, 600);
    test::ProcessEvents();
  }
  void TearDown() override {
    frame.reset();
    // Lets Qt finish what the destroyed frame left in the event queue before the next test starts.
    test::ProcessEvents();
  }
  TTestChild* AddChild(const std::string& name, bool withMenu = true) {
    // The frame owns the child from here on. The pointer returned is for use only while the child
    // is open, and the new child becomes the active one.
    auto* child = static_cast<TTestChild*>(
        frame->AdoptChild(std::make_unique<TTestChild>(frame.get(), name, withMenu)));
    test::ProcessEvents();
    return child;
  }
  std::vector<std::string> BarTitles() {
    std::vector<std::string> out;
    auto* shell = static_cast<QMainWindow*>(frame->FrameWidget());
    for (QAction* a : shell->menuBar()->actions()) out.push_back(a->text().toStdString());
    return out;
  }
  std::size_t ChildCount() { return frame->GetClientWindow()->MdiChildren().size(); }

  std::unique_ptr<TTestFrame> frame;
  const std::vector<std::string> frameBar{"&File", "&Window"};
  const std::vector<std::string> childBar{"&File", "&Report", "&Window"};
};

TEST_F(MenuMDIFrameTest, ActiveChildPutsItsMenuIntoTheFrameAndTheFrameMenuComesBack) {
  EXPECT_EQ(BarTitles(), frameBar);
  TTestChild* a = AddChild("a");
  EXPECT_EQ(BarTitles(), childBar);
  EXPECT_EQ(frame->GetClientWindow()->WindowMenu(), a->WindowSubmenu());
  // A child without a menu leaves the frame's menu in place.
  TTestChild* plain = AddChild("plain", false);
  EXPECT_EQ(BarTitles(), frameBar);
  EXPECT_EQ(frame->GetClientWindow()->WindowMenu(), frame->FrameWindowMenu());
  // Closing the active child makes `a` active again, and its menu has to return with it.
  plain->ShutDownWindow();
  test::ProcessEvents();
  EXPECT_EQ(frame->GetActiveChild(), a);
  EXPECT_EQ(BarTitles(), childBar);
  a->ShutDownWindow();
  test::ProcessEvents();
  EXPECT_EQ(BarTitles(), frameBar);
}

TEST_F(MenuMDIFrameTest, TheWindowThatAnswersForAnItemEnablesRenamesAndChecksIt) {
  struct Case {
    const char* name;
    bool withChild;
    int command;
    bool enabled;
    const char* text;  // nullptr: unchanged
  };
  const std::vector<Case> cases = {
      {"child enables its command", true, 101, true, nullptr},
      {"frame command in a child's menu: the child does not answer", true, 104, false, nullptr},
      {"child renames", true, 102, true, "&Save All"},
      {"no child: the frame answers", false, 104, true, nullptr},
      {"no child: nobody answers", false, 101, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestChild* child = c.withChild ? AddChild("child") : nullptr;
    if (child) child->saveName = "&Save All";
    // Fetched after the child is added, because GetMenu returns the menu in use at that moment:
    // the child's, or the frame's own without one.
    TMenu* file = frame->GetMenu()->GetSubMenu(0);
    // The states are brought up to date when the popup opens, so checking the items without this
    // would show old ones.
    test::OpenPopup(file);
    int pos = file->FindItem(c.command);
    ASSERT_GE(pos, 0);
    // With a child active the frame is not asked, so 104 is disabled there although the frame
    // would answer for it.
    EXPECT_EQ(file->IsItemEnabled(pos), c.enabled);
    if (c.text) {
      EXPECT_EQ(file->GetItemText(pos), c.text);
    }
    // The child has to go before the next round, or a case without a child would still find its
    // menu.
    if (child) child->ShutDownWindow();
    test::ProcessEvents();
  }
}

TEST_F(MenuMDIFrameTest, RenamedItemKeepsItsNameAndCheckFollowsTheAnswer) {
  TTestChild* child = AddChild("child");
  TMenu* file = frame->GetMenu()->GetSubMenu(0);
  child->saveName = "Save &Report";
  test::OpenPopup(file);
  EXPECT_EQ(file->GetItemText(1), "Save &Report");
  EXPECT_FALSE(file->IsItemChecked(2));
  child->saveName.clear();  // an empty answer keeps the text
  child->totalsShown = true;
  test::OpenPopup(file);
  EXPECT_EQ(file->GetItemText(1), "Save &Report");
  EXPECT_TRUE(file->IsItemChecked(2));
}

TEST_F(MenuMDIFrameTest, FrameAsksEveryAdmittedChildBeforeClosingAny) {
  TTestChild* a = AddChild("a");
  TTestChild* b = AddChild("b");
  TTestChild* kept = AddChild("kept");
  frame->kept = kept;
  // If the frame asked this child in spite of keeping it, CloseChildren could never return true
  // below.
  kept->mayClose = false;  // not asked: the frame keeps it
  b->mayClose = false;
  // `a` would agree and comes before `b`, yet all three stay open: no child is closed until the
  // answers are in.
  EXPECT_FALSE(frame->CloseChildren());
  EXPECT_EQ(ChildCount(), 3u);
  b->mayClose = true;
  // True means that no child refused, not that none is left: `kept` is still there.
  EXPECT_TRUE(frame->CloseChildren());
  test::ProcessEvents();
  ASSERT_EQ(ChildCount(), 1u);
  EXPECT_EQ(frame->GetClientWindow()->MdiChildren()[0], kept);
  (void)a;
}

TEST_F(MenuMDIFrameTest, CloseChildAndChildWithHandle) {
  TTestChild* a = AddChild("a");
  EXPECT_EQ(frame->ChildWithHandle(a->Widget()), a);
  EXPECT_EQ(frame->ChildWithHandle(nullptr), nullptr);
  a->mayClose = false;
  // CloseChild asks CanClose first, so the child survives the first call and goes with the second.
  frame->CloseChild(a);
  EXPECT_EQ(ChildCount(), 1u);
  a->mayClose = true;
  frame->CloseChild(a);
  test::ProcessEvents();
  EXPECT_EQ(ChildCount(), 0u);
}

// A dialog-like child: two edits in a fixed-size client.
class TEditsClient : public TWindow {
 public:
  explicit TEditsClient(TWindow* parent) : TWindow(parent) {
    // This size is what the surrounding child must give its client area and keep from then on.
    Attr.w = 300;
    Attr.h = 120;
    first = MakeChild<TEdit>(11, "", 10, 10, 200, 24);
    second = MakeChild<TEdit>(12, "", 10, 50, 200, 24);
  }
  TEdit* first;
  TEdit* second;
};

TEST_F(MenuMDIFrameTest, ClientChildKeepsItsSizeAndRefusesToGrow) {
  auto* child = static_cast<TClientMDIChild*>(frame->AdoptChild(std::make_unique<TClientMDIChild>(
      frame.get(), "Edits", nullptr, 0, std::make_unique<TEditsClient>(nullptr))));
  ASSERT_NE(child, nullptr);
  test::ProcessEvents();
  TRect inner = child->GetClientRect();
  EXPECT_EQ(inner.Width(), 300);
  EXPECT_EQ(inner.Height(), 120);
  // The rest of the height is the child's title bar and borders, which depend on the platform's
  // style, so it is computed and not given as a number.
  EXPECT_EQ(child->NonClientHeight(), child->GetWindowRect().Height() - 120);

  // An answer of 1 means that the child has handled the command itself, so the default action does
  // not run.
  EXPECT_EQ(child->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE), 1);
  // Windows keeps the low four bits of a system command for its own use, such as the edge being
  // dragged, so SC_SIZE with extra bits must still be recognised.
  EXPECT_EQ(child->SendMessage(WM_SYSCOMMAND, SC_SIZE | 2), 1);
  test::ProcessEvents();
  EXPECT_FALSE(child->IsZoomed());

  // Dragging the border: the restored child goes back to its size.
  child->FrameWidget()->resize(500, 400);
  test::ProcessEvents();
  EXPECT_EQ(child->GetClientRect().Width(), 300);
  EXPECT_EQ(child->GetClientRect().Height(), 120);

  TMenu* sys = child->GetSystemMenu();
  ASSERT_NE(sys, nullptr);
  // The system menu is also updated on opening. Only the commands that change the size are off;
  // the child can still be closed.
  test::OpenPopup(sys);
  EXPECT_FALSE(sys->IsItemEnabled(sys->FindItem(SC_MAXIMIZE)));
  EXPECT_FALSE(sys->IsItemEnabled(sys->FindItem(SC_SIZE)));
  EXPECT_TRUE(sys->IsItemEnabled(sys->FindItem(SC_CLOSE)));
}

TEST_F(MenuMDIFrameTest, ClientChildGivesTheFocusBackToTheControlThatHadIt) {
  auto* child = static_cast<TClientMDIChild*>(frame->AdoptChild(std::make_unique<TClientMDIChild>(
      frame.get(), "Edits", nullptr, 0, std::make_unique<TEditsClient>(nullptr))));
  auto* client = static_cast<TEditsClient*>(child->Client());
  test::ProcessEvents();
  // The frame is activated first, as a control gets the keyboard focus only in an active window.
  frame->Activate();
  // The second edit is chosen on purpose: a child that merely focused its first control would fail
  // the last check.
  client->second->SetFocus();
  test::ProcessEvents();
  TTestChild* other = AddChild("other");
  // Adding the other child took the activation away, and that is when the control with the focus
  // is remembered.
  EXPECT_EQ(child->RememberedFocus(), client->second);
  other->Activate();
  child->Activate();
  test::ProcessEvents();
  EXPECT_EQ(frame->GetActiveChild(), child);
  EXPECT_EQ(TWindow::GetFocus(), client->second);
}

}  // namespace
}  // namespace kt
