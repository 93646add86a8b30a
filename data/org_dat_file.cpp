#include "data/org_dat_file.h"

// ORG.DAT: a keyed file (keyed_file.cpp) with record size 208; a record's
// first two bytes are the node id (i16). ORG.I00: one field of type word,
// ascending, length 2; 50 entries per page; no duplicates; record size 506.

#include <cstring>

#include "data/open_files.h"
#include "platform/raw_file.h"

namespace kt {

TKeyDescriptor TOrgDatFile::KeyDescriptor() {
  TKeyDescriptor d;
  d.fields.push_back({ktWord, 0, 2});
  return d;
}

void TOrgDatFile::Create(const std::string& fileName, bool scratch) {
  // Without a data cache the write-through flag has no effect.
  Open(fileName, kOrgNodeRecSize, TRawFile::kCreate | (scratch ? TRawFile::kScratch : 0), false,
       true, kIndexCount);
  if (Status() != 0) return;
  TKeyDescriptor d = KeyDescriptor();
  AddIndex(d, kEntriesPerPage, false);
}

void TOrgDatFile::OpenRead(const std::string& fileName) {
  Open(fileName, kOrgNodeRecSize, TRawFile::kRead, false, false, kIndexCount);
  // ORG.DAT and ORG.I00 are only ever replaced together: an index that does
  // not open is damaged.
  if (!FailedIndex().empty()) ReportFileError(FailedIndex(), FailedIndexError());
}

bool TOrgDatFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) {
  if (indexNo != 0 || size < 2) return false;
  std::memcpy(key, rec, 2);
  return true;
}

}  // namespace kt
