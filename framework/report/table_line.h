#pragma once
// The lines of a report table: a row or a column with its measured extent
// and placed position, the styled line TTableColumn (used for rows and for
// columns), and the nested-report line whose cells each show a whole report.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/report/report_cell.h"
#include "framework/report/report_colors.h"

namespace kt {

class TReport;

class TTableLine {
 public:
  // `sizeFactor` multiplies the text height of a row's cells (not positive:
  // 1.0). `width` in average character widths: 0 as wide as the widest
  // text, negative an automatic column shared across the report. Non-zero
  // `flags` on a row repeat it on every page the table continues on.
  TTableLine(const void* owner, double sizeFactor, int width, std::uint8_t flags);
  virtual ~TTableLine() = default;
  TTableLine(const TTableLine&) = delete;
  TTableLine& operator=(const TTableLine&) = delete;

  // The cell for `value` at this line and `other`; nullptr when the lines
  // make none.
  virtual std::unique_ptr<TReportCell> MakeCell(const TFieldValue& value, TTableLine* other);

  void ClearExtent() {
    position_ = 0;
    extent_ = 0;
  }
  void Extend(int size) { extent_ = std::max(extent_, size); }
  void SetPosition(int value) { position_ = value; }

  const void* Owner() const { return owner_; }
  double SizeFactor() const { return sizeFactor_; }
  int Width() const { return width_; }
  std::uint8_t Flags() const { return flags_; }
  int Position() const { return position_; }
  int Extent() const { return extent_; }
  int FirstPage() const { return firstPage_; }
  int LastPage() const { return lastPage_; }
  void SetFirstPage(int page) { firstPage_ = page; }
  void SetLastPage(int page) { lastPage_ = page; }
  bool Paginated() const { return firstPage_ != 0 || lastPage_ != 0; }
  // Shown on `page`: not paginated, or the page is in its range.
  bool OnPage(int page) const {
    return !Paginated() || (firstPage_ <= page && page <= lastPage_);
  }

 private:
  const void* owner_;
  double sizeFactor_;
  int width_;
  std::uint8_t flags_;
  int position_ = 0;
  int extent_ = 0;
  int firstPage_ = 0;
  int lastPage_ = 0;
};

// The style fields of a TTableColumn.
struct TLineStyle {
  std::string headerText;  // shown instead of a caption in this line's caption cells
  bool precedence = false;  // on a row: the row's style wins over the column's
  bool headerLine = false;  // a cell of two header lines stays empty
  TColor textColor = crDefault;
  TColor highlightedTextColor = crDefault;
  TColor bkColor = crDefault;
  TColor highlightedBkColor = crDefault;
  TColor frameColor = crNone;
  std::uint16_t bkMode = bmDefault;
  TColor ruleColor = crNone;
  std::uint8_t rulePosition = 4;  // 0 top, 1 top shortened, 2 bottom, 3 bottom shortened, 4/5 none
  std::uint8_t textCase = 2;      // 0 upper, 1 lower, 2 unchanged, 3 default
  std::uint8_t horzAlign = 0;     // 0 left, 1 centre, 2 right, 3 default
  std::uint8_t vertAlign = 2;     // 0 top, 1 centre, 2 bottom, 3 default
};

class TTableColumn : public TTableLine {
 public:
  TTableColumn(const void* owner, double sizeFactor, int width, std::uint8_t flags,
               TLineStyle style);
  TTableColumn(const void* owner, double sizeFactor, int width, std::uint8_t flags,
               std::string_view headerText, bool precedence, bool headerLine, TColor textColor,
               TColor highlightedTextColor, TColor bkColor, TColor highlightedBkColor,
               TColor frameColor, std::uint16_t bkMode, TColor ruleColor,
               std::uint8_t rulePosition, std::uint8_t textCase, std::uint8_t horzAlign,
               std::uint8_t vertAlign);

  // A TCellLayout with `other` as row style and this line as column style
  // when `other` is a TTableColumn; nullptr otherwise.
  std::unique_ptr<TReportCell> MakeCell(const TFieldValue& value, TTableLine* other) override;

  const TLineStyle& Style() const { return style_; }
  const std::optional<TColor>& FrameBrush() const { return frameBrush_; }
  const std::optional<TColor>& RulePen() const { return rulePen_; }

 private:
  TLineStyle style_;
  std::optional<TColor> frameBrush_;
  std::optional<TColor> rulePen_;
};

// Every cell of this line shows the nested report (owned by the line).
class TNestedTableLine : public TTableLine {
 public:
  TNestedTableLine(const void* owner, std::unique_ptr<TReport> report);
  ~TNestedTableLine() override;

  std::unique_ptr<TReportCell> MakeCell(const TFieldValue& value, TTableLine* other) override;
  TReport* NestedReport() const { return report_.get(); }

 private:
  std::unique_ptr<TReport> report_;
};

class TNestedReportCell : public TReportCell {
 public:
  explicit TNestedReportCell(TReport* report) : report_(report) {}

  void Measure(TDC& dc, TReport& report, TTableLine* rowLine, TTableLine* columnLine) override;
  void Place(int x, int y, int width, int height) override;
  void Draw(TDC& dc, const TRect& paint) override;
  void DrawPage(TDC& dc, TReport& report, int page) override;
  TReport* NestedReport() const { return report_; }

 private:
  TReport* report_;  // borrowed from the line
};

}  // namespace kt
