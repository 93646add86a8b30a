#pragma once
// The frames of the journal file (their layout is at the top of
// journal.cpp) and the helpers its writer and its readers share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

struct TJournalChange {
  std::uint8_t kind;
  std::string path;
  std::string source;
  std::int64_t offset = 0;
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
};


namespace journal_detail {

inline constexpr char kMagic[8] = {'K', 'T', 'J', 'R', 'N', 'L', '0', '1'};
inline constexpr char kCommitMagic[8] = {'K', 'T', 'C', 'O', 'M', 'M', 'I', 'T'};
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kTrailerSize = 16;
inline constexpr std::uint8_t kWrite = 1;
inline constexpr std::uint8_t kReplace = 2;
inline constexpr std::uint8_t kSetSize = 3;

// CRC-32 (IEEE).
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n);

void PutU16(std::vector<std::uint8_t>& v, std::uint16_t x);
void PutU32(std::vector<std::uint8_t>& v, std::uint32_t x);
void PutU64(std::vector<std::uint8_t>& v, std::uint64_t x);
void PutText(std::vector<std::uint8_t>& v, const std::string& s);

// A path read back from a journal: relative, inside the folder.
bool SafeRelative(const std::string& rel);
// The inode number and size of a file; false when it cannot be looked at.
bool Identity(const std::string& path, std::uint64_t& inode, std::uint64_t& size);
std::string Join(const std::string& dir, const std::string& rel);
// A folder as an absolute path without a trailing '/'.
std::string NormalDir(const std::string& dir);

// One frame of `size` bytes at `b`.
bool ParseFrame(const std::uint8_t* b, std::size_t size, std::vector<TJournalChange>& out);
// The complete frames of a journal, in order. A frame whose length word is 0
// fills the whole file; the first frame that is not complete ends the log
// (an append cut short).
std::vector<std::vector<TJournalChange>> ParseLog(const std::vector<std::uint8_t>& b);

// In a reader's session: `dir`'s committed state read into the session
// (once); outside a session 0.
std::uint16_t ReadCommittedInSession(const std::string& dir);

}  // namespace journal_detail
}  // namespace kt
