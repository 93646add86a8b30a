// Applying finished games: a small season applied game by game against
// totals the test keeps itself, the outcomes by final status, the
// statistics flags, and the all-or-nothing rule under disk errors and
// crashes at every write point.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/boxscore_files.h"
#include "season/condition_model.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/player_totals.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/stat_files.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/org_fixture.h"
#include "tests/season/season_fixture.h"
#include "tests/support/stopped_child.h"

// The data fixtures are built into the data tests; the season tests build
// them once, here.

namespace kt {
namespace {

namespace fs = std::filesystem;

constexpr int kPlayersPerTeam = 12;

// Twelve players per team block: 1-9 position players, 10 and 11 starting
// pitchers, 12 a reliever. Team 5 (Boston) has block 0, 6 block 1, 7 block
// 2, 8 block 3.
std::vector<test::FixturePlayer> SeasonSquad() {
  std::vector<test::FixturePlayer> squad;
  for (int block = 0; block < 4; ++block)
    for (int i = 1; i <= kPlayersPerTeam; ++i) {
      const int position = i <= 9 ? std::min(7, i % 7 + 2) : 1;
      TPlayerRec r = test::MakePlayerRec("P" + std::to_string(block * kPlayersPerTeam + i), "X",
                                         position, 0, 0, 5);
      if (i >= 10) {
        r.startGrade = i == 12 ? 0 : 8;
        r.reliefGrade = i == 12 ? 7 : 0;
        r.startDurability = 1;
        r.reliefDurability = 1;
      }
      TNStatRec batting;
      batting.gamesPlayed = 150;
      batting.atBats = 500;
      batting.hits = 140;
      std::optional<TPStatRec> pitching;
      if (i >= 10) {
        TPStatRec p;
        p.outsPitched = 600;
        p.earnedRuns = 70;
        pitching = p;
      }
      squad.push_back({r, batting, pitching});
    }
  return squad;
}

std::uint16_t PlayerOf(std::int16_t team, int i) {
  return static_cast<std::uint16_t>((team - 5) * kPlayersPerTeam + i);
}

// One player's part in one game as the test chose it.
struct Batting {
  int atBats = 0, singles = 0, doubles = 0, homeRuns = 0, runs = 0, walks = 0;
};
struct Stint {
  int position = 0;
  int putouts = 0;
};
struct Pitching {
  int role = 0;  // 1 started, 2 entered
  int outs = 0, runs = 0;
  bool win = false, loss = false, save = false;
};
struct Showing {
  std::uint16_t player = 0;
  int slot = 0;
  Batting bat;
  std::vector<Stint> stints;  // in the order played
  Pitching pitch;
};

// What the season should add up to.
struct Totals {
  std::map<std::pair<int, int>, TOffenseTotals> batting;                  // player, team
  std::map<std::tuple<int, int, int>, std::pair<int, int>> fielding;      // player, team, pos -> G, PO
  std::map<std::tuple<int, int, int>, std::array<int, 5>> pitching;       // -> G, outs, W, L, SV
  std::map<int, std::pair<int, int>> wonLost;
  std::map<int, std::array<int, 10>> runsByInning;
  std::map<int, int> teamGames;
  std::map<int, std::pair<int, int>> appearances;  // player -> games, last day
};

TPlayerLineRec Render(const Showing& p, const Stint& stint, bool started, bool entered) {
  TPlayerLineRec r;
  r.SetSlot(static_cast<std::int8_t>(p.slot));
  r.SetPosition(static_cast<std::int8_t>(stint.position));
  std::uint16_t flags = 0;
  if (started) flags |= lfStarted;
  if (entered) flags |= lfEntered;
  if (p.pitch.win) flags |= lfWin;
  if (p.pitch.loss) flags |= lfLoss;
  if (p.pitch.save) flags |= lfSave;
  r.SetFlags(flags);
  return r;
}

// Builds one side of a game and adds what it should count to `totals`.
std::unique_ptr<TBoxscoreSide> MakeSide(std::int16_t team, const std::vector<Showing>& parts,
                                        std::uint16_t orgNumber) {
  auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", orgNumber, team});
  int runs = 0, hits = 0;
  for (const Showing& p : parts) {
    std::unique_ptr<TPlayerLine> line;
    int putouts = 0;
    for (std::size_t i = 0; i < p.stints.size(); ++i) {
      const bool pitcher = p.stints[i].position == 1;
      TPlayerLineRec r = Render(p, p.stints[i], i == 0 && p.pitch.role != 2,
                                pitcher && p.pitch.role == 2);
      putouts += p.stints[i].putouts;
      r.Set(TPlayerLineRec::kPutouts, static_cast<std::uint8_t>(putouts));
      // Batting is the game's total on every stint's line; the test's
      // lines take it all in the first stint.
      r.Set(TPlayerLineRec::kAtBats, static_cast<std::uint8_t>(p.bat.atBats));
      r.Set(TPlayerLineRec::kSingles, static_cast<std::uint8_t>(p.bat.singles));
      r.Set(TPlayerLineRec::kDoubles, static_cast<std::uint8_t>(p.bat.doubles));
      r.Set(TPlayerLineRec::kHomeRuns, static_cast<std::uint8_t>(p.bat.homeRuns));
      r.Set(TPlayerLineRec::kRuns, static_cast<std::uint8_t>(p.bat.runs));
      r.Set(TPlayerLineRec::kWalks, static_cast<std::uint8_t>(p.bat.walks));
      if (pitcher) {
        r.Set(TPlayerLineRec::kOutsPitched, static_cast<std::uint8_t>(p.pitch.outs));
        r.Set(TPlayerLineRec::kRunsAllowed, static_cast<std::uint8_t>(p.pitch.runs));
        r.Set(TPlayerLineRec::kBattersFaced, static_cast<std::uint8_t>(p.pitch.outs + 3));
      }
      auto next = std::make_unique<TPlayerLine>(static_cast<std::int16_t>(p.pitch.role == 2 ? 1 : 0), r);
      if (line) next->SetPrevious(std::move(line));
      line = std::move(next);
    }
    runs += p.bat.runs;
    hits += p.bat.singles + p.bat.doubles + p.bat.homeRuns;
    auto status = std::make_unique<TPlayerGameStatus>();
    status->state = psInLineup;
    side->AddPlayer(TBoxscorePlayerRef{true, "S87", p.player}, nullptr, std::move(status),
                    std::move(line));
  }
  side->TeamLine().SetTotals(static_cast<std::uint16_t>(runs), static_cast<std::uint16_t>(hits), 0);
  return side;
}

int SumRuns(const std::vector<Showing>& parts) {
  int runs = 0;
  for (const Showing& p : parts) runs += p.bat.runs;
  return runs;
}

class ApplyGameTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    diskFixture_->WritePlayers(SeasonSquad());
    test::RegisterSeasonTypes();
    StatFilesUnitInit();
    PlayerStatusUnitInit();
    ApplyGameUnitInit();
    small_ = BuildAndSave();
    org_ = small_.org;
    orgNumber_ = org_->Number();
    orgDir_ = OrgDir(org_->Number());
    TSchedule* schedule = org_->Schedule();
    TScheduleSettings settings = schedule->Settings();
    settings.SetSeasonLength(40);
    settings.SetInjuryRules(irFatigueOnly);
    schedule->ApplySettings(settings);
    // Every game of the test, one a day, in this order.
    const std::pair<int, int> pairs[] = {{5, 6}, {7, 8}, {6, 5}, {8, 5}, {5, 7}, {6, 8}};
    for (int day = 0; day < 12; ++day) {
      const auto [home, visitor] = pairs[day % 6];
      schedule->AddGame(day, static_cast<std::int16_t>(home), static_cast<std::int16_t>(visitor), gkNight);
    }
    Disk().SaveChanges();
    for (const auto& [id, team] : {std::pair{5, small_.boston}, {6, small_.newYork},
                                   {7, small_.oakland}, {8, small_.chicago}}) {
      std::uint16_t w = 0, l = 0;
      team->WonLost(w, l);
      totals_.wonLost[id] = {w, l};
    }
  }

