#pragma once
// ORG.DAT, an organization's keyed file of 208-byte node records, with its
// one index ORG.I00 keyed by the node id (the record's first word) taken as
// an unsigned word: ids 0 to 32767 come first, then -32768 to -1, so the
// organization's own record (-1) comes last.

#include <cstdint>
#include <string>

#include "data/keyed_file.h"

namespace kt {

// Size of an ORG.DAT record.
inline constexpr std::uint16_t kOrgNodeRecSize = 208;

class TOrgDatFile : public TKeyedFile {
 public:
  static constexpr int kIndexCount = 1;
  static constexpr std::uint16_t kEntriesPerPage = 50;

  // One unsigned word, ascending.
  static TKeyDescriptor KeyDescriptor();

  // A new, empty ORG.DAT (and ORG.I00) at `fileName`, to be written with Add,
  // then Close and Done. Status() tells whether it worked; without its index
  // every Add fails. A scratch file (built to be read back into a commit) is
  // neither journaled nor flushed to the disk.
  void Create(const std::string& fileName, bool scratch = false);
  // An existing ORG.DAT, read only. A damaged ORG.I00 ends the program
  // through ReportFileError with the index's path.
  void OpenRead(const std::string& fileName);

 protected:
  // Index 0: the record's id as a 2-byte key; no other index.
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

}  // namespace kt
