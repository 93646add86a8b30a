/*
 * Keeps a file of numbered records in step with the B-tree indexes whose entries point into it.
 * GetKey derives a record's key for an index; Add, Update and Delete use it to maintain or check
 * the entries, while Find, FindFrom and Next go from a key to a record number and then read the
 * data file. Close writes the changes, and Release lets go of the files without writing. Errors
 * stay in the state of the file concerned, and once Status reports one, Add refuses records and
 * Close writes nothing.
 */
#include "data/keyed_file.h"

// Files of one keyed file: the data file (a record file, record_file.cpp)
// and its index files (btree_index.cpp) named by the data file's directory
// and base name with extension ".I00" to ".I99". Index entries hold the
// numbers of data records. No further bytes of its own.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"

namespace kt {
namespace fs = std::filesystem;

TKeyedFile::TKeyedFile() = default;

TKeyedFile::~TKeyedFile() { Release(false); }

TKeyedFile::TIndexSlot* TKeyedFile::Slot(int indexNo) const {
  if (!hasSlots_ || indexNo < 0 || indexNo >= indexCount_) return nullptr;
  TIndexSlot* s = slots_[indexNo].get();
  return s && !s->key.empty() ? s : nullptr;
}

bool TKeyedFile::HasIndex(int indexNo) const {
  return hasSlots_ && indexNo >= 0 && indexNo < indexCount_ && slots_[indexNo];
}

std::uint16_t TKeyedFile::KeySize(int indexNo) const {
  return HasIndex(indexNo) ? BTreeKeySize(slots_[indexNo]->index) : 0;
}

std::string TKeyedFile::IndexName(int number) const {
  std::string name = base_ + ".I";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return (fs::path(dir_) / name).string();
}

// Creating makes the data file alone, and its indexes follow through AddIndex; opening also looks
// for the index files. There is no result, so the caller has to ask Status afterwards.
void TKeyedFile::Open(const std::string& fileName, std::uint16_t recordSize, std::uint16_t mode,
                      bool cacheOn, bool writeThrough, int indexCount) {
  Release(false);
  indexCount_ = std::clamp(indexCount, 0, kMaxIndexes);
  hasSlots_ = indexCount_ > 0;
  slots_.clear();
  slots_.resize(indexCount_);
  fs::path p(fileName);
  dir_ = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  base_ = p.stem().string();

  scratch_ = (mode & TRawFile::kScratch) != 0;
  // Creating truncates files that a live log of this process may hold
  // frames for: those are flushed and the log removed first.
  std::uint16_t recovered = scratch_                     ? 0
                            : (mode & TRawFile::kCreate) ? CheckpointJournal(dir_)
                                                         : RecoverJournal(dir_);
  if (mode & TRawFile::kCreate) {
    RecordFileCreate(data_, fileName, mode, cacheOn, writeThrough, recordSize);
    if (recovered && data_.error == 0) data_.error = rfIOError;
    return;
  }
  RecordFileOpen(data_, fileName, mode, cacheOn, writeThrough);
  if (recovered && data_.error == 0) data_.error = rfIOError;
  if (data_.error == 0) {
    // The name as found, so that its indexes are looked for beside it.
    fs::path found(data_.path);
    base_ = found.stem().string();
  }
  if (!hasSlots_) return;
  // Index files are probed by the names they can have; only numbers that no
  // probe finds are looked for in the folder, in any spelling of the name.
  std::vector<int> unfound;
  for (int number = 0; number < indexCount_; ++number) {
    // An index that was found but failed to open also goes into unfound, so another spelling from
    // the listing gets a try.
    if (!OpenIndexAt(number, ProbeIndexName(number), mode, writeThrough))
      unfound.push_back(number);
  }
  if (unfound.empty()) return;
  const std::string prefix = base_ + ".I";
  for (const std::string& name : ListMatching(dir_, prefix + "*", EntryKind::file)) {
    if (name.size() <= prefix.size() || !SameNameNoCase(name.substr(0, prefix.size()), prefix))
      continue;
    std::string digits = name.substr(prefix.size());
    // For base ORG, "org.i3" leaves "3" and is index 3, while "ORG.I123" is no index file. Two
    // digits also keep stoi in range.
    if (digits.size() > 2) continue;
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) continue;
    int number = std::stoi(digits);
    // An earlier name of this same listing may have filled the slot, as ".I3" and ".i03" are both
    // number 3.
    if (number >= indexCount_ || slots_[number] ||
        std::find(unfound.begin(), unfound.end(), number) == unfound.end())
      continue;
    OpenIndexAt(number, (fs::path(dir_) / name).string(), mode, writeThrough);
  }
}