  TSchedule* Schedule() { return org_->Schedule(); }
  TTeam* Team(int id) { return org_->TeamById(static_cast<std::int16_t>(id)); }

  // The lineup of a side: eight position players in slots 1-8 (player 1
  // catches, then moves to first base), the day's starter batting ninth
  // and the reliever after him.
  std::vector<Showing> MakeShowings(std::int16_t team, int day, bool won, std::mt19937& rng) {
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Showing> parts;
    for (int i = 1; i <= 8; ++i) {
      Showing p;
      p.player = PlayerOf(team, i);
      p.slot = i;
      p.bat.atBats = roll(2, 5);
      p.bat.singles = roll(0, 1);
      p.bat.doubles = roll(0, 1);
      p.bat.homeRuns = p.bat.atBats - p.bat.singles - p.bat.doubles > 2 ? roll(0, 1) : 0;
      p.bat.runs = roll(0, 2);
      p.bat.walks = roll(0, 1);
      if (i == 1)
        p.stints = {{2, roll(1, 6)}, {3, roll(1, 6)}};
      else
        p.stints = {{i + 1, roll(0, 4)}};
      parts.push_back(p);
    }
    Showing starter;
    starter.player = PlayerOf(team, 10 + day % 2);
    starter.slot = 9;
    starter.bat.atBats = roll(1, 3);
    starter.stints = {{1, roll(0, 2)}};
    starter.pitch = {1, roll(15, 24), roll(0, 5), won, !won, false};
    Showing reliever;
    reliever.player = PlayerOf(team, 12);
    reliever.slot = 9;
    reliever.stints = {{1, 0}};
    reliever.pitch = {2, 27 - starter.pitch.outs, roll(0, 2), false, false, won && roll(0, 1) == 1};
    parts.push_back(starter);
    parts.push_back(reliever);
    return parts;
  }

