/*
 * Runs the calendar window: it binds the chosen organization, lays out and paints the calendar,
 * and reacts to the DDE server and the game program. An organization goes from selection_ through
 * BindOrganization to ResetCalendar, which fetches schedule and standings and hands plain pointers
 * to calendar_; UnbindOrganization must clear them together. Changes are collected by Repaint and
 * drawn in Paint. The events of server and program meet in shutdownMode_, stopReason_ and
 * autoPlay_, and CheckAutoPlay then decides whether an unattended run goes on.
 */
#include "league/league_main_window.h"
#include "league/game_program.h"
#include "league/lineup_dialog.h"  // wm_ShowPlayerDetail
#include "league/season_report_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <iostream>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/framework_messages.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/menu.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"

namespace kt {

namespace {

constexpr int kSilenceTimer = 1;
constexpr int kSilenceCheckMs = 1000;
// Also serves as a mark: GameProgramHeard compares the current note with this text to see whether
// it may be cleared.
const char kNotAnswering[] = "MOXAL stopped answering";

TFontSpec FontOf(const TLogFont& logFont) {
  TFontSpec font = CreateFontIndirect(logFont);
  return font;
}

}  // namespace

TLeagueMainWindow::TLeagueMainWindow()
    : TDDEWindow(nullptr, "Pennwick"),
      server_(*this, *this),
      gamePrograms_(std::make_unique<TGameProgramWatch>(
          [this](const TGameProgramEnd& end) { GameProgramEnded(end); })) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int sw = screen ? screen->geometry().width() : 1024;
  const int sh = screen ? screen->geometry().height() : 768;
  Attr.x = 0;
  Attr.y = 0;
  Attr.w = sw;
  Attr.h = sh - 32;
  Attr.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  AssignMenu("MNXZMAIN");
  if (TApplication* app = TApplication::Current()) app->LoadAccelerators("ACCMAIN");
  // The rules must exist before ReadSettings, which loads the preferences into them. ReadSettings
  // also replaces the position and size set above.
  preferenceRules_ = TRules::InitDefault();
  ReadSettings();

  rowScroll_ = MakeChild<TScrollBar>(idRowScroll, 0, 0, 16, 100, false);
  // The order is that of the positions in ReLayout, from left to right; both lists must have eight
  // entries and change together.
  const std::pair<int, const char*> buttons[] = {
      {idBegin, "Begin<"}, {idDayBack, "Day<"}, {idPageBack, "Page<"}, {idMonthBack, "Month<"},
      {idMonthOn, ">Month"}, {idPageOn, ">Page"}, {idDayOn, ">Day"},  {idEnd, ">End"}};
  for (const auto& [id, text] : buttons) buttons_.push_back(MakeChild<TButton>(id, text, 0, 0, 60, 20));
  CreatePanes();
  SetupCommands();
}

TLeagueMainWindow::~TLeagueMainWindow() { UnbindOrganization(); }

void TLeagueMainWindow::GetWindowClass(TWindowClass& wc) {
  TDDEWindow::GetWindowClass(wc);
  // Windows sends WM_LBUTTONDBLCLK only to classes with this style.
  wc.style |= CS_DBLCLKS;
  wc.background = RGB(0, 0, 0);
  wc.icon = "LOGO";
}

void TLeagueMainWindow::ReadSettings() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int sw = screen ? screen->geometry().width() : 1024;
  const int sh = screen ? screen->geometry().height() : 768;
  const char* s = ini::kPennwick;
  // At least 100 pixels stay on the screen. With a width of 1024, a stored x of 2000 becomes 924,
  // and the window's width is then cut to 1024 - 924 = 100.
  Attr.x = std::clamp(ReadIniInt(s, ini::kOrgX, 0), 0, sw - 100);
  Attr.y = std::clamp(ReadIniInt(s, ini::kOrgY, 0), 0, sh - 100);
  Attr.w = std::min(ReadIniInt(s, ini::kWidth, sw), sw - Attr.x);
  Attr.h = std::min(ReadIniInt(s, ini::kHeight, sh - 64), sh - Attr.y);
  const std::string ini = IniFilePath().string();
  screenLogFont_ = ReadFontSetting(false, ini, s, ini::kFont);
  smallLogFont_ = ReadFontSetting(false, ini, s, ini::kSmallFont);
  printFont_.Read(ini, s, ini::kPrintFont);
  runMaximized_ = ReadIniOnOff(s, ini::kRunMaximized, false);
  if (runMaximized_)
    if (TApplication* app = TApplication::Current()) app->nCmdShow = SW_SHOWMAXIMIZED;
  selection_.LoadFromIni(ini, ini::kCommon);
  preferenceRules_->LoadPreferences();
}

