/*
 * Works out the standings figures of one team while the record is constructed, then answers field
 * requests from the stored numbers. The constructor walks the team's schedule from the last wanted
 * day back to day 0 and hands each game it finds to TallyGame, which passes the results on to
 * TallyResult and counts the scheduled games itself. Counts by division and by opponent gather in
 * sorted lists that gain an entry when an id first turns up. GetField picks a getter by field id;
 * the getters leave the value blank when the entry is not a team.
 */
#include "season/standings_record.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/division.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

// The id is searched in the same unsigned form that KeyOf gives, so id -1 is looked up as 65535
// and sorts last.
TOpponentTally* TStandingsTallyList::Find(std::int16_t id) const {
  int i = 0;
  return Search(static_cast<std::uint16_t>(id), i) ? At(i) : nullptr;
}

TOpponentTally& TStandingsTallyList::Tally(std::int16_t id) {
  if (TOpponentTally* t = Find(id)) return *t;
  auto t = std::make_unique<TOpponentTally>();
  t->id = id;
  // Taken before the move empties t; the list owns the tally from then on, and the reference lives
  // as long as its entry.
  TOpponentTally* p = t.get();
  Insert(std::move(t));
  return *p;
}

TStandingsRecord::TStandingsRecord(const TStandingsEntry* entry, TSchedule* schedule,
                                   bool tallyResults, bool byOpponent, bool countScheduled)
    : TFieldSource(sdNone),
      hasSchedule_(schedule != nullptr),
      tallyResults_(tallyResults),
      tallyByOpponent_(byOpponent),
      countScheduled_(countScheduled) {
  // A list exists only when its flag is set; the tally code tests the same flag before it
  // dereferences the list, and GetAgainst checks for null.
  if (tallyResults) byDivision_ = std::make_unique<TStandingsTallyList>(10, 5);
  if (byOpponent) byOpponent_ = std::make_unique<TStandingsTallyList>(50, 10);
  if (countScheduled) {
    scheduledByDivision_ = std::make_unique<TStandingsTallyList>(10, 5);
    scheduledByOpponent_ = std::make_unique<TStandingsTallyList>(50, 10);
  }
  int lastDay = 0;
  if (schedule) lastDay = countScheduled ? schedule->Settings().SeasonLength() : schedule->CurrentDay();

  // From here on, a return before team_ is set leaves it null, which the getters take as the sign
  // for a blank value.
  if (entry == nullptr) return;
  entry_ = entry;
  if (StandingsEntryKind(*entry) != ntTeam) return;
  team_ = StandingsEntryTeam(*entry);
  if (team_ == nullptr) return;

  if (tallyResults) {
    team_->WonLost(wins_, losses_);
    // The entry holds games behind in half games: 3 becomes 1.5.
    gb_ = entry->GamesBehind() / 2.0;
    const int games = wins_ + losses_;
    pct_ = games == 0 ? 0.0 : static_cast<double>(wins_) / games;
  }
  if (schedule == nullptr) return;
  const TTeamSchedule* teamSchedule = schedule->FindTeamSchedule(team_->Id());
  if (teamSchedule == nullptr) return;
  // Going backwards lets TallyResult pick the last ten by counting the first ten it meets. The
  // clamp keeps the day inside the team's schedule, and a schedule of no days starts at -1, so the
  // loop does not run.
  for (int day = std::min(lastDay, teamSchedule->DayCount() - 1); day >= 0; --day) {
    bool isReference = false;
    std::int16_t gameNumber = 0;
    if (TGame* game = teamSchedule->GameAt(isReference, gameNumber, day))
      TallyGame(*game, isReference);
  }
}

// Remembers the last team found, since consecutive games are often against the same opponent. A
// failed lookup leaves the earlier team in lastOpponent_, so the id is compared once more before
// anything is returned.
TTeam* TStandingsRecord::FindOpponent(std::int16_t id) {
  if (lastOpponent_ && lastOpponent_->Id() == id) return lastOpponent_;
  TOrganization* org = team_ ? team_->Organization() : nullptr;
  if (TTeam* t = org ? org->TeamById(id) : nullptr) lastOpponent_ = t;
  return lastOpponent_ && lastOpponent_->Id() == id ? lastOpponent_ : nullptr;
}

void TStandingsRecord::TallyGame(TGame& game, bool isVisitor) {
  const std::int16_t opponentId = isVisitor ? game.HomeId() : game.VisitorId();
  TTeam* opponent = FindOpponent(opponentId);
  // Opponents that are not found or have no division are tallied together under division 0.
  const std::int16_t opponentDivision =
      opponent && opponent->Division() ? opponent->Division()->Id() : 0;

  if (tallyResults_ || tallyByOpponent_) {
    // Both results are offered for every game; TallyResult drops one that is absent or not yet
    // applied.
    TallyResult(game.GetResult(1), isVisitor, opponentId, opponentDivision);
    TallyResult(game.GetResult(2), isVisitor, opponentId, opponentDivision);
  }
  if (countScheduled_) {
    // A doubleheader is one schedule entry but two games, so it adds 2 to each scheduled count.
    const std::uint16_t games = game.KindField() == gkDoubleheader ? 2 : 1;
    const int side = isVisitor ? 0 : 1;  // away, home
    (isVisitor ? scheduledAway_ : scheduledHome_) += games;
    scheduledByOpponent_->Tally(opponentId).counts[side] += games;
    scheduledByDivision_->Tally(opponentDivision).counts[side] += games;
  }
}

