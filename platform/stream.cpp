// Object stream form: a stored object is its registration number (u16)
// followed by the fields its Store writes; the number 0 stands for no object.
// Typed fields use the forms of platform/binary.h (little-endian).

#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>
#include <typeindex>

#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/journal.h"
#include "platform/raw_file.h"

namespace kt {

namespace detail {
// Registers the platform's own persistent types (platform/collection.cpp).
void RegisterBuiltInTypes();
}  // namespace detail

namespace {

// Maps registrations both ways: reading needs the factory for a number, writing needs the number
// for a type. RegisterType fills the first two maps together, so they describe the same pairs.
struct Registry {
  struct Entry {
    std::type_index type;
    StreamFactory factory;
  };
  std::map<std::uint16_t, Entry> byNumber;
  std::unordered_map<std::type_index, std::uint16_t> byType;
  // Types found before, by the address of their type_info (no name hashing).
  std::unordered_map<const std::type_info*, std::uint16_t> found;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void EnsureBuiltIns() {
  static bool done = false;
  if (done) return;
  // Set before the call because RegisterType itself comes back through here; setting it afterwards
  // would recurse without end.
  done = true;
  detail::RegisterBuiltInTypes();
}

const Registry::Entry* FindEntry(std::uint16_t number) {
  EnsureBuiltIns();
  const Registry& r = TheRegistry();
  auto it = r.byNumber.find(number);
  return it == r.byNumber.end() ? nullptr : &it->second;
}

// Counts one level of nesting for as long as it lives, so the depth is restored on any way out of
// the factory, an exception included.
struct DepthGuard {
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  int& depth_;
};

}  // namespace

int DosCodeFromErrno(int err, const std::filesystem::path& path, int fallback) {
  switch (err) {
    case ENOENT: {
      if (path.empty()) return dosFileNotFound;
      std::filesystem::path dir = path.parent_path();
      // A bare file name has an empty parent, which means the current directory.
      if (dir.empty()) dir = ".";
      std::error_code ec;
      // The error_code form does not throw; a directory that cannot be examined counts as missing
      // and gives 3.
      return std::filesystem::is_directory(dir, ec) ? dosFileNotFound : dosPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return dosAccessDenied;
    case EBADF:
      return dosInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dosWriteFault;
    default:
      return fallback;
  }
}

void TObject::Store(TStream&) const { RunError(211, "TObject::Store"); }

void RegisterType(std::uint16_t number, const std::type_info& type, StreamFactory factory) {
  EnsureBuiltIns();
  Registry& r = TheRegistry();
  const std::type_index key(type);
  auto byNumber = r.byNumber.find(number);
  auto byType = r.byType.find(key);
  // Repeating a registration is harmless and keeps the first factory, as the factories are not
  // compared.
  if (byNumber != r.byNumber.end() && byNumber->second.type == key) return;
  if (number == 0 || factory == nullptr || byNumber != r.byNumber.end() || byType != r.byType.end())
    RunError(212, "RegisterType " + std::to_string(number));
  r.byNumber.emplace(number, Registry::Entry{key, factory});
  r.byType.emplace(key, number);
}

// Looks up the address of the type_info first and falls back to type_index, since one type may
// have several type_info objects. A type without a number is not remembered, so registering it
// later still takes effect.
std::uint16_t RegistrationOf(const TObject& obj) {
  EnsureBuiltIns();
  Registry& r = TheRegistry();
  const std::type_info* type = &typeid(obj);
  if (auto hit = r.found.find(type); hit != r.found.end()) return hit->second;
  auto it = r.byType.find(std::type_index(*type));
  if (it == r.byType.end()) return 0;
  r.found.emplace(type, it->second);
  return it->second;
}

// ---- TStream ----

void TStream::Error(int code, int info) {
  status_ = code;
  errorInfo_ = info;
}

// The buffer is defined whatever happens: after a failure all count bytes are zeroed, also those a
// partly completed DoRead had already delivered. Typed readers can therefore use the value and
// leave the status check for later.
void TStream::Read(void* buffer, std::size_t count) {
  if (count == 0) return;
  if (Ok()) DoRead(buffer, count);
  if (!Ok()) std::memset(buffer, 0, count);
}

void TStream::Write(const void* data, std::size_t count) {
  if (Ok() && count > 0) DoWrite(data, count);
}

void TStream::Seek(std::int64_t pos) {
  if (!Ok()) return;
  if (pos < 0) {
    Error(stError, 0);
    return;
  }
  DoSeek(pos);
}

std::int64_t TStream::GetPos() {
  if (!Ok()) return -1;
  const std::int64_t pos = DoGetPos();
  // The implementation may itself fail, so the status is tested again before its answer is passed
  // on.
  return Ok() ? pos : -1;
}

std::int64_t TStream::GetSize() {
  if (!Ok()) return -1;
  const std::int64_t size = DoGetSize();
  return Ok() ? size : -1;
}

void TStream::Flush() {
  if (Ok()) DoFlush();
}

// Goes through a fixed buffer, so 10000 bytes move as 4096, 4096 and 1808. When a chunk cannot be
// read it is not written, but the chunks before it remain in this stream.
void TStream::CopyFrom(TStream& source, std::int64_t count) {
  std::uint8_t chunk[4096];
  while (count > 0 && Ok() && source.Ok()) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof chunk));
    source.Read(chunk, n);
    if (!source.Ok()) return;
    Write(chunk, n);
    count -= static_cast<std::int64_t>(n);
  }
}

