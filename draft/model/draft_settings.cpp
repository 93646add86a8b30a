#include "draft/model/draft_settings.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/ini_settings.h"

namespace kt {

TFramePlacement ReadFramePlacement(int screenWidth, int screenHeight, int iconHeight) {
  TFramePlacement p;
  p.x = ReadIniInt(ini::kDraft, ini::kOrgX, 0);
  p.y = ReadIniInt(ini::kDraft, ini::kOrgY, 0);
  p.width = ReadIniInt(ini::kDraft, ini::kWidth, screenWidth);
  p.height = ReadIniInt(ini::kDraft, ini::kHeight, screenHeight - 2 * iconHeight);
  p.width = std::min(p.width, screenWidth - p.x);
  p.height = std::min(p.height, screenHeight - p.y);
  return p;
}

std::uint8_t ArrangementFromIni(int value) {
  switch (value) {
    case 1: return waStandard;
    case 2: return waCascaded;
    case 3: return waTiled;
    default: return waFullScreen;
  }
}

int ArrangementToIni(std::uint8_t arrangement) {
  switch (arrangement) {
    case waStandard: return 1;
    case waCascaded: return 2;
    case waTiled: return 3;
    default: return 4;
  }
}

TWindowPreferences ReadDraftPreferences() {
  TWindowPreferences prefs;
  prefs.arrangement = ArrangementFromIni(ReadIniInt(ini::kDraft, ini::kReportDisplay, 1));
  prefs.displayBackdrop = ReadIniOnOff(ini::kDraft, ini::kDisplayBackdrop, false);
  prefs.startMaximized = ReadIniOnOff(ini::kDraft, ini::kRunMaximized, false);
  prefs.saveOnExit = ReadIniOnOff(ini::kDraft, ini::kSaveOnExit, true);
  const std::string ini = IniFilePath().string();
  prefs.screenFont = ReadFontSetting(false, ini, ini::kDraft, ini::kFont);
  prefs.printerFont = ReadFontSetting(true, ini, ini::kDraft, ini::kPrintFont);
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
  WriteIniOnOff(ini::kDraft, ini::kSaveOnExit, prefs.saveOnExit);
}

THalvicPreferences ReadHalvicPreferences() {
  THalvicPreferences p;
  p.pitcherHand = ReadIniOnOff(ini::kDraft, ini::kHalvicHand, true) ? 0 : 1;
  p.display = ReadIniOnOff(ini::kDraft, ini::kHalvicDisplay, true) ? 1 : 0;
  p.battingReduction = static_cast<std::int16_t>(ReadIniInt(ini::kDraft, ini::kHalvicBatting, 4));
  p.sluggingReduction =
      static_cast<std::int16_t>(ReadIniInt(ini::kDraft, ini::kHalvicSlugging, 2));
  return p;
}

void WriteHalvicPreferences(const THalvicPreferences& p) {
  WriteIniInt(ini::kDraft, ini::kHalvicBatting, p.battingReduction);
  WriteIniInt(ini::kDraft, ini::kHalvicSlugging, p.sluggingReduction);
  WriteIniOnOff(ini::kDraft, ini::kHalvicDisplay, p.display != 0);
  WriteIniOnOff(ini::kDraft, ini::kHalvicHand, p.pitcherHand == 0);
}

std::string SaveDataDiskQuestion(const TDataDisk& disk) {
  std::string text = disk.DirName() +
                     " Data Disk has been changed.\rIf not saved, your changes will be LOST!\r"
                     "Do you wish to Save it now?";
  if (text.size() > 127) text.resize(127);
  return text;
}

}  // namespace kt
