// The main window's menu: enabling rules, the play commands, the schedule
// commands this window carries out itself, navigation and the mouse.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/about_dialog.h"
#include "framework/select_dialog.h"
#include "league/game_program.h"
#include "league/league_main_window.h"
#include "league/model/league_commands.h"
#include "league/model/league_menu_state.h"
#include "league/season_report_window.h"
#include "league/player_status_dialog.h"
#include "league/team_management_dialog.h"
#include "season/game_lineup.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/help.h"
#include "platform/qt/wait_cursor.h"
#include "season/date_time.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/season_ops.h"

namespace kt {

namespace {

constexpr std::size_t kCommandLineLimit = 127;

// Appends as much of piece as still fits into the limit and drops the rest silently. The inner min
// keeps the unsigned subtraction from wrapping should line be longer than the limit. With 124
// characters in line, " Voice" adds " Vo"; with 127 it adds nothing.
void AppendCut(std::string& line, std::string_view piece) {
  line.append(piece.substr(0, kCommandLineLimit - std::min(kCommandLineLimit, line.size())));
}

std::string HelpFile() { return InstallFilePath("CORVA", ".HLP"); }

}  // namespace

// Starts with the mode words and adds " Voice" for each own argument that spells that word in any
// case; other arguments are dropped. " PlayManual" with the arguments "--play-manual" and "VOICE"
// gives " PlayManual Voice".
std::string TLeagueMainWindow::GameArguments(const char* modeArguments,
                                             const std::vector<std::string>& ownArgs) {
  std::string line;
  AppendCut(line, modeArguments);
  for (const std::string& a : ownArgs) {
    std::string lower = a.substr(0, kCommandLineLimit);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "voice") AppendCut(line, " Voice");
  }
  return line;
}

// Looks for the program beside this one without regard to case. When the search fails it returns
// the plain path, so that CmPlay still has a name to show in its message.
std::string TLeagueMainWindow::GameProgramPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  const auto found = FindFileNoCase(dir.toStdString(), "moxal");
  return found ? found->string() : (dir + "/moxal").toStdString();
}

// ---- menu terms

bool TLeagueMainWindow::Ready() const { return Playable(org_, schedule_); }

bool TLeagueMainWindow::CellGame(bool& home, bool& doubleheader) const {
  return calendar_.SelectedGame(home, doubleheader);
}

// The kt:: prefix is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
bool TLeagueMainWindow::DayLeftComplete() const { return kt::DayLeftComplete(schedule_); }

void TLeagueMainWindow::AdvanceLeftDay() {
  if (DayLeftComplete()) server_.AdvanceWhileComplete();
}

std::string TLeagueMainWindow::NothingToPlay(bool automatic) const {
  return kt::NothingToPlay(org_, schedule_, automatic);
}

// Collects the window's present state into a context and leaves the decision to LeagueMenuState.
// Besides the menu, the handlers made in SetupCommands and MouseDoubleClick ask here, so one set
// of rules decides in all three places.
bool TLeagueMainWindow::UpdateMenuState(int command, std::string& text, int, int& checkState,
                                        bool& checkWanted) {
  TLeagueMenuContext context;
  context.org = org_;
  context.schedule = schedule_;
  context.calendar = &calendar_;
  context.serving = Active();
  context.unscheduledShown = showUnscheduled_;
  context.unscheduled = panes_[1] ? unscheduled_.get() : nullptr;
  context.selectedGames = &selectedGames_;
  context.dateRanges = &dateRanges_;
  return LeagueMenuState(command, context, text, checkState, checkWanted);
}

// ---- commands

