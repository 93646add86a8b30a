#include "platform/journal.h"

// Journal file KTFILES.JNL (little-endian): one frame after another, each:
//   header, 16 bytes: magic "KTJRNL01" (8), entry count (u32), length of the
//     whole frame (u32; 0 = the frame fills the file)
//   entries, each:
//     kind (u8): 1 page write, 2 whole-file replacement, 3 new size
//     path length (u16), path (relative to the journal's folder, '/' between parts)
//     kind 1: offset (u64), length (u32), then length bytes of data
//     kind 2: source path length (u16), source path, the source's inode
//       number (u64) and size (u64) when it was committed
//     kind 3: the file's new size (u64), set after the page writes
//   trailer, 16 bytes: magic "KTCOMMIT" (8), length of the frame before the
//     trailer (u32), CRC-32 of the frame before the trailer (u32)
// A frame is complete when the trailer is there, its length and checksum
// match, and the entries fill exactly the space before it. The frames up to
// the first one that is not complete are the committed ones.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/binary.h"
#include "platform/files.h"
#include "platform/journal_frames.h"
#include "platform/raw_file.h"

namespace kt {
namespace fs = std::filesystem;
using namespace journal_detail;

// The journal this process keeps appending to in a folder: its frames are
// all written in place but not yet flushed. Known by its inode, its size
// and its last checksum, so that a journal left by another writer is
// recovered instead.
struct TLiveLog {
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::uint32_t lastCrc = 0;
  std::set<std::string> paths;  // files written by its frames
  // Kept open between commits; used only while the journal's path still
  // names the same inode.
  std::shared_ptr<TRawFile> file;
};

namespace {

constexpr std::size_t kComparePage = 4096;
// A live log is flushed into its files and removed once it holds this much.
constexpr std::uint64_t kCheckpointBytes = std::uint64_t{4} << 20;
constexpr std::size_t kMaxJoined = std::size_t{1} << 30;

using FileMap = std::map<std::string, std::unique_ptr<TRawFile>>;

// Writes one frame's pages in place, then its new sizes; no flush.
std::uint16_t WriteFrame(const std::string& dir, const std::vector<TJournalChange>& changes,
                         FileMap& files) {
  for (std::uint8_t kind : {kWrite, kSetSize}) {
    for (const TJournalChange& c : changes) {
      if (c.kind != kind) continue;
      auto& f = files[c.path];
      if (!f) {
        f = std::make_unique<TRawFile>();
        if (std::uint16_t e = f->Open(Join(dir, c.path), TRawFile::kOpenAlways)) return e;
      }
      if (kind == kSetSize) {
        if (f->Size() != c.offset && !f->Truncate(c.offset)) return f->LastError();
      } else if (f->WriteAt(c.offset, c.data, c.length) != static_cast<std::int64_t>(c.length)) {
        return f->LastError() ? f->LastError() : TRawFile::kWriteFault;
      }
    }
  }
  return 0;
}

std::uint16_t SyncFiles(FileMap& files) {
  for (auto& [path, f] : files) {
    if (!f->Sync()) return f->LastError();
  }
  files.clear();
  return 0;
}

// Renames the replacements of a frame and flushes the folder.
std::uint16_t RenameFrame(const std::string& dir, const std::vector<TJournalChange>& changes) {
  bool renamed = false;
  for (const TJournalChange& c : changes) {
    if (c.kind != kReplace) continue;
    std::string source = Join(dir, c.source);
    std::string target = Join(dir, c.path);
    std::uint64_t inode, size;
    if (!Identity(source, inode, size) || inode != c.inode || size != c.size) {
      // Renamed before: the target is the committed file. Anything else means
      // the committed file is lost; the journal stays.
      if (Identity(target, inode, size) && inode == c.inode && size == c.size) continue;
      return TRawFile::kFileNotFound;
    }
    if (std::uint16_t e = RawRename(source, target)) return e;
    renamed = true;
  }
  if (renamed) {
    if (std::uint16_t e = RawSyncDir(dir)) return e;
  }
  return 0;
}

// Writes the pages in place, flushes the files, renames the replacements.
std::uint16_t Apply(const std::string& dir, const std::vector<std::vector<TJournalChange>>& frames) {
  FileMap files;
  for (const auto& frame : frames) {
    if (std::uint16_t e = WriteFrame(dir, frame, files)) return e;
  }
  if (std::uint16_t e = SyncFiles(files)) return e;
  for (const auto& frame : frames) {
    if (std::uint16_t e = RenameFrame(dir, frame)) return e;
  }
  return 0;
}

// Exclusive lock on a folder for the life of the object.
class DirLock {
 public:
  explicit DirLock(const std::string& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = TRawFile::DosError(errno);
      if (error_ == TRawFile::kFileNotFound) error_ = TRawFile::kPathNotFound;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = TRawFile::DosError(errno);
        return;
      }
    }
  }
  ~DirLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;
  std::uint16_t error() const { return error_; }