  void Count(std::int16_t team, const std::vector<Showing>& parts) {
    for (const Showing& p : parts) {
      TOffenseTotals& b = totals_.batting[{p.player, team}];
      b.c[TOffenseTotals::kGames] += 1;
      b.c[TOffenseTotals::kAtBats] += p.bat.atBats;
      b.c[TOffenseTotals::kSingles] += p.bat.singles;
      b.c[TOffenseTotals::kDoubles] += p.bat.doubles;
      b.c[TOffenseTotals::kHomeRuns] += p.bat.homeRuns;
      b.c[TOffenseTotals::kRuns] += p.bat.runs;
      b.c[TOffenseTotals::kWalks] += p.bat.walks;
      for (const Stint& s : p.stints) {
        auto& f = totals_.fielding[{p.player, team, s.position}];
        f.first += 1;
        f.second += s.putouts;
      }
      if (p.pitch.role != 0) {
        auto& t = totals_.pitching[{p.player, team, p.pitch.role}];
        t[0] += 1;
        t[1] += p.pitch.outs;
        t[2] += p.pitch.win;
        t[3] += p.pitch.loss;
        t[4] += p.pitch.save;
      }
    }
  }

  void CountAppearances(const std::vector<Showing>& parts, int day) {
    for (const Showing& p : parts) {
      auto& a = totals_.appearances[p.player];
      a.first += 1;
      a.second = day;
    }
  }

  // Writes the day's game (result and boxscore) and applies it.
  // `wonLost` and `statistics`: whether the status counts for the won-lost
  // records and for the statistics files.
  TApplyOutcome PlayAndApply(int day, std::uint8_t status = gsRegulation, int innings = 9,
                             bool wonLost = true, bool statistics = true) {
    TSchedule* schedule = Schedule();
    bool isRef = false;
    std::int16_t number = 0;
    std::int16_t home = 0;
    for (int id = 5; id <= 8 && home == 0; ++id) {
      const TGame* game = schedule->GameFor(isRef, number, static_cast<std::int16_t>(id), day);
      if (game != nullptr) home = game->HomeId();
    }
    const TGame* game = schedule->GameFor(isRef, number, home, day);
    const std::int16_t visitor = game->VisitorId();
    std::mt19937 rng(static_cast<unsigned>(1000 + day));
    const bool homeWins = (rng() & 1) != 0;
    std::vector<Showing> hp = MakeShowings(home, day, homeWins, rng);
    std::vector<Showing> vp = MakeShowings(visitor, day, !homeWins, rng);
    // Runs decide the winner as the flags say; a tie goes to the home team.
    int hr = SumRuns(hp), vr = SumRuns(vp);
    if (homeWins ? hr < vr : vr <= hr) {
      std::vector<Showing>& loser = homeWins ? vp : hp;
      for (Showing& p : loser) p.bat.runs = 0;
      (homeWins ? hp : vp)[0].bat.runs += 1;
      hr = SumRuns(hp);
      vr = SumRuns(vp);
    }
    auto box = std::make_unique<TBoxscore>();
    box->SetRules(TRules::InitDefault());
    for (int i = 0; i < innings; ++i) {
      auto inning = std::make_unique<TInningLine>();
      inning->SetRuns(1, static_cast<std::uint8_t>(i == innings - 1 ? vr : 0));
      inning->SetRuns(2, static_cast<std::uint8_t>(i == 0 ? hr : 0));
      box->AddInning(std::move(inning));
    }
    box->SetSide(1, MakeSide(visitor, vp, org_->Number()));
    box->SetSide(2, MakeSide(home, hp, org_->Number()));
    std::string error;
    if (holdBoxscore_)
      EXPECT_TRUE(schedule->HoldBoxscore(home, day, 1, BoxscoreBytes(*box), error)) << error;
    else
      EXPECT_TRUE(schedule->SaveBoxscore(home, day, 1, BoxscoreBytes(*box), error)) << error;
    TGameResultRec rec;
    rec.SetStatus(status);
    rec.SetKind(gkNight);
    rec.SetGameOfDay(1);
    schedule->SetGameStatus(home, day, 1, status);
    schedule->GameResult(home, day, 1)->SetResultRec(rec);

    // The boxscore is in; faults meant for the apply start here.
    if (applyFault_) SetFaultPlan(*std::exchange(applyFault_, std::nullopt));
    const TApplyOutcome outcome = ApplyGameResult(*schedule, home, day, 1);
    // An incomplete apply is durable: the game counts.
    if (outcome == TApplyOutcome::applied || outcome == TApplyOutcome::incomplete) {
      if (wonLost) {
        const bool visitorWins = vr > hr;
        totals_.wonLost[visitorWins ? visitor : home].first += 1;
        totals_.wonLost[visitorWins ? home : visitor].second += 1;
      }
      // Players' statuses change with every applied game.
      CountAppearances(hp, day);
      CountAppearances(vp, day);
      if (statistics) {
        Count(home, hp);
        Count(visitor, vp);
        totals_.teamGames[home] += 1;
        totals_.teamGames[visitor] += 1;
        totals_.runsByInning[home][0] += hr;
        totals_.runsByInning[visitor][std::min(innings, 10) - 1] += vr;
      }
      lastHome_ = home;
    }
    return outcome;
  }

