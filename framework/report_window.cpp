/*
 * Shows a report in an MDI child window and prints reports. SetupWindow applies the font, lays the
 * report out, sizes the window to it and then sets the scroll ranges, each step using the result
 * of the one before. A new font repeats all of this but the sizing, and a resize renews just the
 * scroll ranges. Painting shifts the report by the scroller's origin. PrintReportCopy prepares a
 * clone for the printer, so the report on screen keeps its font and layout, while
 * PrintReportWithFont changes the report it is given.
 */
#include "framework/report_window.h"

#include <algorithm>
#include <cstdlib>

#include "data/ini_settings.h"
#include "framework/framework_messages.h"
#include "framework/report/report.h"
#include "framework/report/report_printout.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/menu.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/wait_cursor.h"

namespace kt {
namespace {

constexpr std::size_t kTitleMax = 127;
constexpr int kContextHelp = 910;

// Falls back to the window's own top-level window when there is no application or it has no main
// window yet.
TWindow* MainWindowOf(TWindow* window) {
  if (TApplication* app = window->GetApplication(); app && app->MainWindow())
    return app->MainWindow();
  return window->TopWindow();
}

// Passes a null window on as a null widget, so callers need no check of their own.
QWidget* WidgetOf(TWindow* window) { return window ? window->FrameWidget() : nullptr; }

}  // namespace

// The scroller's units and ranges given here are placeholders until SetScrollRanges computes them
// from the report. The scroller keeps a pointer to this window, so it cannot outlive it.
TReportWindow::TReportWindow(TMDIFrame* parent, std::unique_ptr<TMenu> menu, int windowMenuPos,
                             std::unique_ptr<TReport> report, const TFontSpec* font,
                             std::uint8_t sizeMode, std::string_view icon,
                             std::string_view helpFile, std::uint16_t helpContext,
                             std::string_view helpMenuText)
    : TMenuMDIChild(parent, "", std::move(menu), windowMenuPos),
      report_(std::move(report)),
      icon_(icon),
      sizeMode_(sizeMode),
      helpFile_(helpFile.substr(0, 8)),
      helpContext_(helpContext),
      scroller_(this, 20, 20, 10, 10) {
  // Without a font, font_ stays empty and ApplyFont passes nullptr to the report.
  if (font) font_ = *font;
  if (!helpMenuText.empty()) helpMenuText_ = std::string(helpMenuText);
  Attr.style |= WS_HSCROLL | WS_VSCROLL;
  Attr.x = Attr.y = CW_USEDEFAULT;
  // No size yet: it depends on the report's layout, and FitToReport sets it once the window
  // exists.
  Attr.w = Attr.h = 0;
  OnCommand(kContextHelp, &TReportWindow::CMHelp);
  OnCommand(cm_Print, &TReportWindow::CMPrint);
  OnMessage(WM_RBUTTONDBLCLK, &TReportWindow::WMRButtonDblClk);
  OnMessage(WM_INITMENUPOPUP, &TReportWindow::WMInitMenuPopupReport);
  OnMessage(wm_FontChanged, &TReportWindow::WMFontChanged);
  OnMessage(WM_MDIACTIVATE, &TReportWindow::WMMDIActivateReport);
  OnMessage(WM_SIZE, &TReportWindow::WMSizeReport);
  OnMessage(WM_KEYDOWN, &TReportWindow::WMKeyDown);
  OnMessage(WM_SYSCOMMAND, &TReportWindow::WMSysCommand);
  OnMessage(WM_HSCROLL, &TReportWindow::WMScroll);
  OnMessage(WM_VSCROLL, &TReportWindow::WMScroll);
}

TReportWindow::~TReportWindow() = default;

void TReportWindow::GetWindowClass(TWindowClass& wc) {
  TMenuMDIChild::GetWindowClass(wc);
  // Windows sends double-click messages just to classes with this style, and WMRButtonDblClk
  // depends on them.
  wc.style |= CS_DBLCLKS;
  wc.icon = icon_;
  if (report_)
    if (std::optional<TColor> brush = MakeReportBrush(*report_)) wc.background = *brush;
}

void TReportWindow::SetupWindow() {
  TMenuMDIChild::SetupWindow();
  SetFocus();
  if (TMenu* sys = GetSystemMenu()) {
    sys->AppendSeparator();
    sys->AppendItem(cm_Print, "&Print");
    if (int pos = sys->FindItem(SC_CLOSE); pos >= 0) sys->SetItemText(pos, "&Close\tCtrl+F4");
    if (int pos = sys->FindItem(SC_TASKLIST); pos >= 0) sys->SetItemText(pos, "Nex&t\tCtrl+F6");
  }
  // Keep this order: the layout measures with the font, FitToReport reads the size the layout
  // produced, and the scroll ranges depend on the client area that the fitted window ends up with.
  ApplyFont();
  LayoutReport();
  FitToReport();
  SetScrollRanges();
  if (report_) SetCaption(report_->GetTitle(kTitleMax));
}

void TReportWindow::ApplyFont() {
  if (report_) report_->SetFont(font_ ? &*font_ : nullptr);
}

void TReportWindow::LayoutReport() {
  if (!report_) return;
  std::unique_ptr<TDC> dc = GetDC();
  report_->LayoutOnDC(*dc);
}

void TReportWindow::Paint(TDC& dc, bool, const TRect& rect) {
  if (!report_) return;
  // Moving the origin lets the report draw at its own coordinates whatever the scroll position.
  dc.SetWindowOrg(scroller_.Origin());
  report_->Draw(dc, rect);
}

// Sizes the window for two modes, smFillClient and smFitReport; with another mode the window keeps
// its size.
void TReportWindow::FitToReport() {
  TMDIClient* client = Client();
  if (!report_ || !client || !IsCreated()) return;
  // A maximised child fills the client area already.
  if (IsZoomed()) return;
  TRect p = client->GetClientRect();
  TPoint origin = client->ClientToScreen({0, 0});
  // Converted to screen coordinates because GetWindowRect below returns those; the room left is
  // the distance from the window's top left corner to the client area's far edges.
  p = p.Offset(origin.x, origin.y);
  if (sizeMode_ == smFillClient) {
    SetWindowPos(0, 0, p.Width(), p.Height(), SWP_NOZORDER);
    return;
  }
  if (sizeMode_ != smFitReport) return;
  TRect w = GetWindowRect();
  TRect inside = GetClientRect();
  // Frame and caption take this much beyond the client area, so it is added to what the report
  // needs.
  const int frameWidth = w.Width() - inside.Width();
  const int frameHeight = w.Height() - inside.Height();
  const int roomWidth = p.right - w.left;
  const int roomHeight = p.bottom - w.top;
  const int needWidth = report_->Size().cx + 2 * report_->OffsetX() + frameWidth;
  const int needHeight = report_->Size().cy + 2 * report_->OffsetY() + frameHeight;
  const int bar = TScroller::BarExtent();
  // A bar for one direction takes space from the other, so it is added when the other direction
  // does not fit. With 500 by 900 needed, room for 800 by 600 and a 16 pixel bar, the width
  // becomes min(800, 516) = 516 and the height min(600, 900) = 600.
  int width = std::min(roomWidth, needWidth + (roomHeight < needHeight ? bar : 0));
  int height = std::min(roomHeight, needHeight + (roomWidth < needWidth ? bar : 0));
  SetWindowPos(0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void TReportWindow::SetScrollRanges() {
  if (!report_ || !IsCreated()) return;
  const int needWidth = 2 * report_->OffsetX() + report_->Size().cx;
  const int needHeight = 2 * report_->OffsetY() + report_->Size().cy;
  TRect inside = GetClientRect();
  const int clientWidth = inside.Width();
  const int clientHeight = inside.Height();
  const int bar = TScroller::BarExtent();
  int xExcess = 0;
  // A report that just fits the width can still need horizontal scrolling once the vertical bar
  // covers part of the client area; the second half of the condition catches that, and the height
  // is tested likewise.
  if (clientWidth < needWidth || (clientHeight < needHeight && clientWidth - bar < needWidth))
    xExcess = std::abs(needWidth - clientWidth) + bar;
  int yExcess = 0;
  if (clientHeight < needHeight || (clientWidth < needWidth && clientHeight - bar < needHeight))
    yExcess = std::abs(needHeight - clientHeight) + bar;
  const TTextMetrics& tm = report_->TextMetrics();
  // Units come before the range, which is divided by them; the minimum of 1 rules out division by
  // zero. With a text height of 16, a bar of 16, a client height of 600 and a needed height of
  // 900, yExcess is 316 and the range 19 lines.
  scroller_.SetUnits(std::max(1, 5 * tm.aveCharWidth), std::max(1, tm.height));
  scroller_.SetRange(xExcess / scroller_.xUnit, yExcess / scroller_.yUnit);
}

bool TReportWindow::UpdateMenuState(int command, std::string&, int, int&, bool&) {
  switch (command) {
    case cm_Print:
    case 900:
    case 901:
    case 902:
    case 903:
    case kContextHelp: return true;
    default: return false;
  }
}

void TReportWindow::CMHelp(TMessage&) {
  WinHelp(this, InstallFilePath(helpFile_, ".HLP"), THelpCommand::context, helpContext_);
}

void TReportWindow::WMRButtonDblClk(TMessage&) { SendCommand(kContextHelp); }

void TReportWindow::WMInitMenuPopupReport(TMessage& msg) {
  TWindow::WMInitMenuPopup(msg);
  auto* popup = msg.WParamAs<TMenu>();
  // Without a help text the menu item keeps the wording it came with.
  if (!popup || !helpMenuText_ || helpMenuText_->empty()) return;
  if (int pos = popup->FindItem(kContextHelp); pos >= 0) popup->SetItemText(pos, *helpMenuText_ + "\tF1");
}

// The font is copied, so the sender's object need not last beyond the message; a null pointer
// returns to the default. The window keeps its size. The explicit Invalidate is needed because the
// scroller repaints just when its position changes.
void TReportWindow::WMFontChanged(TMessage& msg) {
  if (const auto* font = msg.WParamAs<const TFontSpec>()) font_ = *font;
  else font_.reset();
  ApplyFont();
  LayoutReport();
  SetScrollRanges();
  Invalidate(true);
}

void TReportWindow::WMMDIActivateReport(TMessage& msg) {
  WMMDIActivate(msg);
  if (!Parent()) return;
  // Reports the subject on activation. When both parameters are zero the subject is cleared; with
  // a non-zero lParam nothing is sent.
  if (msg.wParam) Parent()->SendMessage(wm_StatusSubject, 0, ToLParam(GetSubject()));
  else if (msg.lParam == 0) Parent()->SendMessage(wm_StatusSubject, 0, 0);
}

void TReportWindow::WMSizeReport(TMessage& msg) {
  DefWndProc(msg);
  // Runs after the default handling and never resizes the window, so a size chosen by the user
  // stays.
  SetScrollRanges();
}

void TReportWindow::WMKeyDown(TMessage& msg) {
  if (!report_) {
    DefWndProc(msg);
    return;
  }
  const int reportWidth = report_->Size().cx;
  const int reportHeight = report_->Size().cy;
  switch (static_cast<int>(msg.wParam)) {
    case VK_PRIOR: scroller_.ScrollBy(0, -scroller_.YPage()); break;
    case VK_NEXT: scroller_.ScrollBy(0, scroller_.YPage()); break;
    // The report's height in pixels is used as a distance in lines, deliberately too far for Home
    // and End; the scroller's clamping stops at the first or last position.
    case VK_HOME: scroller_.ScrollBy(0, -reportHeight); break;
    case VK_END: scroller_.ScrollBy(0, reportHeight); break;
    case VK_UP: scroller_.ScrollBy(0, -scroller_.YLine()); break;
    case VK_DOWN: scroller_.ScrollBy(0, scroller_.YLine()); break;
    case VK_LEFT:
    case VK_RIGHT: {
      int sign = msg.wParam == VK_LEFT ? -1 : 1;
      int step = scroller_.XLine();
      // A negative key state means the key is down. Shift is tested first, so it wins over Ctrl:
      // the step is the whole width with Shift, a page with Ctrl, otherwise a line.
      if (GetKeyState(VK_SHIFT) < 0) step = reportWidth;
      else if (GetKeyState(VK_CONTROL) < 0) step = scroller_.XPage();
      scroller_.ScrollBy(sign * step, 0);
      break;
    }
    default: DefWndProc(msg); return;
  }
  msg.result = 0;
}

// The Print item that SetupWindow adds to the system menu arrives here instead of as a command, so
// it is sent on to reach CMPrint.
void TReportWindow::WMSysCommand(TMessage& msg) {
  if (static_cast<int>(msg.wParam) == cm_Print) {
    SendCommand(cm_Print);
    return;
  }
  DefWndProc(msg);
}

void TReportWindow::WMScroll(TMessage& msg) {
  if (msg.message == WM_HSCROLL) scroller_.HScroll(LoWord(msg.wParam), HiWord(msg.wParam));
  else scroller_.VScroll(LoWord(msg.wParam), HiWord(msg.wParam));
}

void TReportWindow::CMPrint(TMessage&) {
  if (report_) PrintReportCopy(MainWindowOf(this), Parent(), *report_);
}

void PrintReportCopy(TWindow* main, TWindow* printParent, TReport& report) {
  TPrinter printer;
  // Owned by the top-level window the job is for, which the toolkit
  // activates again when the dialog closes: the main window for an MDI
  // child, an owned report window itself.
  QWidget* parent = WidgetOf(printParent);
  if (!printer.Setup(parent ? parent->window() : WidgetOf(main))) return;
  TWaitCursor wait;
  // Cloned after the dialog, so cancelling costs no work. A report that cannot be cloned ends the
  // job without a message.
  std::unique_ptr<TReport> clone = report.Clone();
  if (!clone) return;
  // The answer to the message is a pointer carried as a number; zero, or no main window to ask,
  // selects the default font.
  const auto* asked = reinterpret_cast<const TLogFont*>(main ? main->SendMessage(wm_GetPrintFont) : 0);
  TFontSpec font = CreateFontIndirect(asked ? *asked : DefaultPrintFont());
  std::string title = clone->GetTitle(kTitleMax);
  clone->SetFont(&font);
  // Measured with the printer's DC before paginating, since pages are divided by the printer's
  // measurements and not the screen's.
  clone->MeasureToFit(printer.DC());
  clone->Paginate(printer.DC());
  if (clone->PageCount() < 1) {
    MessageBox("Report Not Printed!\rPage Size not defined", "Error", mbOk | mbIconInformation);
    return;
  }
  TReportPrintout printout(clone.get(), title);
  printer.Print(WidgetOf(printParent), printout);
}

void PrintReportWithFont(TWindow* owner, bool useDefaultPrinter, TReport* report,
                         const TLogFont& printerFont) {
  TFontSpec font = CreateFontIndirect(printerFont);
  TPrinter printer;
  // Cancelling the dialog, or a null report, prints nothing.
  if (!printer.Setup(WidgetOf(owner), useDefaultPrinter) || !report) return;
  std::string title = report->GetTitle(kTitleMax);
  // From here the caller's report carries the printer's font and page layout, so a report that is
  // also on screen should go through PrintReportCopy.
  report->SetFont(&font);
  report->MeasureToFit(printer.DC());
  report->Paginate(printer.DC());
  TReportPrintout printout(report, title);
  printer.Print(WidgetOf(owner), printout);
}

}  // namespace kt
