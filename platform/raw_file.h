#pragma once
// A plain file handle in place of the KERNEL file calls (OpenFile, _llseek,
// _lread, _lwrite, _lclose): positioned reads and writes, DOS-style error
// codes, and a fault-injection hook that crash tests use to fail or stop the
// program at any write point.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kt {

class TRawFile {
 public:
  // OpenFile mode words. The create flag makes a new, empty file (truncating
  // an existing one) opened for reading and writing.
  static constexpr std::uint16_t kRead = 0x0000;
  static constexpr std::uint16_t kReadWrite = 0x0002;
  static constexpr std::uint16_t kCreate = 0x1000;
  // Ours: read and write, creating the file when missing, keeping its content.
  static constexpr std::uint16_t kOpenAlways = 0x8000;
  // Ours, for record files: a scratch file (built in a staging folder and
  // read back): flushes write in place, without a journal or a flush to the
  // disk. Open ignores it.
  static constexpr std::uint16_t kScratch = 0x4000;

  // DOS-style error codes.
  static constexpr std::uint16_t kFileNotFound = 2;
  static constexpr std::uint16_t kPathNotFound = 3;
  static constexpr std::uint16_t kTooManyOpenFiles = 4;
  static constexpr std::uint16_t kAccessDenied = 5;
  static constexpr std::uint16_t kInvalidHandle = 6;
  static constexpr std::uint16_t kWriteFault = 29;
  static constexpr std::uint16_t kReadFault = 30;
  static constexpr std::uint16_t kDiskFull = 39;

  TRawFile() = default;
  ~TRawFile();
  TRawFile(const TRawFile&) = delete;
  TRawFile& operator=(const TRawFile&) = delete;
  TRawFile(TRawFile&& other) noexcept;
  TRawFile& operator=(TRawFile&& other) noexcept;

  // Opens `path` with an OpenFile mode word; 0 or a DOS-style error code.
  // Without the create flag a name that does not exist as spelled is looked
  // up without regard to letter case.
  std::uint16_t Open(const std::string& path, std::uint16_t mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The path as opened (the case-insensitive match when one was used).
  const std::string& Path() const { return path_; }
  // True when `path` names the file this handle has open.
  bool IsFileAt(const std::string& path) const;
  // Code of the last failed call, 0 after a success.
  std::uint16_t LastError() const { return lastError_; }

  // File size in bytes, -1 on error.
  std::int64_t Size();
  // Up to `size` bytes at `offset`; the count read (short at the end of the
  // file), -1 on error (a negative offset is an error).
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t size);
  // All `size` bytes at `offset`; the count written, fewer on an error.
  std::int64_t WriteAt(std::int64_t offset, const void* buffer, std::size_t size);
  // Flushes the file's data to the disk.
  bool Sync();
  bool Truncate(std::int64_t size);

  // DOS-style code for an errno value.
  static std::uint16_t DosError(int err);

 private:
  // The contents a read overlay answers for this file, or nullptr.
  const std::string* Overlay() const;

  int fd_ = -1;
  std::string path_;
  std::string overlayKey_;  // opened for reading while an overlay was set
  std::uint16_t lastError_ = 0;
};

// While set, a file opened for reading reads the contents the overlay answers
// for its absolute path in place of its bytes (a reader's in-memory view of a
// journal's committed frames, journal.h); nullptr: the bytes on the disk.
using TReadOverlay = const std::string* (*)(const std::string& absolutePath);
void SetReadOverlay(TReadOverlay overlay);
// What the overlay answers for `absolutePath`; nullptr without one.
const std::string* ReadOverlayFor(const std::string& absolutePath);

// The whole of a file, read as a TRawFile reads it (through a read overlay);
// 0, or the DOS-style code of the failed open or read.
std::uint16_t ReadRawFile(const std::string& path, std::string& out);

// Directory-level changes, write points like the file calls above.
// Each returns 0 or a DOS-style error code.
std::uint16_t RawRename(const std::string& from, const std::string& to);
std::uint16_t RawRemove(const std::string& path);
std::uint16_t RawSyncDir(const std::string& dir);

// Flushes to the disk made since the program started: fdatasync calls of
// TRawFile::Sync and fsync calls of RawSyncDir (for benchmarks).
struct TSyncCounts {
  std::int64_t fileSyncs = 0;
  std::int64_t dirSyncs = 0;
  std::int64_t Total() const { return fileSyncs + dirSyncs; }
};
TSyncCounts SyncCounts();
// fsync of an open descriptor (a file, or a directory when `directory`),
// counted; 0 or -1 with errno as ::fsync. Not a write point.
int CountedFsync(int fd, bool directory);

// Fault injection for crash tests. Every call that changes the disk is a
// write point, numbered from 1 since the plan was set: creating a file,
// WriteAt, Sync, Truncate, RawRename, RawRemove and RawSyncDir.
struct TFaultPlan {
  static constexpr int kStopExitCode = 77;
  // This write point fails as a disk error would (0 = none)...
  std::int64_t failAt = 0;
  // ...and so does every later one (a full or lost disk).
  bool failAfter = false;
  // At this write point `stop` runs before the change is made; a data write
  // first lands the first half of its bytes (a torn write).
  std::int64_t stopAt = 0;
  // Default: ends the process at once with kStopExitCode (for forked children).
  std::function<void()> stop;
};
// Installs `plan` and restarts the count of write points.
void SetFaultPlan(TFaultPlan plan);
void ClearFaultPlan();
// Write points passed since the plan was set or cleared.
std::int64_t WritePointCount();

}  // namespace kt
