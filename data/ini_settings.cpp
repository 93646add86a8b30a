/*
 * Reads and writes settings of several types in one INI file, and builds paths in the install
 * folder. Numbers, switches and exclude lists are written as text through WriteIniString, which
 * supplies the file name. Strings, switches and lists come back through ReadIniString, integers
 * through the profile function for numbers. Nothing is cached here, so each read asks the profile
 * functions again.
 */
#include "data/ini_settings.h"

#include <algorithm>

#include "data/str_utils.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kExcludeListChars = 255;
constexpr std::size_t kExcludeItemChars = 127;

void AppendWithin(std::string& text, std::string_view piece, std::size_t limit) {
  // The min keeps the subtraction from wrapping once text has reached the limit. With 250
  // characters present and a limit of 255, a piece of 10 adds its first 5.
  text += piece.substr(0, limit - std::min(limit, text.size()));
}

}  // namespace

const char* OnOffText(bool value) { return value ? "On" : "Off"; }

bool IsOnText(std::string_view text) { return SameNameNoCase(text, "On"); }

fs::path IniFilePath() { return ProfilePath(kIniFileName); }

bool WriteIniString(const char* section, const char* key, const char* text) {
  return WritePrivateProfileString(section, key, text, kIniFileName);
}

std::string ReadIniString(const char* section, const char* key, const char* defaultText,
                          std::size_t maxChars) {
  return GetPrivateProfileString(section, key, defaultText, maxChars, kIniFileName);
}

bool WriteIniInt(const char* section, const char* key, int value) {
  // Values outside the range are stored as its nearest end: -5 as 0, 40000 as 32767.
  return WriteIniString(section, key, std::to_string(std::clamp(value, 0, 32767)).c_str());
}

int ReadIniInt(const char* section, const char* key, int defaultValue) {
  // The cast reads the upper half of the 16-bit range as negative: 65535 becomes -1, while
  // ReadIniWord returns it unchanged.
  return static_cast<std::int16_t>(
      GetPrivateProfileInt(section, key, defaultValue, kIniFileName));
}

std::uint16_t ReadIniWord(const char* section, const char* key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kIniFileName);
}

bool WriteIniOnOff(const char* section, const char* key, bool value) {
  return WriteIniString(section, key, OnOffText(value));
}

bool ReadIniOnOff(const char* section, const char* key, bool defaultValue) {
  // The default passes through the same comparison as a stored text. A stored "Yes" reads as false
  // even when the default is true.
  return IsOnText(ReadIniString(section, key, OnOffText(defaultValue), 15));
}

std::optional<TExcludeList> ReadExcludeList(const char* section) {
  std::string value = ReadIniString(section, ini::kExcludeList, "", kExcludeListChars);
  // An absent or empty entry gives nullopt, but one holding only commas gives an empty list.
  if (value.empty()) return std::nullopt;
  TExcludeList items;
  std::string_view rest = value;
  while (!rest.empty()) {
    std::string item = NextField(rest, ',', {}, kExcludeItemChars);
    if (!item.empty()) items.push_back(std::move(item));
  }
  return items;
}

bool WriteExcludeList(const char* section, const TExcludeList* list) {
  // A null list leaves the stored entry alone and counts as success; an empty list overwrites it
  // with empty text.
  if (!list) return true;
  std::string text;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string& item = (*list)[i];
    if (item.empty()) continue;
    // If the first item is empty, the text begins with a comma; ReadExcludeList drops the empty
    // field.
    if (i > 0) AppendWithin(text, ",", kExcludeListChars);
    AppendWithin(text, item, kExcludeListChars);
  }
  return WriteIniString(section, ini::kExcludeList, text.c_str());
}

std::string InstallFilePath(std::string_view name, std::string_view extension) {
  std::string dir = ReadIniString(ini::kCommon, ini::kInstallPath, "");
  if (!dir.empty()) {
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(dir), ec);
    // If the absolute path cannot be formed, the folder is used as configured.
    dir = (ec ? fs::path(dir) : full.lexically_normal()).string();
  } else {
    // One folder for every program and tool of the suite, wherever each is
    // built or copied to; made on first use.
    const fs::path folder = SettingsDir() / kDefaultInstallFolder;
    std::error_code ec;
    // A failure is not reported: the path is returned even if the folder could not be made.
    fs::create_directories(folder, ec);
    fs::path full = fs::absolute(folder, ec);
    dir = (ec ? folder : full.lexically_normal()).string();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  dir += name;
  // The extension is appended as given, so it must bring its own dot.
  dir += extension;
  return dir;
}

}  // namespace kt
