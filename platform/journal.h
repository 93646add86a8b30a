#pragma once
// Group commit: a set of file changes that reaches the disk whole or not at all.
//
// A transaction collects changes to files of one directory (the journal's
// directory, or folders below it):
//   - page writes: bytes at an offset of a file (the changed records and pages
//     of keyed files; TKeyedFile::FlushInto adds them), and new sizes of such
//     files (WriteWhole rewrites a file through the journal with only the
//     pages that changed);
//   - whole-file replacements: a complete new file, written and closed by the
//     caller under a temporary name, renamed over its target.
//
// A commit of page writes only is a frame appended to the folder's live log
// KTFILES.JNL, under a lock (flock) against other committers:
//   1. a journal that is not this process's live log (left by a crash or by
//      another program) is recovered first;
//   2. the frame (every page image, then a trailer with its length and a
//      checksum) is appended and flushed; a new log flushes the folder too.
//      From here on the change is durable;
//   3. the pages are written in place, not flushed: every reader sees them,
//      and a crash replays the log.
// Once the log holds 4 MB it is checkpointed: its files are flushed and it is
// removed. A commit with replacements checkpoints the live log first, then:
// flushes every replacement's new file, writes a journal of its own with the
// pages and replacements and flushes it with the folder (durable from here),
// writes the pages in place and flushes the files, renames the replacements,
// flushes the folder and removes the journal.
// RecoverJournal(dir) replays every complete frame in order (all steps are
// idempotent), syncs the files and removes the journal, so after a crash at
// any point the files are as they were before a commit or as they are after
// it. Frames of a live log are replayed only while nothing else has changed
// their files, so whoever changes a file of such a folder outside a
// transaction calls CheckpointJournal first (ReplaceFileAtomically, replacing
// streams and removed temporary files do).
//
// Who recovers: every TKeyedFile::Open recovers its directory before it opens
// anything. Any other reader of a file that takes part in transactions (the
// schedule, an organization's ORG.DAT) calls RecoverJournal on its directory
// before it reads.
//
// A reader process (one that only reads these folders, beside a writer that
// may be running) calls SetJournalReader first. Then nothing writes a
// folder: RecoverJournal leaves a journal where it is, CheckpointJournal
// refuses when there is one and so does Commit. Within a TJournalReadSession
// RecoverJournal takes a shared lock on the folder instead (held until the
// session ends, so no commit lands in between) and reads the committed frames
// of its journal, live or left over, into memory: files opened for reading
// see the files as a recovery would leave them.
//
// Example, applying one game (keyed files flushed together with files that
// are rewritten whole):
//
//   TFileTransaction txn(orgDir);
//   if (!plyrOff.FlushInto(txn) || !status.FlushInto(txn)) ...refuse;
//   txn.WriteWhole(orgDir + "/SCHEDULE.ORG", schedule.StoredForm());
//   // a keyed file rewritten whole (ORG.DAT with ORG.I00) is built in a
//   // staging folder below the directory, then read back:
//   txn.WriteWhole(orgDir + "/ORG.DAT", builtOrgDat);
//   txn.WriteWhole(orgDir + "/ORG.I00", builtOrgIndex);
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
#include <string_view>
#include <vector>

namespace kt {

// The journal's name inside its directory.
inline constexpr const char* kJournalFileName = "KTFILES.JNL";

struct TJournalChange;
struct TLiveLog;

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

  // Sets the size of `path` (a file of page writes) after its page writes.
  void SetFileSize(const std::string& path, std::int64_t size);
  // Adds the page writes and the size that turn the file at `path` (missing
  // or not) into `contents`: only the 4 KB pages that differ go into the
  // journal, so a file rewritten whole costs what changed in it.
  void WriteWhole(const std::string& path, std::string_view contents);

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
  // The entries as the journal's changes (pointing into image_).
  std::vector<TJournalChange> Changes() const;
  // Commits page writes as a frame appended to the folder's live log
  // (nullptr: a new log). REQUIRES: the folder is locked.
  std::uint16_t Append(TLiveLog* live);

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
// journal then stays for the next try). This process's own live log is left
// as it is: its frames are in place already.
std::uint16_t RecoverJournal(const std::string& dir);
// As RecoverJournal, and this process's live log of `dir` is flushed into its
// files and removed too. Whoever changes, replaces or removes a file of such
// a folder outside a transaction calls it first, so that no log frame is
// ever replayed over a newer file.
std::uint16_t CheckpointJournal(const std::string& dir);

// Makes this process a reader (see the top of this file).
void SetJournalReader(bool reader);
bool JournalReader();

// One committed state of every folder a reader reads while it lives: the
// first RecoverJournal of a folder locks it against commits and reads its
// journal. A session made inside another one is part of it; without a
// reader they change nothing.
class TJournalReadSession {
 public:
  // The longest wait for a writer's commit to end, in milliseconds.
  static constexpr int kLockWaitMs = 20000;

  TJournalReadSession();
  ~TJournalReadSession();
  TJournalReadSession(const TJournalReadSession&) = delete;
  TJournalReadSession& operator=(const TJournalReadSession&) = delete;

  // The first folder that could not be read, and what failed; empty when
  // every folder was read.
  const std::string& Failure() const;

 private:
  bool outer_ = false;  // the session that holds the folders
};

}  // namespace kt
