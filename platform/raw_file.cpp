/*
 * Wraps POSIX descriptors in positioned reads and writes and turns errno values into DOS-style
 * codes. Creating with kCreate, writing, syncing, truncating, renaming and removing first take a
 * number from NextWritePoint, where the fault plan lets them proceed, fail or stop. Reads bypass
 * the plan but may be answered by the read overlay instead of the disk. The plan, its counter, the
 * sync counts and the overlay are globals shared by all handles.
 */
#include "platform/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/files.h"

namespace kt {
namespace {

TFaultPlan g_plan;
TSyncCounts g_syncs;
std::int64_t g_points = 0;
bool g_stopped = false;  // a stop handler returned: the disk is gone

enum class Point { proceed, fail, stop };

// Call it once for each operation, as every call uses up a number, even after a stop. With failAt
// 3, point 3 fails; with failAfter as well, so do 4, 5 and on. A stop wins when both name the same
// point.
Point NextWritePoint() {
  ++g_points;
  if (g_stopped) return Point::fail;
  if (g_plan.stopAt != 0 && g_points == g_plan.stopAt) return Point::stop;
  if (g_plan.failAt != 0 &&
      (g_points == g_plan.failAt || (g_plan.failAfter && g_points > g_plan.failAt)))
    return Point::fail;
  return Point::proceed;
}

void RunStop() {
  if (g_plan.stop) {
    g_plan.stop();
  } else {
    // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers, which is closer to a
    // crash.
    _exit(TFaultPlan::kStopExitCode);
  }
  g_stopped = true;
}

// A point that does not write data: stop or fail it, or let it happen.
bool AllowPoint() {
  switch (NextWritePoint()) {
    case Point::proceed:
      return true;
    case Point::stop:
      RunStop();
      return false;
    case Point::fail:
      return false;
  }
  return false;
}

}  // namespace

// The sync counts are left alone, since they run from the start of the program.
void SetFaultPlan(TFaultPlan plan) {
  g_plan = std::move(plan);
  g_points = 0;
  g_stopped = false;
}

void ClearFaultPlan() { SetFaultPlan(TFaultPlan{}); }

std::int64_t WritePointCount() { return g_points; }

TSyncCounts SyncCounts() { return g_syncs; }

int CountedFsync(int fd, bool directory) {
  // Counted before the call, so a flush that fails counts too.
  ++(directory ? g_syncs.dirSyncs : g_syncs.fileSyncs);
  return ::fsync(fd);
}

std::uint16_t TRawFile::DosError(int err) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      // EIO also lands here, which is why ReadAt maps it to a read fault itself.
      return kWriteFault;
  }
}

TRawFile::~TRawFile() { Close(); }

TRawFile::TRawFile(TRawFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      overlayKey_(std::move(other.overlayKey_)),
      lastError_(other.lastError_) {}

TRawFile& TRawFile::operator=(TRawFile&& other) noexcept {
  // Without this test a self-move would close the very file it should keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    overlayKey_ = std::move(other.overlayKey_);
    lastError_ = other.lastError_;
  }
  return *this;
}

namespace {
TReadOverlay readOverlay = nullptr;
}  // namespace

void SetReadOverlay(TReadOverlay overlay) { readOverlay = overlay; }

const std::string* ReadOverlayFor(const std::string& absolutePath) {
  return readOverlay == nullptr ? nullptr : readOverlay(absolutePath);
}

std::uint16_t ReadRawFile(const std::string& path, std::string& out) {
  out.clear();
  TRawFile f;
  if (const std::uint16_t e = f.Open(path, TRawFile::kRead)) return e;
  const std::int64_t size = f.Size();
  if (size < 0) return f.LastError();
  out.resize(static_cast<std::size_t>(size));
  const std::int64_t got = f.ReadAt(0, out.data(), out.size());
  // A file that shrank after Size was taken gives a short read; the caller then gets a read fault
  // and an empty string, not a partial one.
  if (got != size) {
    out.clear();
    return got < 0 ? f.LastError() : TRawFile::kReadFault;
  }
  return 0;
}

