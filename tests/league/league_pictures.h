#pragma once
// Pictures of league windows for a person to look at: with
// KT_SCREENSHOT_DIR set, a window is saved there as a PNG file.

#include <string>

namespace kt {
class TWindow;
}  // namespace kt

namespace kt::test {

// Repaints the window and saves its frame as `name` in $KT_SCREENSHOT_DIR;
// nothing when the variable is not set.
void SavePicture(TWindow& window, const std::string& name);

}  // namespace kt::test
