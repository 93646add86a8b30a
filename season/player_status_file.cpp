/*
 * Stores players' status records on disk and brings them up to date after a finished game. Open
 * finds or creates the file once and remembers the outcome in state_; LoadStatus reads a record or
 * works one out from the player, and WriteStatus puts one back. ApplyGame turns a boxscore into
 * entries, loads and updates each player's record, then writes the results. Writes stay in memory,
 * marked by pending_ and modified_, until Flush or a committed FlushInto clears both; broken_
 * stops them from being written until DiscardChanges.
 */
#include "season/player_status_file.h"

// PLYROXT.DAT: a keyed file (data/keyed_file.cpp) of 78-byte records
// (season/player_status_rec.cpp gives the layout), opened with the record
// cache on and write-back. PLYROXT.I00: key = kind (byte), then player
// (unsigned word), ascending; 100 entries per page; no duplicates.

#include <algorithm>
#include <map>

#include "data/player.h"
#include "data/player_collection.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"

namespace kt {

// TPlayerStatusIndex -----------------------------------------------------------

TKeyDescriptor TPlayerStatusIndex::KeyDescriptor() {
  TKeyDescriptor d;
  // Kind is compared before player, so the records of one kind lie together; ResetCurrent depends
  // on this to find the current ones in a single run.
  d.fields.push_back({ktByte, 0, 1});
  d.fields.push_back({ktWord, 0, 2});
  return d;
}

// Must build the same three bytes as GetKey takes from a record, or searches would miss it. Kind 2
// and player 300 (0x012C) give 02 2C 01.
void TPlayerStatusIndex::MakeKey(std::uint8_t kind, std::uint16_t player, std::uint8_t* key) {
  key[0] = kind;
  key[1] = static_cast<std::uint8_t>(player);
  key[2] = static_cast<std::uint8_t>(player >> 8);
}

// In the record the player comes first and the kind third, so the order is turned round for the
// key. Bytes up to r[2] are read, hence the least size of 3.
bool TPlayerStatusIndex::GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) {
  if (indexNo != 0 || size < 3) return false;
  const auto* r = static_cast<const std::uint8_t*>(rec);
  auto* k = static_cast<std::uint8_t*>(key);
  k[0] = r[2];  // kind
  k[1] = r[0];  // player, low byte first
  k[2] = r[1];
  return true;
}

// TPlayerStatusFile ------------------------------------------------------------

std::unique_ptr<TPlayerStatusFile> TPlayerStatusFile::Init(TPlayerStatusHost* host) {
  if (host == nullptr) return nullptr;
  return std::unique_ptr<TPlayerStatusFile>(new TPlayerStatusFile(host));
}

std::unique_ptr<TPlayerStatusFile> TPlayerStatusFile::Init(std::unique_ptr<TPlayerStatusHost> host) {
  if (!host) return nullptr;
  std::unique_ptr<TPlayerStatusFile> file(new TPlayerStatusFile(host.get()));
  file->ownedHost_ = std::move(host);
  return file;
}

TPlayerStatusFile::~TPlayerStatusFile() = default;

std::string TPlayerStatusFile::FileName() const {
  std::string dir = host_->DirPath();
  return dir.empty() ? std::string() : dir + kFileName;
}

int TPlayerStatusFile::GamesBasis() const { return std::max(kMinGamesBasis, host_->RoleBaseGames()); }

bool TPlayerStatusFile::Open(bool fill) {
  if (state_ == osNotTried) {
    // Failure is assumed first, so an empty directory or an error below leaves osFailed. Later
    // calls then return false without another try until Release sets osNotTried.
    state_ = osFailed;
    const std::string path = FileName();
    if (!path.empty()) {
      auto file = std::make_unique<TPlayerStatusIndex>();
      const std::string dir = host_->DirPath();
      // Only a missing file is created: one that exists and cannot be opened
      // is left alone rather than emptied.
      if (FindFileNoCase(dir, kFileName)) {
        file->Open(path, TPlayerStatusRec::kSize, TRawFile::kReadWrite, true, false, 1);
        if (file->Status() == 0) {
          file_ = std::move(file);
          state_ = osOpen;
        }
      } else {
        file->Open(path, TPlayerStatusRec::kSize, TRawFile::kCreate | TRawFile::kReadWrite, true,
                   false, 1);
        TKeyDescriptor d = TPlayerStatusIndex::KeyDescriptor();
        if (file->Status() == 0 &&
            file->AddIndex(d, TPlayerStatusIndex::kEntriesPerPage, false) == 0 &&
            file->Status() == 0) {
          file_ = std::move(file);
          state_ = osOpen;
          modified_ = true;
          if (fill) FillInitial();
        }
      }
    }
  }
  return state_ == osOpen;
}

