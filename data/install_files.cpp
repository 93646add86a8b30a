/*
 * Wraps POSIX calls for copying a file, flushing a directory and renaming a directory without
 * overwriting, each reporting failure as false. The copy secures contents and the directory flush
 * secures names, so both belong before the rename.
 */
#include "data/install_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kt {

bool CopyInstallFile(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool keepDate) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = out >= 0;
  char buffer[8096];
  while (ok) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    for (ssize_t done = 0; ok && done < got;) {
      // write may take fewer bytes than asked, so the loop goes on from `done`.
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
  }
  if (out >= 0) {
    if (ok && ::fsync(out) != 0) ok = false;
    // close can report a late write error, so its result counts too.
    if (::close(out) != 0) ok = false;
  }
  ::close(in);
  if (ok && keepDate) {
    std::error_code ec;
    // Set after closing, since writing would change the date again.
    std::filesystem::last_write_time(to, std::filesystem::last_write_time(from, ec), ec);
    if (ec) ok = false;
  }
  return ok;
}

bool SyncInstallDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool RenameDirectoryNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The flag makes test and rename one step, so a target created in between is not replaced.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: test first, then a plain rename.
  std::error_code ec;
  // symlink_status also finds a dangling link.
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace kt
