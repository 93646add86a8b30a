// A team's record is an ORG.DAT node record (org_node.cpp) of type 4:
//   +6 nickname (35), +42 city (25), +68 abbreviation (4),
//   +74 u16 wins, +76 u16 losses, +78 u16 third, +80 u16 fourth game counter.
//
// Roster file T<id>RS.ORG (little-endian): count n (u16), then n entries in
// ascending player number, each: tag 1400 (u16; 0 is an empty entry with
// nothing after it), the data disk's directory name as a text (u16 length L,
// L bytes; ignored when read), the player number (u16).
// Lineup file T<id>LU.ORG: the lineup list as a stream object (1000,
// lineup_list.cpp).
//
// Stream form of a team: the organization's stream form (organization.cpp),
// then the team id (u16).

#include "data/team.h"

#include <cstdio>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/open_files.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"

namespace kt {

// org is borrowed here. Load and CloneDeep afterwards hand the same organization to ownedOrg_, and
// only then does the team keep it alive.
TTeam::TTeam(TOrganization* org, const TOrgNodeRec& record) : TOrgNode(record), org_(org) {}

std::unique_ptr<TTeam> TTeam::Init(TOrganization* org, const TOrgNodeRec& record) {
  if (org == nullptr) return nullptr;
  if (record.NodeType() != ntTeam) RunError(255, "team record of another type");
  return std::unique_ptr<TTeam>(new TTeam(org, record));
}

// Goes straight to the constructor because Init refuses a null organization. With org_ null the
// copy has no directory, so Roster answers nullptr, Lineups starts an empty list and the save
// methods write nothing.
std::unique_ptr<TTeam> TTeam::InitCopy(const TTeam& other) {
  return std::unique_ptr<TTeam>(new TTeam(nullptr, other.record_));
}

std::unique_ptr<TTeam> TTeam::Load(TStream& s) {
  std::unique_ptr<TOrganization> org = TOrganization::Load(s);
  // The id is read even without an organization, so the stream stays in step.
  const auto id = static_cast<std::int16_t>(s.ReadU16());
  if (!org || !s.Ok()) return nullptr;
  // The record starts with nothing but the id set. ExistsInFile must therefore succeed before the
  // node type is worth testing.
  TOrgNodeRec record;
  record.SetId(id);
  std::unique_ptr<TTeam> team(new TTeam(org.get(), record));
  // The raw pointer was taken before this move. Moving the unique_ptr leaves the organization at
  // its address, so org_ stays valid.
  team->ownedOrg_ = std::move(org);
  if (!team->ExistsInFile()) return nullptr;
  if (team->NodeType() != ntTeam) RunError(255, "stored team of another type");
  return team;
}

void TTeam::Store(TStream& s) const {
  if (org_ != nullptr) {
    org_->Store(s);
  } else {
    // An empty text and a zero word take the organization's place, so the id follows in both
    // cases.
    s.WriteText({});
    s.WriteU16(0);
  }
  // The id goes out as its 16-bit pattern and Load casts it back: -1 is written as 65535 and read
  // as -1 again.
  s.WriteU16(static_cast<std::uint16_t>(Id()));
}

// Defined here because the header only forward declares the roster and lineup types, and
// unique_ptr needs them complete to delete them. ownedOrg_ is the first of the data members
// declared in TTeam, so it is destroyed after roster_ and lineups_.
TTeam::~TTeam() = default;

TLeague* TTeam::League() const {
  TOrgNode* parent = Parent();
  return parent ? parent->League() : nullptr;
}

TDivision* TTeam::Division() const {
  TOrgNode* parent = Parent();
  return parent ? parent->Division() : nullptr;
}

std::string TTeam::CityAndNickname() const {
  std::string text = record_.SecondName();
  const std::string nickname = record_.Name();
  if (!nickname.empty()) text += " " + nickname;
  return text;
}

void TTeam::NameText(std::string& dest, std::size_t max, int style) const {
  std::string text;
  switch (style) {
    case tnNickname:
    case tnNickname3:
      text = record_.Name();
      break;
    case tnCityAndNickname:
    case tnCityAndNickname4:
      text = CityAndNickname();
      break;
    case tnCity:
      text = record_.SecondName();
      break;
    case tnWithAbbreviation: {
      text = CityAndNickname();
      std::string abbrev = record_.Abbreviation();
      if (!abbrev.empty()) {
        // Only the ASCII letters a to z are raised; other bytes pass unchanged. City "Salem",
        // nickname "Owls" and abbreviation "sal" give "Salem Owls(SAL)", without a space before
        // the bracket.
        for (char& c : abbrev)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        text += "(" + abbrev + ")";
      }
      break;
    }
    case tnWithGroup: {
      text = CityAndNickname();
      // The group tells apart teams known by their city alone. The division is preferred, and the
      // league serves when there is none.
      if (record_.Name().empty()) {
        const TOrgNode* group = Division();
        if (group == nullptr) group = League();
        if (group != nullptr) text += " (" + group->AbbrevString(1) + ")";
      }
      break;
    }
    default:
      return;  // dest stays as it was
  }
  // max counts bytes and the cut comes last, so a suffix is lost before the name: "Salem
  // Owls(SAL)" with max 10 becomes "Salem Owls".
  dest = text.substr(0, max);
}

int TTeam::CountOf(int nodeType) const {
  // -1 marks the kinds from ntOrganization to ntDivision, which a leaf cannot contain, as distinct
  // from a count of 0.
  if (nodeType >= ntOrganization && nodeType <= ntDivision) return -1;
  return nodeType == ntTeam ? 1 : 0;
}

std::unique_ptr<TNodeList> TTeam::ListOf(int nodeType) const {
  if (nodeType != ntTeam) return nullptr;
  auto list = std::make_unique<TNodeList>(30, false, nkId);
  list->Insert(const_cast<TTeam*>(this));
  return list;
}

void TTeam::Delete() {
  if (org_ != nullptr) {
    // Both paths are built before DisposeDetached, because the team must not be touched after that
    // call. The files are only queued with the organization here. Without a directory the path is
    // empty and nothing is queued.
    const std::string lineups = FileName("LU", true);
    const std::string roster = FileName("RS", true);
    if (!lineups.empty()) org_->AddTempFile(TTempFile::kFile, lineups);
    if (!roster.empty()) org_->AddTempFile(TTempFile::kFile, roster);
  }
  DisposeDetached();
}

void TTeam::CopyContentsTo(TOrganization& other) const {
  TTeam* target = other.TeamById(Id());
  if (target == nullptr) return;
  // Roster and Lineups read their files on first use and so are not const. The cast lets a const
  // source load what it has not read yet.
  auto* self = const_cast<TTeam*>(this);
  if (TRosterList* roster = self->Roster()) {
    target->roster_ = roster->Clone();
    target->MarkModified();
  }
  if (TLineupList* lineups = self->Lineups()) {
    target->lineups_ = lineups->Clone();
    // The clone must point at its new team. The flags are then cleared on the clone, so the
    // source's lineups keep theirs.
    target->lineups_->SetOwner(target);
    ClearLineupFlags(*target->lineups_);
    target->MarkModified();
  }
}

// Both levels are flagged: Save of this class looks at modified_, while the organization keeps its
// own state.
void TTeam::MarkModified() {
  if (org_ != nullptr) org_->MarkModified();
  modified_ = true;
}

std::unique_ptr<TOrgNode> TTeam::Clone() const { return InitCopy(*this); }

std::unique_ptr<TTeam> TTeam::CloneDeep() const {
  if (org_ == nullptr) return nullptr;
  std::unique_ptr<TOrganization> copy = org_->CloneDeep();
  if (!copy) return nullptr;
  // Only the record is carried over from this object. The clone's roster_ and lineups_ start unset
  // and are read on first use through the copied organization.
  std::unique_ptr<TTeam> clone(new TTeam(copy.get(), record_));
  clone->ownedOrg_ = std::move(copy);
  return clone;
}

std::string TTeam::FileName(std::string_view kind, bool withDirectory) const {
  char name[16];
  // Id 7 with kind "RS" gives T00007RS, and with directory the same name between the path and
  // ".ORG". The text is appended directly to DirPath, which must therefore end in its separator.
  std::snprintf(name, sizeof name, "T%05d", static_cast<int>(Id()));
  std::string text = std::string(name) + std::string(kind.substr(0, 2));
  if (!withDirectory) return text;
  const std::string dir = org_ ? org_->DirPath() : std::string();
  // An empty result means that there is no directory. Callers test for it before they open or
  // queue a file.
  if (dir.empty()) return {};
  return dir + text + ".ORG";
}

TDataDisk* TTeam::DataDisk() const { return org_ ? org_->DataDisk() : nullptr; }

void TTeam::WonLost(std::uint16_t& wins, std::uint16_t& losses) const {
  wins = record_.Counter(0);
  losses = record_.Counter(1);
}

void TTeam::SetWonLost(std::uint16_t wins, std::uint16_t losses) {
  record_.SetCounter(0, wins);
  record_.SetCounter(1, losses);
  MarkModified();
}

std::uint16_t TTeam::GamesTotal() const {
  // The four counters are added as int and the sum is then cut to 16 bits, so it counts modulo
  // 65536.
  return static_cast<std::uint16_t>(record_.Counter(0) + record_.Counter(1) + record_.Counter(2) +
                                    record_.Counter(3));
}

// Roster and lineups ------------------------------------------------------------

TRosterList* TTeam::Roster() {
  if (roster_) return roster_.get();
  if (org_ == nullptr) return nullptr;
  std::unique_ptr<TRosterList> roster;
  {
    // The codes in braces are the tolerated errors. They leave the stream not Ok, so Load is
    // skipped and the empty roster below is used.
    TOrgFileStream s(org_, FileName("RS", false), FileMode::Read,
                     {dosFileNotFound, dosPathNotFound});
    if (s.Ok()) roster = TRosterList::Load(s);
  }
  if (!roster) roster = std::make_unique<TRosterList>(40, 20);
  roster_ = std::move(roster);
  return roster_.get();
}

TLineupList* TTeam::Lineups() {
  if (lineups_) return lineups_.get();
  std::unique_ptr<TLineupList> list;
  const std::string path = FileName("LU", true);
  if (!path.empty()) {
    // The stream builds its objects from registered types, so registration has to come before Get.
    RegisterLineupTypes();
    TBufStream s(ResolvePathNoCase(path), FileMode::Read);
    if (s.Ok()) {
      list = s.Get<TLineupList>();
      // An error during Get drops whatever was built, so a half-read list is never installed.
      if (!s.Ok()) list.reset();
    }
  }
  if (!list) list = std::make_unique<TLineupList>();
  list->SetOwner(this);
  lineups_ = std::move(list);
  return lineups_.get();
}

void TTeam::SetLineups(const TLineupList* list, bool saveNow) {
  if (list == nullptr) return;
  // The clone is finished before the old list is released, so list may even be the one held in
  // lineups_. The caller keeps its own list.
  lineups_ = list->Clone();
  lineups_->SetOwner(this);
  if (saveNow)
    SaveLineups();
  else
    MarkModified();
}

// roster_ must be loaded, since it is used without a test; Save makes sure of that. Commit comes
// last, after the whole list has been stored.
void TTeam::WriteRoster(const std::string& path, bool replace) {
  auto s = TOrgFileStream::OnPath(org_, path, replace ? FileMode::Replace : FileMode::Create, {});
  if (!s->Ok()) return;
  roster_->Store(*s);
  s->Commit();
}

void TTeam::WriteLineups(const std::string& path, bool replace) {
  RegisterLineupTypes();
  // No error is tolerated: a lineup file cut short must not replace the old one.
  auto s = TOrgFileStream::OnPath(org_, path, replace ? FileMode::Replace : FileMode::Create, {});
  if (!s->Ok()) return;
  s->Put(lineups_.get());
  s->Commit();
}

void TTeam::SaveLineups() {
  // modified_ is not looked at here: loaded lineups are written whenever this is called, which
  // SetLineups relies on for saveNow.
  if (!lineups_ || org_ == nullptr) return;
  const std::string path = FileName("LU", true);
  if (!path.empty()) WriteLineups(ResolvePathNoCase(path).string(), true);
}

void TTeam::Save() {
  if (!modified_) return;
  // A part that was never loaded cannot have changed through this object, so its file is left
  // alone.
  if (roster_ && org_ != nullptr) {
    const std::string path = FileName("RS", true);
    if (!path.empty()) WriteRoster(ResolvePathNoCase(path).string(), true);
  }
  SaveLineups();
  ClearModified();
}

namespace {

// A memory stream bound to a data disk, so that stored players find it.
class TDiskMemoryStream : public TMemoryStream, public TDataDiskBinding {
 public:
  explicit TDiskMemoryStream(TDataDisk* disk) : disk_(disk) {}
  TDataDisk* BoundDataDisk() const override { return disk_; }