  // Compares everything the season should have added up to.
  void ExpectTotals() {
    for (const auto& [id, wl] : totals_.wonLost) {
      std::uint16_t w = 0, l = 0;
      Team(id)->WonLost(w, l);
      EXPECT_EQ(w, wl.first) << "wins of team " << id;
      EXPECT_EQ(l, wl.second) << "losses of team " << id;
    }
    for (const auto& [key, expected] : totals_.batting) {
      const auto [player, team] = key;
      TPlayerTotals t(org_->PlayerByNumber(static_cast<std::uint16_t>(player)), Team(team), true,
                      0, prNoRole, false, false);
      for (int c : {TOffenseTotals::kGames, TOffenseTotals::kAtBats, TOffenseTotals::kSingles,
                    TOffenseTotals::kDoubles, TOffenseTotals::kHomeRuns, TOffenseTotals::kRuns,
                    TOffenseTotals::kWalks})
        EXPECT_EQ(t.batting.c[static_cast<std::size_t>(c)], expected.c[static_cast<std::size_t>(c)])
            << "batting counter " << c << " of player " << player;
    }
    for (const auto& [key, expected] : totals_.fielding) {
      const auto [player, team, position] = key;
      TPlayerTotals t(org_->PlayerByNumber(static_cast<std::uint16_t>(player)), Team(team), false,
                      static_cast<std::uint16_t>(1u << position), prNoRole, false, false);
      EXPECT_EQ(t.fielding.c[TDefenseTotals::kGames], expected.first) << player << "@" << position;
      EXPECT_EQ(t.fielding.c[TDefenseTotals::kPutouts], expected.second) << player << "@" << position;
    }
    for (const auto& [key, expected] : totals_.pitching) {
      const auto [player, team, role] = key;
      TPlayerTotals t(org_->PlayerByNumber(static_cast<std::uint16_t>(player)), Team(team), false,
                      0, static_cast<std::uint8_t>(role), false, false);
      const auto& c = t.pitching.c;
      EXPECT_EQ((std::array<int, 5>{c[TPitchingTotals::kGames], c[TPitchingTotals::kOutsPitched],
                                    c[TPitchingTotals::kWins], c[TPitchingTotals::kLosses],
                                    c[TPitchingTotals::kSaves]}),
                expected)
          << "pitching of player " << player << " role " << role;
    }
    TStatFiles* files = org_->StatFiles();
    ASSERT_TRUE(files->OpenTeamOfP());
    for (const auto& [team, games] : totals_.teamGames) {
      std::uint8_t key[2], bytes[TTeamOfPRec::kSize];
      TTeamOfPFile::MakeKey(static_cast<std::uint16_t>(team), key);
      std::int32_t recNo = 0;
      ASSERT_EQ(files->TeamOfP()->Find(0, key, recNo, bytes, TTeamOfPRec::kSize), TKeyedFile::kfFound);
      const TTeamOfPRec rec = TTeamOfPRec::FromBytes(bytes);
      EXPECT_EQ(rec.game.c[TTeamGameTotals::kGames], games);
      for (int cell = 0; cell < 10; ++cell)
        EXPECT_EQ(rec.game.c[static_cast<std::size_t>(TTeamGameTotals::kRunsByInning + cell)],
                  totals_.runsByInning[team][static_cast<std::size_t>(cell)])
            << "team " << team << " inning cell " << cell + 1;
      EXPECT_EQ(rec.pitching[0], TPitchingTotals{});
      EXPECT_EQ(rec.pitching[3], TPitchingTotals{});
    }
    files->CloseAll();
    TPlayerStatusFile* status = StatusFile(*Schedule());
    ASSERT_NE(status, nullptr);
    for (const auto& [player, games] : totals_.appearances) {
      auto current = status->LoadStatus(org_->PlayerByNumber(player), skCurrent, false);
      ASSERT_TRUE(current);
      EXPECT_EQ(current->Record().gamesToDate, games.first) << "games of player " << player;
      EXPECT_EQ(current->Record().lastGameDay, games.second) << "last game of player " << player;
    }
  }

  // The applied flags and counts as the files hold them, read by a new run.
  struct DiskState {
    std::vector<bool> applied;
    std::map<int, int> appliedGames;  // by team, from the schedule
    std::map<int, std::pair<int, int>> wonLost;
    std::map<int, int> secondPlayerGames;  // by team
    bool operator==(const DiskState&) const = default;
  };
  DiskState ReadDiskState() {
    Reload();
    org_ = FindOrg(orgNumber_);
    DiskState state;
    if (org_ == nullptr) return state;
    for (int day = 0; day < 12; ++day) {
      bool isRef = false;
      std::int16_t n = 0;
      for (int id = 5; id <= 8; ++id) {
        const TGame* game = org_->Schedule()->GameFor(isRef, n, static_cast<std::int16_t>(id), day);
        if (game == nullptr || isRef) continue;
        const TGameResult* r = org_->Schedule()->GameResult(static_cast<std::int16_t>(id), day, 1);
        const bool applied = r != nullptr && r->Applied();
        state.applied.push_back(applied);
        state.appliedGames[game->HomeId()] += applied;
        state.appliedGames[game->VisitorId()] += applied;
      }
    }
    for (int id = 5; id <= 8; ++id) {
      std::uint16_t w = 0, l = 0;
      Team(id)->WonLost(w, l);
      state.wonLost[id] = {w, l};
    }
    for (std::int16_t id = 5; id <= 8; ++id) {
      TPlayerTotals t(org_->PlayerByNumber(PlayerOf(id, 2)), Team(id), true, 0, prNoRole, false,
                      false);
      state.secondPlayerGames[id] = t.batting.c[TOffenseTotals::kGames];
    }
    return state;
  }