void TLeagueMainWindow::SetupCommands() {
  // Wraps a command in its enabling rule and, where needed, an edit scope. The inner lambda copies
  // id and action because it is stored and outlives this call.
  auto guarded = [this](int id, std::function<void()> action) {
    OnCommand(id, [this, id, action](TMessage&) {
      std::string text;
      int check = 0;
      bool wanted = false;
      // The rule is asked again at the moment of execution, since a command can also arrive
      // through SendCommand without a menu having been opened. Actions such as CmNextDay rely on
      // this and use schedule_ without a null test.
      if (!UpdateMenuState(id, text, 63, check, wanted)) return;
      std::optional<TEditScope> editing;
      // The scope opens before the action and stays open until the handler returns, so it also
      // covers the status panel's repaint request.
      if (EditsOrganization(id)) editing.emplace(*this);
      action();
      // What a command changed may change what can be played.
      if (editing) InvalidateStatusPanel();
    });
  };
  guarded(cm_LoadOrganization, [this] { CmLoadOrganization(); });
  guarded(cm_SaveOrganization, [this] { CmSaveOrganization(); });
  guarded(cm_PlayAutomatic, [this] { CmPlay(true); });
  guarded(cm_PlayManual, [this] { CmPlay(false); });
  guarded(cm_ShutdownEndOfGame, [this] { CmShutdown(smEndOfGames); });
  guarded(cm_ShutdownEndOfDay, [this] { CmShutdown(smEndOfDay); });
  guarded(cm_CancelGames, [this] { CmCancelGames(); });
  guarded(cm_Exit, [this] { CloseWindow(); });
  guarded(cm_DeleteGame, [this] { CmDeleteGame(); });
  guarded(cm_NextDay, [this] { CmNextDay(); });
  guarded(cm_NextIncompleteDay, [this] { CmNextIncompleteDay(); });
  guarded(cm_InitializeSchedule, [this] { CmSeasonReset(true); });
  guarded(cm_ResetStatistics, [this] { CmSeasonReset(false); });
  guarded(cm_ToggleDetail, [this] { CmToggleDetail(); });
  guarded(cm_ToggleUnscheduled, [this] { CmToggleUnscheduled(); });
  guarded(cm_ScheduledBoxscore, [this] { CmScheduledBoxscore(); });
  guarded(cm_TeamStatus, [this] {
    TWaitCursor wait;
    OpenTeamStatusWindow(this, &calendar_.screenFont, calendar_.SelectedTeam());
  });
  guarded(cm_ScheduleSummary, [this] {
    TWaitCursor wait;
    OpenScheduleSummaryWindow(this, &calendar_.screenFont, org_);
  });
  guarded(cm_TeamLineups, [this] { CmTeamManagement(); });
  guarded(cm_ScheduleOptions, [this] { CmScheduleOptions(); });
  guarded(cm_AddGames, [this] { CmAddGames(); });
  guarded(cm_OrganizationRules, [this] { CmEditRules(1); });
  guarded(cm_LeagueRules, [this] { CmEditRules(2); });
  guarded(cm_DivisionRules, [this] { CmEditRules(3); });
  guarded(cm_GameRules, [this] { CmGameChoice(1); });
  guarded(cm_GameLineups, [this] { CmGameChoice(2); });
  guarded(cm_InitialPlayerStatus, [this] { EditPlayerStatus(this, *schedule_, 1); });
  guarded(cm_CurrentPlayerStatus, [this] { EditPlayerStatus(this, *schedule_, 2); });
  guarded(cm_Preferences, [this] { CmPreferences(); });
  guarded(cm_PopupGame1, [this] { CmPopupGame(1); });
  guarded(cm_PopupGame2, [this] { CmPopupGame(2); });
  guarded(cm_AddUnscheduled, [this] { CmAddUnscheduled(); });
  guarded(cm_AssignUnscheduled, [this] { CmAssignUnscheduled(); });
  guarded(cm_DeleteUnscheduled, [this] { CmDeleteUnscheduled(); });
  guarded(cm_UnscheduledBoxscore, [this] { CmUnscheduledBoxscore(); });
  guarded(cm_About, [this] {
    if (TApplication* app = GetApplication())
      app->ExecDialog(std::make_unique<TAboutDialog>(this, "Pennwick", "Version 1.00", "CORVA"));
  });
  guarded(cm_HelpIndex, [this] { WinHelp(this, HelpFile(), THelpCommand::index); });
  guarded(cm_HelpTopic, [this] { WinHelp(this, HelpFile(), THelpCommand::context, 49206); });
  guarded(cm_HelpHowDoI, [this] { WinHelp(this, HelpFile(), THelpCommand::context, 49213); });
  guarded(cm_HelpGlossary, [this] { WinHelp(this, HelpFile(), THelpCommand::context, 49128); });
  guarded(cm_HelpOnHelp, [this] { WinHelp(this, {}, THelpCommand::helpOnHelp); });

  // Navigation.
  OnCommand(800, [this](TMessage&) {
    if (calendar_.selectedDay > 0) MoveSelection(calendar_.selectedRow, calendar_.selectedDay - 1);
  });
  // No upper bound is tested at this point; the new day goes to MoveSelection as it is.
  OnCommand(801, [this](TMessage&) { MoveSelection(calendar_.selectedRow, calendar_.selectedDay + 1); });
  OnCommand(802, [this](TMessage&) { ButtonCommand(idPageBack); });
  OnCommand(803, [this](TMessage&) { ButtonCommand(idPageOn); });
  OnCommand(804, [this](TMessage&) { ButtonCommand(idMonthBack); });
  OnCommand(805, [this](TMessage&) { ButtonCommand(idMonthOn); });
  OnCommand(806, [this](TMessage&) { ButtonCommand(idBegin); });
  OnCommand(807, [this](TMessage&) { ButtonCommand(idEnd); });
  OnCommand(808, [this](TMessage&) { ShowSelectedCell(); });
  OnCommand(810, [this](TMessage&) {
    if (calendar_.selectedRow > 0) MoveSelection(calendar_.selectedRow - 1, calendar_.selectedDay);
  });
  OnCommand(811, [this](TMessage&) {
    if (calendar_.selectedRow + 1 < static_cast<int>(calendar_.Rows().size()))
      MoveSelection(calendar_.selectedRow + 1, calendar_.selectedDay);
  });
  // Steps five rows. SetRowScroll clamps the result, so no range test is needed: from position 30
  // with rows 20 high, 30 - 100 = -70 becomes 0.
  OnCommand(812, [this](TMessage&) { SetRowScroll(calendar_.scrollPos - 5 * calendar_.rowHeight); });
  OnCommand(813, [this](TMessage&) { SetRowScroll(calendar_.scrollPos + 5 * calendar_.rowHeight); });
  OnCommand(814, [this](TMessage&) { SetRowScroll(0); });
  OnCommand(815, [this](TMessage&) { SetRowScroll(calendar_.scrollMax); });
  for (int id : {idBegin, idDayBack, idPageBack, idMonthBack, idDayOn, idPageOn, idMonthOn, idEnd})
    OnCommand(id, [this, id](TMessage&) { ButtonCommand(id); });
}

