#pragma once
// The draft program's settings in section DRAFT of KT_BB.INI: the main
// window's placement, how report windows are arranged, the optimizer
// preferences and the texts of the question asked before the program ends.
// The frame's window preferences are read and written by
// draft/draft_preferences.h. No windows here.

#include <cstdint>
#include <string>


namespace kt {

class TDataDisk;

// The frame's placement as read: clipped to the screen.
struct TFramePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// OrgX, OrgY, Width and Height; missing keys default to the whole screen
// less two icon heights; width and height cut to what is left of the screen.
TFramePlacement ReadFramePlacement(int screenWidth, int screenHeight, int iconHeight);

// ReportDisplay 1..3 are Standard, Cascaded, Tiled; anything else Full Screen
// (the arrangements 0..3 of the window preferences).
std::uint8_t ArrangementFromIni(int value);
int ArrangementToIni(std::uint8_t arrangement);

// The optimizer preferences (HalvicHand, HalvicDisplay, HalvicBatting,
// HalvicSlugging): hand 0 right-handed, 1 left-handed; display 1 graphical.
struct THalvicPreferences {
  std::uint8_t pitcherHand = 0;
  std::uint8_t display = 1;
  std::int16_t battingReduction = 4;
  std::int16_t sluggingReduction = 2;
};
THalvicPreferences ReadHalvicPreferences();
void WriteHalvicPreferences(const THalvicPreferences& prefs);

// The text of the save question for a changed data disk (127 characters at most).
std::string SaveDataDiskQuestion(const TDataDisk& disk);
inline constexpr char kSaveDataDiskCaption[] = "Save Data Disk ?";

}  // namespace kt