  // Day 0's game applied and saved; a copy of the whole test folder.
  fs::path FirstGameAppliedAndCopied() {
    EXPECT_EQ(PlayAndApply(0), TApplyOutcome::applied);
    Schedule()->NextDay();
    Disk().SaveChanges();
    const fs::path base = dir().string() + ".base";
    fs::remove_all(base);
    fs::copy(dir(), base, fs::copy_options::recursive);
    return base;
  }

  test::SmallOrganization small_;
  TOrganization* org_ = nullptr;
  std::uint16_t orgNumber_ = 0;
  fs::path orgDir_;
  Totals totals_;
  // Installed just before the next PlayAndApply applies its game.
  std::optional<TFaultPlan> applyFault_;
  // The boxscore held for the apply's commit, as the league program does.
  bool holdBoxscore_ = false;
  std::int16_t lastHome_ = 0;
};

TEST_F(ApplyGameTest, SeasonAppliedGameByGameAddsUp) {
  for (int day = 0; day < 12; ++day) {
    // Day 4 goes twelve innings: innings 10 to 12 share the tenth cell.
    ASSERT_EQ(PlayAndApply(day, gsRegulation, day == 4 ? 12 : 9), TApplyOutcome::applied) << day;
    Schedule()->NextDay();
  }
  ExpectTotals();
  EXPECT_TRUE(org_->HasStatistics());
  // The same from the files, as the next run of the program reads them.
  const std::map<int, std::pair<int, int>> wonLost = totals_.wonLost;
  const DiskState state = ReadDiskState();
  EXPECT_EQ(state.applied, std::vector<bool>(12, true));
  EXPECT_EQ(state.wonLost, wonLost);
  EXPECT_EQ(state.secondPlayerGames, (std::map<int, int>{{5, 8}, {6, 6}, {7, 4}, {8, 6}}));
}

TEST_F(ApplyGameTest, OutcomesByFinalStatus) {
  struct Case {
    const char* name;
    std::uint8_t status;
    bool wonLost;
    bool statistics;
  };
  // Statuses 4, 6, 7 and 9 count for won-lost, 4, 6 and 7 for the
  // statistics; every one is marked applied.
  const std::vector<Case> cases = {
      {"regulation", 4, true, true},  {"suspended", 5, false, false},
      {"shortened", 6, true, true},   {"forfeited", 7, true, true},
      {"rain out", 8, false, false},  {"decided by forfeit", 9, true, false},
  };
  int day = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(PlayAndApply(day, c.status, 9, c.wonLost, c.statistics), TApplyOutcome::applied);
    const TGameResult* result = Schedule()->GameResult(lastHome_, day, 1);
    EXPECT_TRUE(result->Applied());
    Schedule()->NextDay();
    ++day;
  }
  ExpectTotals();
}

TEST_F(ApplyGameTest, AGameIsNeverAppliedTwice) {
  ASSERT_EQ(PlayAndApply(0), TApplyOutcome::applied);
  EXPECT_EQ(ApplyGameResult(*Schedule(), 5, 0, 1), TApplyOutcome::alreadyApplied);
  Schedule()->NextDay();  // applies what is not applied yet: nothing
  ExpectTotals();
}

TEST_F(ApplyGameTest, BoxscoreOfOtherTeamsIsRefused) {
  ASSERT_EQ(PlayAndApply(0), TApplyOutcome::applied);  // day 0: 6 at 5
  // Day 2 is 5 at 6; its file gets the boxscore of day 0 (6 at 5) by hand.
  const std::string day0 = Schedule()->BoxscoreName(5, 0, 1);
  const std::string day2 = Schedule()->BoxscoreName(6, 2, 1);
  fs::copy_file(day0, day2);
  TGameResultRec rec;
  rec.SetStatus(gsRegulation);
  Schedule()->SetGameStatus(6, 2, 1, gsRegulation);
  TGameResult* result = Schedule()->GameResult(6, 2, 1);
  result->SetResultRec(rec);
  EXPECT_EQ(ApplyGameResult(*Schedule(), 6, 2, 1), TApplyOutcome::refused);
  EXPECT_FALSE(result->Applied());
  ExpectTotals();
}

TEST_F(ApplyGameTest, InterLeagueFlagOnlyForTeamsOfDifferentLeagues) {
  ASSERT_EQ(PlayAndApply(0), TApplyOutcome::applied);  // Boston - New York, both AL
  EXPECT_TRUE(org_->HasStatistics());
  EXPECT_FALSE(org_->HasILStatistics());
  Schedule()->NextDay();
  ASSERT_EQ(PlayAndApply(1), TApplyOutcome::applied);  // Chicago (NL) at Oakland (AL)
  EXPECT_TRUE(org_->HasILStatistics());
}

