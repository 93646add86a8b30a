#pragma once
// PLYROXT.DAT, an organization's player status file: one initial (kind 1)
// and at most one current (kind 2) TPlayerStatusRec per player, in a keyed
// file with one index PLYROXT.I00 keyed by kind and player.
//
// Changes stay in memory (the keyed file's write-back cache) until they are
// flushed: on their own (Flush, when the schedule is saved) or as part of a
// larger commit with the other files of a game (FlushInto). A game is
// applied to memory whole or not at all; DiscardChanges drops every change
// not yet flushed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/keyed_file.h"
#include "season/condition_model.h"
#include "season/player_status_rec.h"
#include "platform/stream.h"

namespace kt {

class TBoxscore;
class TFileTransaction;
class TPlayer;
class TPlayerCollection;
class TPlayerGameStatus;
class TPlayerLine;

// What a status file asks of its schedule and organization.
class TPlayerStatusHost {
 public:
  virtual ~TPlayerStatusHost() = default;
  // The organization directory ending in '/', empty when there is none.
  virtual std::string DirPath() const = 0;
  // The players of the organization's data disk; nullptr when none.
  virtual TPlayerCollection* Players() const = 0;
  // Queues a removal for the organization's next save (1 = a wildcard).
  virtual void AddTempFile(std::uint8_t kind, std::string path) = 0;
  // From the schedule: season segment (0 regular season), injury and
  // fatigue rules, role base games and the current day.
  virtual int SeasonSegment() const = 0;
  virtual int InjuryRules() const = 0;
  virtual int RoleBaseGames() const = 0;
  virtual int CurrentDay() const = 0;
};

// The keyed file: index 0 only, key = kind (byte), player (word).
class TPlayerStatusIndex : public TKeyedFile {
 public:
  static constexpr std::uint16_t kEntriesPerPage = 100;
  static constexpr int kKeySize = 3;

  static TKeyDescriptor KeyDescriptor();
  static void MakeKey(std::uint8_t kind, std::uint16_t player, std::uint8_t* key);

 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

// One player listed on a side of a finished game.
struct TStatusGameEntry {
  const TPlayer* player = nullptr;
  const TPlayerGameStatus* status = nullptr;
  bool hasLine = false;  // false: no line, a game not played
  TGameAppearance line;
};

class TPlayerStatusFile : public TObject {
 public:
  static constexpr char kFileName[] = "PLYROXT.DAT";
  static constexpr char kFilePattern[] = "PLYROXT.*";

  // Open states.
  static constexpr int osNotTried = 0;
  static constexpr int osOpen = 1;
  static constexpr int osFailed = 2;

  // nullptr without a host. The second form owns its host.
  static std::unique_ptr<TPlayerStatusFile> Init(TPlayerStatusHost* host);
  static std::unique_ptr<TPlayerStatusFile> Init(std::unique_ptr<TPlayerStatusHost> host);
  // Changes not flushed are dropped.
  ~TPlayerStatusFile() override;
  TPlayerStatusFile(const TPlayerStatusFile&) = delete;
  TPlayerStatusFile& operator=(const TPlayerStatusFile&) = delete;

  // Opens (state 0 only) or creates the file; a created one is filled with
  // every player's initial record when `fill`. True when open.
  bool Open(bool fill);
  // Lets the file go. One holding unflushed changes stays open, so that
  // nothing is lost before the next flush. A failed open may be tried again.
  void Close();

  // The player's record of that kind (current: else his initial record;
  // else one computed from his ratings), with the kind asked for.
  // nullptr without a player or when the file cannot be had.
  std::unique_ptr<TPlayerStatus> LoadStatus(const TPlayer* player, std::uint8_t kind,
                                            bool keepOpen);
  // Rewrites the record of its kind and player, or adds it.
  bool WriteStatus(const TPlayerStatusRec& rec);

  // Updates every player listed on both sides of a finished game. Nothing
  // changes unless every player can be updated. False for a missing
  // boxscore or team id.
  bool ApplyGame(const TBoxscore* boxscore, std::int16_t visitorId, std::int16_t homeId);
  // The same for the players of both sides in order.
  bool ApplyGame(const std::vector<TStatusGameEntry>& entries);

  // Removes every current record.
  void ResetCurrent();

  // Writes the changes, when modified, in one commit of their own and lets
  // the file go; false when they could not be written (they stay pending).
  bool Flush();
  // Adds the changes to `txn`; when it commits they count as written.
  // False (nothing added) when the file holds an error or a game that was
  // only partly applied.
  // REQUIRES: this object lives and is not changed until txn.Commit() returns.
  bool FlushInto(TFileTransaction& txn);
  // Drops every change not yet flushed; the next use reads the file again.
  void DiscardChanges();

  void SetModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }
  bool Modified() const { return modified_; }
  // Changes in memory that no flush has written yet.
  bool HasPendingChanges() const { return pending_; }
  int State() const { return state_; }
  TPlayerStatusHost* Host() const { return host_; }
  // The organization directory + "PLYROXT.DAT"; empty without a directory.
  std::string FileName() const;

 private:
  explicit TPlayerStatusFile(TPlayerStatusHost* host) : host_(host) {}

  void FillInitial();
  int GamesBasis() const;
  void Release();

  std::unique_ptr<TPlayerStatusHost> ownedHost_;
  TPlayerStatusHost* host_;
  bool modified_ = false;
  bool pending_ = false;  // unflushed changes in the keyed file
  bool broken_ = false;   // a game was left half written; only a discard helps
  int state_ = osNotTried;
  std::unique_ptr<TPlayerStatusIndex> file_;
};

// Queues "PLYROXT.*" of the organization directory for removal at the
// organization's next save.
void DeletePlayerStatusFiles(TPlayerStatusFile& file);

// What UpdateAfterGame reads of a boxscore line and its earlier stints.
TGameAppearance AppearanceOf(const TPlayerLine& line);

}  // namespace kt
