/*
 * Holds the shared colour variables and gives them their values. They are writable globals without
 * initialisers of their own; ColorsUnitInit assigns them, and the constant at the end calls it
 * during static initialisation. ScaleColor uses none of them and works on whatever colour it is
 * given.
 */
#include "framework/colors.h"

#include <algorithm>

namespace kt {

TColor colorBlack, colorDarkGray, colorGray, colorLightGray, colorWhite, colorLightYellow,
    colorPaleGreen, colorMint, colorDarkGreen, colorGreen, colorTeal, colorSlate, colorRed,
    colorRose, colorBlue, colorCyan, colorDarkCyan, colorOlive, colorYellow, colorPaleYellow,
    colorIndigo, colorViolet, colorMagenta;

std::array<TColor, 4> lineupColors;

TColor ScaleColor(int percent, TColor color) {
  // Division truncates and only the top is capped: 150 percent turns 128 into 192, and 200 into
  // 255 instead of 300. A negative percent is not caught.
  auto scale = [percent](int component) { return std::min(255, component * percent / 100); };
  return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

// Calling this again overwrites any colour changed since, lineupColors included.
void ColorsUnitInit() {
  colorBlack = RGB(0, 0, 0);
  colorDarkGray = RGB(64, 64, 64);
  colorGray = RGB(128, 128, 128);
  colorLightGray = RGB(192, 192, 192);
  colorWhite = RGB(255, 255, 255);
  colorLightYellow = RGB(255, 255, 192);
  colorPaleGreen = RGB(192, 220, 192);
  colorMint = RGB(192, 255, 192);
  colorDarkGreen = RGB(0, 64, 0);
  colorGreen = RGB(0, 255, 0);
  colorTeal = RGB(0, 128, 128);
  colorSlate = RGB(64, 128, 128);
  colorRed = RGB(255, 0, 0);
  colorRose = RGB(255, 0, 128);
  colorBlue = RGB(0, 0, 255);
  colorCyan = RGB(0, 255, 255);
  colorDarkCyan = RGB(0, 192, 192);
  colorOlive = RGB(128, 128, 0);
  colorYellow = RGB(255, 255, 0);
  colorPaleYellow = RGB(255, 255, 128);
  colorIndigo = RGB(64, 0, 128);
  colorViolet = RGB(128, 0, 255);
  colorMagenta = RGB(255, 0, 255);
  lineupColors = {RGB(0, 160, 160), RGB(0, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
}

namespace {
// Every program links this unit; the colours stand before main runs.
const bool kColorsSet = (ColorsUnitInit(), true);
}  // namespace

}  // namespace kt
