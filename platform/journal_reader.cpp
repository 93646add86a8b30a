#include "platform/journal.h"

// The reader's side of the journal: a reader process never replays, flushes
// or removes a journal; inside a session it sees each folder as the
// journal's complete frames leave it, under the folder's shared lock.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/journal_frames.h"
#include "platform/raw_file.h"

namespace kt {
using namespace journal_detail;

namespace {

bool reader = false;

// A reader's session: every folder read so far, locked shared, and the files
// of their journals as a recovery would leave them, by absolute path.
struct TReadState {
  std::map<std::string, int> folders;  // folder -> its locked descriptor
  std::map<std::string, std::uint16_t> errors;  // every folder tried -> 0 or its error
  std::map<std::string, std::string> contents;
  std::string failure;
};
TReadState* readState = nullptr;

const std::string* CommittedContents(const std::string& path) {
  if (readState == nullptr) return nullptr;
  auto it = readState->contents.find(path);
  return it == readState->contents.end() ? nullptr : &it->second;
}

// The bytes of a file on the disk; missing: empty.
std::uint16_t ReadDiskFile(const std::string& path, std::string& out) {
  const std::uint16_t e = ReadRawFile(path, out);
  return e == TRawFile::kFileNotFound ? 0 : e;
}

// Waits, within bounds, for a shared lock on the folder.
std::uint16_t LockShared(int fd) {
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return TRawFile::DosError(errno);
    if (waited >= TJournalReadSession::kLockWaitMs) return TRawFile::kAccessDenied;
    ::usleep(10000);
    waited += 10;
  }
}

// The committed state of `dir` into the session: its files as the frames of
// its journal leave them (all in memory).
std::uint16_t ReadCommittedLocked(const std::string& dir,
                                  std::map<std::string, std::string>& contents) {
  std::string bytes;
  if (std::uint16_t e = ReadDiskFile(Join(dir, kJournalFileName), bytes)) return e;
  if (bytes.empty()) return 0;
  const std::vector<std::uint8_t> log(bytes.begin(), bytes.end());
  std::map<std::string, std::string> files;  // relative path -> contents
  auto file = [&](const std::string& rel, std::uint16_t& err) -> std::string& {
    auto it = files.find(rel);
    if (it != files.end()) return it->second;
    std::string& out = files[rel];
    if (std::uint16_t e = ReadDiskFile(Join(dir, rel), out)) err = e;
    return out;
  };
  for (const auto& frame : ParseLog(log)) {
    std::uint16_t err = 0;
    for (std::uint8_t kind : {kWrite, kSetSize}) {
      for (const TJournalChange& c : frame) {
        if (c.kind != kind) continue;
        std::string& b = file(c.path, err);
        const auto at = static_cast<std::size_t>(c.offset);
        if (kind == kSetSize) {
          b.resize(at);
        } else {
          if (b.size() < at + c.length) b.resize(at + c.length);
          std::memcpy(b.data() + at, c.data, c.length);
        }
      }
    }
    for (const TJournalChange& c : frame) {
      if (c.kind != kReplace) continue;
      const std::string source = Join(dir, c.source);
      std::uint64_t inode, size;
      if (Identity(source, inode, size) && inode == c.inode && size == c.size) {
        std::string& b = files[c.path];
        if (std::uint16_t e = ReadDiskFile(source, b)) err = e;
      } else if (Identity(Join(dir, c.path), inode, size) && inode == c.inode &&
                 size == c.size) {
        files.erase(c.path);  // renamed before: the file on the disk is it
      } else {
        return TRawFile::kFileNotFound;  // the committed file is lost
      }
    }
    if (err) return err;
  }
  for (auto& [rel, b] : files) contents[Join(dir, rel)] = std::move(b);
  return 0;
}

std::uint16_t ReadCommitted(const std::string& dir) {
  TReadState& st = *readState;
  if (auto it = st.errors.find(dir); it != st.errors.end()) return it->second;
  std::uint16_t err = 0;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // No folder, no journal: what is looked for in it is missing anyway.
    if (errno == ENOENT || errno == ENOTDIR) return st.errors[dir] = 0;
    err = TRawFile::DosError(errno);
  } else {
    st.folders[dir] = fd;
    err = LockShared(fd);
    if (err == TRawFile::kAccessDenied && st.failure.empty())
      st.failure = dir + ": a writer holds it locked";
    if (!err) err = ReadCommittedLocked(dir, st.contents);
  }
  st.errors[dir] = err;
  if (err && st.failure.empty())
    st.failure = "cannot read " + Join(dir, kJournalFileName) + " (DOS error " +
                 std::to_string(err) + ")";
  return err;
}

}  // namespace

namespace journal_detail {

std::uint16_t ReadCommittedInSession(const std::string& dir) {
  return readState ? ReadCommitted(dir) : 0;
}

}  // namespace journal_detail

void SetJournalReader(bool on) {
  reader = on;
  SetReadOverlay(on ? &CommittedContents : nullptr);
}

bool JournalReader() { return reader; }

TJournalReadSession::TJournalReadSession() {
  if (readState != nullptr) return;
  readState = new TReadState;
  outer_ = true;
}

TJournalReadSession::~TJournalReadSession() {
  if (!outer_) return;
  for (const auto& [dir, fd] : readState->folders) ::close(fd);
  delete readState;
  readState = nullptr;
}

const std::string& TJournalReadSession::Failure() const {
  static const std::string none;
  return readState ? readState->failure : none;
}

}  // namespace kt
