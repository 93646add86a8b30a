// The league program's report windows: opened by their entry points with an
// owner window, sized to the report within the screen, the accelerators off
// while one has the focus, a new screen font, printing to PDF, and a damaged
// boxscore file that opens no window.

#include <filesystem>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "data/fonts.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/framework_messages.h"
#include "framework/report/report.h"
#include "league/season_report_window.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/menu.h"
#include "platform/qt/qt_printer.h"
#include "season/schedule.h"
#include "tests/league/model/sample_league.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

// A report size and a window's client size, with the scroll bars expected for them.
struct BarsCase {
  const char* name;
  int extentW, extentH, clientW, clientH;
  bool horizontal, vertical;
};

TEST(NeedScrollBars, Cases) {
  const BarsCase cases[] = {
      {"fits", 300, 200, 300, 200, false, false},
      {"too tall", 300, 500, 400, 300, false, true},
      {"too wide", 500, 200, 400, 300, true, false},
      // The horizontal bar takes the room the report needed in height.
      {"wide, then tall", 500, 290, 400, 300, true, true},
      // The vertical bar takes the room the report needed in width.
      {"tall, then wide", 390, 500, 400, 300, true, true},
      {"both", 900, 900, 400, 300, true, true},
  };
  for (const BarsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both bars are 16 thick. In "wide, then tall" the width 500 exceeds 400, and the horizontal
    // bar leaves 300 - 16 = 284 of height for 290, so the vertical one is needed too. In "tall,
    // then wide" the vertical bar leaves 400 - 16 = 384 of width for 390. An exact fit needs no
    // bar.
    const TNeededBars bars = NeedScrollBars(c.extentW, c.extentH, c.clientW, c.clientH, 16, 16);
    EXPECT_EQ(bars.horizontal, c.horizontal);
    EXPECT_EQ(bars.vertical, c.vertical);
  }
}

// The main window's part: the printer font.
class TOwner : public TWindow {
 public:
  // Answers a report window's request for the printer font with a pointer to its own member, so
  // the answer is good only while this window lives. Each request is counted, which lets tests
  // tell whether printing got as far as asking.
  TOwner() : TWindow(nullptr, "Pennwick") {
    printFont = DefaultPrintFont();
    OnMessage(wm_GetPrintFont, [this](TMessage& m) {
      ++asked;
      m.result = ToLParam(&printFont);
    });
  }
  TLogFont printFont;
  int asked = 0;
};

class SeasonReportWindowTest : public test::SampleLeagueTest {
 protected:
  void SetUp() override {
    SampleLeagueTest::SetUp();
    // A failed ASSERT in the base class only leaves the base SetUp, so without this check the
    // window would be built on a league that was not set up.
    if (HasFatalFailure()) return;
    ClearMessageBoxes();
    owner_ = std::make_unique<TOwner>();
    owner_->Attr.x = 0;
    owner_->Attr.y = 0;
    owner_->Attr.w = 500;
    owner_->Attr.h = 300;
    ASSERT_TRUE(owner_->Create());
    owner_->Show(SW_SHOWNORMAL);
    test::ProcessEvents();
  }
  void TearDown() override {
    // The owner goes before the base class frees the disks, because the report windows opened
    // under it show data from them.
    owner_.reset();
    test::ProcessEvents();
    SampleLeagueTest::TearDown();
  }
  QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  std::unique_ptr<TOwner> owner_;
};

