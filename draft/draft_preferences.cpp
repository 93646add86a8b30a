/*
 * Loads and stores the draft program's preferences, all in one section of the ini file. Reading
 * supplies a default for each switch and for the arrangement, so a first run without entries still
 * gets usable values. Writing mirrors it, key for key, and adds the frame's placement, which the
 * reader does not fetch.
 */
#include "draft/draft_preferences.h"

#include "data/fonts.h"
#include "data/ini_settings.h"

namespace kt {

TWindowPreferences ReadDraftPreferences(TPrintFontSetting& printFont) {
  TWindowPreferences prefs;
  prefs.arrangement = ArrangementFromIni(ReadIniInt(ini::kDraft, ini::kReportDisplay, 1));
  prefs.displayBackdrop = ReadIniOnOff(ini::kDraft, ini::kDisplayBackdrop, false);
  prefs.startMaximized = ReadIniOnOff(ini::kDraft, ini::kRunMaximized, false);
  prefs.saveOnExit = ReadIniOnOff(ini::kDraft, ini::kSaveOnExit, true);
  const std::string ini = IniFilePath().string();
  prefs.screenFont = ReadFontSetting(false, ini, ini::kDraft, ini::kFont);
  printFont.Read(ini, ini::kDraft, ini::kPrintFont);
  return prefs;
}

void SaveDraftPreferences(const TWindowPreferences& prefs, const TFramePlacement& placement) {
  if (prefs.saveOnExit) {
    WriteIniInt(ini::kDraft, ini::kReportDisplay, ArrangementToIni(prefs.arrangement));
    WriteIniOnOff(ini::kDraft, ini::kDisplayBackdrop, prefs.displayBackdrop);
    WriteIniOnOff(ini::kDraft, ini::kRunMaximized, prefs.startMaximized);
    const std::string ini = IniFilePath().string();
    WriteFontSetting(ini, ini::kDraft, ini::kFont, prefs.screenFont, false);
    WriteFontSetting(ini, ini::kDraft, ini::kPrintFont, prefs.printerFont, true);
    WriteIniInt(ini::kDraft, ini::kOrgX, placement.x);
    WriteIniInt(ini::kDraft, ini::kOrgY, placement.y);
    WriteIniInt(ini::kDraft, ini::kWidth, placement.width);
    WriteIniInt(ini::kDraft, ini::kHeight, placement.height);
  }
  // Written even when the block above is skipped: otherwise switching the option off would never
  // reach the file, and the next run would read it as on again.
  WriteIniOnOff(ini::kDraft, ini::kSaveOnExit, prefs.saveOnExit);
}

}  // namespace kt
