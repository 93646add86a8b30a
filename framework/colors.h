#pragma once
// The suite's named colours, the lineup dialogs' colour set and colour scaling.

#include <array>

#include "platform/draw.h"

namespace kt {

extern TColor colorBlack, colorDarkGray, colorGray, colorLightGray, colorWhite, colorLightYellow,
    colorPaleGreen, colorMint, colorDarkGreen, colorGreen, colorTeal, colorSlate, colorRed,
    colorRose, colorBlue, colorCyan, colorDarkCyan, colorOlive, colorYellow, colorPaleYellow,
    colorIndigo, colorViolet, colorMagenta;

// The four colours the league program hands its lineup dialogs.
extern std::array<TColor, 4> lineupColors;

// Each of red, green and blue becomes min(255, component x percent div 100).
TColor ScaleColor(int percent, TColor color);

// Sets the colours above (at start-up; they are also set before first use).
void ColorsUnitInit();

}  // namespace kt
