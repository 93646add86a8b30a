#pragma once
// TStatsMainWindow: TALLIVEN's MDI frame. It keeps the current selection
// (an organization, league, division or team of the current data disk),
// asks for reports through the report-selection and leader-board dialogs
// and shows each report in a report window or prints it. It changes no file
// of an organization: their statistics files are opened for reading only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "data/fonts.h"
#include "framework/menu_mdi_frame.h"
#include "framework/print_font_setting.h"
#include "framework/selection.h"
#include "framework/window_preferences.h"
#include "platform/draw.h"
#include "stats/model/report_params.h"

namespace kt {

class TMDIStatusLine;
class TOrgNode;
class TStatReportWindow;

inline constexpr char kStatsSection[] = "TALLOWIN";
inline constexpr char kStatsHelpFile[] = "TALLIVEN";

class TStatsMainWindow : public TMenuMDIFrame {
 public:
  TStatsMainWindow();
  ~TStatsMainWindow() override;

  std::string GetClassName() const override { return "KTTallowin"; }
  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  bool CanClose() override;
  void WndProc(TMessage& msg) override;
  std::unique_ptr<TMDIClient> InitClientWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

  // The select dialog of a level (1 organization .. 4 team): the chosen
  // node, nullptr when cancelled or when its organization has no statistics.
  TOrgNode* Choose(int level);
  // From the status line's subject.
  TOrgNode* CurrentNode(int level) const;
  void RunStandardReports(TOrgNode* node, bool teamLevel);
  void RunLeaderBoard(TOrgNode* node, bool teamLevel);
  void OpenReport(TOrgNode* node, int type, int subType);
  void ArrangeReports();
  void CreateFonts();
  void LoadSettings();
  void SaveSettings();

  TSelection& Selection() { return selection_; }
  // Its print font is measured by PrintFont().
  TWindowPreferences& Preferences() { return prefs_; }
  // The print font, measured on the printer on first use.
  const TLogFont& PrintFont();
  TReportSelectionBlock& SelectionBlock() { return block_; }
  TLeaderBoardParams& LeaderBoardParams() { return leaderParams_; }
  TMDIStatusLine* StatusLine() const { return status_; }
  const TFontSpec& ScreenFont() const { return screenFont_; }
  // Every open report window, in creation order.
  std::vector<TStatReportWindow*> ReportWindows() const;

  // Test hook: whether free resources are low (nullptr: never).
  static void SetResourcesLowHook(std::function<bool()> hook);

 private:
  void SelectCommand(int level);
  void ReportCommand(int level, bool leaderBoard);
  void Exit(TMessage&);
  void PreferencesCommand(TMessage&);
  void About(TMessage&);
  void Help(int command);
  void PlaceChildren();
  void Information(const std::string& text);
  void ResourcesLowWarning();
  bool ResourcesLow() const;
  void SaveOptions();
  std::string NodeName(const TOrgNode* node) const;

  TSelection selection_;
  TWindowPreferences prefs_;  // the print font only through PrintFont()
  TPrintFontSetting printFont_;
  TReportSelectionBlock block_;
  TLeaderBoardParams leaderParams_;
  bool leaderBoardRequest_ = false;
  bool choiceMade_ = false;
  bool fontsCreated_ = false;
  TFontSpec screenFont_;
  std::optional<TFontSpec> boldFont_;
  TMDIStatusLine* status_ = nullptr;
};

}  // namespace kt
