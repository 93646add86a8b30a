#pragma once
// One team's lineup for one game in the league program: ten batting slots,
// ten fielding positions, the game's designated-hitter rule, the team's
// roster with one TPlayerGameStatus per player (available, in the lineup,
// out of the game) and the team's computer manager for the game.
//
// The lineup dialogs edit it through its operations and ask it which lineup
// commands are available; every change reaches the bound window as a slot
// message (wParam = batting slot) or a player message (wParam = roster
// index). It converts to and from a stored TLineup.
//
// Positions: 1 pitcher, 2-9 fielders, 10 designated hitter. Batting slot 10
// holds the pitcher who does not bat under the designated-hitter rule; a
// player placed there always plays position 1.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "season/game_player_status.h"

namespace kt {

class TLineup;
class TManagerFile;
class TPlayer;
class TPlayerCollection;
class TRules;
class TTeam;

inline constexpr int kGameLineupSlots = 10;

// Position sets (bit p for position p).
inline constexpr std::uint16_t kPositionsWithoutDH = 1022;  // 1-9
inline constexpr std::uint16_t kPositionsWithDH = 2046;     // 1-10
inline constexpr std::uint16_t kPitcherOnly = 2;

// The window a game lineup tells of its changes (the dialog's
// SendMessage(window, message, wParam, team)).
class TLineupWindow {
 public:
  virtual ~TLineupWindow() = default;
  virtual void SendLineupMessage(std::uint16_t message, std::uint16_t wParam, TTeam* team) = 0;
};

class TGameLineup : public TObject {
 public:
  struct TBattingSlot {
    std::int8_t index = -1;     // roster index, -1 empty
    std::uint8_t position = 0;  // 0 none
  };
  struct TFieldingPosition {
    std::int8_t index = -1;  // roster index, -1 empty
    std::uint8_t slot = 0;   // batting slot, 0 none
  };

  // The loaded instance of `team` with its roster players, every one
  // available; no manager, no rules, every slot empty.
  TGameLineup(TTeam* team, TLineupWindow* window, std::uint16_t playerMessage,
              std::uint16_t slotMessage);
  ~TGameLineup() override;
  TGameLineup& operator=(const TGameLineup&) = delete;

  // Unbound and shared: the copy uses this lineup's roster players, which
  // must outlive it; statuses, manager, rules and slots are its own.
  virtual std::unique_ptr<TGameLineup> Clone() const;
  void SetNotify(TLineupWindow* window, std::uint16_t playerMessage, std::uint16_t slotMessage);

  // Sends `message` (not 0) to the bound window with the team.
  virtual void Notify(std::uint16_t message, std::uint16_t wParam);

  // Roster --------------------------------------------------------------
  TTeam* Team() const { return team_; }
  bool IsShared() const { return shared_; }
  int RosterCount() const;
  // nullptr for a negative index or one beyond the list.
  TPlayer* RosterPlayer(int index) const;
  TPlayerGameStatus* RosterStatus(int index) const;
  const TPlayerGameStatusList* RosterStatuses() const { return statuses_.get(); }
  // diskNumber 0 is the team's own disk; false for another disk's number.
  bool FindRosterIndex(std::uint16_t playerNumber, std::uint16_t diskNumber, int& index) const;
  // The next AttachTeam of the same team reads its roster again.
  void MarkRosterChanged() { rosterChanged_ = true; }

  // Roster states ---------------------------------------------------------
  // The slot and position bytes change with every call; injury days only
  // with a change of state. Any change sends the player message.
  virtual void SetRosterStatus(int index, std::uint8_t state, std::uint16_t injuryDays,
                               std::uint8_t slot, std::uint8_t position);
  virtual void Bench(int index);
  virtual void PutInLineup(int index, std::uint8_t slot, std::uint8_t position);
  // true: out of the game (state 6); false: available again. Nothing when
  // the player's state already agrees.
  void SetBenched(int index, bool outOfGame);
  // Bit s set for every state that may fill a batting slot.
  virtual std::uint16_t BattingStates() const;
  // True for an empty index (-1).
  virtual bool MayBat(int index) const;
  virtual bool IsAvailable(int index) const;
  // The positions `index` may take in `slot`; false when there are none.
  virtual bool PositionMask(int slot, int index, std::uint16_t& mask) const;

