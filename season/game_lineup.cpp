/*
 * Keeps one team's lineup for a game in three linked records: batting slots, fielding positions
 * and a status for each roster player. PlaceInSlot is the central edit: it moves a player, updates
 * the three records and then has Check stop the program if they disagree. Rules and stored lineups
 * are applied through the same slot operations, while attaching a team empties the records
 * directly and builds new statuses. Changes made by the slot and status operations are announced
 * to a bound window. Analyze and MergeTemplate work on stored lineups alone.
 */
#include "season/game_lineup.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "season/manager_file.h"
#include "season/rules.h"

namespace kt {

namespace {

constexpr std::uint16_t Bit(int n) { return n >= 0 && n < 16 ? std::uint16_t(1u << n) : 0; }

void CopyText(std::string* text, std::size_t size, std::string_view value) {
  if (text != nullptr) text->assign(value.substr(0, std::min(size, value.size())));
}

}  // namespace

// Construction -------------------------------------------------------------

TGameLineup::TGameLineup(TTeam* team, TLineupWindow* window, std::uint16_t playerMessage,
                         std::uint16_t slotMessage)
    : window_(window), playerMessage_(playerMessage), slotMessage_(slotMessage) {
  // The lineup works on the loaded instance of the team, which may be absent; the roster then
  // counts 0 and the status list is empty.
  team_ = static_cast<TTeam*>(FindLoadedNode(team));
  if (team_ != nullptr) ReadRoster();
  FreshStatuses();
}

// Leaves ownedPlayers_ empty and merely points at the other lineup's collection, so destroying the
// copy does not free the roster. window_ stays null, which silences Notify until SetNotify is
// called, and shared_ makes AttachTeam refuse the copy.
TGameLineup::TGameLineup(const TGameLineup& other)
    : TObject(),
      shared_(true),
      team_(other.team_),
      rosterPlayers_(other.rosterPlayers_),
      statuses_(other.statuses_ ? other.statuses_->Clone() : nullptr),
      manager_(other.manager_ ? other.manager_->Clone() : nullptr),
      segment_(other.segment_),
      dhAllowed_(other.dhAllowed_),
      dhInEffect_(other.dhInEffect_),
      pauseFlags_(other.pauseFlags_),
      slots_(other.slots_),
      positions_(other.positions_) {}

TGameLineup::~TGameLineup() = default;

std::unique_ptr<TGameLineup> TGameLineup::Clone() const {
  return std::unique_ptr<TGameLineup>(new TGameLineup(*this));
}

void TGameLineup::SetNotify(TLineupWindow* window, std::uint16_t playerMessage,
                            std::uint16_t slotMessage) {
  window_ = window;
  playerMessage_ = playerMessage;
  slotMessage_ = slotMessage;
}

void TGameLineup::Notify(std::uint16_t message, std::uint16_t wParam) {
  if (window_ != nullptr && message != 0) window_->SendLineupMessage(message, wParam, team_);
}

void TGameLineup::ReadRoster() {
  ownedPlayers_ = team_ ? team_->RosterPlayers() : nullptr;
  rosterPlayers_ = ownedPlayers_.get();
}

// Statuses run parallel to the roster: a gap in the roster gets a null entry, so that one index
// serves both lists. Call this after ReadRoster, because the count comes from the roster it reads.
void TGameLineup::FreshStatuses() {
  const int count = RosterCount();
  statuses_ = std::make_unique<TPlayerGameStatusList>(count, 10);
  for (int i = 0; i < count; ++i)
    statuses_->Insert(rosterPlayers_->At(i) ? new TPlayerGameStatus() : nullptr);
}

void TGameLineup::EmptySlots() {
  slots_.fill(TBattingSlot{});
  positions_.fill(TFieldingPosition{});
}

// Roster ---------------------------------------------------------------------

int TGameLineup::RosterCount() const { return rosterPlayers_ ? rosterPlayers_->Count() : 0; }

TPlayer* TGameLineup::RosterPlayer(int index) const {
  if (rosterPlayers_ == nullptr || index < 0 || index >= rosterPlayers_->Count()) return nullptr;
  return rosterPlayers_->At(index);
}

TPlayerGameStatus* TGameLineup::RosterStatus(int index) const {
  if (statuses_ == nullptr || index < 0 || index >= statuses_->Count()) return nullptr;
  return statuses_->At(index);
}

bool TGameLineup::FindRosterIndex(std::uint16_t playerNumber, std::uint16_t diskNumber,
                                  int& index) const {
  index = -1;
  if (team_ == nullptr || team_->DataDisk() == nullptr) return false;
  if (diskNumber != 0 && diskNumber != team_->DataDisk()->Number()) return false;
  for (int i = 0; i < RosterCount(); ++i) {
    const TPlayer* p = rosterPlayers_->At(i);
    if (p != nullptr && p->Number() == playerNumber) {
      index = i;
      return true;
    }
  }
  return false;
}

std::uint8_t TGameLineup::StateOf(int index) const {
  const TPlayerGameStatus* st = RosterStatus(index);
  return st ? st->state : 0;
}

// Roster states ----------------------------------------------------------------

void TGameLineup::SetRosterStatus(int index, std::uint8_t state, std::uint16_t injuryDays,
                                  std::uint8_t slot, std::uint8_t position) {
  TPlayerGameStatus* st = RosterStatus(index);
  if (st == nullptr) return;
  bool changed = false;
  if (st->state != state) {
    st->state = state;
    st->injuryDays = injuryDays;
    changed = true;
  }
  if (st->battingSlot != slot) {
    st->battingSlot = slot;
    changed = true;
  }
  if (st->position != position) {
    st->position = position;
    changed = true;
  }
  // One message covers all the changes and goes out last, so a window that reads the status on
  // receipt finds the new values.
  if (changed) Notify(playerMessage_, static_cast<std::uint16_t>(index));
}

void TGameLineup::Bench(int index) { SetRosterStatus(index, psAvailable, 0, 0, 0); }

void TGameLineup::PutInLineup(int index, std::uint8_t slot, std::uint8_t position) {
  SetRosterStatus(index, psInLineup, 0, slot, position);
}

void TGameLineup::SetBenched(int index, bool outOfGame) {
  const TPlayerGameStatus* st = RosterStatus(index);
  // With false this acts on a player who is out of the game and leaves one in the lineup alone.
  // With true it does not touch slots_, so a player must leave his slot first or the next Check
  // fails.
  if (st == nullptr || (st->state == psOutOfGame) == outOfGame) return;
  SetRosterStatus(index, outOfGame ? psOutOfGame : psAvailable, 0, 0, 0);
}

std::uint16_t TGameLineup::BattingStates() const { return Bit(psInLineup); }

bool TGameLineup::MayBat(int index) const {
  if (index < 0) return true;
  return (BattingStates() & Bit(StateOf(index))) != 0;
}

bool TGameLineup::IsAvailable(int index) const { return StateOf(index) == psAvailable; }

bool TGameLineup::PositionMask(int slot, int /*index*/, std::uint16_t& mask) const {
  if (dhInEffect_ == 0)
    mask = kPositionsWithoutDH;
  else
    mask = slot == kGameLineupSlots ? kPitcherOnly : kPositionsWithDH;
  return mask != 0;
}

// Slots and positions ------------------------------------------------------------

const TGameLineup::TBattingSlot& TGameLineup::Slot(int slot) const {
  if (!ValidSlot(slot)) RunError(255, "game lineup slot");
  return slots_[slot - 1];
}

const TGameLineup::TFieldingPosition& TGameLineup::Position(int position) const {
  if (position < 1 || position > kGameLineupSlots) RunError(255, "game lineup position");
  return positions_[position - 1];
}

void TGameLineup::PlaceInSlot(int slot, int index, std::uint8_t position) {
  if (!ValidSlot(slot)) RunError(255, "game lineup slot");
  if (index < 0) index = -1;
  if (index >= RosterCount()) RunError(255, "game lineup roster index");
  if (position > kGameLineupSlots) RunError(255, "game lineup position");
  if (slot == kGameLineupSlots && index >= 0) position = 1;
  TBattingSlot& s = slots_[slot - 1];
  // An unchanged slot skips the edit and its slot message. An emptied slot is compared with
  // position 0, whatever position was passed.
  if (s.index != index || s.position != (index < 0 ? 0 : position)) {
    if (index >= 0) {
      // A player already batting elsewhere is taken out of that slot first, or he would stand in
      // two. Moving him from slot 2 to slot 6 empties slot 2. ClearSlot leaves his status alone,
      // and PutInLineup rewrites it below.
      const TPlayerGameStatus* st = RosterStatus(index);
      const int held = st && st->state == psInLineup ? st->battingSlot : 0;
      if (held != 0 && held != slot && ValidSlot(held) && slots_[held - 1].index == index)
        ClearSlot(held);
    }
    if (s.index >= 0 && s.index != index) Bench(s.index);
    if (s.position >= 1 && s.position <= kGameLineupSlots &&
        positions_[s.position - 1].slot == slot)
      positions_[s.position - 1] = TFieldingPosition{};
    s = TBattingSlot{static_cast<std::int8_t>(index), index < 0 ? std::uint8_t(0) : position};
    if (index >= 0) {
      if (position > 0) SetPosition(position, index, slot);
      PutInLineup(index, static_cast<std::uint8_t>(slot), position);
    }
    Notify(slotMessage_, static_cast<std::uint16_t>(slot));
  }
  // The pitcher who does not bat must be the one who pitches.
  const int tenth = slots_[kGameLineupSlots - 1].index;
  // Placing another player in slot 3 at position 1, for example, takes that position away from the
  // man in slot 10. He has nothing left to do there, so he is benched and the slot emptied before
  // Check runs.
  if (tenth >= 0 && positions_[0].index != tenth) {
    Bench(tenth);
    ClearSlot(kGameLineupSlots);
  }
  Check();
}

void TGameLineup::ClearSlot(int slot) {
  if (!ValidSlot(slot)) RunError(255, "game lineup slot");
  TBattingSlot& s = slots_[slot - 1];
  // The player's status still names this slot afterwards, so the callers here either bench him or
  // place him anew.
  if (s.index >= 0) {
    if (s.position >= 1 && s.position <= kGameLineupSlots &&
        positions_[s.position - 1].slot == slot)
      positions_[s.position - 1] = TFieldingPosition{};
    s = TBattingSlot{};
  }
  Notify(slotMessage_, static_cast<std::uint16_t>(slot));
}

void TGameLineup::SetPosition(std::uint8_t position, int index, int slot) {
  if (position < 1 || position > kGameLineupSlots) return;
  TFieldingPosition& p = positions_[position - 1];
  // Only a holder in another slot is displaced. If slot 2 plays position 4 and slot 5 takes it,
  // slot 2 drops to position 0, as does that player's status. Check still accepts him, because it
  // goes no further with a batter who has no position.
  if (p.index >= 0 && p.slot != slot && ValidSlot(p.slot) &&
      slots_[p.slot - 1].position == position) {
    const int from = p.slot;
    const int holder = p.index;
    slots_[from - 1].position = 0;
    // His status says so too: he bats on without a position.
    if (const TPlayerGameStatus* st = RosterStatus(holder))
      SetRosterStatus(holder, st->state, st->injuryDays, st->battingSlot, 0);
    Notify(slotMessage_, static_cast<std::uint16_t>(from));
  }
  p = TFieldingPosition{static_cast<std::int8_t>(index), static_cast<std::uint8_t>(slot)};
}

void TGameLineup::ClearAll() {
  for (int s = 1; s <= kGameLineupSlots; ++s) {
    const int index = SlotPlayer(s);
    if (index >= 0) Bench(index);
    ClearSlot(s);
  }
}

// Follows the links both ways: from slot to status and position, then from position to status and
// back to its slot. They agree between complete edits but not in the middle of one, so call this
// once slot, position and status have all been written. A player whose state says he is in the
// lineup but who has no slot is not looked for.
void TGameLineup::Check() const {
  const std::uint16_t batting = BattingStates();
  auto inLineup = [&](const TPlayerGameStatus* st) {
    return st != nullptr && (batting & Bit(st->state)) != 0;
  };
  for (int s = 1; s <= kGameLineupSlots; ++s) {
    const TBattingSlot& b = slots_[s - 1];
    if (b.index < 0) continue;
    const TPlayerGameStatus* st = RosterStatus(b.index);
    if (!inLineup(st) || st->battingSlot != s) RunError(253, "game lineup slot");
    if (b.position == 0) continue;
    if (b.position > kGameLineupSlots) RunError(253, "game lineup slot position");
    const TFieldingPosition& p = positions_[b.position - 1];
    if (p.index != b.index || p.slot != s) RunError(253, "game lineup slot position");
  }
  for (int pos = 1; pos <= kGameLineupSlots; ++pos) {
    const TFieldingPosition& p = positions_[pos - 1];
    if (p.index < 0) continue;
    const TPlayerGameStatus* st = RosterStatus(p.index);
    if (!inLineup(st) || st->position != pos || !ValidSlot(p.slot))
      RunError(253, "game lineup position");
    const TBattingSlot& b = slots_[p.slot - 1];
    if (b.index != p.index || b.position != pos) RunError(253, "game lineup position");
  }
}

// Rules ---------------------------------------------------------------------------

void TGameLineup::ApplyRules(const TRules* rules) {
  if (rules == nullptr) return;
  const TRuleBlock& block = rules->Block();
  segment_ = block.SeasonSegment();
  dhAllowed_ = block.DesignatedHitter();
  pauseFlags_ = block.PauseBits();
  dhInEffect_ = dhAllowed_;
  if (dhInEffect_ != 0) return;
  for (int s = 1; s <= kGameLineupSlots; ++s) {
    const TBattingSlot& b = slots_[s - 1];
    // Takes out the designated hitter wherever he bats, and whoever is in slot 10. A hitter in
    // slot 4 leaves slot 4 empty: the later batters do not move up here, unlike in ApplyLineup.
    if (b.index < 0 || (b.position != 10 && s != kGameLineupSlots)) continue;
    Bench(b.index);
    ClearSlot(s);
  }
  Check();
}

// Team and manager ------------------------------------------------------------------

void TGameLineup::AttachTeam(TTeam* team, const TManagerFile* manager) {
  if (shared_ || team == nullptr) RunError(255, "game lineup team");
  if (team_ == nullptr || team_->Compare(*team) != 0) {
    // The reset frees the collection that rosterPlayers_ points to, so that pointer is cleared
    // with it and cannot dangle if the new team is not loaded.
    ownedPlayers_.reset();
    rosterPlayers_ = nullptr;
    team_ = static_cast<TTeam*>(FindLoadedNode(team));
    if (team_ != nullptr) {
      ReadRoster();
      SetManager(manager);
    } else {
      manager_.reset();
    }
    rosterChanged_ = false;
  } else {
    if (rosterChanged_) {
      ReadRoster();
      rosterChanged_ = false;
    }
    SetManager(manager);
  }
  // Comes after the roster is settled, because the new statuses are counted from it. Neither call
  // sends a message, and the rule fields keep their values until ApplyRules.
  EmptySlots();
  FreshStatuses();
}

void TGameLineup::SetManager(const TManagerFile* manager) {
  if (team_ == nullptr) return;
  // Passing in the lineup's own manager keeps it without a comparison. The use code is set
  // separately below, so it follows the argument even when the stored copy is kept.
  if (!manager_ || manager == nullptr ||
      (manager != manager_.get() && CompareManagers(*manager, *manager_) != 0))
    manager_ = manager ? manager->Clone() : nullptr;
  if (manager != nullptr) manager_->SetUse(manager->Use());
}

std::uint8_t TGameLineup::ManagerUse() const { return manager_ ? manager_->Use() : 0; }

void TGameLineup::SetManagerUse(std::uint8_t use) {
  if (manager_) manager_->SetUse(use);
}

// Ratings -----------------------------------------------------------------------

bool TGameLineup::CoveredPositions(std::uint16_t& openSlots, std::uint16_t& openPositions) const {
  const bool dh = dhInEffect_ != 0;
  // Starts from the full sets and strikes out what is covered: a batter in slot 3 at position 6
  // removes 8 from openSlots and 64 from openPositions.
  openSlots = openPositions = dh ? kPositionsWithDH : kPositionsWithoutDH;
  const int last = dh ? kGameLineupSlots : 9;
  for (int s = 1; s <= last; ++s) {
    const TBattingSlot& b = slots_[s - 1];
    if (b.index < 0 || StateOf(b.index) != psInLineup) continue;
    openSlots &= static_cast<std::uint16_t>(~Bit(s));
    if (b.position == 0) continue;
    // The bit is missing when an earlier slot took the position, and also for position 10 without
    // the designated-hitter rule.
    if ((openPositions & Bit(b.position)) == 0) RunError(253, "position covered twice");
    openPositions &= static_cast<std::uint16_t>(~Bit(b.position));
  }
  if (openSlots == 0 && openPositions == 0) return true;
  // Nine batters who play positions 1-9 leave exactly 1024 in each set. That is a full lineup too,
  // with the pitcher batting for himself.
  return dh && openSlots == Bit(10) && openPositions == Bit(10);
}

// An open position has index -1, for which RosterPlayer gives null, so it adds nothing to the sum.
int TGameLineup::InfieldRating() const {
  int sum = 0;
  for (int pos = 1; pos <= 6; ++pos)
    if (const TPlayer* p = RosterPlayer(positions_[pos - 1].index)) sum += p->FieldingRating(pos);
  return sum;
}

int TGameLineup::DefenseRating() const {
  int sum = 0;
  for (int pos = 1; pos <= 9; ++pos)
    if (const TPlayer* p = RosterPlayer(positions_[pos - 1].index)) sum += p->FieldingRating(pos);
  return sum;
}

// Stored lineups ------------------------------------------------------------------

void TGameLineup::ApplyLineup(const TLineup* stored) {
  ClearAll();
  // ClearAll reaches just the players in slots, so those who are out of the game are made
  // available here. Players in other states keep them.
  for (int i = 0; i < RosterCount(); ++i)
    if (StateOf(i) == psOutOfGame) SetRosterStatus(i, psAvailable, 0, 0, 0);
  if (stored == nullptr) return;

  const bool dh = dhInEffect_ != 0;
  int skipped = 0;
  int setAside = -1;
  for (int i = 1; i <= (dh ? kGameLineupSlots : 9); ++i) {
    const TLineupSlot& ls = stored->Slot(i);
    int index = -1;
    if (!FindRosterIndex(ls.player, 0, index)) continue;
    // A stored position out of range keeps the batter without a position.
    const std::uint8_t position = ls.position <= kGameLineupSlots ? ls.position : 0;
    // Without the designated-hitter rule the stored hitter is dropped and later batters move up.
    // If he was in slot 4, slot 5 goes to slot 4 and slot 9 to slot 8, which leaves slot 9 for the
    // pitcher from stored slot 10.
    if (position == 10 && !dh) {
      ++skipped;
      continue;
    }
    // The reverse case: under the rule, a pitcher stored among the batters is held back and put in
    // slot 10 after the loop, replacing anyone the loop placed there. Nothing else fills his
    // batting slot.
    if (dh && position == 1 && i <= 9) {
      setAside = index;
      continue;
    }
    PlaceInSlot(i - skipped, index, position);
  }
  if (dh) {
    if (setAside >= 0) PlaceInSlot(kGameLineupSlots, setAside, 1);
  } else if (skipped > 0) {
    int index = -1;
    if (FindRosterIndex(stored->Slot(kGameLineupSlots).player, 0, index)) PlaceInSlot(9, index, 1);
  }

  // A player in the lineup stays in it even when the stored lineup also
  // lists him as an extra.
  for (int i = 0; i < RosterCount(); ++i) {
    const TPlayer* p = RosterPlayer(i);
    if (p == nullptr || StateOf(i) == psInLineup) continue;
    SetBenched(i, stored->HasExtra(p->Number()));
  }
}

std::unique_ptr<TLineup> TGameLineup::MakeLineup(std::string_view name) const {
  auto lineup = std::make_unique<TLineup>(name);
  for (int s = 1; s <= kGameLineupSlots; ++s) {
    const TBattingSlot& b = slots_[s - 1];
    const TPlayer* p = RosterPlayer(b.index);
    // A batter who has lost his position to another player is left out here, just like an empty
    // slot.
    if (p != nullptr && b.position > 0) lineup->SetSlot(s, p->Number(), b.position);
  }
  for (int i = 0; i < RosterCount(); ++i) {
    const TPlayer* p = RosterPlayer(i);
    if (p != nullptr && StateOf(i) == psOutOfGame) lineup->AddExtra(p->Number());
  }
  return lineup;
}

// Commands -------------------------------------------------------------------------

bool TGameLineup::CommandEnabled(int command, std::string* text, std::size_t textSize, int slot,
                                 int index, std::uint16_t& mask) const {
  // Clears both outputs so that nothing from an earlier call remains. A caption may be set even
  // when the answer is false, as for 1310, so the return value alone tells whether the command is
  // available.
  if (text != nullptr) text->clear();
  mask = 0;
  const bool battingSlot = slot >= 1 && slot <= 9;
  auto filled = [&](int s) { return SlotPlayer(s) >= 0; };
  switch (command) {
    case 900: case 901: case 902: case 903: case 910: case 1100: case 1110: case 1120:
    case 1121: case 1130: case 1140: case 1270: case 1280: case 1340:
      return true;
    case 1150:
      CopyText(text, textSize, dhInEffect_ ? "Non-D&H Rules" : "D&H Rules");
      return true;
    case 1200:
      // MayBat accepts -1, so an empty slot qualifies. The mask is filled last, once the other
      // tests have passed.
      return ValidSlot(slot) && MayBat(SlotPlayer(slot)) && IsAvailable(index) &&
             PositionMask(slot, index, mask);
    case 1210:
      return battingSlot && filled(slot) && PositionMask(slot, SlotPlayer(slot), mask);
    case 1211: {
      const int tenth = SlotPlayer(kGameLineupSlots);
      return tenth >= 0 && StateOf(tenth) == psInLineup && battingSlot && MayBat(SlotPlayer(slot));
    }
    case 1220:
      if (IsAvailable(index)) {
        CopyText(text, textSize, "&Bench\tCtl-B");
        return true;
      }
      if (StateOf(index) == psOutOfGame) {
        CopyText(text, textSize, "Rei&nstate\tCtl-B");
        return true;
      }
      return false;
    case 1310: {
      CopyText(text, textSize, "&Insert\tCtl-INS");
      if (!battingSlot) return false;
      // Looks for an empty slot after the selected one. With slot 4 selected and 5-8 filled, slot
      // 9 must be empty; with slot 9 selected the loop does not run and the answer is false.
      bool room = false;
      for (int s = slot + 1; s <= 9; ++s) room = room || !filled(s);
      return room && IsAvailable(index) && PositionMask(slot, index, mask);
    }
    case 1320:
      return ValidSlot(slot) && filled(slot);
    case 1330: {
      if (!battingSlot) return false;
      // An empty slot still qualifies while a later one is filled, hence the second caption. The
      // loop starts at the slot itself, so a filled one qualifies at once.
      CopyText(text, textSize, filled(slot) ? "&Delete\tDEL" : "Move &Up\tDEL");
      for (int s = slot; s <= 9; ++s)
        if (filled(s)) return true;
      return false;
    }
    case 1350:
      if (!battingSlot) return false;
      for (int s = 1; s <= 9; ++s)
        if (s != slot && filled(s)) return true;
      return false;
    default:
      break;
  }
  // Maps 1290-1299 to positions 1-10: 1293 - 1289 is position 4, which is refused when the slot
  // already has it.
  if (command >= 1290 && command <= 1299)
    return battingSlot && slots_[slot - 1].position != command - 1289;
  if (command >= 1411 && command <= 1419) {
    if (!ValidSlot(slot)) return false;
    // This is the slot named in the caption, not the selected one: 1413 names the player in slot
    // 3. If slot 3 is empty the text stays blank, yet the command is available.
    const int n = command - 1410;
    if (const TPlayer* p = RosterPlayer(SlotPlayer(n))) {
      std::string caption = "&" + std::to_string(n) + " " + p->Record().lastName;
      CopyText(text, textSize, std::string_view(caption).substr(0, 63));
    }
    return true;
  }
  return false;
}

// Stored lineups' helpers --------------------------------------------------------------

TLineupAnalysis Analyze(const TLineup& lineup) {
  TLineupAnalysis a;
  std::uint32_t slots = 0;
  std::uint32_t positions = 0;
  for (int s = 1; s <= kLineupSlots; ++s) {
    const TLineupSlot& ls = lineup.Slot(s);
    if (ls.player == 0) continue;
    slots |= 1u << s;
    // A position beyond the table spoils completeness, nothing else.
    positions |= ls.position < 31 ? 1u << ls.position : 1u << 31;
    if (ls.position == 1 && a.pitcher == 0) a.pitcher = ls.player;
  }
  a.dh = (slots & (1u << 10)) != 0 || (positions & (1u << 10)) != 0;
  const std::uint32_t all = a.dh ? kPositionsWithDH : kPositionsWithoutDH;
  // Nine players in slots 1-9 at positions 1-9 give 1022 in both sets. Two players at one position
  // leave a bit missing and position 0 sets bit 0, so either makes the lineup incomplete.
  a.complete = slots == all && positions == all;
  a.extras = static_cast<int>(lineup.Extras().size());
  return a;
}

void MergeTemplate(const TLineup* templ, TLineup& lineup) {
  if (templ == nullptr) return;
  for (int s = 1; s <= kLineupSlots; ++s) {
    if (lineup.Slot(s).player != 0) continue;
    const TLineupSlot& t = templ->Slot(s);
    // These tests read the lineup as filled so far, so a player whom the template lists in two
    // slots is placed once.
    if (t.player == 0 || lineup.HasExtra(t.player) || lineup.SlotOfPlayer(t.player) != 0) continue;
    lineup.SetSlot(s, t.player, t.position);
  }
  // Runs after the slots are filled, so that a player who has just been given a slot is not added
  // as an extra as well.
  for (std::uint16_t extra : templ->Extras())
    if (lineup.SlotOfPlayer(extra) == 0) lineup.AddExtra(extra);
}

}  // namespace kt
