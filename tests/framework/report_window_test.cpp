/*
 * Runs report windows inside a real MDI frame and checks their size, scrolling, font, subject,
 * menus and printing. The fixture creates the frame before each test. Open() then hands the frame
 * a window holding a generated text report, and the test drives that window with key events,
 * messages or commands and reads its state back. Qt events are processed after windows are opened,
 * maximised or shut down, so the checks see the settled state. The frame also records what reaches
 * it: the subjects passed up and the number of requests for the printer font.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/fonts.h"
#include "data/team.h"
#include "framework/framework_messages.h"
#include "framework/menu_mdi_frame.h"
#include "framework/report/report.h"
#include "framework/report/report_colors.h"
#include "framework/report/report_text.h"
#include "framework/report_window.h"
#include "framework/status_line.h"
#include "platform/message_box.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/qt_printer.h"
#include "tests/framework/framework_test_util.h"
#include "tests/support/org_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// Lines of text: `lines` of them, each `width` characters wide.
class TLinesReport : public TReport {
 public:
  TLinesReport(int lines, int width)
      : TReport("League Standings", 8, 8, bsDefault, 0, 0, 2, 1, 1), lines_(lines), width_(width) {
    // Build() is virtual, but inside this constructor the call reaches this class's version, and
    // lines_ and width_ are already set. A call from the base constructor could do neither.
    Build();
  }
  // The copy is built afresh from the two numbers, so it has the same lines but shares no items or
  // layout with the original.
  std::unique_ptr<TReport> Clone() override { return std::make_unique<TLinesReport>(lines_, width_); }
  void Build() override {
    // The first line is black and the others take their colour by index modulo 3: index 1 is blue,
    // 2 is green, 3 is red.
    const TColor colors[] = {RGB(160, 0, 0), RGB(0, 0, 160), RGB(0, 110, 0)};
    for (int i = 0; i < lines_; ++i) {
      std::string text = "Team " + std::to_string(i + 1) + "  ";
      // "Team 1  " has 8 characters, so a width of 20 adds 12 dots. The subtraction is done in int
      // and held at 0, because a negative count would turn into a huge unsigned length. A text
      // longer than the width stays as it is.
      text += std::string(std::max(0, width_ - static_cast<int>(text.size())), '.');
      Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, text,
                                           i == 0 ? RGB(0, 0, 0) : colors[i % 3], crDefault,
                                           crNone, bmTransparent, crNone, rpNone, tcUnchanged,
                                           haLeft, vaTop, 1.0, 0));
    }
  }

 private:
  int lines_;
  int width_;
};

// The order of the popups matters: the menu test fetches Report as submenu 0 and Help as submenu
// 1.
constexpr char kReportMenu[] =
    "popup \"&Report\"\n item 100 \"&Print\"\n item 500 \"&Sort\"\nend\n"
    "popup \"&Help\"\n item 910 \"&Help\\tF1\"\nend\n"
    "popup \"&Window\"\n item 301 \"&Cascade\"\nend\n";

// A report window whose subject is fixed at construction. The subject is a plain pointer that the
// window does not own, so it must outlive the window; null means no subject.
class TTestReportWindow : public TReportWindow {
 public:
  TTestReportWindow(TMDIFrame* frame, std::unique_ptr<TReport> report, const TObject* subject,
                    std::uint8_t sizeMode = smFitReport)
      : TReportWindow(frame, test::MenuFromText(kReportMenu), 2, std::move(report), nullptr,
                      sizeMode, "REPORTICON", "TALLIVEN", 4711, "Report &Help"),
        subject_(subject) {}
  const TObject* GetSubject() override { return subject_; }

 private:
  const TObject* subject_;
};

// A frame with a status line along its bottom edge that answers the
// printer font and passes subjects to the status line.
class TStatusFrame : public TMenuMDIFrame {
 public:
  TStatusFrame()
      : TMenuMDIFrame("KT Talliven", "", 1),
        menu(test::MenuFromText("popup \"&Reports\"\n item 101 \"&Standings\"\nend\n"
                                "popup \"&Window\"\n item 301 \"&Cascade\"\nend\n")) {
    Attr.menu = menu.get();
    status = MakeChild<TMDIStatusLine>(nullptr);
    OnMessage(WM_SIZE, [this](TMessage&) { PlaceChildren(); });
    // The pointer is recorded before it is passed on, null included, so a test can compare the
    // exact sequence of reports with what the status line ends up showing.
    OnMessage(wm_StatusSubject, [this](TMessage& m) {
      subjects.push_back(m.LParamAs<const TObject>());
      status->SendMessage(wm_StatusSubject, m.wParam, m.lParam);
    });
    // The answer is the address of the frame's own font, so it is good only while the frame
    // exists. The handler reads the font when asked, which is why it may be registered before the
    // font is set.
    OnMessage(wm_GetPrintFont, [this](TMessage& m) {
      ++printFontAsked;
      m.result = ToLParam(&printFont);
    });
    printFont = DefaultPrintFont();
  }
  // The children are placed once more after the base set-up, because a WM_SIZE that came before
  // they were created moved nothing.
  void SetupWindow() override {
    TMenuMDIFrame::SetupWindow();
    PlaceChildren();
  }
  // Splits the client area between the MDI client and the bar below it. With a height of 600 and a
  // bar of 20, the client gets 0 to 580 and the bar starts at 580. WM_SIZE can arrive during
  // creation, hence the test on each child.
  void PlaceChildren() {
    TRect r = GetClientRect();
    int bar = status->BarHeight();
    if (GetClientWindow()->IsCreated()) GetClientWindow()->MoveWindow(0, 0, r.Width(), r.Height() - bar);
    if (status->IsCreated()) status->MoveWindow(0, r.Height() - bar, r.Width(), bar);
  }
  std::unique_ptr<TMenu> menu;
  TMDIStatusLine* status;
  std::vector<const TObject*> subjects;
  TLogFont printFont;
  int printFontAsked = 0;
};

class ReportWindowTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    frame = std::make_unique<TStatusFrame>();
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    // The fixed size gives the tests a known scale: 5 lines of 20 characters fit, while 120 lines
    // or 400 characters must scroll.
    frame->MoveWindow(0, 0, 900, 640);
    test::ProcessEvents();
  }
  void TearDown() override {
    // The frame goes before the fixture's data, since its windows may still hold plain pointers to
    // the data disk or a team.
    frame.reset();
    test::ProcessEvents();
    OrgTest::TearDown();
  }
  // The frame takes ownership of the new window. The returned pointer is only for looking at it
  // and must not be used once the window has been shut down.
  TTestReportWindow* Open(int lines, int width, const TObject* subject = nullptr,
                          std::uint8_t sizeMode = smFitReport) {
    auto* w = static_cast<TTestReportWindow*>(frame->AdoptChild(std::make_unique<TTestReportWindow>(
        frame.get(), std::make_unique<TLinesReport>(lines, width), subject, sizeMode)));
    test::ProcessEvents();
    return w;
  }
  // sendEvent delivers directly and does not take ownership, so the events can live on the stack
  // and the scroll position can be checked as soon as this returns.
  void Key(TWindow* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w->Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w->Widget(), &release);
  }
  TRect ClientArea() { return frame->GetClientWindow()->GetClientRect(); }

  std::unique_ptr<TStatusFrame> frame;
};

TEST_F(ReportWindowTest, SmallReportGetsAWindowExactlyItsSize) {
  TTestReportWindow* w = Open(5, 20);
  ASSERT_NE(w, nullptr);
  TReport* r = w->Report();
  EXPECT_EQ(w->GetCaption(), "League Standings");
  TRect inside = w->GetClientRect();
  EXPECT_EQ(inside.Width(), r->Size().cx + 2 * r->OffsetX());
  EXPECT_EQ(inside.Height(), r->Size().cy + 2 * r->OffsetY());
  EXPECT_EQ(w->Scroller()->xRange, 0);
  EXPECT_EQ(w->Scroller()->yRange, 0);
}

TEST_F(ReportWindowTest, TallReportIsAsTallAsTheRoomAndScrolls) {
  TTestReportWindow* w = Open(120, 20);
  TReport* r = w->Report();
  TRect win = w->GetWindowRect();
  TRect room = ClientArea();
  // The window rectangle is in screen coordinates and the room in client coordinates, so the
  // client's origin is added before the bottoms are compared.
  TPoint origin = frame->GetClientWindow()->ClientToScreen({0, 0});
  EXPECT_EQ(win.bottom, origin.y + room.bottom);
  EXPECT_EQ(w->GetClientRect().Width(),
            r->Size().cx + 2 * r->OffsetX() + TScroller::BarExtent());
  TScroller* s = w->Scroller();
  ASSERT_GT(s->yRange, 0);
  struct Step {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int expectedY;  // -1: the range
  };
  // The steps run on one window and each starts where the last one ended, so their order is part
  // of the test. "Up at the top stays" needs the step before it to have reached 0.
  const std::vector<Step> steps = {
      {"End to the bottom", Qt::Key_End, Qt::NoModifier, -1},
      {"Home to the top", Qt::Key_Home, Qt::NoModifier, 0},
      {"Down one line", Qt::Key_Down, Qt::NoModifier, 1},
      {"Up one line", Qt::Key_Up, Qt::NoModifier, 0},
      {"Up at the top stays", Qt::Key_Up, Qt::NoModifier, 0},
      {"Page down", Qt::Key_PageDown, Qt::NoModifier, -2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    int page = s->YPage();
    Key(w, step.key, step.mods);
    // -2 stands for one page down from the top, cut to the range: a page of 35 gives 35 with a
    // range of 85, but 20 with a range of 20.
    int expected = step.expectedY == -1 ? s->yRange : step.expectedY == -2 ? std::min(page, s->yRange) : step.expectedY;
    EXPECT_EQ(s->yPos, expected);
  }
}

TEST_F(ReportWindowTest, ShiftRightScrollsAWideReportToItsRightEdgeAtOnce) {
  TTestReportWindow* w = Open(8, 400);
  TScroller* s = w->Scroller();
  // A range above 1 keeps the single step to 1 distinct from the jump to the right edge.
  ASSERT_GT(s->xRange, 1);
  Key(w, Qt::Key_Right);
  EXPECT_EQ(s->xPos, 1);
  Key(w, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(s->xPos, s->xRange);
  // Control+Left goes back one page from the right edge: a range of 300 and a page of 100 give
  // 200.
  Key(w, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(s->xPos, std::max(0, s->xRange - s->XPage()));
}

TEST_F(ReportWindowTest, FontChangeLaysTheReportOutAgain) {
  TTestReportWindow* w = Open(10, 30);
  int before = w->Report()->Size().cx;
  TFontSpec big;
  big.height = -30;
  // The message carries a pointer to a local, which works because SendMessage has run the handler
  // by the time it returns.
  w->SendMessage(wm_FontChanged, ToWParam(&big));
  EXPECT_GT(w->Report()->Size().cx, before);
  ASSERT_TRUE(w->Font().has_value());
  EXPECT_EQ(w->Font()->height, -30);
}

TEST_F(ReportWindowTest, SubjectGoesToTheFrameAndNilWhenTheLastWindowCloses) {
  // The disk is freed at the end of the test body, before TearDown. Both windows are shut down by
  // then, so no window is left with a pointer to it.
  auto disk = TDataDisk::Init("S93");
  TTestReportWindow* a = Open(5, 20, disk.get());
  TTestReportWindow* b = Open(5, 20, nullptr);
  ASSERT_GE(frame->subjects.size(), 2u);
  EXPECT_EQ(frame->subjects.front(), disk.get());
  frame->subjects.clear();
  // Closing b makes a the active window, which reports its own disk again. Null is expected only
  // after a, the last window, has gone.
  b->ShutDownWindow();
  test::ProcessEvents();
  EXPECT_EQ(frame->subjects, (std::vector<const TObject*>{disk.get()}));
  a->ShutDownWindow();
  test::ProcessEvents();
  EXPECT_EQ(frame->subjects, (std::vector<const TObject*>{disk.get(), nullptr}));
  EXPECT_EQ(frame->status->Subject(), nullptr);
}

TEST_F(ReportWindowTest, MenuShowsTheHelpTextAndAnswersForItsCommands) {
  TTestReportWindow* w = Open(5, 20);
  (void)w;
  // The frame's menu bar now shows the report window's menu: submenu 1 is Help here, while in the
  // frame's own menu it is Window.
  TMenu* report = frame->GetMenu()->GetSubMenu(0);
  // Opening the popup is what brings its enabled states and texts up to date, so it comes before
  // the checks.
  test::OpenPopup(report);
  EXPECT_TRUE(report->IsItemEnabled(0));   // Print
  EXPECT_FALSE(report->IsItemEnabled(1));  // a descendant's command
  TMenu* help = frame->GetMenu()->GetSubMenu(1);
  test::OpenPopup(help);
  EXPECT_EQ(help->GetItemText(0), "Report &Help\tF1");
  // The window's own system menu carries Print, asked and enabled by the base.
  TMenu* sys = w->GetSystemMenu();
  ASSERT_NE(sys, nullptr);
  int print = sys->FindItem(cm_Print);
  ASSERT_GE(print, 0);
  test::OpenPopup(sys);
  EXPECT_TRUE(sys->IsItemEnabled(print));
}

TEST_F(ReportWindowTest, PrintsWithTheMainWindowsPrinterFontToPdf) {
  TTestReportWindow* w = Open(150, 30);
  TSize screenSize = w->Report()->Size();
  std::filesystem::path pdf = dir() / "standings.pdf";
  // The output file must be named before the command is sent, since printing starts inside
  // SendCommand.
  TPrinter::SetNextOutputFile(pdf);
  w->SendCommand(cm_Print);
  EXPECT_EQ(frame->printFontAsked, 1);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  // Printing used a clone: the window's layout is the same.
  EXPECT_EQ(w->Report()->Size(), screenSize);
}

// While the active child is maximised, a new report window opens maximised
// too and fills the client area, whatever its size mode.
TEST_F(ReportWindowTest, AWindowOpenedWhileAChildIsMaximisedFillsTheClientArea) {
  struct Case {
    const char* name;
    std::uint8_t sizeMode;
  };
  for (const Case& c : {Case{"fit to the report", smFitReport}, Case{"fill the client", smFillClient}}) {
    SCOPED_TRACE(c.name);
    TTestReportWindow* first = Open(5, 20);
    first->Show(SW_SHOWMAXIMIZED);
    test::ProcessEvents();
    ASSERT_TRUE(first->IsZoomed());
    TTestReportWindow* w = Open(5, 20, nullptr, c.sizeMode);
    EXPECT_TRUE(w->IsZoomed());
    QMdiArea* area = frame->GetClientWindow()->Area();
    // A subwindow's geometry is relative to the area's viewport, so the two rectangles can be
    // compared without conversion.
    EXPECT_EQ(w->FrameWidget()->geometry(), area->viewport()->rect());
    if (const char* out = std::getenv("KT_SCREENSHOT_DIR"))
      frame->FrameWidget()->grab().save(QString("%1/report-window-maximised-%2.png").arg(out).arg(c.sizeMode));
    // Both windows are closed so that the next case starts with no maximised child; otherwise its
    // first window would open maximised on its own.
    w->ShutDownWindow();
    first->ShutDownWindow();
    test::ProcessEvents();
  }
}

TEST_F(ReportWindowTest, FrameWithAReportWindowScreenshot) {
  test::SmallOrganization small = BuildAndSave();
  Open(6, 30, &Disk());
  TTestReportWindow* w = Open(40, 36, small.boston);
  ASSERT_NE(w, nullptr);
  test::ProcessEvents();
  QImage shot = frame->FrameWidget()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  QDir().mkpath("/tmp/kt-screens");
  EXPECT_TRUE(shot.save("/tmp/kt-screens/framework-report-window.png"));
  // The status line shows the data disk's name in cyan.
  int cyan = 0;
  // Only the strip as high as the status line at the bottom of the picture is searched. The limits
  // accept shades near pure cyan (0, 255, 255), while a light grey such as (192, 192, 192) fails
  // on its red part.
  for (int y = shot.height() - frame->status->BarHeight(); y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      QColor c = shot.pixelColor(x, y);
      if (c.red() < 90 && c.green() > 180 && c.blue() > 180) ++cyan;
    }
  EXPECT_GT(cyan, 10);
}

}  // namespace
}  // namespace kt