TEST_F(SeasonReportWindowTest, ScheduleSummaryOpensAtTheOwnersOriginWithinTheScreen) {
  TSeasonReportWindow* w = OpenScheduleSummaryWindow(owner_.get(), nullptr, Org());
  ASSERT_NE(w, nullptr);
  test::ProcessEvents();
  EXPECT_EQ(w->GetClassName(), "XZScheduledGames");
  EXPECT_EQ(w->Parent(), owner_.get());
  EXPECT_EQ(w->GetCaption(), w->Report()->GetTitle(127));
  EXPECT_EQ(w->HelpContext(), 49536);
  const TRect r = w->GetWindowRect();
  // QRect::right() is the last pixel inside, while the window's right edge is the first one
  // outside. On a screen 1024 wide starting at 0 that is 1023 against 1024, hence the + 1; the
  // same holds for the bottom.
  EXPECT_LE(r.right, Screen().right() + 1);
  EXPECT_LE(r.bottom, Screen().bottom() + 1);
  // The window menu carries print and help.
  TMenu* popup = w->WindowMenu()->GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_GE(popup->FindItem(cm_ReportPrint), 0);
  EXPECT_EQ(popup->GetItemText(popup->FindItem(cm_ReportContextHelp)), "&Schedule Summary\tF1");
  // Larger than the screen: scroll bars.
  const TReport& report = *w->Report();
  // The report needs its offset on both sides: a width of 700 with an offset of 10 takes 720.
  const bool wide = report.Size().cx + 2 * report.OffsetX() > Screen().width();
  const bool tall = report.Size().cy + 2 * report.OffsetY() > Screen().height();
  // The horizontal range must be positive exactly when the report is wider than the screen or than
  // the client area, which a vertical bar may have narrowed.
  EXPECT_EQ(w->Scroller().xRange > 0, wide || w->GetClientRect().Width() <
                                                  report.Size().cx + 2 * report.OffsetX());
  // Checked in this direction only: a report that is not too tall can still get a vertical range
  // once a horizontal bar has taken some of the height.
  if (tall) {
    EXPECT_GT(w->Scroller().yRange, 0);
  }
}

TEST_F(SeasonReportWindowTest, SmallReportGetsAWindowWithoutScrollBars) {
  TTeam* team = static_cast<TTeam*>(Org()->ListOf(ntTeam)->At(0));
  TPlayer* player = team->RosterPlayer(0);
  TSeasonReportWindow* w = OpenPlayerDetailWindow(owner_.get(), nullptr, player, Org());
  ASSERT_NE(w, nullptr);
  test::ProcessEvents();
  EXPECT_EQ(w->GetClassName(), "XZDisplayPlayer");
  const TReport& report = *w->Report();
  // The client area is exactly the report with its offsets, so neither direction has anything to
  // scroll.
  EXPECT_EQ(w->GetClientRect().Width(), report.Size().cx + 2 * report.OffsetX());
  EXPECT_EQ(w->GetClientRect().Height(), report.Size().cy + 2 * report.OffsetY());
  EXPECT_EQ(w->Scroller().xRange, 0);
  EXPECT_EQ(w->Scroller().yRange, 0);
  // Without a player no window is opened and the result is null.
  EXPECT_EQ(OpenPlayerDetailWindow(owner_.get(), nullptr, nullptr, Org()), nullptr);
}

TEST_F(SeasonReportWindowTest, AcceleratorsAreOffWhileAReportWindowHasTheFocus) {
  std::unique_ptr<TApplication> own;
  // An application is made only when none is current, and it then lives until the end of the test.
  if (TApplication::Current() == nullptr) own = std::make_unique<TApplication>("league_tests");
  TApplication* app = TApplication::Current();
  ASSERT_NE(app, nullptr);
  // Even an empty table counts as one, so Accelerators() is not null before the focus arrives. The
  // null seen after WM_SETFOCUS therefore comes from the report window, and WM_KILLFOCUS has to
  // put the table back.
  app->SetAccelerators(TAccelTable(std::vector<TAccelEntry>{}));
  TSeasonReportWindow* w = OpenTeamStatusWindow(owner_.get(), nullptr,
                                                static_cast<TTeam*>(Org()->ListOf(ntTeam)->At(0)));
  ASSERT_NE(w, nullptr);
  // The focus messages are sent directly, so the test does not depend on the desktop activating
  // the window.
  w->SendMessage(WM_SETFOCUS);
  EXPECT_EQ(app->Accelerators(), nullptr);
  w->SendMessage(WM_KILLFOCUS);
  EXPECT_NE(app->Accelerators(), nullptr);
}