// Asked anew by every Size and ReadAt, so the answer can change while the file stays open.
const std::string* TRawFile::Overlay() const {
  return overlayKey_.empty() || readOverlay == nullptr ? nullptr : readOverlay(overlayKey_);
}

std::uint16_t TRawFile::Open(const std::string& path, std::uint16_t mode) {
  // The earlier file is closed even when the new open then fails.
  Close();
  path_ = path;
  int flags = O_CLOEXEC;
  if (mode & kCreate) {
    // Checked before ::open, because O_TRUNC would already have destroyed the old content.
    if (!AllowPoint()) return lastError_ = kWriteFault;
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else if (mode & kOpenAlways) {
    flags |= O_RDWR | O_CREAT;
  } else {
    switch (mode & 3) {
      case 0:
        flags |= O_RDONLY;
        break;
      case 1:
        flags |= O_WRONLY;
        break;
      default:
        flags |= O_RDWR;
        break;
    }
  }
  fd_ = ::open(path.c_str(), flags, 0666);
  int err = fd_ < 0 ? errno : 0;
  // The lookup covers the last path component; the directory must exist as spelled. Asking for
  // data/FOO.DAT when the disk has data/foo.dat opens the latter, and Path() then gives that
  // spelling.
  if (fd_ < 0 && err == ENOENT && !(mode & (kCreate | kOpenAlways))) {
    std::filesystem::path p(path);
    std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    std::string name = p.filename().string();
    if (IsPlainName(name)) {
      if (auto found = FindFileNoCase(dir, name)) {
        path_ = (p.has_parent_path() ? dir / *found : *found).string();
        fd_ = ::open(path_.c_str(), flags, 0666);
        err = fd_ < 0 ? errno : 0;
      }
    }
  }
  if (fd_ < 0) {
    // A missing directory on the way is "path not found".
    std::filesystem::path p(path);
    std::error_code ec;
    if (err == ENOENT && p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec))
      return lastError_ = kPathNotFound;
    return lastError_ = DosError(err);
  }
  // The key is set at open time, so a handle opened before SetReadOverlay, or one opened for
  // writing, keeps using the bytes on the disk.
  if (readOverlay != nullptr && (flags & O_ACCMODE) == O_RDONLY) {
    std::error_code ec;
    overlayKey_ = std::filesystem::absolute(path_, ec).lexically_normal().string();
    // An empty key turns the overlay off for this handle.
    if (ec) overlayKey_.clear();
  }
  return lastError_ = 0;
}

// Can be called repeatedly; the path and the last error stay readable afterwards.
void TRawFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  overlayKey_.clear();
}

// Compares device and inode, not names: a hard link or symbolic link to the file matches, while a
// new file renamed over the old name does not.
bool TRawFile::IsFileAt(const std::string& path) const {
  struct stat open {}, named {};
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::int64_t TRawFile::Size() {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    lastError_ = fd_ < 0 ? kInvalidHandle : DosError(errno);
    return -1;
  }
  lastError_ = 0;
  if (const std::string* overlay = Overlay()) return static_cast<std::int64_t>(overlay->size());
  return st.st_size;
}