// Builds a temporary lineup for the selected team under its rules and runs the management dialog
// on it. The params hold a plain pointer to that lineup, so game must live until the dialog has
// returned.
void TLeagueMainWindow::CmTeamManagement() {
  TTeam* team = calendar_.SelectedTeam();
  if (!team || !schedule_) return;
  const TTeamSchedule* ts = schedule_->FindTeamSchedule(team->Id());
  auto game = std::make_unique<TGameLineup>(team, nullptr, 0, 0);
  game->SetManager(ts ? ts->Manager() : nullptr);
  const std::unique_ptr<TRules> rules = TeamRules(*schedule_, team->Id(), preferenceRules_.get());
  game->ApplyRules(rules.get());
  TTeamManagementParams params;
  params.unplacedColor = RGB(0, 160, 160);
  params.placedColor = RGB(0, 255, 255);
  params.unplacedSelectedText = RGB(255, 255, 255);
  params.placedSelectedText = RGB(0, 0, 0);
  params.gameLineup = game.get();
  // A team without a schedule entry keeps the params' default rotation and lineups, and its lineup
  // got a null manager above.
  if (ts) {
    params.rotation = ts->Rotation();
    params.vsRight = ts->LineupsVsRight();
    params.vsLeft = ts->LineupsVsLeft();
  }
  if (RunTeamManagement(this, params, *schedule_, "CORVA", 49213, 49128) == idOk && calendar_.showDetail)
    RepaintAll();
}