std::string TStream::ReadBytes(std::size_t count) {
  if (count == 0 || !Ok()) return {};
  // Refuse before allocating when the stream cannot hold that many bytes.
  const std::int64_t size = GetSize();
  const std::int64_t pos = GetPos();
  // With size 10 and position 8, a count of 4 exceeds the 2 bytes left and is refused, so a
  // corrupt length cannot cause a huge allocation. If size or position is unknown, Read decides
  // instead.
  if (size >= 0 && pos >= 0 && static_cast<std::int64_t>(count) > size - pos) {
    Error(stReadError, dosReadFault);
    return {};
  }
  std::string s(count, '\0');
  Read(s.data(), count);
  if (!Ok()) return {};
  return s;
}

void TStream::WriteText(std::string_view s) {
  if (!Ok()) return;
  if (s.size() > 0xFFFF) {
    Error(stWriteError, 0);
    return;
  }
  WriteU16(static_cast<std::uint16_t>(s.size()));
  Write(s.data(), s.size());
}

// An unregistered type is detected before anything is written, so stPutError leaves no stray
// number in the stream. An error inside Store, however, leaves the number and the fields written
// so far.
void TStream::Put(const TObject* obj) {
  if (!Ok()) return;
  if (obj == nullptr) {
    WriteU16(0);
    return;
  }
  const std::uint16_t number = RegistrationOf(*obj);
  if (number == 0) {
    Error(stPutError, 0);
    return;
  }
  WriteU16(number);
  if (Ok()) obj->Store(*this);
}

std::unique_ptr<TObject> TStream::Get() {
  std::uint16_t number = 0;
  return GetNumbered(number);
}

// Shared by both forms of Get. The number is handed back so that the typed form can report it when
// the object turns out to have the wrong type.
std::unique_ptr<TObject> TStream::GetNumbered(std::uint16_t& number) {
  number = 0;
  if (!Ok()) return nullptr;
  number = ReadU16();
  if (!Ok() || number == 0) return nullptr;
  const Registry::Entry* entry = FindEntry(number);
  const bool accepted =
      accepted_.empty() || std::find(accepted_.begin(), accepted_.end(), number) != accepted_.end();
  // Checked before the factory runs, so no loader outside the accepted list is started, even for
  // nested objects, which come through here as well.
  if (entry == nullptr || !accepted) {
    Error(stGetError, number);
    return nullptr;
  }
  // getDepth_ counts the factories now running on this stream. The outermost object sees 0, so 256
  // levels may be active and the next one is refused.
  if (getDepth_ >= kMaxGetDepth) {
    Error(stGetError, 0);
    return nullptr;
  }
  DepthGuard guard(getDepth_);
  return entry->factory(*this);
}