std::int64_t TRawFile::ReadAt(std::int64_t offset, void* buffer, std::size_t size) {
  if (fd_ < 0 || offset < 0) {
    lastError_ = fd_ < 0 ? kInvalidHandle : kReadFault;
    return -1;
  }
  auto* out = static_cast<char*>(buffer);
  if (const std::string* overlay = Overlay()) {
    lastError_ = 0;
    // Also keeps the subtraction below from wrapping. With 100 bytes in the overlay, a read of 20
    // at offset 90 gives 10, and one at offset 100 gives 0.
    if (static_cast<std::uint64_t>(offset) >= overlay->size()) return 0;
    const std::size_t n = std::min(size, overlay->size() - static_cast<std::size_t>(offset));
    std::memcpy(out, overlay->data() + offset, n);
    return static_cast<std::int64_t>(n);
  }
  std::size_t done = 0;
  // pread may return fewer bytes than asked, so the loop goes on until the buffer is full or the
  // file ends.
  while (done < size) {
    ssize_t r = ::pread(fd_, out + done, size - done, offset + static_cast<std::int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno == EIO ? kReadFault : DosError(errno);
      return -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  lastError_ = 0;
  return static_cast<std::int64_t>(done);
}

// Failure shows as a count below `size`, not as -1, so callers must compare the two.
std::int64_t TRawFile::WriteAt(std::int64_t offset, const void* buffer, std::size_t size) {
  if (fd_ < 0 || offset < 0) {
    lastError_ = fd_ < 0 ? kInvalidHandle : kWriteFault;
    return 0;
  }
  const auto* in = static_cast<const char*>(buffer);
  // Taken after the handle check, so a call refused there uses no number; a write of zero bytes
  // does use one.
  Point point = NextWritePoint();
  if (point == Point::fail) {
    lastError_ = kWriteFault;
    return 0;
  }
  std::size_t limit = size;
  // Rounds down: a stopped write of 5 bytes lands 2, and one of 1 byte lands none.
  if (point == Point::stop) limit = size / 2;
  std::size_t done = 0;
  while (done < limit) {
    ssize_t w = ::pwrite(fd_, in + done, limit - done, offset + static_cast<std::int64_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      lastError_ = DosError(errno);
      return static_cast<std::int64_t>(done);
    }
    done += static_cast<std::size_t>(w);
  }
  if (point == Point::stop) {
    // The default stop ends the process here; if a stop handler returns, the caller sees a short
    // write.
    RunStop();
    lastError_ = kWriteFault;
    return static_cast<std::int64_t>(done);
  }
  lastError_ = 0;
  return static_cast<std::int64_t>(done);
}

namespace {

// Sync and Truncate: a write point that changes no data, then `op` on the
// open descriptor; the outcome as a DOS code in `lastError`.
template <class Op>
bool DescriptorOp(int fd, std::uint16_t& lastError, Op op) {
  if (fd < 0) {
    lastError = TRawFile::kInvalidHandle;
    return false;
  }
  if (!AllowPoint()) {
    lastError = TRawFile::kWriteFault;
    return false;
  }
  // `op` must return 0 or set errno, which is read at once, before another call can change it.
  if (op(fd) != 0) {
    lastError = TRawFile::DosError(errno);
    return false;
  }
  lastError = 0;
  return true;
}

}  // namespace

bool TRawFile::Sync() {
  return DescriptorOp(fd_, lastError_, [](int fd) {
    ++g_syncs.fileSyncs;
    // fdatasync writes the data and the metadata needed to read it back, such as a new size, but
    // may skip timestamps.
    return ::fdatasync(fd);
  });
}

bool TRawFile::Truncate(std::int64_t size) {
  return DescriptorOp(fd_, lastError_, [size](int fd) { return ::ftruncate(fd, size); });
}

// An existing `to` is replaced in one step. The new name is sure to outlast a power loss only
// after RawSyncDir on its directory.
std::uint16_t RawRename(const std::string& from, const std::string& to) {
  if (!AllowPoint()) return TRawFile::kWriteFault;
  if (::rename(from.c_str(), to.c_str()) != 0) return TRawFile::DosError(errno);
  return 0;
}

std::uint16_t RawRemove(const std::string& path) {
  if (!AllowPoint()) return TRawFile::kWriteFault;
  // Handles that still have the file open can go on using it until they close.
  if (::unlink(path.c_str()) != 0) return TRawFile::DosError(errno);
  return 0;
}

std::uint16_t RawSyncDir(const std::string& dir) {
  if (!AllowPoint()) return TRawFile::kWriteFault;
  // An empty name means the current directory. O_DIRECTORY makes a plain file fail with ENOTDIR,
  // reported as kPathNotFound.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return TRawFile::DosError(errno);
  ++g_syncs.dirSyncs;
  int rc = ::fsync(fd);
  // Saved first because close may overwrite errno.
  int err = errno;
  ::close(fd);
  return rc == 0 ? 0 : TRawFile::DosError(err);
}

}  // namespace kt