 private:
  int fd_ = -1;
  std::uint16_t error_ = 0;
};


// SetJournalReader: nothing of a folder is written.

std::map<std::string, TLiveLog>& LiveLogs() {
  static std::map<std::string, TLiveLog> logs;
  return logs;
}

void ForgetLog(const std::string& dir) { LiveLogs().erase(dir); }

// At a normal exit every live log is flushed into its files and removed.
void CheckpointAtExit() {
  std::vector<std::string> dirs;
  for (const auto& [dir, log] : LiveLogs()) dirs.push_back(dir);
  for (const std::string& dir : dirs) CheckpointJournal(dir);
}

// The live log of `dir` when the journal there is still exactly it.
TLiveLog* FindLiveLog(const std::string& dir) {
  auto it = LiveLogs().find(dir);
  if (it == LiveLogs().end()) return nullptr;
  std::uint64_t inode, size;
  const std::string path = Join(dir, kJournalFileName);
  if (Identity(path, inode, size) && inode == it->second.inode && size == it->second.size &&
      size >= kTrailerSize) {
    TRawFile opened;
    TRawFile* f = it->second.file && it->second.file->IsOpen() ? it->second.file.get() : nullptr;
    if (f == nullptr && opened.Open(path, TRawFile::kRead) == 0) f = &opened;
    std::uint8_t trailer[kTrailerSize];
    if (f != nullptr &&
        f->ReadAt(static_cast<std::int64_t>(size - kTrailerSize), trailer, kTrailerSize) ==
            static_cast<std::int64_t>(kTrailerSize) &&
        LoadU32(trailer + 12) == it->second.lastCrc)
      return &it->second;
  }
  LiveLogs().erase(it);
  return nullptr;
}

// REQUIRES: the folder is locked.
std::uint16_t RecoverLocked(const std::string& dir);

// Flushes the files of the live log, then removes its journal.
// REQUIRES: the folder is locked and `log` is its live log.
std::uint16_t CheckpointLocked(const std::string& dir, TLiveLog& log) {
  for (const std::string& rel : log.paths) {
    TRawFile f;
    const std::uint16_t e = f.Open(Join(dir, rel), TRawFile::kReadWrite);
    if (e == TRawFile::kFileNotFound || e == TRawFile::kPathNotFound) continue;  // removed since
    if (e) return e;
    if (!f.Sync()) return f.LastError();
  }
  ForgetLog(dir);
  if (std::uint16_t e = RawRemove(Join(dir, kJournalFileName))) return e;
  return RawSyncDir(dir);
}

// REQUIRES: the folder is locked.
std::uint16_t RecoverLocked(const std::string& dir) {
  std::string path = Join(dir, kJournalFileName);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    ForgetLog(dir);
    return 0;
  }
  if (TLiveLog* log = FindLiveLog(dir)) return CheckpointLocked(dir, *log);
  std::vector<std::uint8_t> bytes;
  {
    TRawFile f;
    if (std::uint16_t e = f.Open(path, TRawFile::kRead)) return e == TRawFile::kFileNotFound ? 0 : e;
    std::int64_t size = f.Size();
    if (size < 0) return f.LastError();
    bytes.resize(static_cast<std::size_t>(size));
    if (f.ReadAt(0, bytes.data(), bytes.size()) != size) return TRawFile::kReadFault;
  }
  ForgetLog(dir);
  if (std::uint16_t e = Apply(dir, ParseLog(bytes))) return e;
  if (std::uint16_t e = RawRemove(path)) return e;
  return RawSyncDir(dir);
}

}  // namespace

TFileTransaction::TFileTransaction(const std::string& dir) : dir_(dir.empty() ? "." : dir) {
  std::error_code ec;
  dirAbs_ = fs::absolute(dir_, ec).lexically_normal().string();
  while (dirAbs_.size() > 1 && dirAbs_.back() == '/') dirAbs_.pop_back();
  image_.assign(kHeaderSize, 0);
  std::memcpy(image_.data(), kMagic, 8);
}