  // Slots and positions ---------------------------------------------------
  // REQUIRES: 1 <= slot <= 10 (else run-time error 255).
  const TBattingSlot& Slot(int slot) const;
  // REQUIRES: 1 <= position <= 10 (else run-time error 255).
  const TFieldingPosition& Position(int position) const;
  // Puts roster player `index` (-1 empties the slot) in `slot` at
  // `position`; the slot's former player goes to the bench. Run-time error
  // 253 when the lineup's invariants break.
  void PlaceInSlot(int slot, int index, std::uint8_t position);
  // Frees the slot's fielding position and empties it; the player's state
  // stays. Sends the slot message in every case.
  void ClearSlot(int slot);
  // Position `position` is played by `index` from `slot`; the batting slot
  // that held it loses its position.
  void SetPosition(std::uint8_t position, int index, int slot);
  // Benches every player in a slot and empties every slot.
  void ClearAll();
  // Run-time error 253 unless slots, positions and statuses agree.
  void Check() const;

  // Rules -----------------------------------------------------------------
  // The game's segment, designated hitter and pause bits; without the
  // designated hitter the designated hitter and slot 10 leave the lineup.
  void ApplyRules(const TRules* rules);
  std::uint8_t SeasonSegment() const { return segment_; }
  bool DesignatedHitterAllowed() const { return dhAllowed_ != 0; }
  bool DesignatedHitterInEffect() const { return dhInEffect_ != 0; }
  std::uint8_t PauseFlags() const { return pauseFlags_; }

  // Team and manager --------------------------------------------------------
  // Another team: its roster is read; the same team: read again only when
  // marked changed. Every slot is emptied and every player made available.
  // Run-time error 255 on a shared copy or without a team.
  virtual void AttachTeam(TTeam* team, const TManagerFile* manager);
  // Keeps a copy of `manager` (none for nullptr) unless it is the same
  // manager file, and takes its use code.
  void SetManager(const TManagerFile* manager);
  const TManagerFile* Manager() const { return manager_.get(); }
  // The manager's use code, 0 without one.
  std::uint8_t ManagerUse() const;
  void SetManagerUse(std::uint8_t use);

  // Ratings ---------------------------------------------------------------
  // True when every slot and position is covered (with the designated
  // hitter also when only slot 10 and position 10 are open). Run-time error
  // 253 when a position is covered twice.
  bool CoveredPositions(std::uint16_t& openSlots, std::uint16_t& openPositions) const;
  // Fielding ratings of the players at positions 1-6 and 1-9.
  int InfieldRating() const;
  int DefenseRating() const;

  // Stored lineups ----------------------------------------------------------
  // Empties the lineup and fills it from `stored` (nullptr: stays empty);
  // players not on the roster are passed over.
  void ApplyLineup(const TLineup* stored);
  // The slots with a position and the players out of the game.
  std::unique_ptr<TLineup> MakeLineup(std::string_view name) const;

  // Whether a lineup command is available for the selected slot and roster
  // player; `text` (when given) receives the command's menu text, at most
  // `textSize` characters, and `mask` the positions the command may use.
  virtual bool CommandEnabled(int command, std::string* text, std::size_t textSize, int slot,
                              int index, std::uint16_t& mask) const;

 protected:
  TGameLineup(const TGameLineup& other);

 private:
  void FreshStatuses();
  void ReadRoster();
  void EmptySlots();
  bool ValidSlot(int slot) const { return slot >= 1 && slot <= kGameLineupSlots; }
  int SlotPlayer(int slot) const { return ValidSlot(slot) ? slots_[slot - 1].index : -1; }
  std::uint8_t StateOf(int index) const;

  TLineupWindow* window_ = nullptr;
  std::uint16_t playerMessage_ = 0;
  std::uint16_t slotMessage_ = 0;
  bool shared_ = false;
  bool rosterChanged_ = false;
  TTeam* team_ = nullptr;
  std::unique_ptr<TPlayerCollection> ownedPlayers_;
  TPlayerCollection* rosterPlayers_ = nullptr;
  std::unique_ptr<TPlayerGameStatusList> statuses_;
  std::unique_ptr<TManagerFile> manager_;
  std::uint8_t segment_ = 0;
  std::uint8_t dhAllowed_ = 0;
  std::uint8_t dhInEffect_ = 0;
  std::uint8_t pauseFlags_ = 0;
  std::array<TBattingSlot, kGameLineupSlots> slots_{};
  std::array<TFieldingPosition, kGameLineupSlots> positions_{};
};

// What a stored lineup holds: dh when slot 10 is filled or position 10 is
// used; complete when the filled slots and their positions are exactly 1-9
// (1-10 with dh); the player at position 1 (0 none); the extra players.
struct TLineupAnalysis {
  bool dh = false;
  bool complete = false;
  std::uint16_t pitcher = 0;
  int extras = 0;
};
TLineupAnalysis Analyze(const TLineup& lineup);

// Fills the empty slots of `lineup` from `templ` with players it does not
// hold in a slot or as an extra, then adds the template's extra players
// that are in none of its slots. Nothing for a nullptr template.
void MergeTemplate(const TLineup* templ, TLineup& lineup);

}  // namespace kt
