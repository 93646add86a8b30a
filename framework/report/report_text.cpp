/*
 * Measures and paints one line of text, or a blank line that only takes up height. Measure stores
 * the natural size, Place keeps that height but takes the width it is given, and DrawText derives
 * the text origin from the placed rectangle. Draw resolves the item's own colours, while DrawPage
 * uses the report defaults; with text, both save the device context, set it up and hand over to
 * DrawText.
 */
#include "framework/report/report_text.h"

#include <algorithm>
#include <cctype>

#include "framework/report/report.h"

namespace kt {

std::string ConvertCase(std::string_view text, std::uint8_t textCase) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper and tolower are undefined for negative
  // char values.
  if (textCase == tcUpper)
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  else if (textCase == tcLower)
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// text_ must stay declared before lineSpacing_, whose minimum depends on it: 0.5 becomes 1.0 with
// text, while a blank line keeps 0.5.
TReportText::TReportText(TReport* report, TLogBrush background, TColor frameColor, TItemKind kind,
                         std::string_view text, TColor textColor, TColor textBkColor,
                         TColor otherColor, std::uint16_t bkMode, TColor ruleColor,
                         std::uint8_t rulePosition, std::uint8_t textCase, std::uint8_t horzAlign,
                         std::uint8_t vertAlign, double lineSpacing, std::uint8_t flag)
    : TReportItem(report, background, frameColor, kind, false),
      text_(ConvertCase(text, textCase)),
      textColor_(textColor),
      textBkColor_(textBkColor),
      otherColor_(otherColor),
      bkMode_(bkMode),
      ruleColor_(ruleColor),
      rulePosition_(rulePosition),
      textCase_(textCase),
      horzAlign_(horzAlign),
      vertAlign_(vertAlign),
      lineSpacing_(!text_.empty() && lineSpacing < 1.0 ? 1.0 : lineSpacing),
      flag_(flag),
      rulePen_(ColorBrush(ruleColor, ReportDefaults().rulePen)) {}

void TReportText::Measure(TDC& dc) {
  if (!text_.empty()) {
    TSize extent = dc.GetTextExtent(text_);
    rect_ = {0, 0, extent.cx + 2, Nearest(extent.cy * lineSpacing_) + 2};
  } else {
    rect_ = {0, 0, 0, Nearest(report_->TextMetrics().height * lineSpacing_) + 2};
  }
  // GetWidth answers from this copy, since Place overwrites the width in rect_.
  measuredWidth_ = rect_.Width();
  measuredHeight_ = rect_.Height();
}

void TReportText::Place(int x, int y, int width, int, int) {
  rect_ = {x, y, x + width, y + measuredHeight_};
}

int TReportText::GetHeight(int) { return rect_.Height(); }

bool TReportText::SplitAtPage(int&, int, int) { return true; }

void TReportText::DrawText(TDC& dc, bool clippedOnly, const std::optional<TColor>& pen) {
  const int height = rect_.Height();
  // Undoes the scaling of Measure: text 16 high at spacing 1.5 measured 24 + 2 = 26, and 24 / 1.5
  // + 2 gives 18. The text then starts 8 below the top for bottom alignment and 5 below it for
  // centre. Only items with text get here, and their spacing is at least 1.0, so the divisor is
  // not zero.
  const int lineHeight = Nearest((height - 2) / lineSpacing_) + 2;
  int y = rect_.top + 1;
  if (vertAlign_ >= vaBottom) y = rect_.top + std::max(1, height - lineHeight);
  else if (vertAlign_ == vaCentre) y = rect_.top + std::max(1, (height - lineHeight) / 2 + 1);
  int x = rect_.left + 3;
  unsigned align = taLeft;
  // haDefault is the highest code, so it is right-aligned too.
  if (horzAlign_ >= haRight) {
    x = rect_.right - 3;
    align = taRight;
  } else if (horzAlign_ == haCentre) {
    x = rect_.left + report_->LayoutRect().Width() / 2;
    align = taCenter;
  }
  dc.SetTextAlign(align | taTop);
  const bool transparent = clippedOnly || bkMode_ == bmDefault || bkMode_ == bmTransparent;
  if (transparent) {
    dc.ExtTextOut(x, y, rect_, text_, false);
  } else {
    dc.ExtTextOut(x, y, rect_, text_, true);
    // The opaque output fills the rectangle over the frame that DrawFrame painted, so the frame is
    // drawn again.
    if (FrameBrush()) dc.FrameRect(rect_, *FrameBrush());
  }
  if (pen && rulePosition_ < rpNone) {
    dc.SetPen(*pen, 1, TPenStyle::solid);
    const int ruleY = rulePosition_ <= rpTopShort ? rect_.top : rect_.bottom - 1;
    dc.MoveTo(rect_.left, ruleY);
    dc.LineTo(rect_.right, ruleY);
  }
}

bool TReportText::Draw(TDC& dc, const TRect& paint) {
  if (!DrawFrame(dc, paint)) return false;
  if (text_.empty()) return false;
  dc.SaveDC();
  const TReportDefaults& d = ReportDefaults();
  dc.SetBkMode(ToBkMode(bkMode_ == bmDefault ? d.bkMode : bkMode_));
  dc.SetBkColor(textBkColor_ == crDefault ? d.textBackground : textBkColor_);
  dc.SetTextColor(textColor_ == crDefault ? d.text : textColor_);
  DrawText(dc, false, rulePen_);
  dc.RestoreDC();
  return true;
}

void TReportText::DrawPage(TDC& dc, int page) {
  DrawFramePage(dc, page);
  if (text_.empty()) return;
  dc.SaveDC();
  const TReportDefaults& d = ReportDefaults();
  dc.SetBkMode(ToBkMode(d.bkMode));
  dc.SetBkColor(d.textBackground);
  dc.SetTextColor(d.text);
  std::optional<TColor> pen;
  // The item's own pen decides only whether there is a rule; the colour comes from the report.
  if (rulePen_) pen = report_->DefaultPen();
  DrawText(dc, true, pen);
  dc.RestoreDC();
}

}  // namespace kt