TFileTransaction::~TFileTransaction() = default;

bool TFileTransaction::Relative(const std::string& path, std::string& rel) {
  if (!lastPath_.empty() && path == lastPath_) {
    rel = lastRel_;
    return true;
  }
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec).lexically_normal();
  rel = abs.lexically_relative(dirAbs_).generic_string();
  if (ec || !SafeRelative(rel) || rel == "." || rel == kJournalFileName) {
    error_ = TRawFile::kAccessDenied;
    return false;
  }
  lastPath_ = path;
  lastRel_ = rel;
  return true;
}

void TFileTransaction::AddWrite(const std::string& path, std::int64_t offset, const void* data,
                                std::size_t size) {
  if (committed_ || size == 0) return;
  std::string rel;
  if (!Relative(path, rel)) return;
  if (offset < 0) {
    error_ = TRawFile::kWriteFault;
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!entries_.empty()) {
    Entry& last = entries_.back();
    if (last.kind == kWrite && last.path == rel &&
        last.offset + static_cast<std::int64_t>(last.length) == offset &&
        last.length + size <= kMaxJoined) {
      image_.insert(image_.end(), bytes, bytes + size);
      last.length += size;
      std::uint8_t* p = image_.data() + last.lengthPos;
      StoreU32(p, static_cast<std::uint32_t>(last.length));
      return;
    }
  }
  while (size > kMaxJoined) {  // keep every entry's length within 32 bits
    AddWrite(path, offset, bytes, kMaxJoined);
    offset += static_cast<std::int64_t>(kMaxJoined);
    bytes += kMaxJoined;
    size -= kMaxJoined;
  }
  Entry e;
  e.kind = kWrite;
  e.path = rel;
  e.offset = offset;
  image_.push_back(kWrite);
  PutText(image_, rel);
  PutU64(image_, static_cast<std::uint64_t>(offset));
  e.lengthPos = image_.size();
  PutU32(image_, static_cast<std::uint32_t>(size));
  e.dataPos = image_.size();
  e.length = size;
  image_.insert(image_.end(), bytes, bytes + size);
  entries_.push_back(std::move(e));
}

void TFileTransaction::SetFileSize(const std::string& path, std::int64_t size) {
  if (committed_) return;
  Entry e;
  e.kind = kSetSize;
  if (!Relative(path, e.path)) return;
  if (size < 0) {
    error_ = TRawFile::kWriteFault;
    return;
  }
  e.offset = size;
  image_.push_back(kSetSize);
  PutText(image_, e.path);
  PutU64(image_, static_cast<std::uint64_t>(size));
  entries_.push_back(std::move(e));
}

void TFileTransaction::WriteWhole(const std::string& path, std::string_view contents) {
  if (committed_) return;
  std::string old;
  {
    TRawFile f;
    if (f.Open(path, TRawFile::kRead) == 0) {
      const std::int64_t size = f.Size();
      if (size > 0) {
        old.resize(static_cast<std::size_t>(size));
        if (f.ReadAt(0, old.data(), old.size()) != size) old.clear();
      }
    }
  }
  const std::string target = ResolvePathNoCase(path).string();
  for (std::size_t at = 0; at < contents.size(); at += kComparePage) {
    const std::size_t n = std::min(kComparePage, contents.size() - at);
    if (at + n <= old.size() && std::memcmp(old.data() + at, contents.data() + at, n) == 0)
      continue;
    AddWrite(target, static_cast<std::int64_t>(at), contents.data() + at, n);
  }
  if (old.size() != contents.size() || contents.empty())
    SetFileSize(target, static_cast<std::int64_t>(contents.size()));
}

void TFileTransaction::ReplaceFile(const std::string& target, const std::string& source) {
  if (committed_) return;
  Entry e;
  e.kind = kReplace;
  if (!Relative(target, e.path) || !Relative(source, e.source)) return;
  if (e.path == e.source) {
    error_ = TRawFile::kAccessDenied;
    return;
  }
  entries_.push_back(std::move(e));
}

void TFileTransaction::OnCommitted(std::function<void(bool)> done) {
  done_.push_back(std::move(done));
}

