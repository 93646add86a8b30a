/*
 * Shows reports in scrollable top-level windows sized to their content. Each Open... function
 * builds a report and passes it to the Open template, which hands it to a new window owned by the
 * caller's window. Setup builds the menu, lays the report out and then sizes the frame, an order
 * that matters because the sizes come from the layout. After that, resizes and font changes go
 * through UpdateScroller, and Paint draws the report at the scroller's origin. inLayout_ keeps
 * size messages caused by the window's own changes from starting that work again.
 */
#include "league/season_report_window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QRect>
#include <QScreen>

#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/framework_messages.h"
#include "framework/report/player_report.h"
#include "framework/report/report.h"
#include "framework/report/team_status_report.h"
#include "framework/report_window.h"
#include "league/model/boxscore_file.h"
#include "league/model/boxscore_report.h"
#include "league/model/schedule_summary_report.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "platform/qt/menu.h"
#include "season/boxscore.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr std::size_t kTitleMax = 127;
constexpr std::size_t kHelpItemMax = 63;
const char* const kHelpFile = "CORVA";

// Falls back to 1024 by 768 when Qt reports no primary screen.
QRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Takes over the report and returns a pointer to a window that belongs to `owner`. Null means that
// the owner or report was missing or that the window could not be created.
template <class W>
TSeasonReportWindow* Open(TWindow* owner, std::unique_ptr<TReport> report, const TFontSpec* font,
                          std::uint16_t context, std::string_view title) {
  if (owner == nullptr || !report) return nullptr;
  TWindow* made = owner->AdoptChild(
      std::make_unique<W>(owner, std::move(report), font, kHelpFile, context, title));
  if (made == nullptr || !made->IsCreated()) {
    // A window that was adopted but not created must not stay among the owner's children.
    if (made) owner->ReleaseChild(made);
    return nullptr;
  }
  made->Show(SW_SHOW);
  // The menu bar takes its room once the toolkit has laid the shown window
  // out: then the frame is known and the window is sized again.
  auto* window = static_cast<TSeasonReportWindow*>(made);
  // A zero timeout runs once control is back in the event loop. The token is the timer's context
  // object, so the call is dropped if the window is gone by then and the captured pointer is not
  // used.
  QTimer::singleShot(0, window->LifetimeToken(), [window] { window->SizeToReport(); });
  return window;
}

}  // namespace

// Tells which bars are needed, given that each bar takes room from the other direction. Extent 300
// by 190 in a client area of 280 by 200 with bars of 16: the width calls for a horizontal bar,
// which leaves a height of 184, less than 190, so a vertical bar follows. One pass is enough,
// because a horizontal bar added by the last test implies that the vertical one is already set.
TNeededBars NeedScrollBars(int extentW, int extentH, int clientW, int clientH, int barW,
                           int barH) {
  TNeededBars bars;
  bars.horizontal = clientW < extentW;
  bars.vertical = clientH < extentH;
  if (bars.horizontal && clientH - barH < extentH) bars.vertical = true;
  if (bars.vertical && clientW - barW < extentW) bars.horizontal = true;
  return bars;
}

TSeasonReportWindow::TSeasonReportWindow(TWindow* owner, std::unique_ptr<TReport> report,
                                         const TFontSpec* font, std::string_view helpFile,
                                         std::uint16_t helpContext, std::string_view helpTitle)
    : TWindow(owner, ""),
      report_(std::move(report)),
      helpFile_(helpFile.substr(0, 8)),
      helpContext_(helpContext),
      helpTitle_(helpTitle),
      scroller_(this, 1, 1, 0, 0) {
  // The font is copied, so the caller's pointer is not kept; without one font_ stays empty.
  if (font) font_ = *font;
  Attr.style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX |
               WS_VSCROLL | WS_HSCROLL;
  // A provisional place and size; SizeToReport sets the real ones during setup.
  Attr.x = Attr.y = 0;
  Attr.w = Attr.h = 100;
  OnMessage(WM_SIZE, &TSeasonReportWindow::WMSize);
  OnMessage(wm_FontChanged, &TSeasonReportWindow::WMFontChanged);
  OnMessage(WM_SETFOCUS, &TSeasonReportWindow::WMSetFocus);
  OnMessage(WM_KILLFOCUS, &TSeasonReportWindow::WMKillFocus);
  OnMessage(WM_KEYDOWN, &TSeasonReportWindow::WMKeyDown);
  OnMessage(WM_SYSCOMMAND, &TSeasonReportWindow::WMSysCommand);
  // Both directions share one handler, which tells them apart by the message number.
  OnMessage(WM_HSCROLL, &TSeasonReportWindow::WMScroll);
  OnMessage(WM_VSCROLL, &TSeasonReportWindow::WMScroll);
  OnMessage(WM_RBUTTONDBLCLK, [this](TMessage&) { Help(false); });
  OnCommand(cm_ReportPrint, [this](TMessage&) { Print(); });
  OnCommand(cm_ReportHelpIndex, [this](TMessage&) { Help(true); });
  OnCommand(cm_ReportContextHelp, [this](TMessage&) { Help(false); });
}