std::string TKeyedFile::ProbeIndexName(int number) const {
  // Two digits before one, the capital I before the small one: the order in
  // which a listing of the folder would offer them.
  char tail[4];
  // Number 5 is tried as I05, i05, I5 and i5. From 10 on the unpadded form equals the padded one,
  // so I12 and i12 are enough.
  const int kinds = number < 10 ? 4 : 2;
  for (int kind = 0; kind < kinds; ++kind) {
    const char letter = kind % 2 == 0 ? 'I' : 'i';
    if (kind < 2)
      std::snprintf(tail, sizeof tail, "%c%02d", letter, number);
    else
      std::snprintf(tail, sizeof tail, "%c%d", letter, number);
    const std::string path = (fs::path(dir_) / (base_ + "." + tail)).string();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return path;
  }
  return {};
}

bool TKeyedFile::OpenIndexAt(int number, const std::string& path, std::uint16_t mode,
                             bool writeThrough) {
  if (path.empty()) return false;
  auto slot = std::make_unique<TIndexSlot>();
  BTreeOpen(slot->index, path, mode, writeThrough);
  if (slot->index.file.error) {
    // The first failure is kept with its path, because the slot is discarded and Status, which
    // sees only filled slots, cannot report it.
    if (failedIndex_.empty()) {
      failedIndex_ = slot->index.file.path.empty() ? path : slot->index.file.path;
      failedIndexError_ = slot->index.file.error;
    }
    BTreeFree(slot->index);
    return false;  // passed over: another spelling may still open
  }
  std::uint16_t s = BTreeKeySize(slot->index);
  slot->key.assign(s, 0);
  slot->scratch.assign(s, 0);
  slots_[number] = std::move(slot);
  return true;
}

// Takes the lowest free number: with 0 and 2 in use the new index is 1. It gets no entries for
// records already in the data file, and Update stops on a record whose key is not indexed, so
// indexes belong before the first Add. Returns -1 when no number is free or the file cannot be
// created.
int TKeyedFile::AddIndex(TKeyDescriptor& descriptor, std::uint16_t entriesPerPage,
                         bool duplicates) {
  if (!hasSlots_) return -1;
  int number = -1;
  for (int i = 0; i < indexCount_; ++i) {
    if (!slots_[i]) {
      number = i;
      break;
    }
  }
  if (number < 0) return -1;
  auto slot = std::make_unique<TIndexSlot>();
  const std::uint16_t mode = TRawFile::kReadWrite | (scratch_ ? TRawFile::kScratch : 0);
  BTreeCreate(slot->index, IndexName(number), mode, data_.writeThrough,
              entriesPerPage, descriptor, duplicates);
  if (slot->index.file.error) {
    BTreeFree(slot->index);
    return -1;
  }
  std::uint16_t s = BTreeKeySize(slot->index);
  slot->key.assign(s, 0);
  slot->scratch.assign(s, 0);
  slots_[number] = std::move(slot);
  return number;
}

std::uint16_t TKeyedFile::Status() const {
  if (data_.error) return data_.error;
  for (const auto& slot : slots_) {
    if (slot && slot->index.file.error) return slot->index.file.error;
  }
  return 0;
}

// Works in two passes. The first derives the keys and looks for conflicts without changing a file;
// the second writes the record and inserts the keys the first left in the slots. The record comes
// before its entries because they need its number.
bool TKeyedFile::Add(const void* rec, std::uint16_t size) {
  TrimCaches();
  if (!hasSlots_ || Status() != 0) return false;
  // Every key goes in, or the record is not written at all.
  std::vector<bool>& keyed = keyed_;
  keyed.assign(indexCount_, false);
  for (int i = 0; i < indexCount_; ++i) {
    if (!slots_[i]) {
      // A key for an index that is not there could not be indexed.
      if (missingKey_.empty()) missingKey_.assign(kLargestKey, 0);
      if (GetKey(i, missingKey_.data(), rec, size)) return false;
      continue;
    }
    TIndexSlot* s = Slot(i);
    if (!s || !GetKey(i, s->key.data(), rec, size)) continue;
    keyed[i] = true;
    // Where duplicates are not allowed, a key already present refuses the record, as does a failed
    // search. The found key goes to scratch so that s->key stays intact for the insert.
    if (!s->index.duplicates) {
      std::int32_t found = 0;
      std::uint8_t code = BTreeFind(s->index, s->key.data(), 0, s->scratch.data(), found);
      if (code == btExact || code == btError) return false;
    }
  }
  std::int32_t n = -1;
  RecordFileAdd(data_, n, rec, size);
  if (n <= 0 || data_.error) return false;
  bool all = true;
  for (int i = 0; i < indexCount_; ++i) {
    if (!keyed[i]) continue;
    TIndexSlot* s = Slot(i);
    if (!BTreeInsert(s->index, s->key.data(), n)) all = false;
  }
  return all && Status() == 0;
}

