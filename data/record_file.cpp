/*
 * Stores fixed-size records in one file and hands out their numbers, reusing freed ones before the
 * file grows. Reads and writes go straight to the file or through a cache, whose changed entries
 * reach the file at a flush, by a journal transaction or, for a scratch file, in place. The state
 * holds the header and record count both as the program sees them and as the file has them, and
 * the difference decides what a flush writes and at what length. Cached changes need a flush
 * before the close.
 */
#include "data/record_file.h"

// Record file layout (little-endian; R = record size, 10 <= R <= 65534):
//   record 0 at offset 0: free-list head (i32, -1 = none), free count (i32),
//     record size R (u16), then R - 10 zero bytes
//   record n >= 1 at offset n * R: R bytes of the caller's data
//   a freed record: the next freed record number (i32, -1 ends the chain),
//     the other R - 4 bytes keep their old content
// There is no record count: it is the file size div R. Freed records are
// pushed on the front of the chain and reused first.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/journal.h"

namespace kt {
namespace {

constexpr std::size_t kHeaderBytes = 10;
constexpr std::size_t kRecordsPerBlock = 64;
// A cache miss reads the records around the one asked for, about this much.
constexpr std::int64_t kReadAheadBytes = 16384;

void PutHeader(std::uint8_t* p, const TRecordFileHeader& h) {
  StoreI32(p, h.freeHead);
  StoreI32(p + 4, h.freeCount);
  StoreU16(p + 8, h.recordSize);
}

TRecordFileHeader GetHeader(const std::uint8_t* p) {
  TRecordFileHeader h;
  h.freeHead = LoadI32(p);
  h.freeCount = LoadI32(p + 4);
  h.recordSize = LoadU16(p + 8);
  return h;
}

// Keeps the first error, so that a later failure caused by it does not hide where the trouble
// began.
void SetError(TRecordFileState& f, std::uint16_t code) {
  if (f.error == 0) f.error = code;
}

// Puts the state back to closed without writing anything. Create and open call it first, so a
// state can be used again after an error.
void Reset(TRecordFileState& f) {
  f.handle.Close();
  f.error = 0;
  f.path.clear();
  f.cacheOn = false;
  f.writeThrough = false;
  f.scratch = false;
  f.header = {};
  f.recordCount = 0;
  f.cache.reset();
  f.pending.reset();
  f.diskHeader = {};
  f.diskRecords = 0;
  f.freeMap.clear();
  f.freeMapLoaded = false;
}

std::string DirOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Bookkeeping after bytes have reached the file: n is no longer pending and a write to record 0
// refreshes the disk header. A short write leaves diskRecords alone, because that counts whole
// records.
void NoteWritten(TRecordFileState& f, std::int32_t n, const std::uint8_t* data,
                 std::size_t bytes) {
  if (f.pending) f.pending->Remove(n);
  if (n == 0 && bytes >= kHeaderBytes) f.diskHeader = GetHeader(data);
  if (bytes >= f.header.recordSize) f.diskRecords = std::max(f.diskRecords, n + 1);
}

// Writes straight to the file. A record at or past the end of the file is
// written whole (zero-padded), so that the record count read back from the
// file size includes it.
void RawWrite(TRecordFileState& f, std::int32_t n, const void* buffer, std::uint16_t bytes) {
  if (n < 0) {
    SetError(f, rfIOError);
    return;
  }
  const std::uint16_t r = f.header.recordSize;
  const std::int64_t at = std::int64_t{n} * r;
  // With R = 100, writing 4 bytes as record 5 of a 5-record file stores 100 bytes at offset 500.
  // The file is then 600 bytes long and opens again with 6 records; 4 bytes alone would leave it
  // at 504, which counts as 5.
  if (n >= f.diskRecords && bytes < r) {
    std::vector<std::uint8_t> whole(r, 0);
    std::int64_t size = f.handle.Size();
    if (size < 0) {
      SetError(f, rfIOError);
      return;
    }
    // Bytes of the record already in the file stay as they are.
    if (size > at) {
      std::int64_t have = std::min<std::int64_t>(size - at, r);
      if (f.handle.ReadAt(at, whole.data(), static_cast<std::size_t>(have)) < 0) {
        SetError(f, rfIOError);
        return;
      }
    }
    std::memcpy(whole.data(), buffer, bytes);
    if (f.handle.WriteAt(at, whole.data(), r) != r) {
      SetError(f, rfIOError);
      return;
    }
    NoteWritten(f, n, whole.data(), r);
    return;
  }
  if (f.handle.WriteAt(at, buffer, bytes) != bytes) {
    SetError(f, rfIOError);
    return;
  }
  NoteWritten(f, n, static_cast<const std::uint8_t*>(buffer), bytes);
}

// Stores a copy of `bytes` bytes as record n's cached copy. An identical
// clean copy stays clean. False without pool memory.
bool CacheStore(TRecordFileState& f, std::int32_t n, const void* buffer, std::uint16_t bytes,
                bool dirty) {
  if (bytes == 0 || n < 0) return false;
  TCacheEntry* e = f.cache->Find(n);
  if (!e) {
    e = f.cache->Insert(n);
    if (!e) return false;
  } else if (!e->dirty && e->size == bytes && std::memcmp(e->data, buffer, bytes) == 0) {
    return true;
  }
  std::memcpy(e->data, buffer, bytes);
  e->size = bytes;
  if (dirty) f.cache->MarkDirty(e);
  return true;
}

void WriteHeader(TRecordFileState& f) {
  std::uint8_t h[kHeaderBytes];
  PutHeader(h, f.header);
  RecordFileWrite(f, 0, h, kHeaderBytes);
}

// Reads the free chain into the free map.
bool LoadFreeMap(TRecordFileState& f) {
  if (f.freeMapLoaded) return true;
  f.freeMap.assign(static_cast<std::size_t>(std::max(f.recordCount, 1)), 0);
  std::int32_t n = f.header.freeHead;
  std::int32_t steps = 0;
  while (n != -1) {
    if (n < 1 || n >= f.recordCount || f.freeMap[n] || ++steps > f.recordCount) {
      SetError(f, rfBadRecordNumber);
      return false;
    }
    f.freeMap[n] = 1;
    std::uint8_t link[4];
    if (RecordFileRead(f, n, link, 4) < 4) {
      SetError(f, rfShortRecord);
      return false;
    }
    n = LoadI32(link);
  }
  f.freeMapLoaded = true;
  return true;
}

void MarkFree(TRecordFileState& f, std::int32_t n, bool isFree) {
  if (!f.freeMapLoaded) return;
  if (static_cast<std::size_t>(n) >= f.freeMap.size()) f.freeMap.resize(n + 1, 0);
  f.freeMap[n] = isFree ? 1 : 0;
}

// Reads the run of records around n that the cache does not hold yet, in
// one call, as clean copies. Answers n's entry, nullptr on an error (set) or
// when n lies past the end of the file.
TCacheEntry* ReadAround(TRecordFileState& f, std::int32_t n) {
  const std::int64_t r = f.header.recordSize;
  // Groups have fixed borders: with R = 100 a group is 163 records, so asking for record 500
  // starts at 489 and ends before 652. Records larger than the read-ahead size give a group of
  // one.
  const std::int64_t group = std::max<std::int64_t>(1, kReadAheadBytes / r);
  std::int64_t size = f.handle.Size();
  if (size < 0) {
    f.error = rfIOError;
    return nullptr;
  }
  std::int64_t inFile = (size + r - 1) / r;  // records with at least one byte
  if (n >= inFile) return nullptr;
  std::int64_t first = n - n % group;
  std::int64_t last = std::min(first + group, inFile);  // exclusive
  // The run of records around n that are not cached yet: a cached record,
  // changed or not, is never replaced by its disk copy.
  for (std::int64_t i = n - 1; i >= first; --i) {
    if (f.cache->Find(static_cast<std::int32_t>(i))) {
      first = i + 1;
      break;
    }
  }
  for (std::int64_t i = n + 1; i < last; ++i) {
    if (f.cache->Find(static_cast<std::int32_t>(i))) {
      last = i;
      break;
    }
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>((last - first) * r));
  std::int64_t got = f.handle.ReadAt(first * r, buffer.data(), buffer.size());
  if (got < 0) {
    f.error = rfIOError;
    return nullptr;
  }
  TCacheEntry* result = nullptr;
  for (std::int64_t i = first; i < last; ++i) {
    std::int64_t at = (i - first) * r;
    // The read may deliver less than the buffer holds, so the last record gets just the bytes that
    // came: with R = 100 and 250 bytes read, the third entry has size 50.
    std::int64_t have = std::clamp<std::int64_t>(got - at, 0, r);
    if (have == 0 && i != n) break;
    TCacheEntry* e = f.cache->Insert(static_cast<std::int32_t>(i));
    // No memory for n itself is answered without an error, which lets RecordFileRead fall back to
    // a direct read; a neighbour that finds no room is merely not cached.
    if (!e) {
      if (i == n) return nullptr;
      continue;
    }
    std::memcpy(e->data, buffer.data() + at, static_cast<std::size_t>(have));
    e->size = static_cast<std::uint16_t>(have);
    if (i == n) result = e;
  }
  return result;
}

}  // namespace

TRecordCache::TRecordCache(std::uint16_t recordSize, std::int32_t limit)
    : recordSize_(recordSize) {
  // The limit only sizes the number table in advance; it is not a cap on the cached records.
  byNumber_.reserve(static_cast<std::size_t>(std::clamp(limit, 0, 16380)));
}

TCacheEntry* TRecordCache::Insert(std::int32_t n) {
  try {
    if (static_cast<std::size_t>(n) >= byNumber_.size()) {
      std::size_t want = std::max<std::size_t>(static_cast<std::size_t>(n) + 1,
                                               byNumber_.size() + byNumber_.size() / 2);
      byNumber_.resize(want, nullptr);
    }
    if (!freeEntries_.empty()) {
      TCacheEntry* e = freeEntries_.back();
      freeEntries_.pop_back();
      e->recNo = n;
      e->dirty = false;
      e->size = 0;
      // A dropped entry still has its former record's bytes. Clearing them gives it the same
      // zeroed buffer as a new one, which matters when a record past the end is written whole.
      std::memset(e->data, 0, recordSize_);
      byNumber_[n] = e;
      ++count_;
      return e;
    }
    if (blockFree_ == 0) {
      std::size_t bytes = kRecordsPerBlock * recordSize_;
      blocks_.push_back(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bytes]()));
      blockFree_ = kRecordsPerBlock;
    }
    // The deque leaves existing entries in place when it grows, and a block is never resized, so
    // entry and data pointers stay valid.
    TCacheEntry& e = entries_.emplace_back();
    e.recNo = n;
    e.data = blocks_.back().get() + (kRecordsPerBlock - blockFree_) * recordSize_;
    --blockFree_;
    byNumber_[n] = &e;
    ++count_;
    return &e;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::size_t TRecordCache::DataBytes() const {
  return blocks_.size() * kRecordsPerBlock * recordSize_;
}

void TRecordCache::DropClean() {
  for (TCacheEntry& e : entries_) {
    if (e.recNo < 0 || e.dirty) continue;
    byNumber_[static_cast<std::size_t>(e.recNo)] = nullptr;
    e.recNo = -1;
    freeEntries_.push_back(&e);
    --count_;
  }
  // Numbers whose entries are gone must leave the list; if such a record were cached and changed
  // again, MarkDirty would list it a second time.
  std::erase_if(dirty_, [this](std::int32_t n) { return Find(n) == nullptr; });
  kept_ = count_;
}

void TRecordCache::MarkDirty(TCacheEntry* e) {
  if (!e->dirty) {
    e->dirty = true;
    dirty_.push_back(e->recNo);
  }
}

void TPendingRecordList::Insert(std::int32_t n) {
  if (n < 0) return;
  if (static_cast<std::size_t>(n) >= flags_.size())
    flags_.resize(std::max<std::size_t>(n + 1, flags_.size() * 2), 0);
  if (!flags_[n]) {
    flags_[n] = 1;
    ++count_;
  }
}

void TPendingRecordList::Remove(std::int32_t n) {
  if (Contains(n)) {
    flags_[n] = 0;
    --count_;
  }
}

bool TPendingRecordList::Contains(std::int32_t n) const {
  return n >= 0 && static_cast<std::size_t>(n) < flags_.size() && flags_[n];
}

TRecordFileState::TRecordFileState() = default;
TRecordFileState::~TRecordFileState() = default;

// Writes record 0 at full size, an empty free chain followed by zeros. The record size must
// already be in the state, because RecordFileWrite checks the length against it.
void RecordFileInitHeader(TRecordFileState& f, std::uint16_t recordSize) {
  std::vector<std::uint8_t> buffer;
  try {
    buffer.assign(recordSize, 0);
  } catch (const std::bad_alloc&) {
    SetError(f, rfOutOfMemory);
    return;
  }
  f.header = {-1, 0, recordSize};
  PutHeader(buffer.data(), f.header);
  RecordFileWrite(f, 0, buffer.data(), recordSize);
  if (f.error == 0) f.recordCount = 1;
}

void RecordFileCreate(TRecordFileState& f, const std::string& fileName, std::uint16_t mode,
                      bool cacheOn, bool writeThrough, std::uint16_t recordSize) {
  Reset(f);
  f.path = fileName;
  if (recordSize == 0xFFFF) {
    f.error = rfNoRecordSize;
  } else if (recordSize < 10) {
    f.error = rfRecordSizeTooSmall;
  } else if (f.handle.Open(fileName, mode | TRawFile::kCreate) != 0) {
    f.error = rfIOError;
  } else {
    f.path = f.handle.Path();
    f.cacheOn = cacheOn;
    f.writeThrough = cacheOn && writeThrough;
    f.scratch = (mode & TRawFile::kScratch) != 0;
    f.header.recordSize = recordSize;  // for the writes of InitHeader
    // The cache must exist before the header is written, as RecordFileWrite uses it whenever
    // cacheOn is set.
    if (f.cacheOn) f.cache = std::make_unique<TRecordCache>(recordSize, 100);
    RecordFileInitHeader(f, recordSize);
    f.pending = std::make_unique<TPendingRecordList>();
    f.freeMapLoaded = true;
    f.freeMap.assign(1, 0);
  }
  RecordFileFlush(f);
}

void RecordFileOpen(TRecordFileState& f, const std::string& fileName, std::uint16_t mode,
                    bool cacheOn, bool writeThrough) {
  Reset(f);
  f.path = fileName;
  if (f.handle.Open(fileName, mode & ~TRawFile::kCreate) != 0) {
    f.error = rfIOError;
    return;
  }
  f.path = f.handle.Path();
  f.scratch = (mode & TRawFile::kScratch) != 0;
  std::uint8_t h[kHeaderBytes];
  std::int64_t got = f.handle.ReadAt(0, h, kHeaderBytes);
  std::int64_t size = got == static_cast<std::int64_t>(kHeaderBytes) ? f.handle.Size() : -1;
  if (got != static_cast<std::int64_t>(kHeaderBytes) || size < 0) {
    f.error = rfShortRecord;
  } else {
    f.header = GetHeader(h);
    f.diskHeader = f.header;
    const std::uint16_t r = f.header.recordSize;
    if (r < 10 || r == 0xFFFF) {
      f.error = rfBadHeader;
    } else {
      // An incomplete record at the end is not counted: 1050 bytes at R = 100 give 10 records,
      // numbers 0 to 9.
      std::int64_t count = size / r;
      if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
      f.recordCount = static_cast<std::int32_t>(count);
      f.diskRecords = f.recordCount;
      if (f.header.freeHead != -1 &&
          (f.header.freeHead < 1 || f.header.freeHead >= f.recordCount))
        f.error = rfBadHeader;
    }
  }
  f.cacheOn = cacheOn;
  f.writeThrough = cacheOn && writeThrough;
  // After an error there is no cache even though cacheOn is set; the other operations test the
  // error first and so do not reach for it.
  if (f.error == 0 && f.cacheOn) f.cache = std::make_unique<TRecordCache>(f.header.recordSize, f.recordCount);
  f.pending = std::make_unique<TPendingRecordList>();
}

std::uint16_t RecordFileRead(TRecordFileState& f, std::int32_t n, void* buffer,
                             std::uint16_t bytes) {
  if (f.error) return 0;
  const std::uint16_t r = f.header.recordSize;
  if (bytes > r) {
    f.error = rfShortRecord;
    return 0;
  }
  if (f.cacheOn) {
    if (TCacheEntry* e = f.cache->Find(n)) {
      std::uint16_t c = std::min(e->size, bytes);
      std::memcpy(buffer, e->data, c);
      return c;
    }
  }
  if (n < 0) {
    f.error = rfIOError;
    return 0;
  }
  const std::int64_t at = std::int64_t{n} * r;
  if (!f.cacheOn) {
    std::int64_t got = f.handle.ReadAt(at, buffer, bytes);
    if (got < 0) {
      f.error = rfIOError;
      return 0;
    }
    return static_cast<std::uint16_t>(got);
  }
  // Whole records go into the cache, so that a later longer read is served too.
  TCacheEntry* e = ReadAround(f, n);
  if (f.error) return 0;
  if (!e) {
    std::int64_t got = f.handle.ReadAt(at, buffer, bytes);  // past the end, or no memory
    if (got < 0) f.error = rfIOError;
    return got < 0 ? 0 : static_cast<std::uint16_t>(got);
  }
  std::uint16_t c = std::min(e->size, bytes);
  std::memcpy(buffer, e->data, c);
  return c;
}

// Without a cache the bytes go to the file; with write-through they go to the file and into a
// clean entry; otherwise they change only the cache and wait for a flush.
void RecordFileWrite(TRecordFileState& f, std::int32_t n, const void* buffer,
                     std::uint16_t bytes) {
  if (f.error) return;
  if (bytes > f.header.recordSize) {
    f.error = rfShortRecord;
    return;
  }
  if (n < 0) {
    f.error = rfIOError;
    return;
  }
  if (f.writeThrough || !f.cacheOn) {
    TCacheEntry* e = f.cacheOn ? f.cache->Find(n) : nullptr;
    if (e && !e->dirty && e->size == bytes && std::memcmp(e->data, buffer, bytes) == 0) {
      // The file already holds these bytes.
      if (f.pending) f.pending->Remove(n);
      return;
    }
    RawWrite(f, n, buffer, bytes);
  }
  if (f.cacheOn) {
    if (!CacheStore(f, n, buffer, bytes, !f.writeThrough)) {
      SetError(f, rfCacheFull);
    } else if (!f.writeThrough && f.pending && f.pending->Contains(n)) {
      // The same bytes as the file holds (a clean copy stayed clean): written.
      TCacheEntry* e = f.cache->Find(n);
      if (e && !e->dirty) f.pending->Remove(n);
    }
  }
}

// Pops the front of the free chain: with 7 as head linking to 3, it returns 7 and makes 3 the
// head. The link is checked before the header changes, so a bad one leaves the chain as it was and
// n at -1.
void RecordFileAllocate(TRecordFileState& f, std::int32_t& n) {
  if (f.error) {
    n = -1;
    return;
  }
  if (f.header.freeHead == -1) {
    n = f.recordCount;
    ++f.recordCount;
  } else {
    n = f.header.freeHead;
    std::uint8_t link[4];
    if (n < 1 || n >= f.recordCount) {
      n = -1;
      f.error = rfBadRecordNumber;
    } else if (RecordFileRead(f, n, link, 4) < 4 || f.error) {
      n = -1;
      SetError(f, rfShortRecord);
    } else {
      std::int32_t next = LoadI32(link);
      if (next != -1 && (next < 1 || next >= f.recordCount || next == n)) {
        n = -1;
        f.error = rfBadRecordNumber;
      } else {
        f.header.freeHead = next;
        --f.header.freeCount;
        MarkFree(f, n, false);
        WriteHeader(f);
      }
    }
  }
  if (n >= 0) {
    // Reused numbers are pending as well as new ones. The mark goes when the record is in the
    // file, not when it merely enters a write-back cache.
    if (f.pending) f.pending->Insert(n);
    if (f.freeMapLoaded && static_cast<std::size_t>(n) >= f.freeMap.size())
      f.freeMap.resize(static_cast<std::size_t>(n) + 1, 0);
  }
}

void RecordFileAdd(TRecordFileState& f, std::int32_t& n, const void* buffer, std::uint16_t bytes) {
  if (f.error) {
    n = -1;
    return;
  }
  RecordFileAllocate(f, n);
  RecordFileWrite(f, n, buffer, bytes);
}

bool RecordFileCanFree(TRecordFileState& f, std::int32_t n) {
  if (f.error) return false;
  if (n < 1 || n >= f.recordCount) {
    f.error = rfBadRecordNumber;
    return false;
  }
  if (!LoadFreeMap(f)) return false;
  if (static_cast<std::size_t>(n) < f.freeMap.size() && f.freeMap[n]) {
    f.error = rfBadRecordNumber;
    return false;
  }
  return true;
}

// Pushes n on the front of the chain: with head 3, freeing 7 stores 3 in the first 4 bytes of
// record 7 and makes 7 the head. The link goes first, so that a failed write leaves the header
// pointing at the old chain.
void RecordFileFree(TRecordFileState& f, std::int32_t n) {
  if (!RecordFileCanFree(f, n)) return;
  std::uint8_t link[4];
  StoreI32(link, f.header.freeHead);
  RecordFileWrite(f, n, link, 4);
  if (f.error) return;
  f.header.freeHead = n;
  ++f.header.freeCount;
  MarkFree(f, n, true);
  WriteHeader(f);
}

// The pointer stays good until DropClean lets go of the entry or the file is closed. Changes made
// through it need RecordFileReleasePage, since a flush passes over clean entries.
std::uint8_t* RecordFileGetPage(TRecordFileState& f, std::int32_t n, std::uint16_t& size) {
  size = 0;
  if (f.error || !f.cacheOn) return nullptr;
  if (TCacheEntry* e = f.cache->Find(n)) {
    size = e->size;
    return e->data;
  }
  if (n < 0) {
    f.error = rfIOError;
    return nullptr;
  }
  TCacheEntry* e = ReadAround(f, n);
  if (f.error) return nullptr;
  if (!e) {
    // Past the end of the file: an empty page.
    e = f.cache->Insert(n);
    if (!e) {
      f.error = rfOutOfMemory;
      return nullptr;
    }
  }
  // A page past the end starts with size 0 but has room for a whole record. Once released, such a
  // record is flushed at full size, so the bytes put in the page reach the file.
  size = e->size;
  return e->data;
}

void RecordFileReleasePage(TRecordFileState& f, std::int32_t n) {
  if (f.error) return;
  TCacheEntry* e = f.cacheOn ? f.cache->Find(n) : nullptr;
  if (!e) RunError(253, "RecordFileReleasePage");
  // This holds with write-through too: a page changed in place did not pass through
  // RecordFileWrite, so it waits for the next flush.
  f.cache->MarkDirty(e);
}

bool RecordFileStage(TRecordFileState& f, TFileTransaction& txn) {
  if (f.error) return false;
  // This must come before the dirty list is read, because with a write-back cache it puts record 0
  // on that list.
  if (!(f.header == f.diskHeader)) WriteHeader(f);
  if (f.error) return false;
  if (!f.cacheOn) return true;
  std::vector<std::int32_t>& list = f.cache->DirtyList();
  std::sort(list.begin(), list.end());
  std::vector<std::int32_t> staged;
  staged.reserve(list.size());
  const std::uint16_t r = f.header.recordSize;
  for (std::int32_t n : list) {
    TCacheEntry* e = f.cache->Find(n);
    if (!e || !e->dirty) continue;
    // A record past the end of the file goes whole (see RawWrite).
    std::uint16_t bytes = n >= f.diskRecords ? r : e->size;
    txn.AddWrite(f.path, std::int64_t{n} * r, e->data, bytes);
    staged.push_back(n);
  }
  if (staged.empty()) {
    list.clear();
    return true;
  }
  TRecordFileState* state = &f;
  // The dirty flags are cleared here and not at staging, because a failed commit must leave the
  // records marked as changed. The callback holds a plain pointer to the state, which therefore
  // has to stay alive and in place until the commit is done.
  txn.OnCommitted([state, staged = std::move(staged)](bool ok) {
    TRecordFileState& s = *state;
    if (!ok) {
      SetError(s, rfIOError);  // the records stay changed
      return;
    }
    for (std::int32_t n : staged) {
      TCacheEntry* e = s.cache->Find(n);
      if (!e) continue;
      e->dirty = false;
      // This is the same length as at staging: the numbers are sorted, so raising diskRecords for
      // one record does not alter the test for the next, higher one.
      std::uint16_t bytes = n >= s.diskRecords ? s.header.recordSize : e->size;
      NoteWritten(s, n, e->data, bytes);
    }
    std::vector<std::int32_t>& dirty = s.cache->DirtyList();
    std::erase_if(dirty, [&s](std::int32_t n) {
      TCacheEntry* e = s.cache->Find(n);
      return !e || !e->dirty;
    });
  });
  return true;
}

void RecordFileTrimCache(TRecordFileState& f, std::size_t maxRecords) {
  // With maxRecords 100 and 80 changed records left by the last drop, nothing happens until more
  // than 180 are cached.
  if (f.error || !f.cacheOn || f.cache->Count() <= maxRecords) return;
  // Changed records stay; the next drop waits until as many again came in,
  // so that a cache full of changes is not scanned at every call.
  if (f.cache->Count() <= f.cache->KeptByLastDrop() + maxRecords) return;
  f.cache->DropClean();
}

void RecordFileFlush(TRecordFileState& f) {
  if (f.error) return;
  if (f.scratch) {
    if (!(f.header == f.diskHeader)) WriteHeader(f);
    if (f.error || !f.cacheOn) return;
    std::vector<std::int32_t>& list = f.cache->DirtyList();
    // Each record written at the end raises diskRecords. In rising order 5 and then 6 both go
    // whole into a 5-record file; if 6 went first, 5 would count as present and could be written
    // short.
    std::sort(list.begin(), list.end());
    for (std::int32_t n : list) {
      TCacheEntry* e = f.cache->Find(n);
      if (!e || !e->dirty) continue;
      RawWrite(f, n, e->data, n >= f.diskRecords ? f.header.recordSize : e->size);
      if (f.error) return;
      e->dirty = false;
    }
    list.clear();
    return;
  }
  TFileTransaction txn(DirOf(f.path));
  if (RecordFileStage(f, txn)) txn.Commit();
}

void RecordFileClose(TRecordFileState& f) {
  // Worked out before Reset, which clears both the error and the pending list. With a write-back
  // cache a new record stays pending until it is flushed, so closing without a flush after adding
  // records ends in the run-time error too.
  bool unwritten = f.error == 0 && f.pending && f.pending->Count() > 0;
  Reset(f);
  if (unwritten) RunError(253, "RecordFileClose");
}

}  // namespace kt