// A disk error at write point n (and every later one) fails the apply with
// nothing changed, in memory or on the disk; with the disk well again the
// game is applied once.
TEST_F(ApplyGameTest, DiskErrorAtAnyWritePointChangesNothing) {
  ASSERT_EQ(PlayAndApply(0), TApplyOutcome::applied);
  Schedule()->NextDay();
  Disk().SaveChanges();
  int failed = 0;
  for (std::int64_t n = 1; n < 400; ++n) {
    SCOPED_TRACE("write point " + std::to_string(n));
    applyFault_ = TFaultPlan{n, true, 0, {}};
    const TApplyOutcome outcome = PlayAndApply(1);
    ClearFaultPlan();
    // Past the point where the commit is durable the game counts as
    // applied, and is counted once.
    ExpectTotals();
    if (outcome == TApplyOutcome::applied || outcome == TApplyOutcome::incomplete) break;
    ASSERT_EQ(outcome, TApplyOutcome::failed);
    EXPECT_FALSE(Schedule()->GameResult(7, 1, 1)->Applied());
    ++failed;
  }
  EXPECT_GT(failed, 12);  // the apply has that many write points before its commit is durable
  EXPECT_TRUE(Schedule()->GameResult(7, 1, 1)->Applied());
  EXPECT_EQ(ApplyGameResult(*Schedule(), 7, 1, 1), TApplyOutcome::alreadyApplied);
  ExpectTotals();
}

// A crash at write point n of an apply: the next run finds the game either
// applied whole or not at all.
TEST_F(ApplyGameTest, CrashAtAnyWritePointLeavesTheGameWholeOrUnapplied) {
  const fs::path base = FirstGameAppliedAndCopied();
  if (HasFatalFailure()) return;

  // Before and after day 1's game, as a new run reads them.
  const DiskState before = ReadDiskState();
  PlayAndApply(1);
  const DiskState after = ReadDiskState();
  ASSERT_NE(before, after);

  auto restore = [&] {
    for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(base))
      fs::copy(entry.path(), dir() / entry.path().filename(), fs::copy_options::recursive);
  };
  int stopped = 0, foundBefore = 0, foundAfter = 0;
  for (std::int64_t n = 1; n < 400; ++n) {
    SCOPED_TRACE("crash at write point " + std::to_string(n));
    restore();
    const DiskState start = ReadDiskState();
    ASSERT_EQ(start, before);
    const int code =
        test::RunStoppedChild(n, [&] { return PlayAndApply(1) == TApplyOutcome::applied; });
    const DiskState found = ReadDiskState();
    if (code == TFaultPlan::kStopExitCode) {
      ++stopped;
      EXPECT_TRUE(found == before || found == after);
      foundBefore += found == before;
      foundAfter += found == after;
      continue;
    }
    ASSERT_EQ(code, 0) << "the apply ran to its end without applying";
    EXPECT_EQ(found, after);
    break;
  }
  fs::remove_all(base);
  EXPECT_GT(stopped, 25);
  EXPECT_GT(foundBefore, 0);
  EXPECT_GT(foundAfter, 0);
}

// A final as the league program takes it: the boxscore held, the game
// applied and the organization saved; the game completes the day, so the
// day is advanced and saved again. Stopped at every write point and
// recovered, the organization's files are all as they were before the
// final, all as after the apply (the save after it has nothing left to
// write), or all as after the day's save.
TEST_F(ApplyGameTest, FinalAndSaveStoppedAnywhereLeaveTheFilesBeforeOrAfter) {
  const fs::path base = FirstGameAppliedAndCopied();
  if (HasFatalFailure()) return;
  holdBoxscore_ = true;
  using Files = std::map<std::string, std::string>;
  auto files = [&] {
    EXPECT_EQ(RecoverJournal(orgDir_.string()), 0);
    Files found;
    for (const auto& entry : fs::directory_iterator(orgDir_)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name == kJournalFileName) continue;
      EXPECT_EQ(ReadRawFile(entry.path().string(), found[name]), 0) << name;
    }
    return found;
  };
  auto restore = [&] {
    for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(base))
      fs::copy(entry.path(), dir() / entry.path().filename(), fs::copy_options::recursive);
    const Files start = files();
    // As a running program holds the organization: saved once, so that the
    // next writes are of the records and games that change.
    Reload();
    org_ = FindOrg(orgNumber_);
    org_->MarkModified();
    Disk().SaveChanges();
    EXPECT_EQ(files(), start);
    return start;
  };
  auto final = [&] {
    if (PlayAndApply(1) != TApplyOutcome::applied) return false;
    const std::int64_t applied = WritePointCount();
    Disk().SaveChanges();
    return WritePointCount() == applied;
  };
  auto road = [&] {
    if (!final()) return false;
    Schedule()->NextDay();
    Disk().SaveChanges();
    return true;
  };
  const Files before = restore();
  ASSERT_EQ(test::RunStoppedChild(0, final), 0) << "the save after the apply writes nothing";
  const Files applied = files();
  restore();
  ASSERT_EQ(test::RunStoppedChild(0, road), 0);
  const Files after = files();
  ASSERT_NE(before, applied);
  ASSERT_NE(applied, after);
  ASSERT_EQ(applied.count("T00007G1.001"), 1u) << "the boxscore lands with the game";

  std::map<const Files*, int> seen;
  int stopped = 0;
  for (std::int64_t n = 1; n < 400; ++n) {
    SCOPED_TRACE("crash at write point " + std::to_string(n));
    ASSERT_EQ(restore(), before);
    const int code = test::RunStoppedChild(n, road);
    const Files found = files();
    if (code == TFaultPlan::kStopExitCode) {
      ++stopped;
      const Files* state = found == before ? &before : found == applied ? &applied
                           : found == after ? &after : nullptr;
      EXPECT_NE(state, nullptr);
      ++seen[state];
      continue;
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(found, after);
    break;
  }
  fs::remove_all(base);
  EXPECT_GT(stopped, 3);
  EXPECT_GT(seen[&before], 0);
  EXPECT_GT(seen[&applied], 0);
  EXPECT_GT(seen[&after], 0);
}

