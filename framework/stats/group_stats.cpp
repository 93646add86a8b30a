/*
 * Answers statistics for a set of players by building a temporary row for each player, asking it
 * for the field and adding up the answers. GetRawField sends the ids of the sorted table to the
 * virtual AggregateField and the rest to the single-player row code. AggregateField also records
 * how many players it counted, and the averages divide by that count, so it has to run before
 * them. The rated rows then turn the resulting number into a word through GradeValue. The lineup
 * row overrides AggregateField to leave out players whose slot or position does not matter for the
 * field, and inherited methods pick that up through the virtual call.
 */
#include "framework/stats/group_stats.h"

#include <algorithm>
#include <array>

#include "data/lineup.h"
#include "data/player.h"
#include "data/team.h"

namespace kt {
namespace {

// The ids a group answers by aggregation, sorted.
constexpr std::array<std::uint16_t, 130> kAggregated = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  20,  23,
    25,  49,  50,  65,  67,  68,  69,  70,  71,  72,  73,  76,  77,  78,  97,  98,  100,
    102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
    119, 139, 140, 141, 142, 146, 147, 148, 149, 150, 151, 152, 161, 162, 164, 166, 167,
    168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 186,
    209, 210, 212, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 234, 273, 274, 276, 277, 288, 289, 290, 292, 293, 295, 297, 298,
    299, 300, 301, 303, 305, 308, 309, 310, 319, 320, 321};

// Ordered from worst to best, because GradeValue gives words[0] to the lowest interval. A field
// where a small number is good needs a reversed list, as the platoon grades have.
constexpr std::array<std::string_view, 5> kQualityWords = {"Bad", "Poor", "Avg", "Good", "Excl"};

}  // namespace

// ---- TGroupStats ----------------------------------------------------------------

TGroupStats::TGroupStats(TSourceOfData defaultSource, std::uint8_t flag,
                         const TCollection<TPlayer>* players,
                         std::optional<std::string_view> name)
    : TPlayerStatRow(defaultSource, 0, flag, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                     0),
      players_(players) {
  if (name) name_ = std::string(*name);
}

// The binary search works only while kAggregated stays in ascending order, so a new id has to go
// in at its sorted place.
bool TGroupStats::IsAggregatedField(int id) {
  return std::binary_search(kAggregated.begin(), kAggregated.end(), id);
}

TValueStatus TGroupStats::GetRawField(int id, TFieldValue& value, const TFieldRequest& request) {
  // Field 102 is asked of the players as 166, so their rows read the games started (pitching byte
  // 15) instead of byte 16. Adding up 102 itself would count a game once for each pitcher used in
  // it.
  if (IsAggregatedField(id))
    return AggregateField(value, request.sourceOfData, id == 102 ? 166 : id, request.parameter);
  return TPlayerStatRow::GetRawField(id, value, request);
}

// Goes straight to the virtual AggregateField, so in a lineup row both this sum and the one for
// 234 take in only players at position 1.
TValueStatus TGroupStats::GetDecisionsStarting(TFieldValue& value,
                                              const TFieldRequest& request) {
  return AggregateField(value, request.sourceOfData, 186, request.parameter);
}

TValueStatus TGroupStats::GetDecisionsRelieving(TFieldValue& value,
                                               const TFieldRequest& request) {
  return AggregateField(value, request.sourceOfData, 234, request.parameter);
}

TValueStatus TGroupStats::GetIdentity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (name_) value.StoreTextValue(vsValid, *name_);
  return value.status;
}

TValueStatus TGroupStats::GetTotalsCaption(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (players_) value.StoreTextValue(vsValid, "Totals");
  return value.status;
}

TFieldValue TGroupStats::PlayerAnswer(const TPlayer& player, std::int8_t position,
                                      TSourceOfData source, int id,
                                      std::int16_t parameter) const {
  // The temporary row gets the player and his disk statistics but no season totals and no game
  // line, so its counting fields answer for sdDataDisk and stay empty for sdSeason and sdGame.
  TPlayerStatRow row(source, position, Flag(), ReferenceNumber(), &player, player.Stats(),
                     nullptr, nullptr, nullptr, 0, 0);
  TFieldValue answer;
  row.GetField(answer, TFieldRequest(source, id, parameter));
  // Done before the caller adds the answer, so that a player with a zero denominator does not
  // bring an undefined status into the sum. The stored number is left as it is.
  if (answer.status == vsUndefined) answer.status = vsValid;
  return answer;
}