// The steps run in this order so that cancelling either dialog leaves the bound organization in
// place; the shutdown mode may already have been dropped by then. The select dialog writes its
// choice to selection_, from which BindOrganization takes it. Choosing the same organization again
// binds nothing new but still resets the calendar.
void TLeagueMainWindow::CmLoadOrganization() {
  DropShutdownMode(true);
  if (!PromptSaveOrganization()) return;
  if (RunSelectDialog(this, {}, 1, "CORVA", &selection_) != idOk) return;
  TWaitCursor wait;
  BindOrganization();
  ResetCalendar();
}

void TLeagueMainWindow::CmSaveOrganization() {
  if (org_ && org_->DataDisk()) org_->DataDisk()->SaveChanges();
}

// Starts the game program for automatic or manual play. It clears what the previous run left
// behind (shutdown mode, stop reason, program note) before the start, so a note or reason seen
// afterwards belongs to the new run.
void TLeagueMainWindow::CmPlay(bool automatic) {
  CmSaveOrganization();
  if (automatic) AdvanceLeftDay();
  // AdvanceLeftDay may have moved the schedule's day, so the calendar is brought to the current
  // day before play begins. The selection stays hidden while the dates under it change.
  if (automatic && schedule_) {
    HideSelection();
    calendar_.MakeFirstDay(schedule_->CurrentDay());
    calendar_.ResetDates();
    RepaintAll();
    ShowSelection();
  }
  shutdownMode_ = smNone;
  stopReason_.clear();
  InvalidateStatusPanel();
  SetGameProgramNote({});
  // The start day is taken once per unattended run: started stops a later CmPlay from moving the
  // day that CheckAutoPlay counts from.
  if (autoPlay_.days > 0 && !autoPlay_.started && schedule_) {
    autoPlay_.started = true;
    autoPlay_.startDay = schedule_->CurrentDay();
  }
  if (!automatic) Show(SW_MINIMIZE);
  std::vector<std::string> own;
  const QStringList args = QCoreApplication::arguments();
  // Index 0 is the program's own path, so the copy begins at 1.
  for (int i = 1; i < args.size(); ++i) own.push_back(args[i].toStdString());
  const std::string line =
      GameArguments(automatic ? " PlayAuto NoIntro NoLogo" : " PlayManual", own);
  // The mode words begin with a blank, which would give an empty first argument without
  // SkipEmptyParts. " PlayManual Voice" becomes the two words "PlayManual" and "Voice".
  QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
  const QString program = QString::fromStdString(GameProgramPath());
  // Minimised and not activated for automatic play: the stand-in opens no window.
  if (!QFileInfo(program).isExecutable() || !gamePrograms_->Start(program, words, QDir::currentPath())) {
    const std::string why = "The game program " + program.toStdString() + " cannot be started.";
    // Without a user nobody would close the box.
    if (autoPlay_.days > 0) {
      // The reason must be stored before EndAutoPlay, which prints it.
      autoPlay_.stopReason = why;
      return EndAutoPlay();
    }
    MessageBox(why, "Pennwick", mbOk | mbIconStop);
  }
}

// Records the wish and shows it in the status panel; this method itself ends no game and no
// conversation.
void TLeagueMainWindow::CmShutdown(int mode) {
  shutdownMode_ = mode;
  InvalidateStatusPanel();
}

