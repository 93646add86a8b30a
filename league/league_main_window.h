#pragma once
// CORVA's one main window (class KTPennwick): the schedule calendar of the
// shown organization, the game server for the game program, and every
// command of the menu MNXZMAIN. Settings live in section PENNWICK of the
// shared INI file; the shown organization is the selection of section COMMON.
//
// The game program is served while a dialog or message box is up; only
// while a dialog has the organization open (the editing commands, the save
// question) is it told to ask again. How the game programs this window
// started ended, or that one stopped in the middle of a game, is said in
// the status panel.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/fonts.h"
#include "framework/print_font_setting.h"
#include "framework/selection.h"
#include "league/calendar_painter.h"
#include "league/dde_window.h"
#include "league/game_server.h"
#include "league/help_list_box.h"
#include "league/model/main_window_rules.h"
#include "league/model/repaint_list.h"
#include "league/model/schedule_calendar.h"
#include "league/model/unscheduled_games.h"

namespace kt {

class TButton;
class TListBox;
class TMenu;
class TOrganization;
class TRules;
class TSchedule;
class TScrollBar;
class TStandingsList;

// Sent to the main window itself after each font set is made (wParam the kind).
inline constexpr UINT wm_FontSetChanged = WM_USER + 200;
// Posted to itself: start playing without a user; show why serving stopped.
inline constexpr UINT wm_StartAutoPlay = WM_USER + 120;
inline constexpr UINT wm_ShowStopReason = WM_USER + 121;

// Control ids of the calendar.
inline constexpr int idRowScroll = 1101;
inline constexpr int idBegin = 1200, idDayBack = 1201, idPageBack = 1202, idMonthBack = 1203;
inline constexpr int idDayOn = 1301, idPageOn = 1302, idMonthOn = 1303, idEnd = 1304;
// The unscheduled-games panes.
inline constexpr int idSeriesPane = 1400, idGamesPane = 1401, idDatesPane = 1402;

// Plays a number of days without a user: Play Automatic Games at start-up,
// and the window closes once the current day has moved on `days` times
// (or nothing is left to play) and the game program has gone. With
// `manual`, Play Manual Game instead, and the window closes once that game
// program has gone. When it stops short it says why on the standard error;
// having played nothing, the program ends with status 1.
struct TAutoPlay {
  int days = 0;  // 0: off
  bool manual = false;
  int startDay = 0;
  bool started = false;
  bool failed = false;  // a game program ended abnormally: the run ends with code 1
  int finals = 0;
  std::string stopReason;
};

class TGameProgramWatch;
struct TGameProgramEnd;

class TLeagueMainWindow : public TDDEWindow, private TGameServerView {
 public:
  TLeagueMainWindow();
  ~TLeagueMainWindow() override;

  std::string GetClassName() const override { return "KTPennwick"; }
  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  bool CanClose() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void ConversationChanged(int kind, TDDEConversation* conversation) override;
  void DefWndProc(TMessage& msg) override;

  // The shown organization (nullptr for none) and its schedule.
  TOrganization* Organization() const { return org_; }
  TSchedule* Schedule() const { return schedule_; }
  TSelection& Selection() { return selection_; }
  TScheduleCalendar& Calendar() { return calendar_; }
  TGameServer& Server() { return server_; }
  int GetShutdownMode() const { return shutdownMode_; }
  void SetAutoPlay(int days) { autoPlay_.days = days; }
  // Finals kept and applied since the window was made.
  int FinalsApplied() const { return autoPlay_.finals; }
  // Plays one manual game without a user (see TAutoPlay).
  void SetManualPlay() {
    autoPlay_.days = 1;
    autoPlay_.manual = true;
  }
  // How long an open conversation may stay silent before the game program
  // is said to have stopped answering.
  void SetSilenceLimit(int ms) { silenceLimitMs_ = ms; }
  bool UnscheduledShown() const { return showUnscheduled_; }
  // 0 "Series", 1 "Games", 2 "Dates Available".
  TListBox* Pane(int i) const { return panes_.at(static_cast<std::size_t>(i)); }
  // What the status panel says about the game program; empty for nothing.
  const std::string& GameProgramNote() const { return gameProgramNote_; }
  // What the status panel shows now, and its lines.
  TCalendarStatus PanelStatus() const;
  std::vector<std::string> StatusPanelLines();

  // Organization binding.
  void BindOrganization();
  void UnbindOrganization();
  void ResetCalendar();
  // Asks about unsaved changes of the shown organization; false for Cancel.
  bool PromptSaveOrganization();

  // The command line the game program is started with (without the path).
  static std::string GameArguments(const char* modeArguments, const std::vector<std::string>& ownArgs);
  // The game program beside this program.
  static std::string GameProgramPath();

  void ReLayout();
  void HideSelection();
  void ShowSelection();
  void InvalidateGameCell(std::int16_t teamId, int day, bool wide);
  void InvalidateDayColumn(int day);
  void InvalidateStatusPanel();
  // What the paints of the calendar drew so far.
  const TCalendarPaintCount& PaintCount() const { return paintCount_; }

 private:
  // TGameServerView.
  TOrganization* ShownOrganization() override { return org_; }
  const TRules* PreferenceRules() override { return preferenceRules_.get(); }
  int ShutdownMode() override { return shutdownMode_; }
  void GameChanged(std::int16_t teamId, int day) override { InvalidateGameCell(teamId, day, false); }
  void StatusPanelChanged() override { InvalidateStatusPanel(); }
  void BeforeDayAdvance(int day) override;
  void AfterDayAdvance(int day) override;
  void ConversationsBegan() override;
  void ConversationsEnded() override;
  bool SwitchOrganization(TOrganization* org) override;
  void UnscheduledAdded(const TBoxscoreEntry& entry) override;
  void Notice(const std::string& text) override {
    notice_ = text;
    InvalidateStatusPanel();
  }
  void FinalApplied() override;
  bool Editing() override { return editing_ > 0; }

