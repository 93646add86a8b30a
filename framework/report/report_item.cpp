/*
 * Gives report items their shared background and frame painting. The constructor resolves the
 * colour words into optional brushes once. On the screen these brushes decide both whether and in
 * what colour to paint; on a printed page they decide only whether, and the colour comes from the
 * report.
 */
#include "framework/report/report_item.h"

#include <algorithm>

#include "framework/report/report.h"

namespace kt {

bool RectsMeet(const TRect& a, const TRect& b) {
  // The strict comparison treats right and bottom as exclusive: spans 0 to 10 and 10 to 20 give 10
  // < 10 and do not meet, nor does an empty rectangle meet anything.
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

TReportItem::TReportItem(TReport* report, TLogBrush background, TColor frameColor, TItemKind kind,
                         bool splittable)
    : report_(report),
      background_(background),
      frameColor_(frameColor),
      kind_(kind),
      splittable_(splittable),
      backgroundBrush_(DescribedBrush(background, ReportDefaults().itemBackground)),
      frameBrush_(ColorBrush(frameColor, ReportDefaults().frame)) {}

bool TReportItem::IsVisible(const TDC& dc, const TRect& paint) const {
  return RectsMeet(dc.LPtoDP(rect_), paint);
}

bool TReportItem::DrawFrame(TDC& dc, const TRect& paint) {
  dc.SaveDC();
  bool visible = IsVisible(dc, paint);
  if (visible) {
    if (backgroundBrush_) dc.FillRect(rect_, *backgroundBrush_);
    if (frameBrush_) dc.FrameRect(rect_, *frameBrush_);
  }
  dc.RestoreDC();
  return visible;
}

void TReportItem::DrawFramePage(TDC& dc, int) {
  dc.SaveDC();
  if (backgroundBrush_) dc.FillRect(rect_, report_->DefaultFillBrush());
  if (frameBrush_) dc.FrameRect(rect_, report_->DefaultFrameBrush());
  dc.RestoreDC();
}

}  // namespace kt
