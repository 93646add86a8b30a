#pragma once
// The private-profile functions on INI files.
//
// A bare file name ("KT_BB.INI") stands for that file in the settings
// directory, as a name without a path stood for the Windows directory; a name
// with a '/' is used as given. Either way the file's own name is found without
// regard to case. Sections and keys compare without regard to case; values
// are read with surrounding blanks trimmed and one pair of matching double or
// single quotes removed, and hold at most kMaxProfileValue characters.
//
// Reads take no lock: every write replaces the whole file by a rename, so a
// reader sees the old file or the new one. Writes hold an exclusive flock on
// a companion lock file beside the INI file for the whole read-change-write,
// so the three programs sharing KT_BB.INI never lose each other's changes.
// A TProfileWriteBatch turns many writes into one replacement per file.
// A read answers from the file as last parsed while one stat shows it
// unchanged (device, inode, size, modification and change times) and it had
// not changed for two seconds when it was parsed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

inline constexpr std::size_t kMaxProfileValue = 255;

// $KT_WINDIR when set, else $XDG_CONFIG_HOME/ktbb, else ~/.config/ktbb.
// Made by the first write into it, not here.
std::filesystem::path SettingsDir();

// The file that an INI file name stands for (see above).
std::filesystem::path ProfilePath(std::string_view fileName);

// The value of `key` in `section`, cut to min(maxChars, kMaxProfileValue)
// characters; `defaultText` (trailing blanks removed, null for empty) when the
// file, section or key is missing. With a null key: the names of the
// section's keys, each followed by '\0', as many whole names as fit in
// maxChars characters, empty when the section is missing. A null section
// gives an empty text.
std::string GetPrivateProfileString(const char* section, const char* key,
                                    const char* defaultText, std::size_t maxChars,
                                    std::string_view fileName);

// The names of all keys of `section`, in file order, without a length limit.
std::vector<std::string> ProfileKeyNames(const char* section, std::string_view fileName);

// The value as an unsigned 16-bit number: the leading decimal digits after an
// optional sign (a negative number wraps, "12abc" gives 12, "abc" gives 0);
// `defaultValue` when the key is missing or its value is empty.
std::uint16_t GetPrivateProfileInt(const char* section, const char* key,
                                   int defaultValue, std::string_view fileName);

// Sets `key` of `section` to `value` (the section is appended when missing,
// the key added at the end of its section). A null value deletes the key; a
// null key deletes the whole section. Everything else in the file stays as
// it was. A value is cut at its first line break, since it must stay on its
// line. False when the file cannot be written, or when the section holds ']'
// or a line break, or the key '=' or a line break.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               std::string_view fileName);

// While one lives, writes are collected instead of written (a write then
// answers false only for names it refuses) and reads see them; Commit, or
// the end of the batch, writes every file they touch once, under its lock
// and by one replacement: a crash leaves the file as it was before the batch
// or with all of its writes. Other programs' changes made meanwhile are kept,
// as with single writes. A batch made while another lives joins it. One
// thread.
class TProfileWriteBatch {
 public:
  TProfileWriteBatch();
  ~TProfileWriteBatch();
  TProfileWriteBatch(const TProfileWriteBatch&) = delete;
  TProfileWriteBatch& operator=(const TProfileWriteBatch&) = delete;

  // Writes what was collected so far; false when a file could not be
  // written (its writes are dropped). A joined batch writes nothing here.
  bool Commit();

 private:
  bool outer_ = false;
};

}  // namespace kt