  // Marks the organization as open in a dialog while it lives.
  class TEditScope {
   public:
    explicit TEditScope(TLeagueMainWindow& window) : window_(window) { ++window_.editing_; }
    ~TEditScope() { --window_.editing_; }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

   private:
    TLeagueMainWindow& window_;
  };

  void GameProgramHeard() override;
  void ServingStopped(const std::string& why) override;

  void SetGameProgramNote(const std::string& note);
  void GameProgramEnded(const TGameProgramEnd& end);
  void CheckSilence();

  // Settings and fonts.
  void ReadSettings();
  void WriteSettings();
  // Measured on the printer on first use.
  const TLogFont& PrintLogFont();
  void SetFonts();

  // Menu terms.
  bool Active() const { return ConversationCount() > 0; }
  bool Ready() const;
  bool CellGame(bool& home, bool& doubleheader) const;
  // A complete current day with open games left, as after a crash in the
  // save after its last final: the day has not moved on.
  bool DayLeftComplete() const;
  // Moves such a day on as the final would have.
  void AdvanceLeftDay();
  // Why the play command (automatic or manual) has nothing to serve; empty
  // when it has.
  std::string NothingToPlay(bool automatic = true) const;
  // A stop asked of the game programs ends with them: once none is served
  // or running (or, `atCommand`, at a command that runs only then), the
  // mode goes back to none. A stop because a final could not be kept stays.
  void DropShutdownMode(bool atCommand);

  // Asks for `rect` (or the whole client area) to be painted again; a
  // paint of just what was asked draws only what lies in it.
  void Repaint(const TRect& rect);
  void RepaintAll();

  // Commands (league_commands.cpp).
  void SetupCommands();
  void CmLoadOrganization();
  void CmSaveOrganization();
  void CmPlay(bool automatic);
  void CmShutdown(int mode);
  void CmCancelGames();
  void CmDeleteGame();
  void CmNextDay();
  void CmNextIncompleteDay();
  void CmSeasonReset(bool initialize);
  void CmToggleDetail();
  void CmToggleUnscheduled();
  void CmScheduledBoxscore();
  void CmTeamManagement();
  void CmScheduleOptions();
  void CmAddGames();
  void CmEditRules(int level);
  void CmGameChoice(int kind);
  void CmPopupGame(int g);
  void EditGameRules(int g);
  void EditGameLineup(int g);
  void ShowScheduledBoxscore(int g);
  void ShowGamePopup(int kind);
  void CmPreferences();
  TRect SelectedCellRect() const;

  // Unscheduled games (league_unscheduled.cpp).
  void CreatePanes();
  void LayoutPanes(const TRect& area);
  void PaintPanes(TDC& dc, const std::vector<TRect>& update);
  void RefillPanes();
  void FillDatesAvailable();
  void RefreshUnscheduled();
  void SeriesChosen();
  void GamesSelectionChanged();
  void DateRangeChosen();
  std::vector<TBoxscoreEntry> SelectedEntries() const;
  void CmAddUnscheduled();
  void CmAssignUnscheduled();
  void CmDeleteUnscheduled();
  void CmUnscheduledBoxscore();
  // Ends conversations on the "System" topic, which serve nothing.
  void DropSystemConversations();
  void MoveSelection(int row, int day);
  void ShiftDays(int delta);
  void ShowSelectedCell();
  void SetRowScroll(int position);
  void ButtonCommand(int id);
  void MouseDown(TMessage& msg);
  void MouseDoubleClick(TMessage& msg);
  void StartAutoPlay();
  void CheckAutoPlay();
  void EndAutoPlay();

  TGameServer server_;
  TScheduleCalendar calendar_;
  TRepaintList repaints_;
  TCalendarPaintCount paintCount_;
  TSelection selection_;
  std::unique_ptr<TRules> preferenceRules_;
  TLogFont screenLogFont_, smallLogFont_;
  TLogFont printLogFont_;  // only through PrintLogFont()
  TPrintFontSetting printFont_;
  bool runMaximized_ = false;
  int shutdownMode_ = smNone;
  std::string stopReason_;  // why serving stopped; empty while it goes on
  bool showUnscheduled_ = false;
  bool buttonUpArmed_ = false;
  TOrganization* org_ = nullptr;
  TSchedule* schedule_ = nullptr;
  std::unique_ptr<TStandingsList> standings_;
  int unscheduledCount_ = 0;
  std::string notice_;  // shown in the status panel until an unscheduled game is kept
  TScrollBar* rowScroll_ = nullptr;
  std::vector<TButton*> buttons_;
  std::unique_ptr<TGameProgramWatch> gamePrograms_;
  std::string gameProgramNote_;
  std::chrono::steady_clock::time_point lastHeard_;
  int silenceLimitMs_ = static_cast<int>(kSilenceLimit.count());
  int editing_ = 0;
  TAutoPlay autoPlay_;
  std::unique_ptr<TMenu> gamePopup_;
  int popupKind_ = 0;  // 1 game rules, 2 game lineups, 3 scheduled boxscore
  std::array<THelpListBox*, 3> panes_{};
  TRect unscheduledArea_, seriesCaption_, gamesCaption_, datesCaption_;
  std::unique_ptr<TBoxscoreList> unscheduled_;
  std::vector<TSeriesItem> series_;
  std::vector<TDateRangeItem> dateRanges_;
  std::vector<int> selectedGames_;  // indexes into unscheduled_
};

// The doubleheader popup is shown only while tracking is on (tests turn it
// off and send 820 or 821 themselves).
void SetGamePopupTracking(bool track);

}  // namespace kt