void TLeagueMainWindow::WriteSettings() {
  TProfileWriteBatch batch;  // one replacement of the file
  const char* s = ini::kPennwick;
  const TRect r = GetPlacementRect();
  WriteIniInt(s, ini::kOrgX, r.left);
  WriteIniInt(s, ini::kOrgY, r.top);
  WriteIniInt(s, ini::kWidth, r.Width());
  WriteIniInt(s, ini::kHeight, r.Height());
  const std::string ini = IniFilePath().string();
  WriteFontSetting(ini, s, ini::kFont, screenLogFont_, false);
  WriteFontSetting(ini, s, ini::kSmallFont, smallLogFont_, false);
  WriteFontSetting(ini, s, ini::kPrintFont, PrintLogFont(), true);
  // This is the preference, not whether the window is maximized at the moment.
  WriteIniOnOff(s, ini::kRunMaximized, runMaximized_);
  selection_.SaveToIni(ini, ini::kCommon);
}

const TLogFont& TLeagueMainWindow::PrintLogFont() { return printFont_.Measure(printLogFont_); }

void TLeagueMainWindow::SetFonts() {
  calendar_.screenFont = FontOf(screenLogFont_);
  // The bold font is a copy of the screen font with another weight, so it must be made after the
  // screen font is set. The buttons get a pointer to calendar_.screenFont, not a font of their
  // own.
  calendar_.boldFont = calendar_.screenFont;
  calendar_.boldFont.weight = 700;
  calendar_.smallFont = FontOf(smallLogFont_);
  for (TButton* b : buttons_) b->SetFont(&calendar_.screenFont);
  SendMessage(wm_FontSetChanged, 1, 0);
  SendMessage(wm_FontSetChanged, 2, 0);
  SendMessage(wm_FontChanged, 0, 0);
}

// The order matters: ResetCalendar needs the bound organization, and its layout needs the fonts.
void TLeagueMainWindow::SetupWindow() {
  TDDEWindow::SetupWindow();
  server_.Register();
  BindOrganization();
  SetFonts();
  ResetCalendar();
  ShowSelection();
  OnMessage(WM_SIZE, [this](TMessage& m) {
    // Minimizing, as CmPlay does for manual play, causes no new layout.
    if (m.wParam == SIZE_RESTORED || m.wParam == SIZE_MAXIMIZED) ReLayout();
    DefWndProc(m);
  });
  OnMessage(WM_LBUTTONDOWN, [this](TMessage& m) { MouseDown(m); });
  OnMessage(WM_LBUTTONDBLCLK, [this](TMessage& m) { MouseDoubleClick(m); });
  OnMessage(WM_LBUTTONUP, [this](TMessage&) {
    if (!buttonUpArmed_) return;
    buttonUpArmed_ = false;
    SendCommand(303);
  });
  OnMessage(WM_VSCROLL, [this](TMessage& m) {
    // While the thumb is dragged nothing moves; the calendar follows with the next other scroll
    // message. An unchanged position is skipped below.
    if (LoWord(m.wParam) == SB_THUMBTRACK || !rowScroll_) return;
    if (rowScroll_->GetPosition() == calendar_.scrollPos) return;
    calendar_.scrollPos = rowScroll_->GetPosition();
    Repaint(calendar_.rowsArea);
  });
  // Hands out the address of what PrintLogFont returns, so that must stay a reference to lasting
  // storage and not become a temporary.
  OnMessage(wm_GetPrintFont, [this](TMessage& m) { m.result = reinterpret_cast<LRESULT>(&PrintLogFont()); });
  OnMessage(wm_ShowPlayerDetail, [this](TMessage& m) {
    if (m.lParam && org_) OpenPlayerDetailWindow(this, &calendar_.screenFont, m.LParamAs<TPlayer>(), org_);
  });
  OnMessage(WM_TIMER, [this](TMessage& m) {
    if (m.wParam == kSilenceTimer) CheckSilence();
  });
  SetTimer(kSilenceTimer, kSilenceCheckMs);
  OnMessage(wm_StartAutoPlay, [this](TMessage&) { StartAutoPlay(); });
  OnMessage(wm_ShowStopReason, [this](TMessage&) {
    if (!stopReason_.empty()) MessageBox(stopReason_, "Pennwick", mbOk | mbIconStop);
  });
  // Posted last, when the handler is in place and the window is set up.
  if (autoPlay_.days > 0) PostMessage(wm_StartAutoPlay);
}

