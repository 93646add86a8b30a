/*
 * Builds a whole season in memory from the options: teams with rosters and lineups, one
 * organization with its schedule, and a pool of unsigned players. Build fills season_ team by
 * team; MakeTeam creates the players and calls AddLineups, and TeamSchedule then turns roster
 * places into player numbers for the schedule. Players are referred to by their 1-based position
 * in season_.players, so that vector is only appended to. The builder and its name and player
 * makers share one random sequence, so the order of the steps is part of the result for a given
 * seed.
 */
#include "tools/sample_season/sample_season.h"

#include <algorithm>
#include <array>

#include "data/disk_registry.h"
#include "tools/sample_season/name_maker.h"
#include "tools/sample_season/season_calendar.h"

namespace kt {
namespace {

namespace r = sample_roster;

constexpr int kPosP = 1, kPosC = 2, kPos1B = 3, kPos2B = 4, kPos3B = 5, kPosSS = 6;
constexpr int kPosLF = 7, kPosCF = 8, kPosRF = 9, kPosDH = 10;
// Lineups tell left, centre and right field apart as 7, 8 and 9, but the ratings have a single
// outfield position, so glove comparisons use this one.
constexpr int kRatingOF = 7;

struct Batter {
  int place;     // roster place
  int position;  // game position
};

// On-base plus slugging. Hits already count one base for every hit, so a double adds one more, a
// triple two and a home run three. With 4 at bats, 1 walk, a single and a home run: 3/5 + (2 +
// 3)/4 = 1.85. A player without at bats gets 0, which avoids the division.
double Ops(const TNStatRec& s) {
  const int pa = s.atBats + s.walks + s.hitByPitch;
  if (s.atBats == 0 || pa == 0) return 0;
  const double onBase = static_cast<double>(s.hits + s.walks + s.hitByPitch) / pa;
  const double slugging =
      static_cast<double>(s.hits + s.doubles + 2 * s.triples + 3 * s.homeRuns) / s.atBats;
  return onBase + slugging;
}

class SeasonBuilder {
 public:
  explicit SeasonBuilder(const TSampleOptions& options)
      : options_(options), random_(options.seed), names_(random_), players_(random_, names_) {}

  TSampleSeason Build();

 private:
  std::uint16_t AddPlayer(TSamplePlayer player);
  TSampleTeam MakeTeam(int league, int division);
  // Both the roster place and the player number are 1-based, hence the two subtractions. The place
  // must be filled, as number 0 would index far outside the vector. The reference is good only
  // until the next AddPlayer, which may move the players.
  const TSamplePlayer& PlayerAt(const TSampleTeam& team, int place) const {
    return season_.players[team.source.roster[static_cast<std::size_t>(place - 1)] - 1u];
  }
  // The batting order of `batters`: the best bats in the middle, the fastest
  // of the next three leading off.
  std::vector<Batter> BattingOrder(const TSampleTeam& team, std::vector<Batter> batters) const;
  void AddLineups(TSampleTeam& team);
  TScheduleLineup ScheduleLineup(const TSampleTeam& team, const TTrecsRecord::Lineup& lineup) const;
  TTeamScheduleData TeamSchedule(const TSampleTeam& team, std::uint16_t id) const;