// The files checked against each other: every team's won-lost games, and the
// games of its second player (who plays every game) in the statistics,
// match the games the schedule holds as applied.
void ExpectConsistent(const std::map<int, int>& appliedGames,
                      const std::map<int, std::pair<int, int>>& wonLost,
                      const std::map<int, std::pair<int, int>>& wonLostAtStart,
                      const std::map<int, int>& secondPlayerGames) {
  for (int id = 5; id <= 8; ++id) {
    const int games = appliedGames.count(id) ? appliedGames.at(id) : 0;
    const auto [w, l] = wonLost.at(id);
    const auto [w0, l0] = wonLostAtStart.at(id);
    EXPECT_EQ(w + l - w0 - l0, games) << "won-lost games of team " << id;
    EXPECT_EQ(secondPlayerGames.at(id), games) << "statistics games of team " << id;
  }
}

// A failing write, or a full disk, at every write point of an apply. The
// files are then read by a new run (so that recovery runs), or the program
// plays on (retrying the game, applying the next one, saving); either way
// the schedule, the won-lost records and the statistics agree, the outcome
// tells whether the game is in, and no game counts twice.
TEST_F(ApplyGameTest, FailedWriteAtAnyPointLeavesFilesThatAgree) {
  const std::map<int, std::pair<int, int>> start = totals_.wonLost;
  const fs::path base = FirstGameAppliedAndCopied();
  if (HasFatalFailure()) return;
  const Totals totalsAtBase = totals_;
  auto restore = [&] {
    Reload();
    for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(base))
      fs::copy(entry.path(), dir() / entry.path().filename(), fs::copy_options::recursive);
    Reload();
    org_ = FindOrg(orgNumber_);
    totals_ = totalsAtBase;
  };
  const DiskState before = ReadDiskState();
  struct Case {
    const char* name;
    bool fullDisk;
    bool playOn;
  };
  for (const Case c : {Case{"failing write, new run", false, false},
                       Case{"full disk, new run", true, false},
                       Case{"failing write, playing on", false, true},
                       Case{"full disk, playing on", true, true}}) {
    int failed = 0, incomplete = 0;
    bool completed = false;
    for (std::int64_t n = 1; n < 400 && !completed; ++n) {
      SCOPED_TRACE(std::string(c.name) + ", write point " + std::to_string(n));
      restore();
      applyFault_ = TFaultPlan{n, c.fullDisk, 0, {}};
      const TApplyOutcome outcome = PlayAndApply(1);
      const bool faultReached = WritePointCount() >= n;
      ClearFaultPlan();
      ASSERT_TRUE(outcome == TApplyOutcome::applied || outcome == TApplyOutcome::failed ||
                  outcome == TApplyOutcome::incomplete);
      completed = !faultReached;
      failed += outcome == TApplyOutcome::failed;
      incomplete += outcome == TApplyOutcome::incomplete;
      if (c.playOn) {
        if (outcome == TApplyOutcome::failed) {
          EXPECT_FALSE(Schedule()->GameResult(7, 1, 1)->Applied());
          ASSERT_EQ(PlayAndApply(1), TApplyOutcome::applied);
        }
        Schedule()->NextDay();
        ASSERT_EQ(PlayAndApply(2), TApplyOutcome::applied);
        Disk().SaveChanges();
        ExpectTotals();
      }
      const std::map<int, std::pair<int, int>> expectedWonLost = totals_.wonLost;
      const DiskState found = ReadDiskState();
      ExpectConsistent(found.appliedGames, found.wonLost, start, found.secondPlayerGames);
      EXPECT_EQ(found.wonLost, expectedWonLost);
      if (!c.playOn) {
        // Failed: as before; applied or incomplete: the game is in.
        EXPECT_EQ(found == before, outcome == TApplyOutcome::failed);
        EXPECT_EQ(found.applied[1], outcome != TApplyOutcome::failed);
      } else {
        EXPECT_TRUE(found.applied[1] && found.applied[2]);
      }
    }
    EXPECT_TRUE(completed) << c.name;
    EXPECT_GT(failed, 12) << c.name;
    // A full disk past the durable point cannot complete at once.
    if (c.fullDisk) {
      EXPECT_GT(incomplete, 0) << c.name;
    }
  }
  fs::remove_all(base);
}

// Unscheduled boxscores ------------------------------------------------------

