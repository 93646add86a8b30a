#pragma once
// Colours of reports. Every colour a report, item, line or cell takes is a
// colour word in which two values stand for behaviour:
//   crDefault (high word 0xFE00): the report default colour of that role;
//   crNone (high word 0xFF00): no colour: nothing is filled, framed or ruled.
// Background brush descriptions test their style word alone: 0xFE00 is the
// default background, 0xFF00 no brush. Background mode words: 1 transparent,
// 2 opaque, bmDefault the report default mode.

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/draw.h"

namespace kt {

inline constexpr TColor crDefault = 0xFE000000;
inline constexpr TColor crNone = 0xFF000000;

inline constexpr std::uint16_t bmTransparent = 1;
inline constexpr std::uint16_t bmOpaque = 2;
inline constexpr std::uint16_t bmDefault = 32766;

inline constexpr std::uint16_t bsSolid = 0;
inline constexpr std::uint16_t bsHollow = 1;
inline constexpr std::uint16_t bsDefault = 0xFE00;
inline constexpr std::uint16_t bsNone = 0xFF00;

// A LOGBRUSH: style, colour, hatch.
struct TLogBrush {
  std::uint16_t style = bsNone;
  TColor color = 0;
  std::uint16_t hatch = 0;
};

// The colours a report falls back on; printed pages use only these.
struct TReportDefaults {
  TColor windowBackground;
  TColor itemBackground;
  TColor frame;
  TColor rulePen;
  TColor text;
  TColor textBackground;
  TColor highlightedText;
  TColor highlightedBackground;
  std::uint16_t bkMode;
};

// Named colours that report builders pick from.
struct TReportPalette {
  TColor white, black, lightYellow, grey, red, rose, blue, cyan, darkCyan, paleGreen, green,
      darkGreen, teal, slate, violet, indigo, magenta, olive, yellow, darkGrey, lightGrey,
      paleYellow;
  std::uint16_t transparent, opaque;
};

// Sets the defaults and the palette (at start-up; also done on first use).
void ReportUnitInit();
const TReportDefaults& ReportDefaults();
const TReportPalette& ReportPalette();

// A brush or pen colour: crDefault gives `defaultColor`, crNone none.
std::optional<TColor> ColorBrush(TColor color, TColor defaultColor);
// A background brush: style 0xFE00 gives `defaultColor`, 0xFF00 and hollow
// brushes none, any other style its colour.
std::optional<TColor> DescribedBrush(const TLogBrush& brush, TColor defaultColor);
// Mode word 1 is transparent, any other opaque.
inline TBkMode ToBkMode(std::uint16_t mode) {
  return mode == bmTransparent ? TBkMode::transparent : TBkMode::opaque;
}

// The integer nearest to x, a tie going to the even one.
inline int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace kt