// rec must be the record as it was indexed, since its keys together with recNo are what finds the
// entries. RecordFileCanFree is asked first, so a refused number leaves the indexes untouched.
bool TKeyedFile::Delete(std::int32_t recNo, const void* rec, std::uint16_t size) {
  TrimCaches();
  if (!hasSlots_) return false;
  if (!RecordFileCanFree(data_, recNo)) return false;
  for (int i = 0; i < indexCount_; ++i) {
    TIndexSlot* s = Slot(i);
    if (s && GetKey(i, s->key.data(), rec, size)) BTreeDelete(s->index, s->key.data(), recNo);
  }
  RecordFileFree(data_, recNo);
  return Status() == 0;
}

// Rewrites a record in place and leaves the indexes as they are, so its keys must not change: a
// key not found under this very recNo leads to RunError. A changed key takes Delete and Add.
bool TKeyedFile::Update(std::int32_t recNo, const void* rec, std::uint16_t size) {
  TrimCaches();
  if (data_.error) return false;
  // With recordCount 10 the valid numbers are 1 to 9. The error stays in data_, so a bad number
  // also blocks later calls that check Status.
  if (recNo < 1 || recNo >= data_.recordCount) {
    data_.error = rfBadRecordNumber;
    return false;
  }
  if (hasSlots_) {
    for (int i = 0; i < indexCount_; ++i) {
      TIndexSlot* s = Slot(i);
      if (!s || s->index.file.error || !GetKey(i, s->key.data(), rec, size)) continue;
      std::int32_t found = 0;
      std::uint8_t code = BTreeFind(s->index, s->key.data(), recNo, s->scratch.data(), found);
      if (s->index.file.error) continue;  // reported by Status
      if (code != btExact) RunError(253, "TKeyedFile.Update");
      if (found != recNo) RunError(254, "TKeyedFile.Update");
    }
  }
  RecordFileWrite(data_, recNo, rec, size);
  return Status() == 0;
}

std::uint8_t TKeyedFile::ReadFound(std::uint8_t code, std::int32_t recNo, void* rec,
                                   std::uint16_t size) {
  std::uint16_t got = RecordFileRead(data_, recNo, rec, size);
  return got == size && data_.error == 0 ? code : kfError;
}

std::uint8_t TKeyedFile::Find(int indexNo, void* key, std::int32_t& recNo, void* rec,
                              std::uint16_t size) {
  TrimCaches();
  TIndexSlot* s = Slot(indexNo);
  if (!s) return kfError;
  std::int32_t found = recNo;
  std::uint8_t code = BTreeFind(s->index, key, recNo, s->key.data(), found);
  if (code == btError) return kfError;
  if (code != btExact) return kfNotFound;
  recNo = found;
  return ReadFound(kfFound, recNo, rec, size);
}

std::uint8_t TKeyedFile::FindFrom(int indexNo, void* key, std::int32_t& recNo, void* rec,
                                  std::uint16_t size) {
  TrimCaches();
  TIndexSlot* s = Slot(indexNo);
  if (!s) return kfError;
  std::uint8_t code = BTreeFind(s->index, key, recNo, key, recNo);
  // After btBelowAll or btFollowing, BTreeNext moves on from the key and number the search has
  // left in key and recNo. Both are therefore overwritten and end up describing the record
  // returned.
  if (code == btBelowAll || code == btFollowing) code = BTreeNext(s->index, key, recNo);
  if (code == btFollowing || code == btExact) return ReadFound(code, recNo, rec, size);
  return code;
}

// Continues from key and recNo as FindFrom or an earlier Next left them; the caller must pass both
// on unchanged, since recNo tells entries with equal keys apart.
std::uint8_t TKeyedFile::Next(int indexNo, void* key, std::int32_t& recNo, void* rec,
                              std::uint16_t size) {
  TrimCaches();
  TIndexSlot* s = Slot(indexNo);
  if (!s) return kfError;
  std::uint8_t code = BTreeNext(s->index, key, recNo);
  if (code == btFollowing) return ReadFound(code, recNo, rec, size);
  return code;
}

