// The five statistics files, each a keyed file with one index (.I00, 100
// entries a page, no duplicates); keys (little-endian, ascending):
//   PlyrOff.DAT  player (u16), team (u16)                 4 bytes
//   PlyrDef.DAT  player (u16), team (u16), position (u8)  5 bytes
//   PlyrPit.DAT  player (u16), team (u16), role (u8)      5 bytes
//   TeamOfP.DAT  team (u16)                               2 bytes
//   TeamDef.DAT  team (u16), position (u8)                3 bytes
// The records are laid out in stat_files_records.cpp.

#include "season/stat_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/open_files.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/boxscore.h"

namespace kt {

namespace {

// Builds one key field per type code, in the order given. Each MakeKey must store its parts in
// that same order and width, or the index would compare the wrong bytes.
TKeyDescriptor Descriptor(std::initializer_list<std::uint8_t> types) {
  TKeyDescriptor d;
  for (std::uint8_t t : types) d.fields.push_back(TKeyField{t, 0, 0});
  return d;
}

struct TFileInfo {
  const char* name;
  const char* pattern;
  std::uint16_t recordSize;
};

// Indexed by file number, so the rows must stay in the order of the FileNo enum.
constexpr TFileInfo kFiles[TStatFiles::kFileCount] = {
    {"PlyrOff.DAT", "PLYROFF.*", TPlyrOffRec::kSize},
    {"PlyrDef.DAT", "PLYRDEF.*", TPlyrDefRec::kSize},
    {"PlyrPit.DAT", "PLYRPIT.*", TPlyrPitRec::kSize},
    {"TeamOfP.DAT", "TEAMOFP.*", TTeamOfPRec::kSize},
    {"TeamDef.DAT", "TEAMDEF.*", TTeamDefRec::kSize},
};

// Chooses the class whose GetKey understands this file's records. The default case stands for
// sfTeamDef; Open has already turned away numbers out of range.
std::unique_ptr<TKeyedFile> NewFile(int fileNo) {
  switch (fileNo) {
    case TStatFiles::sfPlyrOff: return std::make_unique<TPlyrOffFile>();
    case TStatFiles::sfPlyrDef: return std::make_unique<TPlyrDefFile>();
    case TStatFiles::sfPlyrPit: return std::make_unique<TPlyrPitFile>();
    case TStatFiles::sfTeamOfP: return std::make_unique<TTeamOfPFile>();
    default: return std::make_unique<TTeamDefFile>();
  }
}

// Must name the same class as NewFile for each number, because an index made from this descriptor
// is filled with keys from that class's GetKey.
TKeyDescriptor DescriptorOf(int fileNo) {
  switch (fileNo) {
    case TStatFiles::sfPlyrOff: return TPlyrOffFile::KeyDescriptor();
    case TStatFiles::sfPlyrDef: return TPlyrDefFile::KeyDescriptor();
    case TStatFiles::sfPlyrPit: return TPlyrPitFile::KeyDescriptor();
    case TStatFiles::sfTeamOfP: return TTeamOfPFile::KeyDescriptor();
    default: return TTeamDefFile::KeyDescriptor();
  }
}

// Strips trailing slashes but keeps a lone root: "/a/b//" becomes "/a/b" and "/" stays as it is.
std::string WithoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Merges `rec` into the stored record of the same key, or adds it.
template <class Rec>
bool Merge(TKeyedFile& file, const Rec& rec, std::uint8_t* key,
           void (*add)(Rec&, const Rec&)) {
  std::uint8_t bytes[Rec::kSize];
  std::int32_t recNo = 0;
  // One lookup yields both the stored bytes and the record number that Update needs to rewrite the
  // record in place.
  const std::uint8_t code = file.Find(0, key, recNo, bytes, Rec::kSize);
  if (code == TKeyedFile::kfFound) {
    Rec stored = Rec::FromBytes(bytes);
    add(stored, rec);
    stored.ToBytes(bytes);
    return file.Update(recNo, bytes, Rec::kSize);
  }
  // Any code other than found or not found is a failure; adding after one could put a second
  // record under a key that already exists.
  if (code != TKeyedFile::kfNotFound) return false;
  rec.ToBytes(bytes);
  return file.Add(bytes, Rec::kSize);
}

// What one side of a game adds to the files.
struct TSideRecords {
  std::vector<TPlyrOffRec> offense;
  std::vector<TPlyrDefRec> defense;
  std::vector<TPlyrPitRec> pitching;
  TTeamOfPRec team;
  std::array<TTeamDefRec, 9> teamDefense;
};

// Turns one side of the boxscore into records held purely in memory. It returns false as soon as a
// needed part is missing, which lets AddGame give up before a file has been changed.
bool BuildSide(const TBoxscore& box, int sideNo, const TTeam& team, TSideRecords& out) {
  const TBoxscoreSide* side = box.Side(sideNo);
  const TBoxscoreTeamLine* teamLine = box.TeamLineOf(sideNo);
  if (side == nullptr || teamLine == nullptr) return false;
  const auto teamId = static_cast<std::uint16_t>(team.Id());
  MakeTeamOfPRec(out.team, box, sideNo, teamLine->bytes.data(), teamId);
  // All nine positions get a record up front, position p at index p - 1, so the stints below can
  // add to them directly.
  for (std::uint8_t p = 1; p <= 9; ++p) out.teamDefense[p - 1] = InitTeamDefRec(teamId, p);

  const TCollection<TPlayerLine>& lines = teamLine->Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    const TPlayerLine* line = lines.At(i);
    // Lines, players and statuses run in parallel: index i must name the same player in all three,
    // and a gap in any of them fails the whole side.
    const TPlayer* player = i < side->Players().Count() ? side->Players().At(i) : nullptr;
    const bool hasStatus = i < side->Statuses().Count() && side->Statuses().At(i) != nullptr;
    if (line == nullptr || player == nullptr || !hasStatus) return false;
    const std::uint16_t number = player->Number();

    const std::int8_t slot = line->Rec().Slot();
    // A slot outside 1 to 9 yields no offense record. Offense is taken once from the whole line,
    // not stint by stint like pitching and defense below.
    if (slot >= 1 && slot <= 9) {
      out.offense.push_back(MakePlyrOffRec(number, teamId, line->Rec()));
      AddOffenseTotals(out.team.offense, out.offense.back().offense);
    }
    // Follows the player's stints back through Previous, using LineDelta for the figures of each.
    // A player with stints at positions 4 and 6 yields two defense records, which are added to
    // teamDefense[3] and teamDefense[5].
    for (const TPlayerLine* stint = line; stint != nullptr; stint = stint->Previous()) {
      const TPlayerLineRec delta = LineDelta(*stint);
      const std::int8_t position = stint->Rec().Position();
      // A stint at position 1 counts twice over: here as pitching under its role, and below as
      // defense at position 1.
      if (position == 1) {
        const auto role = static_cast<std::uint8_t>(PitcherRole(stint));
        out.pitching.push_back(MakePlyrPitRec(number, teamId, role, delta));
        AddPitchingTotals(out.team.pitching[role], out.pitching.back().pitching);
      }
      // Other position values have no defense record, and the check also keeps the array index
      // within 0 to 8.
      if (position >= 1 && position <= 9) {
        out.defense.push_back(MakePlyrDefRec(number, teamId, delta));
        AddDefenseTotals(out.teamDefense[static_cast<std::size_t>(position - 1)].defense,
                         out.defense.back().defense);
      }
    }
  }
  return true;
}

}  // namespace

