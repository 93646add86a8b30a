#pragma once
// The shared settings file KT_BB.INI: its section and key names, the value
// forms (On/Off, clamped integers, comma lists) and the read and write
// wrappers the programs use. Nothing is cached: every call goes to the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace kt {

inline constexpr char kIniFileName[] = "KT_BB.INI";

namespace ini {
// Sections.
inline constexpr char kCommon[] = "COMMON";
inline constexpr char kDataDisks[] = "Data Disks";
inline constexpr char kBaseball[] = "BASEBALL";
inline constexpr char kDraft[] = "DRAFT";
inline constexpr char kPennwick[] = "PENNWICK";
inline constexpr char kTallowin[] = "TALLOWIN";
inline constexpr char kFieldSection[] = "FIELD";  // in a ballpark file, not KT_BB.INI

// COMMON.
inline constexpr char kInstallPath[] = "InstallPath";
inline constexpr char kDefaultDataDisk[] = "DefaultDataDisk";
inline constexpr char kDefaultOrganization[] = "DefaultOrganization";

// BASEBALL (written by the game program) and the ballpark file's FIELD.
inline constexpr char kField[] = "Field";
inline constexpr char kSkillLevel[] = "SkillLevel";
inline constexpr char kDHAllowed[] = "DHAllowed";
inline constexpr char kIWWithBasesFull[] = "IWWithBasesFull";
inline constexpr char kSACWith2Outs[] = "SACWith2Outs";
inline constexpr char kExitDuringGame[] = "ExitDuringGame";
inline constexpr char kGCI[] = "GCI";

// The programs' own sections.
inline constexpr char kOrgX[] = "OrgX";
inline constexpr char kOrgY[] = "OrgY";
inline constexpr char kWidth[] = "Width";
inline constexpr char kHeight[] = "Height";
inline constexpr char kFont[] = "Font";
inline constexpr char kSmallFont[] = "SmallFont";
inline constexpr char kPrintFont[] = "PrintFont";
inline constexpr char kReportDisplay[] = "ReportDisplay";
inline constexpr char kDisplayBackdrop[] = "DisplayBackdrop";
inline constexpr char kRunMaximized[] = "RunMaximized";
inline constexpr char kSaveOnExit[] = "SaveOnExit";
inline constexpr char kHalvicHand[] = "HalvicHand";
inline constexpr char kHalvicDisplay[] = "HalvicDisplay";
inline constexpr char kHalvicBatting[] = "HalvicBatting";
inline constexpr char kHalvicSlugging[] = "HalvicSlugging";
inline constexpr char kExcludeList[] = "ExcludeList";
}  // namespace ini

// The window classes of an exclusion list.
using TExcludeList = std::vector<std::string>;

// "On" or "Off".
const char* OnOffText(bool value);
// True when `text` is "On" without regard to case.
bool IsOnText(std::string_view text);

// KT_BB.INI in the settings directory.
std::filesystem::path IniFilePath();

// WritePrivateProfileString on KT_BB.INI: a null text deletes the key, a
// null key the section.
bool WriteIniString(const char* section, const char* key, const char* text);
// GetPrivateProfileString on KT_BB.INI, cut to maxChars characters.
std::string ReadIniString(const char* section, const char* key, const char* defaultText,
                          std::size_t maxChars = kMaxProfileValue);

// Writes max(0, min(32767, value)) in decimal.
bool WriteIniInt(const char* section, const char* key, int value);
// The stored number as a signed 16-bit value; `defaultValue` when missing.
int ReadIniInt(const char* section, const char* key, int defaultValue);
// The same as an unsigned 16-bit value.
std::uint16_t ReadIniWord(const char* section, const char* key, int defaultValue);

bool WriteIniOnOff(const char* section, const char* key, bool value);
// True for "On" in any case, false for any other text; `defaultValue` when
// the key is missing.
bool ReadIniOnOff(const char* section, const char* key, bool defaultValue);

// The items of the section's "ExcludeList" (quoted items may hold commas,
// empty items dropped); nullopt when the key is missing or empty.
std::optional<TExcludeList> ReadExcludeList(const char* section);
// Writes the non-empty items joined by commas (within 255 characters);
// nothing for a null list.
bool WriteExcludeList(const char* section, const TExcludeList* list);

// The install directory (COMMON/InstallPath made absolute, else the folder
// kDefaultInstallFolder of the settings directory, shared by all programs
// and made when missing), ending in '/', then `name` and `extension` as given.
inline constexpr char kDefaultInstallFolder[] = "install";
std::string InstallFilePath(std::string_view name = {}, std::string_view extension = {});

}  // namespace kt
