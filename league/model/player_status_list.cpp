/*
 * Holds the status records of an organization's players in memory for listing and editing. The
 * constructor loads everything and closes the file; texts and filters are then worked out from the
 * loaded items. An edit changes a record in place through At, after which Edited must be called,
 * since it refreshes the derived condition and sets the marks that Save goes by. The file object
 * is not owned and must outlive the list's last Save.
 */
#include "league/model/player_status_list.h"

#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "data/team.h"
#include "league/model/player_status_edit.h"
#include "season/condition_model.h"
#include "season/player_status_file.h"

namespace kt {
namespace {

constexpr int kListLimit = 1000;
constexpr std::uint8_t kSortByName = 1;

// The list shows a condition without drawing on the game's random numbers.
class TNoRandom : public TRandomSource {
 public:
  int Random(int) override { return 0; }
};

}  // namespace

std::string FatigueName(int code) {
  static const char* const kNames[] = {"Rested", "Ready", "Tired", "Worn Out",
                                       "Itchy", "Available", "Bushed"};
  // Codes start at 1 and the table at 0, so code 3 reads entry 2, "Tired".
  return code >= 1 && code <= 7 ? kNames[code - 1] : "Error";
}

std::string InjuryName(int kind) {
  static const char* const kNames[] = {"Injured", "Personal", "Medical", "Accident"};
  return kind >= 1 && kind <= 4 ? kNames[kind - 1] : "";
}

TPlayerStatusList::TPlayerStatusList(TPlayerStatusFile* file, TOrganization& org,
                                     std::uint8_t mode, int currentDay, int gamesPerTeam)
    : file_(file), mode_(mode) {
  TPlayerList players(kListLimit, kSortByName);
  if (TPlayerCollection* all = org.Players())
    for (TPlayer* p : *all)
      if (p) players.Insert(p);
  for (const TPlayer* player : players) {
    auto item = std::make_unique<TPlayerStatusItem>();
    item->player = player;
    // The item is kept even if no record comes back; later steps test `status` for null.
    item->status = file_->LoadStatus(player, mode, true);
    item->currentDay = static_cast<std::int16_t>(currentDay);
    std::unique_ptr<TNodeList> teams = org.TeamsOfPlayer(player);
    // Only the first team found counts. A player without one gets 0 team games, and his games
    // basis is just `gamesPerTeam`.
    const auto* team = teams && teams->Count() > 0 ? dynamic_cast<const TTeam*>(teams->At(0)) : nullptr;
    item->teamGames = static_cast<std::int16_t>(team ? team->GamesTotal() : 0);
    item->gamesBasis = static_cast<std::int16_t>((team ? team->Counter4() : 0) + gamesPerTeam);
    Recompute(*item);
    items_.push_back(std::move(item));
  }
  file_->Close();
}

void TPlayerStatusList::Recompute(TPlayerStatusItem& item) const {
  // Cleared before the early return, so an item without a record holds an empty condition and not
  // a stale one.
  item.condition = TConditionSummary{};
  if (!item.status || !item.player) return;
  TNoRandom noRandom;
  ConditionSummary(item.condition, *item.player, item.currentDay, item.teamGames,
                   item.gamesBasis, item.status->Record(), noRandom);
}

std::vector<int> TPlayerStatusList::Visible(TRoleSet roles) const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i) {
    const TPlayerStatus* s = items_[i]->status.get();
    const int role = s ? s->Record().role : -1;
    // Testing for less than 16 keeps the shift within the filter's 16 bits. Role 4 tests bit value
    // 16; role 0 is hidden even by kAllRoles, whose bits are 1 to 9. The results are indexes for
    // At, Line and Edited, not row numbers.
    if (!s || (role < 16 && (roles & (1u << role)))) out.push_back(i);
  }
  return out;
}

void TPlayerStatusList::Edited(int i) {
  // The condition is derived from the record, so it would show the state before the edit if this
  // were left out.
  Recompute(*items_[i]);
  items_[i]->changed = true;
  changed_ = true;
}

bool TPlayerStatusList::Save() {
  if (!changed_) return true;
  bool ok = true;
  for (auto& item : items_) {
    // A failed write does not end the loop: the other items are still tried, and the failed one
    // keeps its mark.
    if (!item->changed || !item->status) continue;
    if (file_->WriteStatus(item->status->Record())) item->changed = false;
    else ok = false;
  }
  if (!file_->Flush()) return false;
  // After a failed write the list still counts as changed, so the next Save gets past its first
  // test and retries the items still marked.
  changed_ = !ok;
  return ok;
}

TPlayerStatusLine TPlayerStatusList::Line(int i) const {
  const TPlayerStatusItem& item = *items_[i];
  TPlayerStatusLine line;
  if (item.player) line.name = item.player->Record().lastName + ", " + item.player->Record().firstName;
  if (!item.status) {
    line.injury = "N/A";
    return line;
  }
  const TPlayerStatusRec& rec = item.status->Record();
  line.role = RoleName(rec.role);
  // Here the record's role picks the columns, not the player's position; a role of neither sort
  // leaves all four number columns blank.
  if (IsPitcherRole(rec.role)) {
    line.maxReadiness = std::to_string(rec.maxReadiness);
    if (rec.kind != skInitial) line.readiness = std::to_string(rec.lastReadiness);
  } else if (IsBatterRole(rec.role)) {
    line.playRating = std::to_string(rec.playRating);
    line.seasonFactor = std::to_string(rec.seasonFactor);
  }
  if (rec.injuryKind != ikNone) {
    line.injury = InjuryName(rec.injuryKind);
    // The same starting day as in the edit dialog, so both show the same number of days.
    const int from = rec.kind == skInitial ? 0 : item.currentDay;
    line.days = std::to_string(DaysUntilAvailable(from, rec));
  }
  if (rec.kind != skInitial) {
    line.fatigue = FatigueName(item.condition.fatigue);
    // kNeverRested is a marker, not a number of days, and must not be printed as one.
    line.daysOfRest = item.condition.daysOfRest == kNeverRested
                          ? "-"
                          : std::to_string(item.condition.daysOfRest);
  }
  return line;
}

}  // namespace kt