// ---- closing

bool TLeagueMainWindow::CanClose() {
  // Without a schedule nothing can cancel them, and they serve nothing.
  if (!Ready()) DropSystemConversations();
  // Active games refuse the close before anything is asked or written. The settings are written at
  // the very end, once nothing can stop the close any more.
  if (Active()) {
    MessageBox("Games are still active.  Please shutdown or cancel all the active games for exiting.",
               "Warning !", mbOk | mbIconExclamation);
    return false;
  }
  {
    TEditScope editing(*this);
    if (!PromptSaveOrganization()) return false;
  }
  if (!TDDEWindow::CanClose()) return false;
  WriteSettings();
  return true;
}

// True means the caller may go on: nothing was changed, the changes were saved, or the user chose
// No. Cancel gives false.
bool TLeagueMainWindow::PromptSaveOrganization() {
  TDataDisk* disk = org_ ? org_->DataDisk() : nullptr;
  if (!disk || !disk->IsChanged()) return true;
  const int answer = MessageBox("Organization \"" + org_->NameString(0) +
                                    "\" has changed. Do you wish to save your changes?",
                                "Warning !", mbYesNoCancel | mbIconQuestion);
  if (answer == idCancel) return false;
  if (answer == idYes) disk->SaveChanges();
  return true;
}

// ---- binding

void TLeagueMainWindow::BindOrganization() {
  TOrganization* org = selection_.Organization();
  // With no selection, or the same one, the present binding stays. The schedule is not fetched
  // here but in ResetCalendar.
  if (!org || org == org_) return;
  UnbindOrganization();
  org_ = org;
  RepaintAll();
}

void TLeagueMainWindow::UnbindOrganization() {
  org_ = nullptr;
  schedule_ = nullptr;
  standings_.reset();
  // The calendar holds copies of these pointers, so they are cleared along with the originals; a
  // later paint would otherwise use old ones.
  calendar_.org = nullptr;
  calendar_.schedule = nullptr;
  calendar_.standings = nullptr;
  unscheduled_.reset();
  series_.clear();
  dateRanges_.clear();
  selectedGames_.clear();
}

void TLeagueMainWindow::ResetCalendar() {
  HideSelection();
  // True if the schedule is fetched in this call. Stranded games are released and the left day is
  // advanced then, not on a mere reset of the calendar.
  bool taken = false;
  if (org_) {
    if (!standings_) standings_ = TStandingsList::Init(*org_);
    if (!schedule_) {
      schedule_ = org_->Schedule();
      server_.ReleaseStrandedGames();
      taken = true;
    }
  }
  calendar_.org = org_;
  calendar_.schedule = schedule_;
  calendar_.standings = standings_.get();
  // Runs after the calendar has its pointers, because BeforeDayAdvance and AfterDayAdvance work on
  // the calendar, and before CalendarStart reads the current day.
  if (taken && shutdownMode_ == smNone) AdvanceLeftDay();
  if (schedule_) {
    unscheduledCount_ = schedule_->Unscheduled().BoxscoreCount();
    const TCalendarStart start = CalendarStart(schedule_->CurrentDay(), unscheduledCount_);
    calendar_.firstDay = start.firstDay;
    calendar_.ResetDates();
    calendar_.selectedRow = 0;
    calendar_.selectedDay = start.selectedDay;
    showUnscheduled_ = start.showUnscheduled;
    if (showUnscheduled_) RefillPanes();
  }
  ReLayout();
  ShowSelection();
}

