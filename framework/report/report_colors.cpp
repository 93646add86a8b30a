/*
 * Keeps one shared set of default report colours and one shared palette, and resolves colour words
 * into real colours. Both tables are filled together, on the first call to either accessor or by
 * an earlier ReportUnitInit. The two brush functions add no state of their own; an empty optional
 * from them means that nothing is painted.
 */
#include "framework/report/report_colors.h"

namespace kt {

namespace {

TReportDefaults defaults;
TReportPalette palette;
bool initialised = false;

void EnsureInit() {
  if (!initialised) ReportUnitInit();
}

}  // namespace

void ReportUnitInit() {
  const TColor white = RGB(255, 255, 255);
  const TColor black = RGB(0, 0, 0);
  const TColor darkGrey = RGB(64, 64, 64);
  // The values are matched to the members by position, so a member moved or inserted in
  // TReportDefaults must move here too; the seventh, darkGrey, is highlightedText.
  defaults = {white, white, black, black, black, white, darkGrey, white, bmTransparent};
  palette = {white,
             black,
             RGB(255, 255, 192),
             RGB(128, 128, 128),
             RGB(255, 0, 0),
             RGB(255, 0, 128),
             RGB(0, 0, 255),
             RGB(0, 255, 255),
             RGB(0, 192, 192),
             RGB(192, 220, 192),
             RGB(0, 255, 0),
             RGB(0, 64, 0),
             RGB(0, 128, 128),
             RGB(64, 128, 128),
             RGB(128, 0, 255),
             RGB(64, 0, 128),
             RGB(255, 0, 255),
             RGB(128, 128, 0),
             RGB(255, 255, 0),
             darkGrey,
             RGB(192, 192, 192),
             RGB(255, 255, 128),
             bmTransparent,
             bmOpaque};
  initialised = true;
}

const TReportDefaults& ReportDefaults() {
  EnsureInit();
  return defaults;
}

const TReportPalette& ReportPalette() {
  EnsureInit();
  return palette;
}

std::optional<TColor> ColorBrush(TColor color, TColor defaultColor) {
  if (color == crDefault) return defaultColor;
  if (color == crNone) return std::nullopt;
  return color;
}

std::optional<TColor> DescribedBrush(const TLogBrush& brush, TColor defaultColor) {
  if (brush.style == bsDefault) return defaultColor;
  if (brush.style == bsNone || brush.style == bsHollow) return std::nullopt;
  // Drops the high byte, which can hold a marker: 0xFE0000FF under a solid style gives 0x000000FF.
  return brush.color & 0x00FFFFFF;
}

}  // namespace kt
