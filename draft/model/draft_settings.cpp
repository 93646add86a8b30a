/*
 * Translates between the stored DRAFT settings and the values the program works with. Each read
 * passes a default for its key, and the placement is clipped to the screen afterwards. The
 * arrangement and the optimizer preferences have a reader and a writer that must mirror each
 * other, so a change to one side needs the same change on the other.
 */
#include "draft/model/draft_settings.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/ini_settings.h"

namespace kt {
namespace {

// The arrangements of TWindowPreferences.
constexpr std::uint8_t kStandard = 0, kCascaded = 1, kTiled = 2, kFullScreen = 3;

}  // namespace

TFramePlacement ReadFramePlacement(int screenWidth, int screenHeight, int iconHeight) {
  TFramePlacement p;
  p.x = ReadIniInt(ini::kDraft, ini::kOrgX, 0);
  p.y = ReadIniInt(ini::kDraft, ini::kOrgY, 0);
  p.width = ReadIniInt(ini::kDraft, ini::kWidth, screenWidth);
  p.height = ReadIniInt(ini::kDraft, ini::kHeight, screenHeight - 2 * iconHeight);
  // Clipping follows the defaults: with x = 100 on a screen 800 wide, the default width of 800
  // becomes 700.
  p.width = std::min(p.width, screenWidth - p.x);
  p.height = std::min(p.height, screenHeight - p.y);
  return p;
}

// Stored numbers start at 1 and the program's at 0. Full Screen is written as 4, but needs no case
// here because the default covers it.
std::uint8_t ArrangementFromIni(int value) {
  switch (value) {
    case 1: return kStandard;
    case 2: return kCascaded;
    case 3: return kTiled;
    default: return kFullScreen;
  }
}

int ArrangementToIni(std::uint8_t arrangement) {
  switch (arrangement) {
    case kStandard: return 1;
    case kCascaded: return 2;
    case kTiled: return 3;
    default: return 4;
  }
}

THalvicPreferences ReadHalvicPreferences() {
  THalvicPreferences p;
  // On means hand 0, so the value is inverted: a missing key reads as on and gives 0. The writer
  // tests for 0 to match.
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