// With players present, the sum starts as a valid integer 0, so a collection without usable
// entries answers a valid 0 and not an empty value. The result is built in a local and copied to
// `value` only at the end.
TValueStatus TGroupStats::AggregateField(TFieldValue& value, TSourceOfData source, int id,
                                         std::int16_t parameter) {
  if (players_ == nullptr) return vsEmpty;
  playersCounted_ = 0;
  TFieldValue sum;
  sum.InitIntValue();
  for (const TPlayer* player : *players_) {
    if (player == nullptr) continue;
    ++playersCounted_;
    // Every player is asked as if he stood at position 2; the lineup version passes his real
    // position instead.
    sum.AddValues(sum, PlayerAnswer(*player, 2, source, id, parameter));
  }
  // Three players answering 10, 20 and 30 give 60 / 3 = 20. The count check keeps an empty group
  // from dividing by zero.
  if (parameter == -1 && playersCounted_ > 0) {
    TFieldValue count;
    count.SetIntValue(vsValid, playersCounted_);
    sum.DivideValues(sum, count);
  }
  value = sum;
  return value.status;
}

// ---- TRatedGroupStats -------------------------------------------------------------

TValueStatus TRatedGroupStats::AverageOfPlayers(int id, TFieldValue& value,
                                                const TFieldRequest& request) {
  // Parameter 0 replaces the request's own, because with -1 AggregateField would already divide by
  // the count and the division below would be a second one. The call must come first, as it sets
  // PlayersCounted. Averages of .300 and .200 give .500 / 2 = .250, however many at-bats each
  // player had.
  AggregateField(value, request.sourceOfData, id, 0);
  TFieldValue count;
  count.SetIntValue(vsValid, PlayersCounted());
  value.DivideValues(value, count);
  return value.status;
}

TValueStatus TRatedGroupStats::GradedSum(int id, TFieldValue& value,
                                         const TFieldRequest& request,
                                         const std::array<double, 6>& bounds,
                                         const std::array<std::string_view, 5>& words,
                                         bool withNumber) {
  // The request's parameter is passed on, so with -1 the word grades the average per counted
  // player and otherwise the sum.
  AggregateField(value, request.sourceOfData, id, request.parameter);
  value.GradeValue(bounds, words, withNumber);
  return value.status;
}

TValueStatus TRatedGroupStats::GetBattingAverage(TFieldValue& value,
                                                 const TFieldRequest& request) {
  return AverageOfPlayers(26, value, request);
}

TValueStatus TRatedGroupStats::GetOnBasePercentage(TFieldValue& value,
                                                   const TFieldRequest& request) {
  return AverageOfPlayers(27, value, request);
}

TValueStatus TRatedGroupStats::GetSluggingAverage(TFieldValue& value,
                                                  const TFieldRequest& request) {
  return AverageOfPlayers(28, value, request);
}

TValueStatus TRatedGroupStats::GetRunsCreatedPerGame(TFieldValue& value,
                                                     const TFieldRequest& request) {
  AverageOfPlayers(33, value, request);
  // Upper bounds belong to the lower word: 4.2 is still "Bad", 4.5 is "Poor" and 5.0 is "Avg". A
  // number above 100 fits no interval and becomes an empty invalid text.
  value.GradeValue({0, 4.2, 4.7, 5.2, 5.7, 100}, kQualityWords, false);
  return value.status;
}

TValueStatus TRatedGroupStats::GetStolenBasePercentage(TFieldValue& value,
                                                       const TFieldRequest& request) {
  // Unlike the averages above, this grades the inherited formula for the group as a whole, not a
  // mean of the players' own percentages. A result of 70 lies above 69 and not above 72, so it
  // reads "Good".
  TGroupStats::GetStolenBasePercentage(value, request);
  value.GradeValue({0, 60, 66, 69, 72, 100}, kQualityWords, false);
  return value.status;
}

TValueStatus TRatedGroupStats::GetOutfieldArms(TFieldValue& value,
                                               const TFieldRequest& request) {
  // The bounds are on the scale of a sum over players, and in a lineup row only positions 7 to 9
  // add to it. A sum of 99 lies in the interval from 96 to 102 and reads "Good".
  return GradedSum(310, value, request, {0, 84, 90, 96, 102, 120}, kQualityWords, false);
}

TValueStatus TRatedGroupStats::GetSpeed(TFieldValue& value, const TFieldRequest& request) {
  return GradedSum(301, value, request, {0, 7.5, 9.5, 11.5, 13.5, 20},
                   {"V Slow", "Slow", "Avg", "Fast", "V Fast"}, false);
}

TValueStatus TRatedGroupStats::GetDefense(TFieldValue& value, const TFieldRequest& request) {
  // Only three words are in use. The trailing zero bounds form intervals that no number can fall
  // in, so anything above 50 gets no word. An integer sum of 37 lies between 35 and 40 and reads
  // "(37) Avg".
  return GradedSum(319, value, request, {0, 35, 40, 50, 0, 0}, {"Poor", "Avg", "Good", "", ""},
                   true);
}

