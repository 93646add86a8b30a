#pragma once
// File steps of a data-disk installation that must reach the disk before the
// disk directory is renamed into place.

#include <filesystem>

namespace kt {

// Copies `from` to `to` (created or emptied) and flushes it to the disk;
// with keepDate the copy gets the source's modification time. False on any
// error (a partial copy may be left; the caller removes its directory).
bool CopyInstallFile(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool keepDate);

// Flushes a directory's entries to the disk; false when it cannot.
bool SyncInstallDirectory(const std::filesystem::path& dir);

// Renames the directory `from` to `to`, which must not exist; false (nothing
// renamed) when it does or the rename fails.
bool RenameDirectoryNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kt