bool TLeagueMainWindow::SwitchOrganization(TOrganization* org) {
  // Inside a DDE transaction: nothing is asked.
  CmSaveOrganization();
  selection_.SetItem(org);
  BindOrganization();
  ResetCalendar();
  // BindOrganization may have kept the old organization, so the result is compared rather than
  // assumed.
  return org_ == org;
}

void TLeagueMainWindow::UnscheduledAdded(const TBoxscoreEntry&) {
  notice_.clear();
  if (!schedule_) return;
  RefreshUnscheduled();
}

void TLeagueMainWindow::DropSystemConversations() {
  dde::Instance* dde = DDEInstance();
  if (!dde || ConversationCount() == 0) return;
  const dde::Hsz system = dde->CreateStringHandle("System", dde::cpWinAnsi);
  // Counts down because Disconnect shortens the list; the entries below i keep their index.
  for (int i = ConversationCount() - 1; i >= 0; --i)
    if (Conversations()->At(i)->Topic() == system) Disconnect(Conversations()->At(i));
  dde->FreeStringHandle(system);
}

// ---- layout and painting

void TLeagueMainWindow::ReLayout() {
  if (!IsCreated()) return;
  std::unique_ptr<TDC> dc = GetDC();
  if (!dc) return;
  const int scrollWidth = 16;
  // The unscheduled-games area takes the lower third while shown.
  TRect client = GetClientRect(), area{};
  if (showUnscheduled_ && schedule_) {
    area = client;
    // The division rounds down and the calendar keeps the rest: of 601 pixels the area gets 200
    // and the calendar 401.
    area.top = client.bottom - client.Height() / 3;
    client.bottom = area.top;
  }
  calendar_.Layout(*dc, client, scrollWidth);
  LayoutPanes(area);
  if (rowScroll_) {
    if (calendar_.scrollBarShown) {
      rowScroll_->SetRange(0, calendar_.scrollMax);
      rowScroll_->lineMagnitude = calendar_.rowHeight;
      rowScroll_->pageMagnitude = 5 * calendar_.rowHeight;
      rowScroll_->SetPosition(0);
      rowScroll_->MoveWindow(calendar_.rowsArea.right, calendar_.rowsArea.top, scrollWidth,
                             calendar_.rowsArea.Height());
      rowScroll_->Show(SW_SHOW);
      rowScroll_->EnableWindow(true);
    } else {
      rowScroll_->Show(SW_HIDE);
      rowScroll_->EnableWindow(false);
    }
  }
  const TRect& band = calendar_.buttonBand;
  // Nine parts for eight buttons leave one part free in the middle. A band from 0 to 900 puts them
  // at 0, 100, 200, 300 and 500, 600, 700, 800. The max keeps the size positive in a tiny window.
  const int w = std::max(1, band.Width() / 9), h = std::max(1, band.Height());
  const int lefts[] = {band.left, band.left + w, band.left + 2 * w, band.left + 3 * w,
                       band.right - 4 * w, band.right - 3 * w, band.right - 2 * w, band.right - w};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->MoveWindow(lefts[i], band.top, w, h);
    buttons_[i]->Show(calendar_.schedule ? SW_SHOW : SW_HIDE);
  }
  RepaintAll();
}

void TLeagueMainWindow::Paint(TDC& dc, bool, const TRect& rect) {
  // Fetches the rectangles that Repaint and RepaintAll recorded, so that separate small changes
  // need not be drawn as one large area.
  const std::vector<TRect> update = repaints_.Take(rect);
  PaintCalendar(dc, calendar_, update, PanelStatus(), paintCount_);
  PaintPanes(dc, update);
}

