#pragma once
// The condition model: a player's readiness before a game (ConditionSummary),
// what a game did to him (UpdateAfterGame) and his starting record
// (InitialPlayerStatus).
//
// Random draws come from the TRandomSource passed in, by default the
// run-time generator (season/random_source.h). Table lookups clamp their
// indexes into the table, so a stored value out of range never reads past it.

#include <cstdint>

#include "season/condition_summary.h"
#include "season/player_status_rec.h"
#include "season/random_source.h"

namespace kt {

class TPlayer;
class TPlayerStats;

// The games basis of initial records is never below this.
inline constexpr int kMinGamesBasis = 80;

// Injury and fatigue rules of a schedule.
inline constexpr int irNone = 0;
inline constexpr int irFatigueOnly = 1;
inline constexpr int irGameInjuries = 2;
inline constexpr int irAllInjuries = 3;

// What UpdateAfterGame reads of a player's boxscore line (the line of his
// last stint, with what its chain of earlier lines tells).
struct TGameAppearance {
  std::int16_t sequence = 0;     // negative: the line does not count as played
  bool pitched = false;          // position 1 is among the positions played
  int startingPosition = 0;      // position of the first line when it started, else 0
  std::uint8_t atBats = 0;       // line byte 9
  std::uint8_t walks = 0;        // 21
  std::uint8_t hitByPitch = 0;   // 23
  std::uint8_t outsPitched = 0;  // 60
  std::uint8_t runsAllowed = 0;  // 61
  std::uint8_t battersFaced = 0; // 75
};

// Tables; indexes outside a table are clamped into it.
int RecoveryPerDay(int row, int injuryRating);     // rows 0-3, columns 0-5
int RestLimit(int role);                           // roles 0-9
double BatterUsageThreshold(int tier, int column); // tiers 0-4, columns 0-3 (A-D)
int RandomInjuryOutcome(bool batter, int tier, int draw);  // tiers 0-4, draws 0-9
int InjuryLength(int row, int draw);               // rows 2-9, draws 0-19
int DefaultFieldingRating(int position);           // positions 1-7
// Tier of a team's games played: 0 for 0-10, 1 for 11-20, 2 for 21-40,
// 3 for 41-80, 4 otherwise.
int SeasonTier(int teamGames);

// rec := the player's initial record (kind 1) from his ratings and last
// season's statistics; `gamesBasis` below 80 counts as 80.
void InitialPlayerStatus(const TPlayer& player, int gamesBasis, TPlayerStatusRec& rec);
// The same with the statistics given (nullptr: none).
void InitialPlayerStatus(const TPlayer& player, const TPlayerStats* stats, int gamesBasis,
                         TPlayerStatusRec& rec);

// -1 without an injury, else the days from `day` to the available day (>= 0).
std::int16_t DaysUntilAvailable(int day, const TPlayerStatusRec& rec);
// The rest points of the last seven games exceed the limit of the role.
bool RestedTooLong(const TPlayerStatusRec& rec);
// The fatigue points of the last seven games.
int RecentFatiguePoints(const TPlayerStatusRec& rec);

std::uint8_t BatterFatigueCode(int teamGames, double ratio, int remaining,
                               const TPlayerStatusRec& rec);
// daysRest 32767 gives the maximum readiness.
int PitcherReadiness(int pitcherClass, int daysRest, const TPlayerStatusRec& rec);
std::uint8_t PitcherFatigueCode(int pitcherClass, int readiness, const TPlayerStatusRec& rec);
int PitcherGradeChange(int pitcherClass, int readiness, bool relief);

// out := the player's condition on `day`, his team having played `teamGames`
// of its `seasonGames` games.
void ConditionSummary(TConditionSummary& out, const TPlayer& player, int day, int teamGames,
                      int seasonGames, const TPlayerStatusRec& rec,
                      TRandomSource& random = RunTimeRandom());

// Folds one game of the player's team into rec: `summary` as it was sent,
// `line` his appearance (nullptr: he did not play), `state` and
// `injuryDays` from his game status. `segment` 0 is the regular season.
void UpdateAfterGame(int segment, const TPlayer& player, const TConditionSummary& summary,
                     const TGameAppearance* line, int day, int rules, int state,
                     int injuryDays, TPlayerStatusRec& rec,
                     TRandomSource& random = RunTimeRandom());

}  // namespace kt