// ---- the keyed files ----

TKeyDescriptor TPlyrOffFile::KeyDescriptor() { return Descriptor({ktWord, ktWord}); }
// Writes 4 bytes, low byte first: player 258 and team 3 become 02 01 03 00.
void TPlyrOffFile::MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t* key) {
  StoreU16(key, player);
  StoreU16(key + 2, team);
}
// Derives the key from the record's own bytes, so the record must begin with player and team, laid
// out as in the key. Index 0 is the only one; any other number is refused.
bool TPlyrOffFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t) {
  if (indexNo != 0) return false;
  const auto* r = static_cast<const std::uint8_t*>(rec);
  MakeKey(LoadU16(r), LoadU16(r + 2), static_cast<std::uint8_t*>(key));
  return true;
}

TKeyDescriptor TPlyrDefFile::KeyDescriptor() { return Descriptor({ktWord, ktWord, ktByte}); }
// Writes 5 bytes; the position byte gives a player a separate record for each position played for
// a team.
void TPlyrDefFile::MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t position,
                           std::uint8_t* key) {
  StoreU16(key, player);
  StoreU16(key + 2, team);
  key[4] = position;
}
// Relies on the record holding the position in its fifth byte, right after player and team.
bool TPlyrDefFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t) {
  if (indexNo != 0) return false;
  const auto* r = static_cast<const std::uint8_t*>(rec);
  MakeKey(LoadU16(r), LoadU16(r + 2), r[4], static_cast<std::uint8_t*>(key));
  return true;
}

