#pragma once
// Record files: fixed-size records addressed by a 32-bit record number, a
// header in record 0, a chain of freed records for reuse and an optional
// record cache. The engine under the B-tree index files and keyed files.
//
// Every operation takes the TRecordFileState first. Failures set the state's
// error word, which is sticky: while it is not 0 every operation except
// RecordFileClose returns at once and does nothing.
//
// Flushing a file with changed cached records writes them through a journal
// (platform/journal.h), so a crash leaves the file as it was before the flush
// or after it. RecordFileStage adds the changes to a caller's transaction
// instead, to commit them together with other files.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/raw_file.h"

namespace kt {

class TFileTransaction;

// Error codes of record, index and keyed files.
inline constexpr std::uint16_t rfIOError = 1000;
inline constexpr std::uint16_t rfNoRecordSize = 1001;
inline constexpr std::uint16_t rfRecordSizeTooSmall = 1002;
inline constexpr std::uint16_t rfShortRecord = 1003;
inline constexpr std::uint16_t rfCacheFull = 1004;
inline constexpr std::uint16_t rfOutOfMemory = 1005;
// A record number outside 1 .. count - 1 was freed, a record was freed twice,
// or the free chain leads outside the file or round in a loop.
inline constexpr std::uint16_t rfBadRecordNumber = 1006;
// Record 0 does not describe a record file: its record size is below 10 or
// 65535, or its free-list head lies outside the file.
inline constexpr std::uint16_t rfBadHeader = 1007;

// The first 10 bytes of record 0.
struct TRecordFileHeader {
  std::int32_t freeHead = 0;   // first freed record, -1 when none
  std::int32_t freeCount = 0;  // records on the free list
  std::uint16_t recordSize = 0;
  bool operator==(const TRecordFileHeader&) const = default;
};

// One cached record. `data` always has room for a whole record.
struct TCacheEntry {
  std::int32_t recNo = 0;
  bool dirty = false;
  std::uint16_t size = 0;  // valid bytes
  std::uint8_t* data = nullptr;
};

// Cached records by record number. Every record read, written or fetched
// as a page stays until the file is closed or DropClean lets go of the clean
// ones; its data never moves while it is cached (pages are changed in place).
class TRecordCache {
 public:
  TRecordCache(std::uint16_t recordSize, std::int32_t limit);
  TRecordCache(const TRecordCache&) = delete;
  TRecordCache& operator=(const TRecordCache&) = delete;

  TCacheEntry* Find(std::int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < byNumber_.size() ? byNumber_[n] : nullptr;
  }
  // A new clean entry of size 0 with a zeroed buffer; nullptr without memory.
  // REQUIRES: n >= 0 and n is not cached.
  TCacheEntry* Insert(std::int32_t n);
  void MarkDirty(TCacheEntry* e);
  // Record numbers that were marked dirty, in no order; some may be clean again.
  std::vector<std::int32_t>& DirtyList() { return dirty_; }
  // Records cached now.
  std::size_t Count() const { return count_; }
  // Memory held for record data, in bytes (it is reused, never given back).
  std::size_t DataBytes() const;
  // Forgets every cached record that is not dirty; their room is reused.
  // REQUIRES: no page pointer of this cache is in use.
  void DropClean();
  // Records cached after the last DropClean (the changed ones it kept).
  std::size_t KeptByLastDrop() const { return kept_; }

 private:
  std::uint16_t recordSize_;
  std::vector<TCacheEntry*> byNumber_;
  std::deque<TCacheEntry> entries_;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t blockFree_ = 0;  // records left in the last block
  std::vector<std::int32_t> dirty_;
  std::size_t count_ = 0;
  std::size_t kept_ = 0;
  std::vector<TCacheEntry*> freeEntries_;  // dropped, for reuse
};

// Record numbers handed out by RecordFileAllocate and not yet written.
class TPendingRecordList {
 public:
  void Insert(std::int32_t n);
  void Remove(std::int32_t n);
  bool Contains(std::int32_t n) const;
  std::size_t Count() const { return count_; }