std::uint16_t TFileTransaction::Commit() {
  if (committed_) return TRawFile::kAccessDenied;
  committed_ = true;
  if (JournalReader()) error_ = TRawFile::kAccessDenied;
  auto finish = [this](std::uint16_t code) {
    for (auto& done : done_) done(code == 0);
    done_.clear();
    return code;
  };
  if (error_) return finish(error_);
  if (entries_.empty()) return finish(0);

  // A path is either written or replaced; a replacement's source is no target.
  std::set<std::string> written, replaced;
  for (const Entry& e : entries_) {
    if (e.kind == kWrite || e.kind == kSetSize) written.insert(e.path);
  }
  for (const Entry& e : entries_) {
    if (e.kind != kReplace) continue;
    if (written.count(e.path) || written.count(e.source) || replaced.count(e.path) ||
        replaced.count(e.source))
      return finish(TRawFile::kAccessDenied);
    replaced.insert(e.path);
    replaced.insert(e.source);
  }

  DirLock lock(dirAbs_);
  if (lock.error()) return finish(lock.error());
  // Page writes are appended to the live log; replacements go through a
  // journal of their own, after the log has been flushed and removed.
  TLiveLog* live = replaced.empty() ? FindLiveLog(dirAbs_) : nullptr;
  if (live == nullptr) {
    if (std::uint16_t e = RecoverLocked(dirAbs_)) return finish(e);
  }
  if (replaced.empty()) return finish(Append(live));

  // Replacements go behind the page writes: they are applied after them.
  for (Entry& e : entries_) {
    if (e.kind != kReplace) continue;
    std::string source = Join(dirAbs_, e.source);
    TRawFile src;
    if (std::uint16_t err = src.Open(source, TRawFile::kRead)) return finish(err);
    if (!src.Sync()) return finish(src.LastError());
    std::uint64_t inode, size;
    if (!Identity(source, inode, size)) return finish(TRawFile::kFileNotFound);
    image_.push_back(kReplace);
    PutText(image_, e.path);
    PutText(image_, e.source);
    PutU64(image_, inode);
    PutU64(image_, size);
    e.inode = inode;
    e.size = size;
  }

  StoreU32(image_.data() + 8, static_cast<std::uint32_t>(entries_.size()));
  std::size_t bodyEnd = image_.size();
  image_.insert(image_.end(), kCommitMagic, kCommitMagic + 8);
  PutU32(image_, static_cast<std::uint32_t>(bodyEnd));
  PutU32(image_, Crc32(image_.data(), bodyEnd));

  std::string journal = Join(dirAbs_, kJournalFileName);
  std::uint16_t err = 0;
  bool written_whole = false;
  {
    TRawFile j;
    err = j.Open(journal, TRawFile::kCreate);
    if (!err) {
      if (j.WriteAt(0, image_.data(), image_.size()) != static_cast<std::int64_t>(image_.size())) {
        err = j.LastError() ? j.LastError() : TRawFile::kWriteFault;
      } else {
        written_whole = true;
        if (!j.Sync()) err = j.LastError();
      }
    }
  }
  if (!err) err = RawSyncDir(dirAbs_);
  if (err) {
    // Not durable yet: take the journal back. A whole journal that cannot be
    // removed will be replayed, so the change counts as made.
    if (RawRemove(journal) != 0 && written_whole) {
      durable_ = true;
      return finish(RecoverLocked(dirAbs_) == 0 ? 0 : err);
    }
    return finish(err);
  }
  durable_ = true;

  std::vector<TJournalChange> changes = Changes();
  std::uint16_t applied = Apply(dirAbs_, {changes});
  if (!applied) applied = RawRemove(journal);
  // Durable but not complete: recovery finishes it at once when it can,
  // else at the next open; the journal and every source stay until then.
  if (applied) return finish(RecoverLocked(dirAbs_) == 0 ? 0 : applied);
  // Should the removal be lost in a crash, the journal replays the same bytes
  // again (the next commit's folder flush makes it final), so a failure of
  // this flush does not fail the commit.
  RawSyncDir(dirAbs_);
  return finish(0);
}

std::vector<TJournalChange> TFileTransaction::Changes() const {
  std::vector<TJournalChange> changes;
  changes.reserve(entries_.size());
  for (const Entry& e : entries_) {
    TJournalChange c;
    c.kind = e.kind;
    c.path = e.path;
    c.source = e.source;
    c.offset = e.offset;
    if (e.kind == kWrite) {
      c.data = image_.data() + e.dataPos;
      c.length = e.length;
    } else {
      c.inode = e.inode;
      c.size = e.size;
    }
    changes.push_back(std::move(c));
  }
  return changes;
}

