#pragma once
// The counters of a boxscore's player lines and team lines (and the
// ejections among the statuses) that the reports read and that a plain game
// does not always fill, summed over many games, with the figures that must
// agree within each side.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "season/boxscore.h"
#include "season/game_player_status.h"

namespace kt::moxal::test {

struct TLineCounter {
  const char* name;
  int offset;
  int positions;  // the lines counted, as a set of fielding positions; 0 all
};

inline constexpr int kAnyPosition = 0, kPitchers = 1 << 1, kCatchers = 1 << 2,
                     kOutfielders = (1 << 7) | (1 << 8) | (1 << 9);

inline constexpr TLineCounter kLineCounters[] = {
    {"sacrifice hits", TPlayerLineRec::kSacrificeHits, kAnyPosition},
    {"stolen bases of third", TPlayerLineRec::kStolenBases + 1, kAnyPosition},
    {"caught stealing at third", TPlayerLineRec::kCaughtStealing + 1, kAnyPosition},
    {"intentional walks", TPlayerLineRec::kIntentionalWalks, kAnyPosition},
    {"putouts by pitchers", TPlayerLineRec::kPutouts, kPitchers},
    {"assists by outfielders", TPlayerLineRec::kAssists, kOutfielders},
    {"triple plays", TPlayerLineRec::kTriplePlays, kAnyPosition},
    {"passed balls", TPlayerLineRec::kPassedBalls, kCatchers},
    {"intentional walks allowed", 65, kPitchers},
    {"sacrifice hits allowed", 66, kPitchers},
    {"wild pitches", 68, kPitchers},
    {"balks", 70, kPitchers},
    {"pickoffs", 76, kPitchers},
    {"stolen bases of third against pitchers", 80, kPitchers},
    {"offensive support", TPlayerLineRec::kOffensiveSupport, kPitchers},
};

struct TLineFlag {
  const char* name;
  std::uint16_t flag;
};

inline constexpr TLineFlag kLineFlags[] = {
    {"pinch hitters", lfPinchHitter},
    {"pinch runners", lfPinchRunner},
    {"holds", lfHold},
    {"blown saves", lfBlownSave},
    {"save opportunities", lfSaveOpportunity},
    {"complete games", lfCompleteGame},
    {"shutouts", lfShutout},
    {"games finished", lfGameFinished},
    {"quality starts", lfQualityStart},
};

struct TCounterSums {
  std::map<std::string, long> sums;  // by counter, flag, team-line and status name
  long starts = 0;                   // games started by pitchers
  std::vector<std::string> disagreements;

  // Adds one side; notes where its lines and team line disagree.
  void Add(const TBoxscoreSide& side, const std::string& where) {
    const TBoxscoreTeamLine& team = side.TeamLine();
    int support = 0, triplePlays = 0, outfieldAssists = 0;
    for (const TPlayerLine* line : team.Lines()) {
      const TPlayerLineRec& r = line->Rec();
      const int position = r.Position();
      for (const TLineCounter& c : kLineCounters)
        if (c.positions == kAnyPosition || (position > 0 && (c.positions & (1 << position))))
          sums[c.name] += r.At(c.offset);
      for (const TLineFlag& f : kLineFlags) sums[f.name] += (r.Flags() & f.flag) != 0;
      starts += position == 1 && (r.Flags() & lfStarted);
      support += r.At(TPlayerLineRec::kOffensiveSupport);
      triplePlays += r.At(TPlayerLineRec::kTriplePlays);
      if (position >= 7 && position <= 9) outfieldAssists += r.At(TPlayerLineRec::kAssists);
    }
    for (const TPlayerGameStatus* status : side.Statuses())
      sums["ejections"] += status != nullptr && status->state == psEjected;
    sums["team triple plays"] += team.bytes[7];
    sums["team outfield assists"] += team.bytes[8];
    // Every run is support for the pitcher then in the game for his side.
    if (support != team.Runs()) disagreements.push_back(where + ": offensive support is not the runs");
    if (triplePlays != 3 * team.bytes[7]) disagreements.push_back(where + ": triple plays of lines and team line");
    if (outfieldAssists != team.bytes[8]) disagreements.push_back(where + ": outfield assists of lines and team line");
  }
};

// Every counter shows, the lines agree with their team lines, and complete
// games and shutouts come as often as in a real season.
inline void ExpectEveryCounterShows(TCounterSums& counted) {
  EXPECT_TRUE(counted.disagreements.empty()) << counted.disagreements.front();
  for (const auto& c : kLineCounters) EXPECT_GT(counted.sums[c.name], 0) << c.name;
  for (const auto& f : kLineFlags) EXPECT_GT(counted.sums[f.name], 0) << f.name;
  EXPECT_GT(counted.sums["team triple plays"], 0);
  EXPECT_GT(counted.sums["team outfield assists"], 0);
  EXPECT_GT(counted.sums["ejections"], 0);
  EXPECT_GE(counted.sums["complete games"], counted.starts * 2 / 100);
  EXPECT_LE(counted.sums["complete games"], counted.starts * 15 / 100);
  EXPECT_GE(counted.sums["shutouts"], counted.starts * 3 / 1000);
  EXPECT_LE(counted.sums["shutouts"], counted.starts * 5 / 100);
}

}  // namespace kt::moxal::test
