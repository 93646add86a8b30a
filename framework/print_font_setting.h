#pragma once
// A program's print font as its INI file keeps it, read in two steps: the
// stored text at start-up, the measuring on the default printer (which loads
// the toolkit's print support) when the font is first needed, so that a
// program starts without asking for a printer.

#include <string>
#include <string_view>

#include "data/fonts.h"

namespace kt {

class TPrintFontSetting {
 public:
  // Reads the text stored under `key` of `section` in `iniFile`; measures nothing.
  void Read(std::string_view iniFile, const char* section, const char* key);
  // On the first call after Read, sets `font` to the font that
  // ReadFontSetting(true, ...) answered for that text; later calls leave
  // `font` as it is (a choice made since stays). Answers `font`.
  TLogFont& Measure(TLogFont& font);
  // Read, and not measured yet.
  bool Pending() const { return pending_; }

 private:
  std::string text_;
  bool pending_ = false;
};

}  // namespace kt
