/*
 * Makes the line objects that give report tables their look, handing each one to the caller as a
 * new TTableColumn. The functions fill a TLineStyle and wrap it: rows pass width 0, columns pass
 * their own width with a size factor of 1. Where a row crosses a column, precedence decides whose
 * colour wins; caption, total and coloured rows set it.
 */
#include "stats/model/report_lines.h"

namespace kt {

TLogBrush LightYellowBrush() { return TLogBrush{bsSolid, ReportPalette().lightYellow, 0}; }

std::unique_ptr<TTableColumn> CaptionRowLine(const void* owner, double sizeFactor) {
  TLineStyle s;
  s.precedence = true;
  s.textColor = ReportPalette().black;
  s.bkMode = bmTransparent;
  s.ruleColor = ReportPalette().black;
  s.rulePosition = rpBottom;
  return std::make_unique<TTableColumn>(owner, sizeFactor, 0, 1, s);
}

std::unique_ptr<TTableColumn> RowLine(const void* owner, TColor colour, double sizeFactor) {
  TLineStyle s;
  s.precedence = colour != crDefault;
  // Black here does not override the columns when no colour is given, since precedence is then
  // off.
  s.textColor = colour != crDefault ? colour : ReportPalette().black;
  s.highlightedTextColor = s.textColor;
  s.bkMode = bmTransparent;
  return std::make_unique<TTableColumn>(owner, sizeFactor, 0, 0, s);
}

std::unique_ptr<TTableColumn> TotalRowLine(const void* owner) {
  TLineStyle s;
  s.precedence = true;
  s.textColor = ReportPalette().black;
  s.highlightedTextColor = ReportPalette().black;
  s.bkMode = bmTransparent;
  s.ruleColor = ReportPalette().black;
  s.rulePosition = rpTop;
  return std::make_unique<TTableColumn>(owner, 1.0, 0, 0, s);
}

std::unique_ptr<TTableColumn> SpacerRowLine(const void* owner, double sizeFactor,
                                            std::uint8_t flags) {
  TLineStyle s;
  s.bkMode = bmTransparent;
  return std::make_unique<TTableColumn>(owner, sizeFactor, 0, flags, s);
}

std::unique_ptr<TTableColumn> ColumnLine(const void* owner, int width, TColor colour,
                                         std::uint8_t horzAlign, std::string_view headerText) {
  TLineStyle s;
  // The text is copied into the style, so a caller may pass a heading that lives no longer than
  // the call.
  s.headerText = std::string(headerText);
  s.textColor = colour;
  s.highlightedTextColor = colour;
  s.bkMode = bmTransparent;
  s.horzAlign = horzAlign;
  s.vertAlign = vaBottom;
  return std::make_unique<TTableColumn>(owner, 1.0, width, 0, s);
}

}  // namespace kt