void TLeagueMainWindow::Repaint(const TRect& rect) {
  if (!IsCreated() || rect.IsEmpty()) return;
  repaints_.Add(rect, GetClientRect());
  InvalidateRect(rect, false);
}

void TLeagueMainWindow::RepaintAll() {
  if (!IsCreated()) return;
  repaints_.Add(GetClientRect(), GetClientRect());
  Invalidate(false);
}

TCalendarStatus TLeagueMainWindow::PanelStatus() const {
  TPanelState state;
  state.org = org_;
  state.schedule = schedule_;
  state.conversations = ConversationCount();
  state.unscheduled = unscheduledCount_;
  state.shutdownMode = shutdownMode_;
  state.gameProgram = gameProgramNote_;
  state.stopReason = stopReason_;
  state.notice = notice_;
  return kt::PanelStatus(state);
}

std::vector<std::string> TLeagueMainWindow::StatusPanelLines() {
  // The lines are measured with the bold font and need a device context; without a schedule or a
  // window the result is empty.
  std::unique_ptr<TDC> dc = schedule_ && IsCreated() ? GetDC() : nullptr;
  if (!dc) return {};
  dc->SelectFont(calendar_.boldFont);
  return calendar_.StatusLines(*dc, PanelStatus());
}

void TLeagueMainWindow::HideSelection() {
  // Calls nest: the first one repaints the cell, further ones just count.
  if (calendar_.hideCount++ == 0 && IsCreated()) {
    const TRect cell = calendar_.CellRect(calendar_.selectedRow, calendar_.SelectedColumn(), true);
    if (!cell.IsEmpty()) Repaint(cell);
  }
}

void TLeagueMainWindow::ShowSelection() {
  // Undoes one level of hiding. The cell comes back when the last level goes, and a surplus call
  // repaints without driving the count below 0. During conversations the count is 1, so a
  // command's own pair goes to 2 and back to 1 and the cell stays hidden.
  if (calendar_.hideCount > 1) {
    --calendar_.hideCount;
    return;
  }
  calendar_.hideCount = 0;
  if (!IsCreated()) return;
  const TRect cell = calendar_.CellRect(calendar_.selectedRow, calendar_.SelectedColumn(), true);
  if (!cell.IsEmpty()) Repaint(cell);
}

void TLeagueMainWindow::InvalidateGameCell(std::int16_t teamId, int day, bool wide) {
  if (!IsCreated()) return;
  for (const TRect& r : calendar_.GameCells(teamId, day, wide)) Repaint(r);
}

void TLeagueMainWindow::InvalidateDayColumn(int day) {
  const TRect r = calendar_.DayColumnRect(day);
  if (IsCreated() && !r.IsEmpty()) Repaint(r);
}

void TLeagueMainWindow::InvalidateStatusPanel() {
  if (IsCreated()) Repaint(calendar_.statusPanel);
}

void TLeagueMainWindow::BeforeDayAdvance(int day) {
  if (calendar_.showDetail) InvalidateDayColumn(day);
}

void TLeagueMainWindow::AfterDayAdvance(int day) {
  // The day being played stays in view.
  calendar_.ScrollToDay(day);
  if (IsCreated()) RepaintAll();
}

// Its HideSelection is matched by the ShowSelection in ConversationsEnded, so the two must be
// called in pairs.
void TLeagueMainWindow::ConversationsBegan() {
  HideSelection();
  SetGameProgramNote({});
}

void TLeagueMainWindow::ConversationsEnded() {
  ShowSelection();
  // Must come before CheckAutoPlay, which may set the mode anew; that setting would otherwise be
  // dropped at once.
  DropShutdownMode(false);
  InvalidateStatusPanel();
  CheckAutoPlay();
}

