/*
 * Converts a rectangle in place between a window's client coordinates and screen coordinates,
 * mapping the top-left and bottom-right corners as points and reading both before the rectangle is
 * overwritten.
 */
#include "framework/window_rect.h"

#include "platform/qt/window.h"

namespace kt {

void RectClientToScreen(const TWindow& window, TRect& rect) {
  TPoint topLeft = window.ClientToScreen({rect.left, rect.top});
  TPoint bottomRight = window.ClientToScreen({rect.right, rect.bottom});
  rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void RectScreenToClient(const TWindow& window, TRect& rect) {
  TPoint topLeft = window.ScreenToClient({rect.left, rect.top});
  TPoint bottomRight = window.ScreenToClient({rect.right, rect.bottom});
  rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace kt
