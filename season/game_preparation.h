#pragma once
// What the schedule hands the game program for one game: the rules it is
// played under, each team's lineup (chosen by the opposing starter's
// throwing hand) and each team's players with their readiness.
//
// Rules handed out are copies with the season's bytes (segment, injury
// rules, games per team, pause bits) written in; the organization's,
// league's, division's and game's own rules objects are never changed.

#include <cstdint>
#include <memory>

#include "data/lineup.h"
#include "data/player_collection.h"
#include "season/game_player_status.h"
#include "season/rules.h"

namespace kt {

class TSchedule;
class TTeam;

// The team's effective rules (division, league, organization), else
// `defaultRules`, as a copy carrying the season's settings; nullptr when
// there are neither.
std::unique_ptr<TRules> TeamRules(const TSchedule& schedule, std::int16_t teamId,
                                  const TRules* defaultRules);
// The rules of game g when the team is the home team of its game that day
// (named for the game); nullptr otherwise. The game's own object.
const TRules* OwnGameRules(const TSchedule& schedule, std::int16_t teamId, int day, int g);
// The game's own rules, else the team's effective rules, else
// `defaultRules`, as a copy carrying the season's settings.
std::unique_ptr<TRules> GameRules(const TSchedule& schedule, std::int16_t teamId, int day, int g,
                                  const TRules* defaultRules);

// A team's players with their statuses for a game, parallel: entry i of
// `statuses` belongs to player i (nullptr for a player without a status).
struct TTeamStatuses {
  std::unique_ptr<TPlayerCollection> players;
  std::unique_ptr<TPlayerGameStatusList> statuses;
};
// Both nullptr without a status file (injury and fatigue rules off) or
// without a team. With closeAfterwards the status file is let go.
TTeamStatuses TeamStatuses(TSchedule& schedule, TTeam* team, bool closeAfterwards);

// Everything the caller owns; all nullptr when the game, a team schedule or
// the visiting team cannot be found.
struct TGamePackage {
  std::unique_ptr<TRules> rules;
  std::unique_ptr<TLineup> homeLineup;
  std::unique_ptr<TPlayerGameStatusList> homeStatuses;
  std::unique_ptr<TLineup> visitingLineup;
  std::unique_ptr<TPlayerGameStatusList> visitingStatuses;
};
// The package of game g of `homeTeamId`'s game on `day`. A side with a
// lineup override plays it unchanged; otherwise its lineup is the starter
// of its rotation merged with its lineup against the opposing starter's
// throwing hand. Statuses only when asked for.
TGamePackage PrepareGame(TSchedule& schedule, std::int16_t homeTeamId, int day, int g,
                         const TRules* defaultRules, bool withStatuses);

}  // namespace kt