std::uint16_t TFileTransaction::Append(TLiveLog* live) {
  StoreU32(image_.data() + 8, static_cast<std::uint32_t>(entries_.size()));
  StoreU32(image_.data() + 12, static_cast<std::uint32_t>(image_.size() + kTrailerSize));
  const std::size_t bodyEnd = image_.size();
  const std::uint32_t crc = Crc32(image_.data(), bodyEnd);
  image_.insert(image_.end(), kCommitMagic, kCommitMagic + 8);
  PutU32(image_, static_cast<std::uint32_t>(bodyEnd));
  PutU32(image_, crc);

  // The frame goes at the end of the log: one flush, and one of the folder
  // when the log is new.
  const std::string journal = Join(dirAbs_, kJournalFileName);
  const bool fresh = live == nullptr;
  const std::int64_t at = fresh ? 0 : static_cast<std::int64_t>(live->size);
  std::uint16_t err = 0;
  bool writtenWhole = false;
  bool takenBack = false;
  // FindLiveLog found the path naming the kept file's inode, under the lock.
  std::shared_ptr<TRawFile> kept = fresh ? nullptr : live->file;
  std::shared_ptr<TRawFile> file =
      kept && kept->IsOpen() ? std::move(kept) : std::make_shared<TRawFile>();
  {
    TRawFile& j = *file;
    if (!j.IsOpen()) err = j.Open(journal, fresh ? TRawFile::kCreate : TRawFile::kReadWrite);
    if (!err) {
      if (j.WriteAt(at, image_.data(), image_.size()) != static_cast<std::int64_t>(image_.size())) {
        err = j.LastError() ? j.LastError() : TRawFile::kWriteFault;
      } else {
        writtenWhole = true;
        if (!j.Sync()) err = j.LastError();
      }
      if (err && !fresh) takenBack = j.Truncate(at);
    }
  }
  if (!err && fresh) err = RawSyncDir(dirAbs_);
  if (err) {
    // Not durable yet: take the frame back. A whole frame that stays will be
    // replayed, so the change counts as made.
    if (fresh) takenBack = RawRemove(journal) == 0;
    if (!takenBack && writtenWhole) {
      durable_ = true;
      return RecoverLocked(dirAbs_) == 0 ? 0 : err;
    }
    if (!takenBack) ForgetLog(dirAbs_);  // a torn tail: recovered by the next commit
    return err;
  }
  durable_ = true;

  static const bool exitCheckpoint = std::atexit(CheckpointAtExit) == 0;
  (void)exitCheckpoint;
  TLiveLog& log = LiveLogs()[dirAbs_];
  std::uint64_t inode = 0, size = 0;
  Identity(journal, inode, size);
  log.inode = inode;
  log.size = static_cast<std::uint64_t>(at) + image_.size();
  log.lastCrc = crc;
  log.file = std::move(file);
  const std::vector<TJournalChange> changes = Changes();
  for (const TJournalChange& c : changes) log.paths.insert(c.path);
  FileMap files;
  if (WriteFrame(dirAbs_, changes, files) != 0 || size != log.size) {
    // Durable but not in place: recovery finishes it at once when it can.
    files.clear();
    ForgetLog(dirAbs_);
    const std::uint16_t e = RecoverLocked(dirAbs_);
    return e == 0 ? 0 : (err = e);
  }
  files.clear();
  // In place and durable; the files are flushed at the next checkpoint.
  if (log.size >= kCheckpointBytes) CheckpointLocked(dirAbs_, log);
  return 0;
}

std::uint16_t RecoverJournal(const std::string& dir) {
  const std::string d = NormalDir(dir);
  // A reader leaves the journal to a writer.
  if (JournalReader()) return ReadCommittedInSession(d);
  std::error_code ec;
  if (!fs::exists(fs::path(d) / kJournalFileName, ec)) return 0;
  DirLock lock(d);
  if (lock.error()) return lock.error();
  // This process's own log is in place already.
  if (FindLiveLog(d) != nullptr) return 0;
  return RecoverLocked(d);
}

std::uint16_t CheckpointJournal(const std::string& dir) {
  const std::string d = NormalDir(dir);
  std::error_code ec;
  if (!fs::exists(fs::path(d) / kJournalFileName, ec)) return 0;
  if (JournalReader()) return TRawFile::kAccessDenied;
  DirLock lock(d);
  if (lock.error()) return lock.error();
  return RecoverLocked(d);
}

}  // namespace kt
