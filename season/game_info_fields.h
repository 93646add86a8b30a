#pragma once
// TGameInfoFields: the per-game columns of a team's game list (game
// summaries, schedule and boxscore lists) as fields: number and type of the
// game, the side's runs, hits and errors, innings, starting and decision
// pitchers, save, date, game score, elapsed time, kind and status. One
// object serves one row: one game seen from one team.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/stats/field_request.h"
#include "season/date_time.h"
#include "season/game.h"

namespace kt {

class TPlayer;
class TTeam;

// First letter of the first name, ". " and the last name, cut to `size`.
std::string PitcherNameText(const TPlayer& player, std::size_t size = kNoLimit);

class TGameInfoFields : public TFieldSource {
 public:
  // `result` may be nil (an unplayed game); side 1 visitor, 2 home. The
  // team is the row's (its name, and its roster for the pitchers' names).
  TGameInfoFields(const TGameResultRec* result, TTeam* team, int side,
                  std::int16_t teamGameNumber, const TDate& date);

  // Answers by field id: 463, 401-415 and the blank 449; other ids leave
  // the value as it was.
  void GetField(TFieldValue& value, const TFieldRequest& request) override;

  // The game score of a side's starting pitcher.
  static int GameScore(const TResultSide& side);

 protected:
  virtual TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request);
  // One operation per column 401-415.
  virtual TValueStatus GetColumn(int id, TFieldValue& value, const TFieldRequest& request);

 private:
  bool HasSide() const { return side_ == 1 || side_ == 2; }
  // The name of the team's roster player with that number, nullopt when the
  // number is not on the roster.
  std::optional<std::string> PitcherName(std::uint16_t number) const;
  // Column 402's text, nullopt when it has none.
  std::optional<std::string> TypeSuffix() const;

  std::optional<TGameResultRec> result_;
  TTeam* team_;
  int side_;
  std::int16_t teamGameNumber_;
  TDate date_;
};

}  // namespace kt