void TPlayerStatusFile::FillInitial() {
  TPlayerCollection* players = host_->Players();
  if (players != nullptr) {
    const int basis = GamesBasis();
    std::uint8_t bytes[TPlayerStatusRec::kSize];
    for (const TPlayer* player : *players) {
      if (player == nullptr) continue;
      TPlayerStatusRec rec;
      InitialPlayerStatus(*player, basis, rec);
      rec.ToBytes(bytes);
      file_->Add(bytes, sizeof bytes);  // a player left out is computed when asked for
    }
  }
  file_->Close();
  if (file_->Status() != 0) pending_ = true;  // could not be written; kept for a later flush
}

// Leaves pending_, broken_ and modified_ alone; the caller must settle them, as Flush and
// DiscardChanges do.
void TPlayerStatusFile::Release() {
  file_.reset();
  state_ = osNotTried;
}

void TPlayerStatusFile::Close() {
  if (state_ == osOpen && pending_) return;
  Release();
}

std::unique_ptr<TPlayerStatus> TPlayerStatusFile::LoadStatus(const TPlayer* player,
                                                             std::uint8_t kind, bool keepOpen) {
  if (player == nullptr || !Open(true)) return nullptr;
  std::uint8_t key[TPlayerStatusIndex::kKeySize];
  std::uint8_t bytes[TPlayerStatusRec::kSize];
  std::int32_t recNo = 0;
  TPlayerStatusIndex::MakeKey(kind, player->Number(), key);
  std::uint8_t code = file_->Find(0, key, recNo, bytes, sizeof bytes);
  // A player without a current record starts from his initial one and, failing that, from one
  // computed below. The computed record is not stored here; that takes a WriteStatus.
  if (code != TKeyedFile::kfFound && kind == skCurrent) {
    TPlayerStatusIndex::MakeKey(skInitial, player->Number(), key);
    recNo = 0;
    code = file_->Find(0, key, recNo, bytes, sizeof bytes);
  }
  TPlayerStatusRec rec;
  if (code == TKeyedFile::kfFound)
    rec = TPlayerStatusRec::FromBytes(bytes);
  else
    InitialPlayerStatus(*player, GamesBasis(), rec);
  // A copy of the initial record is relabelled, so that writing it back adds or changes the
  // current record and leaves the initial one as it was.
  rec.kind = kind;
  auto status = std::make_unique<TPlayerStatus>(rec);
  if (!keepOpen) Close();
  return status;
}

bool TPlayerStatusFile::WriteStatus(const TPlayerStatusRec& rec) {
  if (!Open(false)) return false;
  std::uint8_t key[TPlayerStatusIndex::kKeySize];
  std::uint8_t found[TPlayerStatusRec::kSize];
  std::uint8_t bytes[TPlayerStatusRec::kSize];
  rec.ToBytes(bytes);
  std::int32_t recNo = 0;
  TPlayerStatusIndex::MakeKey(rec.kind, rec.player, key);
  const std::uint8_t code = file_->Find(0, key, recNo, found, sizeof found);
  bool ok;
  // The index takes no duplicates, so a record already there is rewritten in place. A code other
  // than these two is an unclear search, and nothing is written.
  if (code == TKeyedFile::kfFound)
    ok = file_->Update(recNo, bytes, sizeof bytes);
  else if (code == TKeyedFile::kfNotFound)
    ok = file_->Add(bytes, sizeof bytes);
  else
    return false;
  // Set whatever ok says: a failed update or add is still treated as having touched memory.
  modified_ = true;
  pending_ = true;
  return ok;
}

bool TPlayerStatusFile::ApplyGame(const TBoxscore* boxscore, std::int16_t visitorId,
                                  std::int16_t homeId) {
  if (boxscore == nullptr || visitorId == 0 || homeId == 0) return false;
  std::vector<TStatusGameEntry> entries;
  for (int s = 1; s <= 2; ++s) {
    const TBoxscoreSide* side = boxscore->Side(s);
    if (side == nullptr) return false;
    const TPlayerCollection& players = side->Players();
    const TPlayerGameStatusList& statuses = side->Statuses();
    const TCollection<TPlayerLine>& lines = side->TeamLine().Lines();
    for (int i = 0; i < players.Count(); ++i) {
      TStatusGameEntry e;
      e.player = players.At(i);
      // Players, statuses and lines run side by side by index. A missing status stays nullptr and
      // makes the other ApplyGame refuse the whole game; a missing line only means a game not
      // played.
      e.status = i < statuses.Count() ? statuses.At(i) : nullptr;
      const TPlayerLine* line = i < lines.Count() ? lines.At(i) : nullptr;
      if (line != nullptr) {
        e.hasLine = true;
        e.line = AppearanceOf(*line);
      }
      entries.push_back(e);
    }
  }
  return ApplyGame(entries);
}

