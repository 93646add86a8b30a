#pragma once
// The base of the draft program's data windows (data disk, organization,
// player lists, lineups, optimizer): the context queries from which the
// shared menu items are labelled and enabled, the Jump and Reports commands
// that ask the main window for a window, Save Data Disk, Rename and Copy
// Organization, the screen font and its metrics, the colour scheme, help,
// the Full Screen placement and the status-line subject.

#include <cstdint>
#include <string>
#include <string_view>

#include "draft/model/data_menu_state.h"
#include "framework/column_header.h"
#include "framework/input_dialog.h"
#include "framework/menu_mdi_child.h"

namespace kt {

class TDataDisk;
class TDraftMainWindow;
class TListBox;
class TObject;
class TOrgNode;
class TOrganization;
class TPlayer;
class TTeam;

class TDataChildWindow : public TMenuMDIChild {
 public:
  TDataChildWindow(TDraftMainWindow* frame, std::string_view title, std::string_view menuName,
                   int windowMenuPos, std::uint32_t helpContext);

  // Context.
  virtual const TObject* GetSubject() = 0;
  virtual TDataDisk* GetDataDisk();
  virtual TOrganization* GetOrganization();
  virtual TTeam* GetTeam() { return nullptr; }
  virtual TPlayer* GetPlayer() { return nullptr; }
  TDataContext Context();

  // Fills the MDI client (Full Screen placement).
  virtual void SizeToParent();
  // Metrics of the window font, which goes to every control.
  virtual void FontChanged();

  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

  TDraftMainWindow* MainWindow() const { return frame_; }
  const TColorScheme& Scheme() const { return scheme_; }
  TColor Color(int n) const { return scheme_.colors[n - 1]; }
  TColor Brush(int n) const { return scheme_.brushes[n - 1].value_or(TColor(0)); }
  const TFontSpec& WindowFont() const { return font_; }
  int CharHeight() const { return charHeight_; }
  int CharWidth() const { return charWidth_; }
  std::uint8_t Placement() const { return placement_; }
  std::uint32_t HelpContext() const { return helpContext_; }

  // The player report request for a player (nothing for nil).
  void ShowPlayerReport(TPlayer* player);
  // An organization's name and initials request; `names` receives the
  // disk's organizations, against which both fields are tested.
  static void FillOrganizationRequest(TDataDisk* disk, TOrganization* org, TInputRequest& request,
                                      std::string_view caption, bool excludeOwn,
                                      TCollection<TOrgNode>& names);
  int RunOrganizationRequest(TDataDisk* disk, TOrganization* org, TInputRequest& request,
                             std::string_view caption, bool excludeOwn, std::uint16_t helpContext);
  // Copy Organization: the new organization, nullptr when none was made.
  TOrganization* CopyOrganization();
  void RenameOrganization();

  // The width of `text` in the window font.
  int TextWidth(const std::string& text);
  // Header on top and list below, both across the client area: the header
  // takes the whole height below two text lines, else a line plus
  // `headerExtra` plus what leaves the list whole rows of `rowHeight`.
  // Answers the list's page rows (at least 1).
  int LayoutHeaderAndList(TWindow* header, TWindow* list, int rowHeight, int headerExtra);
  // The focus row of an empty list: filled, and framed in brush 3 without the focus.
  void DrawEmptyRow(const TDrawItemStruct& dis, TColor focusBrush, TColor brush);

  // A list of the window: its background and no horizontal scrolling.
  static void PrepareList(TListBox* list, TColor background);

  // Sends to the main window (nothing without one).
  LRESULT SendToFrame(UINT msg, WPARAM wParam, LPARAM lParam);
  void PostToFrame(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  void WMMDIActivateData(TMessage& msg);
  void WMFontChanged(TMessage& msg);
  void WMMeasureItem(TMessage& msg);

 private:
  TDraftMainWindow* frame_;
  TFontSpec font_;
  int charHeight_ = 0;
  int charWidth_ = 0;
  TColorScheme scheme_;
  std::uint8_t placement_ = 0;
  std::uint32_t helpContext_;
};

// Text cut to `max` characters.
std::string CutText(std::string text, std::size_t max);

}  // namespace kt
