/*
 * Edits one team's game lineup as a private copy that the caller takes over or drops. Most editing
 * methods first ask Enabled, which combines the working lineup's own answer with the limits of the
 * dialog mode, and then write batting slots through SetSlot, which raises the changed flag. A
 * second copy, of the team's stored lineups, backs loading, saving and deleting, and each change
 * to it goes straight on to the team. The shown name links the two copies: it decides whether Save
 * is possible and which stored entry it replaces. Free functions at the end build list texts and
 * settle the manager choices.
 */
#include "league/model/lineup_editor.h"

#include <array>
#include <strings.h>

#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "season/condition_summary.h"
#include "season/game_lineup.h"
#include "season/game_player_status.h"
#include "season/rules.h"

namespace kt {
namespace {

// Indexed by position - 1, so position 6 reads entry 5, "SS".
constexpr std::array<std::string_view, 10> kPositions = {"P",  "C",  "1B", "2B", "3B",
                                                         "SS", "LF", "CF", "RF", "DH"};
constexpr std::array<std::string_view, 3> kHands = {"R", "L", "B"};
// The slot past the nine batters. It holds the pitcher while the DH rule is in force: MovePitcher
// takes him from here and CheckClose names it "P".
constexpr int kDHSlot = 10;
// Slot and position masks use bit n for number n, with bit 0 unused. This value is "ten and
// nothing else".
constexpr std::uint16_t kOnlyTen = 1u << 10;

// Ignores case. Sizes are compared first because a string_view need not end in a null, and
// strncasecmp then stays within both.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Strips spaces only, not tabs; text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Gives "Smith, John(R)" with the first name and "Smith(R)" without it; no player gives an empty
// string.
std::string PitcherLabel(const TPlayer* player, bool withFirstName) {
  if (player == nullptr) return {};
  const TPlayerRec& r = player->Record();
  std::string label = r.lastName;
  if (withFirstName) label += ", " + r.firstName;
  return label + "(" + std::string(HandLetter(r.throws)) + ")";
}

}  // namespace

std::string_view PositionAbbrev(int position) {
  if (position < 1 || position > static_cast<int>(kPositions.size())) return {};
  return kPositions[static_cast<std::size_t>(position - 1)];
}

std::string_view HandLetter(int hand) {
  if (hand < 0 || hand >= static_cast<int>(kHands.size())) return {};
  return kHands[static_cast<std::size_t>(hand)];
}

TLineupEditor::TLineupEditor(const TGameLineup& source, std::uint8_t mode)
    : source_(source), mode_(mode) {
  // No window is told of changes until the caller runs Reset again with one.
  Reset(nullptr, 0, 0);
}

TLineupEditor::~TLineupEditor() = default;

void TLineupEditor::Reset(TLineupWindow* window, std::uint16_t playerMessage,
                          std::uint16_t slotMessage) {
  working_ = source_.Clone();
  working_->SetNotify(window, playerMessage, slotMessage);
  TTeam* team = source_.Team();
  TLineupList* lineups = team ? team->Lineups() : nullptr;
  // A team without lineups, or no team at all, gets an empty list, so stored_ can be used without
  // a null check.
  stored_ = lineups ? lineups->Clone() : std::make_unique<TLineupList>();
  changed_ = false;
  // An empty name keeps Save disabled until Load or SaveAs supplies one.
  shownName_.clear();
}

// The window is detached first, so the lineup handed over no longer reports to the dialog.
// Afterwards working_ is empty, and the methods that dereference it must not be called before
// another Reset.
std::unique_ptr<TGameLineup> TLineupEditor::TakeLineup() {
  if (working_) working_->SetNotify(nullptr, 0, 0);
  return std::move(working_);
}

int TLineupEditor::SlotCount() const {
  return working_->DesignatedHitterInEffect() ? kGameLineupSlots : 9;
}

// The mask is written even when the answer is false, so callers must test the result before using
// it.
bool TLineupEditor::Enabled(int command, int slot, int player, const TLineup* selectedLineup,
                            std::string* text, std::uint16_t* mask) const {
  const bool orderLocked = mode_ >= ldPinchHitOrRun;
  // From mode 3 upward the batting order is fixed: commands are judged as if no slot were
  // selected.
  if (orderLocked) slot = 0;
  std::uint16_t positions = 0;
  // Asked before the switch, so that text and mask are filled in even for commands whose answer is
  // decided below.
  const bool allowed = working_->CommandEnabled(command, text, 63, slot, player, positions);
  if (mask) *mask = positions;
  // Slot 0 or a number out of range counts as empty, which keeps Slot from being read with a bad
  // index.
  auto slotPlayer = [&](int s) {
    return s >= 1 && s <= kGameLineupSlots ? working_->Slot(s).index : -1;
  };
  switch (command) {
    case cm_LULoad: return selectedLineup != nullptr && mode_ != 2 && mode_ != 3 && mode_ != 4;
    case cm_LUSave: return CanSave();
    case cm_LUDeleteLineup: return CanDelete(selectedLineup);
    case cm_LUDHRules: return allowed && mode_ == ldEditLineups;
    case cm_LURosterStats: return player >= 0;
    case cm_LUShowFatigue: {
      for (int i = 0; i < working_->RosterCount(); ++i)
        if (const TPlayerGameStatus* s = working_->RosterStatus(i); s && s->hasSummary) return true;
      return false;
    }
    case cm_LUInsert:
    case cm_LURemove:
    case cm_LUDeleteEntry: return allowed && !orderLocked;
    case cm_LULineupStats: return slotPlayer(slot) >= 0;
    default: break;
  }
  // The target slot is encoded in the command: 1413 means slot 3. One of the two slots may be
  // empty, but not both, since that swap would change nothing.
  if (command > cm_LUSwapSlot && command <= cm_LUSwapSlot + 9) {
    const int target = command - cm_LUSwapSlot;
    return allowed && slot >= 1 && slot <= 9 && target != slot &&
           (slotPlayer(target) >= 0 || slotPlayer(slot) >= 0);
  }
  return allowed;
}

// The slot edits below all pass through here. A player of -1 empties the slot; a bad slot or a
// roster index past the end is ignored.
void TLineupEditor::SetSlot(int slot, int player, std::uint8_t position) {
  if (slot < 1 || slot > kGameLineupSlots) return;
  const TGameLineup::TBattingSlot& now = working_->Slot(slot);
  // Writing what is already there must not raise the changed flag, or closing would ask about
  // edits that were never made.
  if (now.index == player && now.position == position) return;
  if (player >= working_->RosterCount()) return;
  working_->PlaceInSlot(slot, player, position);
  MarkChanged();
}

std::uint16_t TLineupEditor::Announce(int slot, int player) {
  std::uint16_t mask = 0;
  if (!Enabled(cm_LUAnnounce, slot, player, nullptr, nullptr, &mask)) return 0;
  SetSlot(slot, player, 0);
  // Slot 10 offers no positions to choose from, whatever the mask holds.
  return slot == kDHSlot ? 0 : mask;
}

std::uint16_t TLineupEditor::Insert(int slot, int player) {
  std::uint16_t mask = 0;
  if (!Enabled(cm_LUInsert, slot, player, nullptr, nullptr, &mask)) return 0;
  // Opens `slot` by shifting entries down into the last gap below it. Inserting at 3 with 5 and 9
  // empty moves 8 to 9, 7 to 8 and 6 to 7; the gap from 5 passes to 6, then 4 goes to 5 and 3 to
  // 4.
  for (int b = 9; b > slot; --b) {
    if (working_->Slot(b).index >= 0) continue;
    const TGameLineup::TBattingSlot moved = working_->Slot(b - 1);
    // The old slot is emptied before the new one is filled, so a shifted player never stands in
    // two slots at once.
    SetSlot(b - 1, -1, 0);
    SetSlot(b, moved.index, moved.position);
  }
  // With no gap below, nothing moved and the slot is still taken, so the insert is dropped.
  // Without a player the shift stands and leaves an open row.
  if (working_->Slot(slot).index >= 0 || player < 0) return 0;
  SetSlot(slot, player, 0);
  return mask;
}

void TLineupEditor::MovePitcher(int slot) {
  if (!Enabled(cm_LUMovePitcher, slot, -1, nullptr, nullptr)) return;
  // Position 1 is the pitcher, so he bats in this slot and keeps his fielding job.
  SetSlot(slot, working_->Slot(kDHSlot).index, 1);
}

// A toggle: a player already in psOutOfGame is brought back, and any other, including one without
// a status, is benched. It bypasses SetSlot and so marks the change itself.
void TLineupEditor::Bench(int player) {
  if (!Enabled(cm_LUBench, 0, player, nullptr, nullptr)) return;
  const TPlayerGameStatus* status = working_->RosterStatus(player);
  working_->SetBenched(player, !(status && status->state == psOutOfGame));
  MarkChanged();
}

void TLineupEditor::ChoosePosition(int slot, int position) {
  // Positions 1 to 10 map to commands 1290 to 1299; shortstop, 6, is 1295.
  if (!Enabled(cm_LUPosition + position - 1, slot, -1, nullptr, nullptr)) return;
  if (slot < 1 || slot > 9 || working_->Slot(slot).index < 0) return;
  SetSlot(slot, working_->Slot(slot).index, static_cast<std::uint8_t>(position));
}

// Leaves the row empty; DeleteEntry is the one that closes the gap.
void TLineupEditor::Remove(int slot) {
  if (!Enabled(cm_LURemove, slot, -1, nullptr, nullptr)) return;
  SetSlot(slot, -1, 0);
}

void TLineupEditor::DeleteEntry(int slot) {
  if (!Enabled(cm_LUDeleteEntry, slot, -1, nullptr, nullptr)) return;
  // Each later batter moves up one: deleting 7 puts 8 into 7 and 9 into 8, leaving 9 empty. Slot
  // 10 takes no part.
  for (int i = slot; i <= 9; ++i) {
    SetSlot(i, -1, 0);
    if (i < 9) {
      // Must be a copy, because the next call empties the slot it was read from.
      const TGameLineup::TBattingSlot moved = working_->Slot(i + 1);
      SetSlot(i + 1, -1, 0);
      SetSlot(i, moved.index, moved.position);
    }
  }
}

void TLineupEditor::Swap(int source, int target) {
  if (!Enabled(cm_LUSwapSlot + target, source, -1, nullptr, nullptr)) return;
  // Both entries are copied before either is written; a reference to the target would show the new
  // contents after the first SetSlot.
  const TGameLineup::TBattingSlot from = working_->Slot(source);
  const TGameLineup::TBattingSlot to = working_->Slot(target);
  SetSlot(target, from.index, from.position);
  SetSlot(source, to.index, to.position);
}

std::uint16_t TLineupEditor::MovePositions(int slot) const {
  std::uint16_t mask = 0;
  return Enabled(cm_LUMove, slot, -1, nullptr, nullptr, &mask) ? mask : 0;
}

std::vector<TPositionChoice> TLineupEditor::PositionChoices(int slot, std::uint16_t mask) const {
  static const char* const kItems[] = {"&1 Pitcher",     "&2 Catcher",     "&3 First base",
                                       "&4 Second base", "&5 Third base",  "&6 Shortstop",
                                       "&7 Left field",  "&8 Center field", "&9 Right field",
                                       "&D DH"};
  std::vector<TPositionChoice> choices;
  if (mask == 0 || slot < 1 || slot > 9) return choices;
  const TPlayer* player = working_->RosterPlayer(working_->Slot(slot).index);
  if (player == nullptr) return choices;
  const int primary = player->Record().position;
  for (int p = 1; p <= 10; ++p) {
    if (!(mask & (1u << p))) continue;
    TPositionChoice c;
    c.command = cm_LUPosition + p - 1;
    c.text = kItems[p - 1];
    if (p != 10) {
      const int rating = player->FieldingRating(p);
      std::string number = rating > 0 ? std::to_string(rating) : "NR";
      // Pads to three characters so the ratings line up: 7 becomes two spaces and "7", and "NR"
      // gets one space.
      if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
      c.text += "\b" + number;
    }
    c.enabled = p != working_->Slot(slot).position;
    // A primary position of 7 checks left, center and right field alike, whereas 8 or 9 checks
    // only itself.
    c.checked = p == primary || (primary == 7 && p >= 7 && p <= 9);
    choices.push_back(std::move(c));
  }
  return choices;
}

int TLineupEditor::FirstOpenRow() const {
  if (mode_ >= ldPinchHitOrRun) return 0;
  const int count = SlotCount();
  // Empty slots are sought over the whole order first, so an empty slot 6 wins over a slot 2 whose
  // player merely lacks a position.
  for (int s = 1; s <= count; ++s)
    if (working_->Slot(s).index < 0) return s;
  for (int s = 1; s <= count; ++s) {
    const TGameLineup::TBattingSlot& slot = working_->Slot(s);
    const TPlayerGameStatus* status = working_->RosterStatus(slot.index);
    const std::uint8_t state = status ? status->state : 0;
    // The second pass finds players who still need a position or whose state calls for a
    // replacement.
    if (slot.position == 0 || state == psEjected || state == psInjured || state == 7) return s;
  }
  return 0;
}

// The placeholder name makes CanSave refuse, so a new lineup must first be stored through SaveAs.
void TLineupEditor::New() {
  working_->ApplyLineup(nullptr);
  shownName_ = kNotNamed;
  changed_ = false;
}

void TLineupEditor::Load(const TLineup& lineup) {
  working_->ApplyLineup(&lineup);
  shownName_ = lineup.Name();
  changed_ = false;
}

bool TLineupEditor::CanSave() const {
  if (shownName_.empty() || SameName(shownName_, kNotNamed)) return false;
  // Looks up the name cut to 31 characters, the same form Save stores, so an installed lineup
  // cannot be missed because of a longer name.
  const TLineup* existing = stored_->LineupOf(shownName_.substr(0, kLineupNameMax));
  return existing == nullptr || !existing->IsInstalled();
}

bool TLineupEditor::CanDelete(const TLineup* lineup) const {
  return lineup != nullptr && !lineup->IsInstalled() && mode_ != 2 && mode_ != 3 && mode_ != 4;
}

// Replaces the entry of the same name, if there is one, and writes the list. Pointers to the
// replaced lineup are dead once this returns. Callers have already refused installed lineups.
void TLineupEditor::Store(std::string_view name) {
  // The list lets go of a deleted item; it is ours to free.
  std::unique_ptr<TLineup> replaced;
  if (TLineup* old = stored_->LineupOf(name); old && !old->IsInstalled()) {
    stored_->Delete(old);
    replaced.reset(old);
  }
  std::unique_ptr<TLineup> made = working_->MakeLineup(name);
  stored_->Add(std::unique_ptr<TNamedObject>(made.release()));
  WriteStored();
}

void TLineupEditor::WriteStored() {
  // Without a team the change stays in the editor's copy.
  if (TTeam* team = source_.Team()) team->SetLineups(stored_.get(), true);
}

bool TLineupEditor::Save() {
  if (!CanSave()) return false;
  Store(shownName_.substr(0, kLineupNameMax));
  changed_ = false;
  return true;
}

bool TLineupEditor::SaveAs(std::string_view typed,
                           const std::function<bool(const std::string&)>& confirmReplace,
                           std::string& message) {
  message.clear();
  // The cut comes before the trim, so leading spaces use up part of the 31 characters: three of
  // them leave room for 28.
  const std::string name = Trimmed(typed.substr(0, kLineupNameMax));
  // Refused with an empty message, as is a declined replacement; only an installed lineup gives a
  // text to show.
  if (name.empty() || SameName(name, kNotNamed)) return false;
  if (const TLineup* existing = stored_->LineupOf(name)) {
    if (existing->IsInstalled()) {
      message = "Lineup \"" + name + "\" cannot be replaced.";
      return false;
    }
    // Without a callback an existing lineup is replaced unasked.
    if (confirmReplace &&
        !confirmReplace("Lineup \"" + name + "\" already exists. Do you wish to replace it?"))
      return false;
  }
  Store(name);
  shownName_ = name;
  changed_ = false;
  return true;
}

bool TLineupEditor::Delete(const TLineup& lineup) {
  // The argument serves only for its name; the entry removed is the one in stored_. An unknown
  // name gives nullptr, which CanDelete refuses.
  TLineup* item = stored_->LineupOf(lineup.Name());
  if (!CanDelete(item)) return false;
  stored_->Delete(item);
  std::unique_ptr<TLineup> gone(item);
  WriteStored();
  return true;
}

void TLineupEditor::ToggleDHRules() {
  if (mode_ != ldEditLineups) return;
  // Starts from default rules and sets just the designated-hitter flag, to the opposite of what is
  // in effect now.
  std::unique_ptr<TRules> rules = TRules::InitDefault();
  rules->Block().SetDesignatedHitter(working_->DesignatedHitterInEffect() ? 0 : 1);
  working_->ApplyRules(rules.get());
}

TLineupEditor::TCloseCheck TLineupEditor::CheckClose(std::string& message) const {
  message.clear();
  const bool dh = working_->DesignatedHitterInEffect();
  switch (mode_) {
    case ldSelectStarting:
    case ldDefensiveSubstitution: {
      std::uint16_t openSlots = 0, openPositions = 0;
      const bool complete = working_->CoveredPositions(openSlots, openPositions);
      // Tested before `complete`, and only when ten is the sole gap in both masks. If slot 4 is
      // open as well, the lineup is reported as incomplete instead.
      if (dh && openSlots == kOnlyTen && openPositions == kOnlyTen) {
        message = "Do you wish the DH rule to be invalidated\rfor this team for the remainder of the game?";
        return TCloseCheck::askDH;
      }
      if (complete) return TCloseCheck::close;
      message = "The lineup you have authorized is incomplete.";
      std::string offense, defense;
      // Open slots 3 and 10 read "3,P"; open positions 2 and 10 read "C,DH".
      for (int i = 1; i <= kGameLineupSlots; ++i) {
        if (openSlots & (1u << i)) {
          if (!offense.empty()) offense += ",";
          offense += i == kDHSlot ? std::string("P") : std::to_string(i);
        }
        if (openPositions & (1u << i)) {
          if (!defense.empty()) defense += ",";
          defense += PositionAbbrev(i);
        }
      }
      if (!offense.empty()) message += "\rMissing offense : " + offense;
      if (!defense.empty()) message += "\rMissing defense : " + defense;
      return TCloseCheck::incomplete;
    }
    case ldPinchHitOrRun:
      // This mode looks at slot 10 alone; other gaps do not hold up closing.
      if (dh && working_->Slot(kDHSlot).index < 0) {
        message = "Do you wish the DH rule to be invalidated\rfor this team for the remainder of the game?";
        return TCloseCheck::askDH;
      }
      return TCloseCheck::close;
    case ldEditLineups:
      if (!changed_) return TCloseCheck::close;
      message =
          "The currently displayed lineup has been changed and NOT saved.  Select YES to ALLOW "
          "SAVING before exiting.";
      return TCloseCheck::askUnsaved;
    default: return TCloseCheck::close;
  }
}

void TLineupEditor::SetManagerChoice(const TManagerFile* manager, bool automatic) {
  working_->SetManager(manager);
  // Use codes 1 for automatic and 0 for manual, matching the bit numbers in AllowedManagerUses.
  working_->SetManagerUse(automatic ? 1 : 0);
}

TLineupListItem LineupListItem(const TLineup& lineup, const TGameLineup& game) {
  const TLineupAnalysis a = Analyze(lineup);
  int index = -1;
  // The pitcher stays null when the analysis names none or he is not on this game's roster; his
  // label is then left out or empty.
  const TPlayer* pitcher = a.pitcher != 0 && game.FindRosterIndex(a.pitcher, 0, index)
                               ? game.RosterPlayer(index)
                               : nullptr;
  const bool temporary = lineup.IsTemporary();
  TLineupListItem text;
  if (temporary) {
    text.upper = PitcherLabel(pitcher, true);
  } else {
    text.upper = lineup.Name();
    text.upperWhite = true;
  }
  std::vector<std::string> parts;
  if (!temporary && pitcher != nullptr) parts.push_back(PitcherLabel(pitcher, false));
  if (a.dh) parts.push_back("DH");
  if (a.extras > 0) parts.push_back(std::to_string(a.extras) + " Benched");
  if (temporary && a.complete) parts.push_back("Complete");
  if (!temporary && !a.complete) parts.push_back("Incomplete");
  // A named, incomplete lineup with a DH and two extras reads "Smith(R) ,DH ,2 Benched
  // ,Incomplete".
  for (std::size_t i = 0; i < parts.size(); ++i) text.lower += (i ? " ," : "") + parts[i];
  text.lowerRed = !temporary && !a.complete;
  return text;
}

std::string RosterStateText(const TPlayerGameStatus* status, bool showFatigue) {
  if (status == nullptr) return {};
  // Fatigue takes precedence: with a summary present, a benched or disabled player shows his
  // fatigue instead of that state.
  if (showFatigue && status->hasSummary) {
    static const char* const kFatigue[] = {"Rested", "Ready", "Tired", "Worn Out", "Itchy", "Available", "Bushed"};
    const int code = TConditionSummary::Of(*status).fatigue;
    // Codes start at 1, so 3 gives "Tired"; the range check keeps other codes from indexing past
    // the table.
    return code >= 1 && code <= 7 ? kFatigue[code - 1] : "(Unknown)";
  }
  if (status->state == psOutOfGame) return "BENCHED";
  if (status->state == psDisabled)
    return "DISABLED(" + std::to_string(TConditionSummary::Of(*status).daysUntilAvailable) + ")";
  return {};
}

}  // namespace kt

#include "season/manager_file.h"

namespace kt {

std::uint8_t AllowedManagerUses(const TManagerFile* manager) { return manager ? manager->AllowedUses() : 1; }

TManagerUseChoice ManagerUseChoice(std::uint8_t allowed, bool manual, bool automatic) {
  TManagerUseChoice c;
  c.manualShown = (allowed & 1) != 0;
  c.automaticShown = (allowed & 2) != 0;
  c.manual = manual && c.manualShown;
  c.automatic = automatic && c.automaticShown;
  // Falls back when no requested use is allowed: manual asked with allowed = 2 becomes automatic.
  // With allowed = 0 both stay off, and two allowed requests both stay on.
  if (!c.manual && !c.automatic) {
    if (c.manualShown)
      c.manual = true;
    else if (c.automaticShown)
      c.automatic = true;
  }
  return c;
}

std::string ManagerText(const TManagerFile& manager, std::size_t max) {
  // The cut applies to the whole text, so long names can cost the id or its closing bracket.
  return (manager.Name(0) + ", " + manager.Name(1) + " [" + manager.Id() + "]").substr(0, max);
}

}  // namespace kt
