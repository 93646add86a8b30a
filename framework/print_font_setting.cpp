/*
 * Splits loading a print font into a plain text read and one later conversion, with pending_
 * linking the two.
 */
#include "framework/print_font_setting.h"

#include "platform/profile.h"

namespace kt {

void TPrintFontSetting::Read(std::string_view iniFile, const char* section, const char* key) {
  text_ = GetPrivateProfileString(section, key, "", 127, iniFile);
  pending_ = true;
}

// Without an earlier Read, `font` comes back untouched.
TLogFont& TPrintFontSetting::Measure(TLogFont& font) {
  if (!pending_) return font;
  pending_ = false;
  font = FontOfSetting(true, text_);
  return font;
}

}  // namespace kt
