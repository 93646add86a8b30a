#pragma once
// The MDI child that shows one report: it owns the report, lays it out in
// the screen font the main window gives it, scrolls it with the mouse and
// the keyboard, sizes itself to the report, prints it and tells the frame
// what it shows. The base of the programs' report windows, which add their
// menus and commands and answer GetSubject.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/fonts.h"
#include "framework/menu_mdi_child.h"
#include "framework/scroller.h"

namespace kt {

class TReport;
class TObject;

// Size modes.
inline constexpr std::uint8_t smFitReport = 0;
inline constexpr std::uint8_t smFillClient = 3;

inline constexpr int cm_Print = 100;

class TReportWindow : public TMenuMDIChild {
 public:
  // `font` is the main window's screen font (copied; nullptr: the window's
  // default). The help file name is cut to 8 characters.
  TReportWindow(TMDIFrame* parent, std::unique_ptr<TMenu> menu, int windowMenuPos,
                std::unique_ptr<TReport> report, const TFontSpec* font, std::uint8_t sizeMode,
                std::string_view icon, std::string_view helpFile, std::uint16_t helpContext,
                std::string_view helpMenuText);
  ~TReportWindow() override;

  // What the window shows (a data disk or an organization node), or nullptr.
  virtual const TObject* GetSubject() = 0;

  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

  void ApplyFont();
  void LayoutReport();
  void FitToReport();
  void SetScrollRanges();

  void CMHelp(TMessage& msg);
  void CMPrint(TMessage& msg);
  void WMRButtonDblClk(TMessage& msg);
  void WMInitMenuPopupReport(TMessage& msg);
  void WMFontChanged(TMessage& msg);
  void WMMDIActivateReport(TMessage& msg);
  void WMSizeReport(TMessage& msg);
  void WMKeyDown(TMessage& msg);
  void WMSysCommand(TMessage& msg);
  void WMScroll(TMessage& msg);

  TReport* Report() const { return report_.get(); }
  TScroller* Scroller() { return &scroller_; }
  const std::optional<TFontSpec>& Font() const { return font_; }
  std::uint8_t SizeMode() const { return sizeMode_; }

 private:
  std::unique_ptr<TReport> report_;
  std::optional<TFontSpec> font_;
  std::string icon_;
  std::uint8_t sizeMode_;
  std::string helpFile_;
  std::uint16_t helpContext_;
  std::optional<std::string> helpMenuText_;
  TScroller scroller_;
};

// Prints a copy of `report` as the report windows do: the print dialog
// owned by the top-level window of `printParent` (`main` without one), the
// printer font `main` answers to wm_GetPrintFont (the default printing font
// otherwise), "Report Not Printed!" when the page has no room; the job's
// dialogs are owned by `printParent`.
void PrintReportCopy(TWindow* main, TWindow* printParent, TReport& report);

// Prints `report` (made for printing; not cloned) in `printerFont` on the
// printer chosen in the print dialog, or on the default printer without a
// dialog. A report without pages makes an empty print job.
void PrintReportWithFont(TWindow* owner, bool useDefaultPrinter, TReport* report,
                         const TLogFont& printerFont);

}  // namespace kt