TKeyDescriptor TPlyrPitFile::KeyDescriptor() { return Descriptor({ktWord, ktWord, ktByte}); }
// Writes 5 bytes; with the role in the key, a player's pitching is totalled separately for each
// role.
void TPlyrPitFile::MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t role,
                           std::uint8_t* key) {
  StoreU16(key, player);
  StoreU16(key + 2, team);
  key[4] = role;
}
bool TPlyrPitFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t) {
  if (indexNo != 0) return false;
  const auto* r = static_cast<const std::uint8_t*>(rec);
  MakeKey(LoadU16(r), LoadU16(r + 2), r[4], static_cast<std::uint8_t*>(key));
  return true;
}

TKeyDescriptor TTeamOfPFile::KeyDescriptor() { return Descriptor({ktWord}); }
void TTeamOfPFile::MakeKey(std::uint16_t team, std::uint8_t* key) { StoreU16(key, team); }
// The team number must be the first word of the record.
bool TTeamOfPFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t) {
  if (indexNo != 0) return false;
  MakeKey(LoadU16(static_cast<const std::uint8_t*>(rec)), static_cast<std::uint8_t*>(key));
  return true;
}

TKeyDescriptor TTeamDefFile::KeyDescriptor() { return Descriptor({ktWord, ktByte}); }
void TTeamDefFile::MakeKey(std::uint16_t team, std::uint8_t position, std::uint8_t* key) {
  StoreU16(key, team);
  key[2] = position;
}
// Here the position follows a single word, so it is byte 2 of both record and key, not byte 4 as
// in the player files.
bool TTeamDefFile::GetKey(int indexNo, void* key, const void* rec, std::uint16_t) {
  if (indexNo != 0) return false;
  const auto* r = static_cast<const std::uint8_t*>(rec);
  MakeKey(LoadU16(r), r[2], static_cast<std::uint8_t*>(key));
  return true;
}

// ---- TStatFiles ----

const char* TStatFiles::FileName(int fileNo) { return kFiles[fileNo].name; }
// The number is not checked here or in FileName; it must be from 0 to kFileCount - 1.
const char* TStatFiles::FilePattern(int fileNo) { return kFiles[fileNo].pattern; }

TStatFiles::TStatFiles(TOrganization* org) : org_(org) {}

TStatFiles::~TStatFiles() {
  for (int n = 0; n < kFileCount; ++n) Release(n);
}

// Forgets everything about the file, including a parked copy and a failed open, so the next Open
// starts afresh from disk.
void TStatFiles::Release(int fileNo) {
  const auto i = static_cast<std::size_t>(fileNo);
  files_[i].reset();  // the destructor lets unflushed changes go
  kept_[i].reset();
  state_[i] = osNotTried;
  dirty_[i] = false;
}