TSeasonReportWindow::~TSeasonReportWindow() {
  // The application's accelerators come back when the window goes with the focus.
  if (savedAccelerators_)
    if (TApplication* app = GetApplication()) app->SetAccelerators(std::move(*savedAccelerators_));
}

void TSeasonReportWindow::GetWindowClass(TWindowClass& wc) {
  TWindow::GetWindowClass(wc);
  wc.className = GetClassName();
  // Windows sends double-click messages just to classes with this style, and the right
  // double-click opens help.
  wc.style |= CS_DBLCLKS;
  if (report_)
    if (std::optional<TColor> brush = MakeReportBrush(*report_)) wc.background = *brush;
}

void TSeasonReportWindow::SetupWindow() {
  // The report has no layout yet, so a size message during the base setup must not reach
  // UpdateScroller.
  inLayout_ = true;
  TWindow::SetupWindow();
  inLayout_ = false;
  // Top-level windows of this platform have no system menu of their own:
  // its items sit in the window's one menu.
  menu_ = std::make_unique<TMenu>();
  auto popup = std::make_unique<TMenu>();
  popup->AppendItem(cm_ReportPrint, "&Print");
  popup->AppendSeparator();
  popup->AppendItem(cm_ReportHelpIndex, "&Index\tShift-F1");
  // Without a help title there is no context help item. The length limit counts the tab and the
  // key name as well.
  if (!helpTitle_.empty())
    popup->AppendItem(cm_ReportContextHelp, (helpTitle_ + "\tF1").substr(0, kHelpItemMax));
  menu_->AppendPopup("&Report", std::move(popup));
  menu_->SetOwner(this);
  // The window gets a plain pointer; menu_ keeps the menu alive.
  SetMenu(menu_.get());

  // The window opens at the top left of the parent's client area, or at the screen's origin when
  // the parent is absent, not created or minimized.
  origin_ = {0, 0};
  if (Parent() != nullptr && Parent()->IsCreated() && !Parent()->IsIconic())
    origin_ = Parent()->ClientToScreen({0, 0});
  // Layout comes first, since SizeToReport reads the report's size.
  LayoutReport();
  SizeToReport();
  if (report_) SetCaption(report_->GetTitle(kTitleMax));
}

// Measures the report with the current font. It neither resizes nor repaints; callers do that
// afterwards.
void TSeasonReportWindow::LayoutReport() {
  if (!report_) return;
  // The report receives a pointer into this window's own font_, or null when no font is set.
  report_->SetFont(font_ ? &*font_ : nullptr);
  std::unique_ptr<TDC> dc = GetDC();
  report_->LayoutOnDC(*dc);
}

// Fits the window to the report as far as the screen right of and below origin_ allows. It runs at
// setup and once more from the timer in Open, when the frame's measurements may have changed.
void TSeasonReportWindow::SizeToReport() {
  if (!report_ || !IsCreated()) return;
  // The offset counts twice, as a margin on both sides.
  const int extentW = report_->Size().cx + 2 * report_->OffsetX();
  const int extentH = report_->Size().cy + 2 * report_->OffsetY();
  const QRect screen = ScreenRect();
  const TRect outer = GetWindowRect();
  const TRect inner = GetClientRect();
  const int frameW = std::max(0, outer.Width() - inner.Width());
  const int frameH = std::max(0, outer.Height() - inner.Height());
  // QRect::right() is the last pixel inside, hence the + 1. With right() 1023, origin 100 and a
  // frame of 10, the client area can be at most 914 wide.
  const int roomW = screen.right() + 1 - origin_.x - frameW;
  const int roomH = screen.bottom() + 1 - origin_.y - frameH;
  const int clientW = std::min(extentW, roomW);
  const int clientH = std::min(extentH, roomH);
  const int bar = TScroller::BarExtent();
  const TNeededBars bars = NeedScrollBars(extentW, extentH, clientW, clientH, bar, bar);
  // The bar's width is added so that it does not cover the report. In the same example a report
  // 600 wide with a vertical bar of 16 gives min(626, 924) = 626.
  const int w = std::min(extentW + (bars.vertical ? bar : 0) + frameW, screen.right() + 1 - origin_.x);
  const int h = std::min(extentH + (bars.horizontal ? bar : 0) + frameH,
                         screen.bottom() + 1 - origin_.y);
  // Both SetWindowPos calls may send WM_SIZE; the flag holds the scroller back until the final
  // size is set, and the call at the end updates it once.
  inLayout_ = true;
  SetWindowPos(origin_.x, origin_.y, w, h, SWP_NOZORDER);
  // The frame (with its menu bar) is known for sure only once the window
  // has its size: make up what the client area still lacks.
  const TRect client = GetClientRect();
  // Compares the client area obtained with the one wanted; the second call grows the window by the
  // difference, still within the screen.
  const int lackW = std::max(0, clientW + (bars.vertical ? bar : 0) - client.Width());
  const int lackH = std::max(0, clientH + (bars.horizontal ? bar : 0) - client.Height());
  if (lackW > 0 || lackH > 0)
    SetWindowPos(origin_.x, origin_.y, std::min(w + lackW, screen.right() + 1 - origin_.x),
                 std::min(h + lackH, screen.bottom() + 1 - origin_.y), SWP_NOZORDER);
  inLayout_ = false;
  UpdateScroller();
}