TValueStatus TRatedGroupStats::GetInfield(TFieldValue& value, const TFieldRequest& request) {
  return GradedSum(320, value, request, {0, 29, 34, 41, 0, 0}, {"Poor", "Avg", "Good", "", ""},
                   true);
}

// ---- TLineupGroupStats --------------------------------------------------------------

namespace {

// A missing lineup gives an empty collection, not a null pointer, so Players() stays usable. A
// missing team gives a nil entry for each slot, which the aggregation skips.
std::unique_ptr<TCollection<TPlayer>> LineupPlayers(TTeam* team, const TLineup* lineup) {
  auto players = std::make_unique<TCollection<TPlayer>>(10, 10, false);
  if (lineup == nullptr) return players;
  for (int slot = 1; slot <= kLineupSlots; ++slot) {
    TPlayer* player = nullptr;
    if (team) {
      const int index = team->RosterIndex(lineup->Slot(slot).player);
      if (index >= 0) player = team->RosterPlayer(index);
    }
    players->Insert(player);
  }
  return players;
}

}  // namespace

// Delegates so that the collection already exists when the base class is given its address.
TLineupGroupStats::TLineupGroupStats(TSourceOfData defaultSource, TTeam* team,
                                     const TLineup* lineup, std::uint8_t flag)
    : TLineupGroupStats(defaultSource, LineupPlayers(team, lineup), lineup, flag) {}

// The base class is initialised first and keeps the raw pointer; moving the unique_ptr into
// ownPlayers_ afterwards does not change the address it holds.
TLineupGroupStats::TLineupGroupStats(TSourceOfData defaultSource,
                                     std::unique_ptr<TCollection<TPlayer>> players,
                                     const TLineup* lineup, std::uint8_t flag)
    : TRatedGroupStats(defaultSource, flag, players.get(),
                       lineup ? std::optional<std::string_view>(lineup->Name()) : std::nullopt),
      ownPlayers_(std::move(players)),
      lineup_(lineup) {}

// The first matching range decides, and ids outside all of them count every player. A player in
// slot 10 at position 1 therefore counts for field 146 but not for field 4.
bool TLineupGroupStats::TakesPart(int id, int slot, int position) {
  if (id >= 1 && id <= 52) return slot != 10;
  if (id == 288 || id == 289 || id == 290 || id == 297 || id == 298 || id == 301)
    return slot != 10;
  if (id >= 65 && id <= 85) return position != 10;
  if ((id >= 97 && id <= 250) || id == 292 || id == 293) return position == 1;
  if (id == 308 || id == 319) return position >= 1 && position <= 9;
  if (id == 309 || id == 320) return position >= 1 && position <= 6;
  if (id == 310 || id == 321) return position >= 7 && position <= 9;
  return true;
}

TValueStatus TLineupGroupStats::AggregateField(TFieldValue& value, TSourceOfData source, int id,
                                               std::int16_t parameter) {
  if (Players() == nullptr) return vsEmpty;
  std::int16_t counted = 0;
  TFieldValue sum;
  sum.InitIntValue();
  if (lineup_) {
    for (const TPlayer* player : *Players()) {
      if (player == nullptr) continue;
      const int slot = lineup_->SlotOfPlayer(player->Number());
      // A player the lineup does not list gets position 0, which keeps him out of the pitching
      // fields and the ones tied to positions 1 to 9.
      const int position = slot > 0 ? lineup_->Slot(slot).position : 0;
      if (!TakesPart(id, slot, position)) continue;
      ++counted;
      sum.AddValues(sum, PlayerAnswer(*player, static_cast<std::int8_t>(position), source, id,
                                      parameter));
    }
  }
  // Has to be the filtered count, since AverageOfPlayers divides by it. A row without a lineup
  // reports 0 here and a sum of 0.
  SetPlayersCounted(counted);
  if (parameter == -1 && counted > 0) {
    TFieldValue count;
    count.SetIntValue(vsValid, counted);
    sum.DivideValues(sum, count);
  }
  value = sum;
  return value.status;
}

TValueStatus TLineupGroupStats::GetPlatoonRight(TFieldValue& value,
                                                const TFieldRequest& request) {
  // Low numbers are good here, so the words run from best to worst: 2 is "Excl", 7 is "Avg" and 15
  // is "Bad".
  return GradedSum(297, value, request, {0, 2, 6, 9, 14, 100},
                   {"Excl", "Good", "Avg", "Poor", "Bad"}, false);
}

TValueStatus TLineupGroupStats::GetPlatoonLeft(TFieldValue& value,
                                               const TFieldRequest& request) {
  // The last interval ends at 45, not 100, so a sum of 50 has a word for the right side but none
  // here.
  return GradedSum(298, value, request, {0, 2, 6, 9, 14, 45},
                   {"Excl", "Good", "Avg", "Poor", "Bad"}, false);
}

}  // namespace kt
