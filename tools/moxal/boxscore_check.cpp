/*
 * Cross-checks a boxscore against itself and against its result, and gathers each disagreement as
 * a sentence instead of stopping at the first. One pass over the player lines of each side builds
 * sums and a map of pitching decisions; later passes compare these with the innings, the team
 * lines and the result. Only a missing side ends the check early. The stream form parses first and
 * then runs the same checks.
 */
#include "tools/moxal/boxscore_check.h"

#include <map>
#include <set>

namespace kt::moxal {

namespace {

using R = TPlayerLineRec;

std::string SideName(int side) { return side == 1 ? "visiting side" : "home side"; }

// Follows the chain of previous lines, because the newest line need not be the one on which he
// pitched: a pitcher who moved to another position still counts through an older line with
// position 1.
bool Pitched(const TPlayerLine* line) {
  for (const TPlayerLine* l = line; l != nullptr; l = l->Previous())
    if (l->Rec().Position() == 1) return true;
  return false;
}

// Totals of one side, taken from its player lines alone, so that they are independent evidence
// against the team line and the result.
struct TSideSums {
  int runs = 0, hits = 0, errors = 0, outsPitched = 0, putouts = 0, runsAllowed = 0;
};

}  // namespace

std::vector<std::string> CheckBoxscore(const TBoxscore& box, const TGameResultRec& result,
                                       const TBoxscoreExpectation& expect) {
  std::vector<std::string> problems;
  auto fail = [&](std::string text) { problems.push_back(std::move(text)); };

  std::string error;
  if (!CheckReportedResult(result, error)) fail(error);
  if (box.Rules() == nullptr) fail("no rules");
  if (box.LastHalf() != 1 && box.LastHalf() != 2)
    fail("last half " + std::to_string(box.LastHalf()));
  if (result.Innings() != box.InningCount())
    fail("result says " + std::to_string(result.Innings()) + " innings, the boxscore has " +
         std::to_string(box.InningCount()));
  // The code below dereferences both sides without testing them again, so this has to return and
  // not merely record the problem.
  if (box.Side(1) == nullptr || box.Side(2) == nullptr) {
    fail("a side is missing");
    return problems;
  }
  if (box.TeamOf(1) == box.TeamOf(2)) fail("both sides name team " + std::to_string(box.TeamOf(1)));
  const std::int16_t expected[2] = {expect.visitorId, expect.homeId};

  TSideSums sums[2];
  // Keyed by player number, indexed by side from 0. Only players with a win, loss or save get an
  // entry, so an empty map means that the side has no decisions.
  std::map<std::uint16_t, std::uint16_t> flagged[2];  // player -> decision flags
  for (int side = 1; side <= 2; ++side) {
    const TBoxscoreSide& s = *box.Side(side);
    const std::string name = SideName(side);
    if (expected[side - 1] != 0 && s.TeamId() != expected[side - 1])
      fail(name + " names team " + std::to_string(s.TeamId()) + ", not " +
           std::to_string(expected[side - 1]));
    const auto& refs = s.PlayerRefs();
    const auto& lines = s.TeamLine().Lines();
    // Players, lines and statuses are parallel lists read with one index, so unequal lengths make
    // the pairing meaningless. The side is then skipped and its sums stay 0, which means the
    // comparisons further down may report it as well.
    if (static_cast<int>(refs.size()) != lines.Count() ||
        static_cast<int>(refs.size()) != s.Statuses().Count()) {
      fail(name + " has " + std::to_string(refs.size()) + " players, " + std::to_string(lines.Count()) +
           " lines and " + std::to_string(s.Statuses().Count()) + " statuses");
      continue;
    }
    std::set<std::uint16_t> players;
    for (std::size_t i = 0; i < refs.size(); ++i) {
      if (!refs[i].present || refs[i].number == 0) {
        fail(name + " line " + std::to_string(i) + " has no player");
        // A line without a player is left out of the sums and of the served check.
        continue;
      }
      // insert reports false in second when the number is already in the set, which is how a
      // duplicate shows.
      if (!players.insert(refs[i].number).second)
        fail(name + " lists player " + std::to_string(refs[i].number) + " twice");
      if (s.Statuses().At(static_cast<int>(i)) == nullptr)
        fail(name + " player " + std::to_string(refs[i].number) + " has no status");
      const TPlayerLine* line = lines.At(static_cast<int>(i));
      if (line == nullptr) continue;
      const R& r = line->Rec();
      TSideSums& sum = sums[side - 1];
      sum.runs += r.At(R::kRuns);
      sum.hits += r.At(R::kSingles) + r.At(R::kDoubles) + r.At(R::kTriples) + r.At(R::kHomeRuns);
      sum.errors += r.At(R::kErrors);
      sum.outsPitched += r.At(R::kOutsPitched);
      sum.putouts += r.At(R::kPutouts);
      sum.runsAllowed += r.At(R::kRunsAllowed);
      // Masks out the other flags, such as those for starting or entering, so that only the three
      // decisions are compared later.
      const std::uint16_t decisions = r.Flags() & (lfWin | lfLoss | lfSave);
      if (decisions != 0) {
        flagged[side - 1][refs[i].number] = decisions;
        if (!Pitched(line))
          fail(name + " player " + std::to_string(refs[i].number) + " has a decision but did not pitch");
      }
    }
    if (!expect.served[side - 1].empty()) {
      // The comparison runs both ways: the first loop finds served players without a line, the
      // second finds lines of players who were not served. Using a set makes a number served twice
      // harmless.
      const std::set<std::uint16_t> served(expect.served[side - 1].begin(), expect.served[side - 1].end());
      for (std::uint16_t n : served)
        if (!players.count(n)) fail(name + " has no line for served player " + std::to_string(n));
      for (std::uint16_t n : players)
        if (!served.count(n)) fail(name + " has a line for player " + std::to_string(n) + ", who was not served");
    }
  }

  // Without an inning list both totals stay 0, so a side whose team line has runs is reported
  // below.
  int inningRuns[2] = {0, 0};
  if (box.Innings() != nullptr)
    for (const TInningLine* in : *box.Innings())
      for (int side = 1; side <= 2; ++side) inningRuns[side - 1] += in->Runs(side);

  for (int side = 1; side <= 2; ++side) {
    const std::string name = SideName(side);
    const TBoxscoreTeamLine& team = box.Side(side)->TeamLine();
    const TSideSums& sum = sums[side - 1];
    const TResultSide block = result.Side(side);
    // Records a problem only on a difference, and names both sources with their values, so the
    // message shows which two records disagree.
    auto same = [&](const char* what, int a, const char* aName, int b, const char* bName) {
      if (a != b)
        fail(name + " " + what + ": " + aName + " " + std::to_string(a) + ", " + bName + " " + std::to_string(b));
    };
    // The team line is the common reference: if it equals the player lines, the innings and the
    // result, those three also equal each other.
    same("runs", team.Runs(), "team line", sum.runs, "player lines");
    same("runs", team.Runs(), "team line", inningRuns[side - 1], "innings");
    same("runs", team.Runs(), "team line", block.runs, "result");
    same("hits", team.Hits(), "team line", sum.hits, "player lines");
    same("hits", team.Hits(), "team line", block.hits, "result");
    same("errors", team.Errors(), "team line", sum.errors, "player lines");
    same("errors", team.Errors(), "team line", block.errors, "result");
    same("outs", sum.outsPitched, "pitched", sum.putouts, "putouts");
    // 2 - side is the index of the opponent: side 1 looks at sums[1], side 2 at sums[0].
    same("runs allowed", sum.runsAllowed, "by its pitchers", sums[2 - side].runs, "scored by the other side");
  }

  const int status = result.Status();
  // Games that do not count for statistics may be tied or lack decisions, so the pitcher checks
  // apply only to counted ones.
  if (CountsForStatistics(status)) {
    const int runs1 = box.Side(1)->TeamLine().Runs(), runs2 = box.Side(2)->TeamLine().Runs();
    if (runs1 == runs2) {
      fail("a final tie, " + std::to_string(runs1) + " to " + std::to_string(runs2));
    } else {
      // From here sides are indexed from 0, as in flagged, so 1 - winners is the losing side.
      const int winners = runs1 > runs2 ? 0 : 1;
      // Lists the players of one side who carry the given flag, in ascending number order because
      // the map is sorted.
      auto holders = [&](int side, std::uint16_t f) {
        std::vector<std::uint16_t> out;
        for (const auto& [player, flags] : flagged[side])
          if (flags & f) out.push_back(player);
        return out;
      };
      const auto wins = holders(winners, lfWin), wrongWins = holders(1 - winners, lfWin);
      const auto losses = holders(1 - winners, lfLoss), wrongLosses = holders(winners, lfLoss);
      const auto saves = holders(winners, lfSave), wrongSaves = holders(1 - winners, lfSave);
      // The flag must occur once on the winning side and nowhere on the other. One win on each
      // side fails here with a count of 2.
      if (wins.size() != 1 || !wrongWins.empty())
        fail(std::to_string(wins.size() + wrongWins.size()) + " winning pitchers, not one of the winners");
      if (losses.size() != 1 || !wrongLosses.empty())
        fail(std::to_string(losses.size() + wrongLosses.size()) + " losing pitchers, not one of the losers");
      if (saves.size() > 1 || !wrongSaves.empty()) fail("more than one save, or a save for the losers");
      if (wins.size() == 1 && saves.size() == 1 && wins[0] == saves[0]) fail("the winner also has the save");
      // Compared only when the lines name a single winner; otherwise there is no one number to
      // hold against the result.
      if (wins.size() == 1 && result.WinningPitcher() != wins[0])
        fail("result names winning pitcher " + std::to_string(result.WinningPitcher()) + ", the lines " +
             std::to_string(wins[0]));
      if (losses.size() == 1 && result.LosingPitcher() != losses[0])
        fail("result names losing pitcher " + std::to_string(result.LosingPitcher()) + ", the lines " +
             std::to_string(losses[0]));
      // A save is optional, and 0 stands for none, so a result that names a saving pitcher no line
      // supports is reported too.
      const std::uint16_t save = saves.size() == 1 ? saves[0] : 0;
      if (result.SavingPitcher() != save)
        fail("result names saving pitcher " + std::to_string(result.SavingPitcher()) + ", the lines " +
             std::to_string(save));
    }
  }
  return problems;
}

std::vector<std::string> CheckBoxscoreStream(std::string_view data, const TGameResultRec& result,
                                             const TBoxscoreExpectation& expect) {
  std::string error;
  std::unique_ptr<TBoxscore> box = ParseBoxscore(data, nullptr, error);
  // A parse failure is returned as the only problem, since there is no boxscore left to check.
  if (!box) return {"the boxscore stream does not parse: " + error};
  return CheckBoxscore(*box, result, expect);
}

}  // namespace kt::moxal
