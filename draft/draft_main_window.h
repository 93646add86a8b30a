#pragma once
// The draft program's MDI frame: the hub of the program. Children ask it for
// windows by message (it activates the open window of that subject or makes
// one) and send it their change notices, which it relays to every child. It
// owns what the windows share: the colour scheme, the screen fonts, the
// preferences with the printer font, the remembered selection, the status
// line. Before the program ends it asks about each changed data disk.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/fonts.h"
#include "draft/draft_messages.h"
#include "draft/draft_preferences.h"
#include "framework/column_header.h"
#include "framework/menu_mdi_frame.h"
#include "framework/selection.h"
#include "framework/window_preferences.h"

namespace kt {

class TDataDisk;
class TMDIStatusLine;
class TOrganization;
class TOrgNode;
class TTeam;

class TDraftMainWindow : public TMenuMDIFrame {
 public:
  // Makes a window for a message the frame leaves to other windows
  // (lineups, optimizer, reports): the frame, the message's lParam.
  struct TWindowMaker {
    // Whether an open window shows the subject (nullptr: always a new window).
    std::function<bool(TWindow* window, LPARAM subject)> showsSubject;
    std::function<std::unique_ptr<TWindow>(TDraftMainWindow& frame, LPARAM subject)> make;
    bool waitCursor = false;
  };
  // For wm_OpenTeamLineup, wm_OpenHalvic, the report messages.
  static void RegisterWindowMaker(UINT message, TWindowMaker maker);
  // Runs the optimizer preferences dialog on the record; true on OK.
  using THalvicDialogRunner = std::function<bool(TWindow* parent, THalvicPreferences& prefs)>;
  static void RegisterHalvicDialog(THalvicDialogRunner runner);

  explicit TDraftMainWindow(std::string_view title);
  ~TDraftMainWindow() override;

  std::string GetClassName() const override { return "KTDraft"; }
  void GetWindowClass(TWindowClass& wc) override;
  std::unique_ptr<TMDIClient> InitClientWindow() override;
  bool Create() override;
  void SetupWindow() override;
  bool CanClose() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

  // What the frame gives every window it makes.
  const TColorScheme& ColorScheme() const { return scheme_; }
  const TFontSpec& ScreenFont() const { return screenFont_; }
  const TFontSpec* BoldFont() const { return boldFont_ ? &*boldFont_ : nullptr; }
  const TTextMetrics& TextMetrics() const { return tm_; }
  // Its print font is measured by PrinterFont().
  TWindowPreferences& Preferences() { return prefs_; }
  // The print font, measured on the printer on first use.
  const TLogFont& PrinterFont();
  std::uint8_t Arrangement() const { return prefs_.arrangement; }
  TSelection& Selection() { return selection_; }
  TMDIStatusLine* StatusLine() const { return statusLine_; }

  // Sends the message to every child window, in child-list order.
  void BroadcastToChildren(UINT msg, WPARAM wParam, LPARAM lParam);
  // Fonts from the screen LOGFONT; wm_FontChanged to every child.
  void CreateScreenFonts();
  // The first MDI child of type W for which `same` holds.
  template <class W>
  W* FindChildWindow(const std::function<bool(W*)>& same) const {
    for (TWindow* child : Children())
      if (auto* w = dynamic_cast<W*>(child); w && !w->IsShuttingDown() && same(w)) return w;
    return nullptr;
  }
  // Shows a found window normally and gives it the focus.
  void ActivateChildWindow(TWindow* window);
  // Makes a new MDI child, then arranges the children; nullptr on failure.
  TWindow* MakeChildWindow(std::unique_ptr<TWindow> window);

 protected:
  void WindowClosing() override;

 private:
  void SavePlacement();
  void SaveSettings();
  void RunSelect(std::uint8_t mode, UINT thenMessage);
  void LayoutFrame();
  void RunMaker(UINT message, LPARAM subject);

  void WMSizeFrame(TMessage& msg);
  void WMGetPrintFont(TMessage& msg);
  void WMStatusSubject(TMessage& msg);
  void WMOpenDataDisk(TMessage& msg);
  void WMOpenOrganization(TMessage& msg);
  void WMViewPlayers(TMessage& msg);
  void WMOpenTeamRoster(TMessage& msg);
  void WMDataChanged(TMessage& msg);
  void WMRelay(TMessage& msg);
  void WMArrangeChildren(TMessage& msg);
  void WMPlayerReport(TMessage& msg);

  void CMLoadDataDisk(TMessage& msg);
  void CMSaveDataDisk(TMessage& msg);
  void CMPreferences(TMessage& msg);
  void CMHalvicPreferences(TMessage& msg);
  void CMCloseAll(TMessage& msg);
  void CMAbout(TMessage& msg);
  void CMHelp(TMessage& msg);

  TMDIStatusLine* statusLine_ = nullptr;
  TColorScheme scheme_;
  TSelection selection_;
  TWindowPreferences prefs_;  // the print font only through PrinterFont()
  TPrintFontSetting printFont_;
  TFramePlacement placement_;
  bool fontCreated_ = false;
  TFontSpec screenFont_;
  std::optional<TFontSpec> boldFont_;
  TTextMetrics tm_;
  bool settingsSaved_ = false;
};

// The frame of a window made by the draft frame (nullptr for another parent).
TDraftMainWindow* DraftFrameOf(const TWindow* window);

}  // namespace kt