  TSampleOptions options_;
  // The order of these members matters: names_ is built from random_, and players_ from both, and
  // members are initialised in the order of declaration.
  TSampleRandom random_;
  TNameMaker names_;
  TPlayerMaker players_;
  TSampleSeason season_;
};

// The size after the append is the new player's 1-based number.
std::uint16_t SeasonBuilder::AddPlayer(TSamplePlayer player) {
  season_.players.push_back(std::move(player));
  return static_cast<std::uint16_t>(season_.players.size());
}

TSampleTeam SeasonBuilder::MakeTeam(int league, int division) {
  TSampleTeam team;
  team.league = league;
  team.division = division;
  // Only league 1 can have the designated hitter, and only in seasons after 1975; its pitchers are
  // then made as non-batting ones.
  team.designatedHitter = league == 1 && options_.year > 1975;
  team.source.city = names_.City();
  team.source.nickname = names_.Nickname();
  const bool pitchersBat = !team.designatedHitter;
  auto& roster = team.source.roster;
  // Makes a player's number follow from the order of the put calls, while the place says where the
  // roster keeps him.
  auto put = [&](int place, TSamplePlayer p) {
    roster[static_cast<std::size_t>(place - 1)] = AddPlayer(std::move(p));
  };

  put(r::kCatcher, players_.MakeBatter(2, true, {}));
  put(r::kFirstBase, players_.MakeBatter(3, true, random_.Chance(0.3) ? std::vector<int>{7} : std::vector<int>{}));
  put(r::kSecondBase, players_.MakeBatter(4, true, random_.Chance(0.3) ? std::vector<int>{6} : std::vector<int>{}));
  put(r::kThirdBase, players_.MakeBatter(5, true, random_.Chance(0.3) ? std::vector<int>{3} : std::vector<int>{}));
  put(r::kShortstop, players_.MakeBatter(6, true, random_.Chance(0.3) ? std::vector<int>{4} : std::vector<int>{}));
  for (int place : {r::kOutfield1, r::kOutfield2, r::kOutfield3})
    put(place, players_.MakeBatter(7, true, {}));
  put(r::kDesignatedHitter, players_.MakeBatter(random_.Chance(0.5) ? 3 : 7, true, {}, true));
  put(r::kBackupCatcher, players_.MakeBatter(2, false, random_.Chance(0.2) ? std::vector<int>{3} : std::vector<int>{}));
  const int utility = random_.Chance(0.5) ? 6 : 4;
  put(r::kUtilityInfield, players_.MakeBatter(utility, false, {4, 5, 6}));
  put(r::kFourthOutfield, players_.MakeBatter(7, false, {}));
  put(r::kCornerBackup, players_.MakeBatter(7, false, {3}));

  // The starters are held back until all are made and sorted, so the first starter's place, the
  // front of the rotation and the lowest player number of the five go to the best grade. Equal
  // grades keep the order in which they were made.
  std::vector<TSamplePlayer> starters;
  for (int i = 0; i < r::kStarters; ++i) starters.push_back(players_.MakePitcher(TPitcherRole::starter, pitchersBat));
  // The rotation runs from the best starting grade down.
  std::stable_sort(starters.begin(), starters.end(), [](const TSamplePlayer& a, const TSamplePlayer& b) {
    return a.rec.startGrade > b.rec.startGrade;
  });
  for (int i = 0; i < r::kStarters; ++i) {
    put(r::kFirstStarter + i, std::move(starters[static_cast<std::size_t>(i)]));
    team.rotation.push_back(r::kFirstStarter + i);
  }
  put(r::kSwingman, players_.MakePitcher(TPitcherRole::swingman, pitchersBat));
  for (int i = 0; i < r::kShortRelievers; ++i)
    put(r::kFirstShortRelief + i, players_.MakePitcher(TPitcherRole::shortReliever, pitchersBat));
  for (int i = 0; i < r::kLongRelievers; ++i)
    put(r::kFirstLongRelief + i, players_.MakePitcher(TPitcherRole::longReliever, pitchersBat));
  put(r::kCloser, players_.MakePitcher(TPitcherRole::closer, pitchersBat));

  // Has to come after the roster and the rotation are filled: it looks up the batters by place and
  // takes the first starter as pitcher.
  AddLineups(team);
  return team;
}

// Needs at least six batters, since the ranks 4 to 6 are copied out unconditionally; the callers
// pass eight or nine. If the batters ranked 4, 5 and 6 have speeds 50, 70 and 60, the order by
// rank is 5, 6, 1, 2, 3, 4, 7, 8, 9.
std::vector<Batter> SeasonBuilder::BattingOrder(const TSampleTeam& team, std::vector<Batter> batters) const {
  std::stable_sort(batters.begin(), batters.end(), [&](const Batter& a, const Batter& b) {
    return Ops(PlayerAt(team, a.place).batting) > Ops(PlayerAt(team, b.place).batting);
  });
  std::vector<Batter> order(batters.size());
  // Slots 3, 4 and 5 for the three best; of the next three the fastest
  // leads off, the next bats second, the third sixth; the rest in order.
  std::vector<Batter> next(batters.begin() + 3, batters.begin() + 6);
  std::stable_sort(next.begin(), next.end(), [&](const Batter& a, const Batter& b) {
    return PlayerAt(team, a.place).rec.speed > PlayerAt(team, b.place).rec.speed;
  });
  order[2] = batters[0];
  order[3] = batters[1];
  order[4] = batters[2];
  order[0] = next[0];
  order[1] = next[1];
  order[5] = next[2];
  for (std::size_t i = 6; i < batters.size(); ++i) order[i] = batters[i];
  return order;
}

void SeasonBuilder::AddLineups(TSampleTeam& team) {
  // Outfielders: the best glove in centre, the better arm in right.
  std::vector<int> outfield = {r::kOutfield1, r::kOutfield2, r::kOutfield3};
  std::stable_sort(outfield.begin(), outfield.end(), [&](int a, int b) {
    return PlayerAt(team, a).rec.FieldingAt(kRatingOF) > PlayerAt(team, b).rec.FieldingAt(kRatingOF);
  });
  // The best glove is fixed in centre; only the other two are compared by arm. On equal arms no
  // swap is made, so the better glove of the two stays in right.
  int centre = outfield[0], right = outfield[1], left = outfield[2];
  if (PlayerAt(team, left).rec.arm > PlayerAt(team, right).rec.arm) std::swap(left, right);

  const std::vector<Batter> field = {{r::kCatcher, kPosC},     {r::kFirstBase, kPos1B},
                                     {r::kSecondBase, kPos2B}, {r::kThirdBase, kPos3B},
                                     {r::kShortstop, kPosSS},  {left, kPosLF},
                                     {centre, kPosCF},         {right, kPosRF}};
  // Against left-handed starters a left-handed corner outfielder and a
  // left-handed designated hitter sit for right-handed bats from the bench.
  auto versusLeft = [&](std::vector<Batter> batters) {
    // A fresh bench for each lineup, used up as players go in, so nobody can appear twice. The
    // fourth outfielder is tried first.
    std::vector<int> bench = {r::kFourthOutfield, r::kCornerBackup};
    for (Batter& b : batters) {
      const bool corner = b.position == kPosLF || b.position == kPosRF || b.position == kPosDH;
      // A bats value of 1 is the left-handed one. The same test below passes over left-handed
      // bench players; if none is left who qualifies, the batter keeps his place.
      if (!corner || PlayerAt(team, b.place).rec.bats != 1) continue;
      for (auto it = bench.begin(); it != bench.end(); ++it) {
        if (PlayerAt(team, *it).rec.bats == 1) continue;
        // Only the roster place changes: the substitute takes over the fielding position, and
        // BattingOrder later ranks him by his own figures.
        b.place = *it;
        bench.erase(it);
        break;
      }
    }
    return batters;
  };
  std::vector<Batter> withDh = field;
  withDh.push_back({r::kDesignatedHitter, kPosDH});

  const int ace = team.rotation.front();
  auto makeLineup = [&](const char* name, const std::vector<Batter>& batters, bool dh) {
    TTrecsRecord::Lineup lineup;
    lineup.name = name;
    const std::vector<Batter> order = BattingOrder(team, batters);
    // Nine batters fill slots 0 to 8 and leave index 9 for the pitcher; eight fill 0 to 7 and
    // leave index 8.
    for (std::size_t i = 0; i < order.size(); ++i)
      lineup.slots[i] = {static_cast<std::uint8_t>(order[i].place), static_cast<std::uint8_t>(order[i].position)};
    // The pitcher bats ninth, or takes the tenth slot under the designated hitter.
    lineup.slots[dh ? 9 : 8] = {static_cast<std::uint8_t>(ace), static_cast<std::uint8_t>(kPosP)};
    return lineup;
  };
  // All four lineups are stored for every team, whatever its league's rule. TeamSchedule relies on
  // this order: 0 and 1 with the designated hitter, 2 and 3 without, the one against right-handers
  // first in each pair.
  team.source.lineups[0] = makeLineup(kLineupVsRightDh, withDh, true);
  team.source.lineups[1] = makeLineup(kLineupVsLeftDh, versusLeft(withDh), true);
  team.source.lineups[2] = makeLineup(kLineupVsRight, field, false);
  team.source.lineups[3] = makeLineup(kLineupVsLeft, versusLeft(field), false);
}

TScheduleLineup SeasonBuilder::ScheduleLineup(const TSampleTeam& team,
                                              const TTrecsRecord::Lineup& lineup) const {
  TScheduleLineup out;
  out.name = lineup.name;
  for (std::size_t i = 0; i < lineup.slots.size(); ++i) {
    const auto& slot = lineup.slots[i];
    // A slot without a valid place, such as 0, is left at its default; looking it up would read
    // outside the roster.
    if (slot.rosterPlace < 1 || slot.rosterPlace > TTrecsRecord::kRosterPlaces) continue;
    out.slots[i] = {team.source.roster[slot.rosterPlace - 1u], slot.position};
  }
  return out;
}

TTeamScheduleData SeasonBuilder::TeamSchedule(const TSampleTeam& team, std::uint16_t id) const {
  // The lists follow the team's rule: lineups and rotation entries that use
  // the designated hitter only where he bats.
  TTeamScheduleData data;
  data.teamId = id;
  if (options_.computerManagers) data.computerManager = kSampleManagerId;
  // A rotation entry is a lineup that holds just the starting pitcher, in the slot he would have
  // in a full lineup.
  for (int place : team.rotation) {
    TScheduleLineup starter;
    starter.name = "$temp";
    starter.slots[team.designatedHitter ? 9 : 8] = {team.source.roster[static_cast<std::size_t>(place - 1)],
                                                    static_cast<std::uint8_t>(kPosP)};
    data.rotation.push_back(starter);
  }
  data.lineupsVsRight.push_back(ScheduleLineup(team, team.source.lineups[team.designatedHitter ? 0 : 2]));
  data.lineupsVsLeft.push_back(ScheduleLineup(team, team.source.lineups[team.designatedHitter ? 1 : 3]));
  return data;
}

TSampleSeason SeasonBuilder::Build() {
  season_.year = options_.year;
  season_.code = SeasonCode(options_.year);
  season_.diskDate = MakeDate(1, 3, options_.year + 1);
  season_.diskNumber = options_.year;
  // The directory name takes the season code without its first character.
  season_.dirName = "SAMPLE" + season_.code.substr(1);
  season_.title = SeasonYearText(options_.year) + " Sample Season";

  static constexpr std::array<std::array<const char*, 3>, 4> kDivisionNames = {{
      {"", "", ""}, {"Division", "", ""}, {"East", "West", ""}, {"East", "Central", "West"}}};
  static constexpr std::array<const char*, 2> kLeagueNames = {"Verdant League", "Granite League"};

  TSampleOrganization org;
  TLrecsRecord& lrec = org.source;
  lrec.flags = 1;
  lrec.leagueCount = static_cast<std::uint8_t>(options_.leagues);
  lrec.divisionCount = static_cast<std::uint8_t>(options_.leagues * options_.divisionsPerLeague);
  lrec.teamCount = static_cast<std::uint8_t>(options_.leagues * options_.teamsPerLeague);
  lrec.name = season_.title;

  std::vector<std::vector<TCalendarTeam>> calendarLeagues;
  for (int l = 1; l <= options_.leagues; ++l) {
    lrec.leagueNames[static_cast<std::size_t>(l - 1)] = kLeagueNames[static_cast<std::size_t>(l - 1)];
    std::vector<TCalendarTeam> calendarTeams;
    for (int d = 0; d < options_.divisionsPerLeague; ++d) {
      // Divisions are numbered through the whole organization: with three per league, the second
      // league uses indexes 3 to 5.
      auto& division = lrec.divisions[static_cast<std::size_t>((l - 1) * options_.divisionsPerLeague + d)];
      division.name = kDivisionNames[static_cast<std::size_t>(options_.divisionsPerLeague)][static_cast<std::size_t>(d)];
      division.leagueNumber = static_cast<std::int8_t>(l);
    }
    for (int t = 0; t < options_.teamsPerLeague; ++t) {
      // Teams spread over the divisions, the first divisions taking one more.
      int division = 0;
      if (options_.divisionsPerLeague > 0) {
        const int per = options_.teamsPerLeague / options_.divisionsPerLeague;
        const int extra = options_.teamsPerLeague % options_.divisionsPerLeague;
        int index = 0;
        // Here first is the index of the first team beyond the current division. With 14 teams in
        // 3 divisions, per is 4 and extra 2, so first runs 5, 10, 14 and the sizes are 5, 5 and 4.
        // Team index 10 of league 2 gets division 3 + 2 + 1 = 6.
        for (int first = per + (extra > 0 ? 1 : 0); t >= first; first += per + (index < extra ? 1 : 0)) ++index;
        division = (l - 1) * options_.divisionsPerLeague + index + 1;
      }
      season_.teams.push_back(MakeTeam(l, division));
      // The team must already be in season_.teams, as the new size is its id. The league record
      // and the schedule's team list follow the same order.
      const auto id = static_cast<std::uint16_t>(season_.teams.size());
      auto& entry = lrec.teams[id - 1u];
      entry.recordNumber = id;
      entry.leagueNumber = static_cast<std::int8_t>(l);
      entry.divisionNumber = static_cast<std::int8_t>(division);
      // Wins and losses stay 0: the season is still to be played.
      calendarTeams.push_back({id, division});
      org.schedule.teams.push_back(TeamSchedule(season_.teams.back(), id));
    }
    calendarLeagues.push_back(std::move(calendarTeams));
  }

  // Players on no roster, for trades and call-ups.
  const int freeAgents = static_cast<int>(season_.teams.size()) * options_.freeAgentsPerTeam;
  for (int i = 0; i < freeAgents; ++i) {
    if (i % 2 == 0) {
      AddPlayer(players_.MakeBatter(random_.Range(2, 7), false, {}));
    } else {
      AddPlayer(players_.MakePitcher(random_.Chance(0.3) ? TPitcherRole::starter : TPitcherRole::shortReliever,
                                     random_.Chance(0.5)));
    }
  }
  // PSTAT holds the pitchers' records in player order.
  std::uint16_t pitchRecord = 0;
  // Runs once no more players will be added. Numbers start at 1 and go to pitchers alone; the
  // writer appends the pitching records in the same order, so the two must stay in step.
  for (TSamplePlayer& p : season_.players)
    if (p.hasPitching) p.batting.pitchRecord = ++pitchRecord;

  // The calendar draws from the shared sequence after the players, so a different number of games
  // leaves the players of a seed unchanged.
  const TSeasonCalendar calendar =
      MakeSeasonCalendar(calendarLeagues, SeasonStartDate(options_.year), options_.gamesPerTeam, random_);
  org.schedule.startDate = calendar.startDate;
  org.schedule.seasonLength = calendar.seasonLength;
  org.schedule.gamesPerTeam = static_cast<std::uint16_t>(options_.gamesPerTeam);
  org.schedule.roleBaseGames = static_cast<std::uint16_t>(options_.gamesPerTeam);
  org.schedule.games = calendar.games;
  season_.organizations.push_back(std::move(org));
  // Moves the season out of the member, so a builder serves for one Build call only.
  return std::move(season_);
}

}  // namespace

TSampleSeason MakeSampleSeason(const TSampleOptions& options) { return SeasonBuilder(options).Build(); }

}  // namespace kt