bool TPlayerStatusFile::ApplyGame(const std::vector<TStatusGameEntry>& entries) {
  // A file created here needs no initial records: LoadStatus computes one for a player it cannot
  // find.
  if (!Open(false)) return false;
  // Every record is worked out first; the file changes only when all are.
  // A player listed twice continues from his first update.
  std::vector<TPlayerStatusRec> updated;
  std::map<std::uint16_t, std::size_t> byPlayer;
  const int day = host_->CurrentDay();
  for (const TStatusGameEntry& e : entries) {
    if (e.player == nullptr || e.status == nullptr) return false;
    TPlayerStatusRec rec;
    auto known = byPlayer.find(e.player->Number());
    if (known != byPlayer.end()) {
      rec = updated[known->second];
    } else {
      std::unique_ptr<TPlayerStatus> status = LoadStatus(e.player, skCurrent, true);
      if (!status) return false;
      rec = status->Record();
    }
    UpdateAfterGame(host_->SeasonSegment(), *e.player, TConditionSummary::Of(*e.status),
                    e.hasLine ? &e.line : nullptr, day, host_->InjuryRules(), e.status->state,
                    e.status->injuryDays, rec);
    if (known != byPlayer.end()) {
      updated[known->second] = rec;
    } else {
      // Holds the player's place in updated. For players 12, 30, 12 the places are 0 and 1; the
      // third entry finds 0 and works on from that record, so two records are written.
      byPlayer[e.player->Number()] = updated.size();
      updated.push_back(rec);
    }
  }
  bool written = false;
  for (const TPlayerStatusRec& rec : updated) {
    if (!WriteStatus(rec)) {
      // Part of the game is in memory: it must never reach the file.
      if (written) broken_ = true;
      return false;
    }
    written = true;
  }
  modified_ = true;
  return true;
}

void TPlayerStatusFile::ResetCurrent() {
  if (!Open(true)) return;
  std::uint8_t key[TPlayerStatusIndex::kKeySize];
  std::uint8_t bytes[TPlayerStatusRec::kSize];
  for (;;) {
    // Each pass searches again from the smallest possible current key, since the last delete
    // changed the index. FindFrom may stop at a later key and return it in key; another kind there
    // means no current record is left.
    std::int32_t recNo = 0;
    TPlayerStatusIndex::MakeKey(skCurrent, 0, key);
    const std::uint8_t code = file_->FindFrom(0, key, recNo, bytes, sizeof bytes);
    if ((code != TKeyedFile::kfFound && code != TKeyedFile::kfFollowing) || key[0] != skCurrent)
      break;
    pending_ = true;
    if (!file_->Delete(recNo, bytes, sizeof bytes)) break;
  }
  modified_ = true;
}

bool TPlayerStatusFile::Flush() {
  if (!modified_) return true;
  if (broken_) return false;
  if (!Open(true)) {
    modified_ = false;  // nothing in memory to write
    return false;
  }
  file_->Close();
  if (file_->Status() != 0) return false;
  // A write error has returned above with the file and flags kept, so a later Flush can try again.
  pending_ = false;
  modified_ = false;
  Release();
  return true;
}

bool TPlayerStatusFile::FlushInto(TFileTransaction& txn) {
  if (broken_) return false;
  if (!pending_) return true;
  if (state_ != osOpen || !file_->FlushInto(txn)) return false;
  // The flags wait for the outcome: a commit that fails leaves the changes pending. The file is
  // not released here, so it stays open after the commit.
  txn.OnCommitted([this](bool ok) {
    if (ok) {
      pending_ = false;
      modified_ = false;
    }
  });
  return true;
}

// The one place that clears broken_. With state_ back at osNotTried, the next Open goes to the
// disk again, even after an earlier failure.
void TPlayerStatusFile::DiscardChanges() {
  Release();
  pending_ = false;
  broken_ = false;
  modified_ = false;
}

void DeletePlayerStatusFiles(TPlayerStatusFile& file) {
  const std::string dir = file.Host()->DirPath();
  if (dir.empty()) return;
  file.Host()->AddTempFile(1, dir + TPlayerStatusFile::kFilePattern);
}

TGameAppearance AppearanceOf(const TPlayerLine& line) {
  TGameAppearance a;
  a.sequence = line.Sequence();
  std::uint16_t set = 0;
  TPositionList list;
  PositionsPlayed(true, set, list, &line);
  // Bit n of set stands for position n, and 1 is the pitcher. Positions 1 and 9 give 0x202;
  // masking with 2 leaves 2, so pitched is true.
  a.pitched = (set & (1u << 1)) != 0;
  a.startingPosition = StartingPosition(&line);
  const TPlayerLineRec& r = line.Rec();
  a.atBats = r.At(TPlayerLineRec::kAtBats);
  a.walks = r.At(TPlayerLineRec::kWalks);
  a.hitByPitch = r.At(TPlayerLineRec::kHitByPitch);
  a.outsPitched = r.At(TPlayerLineRec::kOutsPitched);
  a.runsAllowed = r.At(TPlayerLineRec::kRunsAllowed);
  a.battersFaced = r.At(TPlayerLineRec::kBattersFaced);
  return a;
}

}  // namespace kt