// Recomputes scroll units and ranges from the report's extent and the current client area. Needed
// after any change to either.
void TSeasonReportWindow::UpdateScroller() {
  if (!report_ || !IsCreated()) return;
  // The earlier value is put back at the end, so a call made while a layout is under way does not
  // clear the flag too soon.
  const bool held = inLayout_;
  inLayout_ = true;
  const int extentW = report_->Size().cx + 2 * report_->OffsetX();
  const int extentH = report_->Size().cy + 2 * report_->OffsetY();
  const int bar = TScroller::BarExtent();
  // The client area without the bars shown now, then with the bars needed.
  TRect client = GetClientRect();
  // A range above zero means that the bar is on show and already taken off the client area, so its
  // extent is added back. The vertical bar costs width, the horizontal one height.
  int clientW = client.Width() + (scroller_.yRange > 0 ? bar : 0);
  int clientH = client.Height() + (scroller_.xRange > 0 ? bar : 0);
  const TNeededBars bars = NeedScrollBars(extentW, extentH, clientW, clientH, bar, bar);
  if (bars.vertical) clientW -= bar;
  if (bars.horizontal) clientH -= bar;
  const TTextMetrics& tm = report_->TextMetrics();
  // The units are divisors below and must not be zero. A horizontal step is five of the widest
  // characters, a vertical step one text line.
  const int xUnit = std::max(1, 5 * tm.maxCharWidth);
  const int yUnit = std::max(1, tm.height);
  scroller_.SetUnits(xUnit, yUnit);
  // The two extra units make up for the division rounding down and leave some space past the end.
  // Extent 1000, client 400 and unit 16 give 632 / 16 = 39 steps, or 624 pixels where 600 would
  // just reach the end. A range of 0 also tells the next call that this bar is not shown.
  scroller_.SetRange(bars.horizontal ? (extentW + 2 * xUnit - clientW) / xUnit : 0,
                     bars.vertical ? (extentH + 2 * yUnit - clientH) / yUnit : 0);
  inLayout_ = held;
}

void TSeasonReportWindow::Paint(TDC& dc, bool, const TRect& rect) {
  if (!report_) return;
  // Moving the window origin lets the report draw in its own coordinates whatever the scroll
  // position.
  dc.SetWindowOrg(scroller_.Origin());
  report_->Draw(dc, rect);
}

// Answers true for the commands this window handles; context help also needs a title, as in the
// menu.
bool TSeasonReportWindow::UpdateMenuState(int command, std::string&, int, int&, bool&) {
  return command == cm_ReportPrint || command == cm_ReportHelpIndex ||
         (command == cm_ReportContextHelp && !helpTitle_.empty());
}

void TSeasonReportWindow::WMSize(TMessage& msg) {
  DefWndProc(msg);
  if (!inLayout_) UpdateScroller();
}

// The message carries a pointer to the new font, or null to go back to no font. The window keeps
// its size, so the new layout shows up in the scroll ranges, and the whole area is repainted
// because the text has changed.
void TSeasonReportWindow::WMFontChanged(TMessage& msg) {
  if (const auto* font = msg.WParamAs<const TFontSpec>()) font_ = *font;
  else font_.reset();
  LayoutReport();
  UpdateScroller();
  Invalidate(true);
}