// Meant for files without unflushed changes: dirty_ is neither checked nor cleared when the file
// is kept, so callers test it first.
void TStatFiles::Park(int fileNo) {
  const auto i = static_cast<std::size_t>(fileNo);
  // A reader's next open must read the journal's committed state again.
  if (state_[i] == osOpen && files_[i] && !JournalReader() && files_[i]->StampFiles()) {
    // With the state back at osNotTried, File answers null until Open takes the parked file back.
    // The read-only setting is stored because a file opened under the other setting must not be
    // reused.
    kept_[i] = std::move(files_[i]);
    keptReadOnly_[i] = readOnly_;
    state_[i] = osNotTried;
    return;
  }
  // Reached by readers, by files that could not be stamped and by failed opens, whose state is
  // thereby reset for another try.
  Release(fileNo);
}

bool TStatFiles::Open(int fileNo) {
  if (fileNo < 0 || fileNo >= kFileCount) return false;
  const auto i = static_cast<std::size_t>(fileNo);
  if (state_[i] != osNotTried) return state_[i] == osOpen;
  // Moving the file out empties kept_ in any case. If it is not taken back, it is closed at the
  // end of this block, before the same path is opened again below.
  if (std::unique_ptr<TKeyedFile> kept = std::move(kept_[i])) {
    if (keptReadOnly_[i] == readOnly_ && kept->FilesMatchStamp()) {
      files_[i] = std::move(kept);
      state_[i] = osOpen;
      return true;
    }
  }
  // Set in advance so that every failing return below leaves the file marked as failed; the
  // successful paths overwrite it.
  state_[i] = osFailed;
  const std::string dir = org_ ? org_->DirPath() : std::string();
  if (dir.empty()) return false;
  namespace fs = std::filesystem;
  const TFileInfo& info = kFiles[i];
  const fs::path path = ResolvePathNoCase(fs::path(dir) / info.name);

  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (exists) {
    std::unique_ptr<TKeyedFile> file = NewFile(fileNo);
    file->Open(path.string(), info.recordSize, readOnly_ ? TRawFile::kRead : TRawFile::kReadWrite,
               true, false, 1);
    // An intact data file is not enough: all access goes through index 0, so the index must have
    // opened too.
    if (file->Status() == 0 && file->HasIndex(0)) {
      files_[i] = std::move(file);
      state_[i] = osOpen;
      return true;
    }
    // Only a file that holds no record yet (left by a creation cut short)
    // is made again; one with statistics in it is never overwritten.
    const auto size = fs::file_size(path, ec);
    // A size that cannot be read is treated like a file with statistics. Otherwise the limit is
    // one record size: a file of exactly that length is made again, one byte more and it is left
    // alone.
    if (ec || size > info.recordSize) {
      if (!ec && !file->FailedIndex().empty())
        ReportFileError(file->FailedIndex(), file->FailedIndexError());
      return false;
    }
  }
  // A reader stops here, whether the file is missing or merely holds no record.
  if (readOnly_) return false;
  std::unique_ptr<TKeyedFile> file = NewFile(fileNo);
  file->Open(path.string(), info.recordSize, TRawFile::kReadWrite | TRawFile::kCreate, true,
             false, 1);
  TKeyDescriptor descriptor = DescriptorOf(fileNo);
  // Status is checked again after AddIndex, so that a file whose index could not be set up is not
  // taken as open.
  if (file->Status() != 0 || file->AddIndex(descriptor, kEntriesPerPage, false) != 0 ||
      file->Status() != 0)
    return false;
  files_[i] = std::move(file);
  state_[i] = osOpen;
  return true;
}

bool TStatFiles::OpenAll() {
  bool ok = true;
  // Open stands to the left of && so that the remaining files are still tried after one has
  // failed.
  for (int n = 0; n < kFileCount; ++n) ok = Open(n) && ok;
  return ok;
}

