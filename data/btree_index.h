#pragma once
// B-tree index files: the keys of a keyed file's records in an order-n B-tree
// kept in a record file (cache on). Each entry pairs a key with the number of
// a data record. Every operation takes the TIndexFileState first; errors stay
// in the record file's error word (1000-1007 there, 1500 here).

#include <cstdint>
#include <string>
#include <vector>

#include "data/record_file.h"

namespace kt {

class TFileTransaction;

// A page could not be had, or the index header or a page is damaged.
inline constexpr std::uint16_t btIndexError = 1500;

// Key field types.
enum TKeyType : std::uint8_t {
  ktByte = 0,        // unsigned, length 1
  ktWord = 1,        // unsigned, length 2
  ktInteger = 2,     // signed, length 2
  ktLongint = 3,     // signed, length 4
  ktText = 4,        // zero-terminated, byte by byte
  ktTextNoCase = 5,  // zero-terminated, ASCII letters without regard to case
};

struct TKeyField {
  std::uint8_t type = ktWord;
  std::uint8_t descending = 0;  // non-zero: descending
  std::uint16_t length = 0;     // forced for the number types
};

// Fields in comparison order. Stored as a word count and 4 bytes a field.
struct TKeyDescriptor {
  std::vector<TKeyField> fields;
};

// Result codes of BTreeFind and BTreeNext.
inline constexpr std::uint8_t btError = 0;
inline constexpr std::uint8_t btBelowAll = 1;  // no exact match, nothing below
inline constexpr std::uint8_t btFollowing = 2;  // entry below the key / next entry
inline constexpr std::uint8_t btExact = 3;
inline constexpr std::uint8_t btPastEnd = 5;

struct TPathLevel {
  std::int32_t page = 0;
  std::uint16_t index = 0;  // 0: the leftmost child was entered
};

// One open index. Default-constructed = closed.
struct TIndexFileState {
  TRecordFileState file;
  std::vector<std::uint8_t> header;  // record 1, R bytes; empty when none loaded
  std::int32_t pathDepth = 0;        // 0: no current entry
  std::vector<TPathLevel> path;      // capacity D, levels 1..D at [0..D-1]

  // From the header.
  std::uint16_t entriesPerPage = 0;
  bool duplicates = false;
  std::uint16_t keySize = 0;
  TKeyDescriptor descriptor;

  std::vector<std::uint8_t> promoted;  // the entry an insert carries up
};

// Creates an empty index. The descriptor's lengths are forced per type and
// written back. `mode` is an OpenFile mode word (the create flag is added).
void BTreeCreate(TIndexFileState& x, const std::string& fileName, std::uint16_t mode,
                 bool writeThrough, std::uint16_t entriesPerPage, TKeyDescriptor& descriptor,
                 bool duplicates);
// Opens an existing index and reads its header (a damaged one sets 1500).
void BTreeOpen(TIndexFileState& x, const std::string& fileName, std::uint16_t mode,
               bool writeThrough);
// Key size S; 0 when no header is loaded.
std::uint16_t BTreeKeySize(const TIndexFileState& x);
// Adds the entry; true when added, false when it was already there (same key,
// and same record number with duplicates) or on an error.
bool BTreeInsert(TIndexFileState& x, const void* key, std::int32_t recNo);
// Removes the entry; absent entries are passed over.
void BTreeDelete(TIndexFileState& x, const void* key, std::int32_t recNo);
// Code 1, 2, 3 or 0; 2 and 3 deliver the entry (the greatest below the key,
// or the match) and make it the current position.
std::uint8_t BTreeFind(TIndexFileState& x, const void* key, std::int32_t recNo, void* foundKey,
                       std::int32_t& foundRecNo);
// The entry after the current position: code 2 (delivered), 5 or 0.
std::uint8_t BTreeNext(TIndexFileState& x, void* key, std::int32_t& recNo);
// Writes the header record and flushes.
void BTreeClose(TIndexFileState& x);
// Releases the buffers, closes the record file, zeroes the state.
void BTreeFree(TIndexFileState& x);
// As BTreeClose, but the writes go into `txn` (see RecordFileStage).
bool BTreeStage(TIndexFileState& x, TFileTransaction& txn);
// Compares two keys of this index: -1, 0 or 1 (record numbers count only
// with duplicates).
int BTreeCompare(const TIndexFileState& x, const void* a, std::int32_t aRec, const void* b,
                 std::int32_t bRec);

}  // namespace kt