// Takes the application's accelerators away while this window has the focus, so that keys such as
// F1 arrive in WMKeyDown. WMKillFocus or the destructor gives them back.
void TSeasonReportWindow::WMSetFocus(TMessage& msg) {
  DefWndProc(msg);
  TApplication* app = GetApplication();
  // A second focus message without a loss between them must not save the table again: by then it
  // is already cleared, and the application's own would be lost.
  if (app == nullptr || savedAccelerators_) return;
  const TAccelTable* table = app->Accelerators();
  savedAccelerators_ = table ? std::optional<TAccelTable>(*table) : std::nullopt;
  app->SetAccelerators(std::nullopt);
}

void TSeasonReportWindow::WMKillFocus(TMessage& msg) {
  DefWndProc(msg);
  TApplication* app = GetApplication();
  if (app == nullptr || !savedAccelerators_) return;
  app->SetAccelerators(std::move(*savedAccelerators_));
  // Marks the table as returned, so the destructor does not set it again and the next focus saves
  // afresh.
  savedAccelerators_.reset();
}

void TSeasonReportWindow::WMKeyDown(TMessage& msg) {
  if (!report_) {
    DefWndProc(msg);
    return;
  }
  // The report's size in scroll units. Home, End and Shift with a sideways arrow move by this plus
  // one, the one covering the part lost in the division.
  const int reportW = report_->Size().cx / std::max(1, scroller_.xUnit);
  const int reportH = report_->Size().cy / std::max(1, scroller_.yUnit);
  // GetKeyState is negative while the key is held down.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (static_cast<int>(msg.wParam)) {
    case VK_PRIOR: scroller_.ScrollBy(0, -scroller_.YPage()); break;
    case VK_NEXT: scroller_.ScrollBy(0, scroller_.YPage()); break;
    case VK_HOME: scroller_.ScrollBy(0, -reportH - 1); break;
    case VK_END: scroller_.ScrollBy(0, reportH + 1); break;
    case VK_UP: scroller_.ScrollBy(0, -scroller_.YLine()); break;
    case VK_DOWN: scroller_.ScrollBy(0, scroller_.YLine()); break;
    case VK_LEFT:
    case VK_RIGHT: {
      int step = scroller_.XLine();
      // Shift is tested first, so it wins when Ctrl is held too.
      if (shift) step = reportW + 1;
      else if (GetKeyState(VK_CONTROL) < 0) step = scroller_.XPage();
      scroller_.ScrollBy(msg.wParam == VK_LEFT ? -step : step, 0);
      break;
    }
    // Shift-F1 opens the index and F1 alone the context topic, as the menu texts say.
    case VK_F1: Help(shift); break;
    // Keys not handled here leave with the result set by the default procedure, not with the 0
    // below.
    default: DefWndProc(msg); return;
  }
  msg.result = 0;
}

// The report commands are accepted as system commands too and do the same as from the menu.
void TSeasonReportWindow::WMSysCommand(TMessage& msg) {
  switch (static_cast<int>(msg.wParam)) {
    case cm_ReportPrint: Print(); return;
    case cm_ReportHelpIndex: Help(true); return;
    case cm_ReportContextHelp: Help(false); return;
    default: DefWndProc(msg);
  }
}

void TSeasonReportWindow::WMScroll(TMessage& msg) {
  // The low word holds the scroll request, the high word the thumb position.
  if (msg.message == WM_HSCROLL) scroller_.HScroll(LoWord(msg.wParam), HiWord(msg.wParam));
  else scroller_.VScroll(LoWord(msg.wParam), HiWord(msg.wParam));
}

void TSeasonReportWindow::Help(bool index) {
  const std::string path = InstallFilePath(helpFile_, ".HLP");
  if (index) WinHelp(this, path, THelpCommand::index);
  else WinHelp(this, path, THelpCommand::context, helpContext_);
}

void TSeasonReportWindow::Print() {
  if (!report_) return;
  TApplication* app = GetApplication();
  // Printing is tied to the main window, or to the parent when there is none.
  TWindow* main = app && app->MainWindow() ? app->MainWindow() : Parent();
  PrintReportCopy(main, this, *report_);
}

// ---- entry points -----------------------------------------------------------

TSeasonReportWindow* OpenScheduleSummaryWindow(TWindow* owner, const TFontSpec* font,
                                               TOrganization* org) {
  if (org == nullptr) return nullptr;
  return Open<TScheduleSummaryWindow>(owner, std::make_unique<TScheduleSummaryReport>(org), font,
                                      49536, "&Schedule Summary");
}