// Takes the first conversation again and again until none is left. This relies on Disconnect
// removing the entry from the list, because the count is what ends the loop.
void TLeagueMainWindow::CmCancelGames() {
  if (MessageBox("Confirm to cancel all games in progress.", "Confirmation", mbYesNo | mbIconQuestion) != idYes)
    return;
  while (ConversationCount() > 0) Disconnect(Conversations()->At(0));
}

void TLeagueMainWindow::CmDeleteGame() {
  TTeam* team = calendar_.SelectedTeam();
  bool home = false, dh = false;
  if (!team || !CellGame(home, dh)) return;
  if (MessageBox("Do you wish to delete this game?", "Confirm", mbYesNo | mbIconQuestion) != idYes) return;
  // The repaint is requested before the delete, while the schedule still holds the game that
  // GameCells is asked about.
  InvalidateGameCell(team->Id(), calendar_.selectedDay, calendar_.showDetail);
  schedule_->DeleteGame(team->Id(), calendar_.selectedDay);
}

void TLeagueMainWindow::CmNextDay() {
  DropShutdownMode(true);
  // The day is advanced first, as the calendar then scrolls to the schedule's new current day.
  server_.AdvanceScheduleDay();
  calendar_.ScrollToDay(schedule_->CurrentDay());
  RepaintAll();
}

void TLeagueMainWindow::CmNextIncompleteDay() {
  if (MessageBox("The schedule's current day will be updated and the statistics recorded for all games up "
                 "to the next day for which there are scheduled and unplayed games.",
                 "Confirm", mbOkCancel | mbIconQuestion) != idOk)
    return;
  DropShutdownMode(true);
  {
    // The inner block limits the wait cursor to the advance itself; it is gone before the calendar
    // scrolls and repaints.
    TWaitCursor wait;
    AdvanceToIncompleteDay(server_.Serving());
  }
  calendar_.ScrollToDay(schedule_->CurrentDay());
  RepaintAll();
}

// Resets the whole schedule (initialize) or the statistics, after a warning. Any answer but OK
// leaves everything untouched, including the shutdown mode.
void TLeagueMainWindow::CmSeasonReset(bool initialize) {
  const char* text = initialize
                         ? "All rules, management, games and statistics for this organization WILL BE LOST!  "
                           "Confirm to continue."
                         : "All statistics for this organization WILL BE LOST and all games will be reset to "
                           "unplayed!  Confirm to continue.";
  if (MessageBox(text, "Warning !", mbOkCancel | mbIconExclamation) != idOk) return;
  DropShutdownMode(true);
  TOrganization* org = org_;
  {
    TWaitCursor wait;
    if (initialize)
      InitializeSchedule(*org);
    else
      ResetStatistics(*org);
  }
  // BindOrganization returns early when the selected organization is already bound. Unbinding
  // first clears org_ and the cached schedule and standings, so that ResetCalendar fetches them
  // again after the reset.
  UnbindOrganization();
  BindOrganization();
  ResetCalendar();
}

void TLeagueMainWindow::CmToggleDetail() {
  // HideSelection repaints the cell where the old layout has it and ShowSelection where the new
  // one has it, so the layout change must lie between the two.
  HideSelection();
  calendar_.showDetail = !calendar_.showDetail;
  ReLayout();
  calendar_.ResetDates();
  ShowSelection();
}

void TLeagueMainWindow::CmToggleUnscheduled() {
  HideSelection();
  showUnscheduled_ = !showUnscheduled_;
  // The panes are filled before ReLayout gives them their place, and not at all when the area is
  // being closed.
  if (showUnscheduled_) RefillPanes();
  ReLayout();
  ShowSelection();
}

// ---- navigation

void TLeagueMainWindow::MoveSelection(int row, int day) {
  // The old cell must be hidden before row and day change, since HideSelection works out its
  // rectangle from them. Commands 810 and 811 check the row's range before they call; nothing is
  // checked here.
  HideSelection();
  calendar_.selectedRow = row;
  calendar_.selectedDay = day;
  ShowSelection();
  ShowSelectedCell();
}