// ---- TMemoryStream ----

void TMemoryStream::DoRead(void* buffer, std::size_t count) {
  // The first test protects the unsigned subtraction: at position 12 of 10 bytes, 10 - 12 would
  // wrap to a huge number and let the read pass.
  if (pos_ > data_.size() || count > data_.size() - pos_) {
    Error(stReadError, dosReadFault);
    return;
  }
  std::memcpy(buffer, data_.data() + pos_, count);
  pos_ += count;
}

void TMemoryStream::DoWrite(const void* data, std::size_t count) {
  const auto* p = static_cast<const char*>(data);
  if (pos_ == data_.size()) {
    data_.append(p, count);  // the usual case: writing at the end
  } else {
    if (pos_ > data_.size()) data_.resize(pos_, '\0');
    // Just the part inside the existing data is replaced, and the rest extends it. With 10 bytes,
    // position 8 and count 5, the overlap is 2, and putting 5 bytes in their place gives a size of
    // 13.
    const std::size_t overlap = std::min(count, data_.size() - pos_);
    data_.replace(pos_, overlap, p, count);
  }
  pos_ += count;
}

void TMemoryStream::DoSeek(std::int64_t pos) { pos_ = static_cast<std::size_t>(pos); }

// ---- TBufStream ----

namespace {

// pread/pwrite of the whole count; answers the bytes done, -1 on error (errno set).
ssize_t ReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
  std::size_t done = 0;
  auto* p = static_cast<std::uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::pread(fd, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file: the caller gets the shorter count and decides whether that is an error.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool WriteAt(int fd, const void* data, std::size_t count, std::int64_t offset) {
  std::size_t done = 0;
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (done < count) {
    const ssize_t n = ::pwrite(fd, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A write that makes no progress sets no errno of its own, so one is supplied for the
      // callers that translate it; it also keeps the loop from spinning.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in the folder durable. This is best effort: the new file is already in place, so
// a failure is not reported.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  CountedFsync(fd, true);
  ::close(fd);
}

}  // namespace

TBufStream::TBufStream(const std::filesystem::path& path, FileMode mode, std::size_t bufferSize) {
  Open(path, mode, bufferSize);
}

TBufStream::~TBufStream() { CloseFile(); }

void TBufStream::CloseFile() {
  overlayKey_.clear();
  if (fd_ >= 0) {
    // Pending bytes of a Replace stream would go to a temporary file that is about to be deleted,
    // so they are dropped. After an earlier error nothing more is written either.
    if (mode_ != FileMode::Replace && Ok()) WriteOut();
    ::close(fd_);
    fd_ = -1;
  }
  // Commit clears tempPath_ once the rename is done, so a name still held here belongs to an
  // abandoned file.
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  dirty_ = false;
  bufLen_ = 0;
}

void TBufStream::Open(const std::filesystem::path& path, FileMode mode, std::size_t bufferSize) {
  // The old file is closed while mode_ and the status still describe it, because CloseFile uses
  // both to decide on a last write. Reset then clears any error that write left, so the new file
  // starts with stOk.
  CloseFile();
  Reset();
  path_ = path;
  mode_ = mode;
  // At least one byte, since DoWrite could make no progress with an empty buffer.
  buffer_.assign(std::max<std::size_t>(bufferSize, 1), 0);
  bufStart_ = 0;
  pos_ = 0;
  fileSize_ = 0;

  int fd = -1;
  switch (mode) {
    case FileMode::Read:
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      break;
    case FileMode::ReadWrite:
      fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      break;
    case FileMode::Create:
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      break;
    case FileMode::Replace: {
      // ".<name>.<pid>-<n>.tmp" beside the target: hidden from the wildcard
      // patterns the programs list directories with.
      static unsigned counter = 0;
      const std::filesystem::path dir = path.parent_path();
      for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::filesystem::path temp =
            dir / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++) + ".tmp");
        // O_EXCL makes the call fail on an existing name rather than share it. That case moves on
        // to the next counter value, up to 100 tries; any other error ends the search.
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
          tempPath_ = temp;
        } else if (errno != EEXIST) {
          break;
        }
      }
      break;
    }
  }
  if (fd < 0) {
    // Saved first, because the directory check in DosCodeFromErrno may change errno.
    const int err = errno;
    Error(stInitError, DosCodeFromErrno(err, path));
    return;
  }
  struct stat st {};
  // Opening a directory for reading succeeds on POSIX systems, so the kind of file is checked
  // here. A temporary file already created is removed, as fd_ is not yet set.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (!tempPath_.empty()) {
      ::unlink(tempPath_.c_str());
      tempPath_.clear();
    }
    Error(stInitError, dosAccessDenied);
    return;
  }
  if (mode == FileMode::Replace) {
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  }
  fd_ = fd;
  fileSize_ = static_cast<std::int64_t>(st.st_size);
  if (mode == FileMode::Read) {
    std::error_code ec;
    // Made absolute and normalized so that different spellings of a path, such as a/../b and b,
    // give the same key. If that fails the key stays empty and reads go to the file itself.
    overlayKey_ = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) overlayKey_.clear();
  }
}