TEST_F(SeasonReportWindowTest, ANewScreenFontLaysTheReportOutAgain) {
  TSeasonReportWindow* w = OpenScheduleSummaryWindow(owner_.get(), nullptr, Org());
  ASSERT_NE(w, nullptr);
  TFontSpec small{"DejaVu Sans", -9, 400, false, false, false};
  // SendMessage returns after the message is handled, so the new size can be read on the next line
  // and the font can be a local variable. Setting both fonts here keeps the comparison independent
  // of the default screen font.
  w->SendMessage(wm_FontChanged, ToWParam(&small));
  const int before = w->Report()->Size().cx;
  TFontSpec large{"DejaVu Sans", -18, 400, false, false, false};
  w->SendMessage(wm_FontChanged, ToWParam(&large));
  EXPECT_GT(w->Report()->Size().cx, before);
}

TEST_F(SeasonReportWindowTest, PrintsThroughTheOwnersPrinterFont) {
  TSeasonReportWindow* w = OpenScheduleSummaryWindow(owner_.get(), nullptr, Org());
  ASSERT_NE(w, nullptr);
  const auto pdf = dir() / "printed.pdf";
  // Has to be named before the print command. Printing then goes straight to this file, with no
  // dialog to answer.
  TPrinter::SetNextOutputFile(pdf);
  w->SendCommand(cm_ReportPrint);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GE(owner_->asked, 1);
}

TEST_F(SeasonReportWindowTest, PlayedGamesBoxscoreAndADamagedOne) {
  const TGameListItem item = FirstGame();
  moxal::TPlayedGame played;
  PlayAndKeep(item, 11, played);
  TSchedule& schedule = *Org()->Schedule();
  // Opened through the visitor here and through the home team below: either team's number finds
  // the game.
  TSeasonReportWindow* w = OpenScheduledBoxscoreWindow(owner_.get(), nullptr, schedule,
                                                       item.visitorId, item.day, item.gameOfDay);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetClassName(), "XZBoxscore");
  EXPECT_NE(w->GetCaption().find(" at "), std::string::npos);

  const std::string path = schedule.BoxscoreName(item.homeId, item.day, item.gameOfDay);
  // Cuts the file to its first 40 bytes, so it still exists but no longer holds a whole boxscore.
  std::filesystem::resize_file(path, 40);
  // The window opened above is still among the children. An unchanged count afterwards shows that
  // the failed attempt left no half-made window behind.
  const std::size_t windows = owner_->Children().size();
  EXPECT_EQ(OpenScheduledBoxscoreWindow(owner_.get(), nullptr, schedule, item.homeId, item.day,
                                        item.gameOfDay),
            nullptr);
  EXPECT_EQ(owner_->Children().size(), windows);
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages().back().caption, "Error");
  // The message has to name the damaged file by its path.
  EXPECT_NE(ShownMessages().back().text.find(path), std::string::npos);
}

// A report window stays above the main window that owns it, also through
// printing: the print dialog belongs to the report window, which the
// toolkit activates again when the dialog closes.
TEST_F(SeasonReportWindowTest, PrintingKeepsTheReportWindowAboveItsOwner) {
  TSeasonReportWindow* w = OpenScheduleSummaryWindow(owner_.get(), nullptr, Org());
  ASSERT_NE(w, nullptr);
  test::ProcessEvents();
  QWidget* frame = w->FrameWidget();
  // A widget has a window handle only once its native window exists, so this is checked before the
  // handle is used.
  ASSERT_NE(frame->windowHandle(), nullptr);
  // The window system keeps a window above its transient parent, so this link is what holds the
  // report over the main window.
  EXPECT_EQ(frame->windowHandle()->transientParent(), owner_->FrameWidget()->windowHandle());
  QWidget* dialogOwner = nullptr;
  QTimer watch;
  // The print command blocks in the dialog's own event loop, so the dialog can only be looked at
  // from a timer that fires inside that loop. A tick that finds no modal dialog does nothing and
  // leaves it to the next one.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogOwner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // Closes the dialog as a cancel, which lets SendCommand return.
    dialog->reject();
  });
  watch.start(25);
  w->SendCommand(cm_ReportPrint);
  watch.stop();
  // If no dialog ever came up, dialogOwner is still null and this fails as well.
  EXPECT_EQ(dialogOwner, frame) << "owned by " << (dialogOwner == owner_->FrameWidget() ? "the main window" : "another");
  EXPECT_EQ(owner_->asked, 0) << "cancelled before the printer font was asked";
}

}  // namespace
}  // namespace kt