// Null for a number out of range and for any file that is not open at the moment, parked ones
// included.
TKeyedFile* TStatFiles::File(int fileNo) const {
  if (fileNo < 0 || fileNo >= kFileCount) return nullptr;
  const auto i = static_cast<std::size_t>(fileNo);
  return state_[i] == osOpen ? files_[i].get() : nullptr;
}
// The casts here and below are valid because NewFile creates exactly this class for the number.
TPlyrOffFile* TStatFiles::PlyrOff() const { return static_cast<TPlyrOffFile*>(File(sfPlyrOff)); }
TPlyrDefFile* TStatFiles::PlyrDef() const { return static_cast<TPlyrDefFile*>(File(sfPlyrDef)); }
TPlyrPitFile* TStatFiles::PlyrPit() const { return static_cast<TPlyrPitFile*>(File(sfPlyrPit)); }
TTeamOfPFile* TStatFiles::TeamOfP() const { return static_cast<TTeamOfPFile*>(File(sfTeamOfP)); }
TTeamDefFile* TStatFiles::TeamDef() const { return static_cast<TTeamDefFile*>(File(sfTeamDef)); }

void TStatFiles::CloseAll() {
  for (int n = 0; n < kFileCount; ++n)
    if (!dirty_[static_cast<std::size_t>(n)]) Park(n);
}

void TStatFiles::ReleaseAll() {
  for (int n = 0; n < kFileCount; ++n)
    if (!dirty_[static_cast<std::size_t>(n)]) Release(n);
}

bool TStatFiles::HasPendingChanges() const {
  for (bool d : dirty_)
    if (d) return true;
  return false;
}

bool TStatFiles::AddGame(const TBoxscore* boxscore, TTeam* visitor, TTeam* home) {
  if (boxscore == nullptr || visitor == nullptr || home == nullptr || !OpenAll()) return false;
  TSideRecords sides[2];
  // Side 1 is the visitor and side 2 the home team, as in BuildSide's calls on the boxscore.
  if (!BuildSide(*boxscore, 1, *visitor, sides[0]) || !BuildSide(*boxscore, 2, *home, sides[1]))
    return false;

  // Marked before the first merge, so that a failure halfway makes DiscardChanges release all five
  // files, including those already changed.
  for (bool& d : dirty_) d = true;
  bool ok = true;
  for (const TSideRecords& s : sides) {
    // Once a merge fails, ok short-circuits the remaining ones. The dereferenced files are not
    // null, since OpenAll succeeded above.
    for (const TPlyrOffRec& r : s.offense) ok = ok && MergePlyrOffRec(*PlyrOff(), r);
    for (const TPlyrPitRec& r : s.pitching) ok = ok && MergePlyrPitRec(*PlyrPit(), r);
    for (const TPlyrDefRec& r : s.defense) ok = ok && MergePlyrDefRec(*PlyrDef(), r);
    ok = ok && MergeTeamOfPRec(*TeamOfP(), s.team);
    for (const TTeamDefRec& r : s.teamDefense) ok = ok && MergeTeamDefRec(*TeamDef(), r);
  }
  if (!ok) {
    DiscardChanges();
    return false;
  }
  if (org_ != nullptr) org_->MarkModified();
  MarkAdded();
  return true;
}

bool TStatFiles::FlushInto(TFileTransaction& txn) {
  for (int n = 0; n < kFileCount; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // A file marked dirty but no longer there counts as an error, because its changes cannot be
    // written.
    if (dirty_[i] && (files_[i] == nullptr || !files_[i]->FlushInto(txn))) return false;
  }
  // The flags are cleared only after a successful commit, so the changes stay pending until then.
  // The callback holds this, so the object must still exist when the transaction commits.
  txn.OnCommitted([this](bool ok) {
    if (!ok) return;
    dirty_.fill(false);
    modified_ = false;
  });
  return true;
}

