#pragma once
// Group rows: one statistics row for a set of players (a roster, the bench,
// the bullpen, a lineup). Each raw field is the sum of what the players'
// own rows answer (the average with parameter -1), and every derived
// statistic follows from those sums.
//
// TGroupStats is the plain group; TRatedGroupStats answers the batting
// averages as averages of the players' averages and grades the team-quality
// fields into words; TLineupGroupStats is the rated group over one lineup,
// counting each player only for the fields his place in it makes relevant.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/stats/player_stat_row.h"
#include "platform/collection.h"

namespace kt {

class TLineup;
class TPlayer;
class TTeam;

class TGroupStats : public TPlayerStatRow {
 public:
  // `players` is referred to, not owned; nil entries are skipped. Without a
  // name (nullopt) the identity is an empty text.
  TGroupStats(TSourceOfData defaultSource, std::uint8_t flag, const TCollection<TPlayer>* players,
              std::optional<std::string_view> name);

  const TCollection<TPlayer>* Players() const { return players_; }
  // The number of players that took part in the last aggregation.
  std::int16_t PlayersCounted() const { return playersCounted_; }

  // The name as a valid text (an empty text without one).
  TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request) override;

  // The sum over the players of their answers to (source, id, parameter);
  // parameter -1 gives the average per counted player. Without a players
  // collection the value is left as it is and the answer is vsEmpty.
  virtual TValueStatus AggregateField(TFieldValue& value, TSourceOfData source, int id,
                                      std::int16_t parameter);
  // "Totals" as a valid text when the row has players, else an empty text.
  virtual TValueStatus GetTotalsCaption(TFieldValue& value, const TFieldRequest& request);

  // Decisions of the two roles are formulas elsewhere; a group sums them.
  TValueStatus GetDecisionsStarting(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetDecisionsRelieving(TFieldValue& value, const TFieldRequest& request) override;

  // True for the ids whose field operation a group answers by aggregation.
  static bool IsAggregatedField(int id);

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request) override;
  void SetPlayersCounted(std::int16_t n) { playersCounted_ = n; }
  // A temporary player row's answer for one player (undefined made valid).
  TFieldValue PlayerAnswer(const TPlayer& player, std::int8_t position, TSourceOfData source,
                           int id, std::int16_t parameter) const;

 private:
  const TCollection<TPlayer>* players_;
  std::optional<std::string> name_;
  std::int16_t playersCounted_ = 0;
};

class TRatedGroupStats : public TGroupStats {
 public:
  using TGroupStats::TGroupStats;

  TValueStatus GetBattingAverage(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetOnBasePercentage(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetSluggingAverage(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetRunsCreatedPerGame(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetStolenBasePercentage(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetOutfieldArms(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetSpeed(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetDefense(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetInfield(TFieldValue& value, const TFieldRequest& request) override;

 protected:
  // The players' own values of `id`, averaged over the players counted.
  TValueStatus AverageOfPlayers(int id, TFieldValue& value, const TFieldRequest& request);
  // The aggregated sum of the request's field, graded into words.
  TValueStatus GradedSum(int id, TFieldValue& value, const TFieldRequest& request,
                         const std::array<double, 6>& bounds,
                         const std::array<std::string_view, 5>& words, bool withNumber);
};

class TLineupGroupStats : public TRatedGroupStats {
 public:
  // The players of the lineup's ten slots, in slot order, found on the
  // team's roster (a number not on it gives a nil entry). The row refers to
  // the lineup and owns the collection, not the players.
  TLineupGroupStats(TSourceOfData defaultSource, TTeam* team, const TLineup* lineup,
                    std::uint8_t flag);

  const TLineup* Lineup() const { return lineup_; }

  TValueStatus AggregateField(TFieldValue& value, TSourceOfData source, int id,
                              std::int16_t parameter) override;
  TValueStatus GetPlatoonRight(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetPlatoonLeft(TFieldValue& value, const TFieldRequest& request) override;

  // Whether a player in lineup slot `slot` at `position` counts for `id`.
  static bool TakesPart(int id, int slot, int position);

 private:
  TLineupGroupStats(TSourceOfData defaultSource, std::unique_ptr<TCollection<TPlayer>> players,
                    const TLineup* lineup, std::uint8_t flag);

  std::unique_ptr<TCollection<TPlayer>> ownPlayers_;
  const TLineup* lineup_;
};

}  // namespace kt
