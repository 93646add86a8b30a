#pragma once
// Keyed record files: one record file of data records and up to 100 B-tree
// index files beside it (the data file's directory and base name, extension
// ".I" and the index number in two digits: ORG.DAT has ORG.I00), kept in step.
// What a record's key is for an index is answered by GetKey of the concrete
// file type.
//
// Errors stay in the files' error words (Status); a missing record or key is
// a find result, not an error. Close writes the data file and every index in
// one journaled commit, so a crash leaves all of them as they were before the
// Close or after it; FlushInto adds them to a larger group commit instead.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/btree_index.h"
#include "data/record_file.h"

namespace kt {

class TFileTransaction;

class TKeyedFile {
 public:
  // Find results.
  static constexpr std::uint8_t kfError = 0;      // bad index, an error, or a short read
  static constexpr std::uint8_t kfFollowing = 2;  // FindFrom: the first record after the key; Next: the next one
  static constexpr std::uint8_t kfFound = 3;      // the record with exactly this key
  static constexpr std::uint8_t kfNotFound = 4;   // Find: no record with this key
  static constexpr std::uint8_t kfNoMore = 5;     // no record at or after the key / no further record

  static constexpr int kMaxIndexes = 100;

  TKeyedFile();
  // Releases what is still open without flushing (as Done, but never ends
  // the program).
  virtual ~TKeyedFile();
  TKeyedFile(const TKeyedFile&) = delete;
  TKeyedFile& operator=(const TKeyedFile&) = delete;

  // Creates (mode with TRawFile::kCreate; then no index until AddIndex) or
  // opens the data file and every index file beside it whose number is below
  // `indexCount`. The record size is used only on create. A journal left in
  // the directory by a crash is recovered first. With TRawFile::kScratch in
  // the mode the files are scratch files (see there): Close writes them in
  // place without a journal and nothing is recovered.
  void Open(const std::string& fileName, std::uint16_t recordSize, std::uint16_t mode,
            bool cacheOn, bool writeThrough, int indexCount);
  // Creates the index with the first free number and returns it; -1 on a
  // failure. The descriptor's lengths are forced per type.
  int AddIndex(TKeyDescriptor& descriptor, std::uint16_t entriesPerPage, bool duplicates);
  // The first error of the data file, then of the indexes by number; 0 = well.
  std::uint16_t Status() const;

  // Writes the record and indexes its keys. False on an error, when a key is
  // already held by an index without duplicates, or when GetKey gives a key
  // for an index that is missing; then nothing is written.
  bool Add(const void* rec, std::uint16_t size);
  // Removes record recNo, whose content is `rec`, and its keys. A record
  // number that is not a live record sets rfBadRecordNumber; nothing changes.
  bool Delete(std::int32_t recNo, const void* rec, std::uint16_t size);
  // Rewrites record recNo whose keys do not change. A key missing from an
  // index ends the program with run-time error 253, a key of another record
  // with 254.
  bool Update(std::int32_t recNo, const void* rec, std::uint16_t size);

  // `key` holds at least the index's key size. recNo: on entry the record
  // number the search uses in an index with duplicates, on return the record
  // found. FindFrom and Next return the key found in `key`.
  std::uint8_t Find(int indexNo, void* key, std::int32_t& recNo, void* rec, std::uint16_t size);
  std::uint8_t FindFrom(int indexNo, void* key, std::int32_t& recNo, void* rec,
                        std::uint16_t size);
  std::uint8_t Next(int indexNo, void* key, std::int32_t& recNo, void* rec, std::uint16_t size);

  // Flushes the data file and the indexes, all together; the files stay
  // open. Nothing is written while Status() is not 0.
  void Close();
  // Adds everything Close would write to `txn`; false (nothing added) while
  // Status() is not 0. The changes count as written when txn commits.
  // REQUIRES: no change to this file until txn.Commit() returns.
  bool FlushInto(TFileTransaction& txn);
  // Releases the indexes and closes every file, without flushing. Records
  // added and not flushed end the program with run-time error 253.
  void Done();

  // Notes the files as they are now, for a caller that keeps the file open
  // while it does not use it: false (nothing noted) when Status() is not 0
  // or a file's path no longer names the file open.
  bool StampFiles();
  // True when every file's path still names the file open, as it was when
  // StampFiles noted it (same size and change times): nothing else has
  // replaced, removed or written it since.
  bool FilesMatchStamp() const;

  // The record caches of the data file and of every index are each kept
  // near `bytes` (clean records are let go between operations; changed ones
  // stay until they are written). 4 MB unless set.
  void SetCacheLimit(std::size_t bytes) { cacheLimit_ = bytes; }
  // Memory the record caches hold for record data, in bytes.
  std::size_t CacheBytes() const;

  int IndexCount() const { return indexCount_; }
  bool HasIndex(int indexNo) const;
  // Key size of an index, 0 when there is none.
  std::uint16_t KeySize(int indexNo) const;
  // The data file's full path.
  const std::string& FileName() const { return data_.path; }
  // The first index file found beside the data file that could not be
  // opened (a damaged one; Open passes it over), and its error; an empty
  // path and 0 when every index found was opened.
  const std::string& FailedIndex() const { return failedIndex_; }
  std::uint16_t FailedIndexError() const { return failedIndexError_; }

 protected:
  // Writes the key of record `rec` for index `indexNo` into `key` and answers
  // true, or answers false when the record has no entry in that index.
  virtual bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) = 0;

 private:
  struct TIndexSlot {
    TIndexFileState index;
    std::vector<std::uint8_t> key;      // receives keys computed for this index
    std::vector<std::uint8_t> scratch;  // receives keys found
  };

  TIndexSlot* Slot(int indexNo) const;
  std::uint8_t ReadFound(std::uint8_t code, std::int32_t recNo, void* rec, std::uint16_t size);
  void Release(bool mayEndProgram);
  // Between operations: no page of any cache is in use.
  void TrimCaches();
  std::string IndexName(int number) const;
  // The path of index `number` beside the data file under one of the names
  // it may have in the data file's spelling; empty when none is there.
  std::string ProbeIndexName(int number) const;
  // Opens index `number` at `path` into its slot; a file that does not open
  // is recorded as the failed index. True when the index is open.
  bool OpenIndexAt(int number, const std::string& path, std::uint16_t mode, bool writeThrough);

  TRecordFileState data_;
  int indexCount_ = 0;
  bool hasSlots_ = false;
  std::vector<std::unique_ptr<TIndexSlot>> slots_;
  // Room for any key an index can have (E >= 4 entries of S + 8 bytes in a
  // record of at most 65534 bytes), for keys of indexes that are missing.
  static constexpr std::size_t kLargestKey = 16384;
  std::vector<std::uint8_t> missingKey_;
  std::vector<bool> keyed_;  // Add: indexes that take the record's key
  bool scratch_ = false;  // opened with TRawFile::kScratch: nothing journaled
  std::size_t cacheLimit_ = std::size_t{4} << 20;
  std::string dir_;   // directory of the data file
  std::string base_;  // base name of the data file
  std::string failedIndex_;
  std::uint16_t failedIndexError_ = 0;
  struct TFileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const TFileStamp&) const = default;
  };
  std::vector<TFileStamp> stamps_;  // data file, then the open indexes by number
};

}  // namespace kt
