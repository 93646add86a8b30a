/*
 * Rates the lineup being edited in one pass over its ten entries, followed by formatting. The pass
 * adds up batting, speed and fielding figures; the sums and means then become words through
 * RatingWord() or numbers through AverageText().
 */
#include "draft/model/lineup_summary.h"

#include <cstdint>
#include <cstdio>

#include "data/player.h"
#include "data/player_stats.h"
#include "draft/model/lineup_entries.h"

namespace kt::draft {

// With the bounds {1, 35, 40, 50, 0, 0} a value of 38 passes b[1], stops at b[2] = 40 and gives
// w[1].
std::string RatingWord(bool hasData, double value, const std::array<double, 6>& b,
                       const std::array<const char*, 5>& w) {
  if (!hasData) return "-----";
  if (value <= b[1]) return w[0];
  for (int i = 2; i < 6; ++i)
    if (value <= b[i]) return w[i - 1];
  return "Error";
}

std::string AverageText(int count, double sum) {
  if (count <= 0) return "----";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5.3f", sum / count);
  std::string s(buf);
  // Only a leading zero is blanked, so the width stays five: 0.263 becomes " .263", while 1.000
  // keeps its 1.
  if (!s.empty() && s[0] == '0') s[0] = ' ';
  return s;
}

std::vector<TSummaryLine> BuildSummary(const TLineupEntries& entries) {
  double average = 0, slugging = 0, onBase = 0, runsCreated = 0;
  std::int16_t homeRuns = 0, stolen = 0, caught = 0, platoonRight = 0, platoonLeft = 0;
  std::int16_t infield = 0, team = 0, arms = 0, speed = 0;
  // `s` counts batters with statistics and divides the batting means; `b` counts all batters and
  // divides the speed.
  int s = 0, b = 0;
  auto add = [](std::int16_t& sum, int v) { sum = static_cast<std::int16_t>(sum + v); };
  for (int row = 1; row <= 10; ++row) {
    const TLineupSlot& e = entries.Row(row);
    if (!e.player) continue;
    const TPlayerRec& rec = e.player->Record();
    // The entry in slot 10 does not bat and adds nothing here, but its fielding still counts
    // below.
    if (e.slot != 10) {
      if (TPlayerStats* st = e.player->Stats()) {
        ++s;
        average += st->BattingAverage();
        slugging += st->Slugging();
        onBase += st->OnBase();
        runsCreated += st->RunsCreatedPer27();
        add(homeRuns, st->Batting().homeRuns);
        add(stolen, st->Batting().stolenBases);
        add(caught, st->Batting().caughtStealing);
        if (rec.bats == 0) add(platoonRight, rec.platoonValue);
        if (rec.bats == 1) add(platoonLeft, rec.platoonValue);
      }
      ++b;
      add(speed, rec.speed);
    }
    // Positions 1..6 count for both the infield and the team, 7..9 for the arms and the team; 0
    // and 10 add nothing.
    if (e.position >= 1 && e.position <= 6) {
      const int rating = e.player->FieldingRating(e.position);
      add(infield, rating);
      add(team, rating);
    } else if (e.position >= 7 && e.position <= 9) {
      add(arms, rec.arm);
      add(team, e.player->FieldingRating(e.position));
    }
  }
  const std::array<const char*, 5> defence{"Poor", "Avg", "Good", "", ""};
  const std::array<const char*, 5> rising{"Bad", "Poor", "Avg", "Good", "Excl"};
  // The words run the other way here, since a high platoon sum is bad: 12 lies in the band up to
  // 14 and gives "Poor".
  const std::array<const char*, 5> platoon{"Excl", "Good", "Avg", "Poor", "Bad"};
  const std::array<const char*, 5> pace{"V Slow", "Slow", "Avg", "Fast", "V Fast"};
  const std::array<double, 6> platoonBounds{1, 2, 6, 9, 14, 45};
  const double attempts = stolen + caught;
  // The arguments are evaluated before RatingWord() looks at its flag, so each division needs its
  // own test for zero. For the steals, 30 with 12 caught make 71.4, which is "Good".
  return {
      {"IF Defense", RatingWord(s > 0, infield, {1, 29, 34, 41, 0, 0}, defence)},
      {"Team Defense", RatingWord(s > 0, team, {1, 35, 40, 50, 0, 0}, defence)},
      {"OF Arms", RatingWord(s > 0, arms, {1, 84, 90, 96, 102, 120}, rising)},
      {"AVG", AverageText(s, average)},
      {"OBP", AverageText(s, onBase)},
      {"SLG", AverageText(s, slugging)},
      {"HR", std::to_string(homeRuns)},
      {"RC/G", RatingWord(s > 0, s > 0 ? runsCreated / s : 0, {1, 4.2, 4.7, 5.2, 5.7, 100}, rising)},
      {"Platoon vs Left", RatingWord(s > 0, platoonLeft, platoonBounds, platoon)},
      {"Platoon vs Right", RatingWord(s > 0, platoonRight, platoonBounds, platoon)},
      {"Average Speed", RatingWord(b > 0, b > 0 ? double(speed) / b : 0, {0, 7.5, 9.5, 11.5, 13.5, 20}, pace)},
      {"SB", std::to_string(stolen)},
      {"CS", std::to_string(caught)},
      {"SBP", RatingWord(b > 0, attempts > 0 ? 100.0 * stolen / attempts : 0, {0, 60, 66, 69, 72, 100}, rising)},
  };
}

}  // namespace kt::draft