// Scrolls the calendar by delta days, negative for back, and repaints when SetFirstDay returns
// true. The selected day stays the same and may thus leave the view.
void TLeagueMainWindow::ShiftDays(int delta) {
  if (!schedule_) return;
  HideSelection();
  if (calendar_.SetFirstDay(calendar_.firstDay + delta)) RepaintAll();
  ShowSelection();
}

// Scrolls by the least needed to bring the selected cell into view, first by days, then by rows.
// It does nothing when the cell is visible already.
void TLeagueMainWindow::ShowSelectedCell() {
  if (calendar_.SelectionVisible()) return;
  HideSelection();
  // Remembered to tell whether ScrollToDay moved the columns. Only then is a full repaint needed;
  // SetRowScroll repaints the rows by itself.
  const int before = calendar_.firstDay;
  calendar_.ScrollToDay(calendar_.selectedDay);
  if (calendar_.scrollBarShown && calendar_.selectedRow < static_cast<int>(calendar_.Rows().size())) {
    // A row above the view is put at its top, a row below it at its bottom. With rows 20 high, 100
    // visible, position 0 and top 120, 120 + 20 > 100, so the position becomes 140 - 100 = 40 and
    // the row ends at the lower edge.
    const int top = calendar_.RowTop(calendar_.selectedRow);
    const int visible = calendar_.rowsArea.Height();
    if (top < calendar_.scrollPos)
      SetRowScroll(calendar_.selectedRow == 0 ? 0 : top);
    else if (top + calendar_.rowHeight > calendar_.scrollPos + visible)
      SetRowScroll(top + calendar_.rowHeight - visible);
  }
  if (before != calendar_.firstDay) RepaintAll();
  ShowSelection();
}

// Sets calendar and scroll bar to the same position, which the WM_VSCROLL handler compares to
// detect a change. Callers may pass a position out of range; without a shown bar the request is
// dropped.
void TLeagueMainWindow::SetRowScroll(int position) {
  if (!calendar_.scrollBarShown || !rowScroll_) return;
  HideSelection();
  calendar_.scrollPos = std::clamp(position, 0, calendar_.scrollMax);
  rowScroll_->SetPosition(calendar_.scrollPos);
  Repaint(calendar_.rowsArea);
  ShowSelection();
}

void TLeagueMainWindow::ButtonCommand(int id) {
  if (!schedule_) return;
  // Translates a button into a day move, and ShiftOf turns that into a signed number of days. An
  // id that is not in the table does nothing.
  const std::pair<int, TDayMove> moves[] = {
      {idBegin, TDayMove::begin},     {idDayBack, TDayMove::dayBack}, {idPageBack, TDayMove::pageBack},
      {idMonthBack, TDayMove::monthBack}, {idDayOn, TDayMove::dayOn}, {idPageOn, TDayMove::pageOn},
      {idMonthOn, TDayMove::monthOn}, {idEnd, TDayMove::end}};
  for (const auto& [button, move] : moves)
    if (button == id) return ShiftDays(calendar_.ShiftOf(move));
}

// ---- mouse

void TLeagueMainWindow::MouseDown(TMessage& msg) {
  buttonUpArmed_ = false;
  // The comparison is for equality, not for a bit: a click with Shift, Ctrl or another button held
  // carries further flags and is ignored.
  if (msg.wParam != MK_LBUTTON) return;
  int row = 0, column = 0;
  // The cast to short keeps the sign, so a point left of or above the client area stays negative
  // and does not turn into a large number.
  const TPoint p{static_cast<short>(LoWord(msg.lParam)), static_cast<short>(HiWord(msg.lParam))};
  if (calendar_.HitTest(p, row, column) != 1) return;
  HideSelection();
  calendar_.selectedRow = row;
  // The column counts from the first day shown: with firstDay 40, column 3 selects day 43.
  calendar_.selectedDay = calendar_.firstDay + column;
  ShowSelection();
}

