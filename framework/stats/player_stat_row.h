#pragma once
// TPlayerStatRow: the statistics row of one player. It answers the raw
// fields of the catalogue from the objects it was built with (ratings
// record, data-disk statistics, season totals, one game's boxscore line,
// the player's status for a game), each field by the request's source of
// data; every derived statistic of TStatSource follows from those answers.
//
// The row refers to its objects and frees none of them; they must outlive
// it. Any of them may be nil: a field without its object answers nothing.

#include <cstdint>

#include "framework/stats/stat_source.h"

namespace kt {

class TPlayer;
class TPlayerGameStatus;
class TPlayerLine;
class TPlayerStats;
class TPlayerTotals;

class TPlayerStatRow : public TStatSource {
 public:
  // identityLayout: how field 463 writes the name (0-11); nameLayout: how
  // the game-line Name (347) writes it (0-5).
  TPlayerStatRow(TSourceOfData defaultSource, std::int8_t position, std::uint8_t flag,
                 double referenceNumber, const TPlayer* player, const TPlayerStats* diskStats,
                 const TPlayerTotals* seasonTotals, const TPlayerLine* gameLine,
                 const TPlayerGameStatus* gameStatus, std::int8_t identityLayout = 0,
                 std::int8_t nameLayout = 0);

  const TPlayer* Player() const { return player_; }
  const TPlayerStats* DiskStats() const { return diskStats_; }
  const TPlayerTotals* SeasonTotals() const { return seasonTotals_; }
  const TPlayerLine* GameLine() const { return gameLine_; }
  const TPlayerGameStatus* GameStatus() const { return gameStatus_; }
  std::int8_t IdentityLayout() const { return identityLayout_; }
  std::int8_t NameLayout() const { return nameLayout_; }
  // TPlayer::PositionFlags of the player (bit p: position p), 0 without one.
  std::uint16_t EligiblePositions() const { return eligiblePositions_; }

  // Kept at 0 here; for programs that let several reports share a row.
  std::int16_t shareCount = 0;

  // Whether the player took part enough to lead in field `fieldId` against
  // `teamGames` team games (leader boards). Never without season totals.
  virtual bool Qualifies(int fieldId, std::int32_t teamGames, int position) const;

  TValueStatus GetSource(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request) override;

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request) override;

 private:
  TValueStatus CountingField(int id, TFieldValue& value, const TFieldRequest& request);
  TValueStatus RatingField(int id, TFieldValue& value, const TFieldRequest& request);
  TValueStatus GameLineField(int id, TFieldValue& value, const TFieldRequest& request);
  TValueStatus StatusField(int id, TFieldValue& value, const TFieldRequest& request);
  TValueStatus ClubField(int id, TFieldValue& value, const TFieldRequest& request);
  // The answers of the won-lost texts 99, 163 and 211.
  TValueStatus WonLostText(int id, TFieldValue& value, const TFieldRequest& request);
  // The catcher rule of PB, OSB and OCS.
  TValueStatus CatcherField(int id, TFieldValue& value, const TFieldRequest& request);

  const TPlayer* player_;
  const TPlayerStats* diskStats_;
  const TPlayerTotals* seasonTotals_;
  const TPlayerLine* gameLine_;
  const TPlayerGameStatus* gameStatus_;
  std::int8_t identityLayout_;
  std::int8_t nameLayout_;
  std::uint16_t eligiblePositions_;
};

}  // namespace kt
