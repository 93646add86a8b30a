#pragma once
// Group commit: a set of file changes that reaches the disk whole or not at all.
//
// A transaction collects two kinds of change to files of one directory (the
// journal's directory, or folders below it):
//   - page writes: bytes at an offset of a file (the changed records and pages
//     of keyed files; TKeyedFile::FlushInto adds them);
//   - whole-file replacements: a complete new file, written and closed by the
//     caller under a temporary name, renamed over its target.
// Commit makes all of them land together:
//   1. the directory is locked (flock) against other committers;
//   2. a journal left by an earlier crash is recovered first;
//   3. every replacement's new file is flushed to the disk;
//   4. the journal file KTFILES.JNL receives every page image and replacement,
//      then a commit trailer with a checksum, and is flushed (with the
//      directory) to the disk; from here on the change is durable;
//   5. the pages are written in place and the files flushed; the replacements
//      are renamed over their targets and the directory flushed;
//   6. the journal is removed.
// RecoverJournal(dir) replays a complete journal (steps 5 and 6 again; they are
// idempotent) and removes an incomplete one, so after a crash at any point the
// files are as they were before the commit or as they are after it.
//
// Who recovers: every TKeyedFile::Open recovers its directory before it opens
// anything. Any other reader of a file that takes part in transactions (the
// schedule, an organization's ORG.DAT) calls RecoverJournal on its directory
// before it reads.
//
// Example, applying one game (keyed files flushed together with files that
// are rewritten whole):
//
//   TFileTransaction txn(orgDir);
//   if (!plyrOff.FlushInto(txn) || !status.FlushInto(txn)) ...refuse;
//   // SCHEDULE.ORG written completely to SCHEDULE.$$$ beforehand:
//   txn.ReplaceFile(orgDir + "/SCHEDULE.ORG", orgDir + "/SCHEDULE.$$$");
//   // a keyed file rewritten whole (ORG.DAT with ORG.I00) is built in a
//   // staging folder below the directory, so its index names do not clash:
//   txn.ReplaceFile(orgDir + "/ORG.DAT", orgDir + "/ORG.NEW/ORG.DAT");
//   txn.ReplaceFile(orgDir + "/ORG.I00", orgDir + "/ORG.NEW/ORG.I00");
//   if (txn.Commit() != 0 && !txn.Durable()) ...nothing changed;
//
// A path may take part in page writes or in a replacement, not both, and
// every path must lie inside the transaction's directory. At replay a
// replacement whose source is gone counts as done only when its target is the
// committed file; otherwise recovery fails and the journal stays. So after a
// Commit that failed but is Durable() the sources must stay until
// RecoverJournal has run, and a staging folder is cleared only after a
// successful RecoverJournal of its directory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kt {

// The journal's name inside its directory.
inline constexpr const char* kJournalFileName = "KTFILES.JNL";

class TFileTransaction {
 public:
  // A transaction over files of `dir`.
  explicit TFileTransaction(const std::string& dir);
  // A transaction that was never committed changes nothing.
  ~TFileTransaction();
  TFileTransaction(const TFileTransaction&) = delete;
  TFileTransaction& operator=(const TFileTransaction&) = delete;

  const std::string& Dir() const { return dir_; }

  // Adds a page write: `size` bytes of `data` (copied now) at `offset` of
  // `path`; the file is created when it is missing at commit. Writes that
  // continue the previous one in the same file are joined.
  void AddWrite(const std::string& path, std::int64_t offset, const void* data,
                std::size_t size);

  // Adds a whole-file replacement: at commit `source` is renamed over
  // `target`. REQUIRES: `source` is complete and stays unchanged until Commit.
  void ReplaceFile(const std::string& target, const std::string& source);

  // `done` runs once Commit has finished, with true when every change landed.
  // Owners of staged pages use it to mark them clean, or failed.
  void OnCommitted(std::function<void(bool)> done);

  bool Empty() const { return entries_.empty(); }

  // Makes every change land together (see the top of this file). 0 on success,
  // else a DOS-style error code (5 for a path outside the directory or in both
  // kinds of change, 2 for a missing replacement). A transaction commits once.
  std::uint16_t Commit();

  // True when Commit got as far as a complete journal on the disk: even when
  // it then failed, the change is there after the next recovery. A failure
  // past that point is first retried by a recovery; Commit answers an error
  // only when the change is still incomplete.
  bool Durable() const { return durable_; }

 private:
  struct Entry {
    std::uint8_t kind;
    std::string path;    // relative to dir_
    std::string source;  // replacements: relative source path
    std::int64_t offset = 0;
    std::size_t lengthPos = 0;  // writes: where the length sits in image_
    std::size_t dataPos = 0;    // writes: where the data starts in image_
    std::size_t length = 0;
    std::uint64_t inode = 0;  // replacements: the source when committed
    std::uint64_t size = 0;
  };

  bool Relative(const std::string& path, std::string& rel);

  std::string dir_;
  std::string dirAbs_;
  std::string lastPath_, lastRel_;  // the last path made relative
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> image_;  // the journal as it will be written
  std::vector<std::function<void(bool)>> done_;
  std::uint16_t error_ = 0;
  bool committed_ = false;
  bool durable_ = false;
};

// Replays a complete journal of `dir` and removes an incomplete one; 0 when
// there is none or it was dealt with, else a DOS-style error code (the
// journal then stays for the next try).
std::uint16_t RecoverJournal(const std::string& dir);

}  // namespace kt
