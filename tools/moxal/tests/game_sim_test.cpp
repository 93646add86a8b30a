/*
 * Plays simulated games between teams of the sample season and judges them by the boxscore, the
 * result record and the setup they started from. The usual path is a setup built from a scheduled
 * game and a seed, then PlayGame, then the boxscore checker with the players the setup served. Two
 * tests play a thousand games each and look at totals; the others alter or repeat a setup and look
 * for the effect on play.
 */
#include "tools/moxal/game_sim.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/tests/line_counters.h"
#include "tools/moxal/sim_random.h"
#include "tools/moxal/tests/sample_teams.h"

namespace kt::moxal {
namespace {

using test::SampleGame;
using test::SampleSeason;
using test::SampleTeam;

class GameSimTest : public ::testing::Test {
 protected:
  // Runs once, ahead of the suite's first test, so no test depends on another one having
  // initialized the units.
  static void SetUpTestSuite() {
    RulesUnitInit();
    PlayerGameStatusUnitInit();
    BoxscoreUnitInit();
    BoxscoreLinesUnitInit();
  }

  // Takes the ids and player numbers from the setup, so that the checker compares the boxscore
  // with what went in, not with itself. Index 0 of served is the visitor and 1 the home team,
  // while Side() counts them as 1 and 2.
  static TBoxscoreExpectation Expect(const TGameSetup& setup) {
    TBoxscoreExpectation e;
    e.visitorId = setup.visitor.ref.teamId;
    e.homeId = setup.home.ref.teamId;
    for (const TSimPlayer& p : setup.visitor.players) e.served[0].push_back(p.number);
    for (const TSimPlayer& p : setup.home.players) e.served[1].push_back(p.number);
    return e;
  }
};

TEST_F(GameSimTest, ThousandGamesPassTheInvariantChecker) {
  const auto& games = SampleSeason().organizations.at(0).schedule.games;
  // Stops the test here, because the loop indexes games 0 to 999 without a bounds check.
  ASSERT_GE(games.size(), 1000u);
  int extraInnings = 0, saves = 0, homeWins = 0;
  long runs = 0;
  for (int i = 0; i < 1000; ++i) {
    // Fixed seeds 1000 to 1999, so a game named in a failure can be played again; the next test
    // uses 5000 to 5999.
    const TGameSetup setup = SampleGame(games[static_cast<std::size_t>(i)], 1000 + i);
    TPlayedGame played;
    std::string error;
    ASSERT_TRUE(PlayGame(setup, played, error)) << error;
    // The checker gets the written bytes here, which covers the writing too; the other tests hand
    // it the boxscore object.
    const std::string bytes = BoxscoreBytes(*played.boxscore);
    const std::vector<std::string> problems = CheckBoxscoreStream(bytes, played.result, Expect(setup));
    ASSERT_TRUE(problems.empty()) << "game " << i << ": " << problems.front();
    extraInnings += played.result.Innings() > 9;
    saves += played.result.SavingPitcher() != 0;
    homeWins += played.result.WinnerSide() == 2;
    runs += played.result.Side(1).runs + played.result.Side(2).runs;
  }
  // A plausible season's shape, not an exact one.
  EXPECT_GT(runs / 1000.0, 5.0);
  // The sum holds both sides, so the bounds are for the two teams together: 9000 runs in the 1000
  // games would give 9.0.
  EXPECT_LT(runs / 1000.0, 13.0);
  EXPECT_GT(extraInnings, 20);
  EXPECT_GT(saves, 100);
  EXPECT_GT(homeWins, 350);
  EXPECT_LT(homeWins, 650);
}

// Every counter of the lines and team lines that the reports read, over a
// thousand games.
TEST_F(GameSimTest, ThousandGamesFillEveryCounterTheReportsRead) {
  const auto& games = SampleSeason().organizations.at(0).schedule.games;
  test::TCounterSums counted;
  for (int i = 0; i < 1000; ++i) {
    const TGameSetup setup = SampleGame(games[static_cast<std::size_t>(i)], 5000 + i);
    TPlayedGame played;
    std::string error;
    ASSERT_TRUE(PlayGame(setup, played, error)) << error;
    ASSERT_TRUE(CheckBoxscore(*played.boxscore, played.result, Expect(setup)).empty()) << "game " << i;
    for (int side = 1; side <= 2; ++side)
      counted.Add(*played.boxscore->Side(side), "game " + std::to_string(i) + " side " + std::to_string(side));
  }
  // Sharp starters go the distance now and then, as in a real season.
  ASSERT_EQ(counted.starts, 2000);
  // Also reports the disagreements that Add noted, and scales its limits by the starts: 2000 of
  // them allow 40 to 300 complete games and 6 to 100 shutouts.
  test::ExpectEveryCounterShows(counted);
}

// The served readiness decides who plays: a worn-out starter named in the
// served lineup rests for a rested one, a worn-out catcher for the fresh
// backup, and tired relievers only come in once every fit one has pitched.
TEST_F(GameSimTest, ServedReadinessRestsTiredPlayers) {
  const auto& g = SampleSeason().organizations.at(0).schedule.games.at(0);
  // One scheduled game under 40 seeds: the choice of players must hold whatever course the play
  // takes.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TGameSetup setup = SampleGame(g, seed);
    TSimTeam& home = setup.home;
    ASSERT_TRUE(home.lineup.has_value());
    std::uint16_t ace = 0, catcher = 0;
    // Counts from 1, as the slot in a player line does; the lineup array counts from 0.
    int catcherSlot = 0;
    for (int s = 0; s < 9; ++s) {
      const TLineupSlot& slot = (*home.lineup)[static_cast<std::size_t>(s)];
      if (slot.position == 1) ace = slot.player;
      if (slot.position == 2) {
        catcher = slot.player;
        catcherSlot = s + 1;
      }
    }
    ASSERT_NE(catcher, 0);
    // With a designated hitter none of the nine batting entries is a pitcher, so the starter comes
    // from the tenth entry.
    if (ace == 0) ace = (*home.lineup)[9].player;
    std::uint16_t rested = 0;
    // Relievers are dealt in turn by the joint size of the two sets: at 0 the first is tired, at 1
    // the second is fit, at 2 the third is tired again.
    std::set<std::uint16_t> fit, tired;
    for (TSimPlayer& p : home.players) {
      TPlayerGameStatus st;
      st.hasSummary = true;
      st.summary[8] = p.number == catcher ? 4 : 2;  // Worn Out, Ready
      if (p.rec.position == 1 && p.rec.reliefGrade <= 0) {
        // Starters: the ace worn out, the first other one rested, the rest tired.
        const bool isRested = rested == 0 && p.number != ace;
        // Once set, this keeps later starters from being rested, so there is one rested starter at
        // most.
        if (isRested) rested = p.number;
        st.summary[8] = p.number == ace ? 4 : isRested ? 1 : 3;
        // The figures rank the starters the same way as the states do: 36 for the rested one, 25
        // for the tired ones, 10 for the ace.
        st.summary[22] = st.summary[24] = static_cast<std::uint8_t>(p.number == ace ? 10 : isRested ? 36 : 25);
      } else if (p.rec.position == 1) {
        // Relievers: every other one tired.
        const bool isTired = (fit.size() + tired.size()) % 2 == 0;
        (isTired ? tired : fit).insert(p.number);
        st.summary[8] = isTired ? 3 : 2;
        st.summary[22] = st.summary[26] = static_cast<std::uint8_t>(isTired ? -3 : 8);
      }
      p.status = st;
    }
    ASSERT_NE(rested, 0);
    ASSERT_GE(fit.size(), 3u);
    TPlayedGame played;
    std::string error;
    ASSERT_TRUE(PlayGame(setup, played, error)) << error;
    ASSERT_TRUE(CheckBoxscore(*played.boxscore, played.result, Expect(setup)).empty());
    EXPECT_EQ(played.result.Side(2).starter, rested);

    const TBoxscoreSide& side = *played.boxscore->Side(2);
    std::set<std::uint16_t> pitched;
    for (int i = 0; i < side.TeamLine().Lines().Count(); ++i) {
      const TPlayerLine* line = side.TeamLine().Lines().At(i);
      // Line i and player reference i belong to the same player. A negative sequence means he did
      // not appear.
      if (line->Sequence() >= 0 && line->Rec().Position() == 1) pitched.insert(side.PlayerRefs()[static_cast<std::size_t>(i)].number);
    }
    EXPECT_FALSE(pitched.count(ace));
    // The catcher's slot goes to another catcher; he does not play.
    for (int i = 0; i < side.TeamLine().Lines().Count(); ++i) {
      const TPlayerLine* line = side.TeamLine().Lines().At(i);
      const std::uint16_t number = side.PlayerRefs()[static_cast<std::size_t>(i)].number;
      if (number == catcher) {
        EXPECT_LT(line->Sequence(), 0);
      }
      // Sequence 0 is the starter of the slot; a later substitute in it may well play another
      // position.
      if (line->Sequence() == 0 && line->Rec().Slot() == catcherSlot) {
        EXPECT_EQ(line->Rec().Position(), 2);
        EXPECT_NE(number, catcher);
      }
    }
    bool tiredPitched = false, allFitPitched = true;
    for (std::uint16_t n : tired) tiredPitched |= pitched.count(n) != 0;
    for (std::uint16_t n : fit) allFitPitched &= pitched.count(n) != 0;
    // Reads as "if a tired reliever pitched, every fit one did". A game without tired relievers
    // passes, however few fit ones came in.
    EXPECT_TRUE(!tiredPitched || allFitPitched);
  }
}

TEST_F(GameSimTest, SameSeedSameGame) {
  const auto& g = SampleSeason().organizations.at(0).schedule.games.at(3);
  std::string first;
  // The order matters: the first 7 sets the reference, the second must equal it, and 8 must differ
  // from it.
  for (std::uint64_t seed : {7u, 7u, 8u}) {
    TPlayedGame played;
    std::string error;
    ASSERT_TRUE(PlayGame(SampleGame(g, seed), played, error)) << error;
    const std::string bytes = BoxscoreBytes(*played.boxscore) +
                              std::string(played.result.bytes.begin(), played.result.bytes.end());
    if (first.empty()) {
      first = bytes;
    } else if (seed == 7) {
      EXPECT_EQ(bytes, first) << "the same seed plays the same game";
    } else {
      EXPECT_NE(bytes, first) << "another seed plays another game";
    }
  }
  EXPECT_EQ(GameSeed(5, 1, 2, 3, 1), GameSeed(5, 1, 2, 3, 1));
  // Only the last argument differs, and that alone must change the seed.
  EXPECT_NE(GameSeed(5, 1, 2, 3, 1), GameSeed(5, 1, 2, 3, 2));
}

TEST_F(GameSimTest, ServedLineupIsPlayedAndOthersSitOut) {
  const auto& g = SampleSeason().organizations.at(0).schedule.games.at(0);
  TGameSetup setup = SampleGame(g, 3);
  ASSERT_TRUE(setup.home.lineup.has_value());
  TPlayedGame played;
  std::string error;
  ASSERT_TRUE(PlayGame(setup, played, error)) << error;
  const TBoxscoreSide& home = *played.boxscore->Side(2);
  const auto& slots = *setup.home.lineup;
  std::map<std::uint16_t, const TPlayerLine*> lineOf;
  for (int i = 0; i < home.TeamLine().Lines().Count(); ++i)
    lineOf[home.PlayerRefs()[static_cast<std::size_t>(i)].number] = home.TeamLine().Lines().At(i);
  for (int s = 0; s < 9; ++s) {
    // A starter who is replaced keeps his own line, so sequence 0 still holds at the end of the
    // game. at() throws, and fails the test, if a served player has no line.
    const TPlayerLine* line = lineOf.at(slots[s].player);
    EXPECT_EQ(line->Rec().Slot(), s + 1);
    EXPECT_EQ(line->Rec().Position(), slots[s].position);
    EXPECT_EQ(line->Sequence(), 0);
    EXPECT_TRUE(line->Rec().Flags() & lfStarted);
  }
  // Players who did not play: no data, a negative sequence (no appearance).
  int benched = 0;
  for (const auto& [number, line] : lineOf) {
    if (line->Sequence() >= 0) continue;
    ++benched;
    EXPECT_TRUE(line->Rec().IsEmpty()) << number;
  }
  // Without this the loop above would also pass if no one had stayed on the bench.
  EXPECT_GT(benched, 5);
}

TEST_F(GameSimTest, ShortRosterIsRefused) {
  TGameSetup setup = SampleGame(SampleSeason().organizations.at(0).schedule.games.at(0), 1);
  // Dropped so that no lineup slot can name a player cut by the resize, which leaves one fewer
  // than nine.
  setup.home.lineup.reset();
  setup.home.players.resize(8);
  TPlayedGame played;
  std::string error;
  EXPECT_FALSE(PlayGame(setup, played, error));
  EXPECT_NE(error.find("a game needs nine"), std::string::npos) << error;
}

TEST_F(GameSimTest, ChosenLineupKeepsInjuredPlayersOutAndReturnsStatuses) {
  TGameSetup setup = SampleGame(SampleSeason().organizations.at(0).schedule.games.at(0), 9);
  // Without a served lineup PlayGame has to choose one itself.
  setup.home.lineup.reset();
  // SampleGame sets this from the home team, so it is forced off for the check at the end that the
  // pitcher bats.
  setup.rules.SetDesignatedHitter(0);
  // Everyone served with a summary; the first two injured for some days.
  for (std::size_t i = 0; i < setup.home.players.size(); ++i) {
    TPlayerGameStatus st;
    st.hasSummary = true;
    st.summary[22] = 30;  // readiness
    st.summary[24] = 30;
    if (i < 2) {
      st.summary[5] = 1;
      st.summary[6] = 4;
    }
    setup.home.players[i].status = st;
  }
  TPlayedGame played;
  std::string error;
  ASSERT_TRUE(PlayGame(setup, played, error)) << error;
  const TBoxscoreSide& home = *played.boxscore->Side(2);
  // Relies on the lines keeping the order of setup.home.players, whose first two are the injured
  // ones.
  for (int i = 0; i < 2; ++i) EXPECT_LT(home.TeamLine().Lines().At(i)->Sequence(), 0) << i;
  for (int i = 0; i < home.Statuses().Count(); ++i) {
    ASSERT_NE(home.Statuses().At(i), nullptr);
    EXPECT_TRUE(home.Statuses().At(i)->hasSummary) << "the summary goes back as it was sent";
  }
  // Without the designated hitter the pitcher bats.
  bool pitcherBats = false;
  for (const TPlayerLine* line : home.TeamLine().Lines())
    pitcherBats |= line->Rec().Position() == 1 && line->Rec().Slot() >= 1 && line->Rec().Slot() <= 9;
  EXPECT_TRUE(pitcherBats);
  EXPECT_TRUE(CheckBoxscore(*played.boxscore, played.result, Expect(setup)).empty());
}

TEST_F(GameSimTest, RunningScoresComeEveryHalfInning) {
  const TGameSetup setup = SampleGame(SampleSeason().organizations.at(0).schedule.games.at(5), 4);
  std::vector<TGameResultRec> running;
  TPlayedGame played;
  std::string error;
  // The callback receives each running score while PlayGame is still at work.
  ASSERT_TRUE(PlayGame(setup, played, error, [&](const TGameResultRec& r) { running.push_back(r); }));
  // Eight innings of two halves make 16, so a nine-inning game passes even if its last inning
  // brings no running score.
  ASSERT_GE(running.size(), 16u);
  for (const TGameResultRec& r : running) EXPECT_EQ(r.Status(), gsInProgress);
  // Scores only grow, and end at or below the final.
  for (std::size_t i = 1; i < running.size(); ++i)
    for (int side = 1; side <= 2; ++side) EXPECT_GE(running[i].Side(side).runs, running[i - 1].Side(side).runs);
  // Runs scored after the last running record show only in the final, hence "at or below".
  EXPECT_LE(running.back().Side(2).runs, played.result.Side(2).runs);
  EXPECT_EQ(played.result.Status(), gsRegulation);
}

}  // namespace
}  // namespace kt::moxal