const std::string* TBufStream::Overlay() const {
  return overlayKey_.empty() ? nullptr : ReadOverlayFor(overlayKey_);
}

bool TBufStream::WriteOut() {
  if (!dirty_) return true;
  // Cleared before the write, so a failed buffer is not tried again by a later flush or close.
  // After success the bytes stay in the buffer as valid cached data for reads.
  dirty_ = false;
  if (bufLen_ == 0) return true;
  if (!WriteAt(fd_, buffer_.data(), bufLen_, bufStart_)) {
    const int err = errno;
    bufLen_ = 0;
    Error(stWriteError, DosCodeFromErrno(err, {}, dosWriteFault));
    return false;
  }
  fileSize_ = std::max<std::int64_t>(fileSize_, bufStart_ + static_cast<std::int64_t>(bufLen_));
  return true;
}

void TBufStream::DoRead(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    Error(stError, dosInvalidHandle);
    return;
  }
  // The whole request is refused before any byte moves, so pos_ stays where it was. DoGetSize
  // includes pending writes, which may therefore be read back.
  if (static_cast<std::int64_t>(count) > DoGetSize() - pos_) {
    Error(stReadError, dosReadFault);
    return;
  }
  // A reader's view of committed but not yet checkpointed contents.
  if (const std::string* overlay = Overlay()) {
    std::memcpy(buffer, overlay->data() + pos_, count);
    pos_ += static_cast<std::int64_t>(count);
    return;
  }
  // Pending bytes must reach the file first: the loop below may refill the buffer, which would
  // lose them, or read the file directly, which would miss them.
  if (!WriteOut()) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t bufEnd = bufStart_ + static_cast<std::int64_t>(bufLen_);
    if (pos_ >= bufStart_ && pos_ < bufEnd) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, bufEnd - pos_));
      std::memcpy(out, buffer_.data() + (pos_ - bufStart_), n);
      out += n;
      count -= n;
      pos_ += static_cast<std::int64_t>(n);
      continue;
    }
    // What is left fills at least a whole buffer, so it goes straight to the caller. With a
    // 4096-byte buffer holding the next 100 bytes, a read of 10000 copies 100 and then reads 9900
    // directly. The buffer keeps its old range, which is still valid.
    if (count >= buffer_.size()) {
      const ssize_t got = ReadAt(fd_, out, count, pos_);
      if (got != static_cast<ssize_t>(count)) {
        Error(stReadError, got < 0 ? DosCodeFromErrno(errno, {}, dosReadFault) : dosReadFault);
        return;
      }
      pos_ += static_cast<std::int64_t>(count);
      return;
    }
    const ssize_t got = ReadAt(fd_, buffer_.data(), buffer_.size(), pos_);
    // A short fill is accepted, because the loop serves what arrived and asks again; no bytes at
    // all means the file is shorter than its recorded size.
    if (got <= 0) {
      bufLen_ = 0;
      Error(stReadError, got < 0 ? DosCodeFromErrno(errno, {}, dosReadFault) : dosReadFault);
      return;
    }
    bufStart_ = pos_;
    bufLen_ = static_cast<std::size_t>(got);
  }
}

