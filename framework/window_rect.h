#pragma once
// Rectangle measures and conversions between a window's client coordinates
// and the screen.

#include "platform/draw.h"

namespace kt {

class TWindow;

inline int RectWidth(const TRect& r) { return r.right - r.left; }
inline int RectHeight(const TRect& r) { return r.bottom - r.top; }

// Converts the top-left point, then the bottom-right point.
void RectClientToScreen(const TWindow& window, TRect& rect);
void RectScreenToClient(const TWindow& window, TRect& rect);

}  // namespace kt