 private:
  std::vector<std::uint8_t> flags_;
  std::size_t count_ = 0;
};

// The state of one open record file; default-constructed = closed.
struct TRecordFileState {
  TRecordFileState();
  ~TRecordFileState();
  TRecordFileState(const TRecordFileState&) = delete;
  TRecordFileState& operator=(const TRecordFileState&) = delete;

  std::uint16_t error = 0;
  TRawFile handle;
  std::string path;  // full path of the file
  bool cacheOn = false;
  bool writeThrough = false;
  bool scratch = false;  // opened with TRawFile::kScratch
  TRecordFileHeader header;
  std::int32_t recordCount = 0;  // records including record 0
  std::unique_ptr<TRecordCache> cache;
  std::unique_ptr<TPendingRecordList> pending;

  // The header as the file holds it; a flush writes it only when it differs.
  TRecordFileHeader diskHeader;
  // Whole records the file holds.
  std::int32_t diskRecords = 0;
  // Freed record numbers, read from the chain on first need.
  std::vector<std::uint8_t> freeMap;
  bool freeMapLoaded = false;
};

// Creates (truncates) the file with record size `recordSize` and writes its
// header. `mode` is an OpenFile mode word; the create flag is added.
void RecordFileCreate(TRecordFileState& f, const std::string& fileName, std::uint16_t mode,
                      bool cacheOn, bool writeThrough, std::uint16_t recordSize);
// Opens an existing file; its record size comes from its header.
void RecordFileOpen(TRecordFileState& f, const std::string& fileName, std::uint16_t mode,
                    bool cacheOn, bool writeThrough);
// Bytes delivered into `buffer` (short at the end of the file, 0 on an error).
std::uint16_t RecordFileRead(TRecordFileState& f, std::int32_t n, void* buffer,
                             std::uint16_t bytes);
// Writes `bytes` bytes at the start of record n.
void RecordFileWrite(TRecordFileState& f, std::int32_t n, const void* buffer,
                     std::uint16_t bytes);
// The number for a new record: the last freed one, else the next at the end.
void RecordFileAllocate(TRecordFileState& f, std::int32_t& n);
void RecordFileAdd(TRecordFileState& f, std::int32_t& n, const void* buffer, std::uint16_t bytes);
// Puts record n on the free chain. A number outside 1 .. count - 1, or one
// already free, sets rfBadRecordNumber and leaves the chain alone.
void RecordFileFree(TRecordFileState& f, std::int32_t n);
// True when record n may be freed; otherwise sets rfBadRecordNumber.
bool RecordFileCanFree(TRecordFileState& f, std::int32_t n);
// The cached copy of record n (read when not cached) to change in place, and
// its size; nullptr on an error. Only for files with the cache on.
std::uint8_t* RecordFileGetPage(TRecordFileState& f, std::int32_t n, std::uint16_t& size);
// Marks the cached copy of record n changed; run-time error 253 when n is not cached.
void RecordFileReleasePage(TRecordFileState& f, std::int32_t n);
// Lets go of the clean cached records when more than `maxRecords` are
// cached, so that the cache stays bounded however large the file is.
// REQUIRES: no page pointer of the file is in use.
void RecordFileTrimCache(TRecordFileState& f, std::size_t maxRecords);
// Writes the changed cached records and the header, atomically (a scratch
// file: in place, neither journaled nor flushed to the disk).
void RecordFileFlush(TRecordFileState& f);
// Adds the changed cached records and the header to `txn` instead of writing
// them; they count as written once txn commits (a failed commit sets
// rfIOError). False when the state holds an error.
// REQUIRES: the file is neither changed nor closed until txn.Commit() returns.
bool RecordFileStage(TRecordFileState& f, TFileTransaction& txn);
// Closes the file and drops the cache (unflushed changes are lost). Records
// allocated and never written end the program with run-time error 253 (not
// after an error: the error has already been reported).
void RecordFileClose(TRecordFileState& f);
// Writes a fresh header record for record size `recordSize`.
void RecordFileInitHeader(TRecordFileState& f, std::uint16_t recordSize);

}  // namespace kt
