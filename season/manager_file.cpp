// Manager file MGR<id>.DCT, as far as it is read:
//   +0 format (u16, 100)  +2 descriptor size (u16, 128)  +4 12 bytes
//   +16 descriptor (128 bytes):
//     +0 68 editor's bytes  +68 data disk number (u16, 0 any)
//     +70 numeric id (u16)  +72 kind (2, 3 or 4)  +73 directory flag
//     +74 id (5 characters and a zero)  +80 file date and time (DOS packed:
//     time u16, date u16)  +84 44 editor's bytes
// Fields +70 to +83 are set on reading.

#include "season/manager_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/open_files.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "platform/binary.h"
#include "platform/files.h"

namespace kt {

namespace {

// The id field takes bytes 74 to 79, five characters and a zero, and ends right before the file
// time at 80.
constexpr std::size_t kIdOffset = 74;
constexpr std::size_t kIdChars = 5;

// The directory name as path components; false when one is not plain.
bool DirComponents(const std::string& dirName, std::filesystem::path& out) {
  out.clear();
  std::string part;
  // The loop runs one step past the end, where the end itself acts as a separator, so a last part
  // without a trailing slash is still taken. "A\B\" and "A\B" both give A/B, and an empty name
  // gives an empty path. "A\\B" and "\A" are refused for their empty component.
  for (std::size_t i = 0; i <= dirName.size(); ++i) {
    const bool end = i == dirName.size();
    if (end || dirName[i] == '\\' || dirName[i] == '/') {
      if (!part.empty()) {
        if (!IsPlainName(part)) return false;
        out /= part;
      } else if (!end && i != dirName.size() - 1) {
        return false;  // empty component inside the name
      }
      part.clear();
    } else {
      part += dirName[i];
    }
  }
  return true;
}

std::uint32_t PackedFileTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  // Packed dates count years from 1980, so an earlier time gives 0, as does a file that cannot be
  // examined.
  if (::localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return 0;
  // Seconds are halved to fit five bits. 13:45:30 becomes 13 * 2048 + 45 * 32 + 15 = 28079.
  const std::uint32_t time =
      static_cast<std::uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  // tm_mon counts from 0, hence the 1 added. 3 February 2001 becomes 21 * 512 + 2 * 32 + 3 =
  // 10819.
  const std::uint32_t date = static_cast<std::uint32_t>(((tm.tm_year - 80) << 9) |
                                                        ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return (date << 16) | time;
}

}  // namespace

// All six bytes are written, so nothing of an earlier id remains and the last byte is always 0. A
// longer id is cut to five characters.
void TManagerFile::PlaceId(std::string_view id, std::uint8_t flag) {
  for (std::size_t i = 0; i < 6; ++i)
    descriptor_[kIdOffset + i] = i < kIdChars && i < id.size() ? static_cast<std::uint8_t>(id[i]) : 0;
  descriptor_[73] = flag;
}

std::string TManagerFile::Id() const {
  std::string id;
  for (std::size_t i = 0; i < kIdChars && descriptor_[kIdOffset + i] != 0; ++i)
    id += static_cast<char>(descriptor_[kIdOffset + i]);
  return id;
}

std::string TManagerFile::Name(int part) const {
  const std::size_t at = part == 1 ? 16 : 0;
  std::string name;
  // The bound of 16 ends a name that fills its field without a closing zero.
  for (std::size_t i = at; i < at + 16 && descriptor_[i] != 0; ++i) name += static_cast<char>(descriptor_[i]);
  return TrimLeftCopy(TrimRightCopy(name));
}

std::uint16_t TManagerFile::NumericId() const { return LoadU16(&descriptor_[70]); }

// The name is built from the id in the descriptor, so PlaceId must have run first. ReadHeader
// treats an empty result as failure.
std::string TManagerFile::FilePath() const {
  std::filesystem::path dir;
  const std::string id = Id();
  const std::string name = "MGR" + id + ".DCT";
  if (!DirComponents(dirName_, dir) || !IsPlainName(name) || id.find('\0') != std::string::npos)
    return {};
  return ResolvePathNoCase(std::filesystem::path(InstallFilePath()) / dir / name).string();
}

std::unique_ptr<TManagerFile> TManagerFile::Init(std::uint8_t flag, std::string dirName,
                                                 std::string_view id, std::uint16_t diskNumber) {
  std::unique_ptr<TManagerFile> m(new TManagerFile());
  m->dirName_ = std::move(dirName);
  m->diskNumber_ = diskNumber;
  m->PlaceId(id.substr(0, 6), flag);
  if (!m->ReadHeader()) return nullptr;
  // Manual play is the default where the kind allows it. Kind 2 allows only code 1 and starts
  // under the computer, while kinds 3 and 4 start as manual.
  m->use_ = (m->AllowedUses() & 1) ? kManagerUseManual : kManagerUseComputer;
  return m;
}

bool TManagerFile::ReadHeader() {
  const std::string path = FilePath();
  if (path.empty()) return false;
  // The id and flag are kept aside because the whole descriptor is replaced below by the file's
  // bytes, which may hold others.
  const std::string id = Id();
  const std::uint8_t flag = descriptor_[73];
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  NoteFileOpened(path);
  std::uint8_t header[16];
  TDescriptor d{};
  // The result is kept rather than acted on at once, so the file is closed and noted as closed
  // after a short read too.
  const bool read = std::fread(header, 1, sizeof header, f) == sizeof header &&
                    std::fread(d.data(), 1, d.size(), f) == d.size();
  std::fclose(f);
  NoteFileClosed(path);
  if (!read || LoadU16(header) != 100 || LoadU16(header + 2) != kDescriptorSize) return false;
  const std::uint8_t kind = d[72];
  if (kind < 2 || kind > 4) return false;
  const std::uint16_t disk = LoadU16(&d[68]);
  // A file marked 0 fits any disk, while another number must equal this manager's. With disk
  // number 0 only files marked 0 pass.
  if (disk != 0 && disk != diskNumber_) return false;

  std::uint32_t value = 0;
  bool numeric = !id.empty();
  for (char c : id) {
    if (c < '0' || c > '9') {
      numeric = false;
      break;
    }
    // The id has at most five digits, so the value cannot exceed 99999 and does not overflow.
    // "00123" gives 123, but "0" and "70000" fall outside 1 to 65535 and count as not numeric.
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (numeric && (value < 1 || value > 65535)) numeric = false;
  StoreU16(&d[70], numeric ? static_cast<std::uint16_t>(value) : 0);
  // Kind 4 without a usable number is lowered to 3, which takes use code 3 away from it.
  if (!numeric && kind > 3) d[72] = 3;
  // The member is untouched until every check has passed, so a refused file leaves the earlier
  // descriptor as it was.
  descriptor_ = d;
  PlaceId(id, flag);
  StoreU32(&descriptor_[80], PackedFileTime(path));
  return true;
}

// Each bit stands for one use code: 0x07 allows 0 to 2 and 0x0F allows 0 to 3. ReadHeader accepts
// kinds 2 to 4 only, and a descriptor not yet filled has kind 0.
std::uint8_t TManagerFile::AllowedUses() const {
  switch (Kind()) {
    case 0: return 0x01;
    case 1:
    case 2: return 0x02;
    case 3: return 0x07;
    case 4: return 0x0F;
    default: return 0;
  }
}

void TManagerFile::SetUse(std::uint8_t use) {
  // The test against 8 comes first to keep the shift within the mask. A refused code leaves the
  // present use unchanged.
  if (use < 8 && (AllowedUses() & (1u << use))) use_ = use;
}

std::unique_ptr<TManagerFile> TManagerFile::Load(TStream& s) {
  std::unique_ptr<TManagerFile> m(new TManagerFile());
  m->dirName_ = s.ReadText();
  m->diskNumber_ = s.ReadU16();
  std::uint8_t id[6];
  s.Read(id, sizeof id);
  const std::uint8_t flag = s.ReadU8();
  const std::uint8_t use = s.ReadU8();
  if (!s.Ok()) return nullptr;
  std::string idText;
  for (std::size_t i = 0; i < kIdChars && id[i] != 0; ++i) idText += static_cast<char>(id[i]);
  m->PlaceId(idText, flag);
  // The stream holds only what is needed to find the file again. Kind, names and file time are
  // read afresh, so they reflect the file as it is now.
  if (!m->ReadHeader()) return nullptr;
  // A stored use the kind does not allow falls back to the kind's default.
  m->use_ = (m->AllowedUses() & 1) ? kManagerUseManual : kManagerUseComputer;
  m->SetUse(use);
  return m;
}

void TManagerFile::Store(TStream& s) const {
  s.WriteText(dirName_);
  s.WriteU16(diskNumber_);
  // The six bytes include the closing zero, and Load reads the same number back.
  s.Write(&descriptor_[kIdOffset], 6);
  s.WriteU8(descriptor_[73]);
  s.WriteU8(use_);
}

int CompareManagers(const TManagerFile& a, const TManagerFile& b) {
  const bool aDir = !a.DirName().empty();
  const bool bDir = !b.DirName().empty();
  // When just one of the two has a directory, that one sorts first.
  if (aDir != bDir) return aDir ? -1 : 1;
  if (aDir) {
    if (NameLessNoCase(a.DirName(), b.DirName())) return -1;
    if (NameLessNoCase(b.DirName(), a.DirName())) return 1;
  }
  // Ids are compared as text, so "10" comes before "9".
  const std::string ia = a.Id();
  const std::string ib = b.Id();
  return ia < ib ? -1 : (ib < ia ? 1 : 0);
}

void TManagerList::Rescan(const TDataDisk* disk) {
  FreeAll();
  const std::uint16_t number = disk ? disk->Number() : 0;
  if (disk != nullptr && !disk->DirPath().empty())
    ScanManagerFiles(*this, 1, number, disk->DirName() + ".WDD\\");
  // The disk's number is passed here too, so a file in the install directory that is bound to this
  // disk is accepted as well.
  ScanManagerFiles(*this, 0, number, {});
}

std::unique_ptr<TManagerList> NewManagerList(const TTeam& team) {
  auto list = std::make_unique<TManagerList>(team.Id());
  list->Rescan(team.DataDisk());
  return list;
}

void ScanManagerFiles(TManagerList& list, std::uint8_t flag, std::uint16_t diskNumber,
                      const std::string& dirName) {
  std::filesystem::path dir;
  if (!DirComponents(dirName, dir)) return;
  const std::filesystem::path base =
      ResolvePathNoCase(std::filesystem::path(InstallFilePath()) / dir);
  for (const std::string& name : ListMatching(base, "MGR*.DCT", EntryKind::file)) {
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    // "MGR12.DCT" has the stem "MGR12" and the id "12". "MGR.DCT" has no id and is passed over.
    if (stem.size() <= 3) continue;
    std::unique_ptr<TManagerFile> m = TManagerFile::Init(flag, dirName, stem.substr(3), diskNumber);
    // Init gives nullptr for a file with a refused header, and the scan goes on without it.
    if (m) list.Insert(std::move(m));
  }
}

void ManagerUnitInit() { RegisterType<TManagerFile>(kRegManagerFile); }

}  // namespace kt
