#pragma once
// File names as the suite sees them: created in the spelling the caller gives,
// found without regard to letter case, matched against DOS-style wildcards.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kt {

// Compares two names, ASCII letters without regard to case, other bytes as
// they are (names are Windows-1252 bytes).
bool SameNameNoCase(std::string_view a, std::string_view b);
// Orders names the same way: true when a sorts before b.
bool NameLessNoCase(std::string_view a, std::string_view b);

// The entry of `dir` whose name is `name` without regard to case, in its
// stored spelling; the exact spelling wins when several differ only in case.
// REQUIRES: name is one plain name (IsPlainName).
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name);

// `path` with every component that does not exist as spelled replaced by an
// entry that matches it without regard to case. Components that match
// nothing are kept as given, so the result is also the path to create.
std::filesystem::path ResolvePathNoCase(const std::filesystem::path& path);

// DOS-style wildcard match without regard to case: '*' any run of characters,
// '?' exactly one. A name without a dot matches as if it ended in one, so
// "*.*" and "PLYROFF.*" match "PLYROFF" and "*." matches only dotless names.
bool MatchWildcard(std::string_view pattern, std::string_view name);

enum class EntryKind { any, file, directory };

// Names of the entries of `dir` that match `pattern`, sorted without regard
// to case. A missing or unreadable directory gives an empty list.
std::vector<std::string> ListMatching(const std::filesystem::path& dir,
                                      std::string_view pattern,
                                      EntryKind kind = EntryKind::any);

// Folder listings made by the functions above since the program started
// (for tests and benchmarks).
std::int64_t FolderListings();

// Replaces `target` with `contents` so that a crash leaves either the old
// file or the new one: a temporary file in the same directory, flushed, then
// renamed over the target, then the directory flushed. An existing target
// keeps its permission bits. On failure the target is untouched and the
// temporary file removed. `target` is used as spelled.
std::error_code ReplaceFileAtomically(const std::filesystem::path& target,
                                      std::string_view contents);

// As ReplaceFileAtomically, with its steps made write points of the fault
// plan (raw_file.h), so that crash tests can stop it at any of them:
// creating the temporary file, writing it, flushing it, the rename and the
// flush of the directory.
std::error_code ReplaceFileAtWritePoints(const std::filesystem::path& target,
                                         std::string_view contents);

// True for a single plain name: not empty, not "." or "..", and without
// '/', '\\' or NUL. Names read from files and INI values must pass this
// before they become part of a path.
bool IsPlainName(std::string_view name);

}  // namespace kt