void TStandingsRecord::TallyResult(const TGameResult* result, bool isVisitor,
                                   std::int16_t opponentId, std::int16_t opponentDivision) {
  if (result == nullptr || result->ResultRec() == nullptr || !result->Applied()) return;
  const int status = result->Status();
  if (status != gsRegulation && status != gsShortened && status != gsForfeited &&
      status != gsDecidedByForfeit)
    return;
  const TGameResultRec& rec = *result->ResultRec();
  // Side 1 is the visitor and side 2 the home team. A visitor winning 5-4 has own 5 and other 4,
  // so won is 1 and the game goes into away_[1] and, with a margin of 1, into oneRun_[1].
  const int own = rec.Side(isVisitor ? 1 : 2).runs;
  const int other = rec.Side(isVisitor ? 2 : 1).runs;
  const int won = own > other ? 1 : 0;
  if (tallyResults_) {
    ++(isVisitor ? away_ : home_)[won];
    if (std::abs(own - other) == 1) ++oneRun_[won];
    if (rec.Innings() >= 10) ++extraInnings_[won];
    // Days arrive newest first, so these ten results come from the latest days that have any.
    if (resultsCounted_ < 10) ++lastTen_[won];
    ++resultsCounted_;
    ++byDivision_->Tally(opponentDivision).counts[won];
  }
  if (tallyByOpponent_) ++byOpponent_->Tally(opponentId).counts[won];
}

void TStandingsRecord::GetField(TFieldValue& value, const TFieldRequest& request) {
  const int id = request.fieldId;
  switch (id) {
    case 463:
      GetIdentity(value, request);
      break;
    case 385:
      GetWins(value, request);
      break;
    case 386:
      GetLosses(value, request);
      break;
    case 387:
      GetPercentage(value, request);
      break;
    case 388:
      GetGamesBehind(value, request);
      break;
    case 389:
    case 390:
    case 391:
    case 392:
    case 393:
      GetPairText(id, value, request);
      break;
    case 394:
    case 395:
    case 396:
    case 397:
      GetAgainst(id, value, request);
      break;
    case 398:
      GetScheduledTotal(value, request);
      break;
    case 449:
      GetBlank(value, request);
      break;
    default:
      break;
  }
}

TValueStatus TStandingsRecord::GetIdentity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (entry_ == nullptr || entry_->Item() == nullptr) return value.status;
  const TOrgNode* node = entry_->Item();
  // The indent shows the level: none for a league, two spaces for a division, four for a team.
  switch (StandingsEntryKind(*entry_)) {
    case ntLeague:
      value.StoreTextValue(vsValid, node->NameString(0));
      break;
    case ntDivision:
      value.StoreTextValue(vsValid, "  " + node->NameString(0));
      break;
    case ntTeam:
      value.StoreTextValue(vsValid, "    " + node->NameString(TTeam::tnCityAndNickname4));
      break;
    default:
      break;
  }
  return value.status;
}

TValueStatus TStandingsRecord::GetWins(TFieldValue& value, const TFieldRequest&) {
  value.ClearValue();
  if (team_) value.StoreIntValue(vsValid, wins_);
  return value.status;
}

TValueStatus TStandingsRecord::GetLosses(TFieldValue& value, const TFieldRequest&) {
  value.ClearValue();
  if (team_) value.StoreIntValue(vsValid, losses_);
  return value.status;
}

TValueStatus TStandingsRecord::GetPercentage(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyReal(3);
  if (team_) value.StoreRealValue(vsValid, pct_);
  return value.status;
}

TValueStatus TStandingsRecord::GetGamesBehind(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  // A team level with the leader shows a dash instead of 0.
  if (team_) value.StoreTextValue(vsValid, gb_ == 0.0 ? std::string("-") : RealToText(gb_, 1, 1));
  return value.status;
}

TValueStatus TStandingsRecord::GetPairText(int id, TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr || !hasSchedule_) return value.status;
  // The order must follow field ids 389 to 393: id 391 gives index 2, the away pair.
  const TPair* pairs[] = {&lastTen_, &home_, &away_, &oneRun_, &extraInnings_};
  const TPair& pair = *pairs[id - 389];
  FormatPair(value, pair[1], pair[0]);
  return value.status;
}

TValueStatus TStandingsRecord::GetAgainst(int id, TFieldValue& value,
                                          const TFieldRequest& request) {
  value.InitEmptyText();
  if (team_ == nullptr || !hasSchedule_) return value.status;
  // The order must follow field ids 394 to 397: id 396 gives index 2, the scheduled games by
  // division.
  const TStandingsTallyList* lists[] = {byDivision_.get(), byOpponent_.get(),
                                        scheduledByDivision_.get(), scheduledByOpponent_.get()};
  const TStandingsTallyList* list = lists[id - 394];
  // A tally that was not asked for stays blank, whereas an id missing from an existing list is
  // shown with zero counts.
  if (list == nullptr) return value.status;
  const bool byTeam = id == 395 || id == 397;
  // A team does not play itself, so its own column is left blank.
  if (byTeam && request.parameter == team_->Id()) return value.status;
  const TOpponentTally* tally = list->Find(request.parameter);
  const std::uint16_t a = tally ? tally->counts[0] : 0;  // losses, or away games
  const std::uint16_t b = tally ? tally->counts[1] : 0;  // wins, or home games
  // Wins come before losses, and home games before away games, the reverse of their order in
  // counts.
  FormatPair(value, b, a);
  return value.status;
}

TValueStatus TStandingsRecord::GetScheduledTotal(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr || !hasSchedule_) return value.status;
  FormatPair(value, scheduledHome_, scheduledAway_);
  return value.status;
}

}  // namespace kt