bool TStatFiles::Flush() {
  // With nothing to write, flushing only lets the files go.
  if (!modified_ && !HasPendingChanges()) {
    CloseAll();
    return true;
  }
  const std::string dir = org_ ? org_->DirPath() : std::string();
  bool ok = !dir.empty();
  if (ok && HasPendingChanges()) {
    TFileTransaction txn(ResolvePathNoCase(WithoutSlash(dir)).string());
    ok = FlushInto(txn);
    if (ok) {
      const std::uint16_t code = txn.Commit();
      // A commit that returns an error code still counts as written when the transaction reports
      // itself durable.
      ok = code == 0 || txn.Durable();
    }
    // Files whose commit failed hold an error; what the journal kept is
    // read back by the next open.
    if (!ok) DiscardChanges();
  }
  if (ok) {
    // Must come before CloseAll, which skips files still marked dirty.
    dirty_.fill(false);
    modified_ = false;
  }
  CloseAll();
  return ok;
}

// Release also clears the dirty flag and the open state, so the next Open reads the file from
// disk.
void TStatFiles::DiscardChanges() {
  for (int n = 0; n < kFileCount; ++n)
    if (dirty_[static_cast<std::size_t>(n)]) Release(n);
}

// Each of these functions builds the key from the record's own fields, with a buffer of exactly
// the file's key length, and leaves the find-then-rewrite-or-add to Merge.
bool MergePlyrOffRec(TPlyrOffFile& file, const TPlyrOffRec& rec) {
  std::uint8_t key[4];
  TPlyrOffFile::MakeKey(rec.player, rec.team, key);
  return Merge(file, rec, key, AddPlyrOffRec);
}

bool MergePlyrDefRec(TPlyrDefFile& file, const TPlyrDefRec& rec) {
  std::uint8_t key[5];
  TPlyrDefFile::MakeKey(rec.player, rec.team, rec.position, key);
  return Merge(file, rec, key, AddPlyrDefRec);
}

bool MergePlyrPitRec(TPlyrPitFile& file, const TPlyrPitRec& rec) {
  std::uint8_t key[5];
  // The role is kept inside the pitching part of the record, not beside player and team.
  TPlyrPitFile::MakeKey(rec.player, rec.team, rec.pitching.role, key);
  return Merge(file, rec, key, AddPlyrPitRec);
}

bool MergeTeamOfPRec(TTeamOfPFile& file, const TTeamOfPRec& rec) {
  std::uint8_t key[2];
  TTeamOfPFile::MakeKey(rec.team, key);
  return Merge(file, rec, key, AddTeamOfPRec);
}

bool MergeTeamDefRec(TTeamDefFile& file, const TTeamDefRec& rec) {
  std::uint8_t key[3];
  TTeamDefFile::MakeKey(rec.team, rec.position, key);
  return Merge(file, rec, key, AddTeamDefRec);
}

void DeleteStatFiles(TStatFiles& files) {
  // Discarding comes first because ReleaseAll passes over dirty files; after both calls none of
  // the five is held open when its removal is queued.
  files.DiscardChanges();
  files.ReleaseAll();
  TOrganization* org = files.Organization();
  if (org == nullptr) return;
  // The pattern is appended without a separator, so the path has to end in one.
  const std::string dir = org->DirPath();
  if (dir.empty()) return;
  for (int n = 0; n < TStatFiles::kFileCount; ++n)
    org->AddTempFile(TTempFile::kWildcard, dir + TStatFiles::FilePattern(n));
}

namespace {

// Ownership passes to the caller as a raw pointer and ends in FreeHook.
TStatFiles* OpenHook(TOrganization& org) { return new TStatFiles(&org); }
void FlushHook(TStatFiles& files) { files.Flush(); }
void DeleteHook(TStatFiles& files) { DeleteStatFiles(files); }
void FreeHook(TStatFiles* files) { delete files; }

}  // namespace

void StatFilesUnitInit() {
  // Starts from the hooks already installed and replaces four of them, so those set by other units
  // survive.
  TSeasonHooks hooks = SeasonHooks();
  hooks.openStatFiles = OpenHook;
  hooks.flushStatFiles = FlushHook;
  hooks.deleteStatFiles = DeleteHook;
  hooks.freeStatFiles = FreeHook;
  SetSeasonHooks(hooks);
}

}  // namespace kt
