#pragma once
// Table cells: the abstract TReportCell and TCellLayout, the cell that shows
// one field value as text, in colours, alignment, case and rule merged from
// the style of its row line (A) and of its column line (B).

#include <cstdint>
#include <optional>
#include <string>

#include "framework/stats/field_value.h"
#include "platform/draw.h"

namespace kt {

class TReport;
class TTableLine;
class TTableColumn;

class TReportCell {
 public:
  TReportCell() = default;
  virtual ~TReportCell() = default;
  TReportCell(const TReportCell&) = delete;
  TReportCell& operator=(const TReportCell&) = delete;

  // Sizes the cell and widens the column line and heightens the row line to it.
  virtual void Measure(TDC& dc, TReport& report, TTableLine* rowLine, TTableLine* columnLine) = 0;
  virtual void Place(int x, int y, int width, int height) = 0;
  virtual void Draw(TDC& dc, const TRect& paint) = 0;
  virtual void DrawPage(TDC& dc, TReport& report, int page) = 0;

  void SetCellRect(int x, int y, int width, int height) { rect_ = {x, y, x + width, y + height}; }
  const TRect& Rect() const { return rect_; }

 protected:
  TRect rect_;
};

// The text a cell shows for a value: nothing when empty, the number or text
// when it may be shown, "-" for an undefined real, "Oops" otherwise; at most
// 127 characters.
std::string FieldValueToText(const TFieldValue& value);

class TCellLayout : public TReportCell {
 public:
  // Text options: what ExtTextOut does with the rectangle.
  static constexpr unsigned kOptionNone = 0;
  static constexpr unsigned kOptionClipped = 4;  // ETO_CLIPPED
  static constexpr unsigned kOptionOpaque = 2;   // ETO_OPAQUE

  TCellLayout(const TFieldValue& value, const TTableColumn* rowStyle,
              const TTableColumn* columnStyle);

  void MergeStyle(TValueStatus status, TValueKind kind, const TTableColumn* a,
                  const TTableColumn* b);

  void Measure(TDC& dc, TReport& report, TTableLine* rowLine, TTableLine* columnLine) override;
  void Place(int x, int y, int width, int height) override;
  void Draw(TDC& dc, const TRect& paint) override;
  void DrawPage(TDC& dc, TReport& report, int page) override;

  const std::string& Text() const { return text_; }
  bool Empty() const { return empty_; }
  TColor TextColor() const { return textColor_; }
  TColor BkColor() const { return bkColor_; }
  std::uint16_t BkMode() const { return bkMode_; }
  const std::optional<TColor>& FrameBrush() const { return frameBrush_; }
  const std::optional<TColor>& RulePen() const { return rulePen_; }
  std::uint8_t RulePosition() const { return rulePosition_; }
  std::uint8_t HorzAlign() const { return horzAlign_; }
  std::uint8_t VertAlign() const { return vertAlign_; }
  std::uint8_t TextCase() const { return textCase_; }
  double SizeFactor() const { return sizeFactor_; }
  TPoint TextOrigin() const { return {textX_, textY_}; }
  unsigned TextOptions() const { return options_; }
  unsigned TextAlign() const { return align_; }
  bool HasRule() const { return hasRule_; }
  TPoint RuleStart() const { return ruleStart_; }
  TPoint RuleEnd() const { return ruleEnd_; }

 private:
  void DrawContents(TDC& dc, bool forPage, TReport* report);

  std::string text_;  // empty = no text
  bool empty_ = false;
  TColor textColor_ = 0;
  TColor bkColor_ = 0;
  std::optional<TColor> frameBrush_;
  std::uint16_t bkMode_ = 0;
  std::optional<TColor> rulePen_;
  std::uint8_t rulePosition_ = 0;
  std::uint8_t horzAlign_ = 0;
  std::uint8_t vertAlign_ = 0;
  std::uint8_t textCase_ = 0;
  double sizeFactor_ = 1.0;
  int textX_ = 0;
  int textY_ = 0;
  unsigned options_ = kOptionNone;
  unsigned align_ = 0;
  bool hasRule_ = false;
  TPoint ruleStart_;
  TPoint ruleEnd_;
};

}  // namespace kt
