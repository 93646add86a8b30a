/*
 * Shows that the boxscore checker accepts a game the simulation has played and reports the damage
 * done to it. A seeded sample game is played in SetUp; a table of cases then changes the boxscore,
 * the result or the expectation and looks for a phrase among the problems reported. The changes
 * are made in place, so the game is played anew before each case.
 */
#include "tools/moxal/boxscore_check.h"

#include <functional>

#include <gtest/gtest.h>

#include "season/game_player_status.h"
#include "season/rules.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/sample_teams.h"

namespace kt::moxal {
namespace {

using R = TPlayerLineRec;

class BoxscoreCheckTest : public ::testing::Test {
 protected:
  // The table test also calls this between cases. The seed stays 21, so the same game comes back,
  // and expect_ is cleared so that a player number added or removed by one case does not reach the
  // next.
  void SetUp() override {
    RulesUnitInit();
    PlayerGameStatusUnitInit();
    BoxscoreUnitInit();
    BoxscoreLinesUnitInit();
    setup_ = test::SampleGame(test::SampleSeason().organizations.at(0).schedule.games.at(11), 21);
    std::string error;
    ASSERT_TRUE(PlayGame(setup_, played_, error)) << error;
    expect_ = {};
    expect_.visitorId = setup_.visitor.ref.teamId;
    expect_.homeId = setup_.home.ref.teamId;
    // Index 1 of served is the home side, which the boxscore calls Side(2). The visitors' list
    // stays empty, and the whole boxscore must pass all the same.
    for (const TSimPlayer& p : setup_.home.players) expect_.served[1].push_back(p.number);
  }

  // The first line of the side that satisfies `pick`.
  TPlayerLine* LineOf(int side, const std::function<bool(const R&)>& pick) {
    // Null when no line fits. The cases use the result unchecked, so the sample game must contain
    // the lines they ask for.
    for (TPlayerLine* line : played_.boxscore->Side(side)->TeamLine().Lines())
      if (pick(line->Rec())) return line;
    return nullptr;
  }

  TGameSetup setup_;
  TPlayedGame played_;
  TBoxscoreExpectation expect_;
};

TEST_F(BoxscoreCheckTest, WholeBoxscorePasses) {
  EXPECT_TRUE(CheckBoxscore(*played_.boxscore, played_.result, expect_).empty());
  EXPECT_TRUE(CheckBoxscoreStream(BoxscoreBytes(*played_.boxscore), played_.result, expect_).empty());
  EXPECT_FALSE(CheckBoxscoreStream("\x40\x06", played_.result).empty()) << "not a boxscore";
}

TEST_F(BoxscoreCheckTest, EachBrokenInvariantIsFound) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* finds;
  };
  auto pitched = [](const R& r) { return r.Position() == 1; };
  auto batted = [](const R& r) { return r.Slot() >= 1 && r.Slot() <= 9 && r.Position() != 1; };
  // The cases capture these two by reference, and they stay right after a replay because the seed
  // is the same. Sides are 1 and 2, so 3 - winners is the other one.
  const int winners = played_.result.WinnerSide();
  const int losers = 3 - winners;
  const std::vector<Case> cases = {
      {"a run that is not in the team line", [&] { LineOf(1, batted)->Rec().bytes[R::kRuns]++; }, "runs"},
      {"a hit too many in the team line",
       [&] {
         auto& team = played_.boxscore->Side(2)->TeamLine();
         team.SetTotals(team.Runs(), static_cast<std::uint16_t>(team.Hits() + 1), team.Errors());
       },
       "hits"},
      {"an error nobody made",
       [&] {
         auto& team = played_.boxscore->Side(1)->TeamLine();
         team.SetTotals(team.Runs(), team.Hits(), static_cast<std::uint16_t>(team.Errors() + 1));
       },
       "errors"},
      {"a putout without an out", [&] { LineOf(2, batted)->Rec().bytes[R::kPutouts]++; }, "outs"},
      {"an out without a putout", [&] { LineOf(1, pitched)->Rec().bytes[R::kOutsPitched]++; }, "outs"},
      {"a run charged to nobody", [&] { LineOf(losers, pitched)->Rec().bytes[R::kRunsAllowed]++; },
       "runs allowed"},
      {"two winners",
       [&] {
         // Marks the pitchers of the winning side who lack the win. That needs a second pitcher on
         // that side; with one alone nothing would change and the case would fail.
         for (TPlayerLine* l : played_.boxscore->Side(winners)->TeamLine().Lines())
           if (l->Rec().Position() == 1 && !(l->Rec().Flags() & lfWin)) l->Rec().SetFlags(l->Rec().Flags() | lfWin);
       },
       "winning pitchers"},
      {"the loss with the winners",
       [&] {
         // The loss is moved, not copied: the number of losses in the game stays the same, and
         // what is wrong is the side it stands on.
         TPlayerLine* l = LineOf(losers, [](const R& r) { return (r.Flags() & lfLoss) != 0; });
         l->Rec().SetFlags(l->Rec().Flags() & ~lfLoss);
         TPlayerLine* w = LineOf(winners, [](const R& r) { return r.Position() == 1; });
         w->Rec().SetFlags(w->Rec().Flags() | lfLoss);
       },
       "losing pitchers"},
      {"a save for the losers",
       [&] {
         TPlayerLine* l = LineOf(losers, [](const R& r) { return r.Position() == 1; });
         l->Rec().SetFlags(l->Rec().Flags() | lfSave);
       },
       "save"},
      {"a decision for a batter",
       [&] {
         TPlayerLine* l = LineOf(winners, batted);
         l->Rec().SetFlags(l->Rec().Flags() | lfSave);
       },
       "did not pitch"},
      {"the result names another winner",
       [&] { played_.result.SetPitchers(9999, played_.result.LosingPitcher(), played_.result.SavingPitcher()); },
       "winning pitcher 9999"},
      {"the result's runs differ", [&] {
         TResultSide s = played_.result.Side(1);
         s.runs++;
         played_.result.SetSide(1, s);
       }, "result"},
      {"a final tie",
       [&] {
         // Both sides get 3 runs, whatever the score was. The lines keep their own runs, so other
         // problems may be reported beside the tie.
         for (int side = 1; side <= 2; ++side) {
           auto& team = played_.boxscore->Side(side)->TeamLine();
           team.SetTotals(3, team.Hits(), team.Errors());
         }
       },
       "final tie"},
      {"another home team", [&] { expect_.homeId = 999; }, "not 999"},
      {"a served player without a line", [&] { expect_.served[1].push_back(9999); },
       "no line for served player 9999"},
      {"a line for a player not served", [&] { expect_.served[1].pop_back(); }, "who was not served"},
      {"innings that disagree with the result", [&] { played_.result.SetInnings(4); }, "innings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.breakIt();
    const std::vector<std::string> problems = CheckBoxscore(*played_.boxscore, played_.result, expect_);
    // This ends the whole test at the first case that goes unnoticed, while a wrong phrase below
    // lets the remaining cases run.
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // One change can upset several checks, so the phrase may stand in any of the problems, not
    // just the first.
    for (const std::string& p : problems) found |= p.find(c.finds) != std::string::npos;
    EXPECT_TRUE(found) << problems.front();
  }
}

}  // namespace
}  // namespace kt::moxal
