#pragma once
// Computer managers: the decision files MGR<id>.DCT that a separate editor
// writes and the game program uses to manage a team. The suite only finds
// them, checks their header and keeps a descriptor and the team's use code.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/collection.h"
#include "platform/stream.h"

namespace kt {

class TDataDisk;
class TTeam;

inline constexpr std::uint16_t kRegManagerFile = 1500;

// Use codes: 0 played manually, 1 managed by the computer, 2 and 3 further modes.
inline constexpr std::uint8_t kManagerUseManual = 0;
inline constexpr std::uint8_t kManagerUseComputer = 1;

// Stored form (1500): directory name (text, 0 for the install directory),
// data disk number (u16), id (6 bytes, zero-terminated), directory flag
// (u8), use code (u8).
class TManagerFile : public TObject {
 public:
  static constexpr std::size_t kDescriptorSize = 128;
  using TDescriptor = std::array<std::uint8_t, kDescriptorSize>;

  // `dirName` is relative to the install directory and ends in a backslash
  // (empty for the install directory); `flag` 1 for a data-disk directory.
  // nullptr when the file is missing or its header is refused.
  static std::unique_ptr<TManagerFile> Init(std::uint8_t flag, std::string dirName,
                                            std::string_view id, std::uint16_t diskNumber);
  TManagerFile(const TManagerFile& other) = default;  // no decision data is carried
  TManagerFile& operator=(const TManagerFile&) = delete;
  ~TManagerFile() override = default;

  std::unique_ptr<TManagerFile> Clone() const { return std::make_unique<TManagerFile>(*this); }

  // nullptr when the named file no longer passes ReadHeader.
  static std::unique_ptr<TManagerFile> Load(TStream& s);
  void Store(TStream& s) const override;

  // Reads and checks the header of the file; fills the descriptor.
  bool ReadHeader();

  // Bit u set for every use code u the kind allows.
  std::uint8_t AllowedUses() const;
  // Takes only an allowed code below 8.
  void SetUse(std::uint8_t use);
  std::uint8_t Use() const { return use_; }

  const std::string& DirName() const { return dirName_; }
  std::uint16_t DiskNumber() const { return diskNumber_; }
  const TDescriptor& Descriptor() const { return descriptor_; }
  std::uint8_t Kind() const { return descriptor_[72]; }
  std::uint8_t DirectoryFlag() const { return descriptor_[73]; }
  std::uint16_t NumericId() const;
  // At most five characters.
  std::string Id() const;
  // The name strings of 16 bytes at the start of the descriptor (part 0)
  // and 16 bytes further (part 1), without the blanks around them.
  std::string Name(int part) const;
  // The file's path; empty when the directory or id is not a plain name.
  std::string FilePath() const;

 private:
  TManagerFile() = default;
  void PlaceId(std::string_view id, std::uint8_t flag);

  std::string dirName_;
  std::uint16_t diskNumber_ = 0;
  TDescriptor descriptor_{};
  std::uint8_t use_ = 0;
};

// Negative when a sorts before b, 0 for the same manager file: directory
// names without regard to case (the install directory last), then ids.
int CompareManagers(const TManagerFile& a, const TManagerFile& b);

// The managers a team may choose from.
class TManagerList : public TSortedCollection<TManagerFile> {
 public:
  explicit TManagerList(std::int16_t teamId) : TSortedCollection(10, 5, true), teamId_(teamId) {}
  int Compare(const TManagerFile* const& a, const TManagerFile* const& b) const override {
    return CompareManagers(*a, *b);
  }
  std::int16_t TeamId() const { return teamId_; }
  // Empties the list, then scans the disk's directory and the install directory.
  void Rescan(const TDataDisk* disk);

 private:
  std::int16_t teamId_;
};

// The managers `team` may choose from, scanned once.
std::unique_ptr<TManagerList> NewManagerList(const TTeam& team);

// Inserts every acceptable MGR*.DCT of install directory + `dirName`.
void ScanManagerFiles(TManagerList& list, std::uint8_t flag, std::uint16_t diskNumber,
                      const std::string& dirName);

void ManagerUnitInit();

}  // namespace kt
