#include "framework/print_font_setting.h"

#include <memory>

#include "platform/draw_ext.h"
#include "platform/profile.h"

namespace kt {

void TPrintFontSetting::Read(std::string_view iniFile, const char* section, const char* key) {
  text_ = GetPrivateProfileString(section, key, "", 127, iniFile);
  pending_ = true;
}

// The steps of ReadFontSetting, on the text read before.
TLogFont& TPrintFontSetting::Measure(TLogFont& font) {
  if (!pending_) return font;
  pending_ = false;
  TLogFont lf = DefaultPrintFont();
  if (!text_.empty()) {
    {
      std::unique_ptr<TDC> dc = FontDevice(true);
      ParseFontSetting(lf, text_, dc.get());
    }
    TFontSpec spec = CreateFontIndirect(lf);
    TTextMetrics tm;
    FontPointSize(&spec, lf, tm, true);
  }
  font = lf;
  return font;
}

}  // namespace kt
