/*
 * Finds, matches and replaces files by name. Look-ups try the exact spelling first and list the
 * folder when that fails, comparing names with ASCII letters folded; each listing adds to a shared
 * counter. The two replace functions follow the same order: checkpoint the folder's journal, write
 * and flush a temporary file beside the target, rename it over the target, then flush the
 * directory. One makes the system calls itself, while the other goes through TRawFile and its
 * helpers.
 */
#include "platform/files.h"

#include "platform/journal.h"
#include "platform/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace kt {
namespace {

namespace fs = std::filesystem;

// Folds by hand so that the result does not depend on the locale; bytes outside a to z pass
// unchanged.
char FoldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Matches greedily and, on a mismatch, goes back to the latest star only. With "*AB" and "AAB" the
// star first takes nothing, A matches, then B fails against the second A; the star takes one
// character and AB matches the rest. No recursion is needed, since an earlier star taking more
// could not help.
bool MatchFrom(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Let the last star take one more character and try again.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::atomic<std::int64_t> g_listings{0};

std::error_code LastError() { return {errno, std::generic_category()}; }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data, so the loop goes on with what is left.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool NameLessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        return static_cast<unsigned char>(FoldCase(x)) <
               static_cast<unsigned char>(FoldCase(y));
      });
}

std::optional<fs::path> FindFileNoCase(const fs::path& dir, std::string_view name) {
  if (!IsPlainName(name)) return std::nullopt;
  std::error_code ec;
  fs::path exact = dir / fs::path(std::string(name));
  // The link itself is examined, not what it points to, so a dangling link still counts as an
  // existing entry.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
    return exact;
  }
  std::optional<fs::path> found;
  ++g_listings;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameNameNoCase(entry, name)) {
      // Several spellings: take the first in name order, so every caller agrees.
      if (!found || entry < found->filename().string()) found = it->path();
    }
  }
  return found;
}

fs::path ResolvePathNoCase(const fs::path& path) {
  fs::path result;
  // Every component exists as spelled: one look-up answers for all of them.
  if (struct stat st {}; !path.empty() && ::lstat(path.c_str(), &st) == 0) {
    // Rebuilt part by part like the slow way below, so both give the same form: "a//b" becomes
    // "a/b" in either.
    for (const fs::path& part : path) result /= part;
    return result;
  }
  bool resolving = true;
  for (const fs::path& part : path) {
    std::string name = part.string();
    // The root, "." and ".." are not plain names and are copied without a search.
    if (!resolving || !IsPlainName(name)) {
      result /= part;
      continue;
    }
    if (std::optional<fs::path> found =
            FindFileNoCase(result.empty() ? fs::path(".") : result, name)) {
      result /= found->filename();
    } else {
      resolving = false;  // nothing below a missing component exists
      result /= part;
    }
  }
  return result;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  // The dot is added only if the pattern has one: "PLYROFF" is tried as "PLYROFF." against "*.*",
  // but as it stands against "PLY*".
  if (name.find('.') == std::string_view::npos &&
      pattern.find('.') != std::string_view::npos) {
    std::string dotted(name);
    dotted += '.';
    return MatchFrom(pattern, dotted);
  }
  return MatchFrom(pattern, name);
}

std::vector<std::string> ListMatching(const fs::path& dir, std::string_view pattern,
                                      EntryKind kind) {
  std::vector<std::string> names;
  std::error_code ec;
  ++g_listings;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!MatchWildcard(pattern, name)) continue;
    std::error_code typeEc;
    bool isDir = it->is_directory(typeEc);
    // An entry whose type cannot be read is listed only for EntryKind::any.
    if (kind == EntryKind::file && (isDir || typeEc)) continue;
    if (kind == EntryKind::directory && !isDir) continue;
    names.push_back(std::move(name));
  }
  // Names differing only in case are ordered by their bytes, so the result does not depend on the
  // order in which the directory returns them.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return NameLessNoCase(a, b) || (SameNameNoCase(a, b) && a < b);
  });
  return names;
}

std::int64_t FolderListings() { return g_listings; }

std::error_code ReplaceFileAtomically(const fs::path& target, std::string_view contents) {
  // Together with the process id this keeps temporary names apart between threads and between
  // running processes.
  static std::atomic<unsigned> counter{0};
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string base = target.filename().string();

  // No journal frame of the folder may be replayed over the new file.
  if (CheckpointJournal(dir.string()) != 0) return std::error_code(EIO, std::generic_category());

  struct stat old {};
  bool keepMode = ::stat(target.c_str(), &old) == 0;

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir / ("." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++));
    // O_EXCL refuses a name already present, such as one left by a crash; the loop then tries the
    // next number, and any other error ends it.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return LastError();
  }
  if (fd < 0) return LastError();

  std::error_code result;
  // From here the first error is kept and later steps are skipped. The mode is set explicitly
  // because the umask trims it at creation: with umask 022 a 0664 target would otherwise come back
  // as 0644.
  if (keepMode && ::fchmod(fd, old.st_mode & 07777) != 0) result = LastError();
  if (!result && !WriteAll(fd, contents)) result = LastError();
  if (!result && CountedFsync(fd, false) != 0) result = LastError();
  // The descriptor is closed even after a failure, and a close error counts only if nothing failed
  // before it.
  if (::close(fd) != 0 && !result) result = LastError();
  if (!result && ::rename(temp.c_str(), target.c_str()) != 0) result = LastError();
  if (result) {
    ::unlink(temp.c_str());
    return result;
  }
  // The rename is durable once the directory is flushed; the new file is in
  // place either way, so a failure here is not reported.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    CountedFsync(dirFd, true);
    ::close(dirFd);
  }
  return {};
}

std::error_code ReplaceFileAtWritePoints(const fs::path& target, std::string_view contents) {
  static std::atomic<unsigned> counter{0};
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string base = target.filename().string();
  // Turns TRawFile's codes into errno values; codes other than the two named become EIO.
  const auto dosError = [](std::uint16_t code) {
    return std::error_code(code == TRawFile::kFileNotFound ? ENOENT
                           : code == TRawFile::kAccessDenied ? EACCES
                                                             : EIO,
                           std::generic_category());
  };

  if (CheckpointJournal(dir.string()) != 0) return std::error_code(EIO, std::generic_category());
  struct stat old {};
  const bool keepMode = ::stat(target.c_str(), &old) == 0;

  fs::path temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir / ("." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++));
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0) break;
  }
  TRawFile file;
  if (std::uint16_t e = file.Open(temp.string(), TRawFile::kCreate | TRawFile::kReadWrite)) {
    ::unlink(temp.c_str());
    return dosError(e);
  }
  std::error_code result;
  if (keepMode && ::chmod(temp.c_str(), old.st_mode & 07777) != 0) result = LastError();
  // A short write counts as failure too, so a partly written file is not renamed over the target.
  if (!result && file.WriteAt(0, contents.data(), contents.size()) !=
                     static_cast<std::int64_t>(contents.size()))
    result = dosError(file.LastError());
  if (!result && !file.Sync()) result = dosError(file.LastError());
  file.Close();
  if (!result) {
    if (std::uint16_t e = RawRename(temp.string(), target.string())) result = dosError(e);
  }
  if (result) {
    ::unlink(temp.c_str());
    return result;
  }
  RawSyncDir(dir.string());  // the new file is in place either way
  return {};
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given because the set contains a NUL, at which a view made from the bare
  // literal would end.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace kt
