/*
 * Makes the cells of a table from its row and column lines. A column line answers MakeCell with a
 * cell laid out from both lines, a nested line with a cell that shows its own report, and the base
 * line with none. A nested cell passes measuring, placing and drawing on to that report, and makes
 * room for it by extending both lines.
 */
#include "framework/report/table_line.h"

#include "framework/report/report.h"

namespace kt {

TTableLine::TTableLine(const void* owner, double sizeFactor, int width, std::uint8_t flags)
    : owner_(owner), sizeFactor_(sizeFactor > 0 ? sizeFactor : 1.0), width_(width), flags_(flags) {}

std::unique_ptr<TReportCell> TTableLine::MakeCell(const TFieldValue&, TTableLine*) {
  return nullptr;
}

// The brushes read style_, because the parameter has been moved from; style_ must therefore be
// declared before them.
TTableColumn::TTableColumn(const void* owner, double sizeFactor, int width, std::uint8_t flags,
                           TLineStyle style)
    : TTableLine(owner, sizeFactor, width, flags),
      style_(std::move(style)),
      frameBrush_(ColorBrush(style_.frameColor, ReportDefaults().frame)),
      rulePen_(ColorBrush(style_.ruleColor, ReportDefaults().rulePen)) {}

TTableColumn::TTableColumn(const void* owner, double sizeFactor, int width, std::uint8_t flags,
                           std::string_view headerText, bool precedence, bool headerLine,
                           TColor textColor, TColor highlightedTextColor, TColor bkColor,
                           TColor highlightedBkColor, TColor frameColor, std::uint16_t bkMode,
                           TColor ruleColor, std::uint8_t rulePosition, std::uint8_t textCase,
                           std::uint8_t horzAlign, std::uint8_t vertAlign)
    : TTableColumn(owner, sizeFactor, width, flags,
                   TLineStyle{std::string(headerText), precedence, headerLine, textColor,
                              highlightedTextColor, bkColor, highlightedBkColor, frameColor,
                              bkMode, ruleColor, rulePosition, textCase, horzAlign, vertAlign}) {}

std::unique_ptr<TReportCell> TTableColumn::MakeCell(const TFieldValue& value, TTableLine* other) {
  auto* row = dynamic_cast<TTableColumn*>(other);
  // A null row line, or one of another type, gives no cell; the table stores null there and skips
  // it.
  if (!row) return nullptr;
  return std::make_unique<TCellLayout>(value, row, this);
}

// Width 0 is not negative, so the table's ColumnWidth uses the extent, which grows to the nested
// report's width, rather than an automatic width.
TNestedTableLine::TNestedTableLine(const void* owner, std::unique_ptr<TReport> report)
    : TTableLine(owner, 1.0, 0, 0), report_(std::move(report)) {}

// Defined where report.h is included, because deleting the report needs the complete TReport type.
TNestedTableLine::~TNestedTableLine() = default;

std::unique_ptr<TReportCell> TNestedTableLine::MakeCell(const TFieldValue&, TTableLine*) {
  return std::make_unique<TNestedReportCell>(report_.get());
}

void TNestedReportCell::Measure(TDC& dc, TReport&, TTableLine* rowLine, TTableLine* columnLine) {
  if (!report_) return;
  report_->Measure(dc);
  rect_ = {0, 0, report_->Size().cx, report_->Size().cy};
  if (columnLine) columnLine->Extend(rect_.Width());
  if (rowLine) rowLine->Extend(rect_.Height());
}

void TNestedReportCell::Place(int x, int y, int width, int height) {
  SetCellRect(x, y, width, height);
  // Reads the origin from rect_, so the cell rectangle must be set first.
  if (report_) report_->PlaceItems(rect_.left, rect_.top);
}

void TNestedReportCell::Draw(TDC& dc, const TRect& paint) {
  if (report_) report_->Draw(dc, paint);
}

void TNestedReportCell::DrawPage(TDC& dc, TReport&, int page) {
  if (report_) report_->DrawPageItems(dc, page);
}

}  // namespace kt