bool TKeyedFile::FlushInto(TFileTransaction& txn) {
  if (Status() != 0) return false;
  RecordFileStage(data_, txn);
  for (auto& slot : slots_) {
    if (slot) BTreeStage(slot->index, txn);
  }
  return Status() == 0;
}

void TKeyedFile::Close() {
  if (Status() != 0) return;
  if (scratch_) {
    RecordFileFlush(data_);
    for (auto& slot : slots_) {
      if (slot) BTreeClose(slot->index);
    }
    return;
  }
  // Data and indexes share one transaction, committed only if staging left no error in any of
  // them; entries written without their records would point at the wrong data.
  TFileTransaction txn(dir_);
  if (FlushInto(txn)) txn.Commit();
}

void TKeyedFile::Release(bool mayEndProgram) {
  bool unwritten = false;
  auto check = [&unwritten](TRecordFileState& f) {
    // Pending changes count as unwritten only in a file without an error. They are dropped before
    // the file is closed, and RunError waits until everything is released.
    if (f.error == 0 && f.pending && f.pending->Count() > 0) unwritten = true;
    f.pending.reset();
  };
  for (auto& slot : slots_) {
    if (!slot) continue;
    check(slot->index.file);
    BTreeFree(slot->index);
  }
  slots_.clear();
  hasSlots_ = false;
  failedIndex_.clear();
  failedIndexError_ = 0;
  stamps_.clear();
  check(data_);
  RecordFileClose(data_);
  if (unwritten && mayEndProgram) RunError(253, "TKeyedFile.Done");
}

void TKeyedFile::Done() { Release(true); }

// The limit applies to each file by itself, as a number of records of at least 64. With a
// cacheLimit_ of 65536, records of 512 bytes allow 128, while records of 4096 bytes would give 16
// and get 64.
void TKeyedFile::TrimCaches() {
  auto trim = [this](TRecordFileState& f) {
    if (f.cacheOn && f.header.recordSize > 0)
      RecordFileTrimCache(f, std::max<std::size_t>(64, cacheLimit_ / f.header.recordSize));
  };
  trim(data_);
  for (auto& slot : slots_) {
    if (slot) trim(slot->index.file);
  }
}

namespace {

// Device and inode tell a file put in place of another from the old one. Times are joined into
// nanoseconds: 2 s and 5 ns give 2000000005.
bool ReadStamp(const std::string& path, std::uint64_t& device, std::uint64_t& inode,
               std::int64_t& size, std::int64_t& modifiedNs, std::int64_t& changedNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  size = st.st_size;
  modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return true;
}

}  // namespace

// Notes the data file, then the open indexes by rising number, the order FilesMatchStamp relies
// on. Stamps are gathered aside and kept only if every file passes, so a partial set never
// remains.
bool TKeyedFile::StampFiles() {
  stamps_.clear();
  if (Status() != 0) return false;
  std::vector<TFileStamp> stamps;
  auto note = [&stamps](const TRecordFileState& f) {
    TFileStamp st;
    // The open handle must still be the file at its path, or the stamp would describe a different
    // file.
    if (!f.handle.IsFileAt(f.path) ||
        !ReadStamp(f.path, st.device, st.inode, st.size, st.modifiedNs, st.changedNs))
      return false;
    stamps.push_back(st);
    return true;
  };
  if (!note(data_)) return false;
  for (const auto& slot : slots_) {
    if (slot && !note(slot->index.file)) return false;
  }
  stamps_ = std::move(stamps);
  return true;
}

bool TKeyedFile::FilesMatchStamp() const {
  if (stamps_.empty() || Status() != 0) return false;
  std::size_t at = 0;
  auto same = [&](const TRecordFileState& f) {
    TFileStamp st;
    return at < stamps_.size() &&
           ReadStamp(f.path, st.device, st.inode, st.size, st.modifiedNs, st.changedNs) &&
           st == stamps_[at++];
  };
  if (!same(data_)) return false;
  for (const auto& slot : slots_) {
    if (slot && !same(slot->index.file)) return false;
  }
  // Falls short when fewer files are open than were stamped; a file too many has already failed in
  // same.
  return at == stamps_.size();
}

std::size_t TKeyedFile::CacheBytes() const {
  std::size_t bytes = data_.cache ? data_.cache->DataBytes() : 0;
  for (const auto& slot : slots_) {
    if (slot && slot->index.file.cache) bytes += slot->index.file.cache->DataBytes();
  }
  return bytes;
}

}  // namespace kt
