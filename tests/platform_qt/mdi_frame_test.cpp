/*
 * Runs a frame window with MDI children through command routing, menu state, menu swapping and
 * closing. The frame and its children write into one shared log, so a test can compare the order
 * of events across windows and not just their results. A command goes to the active child first
 * and reaches the frame when the child has no handler. On activation a child lends its menu to the
 * frame, and on deactivation it gives the frame's own menu back. The log also collects activation
 * lines, so tests that look at commands clear it after adding children.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "platform/qt/mdi_child.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/menu.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

// A frame and children that answer a few commands, note what they run, and
// swap their menus in on activation as the suite's MDI children do.
class TTestFrame : public TMDIFrame {
 public:
  // Both commands are bound here while the child binds just 101, so a 102 sent with a child open
  // shows the fall back to the frame.
  explicit TTestFrame(std::vector<std::string>* log) : TMDIFrame("Frame", "TESTMENU"), log_(log) {
    OnCommand(101, [this](TMessage&) { log_->push_back("frame 101"); });
    OnCommand(102, [this](TMessage&) { log_->push_back("frame 102"); });
  }
  // The result decides whether the item is enabled: 106 gives false and is shown disabled. A new
  // caption is handed back through text, as 102 does.
  bool UpdateMenuState(int command, std::string& text, int, int& check, bool& wanted) override {
    if (command == 102) text = "&Save All";
    // The TESTMENU template has this item checked from the start, so a check of 0 has to clear the
    // mark and not merely leave it alone.
    if (command == 201) {
      check = statusShown ? 1 : 0;
      wanted = true;
    }
    return command == 101 || command == 102 || command == 201;
  }
  bool statusShown = false;

 private:
  std::vector<std::string>* log_;
};

class TTestChild : public TMDIChild {
 public:
  // The base is initialised before the members, so it still sees the full name; the move into
  // name_ comes after that.
  TTestChild(TMDIFrame* frame, std::string name, std::vector<std::string>* log)
      : TMDIChild(frame, name), name_(std::move(name)), log_(log), menu_(TMenu::Load("TESTCHILDMENU")) {
    OnCommand(101, [this](TMessage&) { log_->push_back(name_ + " 101"); });
    // A nonzero wParam means this child is becoming active. When the activation passes from a to
    // b, a puts the frame's menu back first and b then sets its own; in the other order b's menu
    // would be lost.
    OnMessage(WM_MDIACTIVATE, [this](TMessage& m) {
      log_->push_back(name_ + (m.wParam ? " activated" : " deactivated"));
      TMenu* bar = m.wParam ? menu_.get() : Parent()->Attr.menu;
      // Submenu 1 is the child's window menu, where the list of open children is added. The
      // frame's menu is handed over with no window menu.
      TMenu* windowMenu = m.wParam ? menu_->GetSubMenu(1) : nullptr;
      // The menu stays owned by the child, so the bar must be given back on deactivation, before
      // the child is destroyed along with menu_.
      static_cast<TMDIFrame*>(Parent())->GetClientWindow()->SendMessage(
          WM_MDISETMENU, ToWParam(bar), ToLParam(windowMenu));
    });
  }
  bool CanClose() override { return mayClose; }
  bool UpdateMenuState(int command, std::string&, int, int&, bool&) override { return command == 101; }
  bool mayClose = true;

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::unique_ptr<TMenu> menu_;
};

class MdiFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<TTestFrame>(&log);
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 800, 600);
    test::ProcessEvents();
  }
  // The frame takes ownership; the returned pointer is borrowed and must not be used once the
  // child has been shut down. The cast holds because the object is made right here.
  TTestChild* AddChild(const std::string& name) {
    return static_cast<TTestChild*>(frame->AdoptChild(std::make_unique<TTestChild>(frame.get(), name, &log)));
  }
  QMenuBar* Bar() { return static_cast<QMainWindow*>(frame->FrameWidget())->menuBar(); }
  std::vector<std::string> BarTitles() {
    std::vector<std::string> out;
    for (QAction* a : Bar()->actions()) out.push_back(a->text().toStdString());
    return out;
  }
  // Opens a drop-down of the shown bar the way the user does, and closes it.
  TMenu* OpenPopup(int position) {
    // GetMenu gives the bar shown at the moment, so with a child active this opens the child's
    // drop-down. Opening it makes the item states be asked for, and they can still be read after
    // it is hidden.
    TMenu* popup = frame->GetMenu()->GetSubMenu(position);
    popup->qmenu()->popup(QPoint(10, 10));
    test::ProcessEvents();
    popup->qmenu()->hide();
    return popup;
  }

  // Declared before frame, so it is destroyed after it: windows that still log while closing find
  // the vector alive.
  std::vector<std::string> log;
  std::unique_ptr<TTestFrame> frame;
};

TEST_F(MdiFrameTest, CommandsGoToTheActiveChildThenTheFrame) {
  struct Case {
    const char* name;
    bool withChild;
    int command;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"child handles it", true, 101, "child 101"},
      {"child lacks it, frame has it", true, 102, "frame 102"},
      {"no child", false, 101, "frame 101"},
      {"nobody handles it", true, 999, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestChild* child = c.withChild ? AddChild("child") : nullptr;
    // Adding the child has already logged its activation.
    log.clear();
    frame->SendMessage(WM_COMMAND, MakeWParam(c.command, 0), 0);
    std::vector<std::string> expected;
    if (*c.expected) expected.push_back(c.expected);
    EXPECT_EQ(log, expected);
    // The frame is shared by the cases, so the child must be gone before the "no child" case runs;
    // otherwise 101 would go to it.
    if (child) child->ShutDownWindow();
    test::ProcessEvents();
  }
}

TEST_F(MdiFrameTest, MenuCommandChosenByTheUserIsRoutedToo) {
  AddChild("child");
  test::ProcessEvents();
  log.clear();
  TMenu* file = OpenPopup(0);
  QAction* open = file->qmenu()->actions()[0];
  // Triggering a disabled action does nothing in Qt, so a wrong state would otherwise show up
  // below as a routing failure.
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  test::ProcessEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"child 101"}));
}

TEST_F(MdiFrameTest, PopupStateIsAskedOnEveryOpening) {
  TMenu* file = OpenPopup(0);
  EXPECT_TRUE(file->IsItemEnabled(0));   // 101 enabled by the frame
  EXPECT_EQ(file->GetItemText(1), "&Save All");  // renamed
  EXPECT_FALSE(file->IsItemEnabled(3));  // 106: nobody enables it
  TMenu* view = OpenPopup(1);
  EXPECT_FALSE(view->IsItemChecked(0));
  // Changed between two openings with no other call to the menu: the mark can follow only if the
  // state is asked for again.
  frame->statusShown = true;
  view = OpenPopup(1);
  EXPECT_TRUE(view->IsItemChecked(0));
  // A submenu is enabled by the base; its own items are asked when it opens.
  EXPECT_TRUE(view->IsItemEnabled(1));
  TMenu* zoom = view->GetSubMenu(1);
  zoom->qmenu()->popup(QPoint(0, 0));
  test::ProcessEvents();
  zoom->qmenu()->hide();
  EXPECT_FALSE(zoom->IsItemEnabled(0));
}

TEST_F(MdiFrameTest, ActiveChildMenuIsSwappedInAndBackOut) {
  EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&View"}));
  TTestChild* a = AddChild("a");
  EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&Window"}));
  TTestChild* b = AddChild("b");
  // Adding b makes it active at once, and a hears of losing its place before b hears of gaining
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"a activated", "a deactivated", "b activated"}));
  // The window menu lists the children.
  TMenu* window = OpenPopup(1);
  // Two items come before the list, then one for each child: index 2 is a, index 3 is b, which is
  // checked as the active one.
  ASSERT_EQ(window->GetItemCount(), 4);
  EXPECT_EQ(window->GetItemText(2), "&1 a");
  EXPECT_TRUE(window->IsItemChecked(3));
  log.clear();
  b->ShutDownWindow();
  // Closing the active child passes the activation to the remaining one, within the call and
  // without waiting for the event loop.
  EXPECT_EQ(log, (std::vector<std::string>{"b deactivated", "a activated"}));
  log.clear();
  a->ShutDownWindow();
  EXPECT_EQ(log, (std::vector<std::string>{"a deactivated"}));
  EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&View"}));
  test::ProcessEvents();
}

TEST_F(MdiFrameTest, RefusedCloseKeepsTheChildOpen) {
  TTestChild* child = AddChild("stubborn");
  child->mayClose = false;
  auto* sub = qobject_cast<QMdiSubWindow*>(child->FrameWidget());
  ASSERT_NE(sub, nullptr);
  sub->close();  // the close box
  test::ProcessEvents();
  ASSERT_EQ(frame->GetClientWindow()->MdiChildren().size(), 1u);
  EXPECT_TRUE(sub->isVisible());
  // The same refusal must hold on the other ways out: closing the children from the frame, and
  // asking the frame whether it may close.
  EXPECT_FALSE(frame->CloseChildren());
  EXPECT_FALSE(frame->CanClose());
  child->mayClose = true;
  sub->close();
  test::ProcessEvents();
  EXPECT_TRUE(frame->GetClientWindow()->MdiChildren().empty());
}

TEST_F(MdiFrameTest, CloseChildrenIsAllOrNothing) {
  AddChild("a");
  TTestChild* b = AddChild("b");
  b->mayClose = false;
  // a would agree to close and b refuses, so both must still be open afterwards; a child may go
  // only once the others have agreed too.
  EXPECT_FALSE(frame->CloseChildren());
  EXPECT_EQ(frame->GetClientWindow()->MdiChildren().size(), 2u);
  b->mayClose = true;
  EXPECT_TRUE(frame->CloseChildren());
  EXPECT_TRUE(frame->GetClientWindow()->MdiChildren().empty());
  test::ProcessEvents();
}

TEST_F(MdiFrameTest, SystemMenuNextItemActivatesTheNextChild) {
  TTestChild* a = AddChild("a");
  TTestChild* b = AddChild("b");
  test::ProcessEvents();
  ASSERT_EQ(frame->GetClientWindow()->ActiveChild(), b);
  TMenu* system = b->GetSystemMenu();
  ASSERT_NE(system, nullptr);
  const int pos = system->FindItem(SC_NEXTWINDOW);
  // The position is used as an index into the actions below, so a failed search has to stop the
  // test here.
  ASSERT_GE(pos, 0);
  EXPECT_EQ(system->GetItemText(pos), "Nex&t\tCtrl+F6");
  system->qmenu()->actions()[pos]->trigger();
  test::ProcessEvents();
  // b was the last child added, so the next one after it wraps round to a.
  EXPECT_EQ(frame->GetClientWindow()->ActiveChild(), a);
}

}  // namespace
}  // namespace kt
