// Stream form of a data disk (inside stored organizations, teams, players):
//   directory name as a text: length L (u16), then L bytes; L = 0 for none.
// A disk directory "<install dir><name>.WDD/" holds PLAYERS.DAT, NSTAT.DAT,
// PSTAT.DAT, PLYRSORT.DAT and ORGnnnnn/ (nnnnn = organization number, five
// digits with leading zeros).

#include "data/data_disk.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/named_list.h"
#include "data/open_files.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_file.h"
#include "data/player_list.h"
#include "platform/collection.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"

namespace kt {

namespace {

// Callbacks through which this code opens, creates, numbers, saves and destroys organizations, so
// it needs no organization method of its own for that work.
TOrganizationHooks organizationHooks;
std::unique_ptr<TDataDiskList> dataDisks;

constexpr char kDiskExtension[] = ".WDD";

// The error-code overload keeps a missing or locked file from throwing; the result is dropped, so
// one failed removal does not stop the removals after it.
void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// The organization number of a directory "ORGnnnnn", 0 when it is not one.
std::uint16_t OrganizationNumberOf(std::string_view dirName) {
  // Anything from the first dot on is ignored, and the first three characters are dropped without
  // being compared, since the caller lists only names matching ORG*. "ORG00012" leaves "00012",
  // which gives 12.
  std::string_view stem = dirName.substr(0, dirName.find('.'));
  if (stem.size() <= 3) return 0;
  std::string_view digits = stem.substr(3);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must use up all the remaining characters: "ORG12A" stops at the A and yields 0, as
  // does a stem with nothing but blanks after its prefix.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  // 65534 is also the highest number NewOrganization hands out, and 0 is kept free to mean "no
  // organization".
  if (value < 1 || value > 65534) return 0;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

// TTempFile ---------------------------------------------------------------

void TTempFile::Perform() const {
  namespace fs = std::filesystem;
  switch (kind_) {
    case kFile: {
      const fs::path file = ResolvePathNoCase(path_);
      // No journal frame may be replayed into a removed file.
      CheckpointJournal(file.parent_path().string());
      RemoveQuietly(file);
      break;
    }
    case kWildcard: {
      fs::path path(path_);
      fs::path dir = ResolvePathNoCase(path.parent_path());
      // One checkpoint covers the whole directory, so it has to come before the first match is
      // removed.
      CheckpointJournal(dir.string());
      for (const std::string& name : ListMatching(dir, path.filename().string(), EntryKind::file))
        RemoveQuietly(dir / name);
      break;
    }
    case kDirectory: {
      // Trailing slashes are stripped so that the last path component is the directory's own name;
      // a lone "/" is left as it is.
      std::string path = path_;
      while (path.size() > 1 && path.back() == '/') path.pop_back();
      fs::path dir = ResolvePathNoCase(path);
      CheckpointJournal(dir.string());
      std::error_code ec;
      // Only an empty directory goes. Entries that delete its files must therefore be queued
      // before the entry for the directory itself.
      if (fs::is_directory(dir, ec) && fs::is_empty(dir, ec)) fs::remove(dir, ec);
      break;
    }
    default:
      break;
  }
}

// Organization hooks and list ---------------------------------------------

void SetOrganizationHooks(const TOrganizationHooks& hooks) { organizationHooks = hooks; }
const TOrganizationHooks& OrganizationHooks() { return organizationHooks; }

// The growth step is a tenth of the limit but at least 10: a limit of 50 gives max(10, 5) = 10. A
// negative limit reserves nothing.
TOrganizationList::TOrganizationList(int limit)
    : limit_(limit), delta_(std::max(10, limit / 10)) {
  items_.reserve(static_cast<std::size_t>(std::max(limit, 0)));
}

// The list owns its organizations and gives each one back through the destroy hook.
TOrganizationList::~TOrganizationList() {
  for (TOrganization* org : items_)
    if (organizationHooks.destroy) organizationHooks.destroy(org);
}

namespace {

// Numbers are ordered as signed 16-bit values, so those above 32767 turn negative: 40000 becomes
// -25536 and sorts before 1. Insert and Search must both use this form, or the binary search would
// miss entries.
std::int16_t SignedNumber(const TOrganization* org) {
  return static_cast<std::int16_t>(organizationHooks.numberOf(*org));
}

}  // namespace

// Takes ownership even when it fails: an organization whose number is already present is destroyed
// here, so the caller must not touch the pointer after a false return for a non-null argument.
bool TOrganizationList::Insert(TOrganization* org) {
  if (org == nullptr) return false;
  const std::int16_t key = SignedNumber(org);
  auto it = std::lower_bound(items_.begin(), items_.end(), key,
                             [](TOrganization* o, std::int16_t k) { return SignedNumber(o) < k; });
  if (it != items_.end() && SignedNumber(*it) == key) {
    if (organizationHooks.destroy) organizationHooks.destroy(org);
    return false;
  }
  items_.insert(it, org);
  // The limit is raised and never enforced: with a limit of 50, the 51st organization lifts it to
  // 60.
  if (Count() > limit_) limit_ += delta_;
  return true;
}

TOrganization* TOrganizationList::Search(std::uint16_t number) const {
  const auto key = static_cast<std::int16_t>(number);
  auto it = std::lower_bound(items_.begin(), items_.end(), key,
                             [](TOrganization* o, std::int16_t k) { return SignedNumber(o) < k; });
  return it != items_.end() && SignedNumber(*it) == key ? *it : nullptr;
}

// Matches by pointer, not by number, and does not call the destroy hook; the organization lives on
// and is no longer owned by this list.
bool TOrganizationList::Remove(TOrganization* org) {
  auto it = std::find(items_.begin(), items_.end(), org);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

// TDataDisk ---------------------------------------------------------------

TDataDisk::TDataDisk(std::string dirName) : dirName_(std::move(dirName)) {}

// Organizations go first, while the players and statistics files still exist. Entries still
// waiting in the temp list are dropped without being performed.
TDataDisk::~TDataDisk() {
  organizations_.reset();
  playerSorts_.reset();  // refers to the players
  players_.reset();
  tempFiles_.clear();
  CloseStatFiles();
}

std::unique_ptr<TDataDisk> TDataDisk::Init(std::string_view dirName) {
  if (dirName.empty() || !IsValidDiskDirName(dirName)) return nullptr;
  return std::unique_ptr<TDataDisk>(new TDataDisk(std::string(dirName)));
}

// Copies only the identity: directory name, number, season year and title. Loaded organizations,
// players, sorts and pending temp entries stay with the original, and the copy loads its own when
// asked.
std::unique_ptr<TDataDisk> TDataDisk::InitCopy(const TDataDisk& other) {
  auto disk = std::unique_ptr<TDataDisk>(new TDataDisk(other.dirName_));
  disk->number_ = other.number_;
  disk->seasonYear_ = other.seasonYear_;
  disk->title_ = other.title_;
  return disk;
}

// Null has several causes. An empty name (no disk) and a disk absent from the registry leave the
// stream in good order, while an invalid name also sets a stream error, so callers need s.Ok() to
// tell them apart.
std::unique_ptr<TDataDisk> TDataDisk::Load(TStream& s) {
  std::string name = s.ReadText();
  if (!s.Ok() || name.empty()) return nullptr;
  if (!IsValidDiskDirName(name)) {
    // Only a plain name may become part of a path.
    s.Error(stReadError, dosReadFault);
    return nullptr;
  }
  auto disk = Init(name);
  if (!disk || !disk->LookupRegistryEntry()) return nullptr;
  return disk;
}

void TDataDisk::Store(TStream& s) const { s.WriteText(dirName_); }

void TDataDisk::SkipStored(TStream& s) { s.ReadText(); }

std::unique_ptr<TDataDisk> TDataDisk::Clone() const { return InitCopy(*this); }

// The permission check comes before the flag is set, so a copy barred from changes raises run
// error 255 instead of being marked for saving.
void TDataDisk::MarkChanged() {
  if (!changesAllowed_) RunError(255, "change to a read-only data disk copy");
  changed_ = true;
}

void TDataDisk::ClearChanged() { changed_ = false; }

// Finds the entry by the full directory path and takes number, season year and title from it. On
// failure the fields keep their earlier values.
bool TDataDisk::LookupRegistryEntry() {
  if (dirName_.empty()) return false;
  const TDiskEntry* entry = FindInstalledDisk(kIniFileName, DirPath());
  if (entry == nullptr) return false;
  number_ = entry->number;
  seasonYear_ = entry->secondNumber;
  title_ = entry->title;
  return true;
}

// No name gives an empty path, which FilePath passes on; otherwise a nameless disk would turn into
// a path in the install directory.
std::string TDataDisk::DirPath() const {
  if (dirName_.empty()) return {};
  return InstallFilePath(dirName_, kDiskExtension) + "/";
}

std::string TDataDisk::FilePath(std::string_view name) const {
  std::string dir = DirPath();
  if (dir.empty()) return {};
  return dir + std::string(name) + ".DAT";
}

std::string TDataDisk::DirName() const { return dirName_.empty() ? "(None)" : dirName_; }

std::string TDataDisk::Title() const { return title_ ? *title_ : "Unknown"; }

void TDataDisk::AddTempFile(std::unique_ptr<TTempFile> entry) {
  if (!entry) return;
  if (tempFiles_.empty()) tempFiles_.reserve(50);
  tempFiles_.push_back(std::move(entry));
}

void TDataDisk::AddTempFile(std::uint8_t kind, std::string path) {
  AddTempFile(std::make_unique<TTempFile>(kind, std::move(path)));
}

// The list is swapped out before anything runs, so an entry added meanwhile lands in the fresh
// list and waits for the next run. Entries are performed in the order they were added.
void TDataDisk::RunTempFiles() {
  std::vector<std::unique_ptr<TTempFile>> entries;
  entries.swap(tempFiles_);
  for (const auto& entry : entries) entry->Perform();
}

// Does nothing until the organizations have been loaded, and the changed flag then stays set.
void TDataDisk::SaveChanges() {
  if (!changed_ || !organizations_) return;
  // Queued deletions run before the saves, so that they cannot remove a file that a save has just
  // written.
  RunTempFiles();
  if (organizationHooks.save)
    for (TOrganization* org : *organizations_) organizationHooks.save(*org);
  ClearChanged();
}

// Organizations -------------------------------------------------------------

TOrganizationList* TDataDisk::Organizations() {
  if (organizations_) return organizations_.get();
  // The list is stored before the hook is called, so a call to Organizations() from inside
  // openExisting gets the partly filled list and does not start a second load.
  organizations_ = std::make_unique<TOrganizationList>(50);
  std::uint16_t highest = 0;
  if (organizationHooks.openExisting && organizationHooks.numberOf) {
    std::filesystem::path dir = ResolvePathNoCase(DirPath());
    for (const std::string& name : ListMatching(dir, "ORG*", EntryKind::directory)) {
      std::uint16_t number = OrganizationNumberOf(name);
      if (number == 0) continue;
      TOrganization* org = organizationHooks.openExisting(*this, number);
      if (org != nullptr) organizations_->Insert(org);
    }
    // The maximum needs a full pass over the unsigned numbers. The last item will not do, because
    // the list is in signed order: with 3 and 40000 loaded, 3 comes last.
    for (TOrganization* org : *organizations_)
      highest = std::max(highest, organizationHooks.numberOf(*org));
  }
  // An empty disk starts at 1; with 7 as the highest number the next is 8.
  nextOrganizationNumber_ = static_cast<std::uint16_t>(highest + 1);
  return organizations_.get();
}

// Calling Organizations() first makes sure the counter has been set from the directories on disk.
// Each call uses up a number, whether or not an organization is then created with it.
std::uint16_t TDataDisk::NextOrganizationNumber() {
  if (Organizations() == nullptr) return 0;
  return nextOrganizationNumber_++;
}

TOrganization* TDataDisk::NewOrganization(std::optional<std::string_view> name,
                                          std::string_view abbreviation) {
  std::uint16_t number = NextOrganizationNumber();
  if (number == 0 || !name || !organizationHooks.createNew) return nullptr;
  // A directory of that number that is no organization (its ORG.DAT lost,
  // its removal not carried out) is passed over: a new organization must
  // not take over the files left in it.
  const std::filesystem::path dir = ResolvePathNoCase(DirPath());
  for (;;) {
    // Ends the search once the numbers run out: 65535 is refused here, and 0 would mean the 16-bit
    // counter had wrapped.
    if (number == 0 || number > 65534) return nullptr;
    char dirName[16];
    // Five digits with leading zeros, so 12 becomes ORG00012, the form OrganizationNumberOf reads
    // back.
    std::snprintf(dirName, sizeof dirName, "ORG%05u", static_cast<unsigned>(number));
    if (!FindFileNoCase(dir, dirName)) break;
    number = NextOrganizationNumber();
  }
  TOrganization* org = organizationHooks.createNew(*this, number, *name, abbreviation);
  if (org == nullptr) return nullptr;
  organizations_->Insert(org);
  return org;
}

// Detaches the organization without destroying it, then marks the disk changed so that the next
// SaveChanges carries out the queued deletions.
void TDataDisk::RemoveOrganization(TOrganization* org) {
  if (organizations_ && org) organizations_->Remove(org);
  MarkChanged();
}

// Players -------------------------------------------------------------------

TPlayerCollection* TDataDisk::Players() {
  // Players are read once and kept; later calls return the same collection.
  if (players_) return players_.get();
  auto file = TPlayerFile::OpenOrReport(FilePath("PLAYERS"), TPlayerRec::kSize);
  auto players = std::make_unique<TPlayerCollection>(static_cast<int>(file->RecordCount()), true);
  std::uint8_t bytes[TPlayerRec::kSize];
  for (std::uint32_t i = 0; i < file->RecordCount(); ++i) {
    file->ReadOrReport(i, bytes);
    // Player numbers count from 1 and records from 0, so record 0 becomes player 1. PlayerByNumber
    // relies on this when it looks up number - 1.
    players->Insert(TPlayer::Init(this, static_cast<std::uint16_t>(i + 1),
                                  TPlayerRec::FromBytes(bytes)));
  }
  // Stored only after every record has been read, so players_ does not refer to a half-filled
  // collection.
  players_ = std::move(players);
  return players_.get();
}

TPlayer* TDataDisk::PlayerByNumber(std::uint16_t number) {
  TPlayerCollection* players = Players();
  if (players == nullptr || number == 0 || number > players->Count()) return nullptr;
  return players->At(number - 1);
}

// Refreshes existing player objects in place, so pointers to them stay valid. A player of another
// disk, without a number or with an unreadable record is left as it was; the rest are still
// refreshed and the result is false.
bool TDataDisk::RereadPlayerRecords(TPlayerCollection* players) {
  if (players == nullptr) return true;
  auto file = TPlayerFile::OpenOrReport(FilePath("PLAYERS"), TPlayerRec::kSize);
  bool all = true;
  std::uint8_t bytes[TPlayerRec::kSize];
  for (TPlayer* player : *players) {
    if (player == nullptr) continue;
    // Disks are compared by number, not by pointer, so players belonging to a copy of this disk
    // are accepted too.
    if (player->DataDisk() == nullptr || player->DataDisk()->Number() != number_ ||
        player->Number() == 0 || !file->Read(player->Number() - 1u, bytes)) {
      all = false;
      continue;
    }
    player->SetRecord(TPlayerRec::FromBytes(bytes));
  }
  return all;
}

TCollection<TPlayer>& TDataDisk::FilterPlayers(TCollection<TPlayer>& target,
                                               std::uint16_t codeMask,
                                               std::uint16_t positionMask) {
  TPlayerCollection* players = Players();
  if (players == nullptr) return target;
  for (TPlayer* player : *players) {
    if (player == nullptr) continue;
    int code = player->PositionCode();
    // Bit n of codeMask admits position code n: code 3 needs the bit of value 8. A zero codeMask
    // therefore selects nobody, whereas a zero positionMask switches the second test off.
    if (code < 0 || code >= 16 || (codeMask & (1u << code)) == 0) continue;
    if (positionMask != 0 && (player->PositionFlags() & positionMask) == 0) continue;
    target.Insert(player);
  }
  return target;
}

std::unique_ptr<TPlayerStats> TDataDisk::PlayerStats(std::uint16_t number) {
  if (number == 0 || !OpenStatFiles()) return nullptr;
  std::uint8_t nbytes[TNStatRec::kSize];
  nstatFile_->ReadOrReport(number - 1u, nbytes);
  TNStatRec batting = TNStatRec::FromBytes(nbytes);
  TPStatRec pitching;
  // pitchRecord counts from 1, with 0 for a player without pitching figures: 5 reads record 4, and
  // 0 leaves the default-constructed pitching record.
  if (batting.pitchRecord != 0) {
    std::uint8_t pbytes[TPStatRec::kSize];
    pstatFile_->ReadOrReport(batting.pitchRecord - 1u, pbytes);
    pitching = TPStatRec::FromBytes(pbytes);
  }
  return std::make_unique<TPlayerStats>(number, batting, pitching);
}

// Opens both files on first use and remembers the outcome. After a failure no new open is tried;
// the saved path and code are reported again on each call until CloseStatFiles resets the state.
bool TDataDisk::OpenStatFiles() {
  if (statState_ == kStatClosed) {
    int code = 0;
    std::string nstatPath = FilePath("NSTAT");
    nstatFile_ = TPlayerFile::Open(nstatPath, TNStatRec::kSize, code);
    if (!nstatFile_) {
      failedStatPath_ = ResolvePathNoCase(nstatPath).string();
      failedStatCode_ = code;
      statState_ = kStatFailed;
    } else {
      std::string pstatPath = FilePath("PSTAT");
      pstatFile_ = TPlayerFile::Open(pstatPath, TPStatRec::kSize, code);
      if (!pstatFile_) {
        // Either both files are open or neither is, so the first one is released when the second
        // fails.
        nstatFile_.reset();
        failedStatPath_ = ResolvePathNoCase(pstatPath).string();
        failedStatCode_ = code;
        statState_ = kStatFailed;
      } else {
        statState_ = kStatOpen;
      }
    }
  }
  if (statState_ == kStatFailed)
    ReportFileError(failedStatPath_, static_cast<std::uint16_t>(failedStatCode_));
  return true;
}

// Also clears a remembered failure, so the next OpenStatFiles tries the files afresh.
void TDataDisk::CloseStatFiles() {
  nstatFile_.reset();
  pstatFile_.reset();
  statState_ = kStatClosed;
}

// Saved player lists ----------------------------------------------------------

TNamedList* TDataDisk::PlayerSorts() {
  if (playerSorts_) return playerSorts_.get();
  std::unique_ptr<TNamedList> lists;
  {
    // A missing file or directory is tolerated, as a disk may have no saved lists yet; the result
    // is then an empty list. Other errors are reported by the stream's Error. The inner block
    // closes the stream before the list is stored.
    TDataDiskStream s(*this, "PLYRSORT", FileMode::Read, {dosFileNotFound, dosPathNotFound});
    if (s.Ok()) {
      lists = s.Get<TNamedList>();
      // Every item must be a named player list.
      if (lists)
        for (TNamedObject* item : *lists)
          if (item != nullptr && dynamic_cast<TNamedPlayerList*>(item) == nullptr) {
            s.Error(stGetError, RegistrationOf(*item));
            // The loop has to stop right after this, since its iterators and the current item
            // belong to the list just released.
            lists.reset();
            break;
          }
      if (!s.Ok()) lists.reset();
    }
  }
  if (!lists) lists = std::make_unique<TNamedList>(10, 5);
  playerSorts_ = std::move(lists);
  return playerSorts_.get();
}

void TDataDisk::SavePlayerSorts() {
  // Lists that were never loaded cannot have changed, so the file is left alone rather than
  // replaced by an empty one.
  if (!playerSorts_) return;
  TDataDiskStream s(*this, "PLYRSORT", FileMode::Replace, {});
  if (!s.Ok()) return;
  s.Put(playerSorts_.get());
  s.Commit();
}

// The list of installed disks ----------------------------------------------------

int CompareByNumber(const TDataDisk& a, const TDataDisk& b) {
  if (a.Number() < b.Number()) return -1;
  return a.Number() > b.Number() ? 1 : 0;
}

// Keeps the list sorted by disk number. A disk whose number is already present is destroyed on
// return, and the earlier one stays.
bool TDataDiskList::Insert(std::unique_ptr<TDataDisk> disk) {
  if (!disk) return false;
  auto it = std::lower_bound(items_.begin(), items_.end(), disk,
                             [](const auto& a, const auto& b) { return CompareByNumber(*a, *b) < 0; });
  if (it != items_.end() && CompareByNumber(**it, *disk) == 0) return false;
  items_.insert(it, std::move(disk));
  return true;
}

TDataDisk* TDataDiskList::Search(std::uint16_t number) const {
  for (const auto& disk : items_)
    if (disk->Number() == number) return disk.get();
  return nullptr;
}

TDataDiskList* DataDisks() {
  if (!dataDisks) {
    dataDisks = std::make_unique<TDataDiskList>();
    ScanDataDisks(InstallFilePath());
  }
  return dataDisks.get();
}

// Adds to the list already there rather than replacing it. "ABC.WDD" gives the name ABC;
// directories with an invalid name or no registry entry are passed over.
void ScanDataDisks(const std::string& path) {
  if (!dataDisks) dataDisks = std::make_unique<TDataDiskList>();
  std::filesystem::path dir = ResolvePathNoCase(path);
  for (const std::string& entry : ListMatching(dir, "*.WDD", EntryKind::directory)) {
    std::string name = std::filesystem::path(entry).stem().string();
    auto disk = TDataDisk::Init(name);
    if (disk && disk->LookupRegistryEntry()) dataDisks->Insert(std::move(disk));
  }
}

void AddDataDisk(std::string_view dirName) {
  FreeInstalledDisks();
  auto disk = TDataDisk::Init(dirName);
  if (!disk || !disk->LookupRegistryEntry()) return;
  // If the list did not exist yet, DataDisks() scans now and may pick up this very directory;
  // Insert then drops the duplicate.
  DataDisks()->Insert(std::move(disk));
}

// Destroys the disks with everything they own, so pointers obtained from DataDisks() are dead
// afterwards. The next DataDisks() call scans again.
void FreeDataDisks() {
  dataDisks.reset();
  FreeInstalledDisks();
}

// Finds the counterpart of a node, possibly one from a copy, in the loaded disks: by disk number,
// then organization number, then node type and id. Null when any step finds nothing.
TOrgNode* FindLoadedNode(const TOrgNode* node) {
  if (node == nullptr || node->NodeType() > 7) return nullptr;
  TOrganization* org = node->Organization();
  if (org == nullptr || org->DataDisk() == nullptr) return nullptr;
  TDataDisk* disk = DataDisks()->Search(org->DataDisk()->Number());
  if (disk == nullptr) return nullptr;
  TOrganizationList* orgs = disk->Organizations();
  TOrganization* live = orgs ? orgs->Search(org->Number()) : nullptr;
  if (live == nullptr) return nullptr;
  // The type is passed as a one-bit mask in a byte: type 3 gives 8 and type 7 gives 128. That is
  // why types above 7 are turned away at the top.
  return live->FindNode(static_cast<std::uint8_t>(1u << node->NodeType()), node->Id());
}

// Streams bound to a data disk ---------------------------------------------------

TDataDisk* DataDiskOfStream(TStream& s, int errorCode) {
  // TDataDiskBinding is looked up at run time as another base of the stream object, so any stream
  // class that also derives from it will do.
  auto* binding = dynamic_cast<TDataDiskBinding*>(&s);
  if (binding == nullptr) RunError(errorCode, "stream bound to no data disk");
  return binding->BoundDataDisk();
}

TDataDiskStream::TDataDiskStream(TDataDisk& disk, std::string_view name, FileMode mode,
                                 std::vector<int> tolerated)
    : fileName_(ResolvePathNoCase(disk.FilePath(name)).string()),
      tolerated_(std::move(tolerated)),
      disk_(&disk) {
  // Opening waits for the constructor body, when the path and tolerated codes are set and this
  // class's Error override is in effect for a failure during the open.
  Open(fileName_, mode);
}

void TDataDiskStream::Error(int code, int info) {
  // The base class must record the error first, because the Ok() test below depends on it.
  TBufStream::Error(code, info);
  if (Ok()) return;
  // Get and put errors carry a registration number, not a DOS code.
  bool dosCode = code != stGetError && code != stPutError;
  // A tolerated code is only kept from being reported; the stream stays in error, so callers must
  // still check Ok(), as PlayerSorts does.
  if (dosCode && info >= 0 && info <= 255 &&
      std::find(tolerated_.begin(), tolerated_.end(), info) != tolerated_.end())
    return;
  ReportFileError(fileName_, static_cast<std::uint16_t>(info));
}

}  // namespace kt
