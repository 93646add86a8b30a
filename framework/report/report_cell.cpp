/*
 * Turns one field value into a table cell and draws it. The constructor fixes the text and merges
 * the row and column styles, Measure reports the needed size to both lines, and Place turns the
 * rectangle finally granted into a text origin and rule ends. Drawing only replays those results,
 * so it must come after Place.
 */
#include "framework/report/report_cell.h"

#include <algorithm>

#include "framework/report/report.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"

namespace kt {

std::string FieldValueToText(const TFieldValue& value) {
  std::string text = value.DisplayText();
  if (text.size() > TFieldValue::kMaxText) text.resize(TFieldValue::kMaxText);
  return text;
}

// The text is set before the styles are merged, because MergeStyle may replace it with a header
// text and change its case.
TCellLayout::TCellLayout(const TFieldValue& value, const TTableColumn* rowStyle,
                         const TTableColumn* columnStyle)
    : text_(FieldValueToText(value)) {
  MergeStyle(value.status, value.kind, rowStyle, columnStyle);
}

void TCellLayout::MergeStyle(TValueStatus status, TValueKind kind, const TTableColumn* a,
                             const TTableColumn* b) {
  // A cell where a header row crosses a header column stays blank, as does one lacking either
  // style. It is still measured.
  if (!a || !b || (a->Style().headerLine && b->Style().headerLine)) {
    empty_ = true;
    return;
  }
  const TLineStyle& sa = a->Style();
  const TLineStyle& sb = b->Style();
  const bool p = sa.precedence;
  const TReportDefaults& d = ReportDefaults();
  // A default row colour yields the report default even if the column has its own. When both are
  // set, the row wins with precedence and the column without it.
  auto merge = [p](TColor ca, TColor cb, TColor fallback) {
    if (ca == crDefault) return fallback;
    if (cb == crDefault || p) return ca;
    return cb;
  };
  if (status == vsHighlighted) {
    textColor_ = merge(sa.highlightedTextColor, sb.highlightedTextColor, d.highlightedText);
    bkColor_ = merge(sa.highlightedBkColor, sb.highlightedBkColor, d.highlightedBackground);
  } else {
    textColor_ = merge(sa.textColor, sb.textColor, d.text);
    bkColor_ = merge(sa.bkColor, sb.bkColor, d.textBackground);
  }
  if (sa.bkMode == bmDefault) bkMode_ = d.bkMode;
  else bkMode_ = (sb.bkMode == bmDefault || p) ? sa.bkMode : sb.bkMode;

  if (sa.textCase == tcDefault) textCase_ = tcDefault;
  else textCase_ = (sb.textCase == tcDefault || p) ? sa.textCase : sb.textCase;
  // For alignment precedence plays no part: the column's setting wins whenever both are set.
  if (sa.horzAlign == haDefault) horzAlign_ = haDefault;
  else horzAlign_ = sb.horzAlign == haDefault ? sa.horzAlign : sb.horzAlign;
  if (sa.vertAlign == vaDefault) vertAlign_ = vaDefault;
  else vertAlign_ = sb.vertAlign == vaDefault ? sa.vertAlign : sb.vertAlign;

  // Unlike the colours, a frame or rule set on just one side is used, whichever side that is.
  auto pick = [p](const std::optional<TColor>& x, const std::optional<TColor>& y) {
    if (x && y) return p ? x : y;
    return x ? x : y;
  };
  frameBrush_ = pick(a->FrameBrush(), b->FrameBrush());
  rulePen_ = pick(a->RulePen(), b->RulePen());
  if (rulePen_) {
    if (sa.rulePosition == rpNone) rulePosition_ = rpNone;
    else rulePosition_ = (sb.rulePosition == rpNone || p) ? sa.rulePosition : sb.rulePosition;
  }
  sizeFactor_ = a->SizeFactor();

  // Case conversion applies to text values only and comes last, so a caption taken from a header
  // is converted too. The column's header goes before the row's.
  if (kind == vkText) {
    if (status == vsCaption) {
      if (!sb.headerText.empty()) text_ = sb.headerText;
      else if (!sa.headerText.empty()) text_ = sa.headerText;
    }
    text_ = ConvertCase(text_, textCase_);
  }
}

// A positive column width counts average characters and is a minimum, 0 fits the text, and a
// negative one is also shared through the report. With characters 8 wide and text 60 wide, width
// 10 gives max(82, 62) = 82, while -1 gives 60 + 16 + 2 = 78 and notes it.
void TCellLayout::Measure(TDC& dc, TReport& report, TTableLine* rowLine, TTableLine* columnLine) {
  if (!rowLine || !columnLine) return;
  const TTextMetrics& tm = report.TextMetrics();
  const int w = columnLine->Width();
  rect_ = {};
  if (!text_.empty()) {
    TSize extent = dc.GetTextExtent(text_);
    if (w <= 0) {
      rect_.right = extent.cx + 2 * tm.aveCharWidth + 2;
      if (w < 0) report.NoteColumnWidth(w, rect_.right);
    } else {
      rect_.right = std::max(w * tm.aveCharWidth + 2, extent.cx + 2);
    }
    rect_.bottom = Nearest(extent.cy * sizeFactor_) + 2;
  } else {
    rect_.right = w * tm.aveCharWidth + 2;
    // A cell without text still asks for one text line of height, so a blank row does not
    // collapse.
    rect_.bottom = Nearest((tm.height + tm.externalLeading) * sizeFactor_) + 2;
  }
  columnLine->Extend(rect_.Width());
  rowLine->Extend(rect_.Height());
}

void TCellLayout::Place(int x, int y, int width, int height) {
  rect_ = {x, y, x + width, y + height};
  if (empty_) return;
  // Undoes the scaling done in Measure to find the unscaled line. Text 20 high with factor 1.5
  // made a cell of 32; here 30 / 1.5 + 2 = 22, so bottom alignment starts the text 10 below the
  // top and centring 6.
  const int lineHeight = Nearest((height - 2) / sizeFactor_) + 2;
  textY_ = rect_.top + 1;
  if (vertAlign_ >= vaBottom) textY_ = rect_.top + std::max(1, height - lineHeight);
  else if (vertAlign_ == vaCentre) textY_ = rect_.top + std::max(1, (height - lineHeight) / 2 + 1);
  if (horzAlign_ >= haRight) {
    align_ = taRight;
    textX_ = rect_.right - 3;
  } else if (horzAlign_ == haCentre) {
    align_ = taCenter;
    textX_ = rect_.left + width / 2;
  } else {
    align_ = taLeft;
    textX_ = rect_.left + 3;
  }
  if (text_.empty()) options_ = kOptionNone;
  else options_ = bkMode_ == bmTransparent ? kOptionClipped : kOptionOpaque;

  hasRule_ = rulePen_.has_value() && !text_.empty() && rulePosition_ < rpNone;
  if (hasRule_) {
    // Relies on the order of the rule positions: those up to rpTopShort lie on the top edge. The
    // bottom rule sits one unit up, as rect_.bottom is already outside the cell.
    const int ruleY = rulePosition_ <= rpTopShort ? rect_.top : rect_.bottom - 1;
    int a = 0;
    int b = 0;
    // Short rules leave a gap towards the neighbouring column. In a cell from 100 to 180 a
    // left-aligned one runs from 100 to 175, a centred one from 102 to 178, and the remaining case
    // from 105 to 180.
    if (rulePosition_ == rpTopShort || rulePosition_ == rpBottomShort) {
      if (horzAlign_ == haLeft) b = -5;
      else if (horzAlign_ == haCentre) {
        a = 2;
        b = -2;
      } else {
        a = 5;
      }
    }
    ruleStart_ = {rect_.left + a, ruleY};
    ruleEnd_ = {rect_.right + b, ruleY};
  }
}

// On a printed page the defaults replace the cell's own colours and the text background is not
// filled, but a frame or rule appears only if the cell has one. The report may be null only when
// forPage is false. Saving and restoring the context keeps these settings from reaching the next
// cell.
void TCellLayout::DrawContents(TDC& dc, bool forPage, TReport* report) {
  dc.SaveDC();
  const TReportDefaults& d = ReportDefaults();
  dc.SetBkMode(ToBkMode(forPage ? d.bkMode : bkMode_));
  dc.SetTextColor(forPage ? d.text : textColor_);
  dc.SetBkColor(forPage ? d.textBackground : bkColor_);
  dc.SetTextAlign(align_ | taTop);
  if (!text_.empty() && options_ != kOptionNone)
    dc.ExtTextOut(textX_, textY_, rect_, text_, !forPage && options_ == kOptionOpaque);
  if (frameBrush_) dc.FrameRect(rect_, forPage ? report->DefaultFrameBrush() : *frameBrush_);
  if (hasRule_) {
    dc.SetPen(forPage ? report->DefaultPen() : *rulePen_, 1, TPenStyle::solid);
    dc.MoveTo(ruleStart_.x, ruleStart_.y);
    dc.LineTo(ruleEnd_.x, ruleEnd_.y);
  }
  dc.RestoreDC();
}

// The paint rectangle is not tested here, so the cell is drawn whole.
void TCellLayout::Draw(TDC& dc, const TRect&) {
  if (empty_) return;
  DrawContents(dc, false, nullptr);
}

void TCellLayout::DrawPage(TDC& dc, TReport& report, int) {
  if (empty_) return;
  DrawContents(dc, true, &report);
}

}  // namespace kt
