#pragma once
// Whole numbers typed into the league dialogs' edits.

#include <string>

namespace kt {

// A whole number with blanks around it; false for anything else (also for
// an empty text or one too large for a long).
bool ReadWholeNumber(const std::string& text, long& value);

}  // namespace kt
