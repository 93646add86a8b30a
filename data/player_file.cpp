/*
 * Serves fixed-size records by index from a file opened read-only. Open does all the checking
 * before an object exists, so a constructed object holds a valid descriptor and a record count
 * that Read uses as its bound. The constructor enters the path in the open-file registry, and the
 * destructor takes it out and closes the descriptor. The OrReport methods wrap the plain ones and
 * hand a failure to ReportFileError.
 */
#include "data/player_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/open_files.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace kt {

TPlayerFile::TPlayerFile(std::string path, std::size_t recordSize, int fd, std::uint32_t count)
    : path_(std::move(path)), recordSize_(recordSize), fd_(fd), count_(count) {
  NoteFileOpened(path_);
}

std::unique_ptr<TPlayerFile> TPlayerFile::Open(const std::string& path, std::size_t recordSize,
                                               int& dosCode) {
  std::string resolved = ResolvePathNoCase(path).string();
  int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    dosCode = DosCodeFromErrno(errno, resolved);
    return nullptr;
  }
  struct stat st {};
  // recordSize must not be 0, since it divides here. With 146-byte records, 1460 bytes give 10
  // records and 1461 bytes are refused; an empty file passes with 0 records.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) % recordSize != 0 ||
      static_cast<std::uint64_t>(st.st_size) / recordSize > 0xFFFFFFFFu) {
    // A partial record at the end: the file is damaged.
    ::close(fd);
    dosCode = dosReadFault;
    return nullptr;
  }
  dosCode = 0;
  auto count = static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) / recordSize);
  return std::unique_ptr<TPlayerFile>(new TPlayerFile(resolved, recordSize, fd, count));
}

std::unique_ptr<TPlayerFile> TPlayerFile::OpenOrReport(const std::string& path,
                                                       std::size_t recordSize) {
  int code = 0;
  auto file = Open(path, recordSize, code);
  if (!file) ReportFileError(ResolvePathNoCase(path).string(), static_cast<std::uint16_t>(code));
  return file;
}

TPlayerFile::~TPlayerFile() {
  NoteFileClosed(path_);
  ::close(fd_);
}

bool TPlayerFile::Read(std::uint32_t index, std::uint8_t* out) {
  if (index >= count_) return false;
  std::size_t done = 0;
  auto offset = static_cast<off_t>(index) * static_cast<off_t>(recordSize_);
  while (done < recordSize_) {
    // pread may return fewer bytes than asked, so the loop continues at offset + done until the
    // record is whole.
    ssize_t got = ::pread(fd_, out + done, recordSize_ - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // A 0 here means the file ended inside the record, so `out` may be partly filled when false is
    // returned.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

void TPlayerFile::ReadOrReport(std::uint32_t index, std::uint8_t* out) {
  if (!Read(index, out)) ReportFileError(path_, dosReadFault);
}

}  // namespace kt