// DropsShutdownMode decides from the gathered state. atCommand is true when a user's command asks
// and false when a conversation or program has ended.
void TLeagueMainWindow::DropShutdownMode(bool atCommand) {
  TShutdownState state;
  state.mode = shutdownMode_;
  state.stopped = !stopReason_.empty();
  state.autoPlaying = autoPlay_.days > 0;
  state.serving = Active();
  state.programsRunning = gamePrograms_->Running();
  if (!DropsShutdownMode(state, atCommand)) return;
  shutdownMode_ = smNone;
  InvalidateStatusPanel();
}

void TLeagueMainWindow::SetGameProgramNote(const std::string& note) {
  // An unchanged text causes no repaint, so CheckSilence can set its note every second.
  if (note == gameProgramNote_) return;
  gameProgramNote_ = note;
  InvalidateStatusPanel();
}

void TLeagueMainWindow::GameProgramHeard() {
  lastHeard_ = std::chrono::steady_clock::now();
  // Other notes, such as the one about the program's end, stay.
  if (gameProgramNote_ == kNotAnswering) SetGameProgramNote({});
}

void TLeagueMainWindow::CheckSilence() {
  if (!Active()) return;
  // One entry per conversation; it is null where the data is not a game item.
  std::vector<const TGameListItem*> claims;
  for (int i = 0; i < ConversationCount(); ++i)
    claims.push_back(dynamic_cast<const TGameListItem*>(Conversations()->At(i)->Data()));
  if (SilenceMeansNotAnswering(true, std::chrono::steady_clock::now() - lastHeard_,
                               std::chrono::milliseconds(silenceLimitMs_), ManualGameClaimed(schedule_, claims)))
    SetGameProgramNote(kNotAnswering);
}

void TLeagueMainWindow::GameProgramEnded(const TGameProgramEnd& end) {
  SetGameProgramNote(end.normal ? "MOXAL ended" : "MOXAL ended abnormally");
  DropShutdownMode(false);
  if (!end.normal && autoPlay_.started && autoPlay_.days > 0) {
    std::cerr << "corva: the game program ended abnormally (" << end.how << ")\n";
    // Set before CheckAutoPlay, which may end the run; EndAutoPlay then reads this flag for the
    // exit status. FinalApplied counts before it checks for the same reason.
    autoPlay_.failed = true;
  }
  CheckAutoPlay();
}

void TLeagueMainWindow::FinalApplied() {
  ++autoPlay_.finals;
  CheckAutoPlay();
}

// Stops serving and keeps the reason until the next CmPlay clears it. The message box is reached
// through a posted message, so it does not open inside the caller's event.
void TLeagueMainWindow::ServingStopped(const std::string& why) {
  shutdownMode_ = smEndOfGames;
  stopReason_ = why;
  InvalidateStatusPanel();
  // Without a user nobody would close a box; the run reports it at its end.
  if (autoPlay_.days > 0)
    autoPlay_.stopReason = why;
  else
    PostMessage(wm_ShowStopReason);
}

// ---- relay

void TLeagueMainWindow::DefWndProc(TMessage& msg) {
  const UINT m = msg.message;
  // Passes messages of these two ranges on to the created children; WM_USER + 199 lies between
  // them and is left out. The base class gets the message in either case.
  if ((m >= WM_USER + 190 && m <= WM_USER + 198) || (m >= WM_USER + 200 && m <= WM_USER + 500)) {
    for (TWindow* child : Children())
      if (child->IsCreated()) child->SendMessage(m, msg.wParam, msg.lParam);
  }
  TDDEWindow::DefWndProc(msg);
}

void TLeagueMainWindow::ConversationChanged(int kind, TDDEConversation* conversation) {
  // The claim is read before server_ handles the change below. Kind 0 restarts the clock that
  // CheckSilence measures from.
  const auto* claim = conversation ? dynamic_cast<const TGameListItem*>(conversation->Data()) : nullptr;
  if (EndMeansNotAnswering(kind, claim, schedule_)) SetGameProgramNote(kNotAnswering);
  if (kind == 0) lastHeard_ = std::chrono::steady_clock::now();
  server_.ConversationChanged(kind, conversation);
}

}  // namespace kt