void TLeagueMainWindow::MouseDoubleClick(TMessage& msg) {
  int row = 0, column = 0;
  const TPoint p{static_cast<short>(LoWord(msg.lParam)), static_cast<short>(HiWord(msg.lParam))};
  const int area = calendar_.HitTest(p, row, column);
  bool addGames = false;
  // Whether games may be added matters for a hit in area 1 alone, so the menu rule is not asked
  // elsewhere and addGames stays false.
  if (area == 1) {
    std::string text;
    int check = 0;
    bool wanted = false;
    addGames = UpdateMenuState(cm_AddGames, text, 63, check, wanted);
  }
  const TDoubleClickAction action = DoubleClickAction(area, addGames);
  // An armed button-up makes the WM_LBUTTONUP handler send its command once the button is
  // released. MouseDown disarms it again.
  if (action.armButtonUp) buttonUpArmed_ = true;
  // The row is selected before the command is sent, because the commands read the selection from
  // the calendar.
  if (action.selectRow) {
    HideSelection();
    calendar_.selectedRow = row;
    ShowSelection();
  }
  if (action.command) SendCommand(action.command);
}

// ---- playing without a user

void TLeagueMainWindow::StartAutoPlay() {
  if (autoPlay_.days <= 0) return;
  const bool automatic = !autoPlay_.manual;
  // The left day is advanced before NothingToPlay is asked, so the question concerns the day on
  // which play would start. Manual play skips this step.
  if (automatic) AdvanceLeftDay();
  autoPlay_.stopReason = NothingToPlay(automatic);
  if (!autoPlay_.stopReason.empty()) return EndAutoPlay();
  CmPlay(automatic);
}

void TLeagueMainWindow::CheckAutoPlay() {
  // Events call this at any time, so it returns unless an unattended run has begun. It copies the
  // run's state for kt::CheckAutoPlay, which decides, and then carries out the step.
  if (autoPlay_.days <= 0 || !autoPlay_.started || !schedule_) return;
  TAutoPlayState state;
  state.days = autoPlay_.days;
  state.manual = autoPlay_.manual;
  state.startDay = autoPlay_.startDay;
  state.currentDay = schedule_->CurrentDay();
  state.stopReasonSet = !autoPlay_.stopReason.empty();
  state.anyClaim = server_.AnyClaim();
  state.serving = Active();
  state.programsRunning = gamePrograms_->Running();
  const TAutoPlayStep step = kt::CheckAutoPlay(state);
  if (step.daysDone) {
    shutdownMode_ = smEndOfGames;
  } else if (step.askNothingToPlay) {
    // The run is wound up only if there is a reason; an empty answer means that play goes on.
    autoPlay_.stopReason = NothingToPlay();
    if (!autoPlay_.stopReason.empty()) shutdownMode_ = smEndOfGames;
  }
  if (step.end) EndAutoPlay();
}

void TLeagueMainWindow::EndAutoPlay() {
  CmSaveOrganization();
  // autoPlay_.stopReason also holds ordinary ends such as nothing left to play, so it is printed
  // but does not count as a failure. The exit status depends on the finals, the failed flag and
  // stopReason_, which ServingStopped sets.
  if (!autoPlay_.stopReason.empty()) std::fprintf(stderr, "corva: %s\n", autoPlay_.stopReason.c_str());
  if (AutoPlayFailed(autoPlay_.finals, autoPlay_.failed, !stopReason_.empty()))
    if (TApplication* app = GetApplication()) app->Status = 1;
  // Zero days makes later calls of CheckAutoPlay return at once, so the run is not ended twice.
  // The close is posted and thus handled after the present event is finished.
  autoPlay_.days = 0;
  PostMessage(WM_CLOSE);
}

}  // namespace kt
