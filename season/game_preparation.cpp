/*
 * Gathers what one game is played with: a rules copy, both lineups and, on request, the statuses
 * of both teams. PrepareGame drives the work: it finds the two sides, takes the rules from
 * GameRules and the statuses from TeamStatuses, then gets a lineup for each side from SideLineup.
 * Lineups without an override are completed in a second pass, because each depends on the other
 * side's pitcher. Rules handed to the caller as copies go through WithSeason, which clones before
 * it writes the season's settings.
 */
#include "season/game_preparation.h"

#include "data/lineup.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "season/condition_model.h"
#include "season/condition_summary.h"
#include "season/game.h"
#include "season/game_lineup.h"
#include "season/game_player_status.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"

namespace kt {

namespace {

// A schedule whose owner is missing or is not an organization gives nullptr, which the callers
// test for.
TOrganization* OrganizationOf(const TSchedule& schedule) {
  return dynamic_cast<TOrganization*>(schedule.Owner());
}

// Rule block bytes 3 to 7 follow the season.
std::unique_ptr<TRules> WithSeason(const TRules* rules, const TScheduleSettings& settings) {
  // Null passes through, so TeamRules and GameRules return nullptr when neither a rules object nor
  // a default was found.
  if (rules == nullptr) return nullptr;
  std::unique_ptr<TRules> copy = rules->Clone();
  TRuleBlock& block = copy->Block();
  block.SetSeasonSegment(settings.Segment());
  block.SetInjuryRules(settings.InjuryRules());
  block.SetGamesPerTeam(settings.GamesPerTeam());
  block.SetPauseBits(settings.PauseBits());
  return copy;
}

// A missing organization or team gives nullptr rather than an error, and the caller then goes on
// to its default rules.
const TRules* EffectiveTeamRules(const TSchedule& schedule, std::int16_t teamId) {
  TOrganization* org = OrganizationOf(schedule);
  TTeam* team = org ? org->TeamById(teamId) : nullptr;
  return team ? EffectiveRules(team) : nullptr;
}

// An object that is null or not a lineup gives nullptr, which SideLineup takes as having no
// override.
std::unique_ptr<TLineup> CloneLineup(const TObject* object) {
  if (const auto* lineup = dynamic_cast<const TLineup*>(object)) return lineup->Clone();
  return nullptr;
}

// The side's override unchanged (built false), else a new lineup holding
// the rotation's starter for the game.
std::unique_ptr<TLineup> SideLineup(const TTeamSchedule& side, int day, int g, bool& built) {
  // The flag tells PrepareGame whether the lineup may still be merged. A cloned override leaves it
  // false and so stays as it was chosen.
  built = false;
  if (std::unique_ptr<TLineup> chosen = CloneLineup(side.LineupOverride(day, g))) return chosen;
  built = true;
  auto lineup = std::make_unique<TLineup>();
  MergeTemplate(dynamic_cast<const TLineup*>(side.StarterFor(day, g)), *lineup);
  return lineup;
}

// The throwing hand of the lineup's pitcher, 0 (right) when unknown.
int StarterHand(const TLineup& lineup, const TPlayerCollection* players, TTeam& team) {
  const std::uint16_t pitcher = Analyze(lineup).pitcher;
  if (pitcher == 0) return 0;
  // The player list loaded with the statuses is searched when there is one. Otherwise the team's
  // own roster is asked, so the hand can be found without statuses too.
  const TPlayer* p =
      players ? FindPlayerInList(players, pitcher) : team.RosterPlayer(team.RosterIndex(pitcher));
  return p ? p->Record().throws : 0;
}

}  // namespace

std::unique_ptr<TRules> TeamRules(const TSchedule& schedule, std::int16_t teamId,
                                  const TRules* defaultRules) {
  const TRules* found = EffectiveTeamRules(schedule, teamId);
  return WithSeason(found ? found : defaultRules, schedule.Settings());
}

const TRules* OwnGameRules(const TSchedule& schedule, std::int16_t teamId, int day, int g) {
  bool isReference = false;
  std::int16_t number = 0;
  const TGame* game = schedule.GameFor(isReference, number, teamId, day);
  // A game reached only by reference is turned down here, and GameRules then falls back on the
  // team's effective rules.
  if (game == nullptr || isReference) return nullptr;
  return game->RulesFor(g, &schedule, static_cast<std::int16_t>(day));
}

std::unique_ptr<TRules> GameRules(const TSchedule& schedule, std::int16_t teamId, int day, int g,
                                  const TRules* defaultRules) {
  const TRules* found = OwnGameRules(schedule, teamId, day, g);
  if (found == nullptr) found = EffectiveTeamRules(schedule, teamId);
  return WithSeason(found ? found : defaultRules, schedule.Settings());
}

TTeamStatuses TeamStatuses(TSchedule& schedule, TTeam* team, bool closeAfterwards) {
  TTeamStatuses out;
  // A null team also gives a null file, so the one test below guards the later uses of both.
  TPlayerStatusFile* file = team ? StatusFile(schedule) : nullptr;
  if (file == nullptr) return out;
  out.players = team->RosterPlayers();
  if (out.players) {
    const int count = out.players->Count();
    // These values hold for the whole team, so they are taken once before the loop.
    const int day = schedule.CurrentDay();
    const int played = team->GamesTotal();
    const int season = team->Counter4() + schedule.Settings().GamesPerTeam();
    out.statuses = std::make_unique<TPlayerGameStatusList>(count, 10);
    for (const TPlayer* player : *out.players) {
      std::unique_ptr<TPlayerStatus> status =
          player ? file->LoadStatus(player, skCurrent, true) : nullptr;
      if (!status) {
        // The empty entry keeps the two lists parallel. If player 2 has no status, entry 2 is null
        // and player 3 is still matched by entry 3.
        out.statuses->Insert(static_cast<TPlayerGameStatus*>(nullptr));
        continue;
      }
      auto gameStatus = std::make_unique<TPlayerGameStatus>();
      TConditionSummary summary;
      ConditionSummary(summary, *player, day, played, season, status->Record());
      summary.StoreIn(*gameStatus);
      out.statuses->Insert(std::move(gameStatus));
    }
  }
  if (closeAfterwards) file->Close();
  return out;
}

TGamePackage PrepareGame(TSchedule& schedule, std::int16_t homeTeamId, int day, int g,
                         const TRules* defaultRules, bool withStatuses) {
  TGamePackage out;
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  const TGame* game = schedule.GameSides(home, visitor, homeTeamId, day);
  TOrganization* org = OrganizationOf(schedule);
  // All lookups are finished before the first field of the package is filled, so a failed one
  // returns a package that is wholly empty.
  if (game == nullptr || home == nullptr || visitor == nullptr || org == nullptr) return out;
  TTeam* homeTeam = org->TeamById(home->TeamId());
  TTeam* visitingTeam = org->TeamById(visitor->TeamId());
  if (homeTeam == nullptr || visitingTeam == nullptr) return out;

  out.rules = GameRules(schedule, home->TeamId(), day, g, defaultRules);

  TTeamStatuses homeSide;
  TTeamStatuses visitingSide;
  if (withStatuses) {
    // The home call leaves the status file open for the visiting call, which closes it when done.
    homeSide = TeamStatuses(schedule, homeTeam, false);
    visitingSide = TeamStatuses(schedule, visitingTeam, true);
  }
  // Only the statuses move out. The player lists stay in the two local structs because StarterHand
  // still searches them below, and they are freed on return.
  out.homeStatuses = std::move(homeSide.statuses);
  out.visitingStatuses = std::move(visitingSide.statuses);

  bool homeBuilt = false;
  bool visitingBuilt = false;
  // Both lineups must exist before either merge, since each merge reads the pitcher from the
  // opposite lineup.
  out.homeLineup = SideLineup(*home, day, g, homeBuilt);
  out.visitingLineup = SideLineup(*visitor, day, g, visitingBuilt);

  // Each built lineup faces the other side's starter: its hand chooses
  // between the lineups against right- and left-handed starters.
  if (homeBuilt && out.visitingLineup) {
    const int hand = StarterHand(*out.visitingLineup, visitingSide.players.get(), *visitingTeam);
    MergeTemplate(dynamic_cast<const TLineup*>(home->LineupFor(hand, day, g)), *out.homeLineup);
  }
  if (visitingBuilt && out.homeLineup) {
    // The home lineup may already have had its second merge by now, so its pitcher is read from
    // the finished lineup.
    const int hand = StarterHand(*out.homeLineup, homeSide.players.get(), *homeTeam);
    MergeTemplate(dynamic_cast<const TLineup*>(visitor->LineupFor(hand, day, g)),
                  *out.visitingLineup);
  }
  return out;
}

}  // namespace kt