void TBufStream::DoWrite(const void* data, std::size_t count) {
  if (fd_ < 0) {
    Error(stError, dosInvalidHandle);
    return;
  }
  if (mode_ == FileMode::Read) {
    Error(stWriteError, dosAccessDenied);
    return;
  }
  // A dirty buffer is one contiguous run. With 20 bytes pending from offset 100, a write at 120
  // extends it, while one at 110 first sends the run to the file and starts a new one.
  if (dirty_ && pos_ != bufStart_ + static_cast<std::int64_t>(bufLen_) && !WriteOut()) return;
  if (!dirty_) {
    // Start a write buffer here; cached read data is dropped.
    bufStart_ = pos_;
    bufLen_ = 0;
    dirty_ = true;
  }
  const auto* in = static_cast<const std::uint8_t*>(data);
  while (count > 0) {
    // A full buffer is written out and the next run starts at pos_, which has advanced with the
    // copied bytes and so equals the end of the old run.
    if (bufLen_ == buffer_.size()) {
      if (!WriteOut()) return;
      bufStart_ = pos_;
      bufLen_ = 0;
      dirty_ = true;
    }
    const std::size_t n = std::min(count, buffer_.size() - bufLen_);
    std::memcpy(buffer_.data() + bufLen_, in, n);
    bufLen_ += n;
    in += n;
    count -= n;
    pos_ += static_cast<std::int64_t>(n);
  }
}

void TBufStream::DoSeek(std::int64_t pos) {
  if (fd_ < 0) {
    Error(stError, dosInvalidHandle);
    return;
  }
  // Neither reads nor writes the file, and may go past the end. The buffer is kept, as the next
  // read or write compares pos_ with its range.
  pos_ = pos;
}

std::int64_t TBufStream::DoGetSize() {
  if (fd_ < 0) {
    Error(stError, dosInvalidHandle);
    return -1;
  }
  if (const std::string* overlay = Overlay()) return static_cast<std::int64_t>(overlay->size());
  std::int64_t size = fileSize_;
  // Pending bytes may reach past the file: with 100 bytes on disk and 30 pending from offset 90,
  // the size is 120.
  if (dirty_) size = std::max<std::int64_t>(size, bufStart_ + static_cast<std::int64_t>(bufLen_));
  return size;
}

void TBufStream::DoFlush() {
  if (fd_ >= 0) WriteOut();
}

bool TBufStream::Commit() {
  const bool replace = mode_ == FileMode::Replace;
  // An err of 0 means the status already holds the reason, so it is not overwritten. In Replace
  // mode the temporary file goes at once; in other modes the stream stays open.
  auto fail = [&](int err) {
    if (err != 0) Error(stWriteError, DosCodeFromErrno(err, {}, dosWriteFault));
    if (replace) CloseFile();
    return false;
  };
  if (fd_ < 0) {
    if (Ok()) Error(stError, dosInvalidHandle);
    return false;
  }
  if (!Ok() || !WriteOut()) return fail(0);
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (CountedFsync(fd_, false) != 0) return fail(errno);
  if (!replace) return true;
  const int fd = fd_;
  // Given up before the close, so that CloseFile, run by fail, does not close the same descriptor
  // again.
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  // No journal frame of the folder may be replayed over the new file.
  if (CheckpointJournal(std::filesystem::path(path_).parent_path().string()) != 0) return fail(EIO);
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) return fail(errno);
  // The temporary name no longer exists after the rename; clearing it keeps CloseFile from trying
  // to remove it.
  tempPath_.clear();
  SyncDirectory(path_.parent_path());
  return true;
}

}  // namespace kt
