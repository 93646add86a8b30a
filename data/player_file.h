#pragma once
// A typed file of fixed-size records of a data disk (PLAYERS.DAT, NSTAT.DAT,
// PSTAT.DAT), open for reading and registered in the open-file registry
// while open. The suite never writes these files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kt {

class TPlayerFile {
 public:
  // Opens `path` (found without regard to case); nullptr with the DOS-style
  // code when it cannot be opened, and with code 100 when it is not a whole
  // number of records (a damaged file).
  static std::unique_ptr<TPlayerFile> Open(const std::string& path, std::size_t recordSize,
                                           int& dosCode);
  // The same, but a failure ends the program through ReportFileError.
  static std::unique_ptr<TPlayerFile> OpenOrReport(const std::string& path,
                                                   std::size_t recordSize);
  ~TPlayerFile();
  TPlayerFile(const TPlayerFile&) = delete;
  TPlayerFile& operator=(const TPlayerFile&) = delete;

  const std::string& Path() const { return path_; }
  std::uint32_t RecordCount() const { return count_; }

  // Reads record `index` (from 0) into `out` (recordSize bytes); false when
  // it is not in the file or the read fails.
  bool Read(std::uint32_t index, std::uint8_t* out);
  // The same, but a failure ends the program through ReportFileError.
  void ReadOrReport(std::uint32_t index, std::uint8_t* out);

 private:
  TPlayerFile(std::string path, std::size_t recordSize, int fd, std::uint32_t count);

  std::string path_;
  std::size_t recordSize_;
  int fd_;
  std::uint32_t count_;
};

}  // namespace kt