class UnscheduledBoxscoreTest : public test::SeasonTest {
 protected:
  fs::path OrgDir() const { return dir() / "ORG00001"; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(OrgDir() / name, std::ios::binary) << bytes;
  }
  // A score header for visitor 2 at home 1 starting at `hour`, with its
  // boxscore when `withBoxscore`.
  std::string GmFile(int hour, bool withBoxscore) {
    TScoreHeader h;
    h.program[0] = 0xAB;
    h.visitorId = 2;
    h.homeId = 1;
    h.result.SetStatus(gsRegulation);
    h.result.SetStart(TDate{1, 5, 1990}, TTime{static_cast<std::uint8_t>(hour), 0, 0, 0});
    h.flag = withBoxscore ? 1 : 0;
    return h.Bytes() + (withBoxscore ? Boxscore() : std::string());
  }
  static std::string Boxscore() {
    auto box = std::make_unique<TBoxscore>();
    box->SetRules(TRules::InitDefault());
    for (std::int16_t team : {2, 1}) {
      auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", 1, team});
      TPlayerLineRec r;
      r.SetSlot(1);
      r.SetPosition(2);
      side->AddPlayer(TBoxscorePlayerRef{true, "S87", static_cast<std::uint16_t>(team)}, nullptr,
                      std::make_unique<TPlayerGameStatus>(), std::make_unique<TPlayerLine>(0, r));
      box->SetSide(team == 2 ? 1 : 2, std::move(side));
    }
    return BoxscoreBytes(*box);
  }
};

TEST_F(UnscheduledBoxscoreTest, OnlyNumberedGmFilesCount) {
  for (const char* name : {"GM1.BXS", "gm7.bxs", "GM12.BXS", "GMX.BXS", "GM0.BXS", "GM.BXS",
                           "GM40000.BXS", "GM3.TXT"})
    Write(name, GmFile(12, false));
  TUnscheduledBoxscores files(org.get());
  EXPECT_EQ(files.BoxscoreCount(), 3);
  EXPECT_EQ(files.HighestNumber(), 12);
  EXPECT_EQ(fs::path(files.NewBoxscoreName()).filename(), "GM13.BXS");
  EXPECT_EQ(files.BoxscoreCount(), 4);
  EXPECT_EQ(UnscheduledBoxscoreNumber("GM32766.BXS"), 32766);
  EXPECT_EQ(UnscheduledBoxscoreNumber("GM32767.BXS"), 0);
}

TEST_F(UnscheduledBoxscoreTest, ResetCountsTheFilesAgain) {
  Write("GM4.BXS", GmFile(12, false));
  EXPECT_EQ(schedule->Unscheduled().BoxscoreCount(), 1);
  schedule->ResetToUnplayed();
  fs::remove(OrgDir() / "GM4.BXS");  // as the organization's next save does
  EXPECT_EQ(schedule->Unscheduled().BoxscoreCount(), 0);
  EXPECT_EQ(fs::path(schedule->Unscheduled().NewBoxscoreName()).filename(), "GM1.BXS");
}

TEST_F(UnscheduledBoxscoreTest, ListByStartWithoutRepeatedStarts) {
  Write("GM1.BXS", GmFile(19, false));
  Write("GM2.BXS", GmFile(13, true));
  Write("GM3.BXS", GmFile(19, false));  // the start of GM1: not listed
  Write("GM4.BXS", "short");
  const TBoxscoreList list = TUnscheduledBoxscores(org.get()).UnscheduledBoxscores();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(fs::path(list.At(0).fileName).filename(), "GM2.BXS");
  EXPECT_EQ(fs::path(list.At(1).fileName).filename(), "GM1.BXS");
  EXPECT_EQ(list.At(1).homeId, 1);
  EXPECT_EQ(list.At(1).visitorId, 2);
}

TEST_F(UnscheduledBoxscoreTest, SavedThenAssignedToTheScheduledGame) {
  ASSERT_TRUE(schedule->AddGame(3, 1, 2, gkNight));
  TUnscheduledBoxscores& files = schedule->Unscheduled();
  const std::optional<TBoxscoreEntry> entry = files.SaveUnscheduled(*schedule, GmFile(20, true));
  ASSERT_TRUE(entry);
  EXPECT_EQ(fs::path(entry->fileName).filename(), "GM1.BXS");
  TGameResultRec rec;
  EXPECT_TRUE(files.ReadBoxscoreFile(rec, entry->fileName));
  EXPECT_EQ(rec.Status(), gsRegulation);

  std::string error;
  EXPECT_FALSE(files.AssignBoxscore(*schedule, 3, 3, 1, entry->fileName, error));  // no such game
  ASSERT_TRUE(files.AssignBoxscore(*schedule, 1, 3, 1, entry->fileName, error)) << error;
  EXPECT_FALSE(fs::exists(entry->fileName));
  EXPECT_EQ(files.BoxscoreCount(), 0);
  std::ifstream in(schedule->BoxscoreName(1, 3, 1), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Boxscore());

  // While the season manages injuries no unscheduled game is kept.
  TScheduleSettings settings = schedule->Settings();
  settings.SetInjuryRules(irFatigueOnly);
  schedule->ApplySettings(settings);
  EXPECT_FALSE(files.SaveUnscheduled(*schedule, GmFile(21, true)));
  EXPECT_EQ(files.BoxscoreCount(), 0);
}

}  // namespace
}  // namespace kt
