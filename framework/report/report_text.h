#pragma once
// TReportText: a line of text in a report (titles, headings, notes) or,
// without text, a blank line. Never split over pages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/report/report_item.h"

namespace kt {

// Codes shared by text items and cells.
enum TRulePosition : std::uint8_t { rpTop = 0, rpTopShort = 1, rpBottom = 2, rpBottomShort = 3, rpNone = 4 };
enum TTextCase : std::uint8_t { tcUpper = 0, tcLower = 1, tcUnchanged = 2, tcDefault = 3 };
enum THorzAlign : std::uint8_t { haLeft = 0, haCentre = 1, haRight = 2, haDefault = 3 };
enum TVertAlign : std::uint8_t { vaTop = 0, vaCentre = 1, vaBottom = 2, vaDefault = 3 };

// `text` converted to upper (0) or lower (1) case; other codes keep it.
std::string ConvertCase(std::string_view text, std::uint8_t textCase);

class TReportText : public TReportItem {
 public:
  // The text is converted to upper or lower case at once by `textCase`;
  // with text, a line spacing below 1.0 becomes 1.0. `otherColor` and
  // `flag` are kept and not used in drawing.
  TReportText(TReport* report, TLogBrush background, TColor frameColor, TItemKind kind,
              std::string_view text, TColor textColor, TColor textBkColor, TColor otherColor,
              std::uint16_t bkMode, TColor ruleColor, std::uint8_t rulePosition,
              std::uint8_t textCase, std::uint8_t horzAlign, std::uint8_t vertAlign,
              double lineSpacing, std::uint8_t flag);

  void Measure(TDC& dc) override;
  void Place(int x, int y, int width, int height, int page) override;
  int GetWidth() override { return measuredWidth_; }
  int GetHeight(int page) override;
  bool SplitAtPage(int& y, int page, int usableHeight) override;
  bool Draw(TDC& dc, const TRect& paint) override;
  void DrawPage(TDC& dc, int page) override;

  const std::string& Text() const { return text_; }
  double LineSpacing() const { return lineSpacing_; }
  TColor TextColor() const { return textColor_; }
  TColor TextBkColor() const { return textBkColor_; }
  std::uint16_t BkMode() const { return bkMode_; }
  const std::optional<TColor>& RulePen() const { return rulePen_; }

 private:
  // The text at its origin in the rectangle, with the rule.
  void DrawText(TDC& dc, bool clippedOnly, const std::optional<TColor>& pen);

  std::string text_;  // empty = no text
  TColor textColor_;
  TColor textBkColor_;
  TColor otherColor_;
  std::uint16_t bkMode_;
  TColor ruleColor_;
  std::uint8_t rulePosition_;
  std::uint8_t textCase_;
  std::uint8_t horzAlign_;
  std::uint8_t vertAlign_;
  double lineSpacing_;
  std::uint8_t flag_;
  std::optional<TColor> rulePen_;
  int measuredWidth_ = 0;
  int measuredHeight_ = 0;
};

}  // namespace kt