 private:
  TDataDisk* disk_;
};

}  // namespace

void TTeam::StageFiles(TFileTransaction& txn) {
  if (org_ == nullptr) return;
  // Whole files into the commit: only the pages that differ from the file
  // on the disk are written, so an unchanged file costs nothing.
  auto stage = [&](std::string_view kind, auto&& store) {
    const std::string path = FileName(kind, true);
    if (path.empty()) return;
    TDiskMemoryStream s(DataDisk());
    store(s);
    if (!s.Ok()) ReportFileError(path, dosWriteFault);
    txn.WriteWhole(ResolvePathNoCase(path).string(), s.Data());
  };
  if (roster_) stage("RS", [&](TStream& s) { roster_->Store(s); });
  if (lineups_) {
    RegisterLineupTypes();
    stage("LU", [&](TStream& s) { s.Put(lineups_.get()); });
  }
}

void TTeam::StartWithoutFiles() {
  // Filling both pointers is what keeps the disk out of it: Roster and Lineups answer a set
  // pointer without opening a file.
  roster_ = std::make_unique<TRosterList>(40, 20);
  lineups_ = std::make_unique<TLineupList>(this);
}

bool TTeam::RosterEmpty() {
  TRosterList* roster = Roster();
  // Without a roster both this method and RosterFull answer false. "Not full" therefore does not
  // prove that a roster exists, and AddPlayer tests for one separately.
  return roster != nullptr && roster->Count() == 0;
}

bool TTeam::RosterFull() {
  TRosterList* roster = Roster();
  return roster != nullptr && roster->Count() >= kRosterLimit;
}

int TTeam::RosterIndex(std::uint16_t playerNumber) {
  TRosterList* roster = Roster();
  return roster ? roster->IndexOf(playerNumber) : -1;
}

bool TTeam::OnRoster(const TPlayer* player) {
  return player != nullptr && RosterIndex(player->Number()) >= 0;
}

TPlayer* TTeam::RosterPlayer(int position) {
  TRosterList* roster = Roster();
  if (roster == nullptr || position < 0 || position >= roster->Count()) return nullptr;
  return org_->PlayerByNumber(roster->At(position));
}

TCollection<TPlayer>& TTeam::FilterRoster(std::uint16_t positionMask, TCollection<TPlayer>& list) {
  TRosterList* roster = Roster();
  if (roster == nullptr) return list;
  for (std::uint16_t number : *roster) {
    TPlayer* player = org_->PlayerByNumber(number);
    if (player == nullptr) continue;
    const int code = player->PositionCode();
    // The range test comes before the shift, as a code outside 0 to 15 has no bit in the mask.
    // Mask 6 (binary 110) takes codes 1 and 2. Matches are added to what list already holds.
    if (code >= 0 && code < 16 && (positionMask & (1u << code)) != 0) list.Insert(player);
  }
  return list;
}

std::unique_ptr<TPlayerCollection> TTeam::RosterPlayers() {
  TRosterList* roster = Roster();
  TDataDisk* disk = DataDisk();
  if (roster == nullptr || disk == nullptr) return nullptr;
  auto players = std::make_unique<TPlayerCollection>(roster->Count(), true);
  for (std::uint16_t number : *roster) {
    if (number == 0) continue;
    std::unique_ptr<TPlayer> player = TPlayer::InitBlank(disk, number);
    // Called for its effect, with the result ignored: it brings in the statistics of the fresh
    // player.
    player->Stats();
    players->Insert(std::move(player));
  }
  // Runs once over the finished collection, so every player must have been inserted before it.
  disk->RereadPlayerRecords(players.get());
  return players;
}

void TTeam::AddPlayer(const TPlayer* player) {
  if (player == nullptr || RosterFull() || OnRoster(player)) return;
  TRosterList* roster = Roster();
  if (roster == nullptr) return;
  roster->Insert(player->Number());
  // The organization keeps an index of its own beside the roster. Each roster change has to be
  // repeated there, as RemovePlayer does with IndexRemove.
  org_->IndexAdd(this, player->Number());
  MarkModified();
}

void TTeam::RemovePlayer(const TPlayer* player, bool& inLineup) {
  // Set before the early return, so the caller gets a defined answer even when the player is not
  // on the roster.
  inLineup = false;
  if (player == nullptr || !OnRoster(player)) return;
  const std::uint16_t number = player->Number();
  // roster_ can be used directly because OnRoster has just loaded it through Roster.
  roster_->Delete(number);
  org_->IndexRemove(this, number);
  if (TLineupList* lineups = Lineups())
    for (int i = 0; i < lineups->Count(); ++i) {
      TLineup* lineup = lineups->At(i);
      // Slots count from 1, so 0 means that the player is in none. Lineups loads the file if need
      // be, so lineups not yet read are corrected as well.
      if (lineup == nullptr || lineup->SlotOfPlayer(number) == 0) continue;
      inLineup = true;
      // The loop goes on after a hit, so a player entered in several slots is cleared from each of
      // them.
      for (int slot = 1; slot <= kLineupSlots; ++slot)
        if (lineup->Slot(slot).player == number) lineup->ClearSlot(slot);
    }
  MarkModified();
}

}  // namespace kt