// Takes over the boxscore and passes it on to the report. Callers give -1 for a game number they
// do not have, and resultKnown is false when `result` did not come from the schedule.
TSeasonReportWindow* OpenBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                        std::unique_ptr<TBoxscore> boxscore,
                                        const TGameResultRec& result, const TDate& date,
                                        bool resultKnown, std::int16_t visitorGameNumber,
                                        std::int16_t homeGameNumber) {
  if (!boxscore) return nullptr;
  auto report = std::make_unique<TBoxscoreReport>(boxscore.release(), true, result, date,
                                                  resultKnown, visitorGameNumber, homeGameNumber);
  return Open<TBoxscoreWindow>(owner, std::move(report), font, 49532, "&Boxscore");
}

// Opens the boxscore of game `g` (1 or 2) that the team plays on `day`. No game or another `g`
// gives null silently; a failed read shows its error first.
TSeasonReportWindow* OpenScheduledBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                                 TSchedule& schedule, std::int16_t teamId,
                                                 int day, int g) {
  bool isReference = false;
  std::int16_t number = 0;
  const TGame* game = schedule.GameFor(isReference, number, teamId, day);
  if (game == nullptr || (g != 1 && g != 2)) return nullptr;
  std::string error;
  std::unique_ptr<TBoxscore> boxscore = ReadScheduledBoxscore(schedule, teamId, day, g, error);
  if (!boxscore) {
    MessageBox(error, "Error", mbOk | mbIconExclamation);
    return nullptr;
  }
  // Each team's count of earlier games; the second game of a day counts one more.
  std::int16_t homeNumber = -1, visitorNumber = -1;
  bool ref = false;
  // The lookup is repeated for each side, because the first one gave the number for teamId alone.
  // A failed lookup sets the number back to -1.
  if (!schedule.GameFor(ref, homeNumber, game->HomeId(), day)) homeNumber = -1;
  if (!schedule.GameFor(ref, visitorNumber, game->VisitorId(), day)) visitorNumber = -1;
  if (g == 2) {
    // The test keeps an unknown -1 from turning into 0; a known 40 becomes 41.
    if (homeNumber >= 0) ++homeNumber;
    if (visitorNumber >= 0) ++visitorNumber;
  }
  const TGameResult* stored = schedule.GameResult(game->HomeId(), day, g);
  // Without a stored record the report gets an empty one, with resultKnown false.
  const TGameResultRec* rec = stored ? stored->ResultRec() : nullptr;
  return OpenBoxscoreWindow(owner, font, std::move(boxscore), rec ? *rec : TGameResultRec{},
                            schedule.DateOfDay(day), rec != nullptr, visitorNumber, homeNumber);
}

TSeasonReportWindow* OpenUnscheduledBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                                   TSchedule& schedule,
                                                   const std::string& fileName) {
  TGameResultRec result;
  std::string error;
  std::unique_ptr<TBoxscore> boxscore = ReadUnscheduledBoxscore(schedule, fileName, result, error);
  if (!boxscore) {
    MessageBox(error, "Error", mbOk | mbIconExclamation);
    return nullptr;
  }
  // No stored result: the record's dates are the sender's clock, not a day of the season.
  return OpenBoxscoreWindow(owner, font, std::move(boxscore), result, TDate{}, false, -1, -1);
}

TSeasonReportWindow* OpenTeamStatusWindow(TWindow* owner, const TFontSpec* font, TTeam* team) {
  if (team == nullptr) return nullptr;
  return Open<TTeamStatusWindow>(owner, std::make_unique<TTeamStatusReport>(team), font, 49535,
                                 "&Team Status Report");
}

// Opens the detail report of one player. The player's team is searched for in the organization,
// and the window opens even when none is found.
TSeasonReportWindow* OpenPlayerDetailWindow(TWindow* owner, const TFontSpec* font,
                                            TPlayer* player, TOrganization* org) {
  if (player == nullptr) return nullptr;
  TTeam* team = nullptr;
  // Stops at the first team with the player on its roster; without an organization, or with no
  // match, team stays null.
  if (org != nullptr)
    if (std::unique_ptr<TNodeList> teams = org->ListOf(ntTeam))
      for (int i = 0; i < teams->Count() && team == nullptr; ++i) {
        auto* candidate = static_cast<TTeam*>(teams->At(i));
        if (candidate->OnRoster(player)) team = candidate;
      }
  std::unique_ptr<TPlayerReport> report = TPlayerReport::Init(player, team, nullptr);
  if (!report) return nullptr;
  return Open<TPlayerDetailWindow>(owner, std::move(report), font, 49531, "&Player Detail");
}

}  // namespace kt
