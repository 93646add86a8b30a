#pragma once
// The league program's report windows: top-level windows owned by the main
// window, each owning one report document that it shows with scroll bars,
// prints, lays out again in the main window's screen font (wm_FontChanged)
// and gives context help for. While one has the focus the application's
// accelerators are off.
//
// Entry points for the main window (each builds the document first; when it
// cannot be built no window is made and nullptr comes back; the window is
// made, shown and adopted by `owner`, which must exist):
//   OpenScheduleSummaryWindow   Reports > Schedule Summary
//   OpenScheduledBoxscoreWindow Reports > Scheduled Box score, a played game's double click
//   OpenUnscheduledBoxscoreWindow Reports > Unscheduled Box score
//   OpenBoxscoreWindow          a boxscore already in memory
//   OpenTeamStatusWindow        Reports > Team Status
//   OpenPlayerDetailWindow      wm_ShowPlayerDetail
// `font` is the main window's screen font (nullptr: the window's default).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/scroller.h"
#include "platform/qt/accel_table.h"
#include "platform/qt/window.h"
#include "season/date_time.h"
#include "season/game.h"

namespace kt {

class TBoxscore;
class TMenu;
class TOrganization;
class TPlayer;
class TReport;
class TSchedule;
class TTeam;

inline constexpr int cm_ReportPrint = 100;
inline constexpr int cm_ReportHelpIndex = 900;
inline constexpr int cm_ReportContextHelp = 910;

// The scroll bars a client area of `clientW` x `clientH` needs to show an
// extent of `extentW` x `extentH`, bars taking `barW` (vertical) and `barH`
// (horizontal) pixels.
struct TNeededBars {
  bool horizontal = false;
  bool vertical = false;
};
TNeededBars NeedScrollBars(int extentW, int extentH, int clientW, int clientH, int barW, int barH);

class TSeasonReportWindow : public TWindow {
 public:
  // Takes the report; `helpTitle` names the context-help item (none when empty).
  TSeasonReportWindow(TWindow* owner, std::unique_ptr<TReport> report, const TFontSpec* font,
                      std::string_view helpFile, std::uint16_t helpContext,
                      std::string_view helpTitle);
  ~TSeasonReportWindow() override;

  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

  // The window's extent around the report, placed at the owner's client
  // origin and kept within the screen.
  void SizeToReport();
  void UpdateScroller();
  void Print();

  TReport* Report() const { return report_.get(); }
  TScroller& Scroller() { return scroller_; }
  std::uint16_t HelpContext() const { return helpContext_; }
  const std::string& HelpTitle() const { return helpTitle_; }
  TMenu* WindowMenu() const { return menu_.get(); }
  // The application's accelerators while this window has the focus.
  bool HoldsAccelerators() const { return savedAccelerators_.has_value(); }

 private:
  void WMSize(TMessage& msg);
  void WMFontChanged(TMessage& msg);
  void WMSetFocus(TMessage& msg);
  void WMKillFocus(TMessage& msg);
  void WMKeyDown(TMessage& msg);
  void WMSysCommand(TMessage& msg);
  void WMScroll(TMessage& msg);
  void Help(bool index);
  void LayoutReport();

  std::unique_ptr<TReport> report_;
  std::optional<TFontSpec> font_;
  std::optional<std::optional<TAccelTable>> savedAccelerators_;
  TPoint origin_;
  bool inLayout_ = false;
  std::string helpFile_;
  std::uint16_t helpContext_;
  std::string helpTitle_;
  std::unique_ptr<TMenu> menu_;
  TScroller scroller_;
};

// The four windows differ only in their class and what they show.
class TScheduleSummaryWindow : public TSeasonReportWindow {
 public:
  using TSeasonReportWindow::TSeasonReportWindow;
  std::string GetClassName() const override { return "XZScheduledGames"; }
};
class TBoxscoreWindow : public TSeasonReportWindow {
 public:
  using TSeasonReportWindow::TSeasonReportWindow;
  std::string GetClassName() const override { return "XZBoxscore"; }
};
class TTeamStatusWindow : public TSeasonReportWindow {
 public:
  using TSeasonReportWindow::TSeasonReportWindow;
  std::string GetClassName() const override { return "XZTeamStatus"; }
};
class TPlayerDetailWindow : public TSeasonReportWindow {
 public:
  using TSeasonReportWindow::TSeasonReportWindow;
  std::string GetClassName() const override { return "XZDisplayPlayer"; }
};

TSeasonReportWindow* OpenScheduleSummaryWindow(TWindow* owner, const TFontSpec* font,
                                               TOrganization* org);
// The window owns the boxscore. Game numbers count from 0, -1 outside the schedule.
TSeasonReportWindow* OpenBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                        std::unique_ptr<TBoxscore> boxscore,
                                        const TGameResultRec& result, const TDate& date,
                                        bool resultKnown, std::int16_t visitorGameNumber,
                                        std::int16_t homeGameNumber);
// Game g (1 or 2) of `teamId`'s game on `day`. A boxscore file that cannot
// be read or parsed gives a message naming it (caption "Error") and no window.
TSeasonReportWindow* OpenScheduledBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                                 TSchedule& schedule, std::int16_t teamId,
                                                 int day, int g);
TSeasonReportWindow* OpenUnscheduledBoxscoreWindow(TWindow* owner, const TFontSpec* font,
                                                   TSchedule& schedule,
                                                   const std::string& fileName);
TSeasonReportWindow* OpenTeamStatusWindow(TWindow* owner, const TFontSpec* font, TTeam* team);
// The player's season totals are read within the first team of `org` whose
// roster holds him (none when he is on no roster).
TSeasonReportWindow* OpenPlayerDetailWindow(TWindow* owner, const TFontSpec* font,
                                            TPlayer* player, TOrganization* org);

}  // namespace kt
