/*
 * Estimates how fit a player is from day to day, using fixed tables and one status record per
 * player. InitialPlayerStatus derives the record's role and expected workload from statistics.
 * Before a game, ConditionSummary reads the record, works out rest and either a pitcher's
 * readiness or a batter's usage ratio, and turns the resulting fatigue code into rating changes.
 * After the game, UpdateAfterGame needs that same summary, because it holds the state before play,
 * and writes the record that the next summary starts from. Calling it twice for one game would
 * count the game twice.
 */
#include "season/condition_model.h"

// Fractions are computed in double; values kept between steps are rounded to
// Real48, as the stored model holds them, and so are the constants they are
// compared with: a ratio exactly on a boundary (310 / 100 against 3.1) meets
// it. nearest() rounds half to even.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "data/player.h"
#include "data/player_stats.h"
#include "platform/real48.h"

namespace kt {
namespace {

// Readiness points regained per day of rest, by recovery row and injury rating. A higher rating
// recovers more slowly: in row 1, rating 0 regains 11 a day and rating 5 only 6.
constexpr std::array<std::array<int, 6>, 4> kRecovery = {{
    {0, 0, 0, 0, 0, 0},
    {11, 10, 9, 8, 7, 6},
    {7, 6, 5, 4, 3, 2},
    {7, 6, 5, 4, 3, 2},
}};

// Indexed by role: the highest sum of rest points a player can collect before RestedTooLong
// reports him. The order must follow the role numbers.
constexpr std::array<int, kRoleCount> kRestLimit = {0, 12, 11, 10, 7, 5, 4, 5, 5, 5};

// Upper bounds of the usage ratio, by season tier and then by fatigue band. They tighten as the
// season goes on. In the fourth row the last two bounds are equal, so the bushed band is empty
// there.
constexpr std::array<std::array<double, 4>, 5> kUsageThreshold = {{
    {1.05, 1.20, 1.35, 1.50},
    {1.05, 1.15, 1.25, 1.40},
    {1.05, 1.10, 1.20, 1.30},
    {1.00, 1.05, 1.20, 1.20},
    {0.98, 1.00, 1.05, 1.10},
}};

// [batter][tier][draw]
constexpr std::array<std::array<std::array<std::uint8_t, 10>, 5>, 2> kInjuryOutcome = {{
    {{
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {4, 4, 3, 3, 2, 2, 1, 1, 0, 0},
        {5, 4, 4, 3, 3, 3, 2, 2, 2, 2},
    }},
    {{
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 2, 2, 0, 0, 0, 0, 0, 0, 0},
        {3, 2, 2, 2, 2, 0, 0, 0, 0, 0},
        {3, 3, 2, 2, 2, 2, 0, 0, 0, 0},
        {4, 3, 3, 2, 2, 2, 2, 2, 0, 0},
    }},
}};

// Rows 2 to 9.
constexpr std::array<std::array<std::uint8_t, 20>, 8> kInjuryLength = {{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4},
    {5, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 9, 10, 10},
    {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 26, 28, 30, 32, 34, 36, 40},
    {30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110, 115, 120, 125},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 8, 10},
    {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40},
}};

// Indexed by position 1 to 7, less one.
constexpr std::array<int, 7> kDefaultFielding = {1, 5, 2, 5, 3, 6, 1};

double R48(double x) { return Real48::FromDouble(x).ToDouble(); }

// The clamp comes before the cast because converting a double outside the int range is undefined;
// it also covers infinities. A tie such as 2.5 becomes 2.
int Nearest(double x) {
  if (!(x == x)) return 0;  // NaN
  x = std::clamp(x, -1.0e9, 1.0e9);
  return static_cast<int>(std::nearbyint(x));
}

// These three saturate at the limits of the target type instead of wrapping, so a counter that
// reaches 32767 stays there.
std::int16_t Word(long v) { return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767)); }
std::int8_t SignedByte(int v) { return static_cast<std::int8_t>(std::clamp(v, -128, 127)); }
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The change that keeps base + change within lo..hi.
int Limit(int change, int base, int lo, int hi) { return std::clamp(base + change, lo, hi) - base; }

// Pitchers of class 2 or 3 recover according to how they last pitched. Class 1, and those with no
// pitching role recorded yet, use the class itself as the row.
int RecoveryRow(int pitcherClass, const TPlayerStatusRec& rec) {
  if ((pitcherClass == 2 || pitcherClass == 3) && rec.lastPitchingRole != lpNone)
    return rec.lastPitchingRole;
  return pitcherClass;
}

}  // namespace

int RecoveryPerDay(int row, int injuryRating) {
  return kRecovery[std::clamp(row, 0, 3)][std::clamp(injuryRating, 0, 5)];
}

int RestLimit(int role) { return kRestLimit[std::clamp(role, 0, kRoleCount - 1)]; }

double BatterUsageThreshold(int tier, int column) {
  return R48(kUsageThreshold[std::clamp(tier, 0, 4)][std::clamp(column, 0, 3)]);
}

// Returns 0 for no effect, 1 for lost readiness and 2 or more for an injury. The batter rows hold
// no 1, so that outcome is reached only with batter false. For a pitcher in tier 2, draw 0 gives
// 2, draws 1 to 3 give 1, and the rest give 0.
int RandomInjuryOutcome(bool batter, int tier, int draw) {
  return kInjuryOutcome[batter ? 1 : 0][std::clamp(tier, 0, 4)][std::clamp(draw, 0, 9)];
}

// Length in days. The table starts at row 2 because outcomes 0 and 1 have no length; row 3 with
// draw 9 gives 7 days.
int InjuryLength(int row, int draw) {
  return kInjuryLength[std::clamp(row, 2, 9) - 2][std::clamp(draw, 0, 19)];
}

int DefaultFieldingRating(int position) { return kDefaultFielding[std::clamp(position, 1, 7) - 1]; }

// A negative count fails all the range tests and lands in the last tier, together with counts
// above 80.
int SeasonTier(int teamGames) {
  if (teamGames >= 0 && teamGames <= 10) return 0;
  if (teamGames >= 11 && teamGames <= 20) return 1;
  if (teamGames >= 21 && teamGames <= 40) return 2;
  if (teamGames >= 41 && teamGames <= 80) return 3;
  return 4;
}

// Initial record ---------------------------------------------------------------

void InitialPlayerStatus(const TPlayer& player, int gamesBasis, TPlayerStatusRec& rec) {
  InitialPlayerStatus(player, player.Stats(), gamesBasis, rec);
}

// Rebuilds the record from scratch, so earlier history is lost. Without statistics it keeps only
// the number, kind and injury rating, with no role. The games basis is raised to at least
// kMinGamesBasis before anything is divided by it.
void InitialPlayerStatus(const TPlayer& player, const TPlayerStats* stats, int gamesBasis,
                         TPlayerStatusRec& rec) {
  const TPlayerRec& r = player.Record();
  rec = TPlayerStatusRec{};
  rec.player = player.Number();
  rec.kind = skInitial;
  rec.role = prNone;
  rec.injuryRating = r.injury;
  if (stats == nullptr) return;
  const int g = std::max(gamesBasis, kMinGamesBasis);

  if (r.position == 1) {
    const int pitcherClass = player.PitcherKind();
    int role = prSpotStarter;
    // Pitching figures are used only when the batting record points to them; otherwise the role
    // stays spot starter until the class check below.
    if (stats->Batting().pitchRecord != 0) {
      const TPStatRec& p = stats->Pitching();
      const int gs = p.gamesStarted;
      const int games = p.gamesPitched;
      const double startShare = R48(double(gs) / std::max(1, games));
      const double startRate = R48(double(gs) / g);
      const int relief = games - gs;
      double reliefInnings = 0, closeShare = 0, reliefRate = 0;
      if (relief > 0) {
        // Charges 15 outs, five innings, to each start and spreads the rest over the relief games.
        // With 30 games, 10 starts and 270 outs, 120 outs remain for 20 games, which is 2.0
        // innings each and makes a long reliever.
        reliefInnings = R48(double(std::max(0, p.outsPitched - 15 * gs)) / (3.0 * relief));
        closeShare = R48(double(p.losses + p.saves) / relief);
        reliefRate = R48(double(relief) / g);
      }
      // Exactly half of the games as starts is not enough. With a basis of 162, 20 starts give
      // 0.123 and a regular starter, while 19 give 0.117 and a spot starter.
      if (r.startGrade > 0 && startShare > R48(0.5))
        role = startRate > R48(0.12) ? prStarter : prSpotStarter;
      else if (reliefInnings > R48(1.5))
        role = prLongReliever;
      else if (closeShare > R48(0.38) && reliefRate > R48(0.2))
        role = prStopper;
      else
        role = prShortReliever;
    }
    // Brings the role into line with the pitcher class: classes 2 and 3 do not keep a starting
    // role, and class 1 does not keep a relief role.
    if ((role == prStarter || role == prSpotStarter) && (pitcherClass == 2 || pitcherClass == 3))
      role = prLongReliever;
    else if (IsPitcherRole(role) && role >= prLongReliever && pitcherClass == 1)
      role = prSpotStarter;
    rec.role = static_cast<std::uint8_t>(role);
    // Both figures get the same value, so a new pitcher begins fully rested.
    rec.maxReadiness = player.DurabilityValue();
    rec.lastReadiness = player.DurabilityValue();
    return;
  }

  const TNStatRec& b = stats->Batting();
  // The larger of the two game counts is used, and at least 1 so that the division below is
  // defined.
  const int s = std::max({1, int(b.gamesPlayed), int(b.fieldGames)});
  const long pa = long(b.atBats) + b.walks + b.hitByPitch;
  const double perGame = R48(double(pa) / s);
  // Positions 4, 5 and 6 count one each, while 3 and 7 together count at most one. The highest
  // total is therefore 4, and 3 is enough for a utility role.
  int versatility = 0;
  for (int pos = 4; pos <= 6; ++pos)
    if (r.FieldingAt(pos) > 0) ++versatility;
  if (r.FieldingAt(3) > 0 || r.FieldingAt(7) > 0) ++versatility;
  // Hits already include every extra-base hit once, so only the additional bases are added. 100
  // hits with 20 doubles, 5 triples and 10 home runs make 160 bases.
  const double slg =
      b.atBats > 0
          ? R48(double(long(b.hits) + b.doubles + 2L * b.triples + 3L * b.homeRuns) / b.atBats)
          : 0.0;
  const double obp = pa > 0 ? R48(double(long(b.hits) + b.walks + b.hitByPitch) / pa) : 0.0;

  // Constants are held as the ratios are, so exact ratios meet them.
  const double regularPerGame = R48(3.1);
  // The tests run from most to least playing time and the first match wins. The game limits use
  // integer division: with a basis of 162, 121 games make a regular outright, and 81 do so only at
  // 3.1 or more plate appearances per game.
  int role;
  if (s >= (3 * g) / 4 || (s >= g / 2 && perGame >= regularPerGame))
    role = prRegular;
  else if (versatility >= 3)
    role = prUtility;
  else if (r.platoonValue >= 3)
    role = ((s >= g / 3 && perGame >= regularPerGame) || (s >= g / 2 && perGame >= R48(2.0)))
               ? prPlatoon
               : prPartTime;
  else
    role = prPartTime;

  static constexpr double kRoleUsage[] = {1.05, 1.2, 1.4, 1.1};  // roles 6-9
  // The lower of the share of games and the share of plate appearances, at 4.3 per game, is scaled
  // by role. A regular with 150 of 162 games and 600 plate appearances gets 600 / 696.6 * 1.05,
  // about 0.904. The index needs the batter roles to be numbered consecutively from prRegular.
  double usage = R48(std::min(double(s) / g, double(pa) / (4.3 * g)) * kRoleUsage[role - prRegular]);
  // When slugging and on-base average together are below 0.6, usage is raised to at least 0.93.
  if (R48(slg + obp) < R48(0.6)) usage = R48(std::max(R48(0.93), usage));

  // Stays 100 unless a regular with many plate appearances per game missed a good part of the
  // season. It then holds the percentage of games played: 100 of 162 gives 62.
  int seasonFactor = 100;
  if (role == prRegular && s >= g / 3 && s <= (3 * g) / 4 && perGame >= R48(3.4))
    seasonFactor = Nearest(100.0 * s / g);
  seasonFactor = std::max(seasonFactor, 1);

  rec.role = static_cast<std::uint8_t>(role);
  rec.seasonFactor = Word(seasonFactor);
  // Dividing by the season factor turns usage over the whole season into usage while available. At
  // a factor of 62, a usage of 0.603 becomes a rating of about 972. The cap of 1000 matches the
  // scale used in ConditionSummary.
  rec.playRating = Word(std::min(1000, Nearest(usage * 1000.0 / (seasonFactor / 100.0))));
}

// Steps ------------------------------------------------------------------------

std::int16_t DaysUntilAvailable(int day, const TPlayerStatusRec& rec) {
  // Answers -1 for no injury and 0 for one whose time is up. ConditionSummary treats both as
  // available.
  if (rec.injuryKind == ikNone) return -1;
  return Word(std::max(0, std::max<int>(rec.availableDay, day) - day));
}

// Skips entry 0, the oldest, which the next update shifts out. The sum must exceed the limit: role
// 6 tolerates 4 points and is rested too long at 5.
bool RestedTooLong(const TPlayerStatusRec& rec) {
  int sum = 0;
  for (int i = 1; i < TPlayerStatusRec::kHistory; ++i) sum += rec.rest[i];
  return sum > RestLimit(rec.role);
}

// Covers the same window as RestedTooLong. UpdateAfterGame calls it after storing the new points,
// so the game just played counts.
int RecentFatiguePoints(const TPlayerStatusRec& rec) {
  int sum = 0;
  for (int i = 1; i < TPlayerStatusRec::kHistory; ++i) sum += rec.fatigue[i];
  return sum;
}

int PitcherReadiness(int pitcherClass, int daysRest, const TPlayerStatusRec& rec) {
  // No earlier game means full readiness, whatever the last value was.
  if (daysRest == kNeverRested) return rec.maxReadiness;
  // Rest only adds to the readiness left after the last outing. Class 1 with injury rating 0 gains
  // 44 points in four days, so a value of 5 becomes 49 before the cap at the maximum.
  const long gained = long(RecoveryPerDay(RecoveryRow(pitcherClass, rec), rec.injuryRating)) *
                      std::max(0, daysRest);
  return static_cast<int>(std::max<long>(
      kReadinessFloor, std::min<long>(rec.maxReadiness, rec.lastReadiness + gained)));
}

std::uint8_t PitcherFatigueCode(int pitcherClass, int readiness, const TPlayerStatusRec& rec) {
  // Tested first, so too much rest outweighs any readiness, even for a class that otherwise has no
  // code.
  if (RestedTooLong(rec)) return fcItchy;
  switch (pitcherClass) {
    case 1:
      if (readiness <= 19) return fcWornOut;
      if (readiness <= 29) return fcTired;
      if (readiness <= 32) return fcReady;
      return fcRested;
    case 2:
    case 3:
      if (readiness <= -6) return fcWornOut;
      if (readiness <= 0) return fcTired;
      if (readiness <= 9) return fcReady;
      return fcRested;
    default:
      return fcNone;
  }
}

int PitcherGradeChange(int pitcherClass, int readiness, bool relief) {
  if (pitcherClass < 1 || pitcherClass > 3) return 0;
  // In relief, classes 2 and 3 have a single step instead of the scale below.
  if (relief && pitcherClass != 1) return readiness <= 0 ? -5 : 0;
  // Moves the starting readiness of classes 2 and 3 onto the scale of class 1. A class 3 starter
  // at 5 counts as 25 and loses 5 grade points. ConditionSummary adds the same 14 and 20 when it
  // reports starting readiness, so the two must change together.
  int x = readiness;
  if (pitcherClass == 2) x += 14;
  if (pitcherClass == 3) x += 20;
  if (x < 10) return -25;
  if (x < 20) return -15;
  if (x < 30) return -5;
  return 0;
}

std::uint8_t BatterFatigueCode(int teamGames, double ratio, int remaining,
                               const TPlayerStatusRec& rec) {
  // A batter with no games left to give is worn out, however low his recent usage is.
  if (remaining == 0) return fcWornOut;
  ratio = R48(ratio);  // held as the thresholds are
  const int tier = SeasonTier(teamGames);
  // Only the two lowest bands can become itchy. After 30 team games a ratio of 1.05 is ready, 1.10
  // available and 1.20 tired, because a value on the boundary belongs to the lower band.
  if (ratio <= BatterUsageThreshold(tier, 0)) return RestedTooLong(rec) ? fcItchy : fcReady;
  if (ratio <= BatterUsageThreshold(tier, 1)) return RestedTooLong(rec) ? fcItchy : fcAvailable;
  if (ratio <= BatterUsageThreshold(tier, 2)) return fcTired;
  if (ratio <= BatterUsageThreshold(tier, 3)) return fcBushed;
  return fcWornOut;
}

// Before a game ----------------------------------------------------------------

void ConditionSummary(TConditionSummary& out, const TPlayer& player, int day, int teamGames,
                      int seasonGames, const TPlayerStatusRec& rec, TRandomSource& random) {
  const TPlayerRec& r = player.Record();
  out = TConditionSummary{};
  out.role = rec.role;
  out.gamesToDate = rec.gamesToDate;

  // The last game day decides between three cases: never played, a day in the future that marks an
  // absence, and a normal past day. The record itself is not changed.
  int daysOfRest;
  int untilAvailable;
  std::uint8_t injury = rec.injuryKind;
  if (rec.lastGameDay == kStatusNone) {
    daysOfRest = kNeverRested;
    untilAvailable = DaysUntilAvailable(day, rec);
  } else if (rec.lastGameDay > day) {
    // A personal absence until the last game day.
    daysOfRest = 0;
    injury = ikPersonal;
    untilAvailable = rec.lastGameDay - day;
  } else {
    // Below 32767, which means never played.
    daysOfRest = std::min(kNeverRested - 1, std::max(0, day - rec.lastGameDay - 1));
    untilAvailable = DaysUntilAvailable(day, rec);
  }
  // An injury that has run out is reported as none. UpdateAfterGame relies on this to clear the
  // stored injury.
  if (untilAvailable <= 0) {
    injury = ikNone;
    untilAvailable = -1;
  }
  out.daysOfRest = Word(daysOfRest);
  out.injuryKind = injury;
  out.daysUntilAvailable = Word(untilAvailable);
  out.fatigue = fcNone;
  const int pitcherClass = player.PitcherKind();
  out.pitcherClass = static_cast<std::uint8_t>(pitcherClass);

  if (IsBatterRole(rec.role)) {
    // The rating is a divisor below, so a stored 0 is replaced by 1.
    const int playRating = std::max<int>(1, rec.playRating);
    int usage = 0;
    if (teamGames > 0) {
      // Through the first 20 team games one extra game goes into the divisor, which damps early
      // usage. Playing 5 of 5 games gives 833 instead of 1000. The lower of the game and plate
      // appearance shares is used, as in the initial rating.
      const int b1 = teamGames <= 20 ? teamGames + 1 : teamGames;
      usage = std::min(Nearest(double(rec.gamesToDate) / b1 * 1000.0),
                       Nearest(double(rec.workload) / 4.3 / teamGames * 1000.0));
    }
    usage = std::clamp(usage, 0, 1000);
    const int factor = rec.seasonFactor;
    int remaining;
    if (seasonGames <= 0) {
      remaining = 1000;  // no season to use up
    } else if (factor >= 100) {
      // The games are held one short of the season, so a full-season player is not worn out by
      // this figure alone: 162 of 162 games still leaves 6.
      remaining = Nearest(
          (1.0 - double(std::min<int>(rec.gamesToDate, seasonGames - 1)) / seasonGames) * 1000.0);
    } else if (factor <= 0) {
      remaining = 0;  // not expected to be available at all
    } else {
      // Here the allowance can run out. A factor of 62 over 162 games allows 100.44 games, so 100
      // games leave 4, and 101 give a negative value that is clamped to 0.
      remaining = Nearest(
          (1.0 - double(rec.gamesToDate) / (seasonGames * (factor / 100.0))) * 1000.0);
    }
    remaining = std::clamp(remaining, 0, 1000);
    out.SetPlayRating(Word(playRating));
    out.SetUsage(Word(usage));
    out.SetSeasonFactor(rec.seasonFactor);
    out.SetRemaining(Word(remaining));
    out.fatigue =
        BatterFatigueCode(teamGames, R48(double(usage) / playRating), remaining, rec);
  } else {
    const int readiness = PitcherReadiness(pitcherClass, daysOfRest, rec);
    out.SetReadiness(SignedByte(readiness));
    out.SetMaxReadiness(Byte(rec.maxReadiness));
    out.fatigue = PitcherFatigueCode(pitcherClass, readiness, rec);
    int startChange = 0, reliefChange = 0;
    switch (pitcherClass) {
      case 1:
        startChange = PitcherGradeChange(1, readiness, false);
        reliefChange = PitcherGradeChange(1, readiness, true);
        out.SetStartingReadiness(SignedByte(readiness));
        out.SetReliefReadiness(SignedByte(readiness));
        // Both against the starting grade, the only one he has.
        startChange = Limit(startChange, r.startGrade, 1, 30);
        reliefChange = Limit(reliefChange, r.startGrade, 1, 30);
        break;
      case 2:
        // Limit cuts the change so that the resulting grade stays within 1 to 30. A relief grade
        // of 4 with a change of -5 gets -3. The starting change of this class stays 0.
        reliefChange = Limit(PitcherGradeChange(2, readiness, true), r.reliefGrade, 1, 30);
        out.SetStartingReadiness(SignedByte(readiness + 14));
        out.SetReliefReadiness(SignedByte(readiness));
        break;
      case 3:
        startChange = Limit(PitcherGradeChange(3, readiness, false), r.startGrade, 1, 30);
        reliefChange = Limit(PitcherGradeChange(3, readiness, true), r.reliefGrade, 1, 30);
        out.SetStartingReadiness(SignedByte(readiness + 20));
        out.SetReliefReadiness(SignedByte(readiness));
        break;
      default:
        break;
    }
    out.SetStartingGradeChange(SignedByte(startChange));
    out.SetReliefGradeChange(SignedByte(reliefChange));
  }

  // Draws in this order: catcher throwing, passed ball, arm, speed, severity.
  int throwing = 0, passedBall = 0;
  // Only the itchy state draws random numbers; the other states use fixed changes. An itchy
  // catcher takes five draws in all and any other itchy player three, so adding or moving a draw
  // shifts every later result of the same source.
  if (r.position == 2) {
    switch (out.fatigue) {
      case fcItchy:
        throwing = random.Random(3) - 1;
        passedBall = random.Random(2);
        break;
      case fcTired:
        throwing = -2;
        passedBall = 1;
        break;
      case fcBushed:
        throwing = -4;
        passedBall = 1;
        break;
      case fcWornOut:
        throwing = -6;
        passedBall = 2;
        break;
      default:
        break;
    }
  }
  out.catcherThrowChange = SignedByte(Limit(throwing, r.catcherThrow, -4, 6));
  out.passedBallChange = SignedByte(Limit(passedBall, r.passedBall, 0, 3));

  int arm = 0, speed = 0, severity = 0;
  switch (out.fatigue) {
    case fcItchy:
      arm = random.Random(5) - 2;
      speed = random.Random(5) - 2;
      severity = random.Random(3);
      break;
    case fcTired:
      arm = -4;
      speed = -3;
      severity = 4;
      break;
    case fcBushed:
      arm = -6;
      speed = -6;
      severity = 8;
      break;
    case fcWornOut:
      arm = -8;
      speed = -8;
      for (int pos = 1; pos <= 7; ++pos) {
        const int rating = r.FieldingAt(pos);
        if (rating > 0)
          out.fieldingChange[pos - 1] = SignedByte(std::max(DefaultFieldingRating(pos) - rating, -1));
      }
      severity = 15;
      break;
    default:
      break;
  }
  // The changes are stored already limited, so adding them to the ratings cannot leave the range.
  // An arm of 3 with a change of -8 gets -3.
  out.armChange = SignedByte(Limit(arm, r.arm, 0, 99));
  out.speedChange = SignedByte(Limit(speed, r.speed, 0, 20));
  out.severity = Byte(severity);
}

// After a game -----------------------------------------------------------------

void UpdateAfterGame(int segment, const TPlayer& player, const TConditionSummary& summary,
                     const TGameAppearance* line, int day, int rules, int state,
                     int injuryDays, TPlayerStatusRec& rec, TRandomSource& random) {
  constexpr int newest = TPlayerStatusRec::kHistory - 1;
  // Both histories move one entry towards the front on every call, whether or not he played, and
  // the last entry describes this game.
  std::copy(rec.fatigue.begin() + 1, rec.fatigue.end(), rec.fatigue.begin());
  std::copy(rec.rest.begin() + 1, rec.rest.end(), rec.rest.begin());
  rec.fatigue[newest] = 0;
  rec.rest[newest] = 0;

  // A line with a negative sequence counts as not having played, just like no line at all.
  const bool appeared = line != nullptr && line->sequence >= 0;
  if (appeared) {
    rec.lastGameDay = Word(day);
    rec.gamesToDate = Word(long(rec.gamesToDate) + 1);
    rec.gamesInARow = Word(long(rec.gamesInARow) + 1);
    rec.daysWithoutGame = 0;
    // The sum is formed in a wider type and capped at the largest 32-bit value, so the workload
    // cannot overflow.
    const long added = long(line->atBats) + line->walks + line->hitByPitch;
    rec.workload = static_cast<std::int32_t>(
        std::min<long long>(0x7FFFFFFFLL, static_cast<long long>(rec.workload) + added));

    if (IsPitcherRole(rec.role) && line->pitched) {
      const bool started = line->startingPosition == 1;
      rec.lastPitchingRole = started ? lpStarted : lpRelieved;
      const int bf = line->battersFaced;
      const int pitcherClass = player.PitcherKind();
      if (pitcherClass == 1) {
        // Readiness falls by one point per batter faced, starting from the value before the game.
        // A class 1 pitcher at 35 who faces 27 batters is left with 8.
        const int before = started ? summary.StartingReadiness() : summary.ReliefReadiness();
        rec.lastReadiness = Word(std::max<int>(kReadinessFloor, before - bf));
      } else if (pitcherClass == 2 || pitcherClass == 3) {
        if (!started) {
          rec.lastReadiness = Word(std::max<int>(kReadinessFloor, summary.ReliefReadiness() - bf));
        } else {
          // A starter of class 2 or 3 who exceeds his starting readiness by four or more batters
          // pays for the excess twice. Class 3 at 10 has a starting readiness of 30: 27 batters
          // leave -17, while 36 are six over and leave -32, both before the floor applies.
          const int over = bf - summary.StartingReadiness();
          const int extra = over >= 4 ? over : 0;
          rec.lastReadiness =
              Word(std::max<int>(kReadinessFloor, summary.Readiness() - bf - extra));
        }
      }
      int points = 0;
      switch (summary.fatigue) {
        case fcReady: points = 1; break;
        case fcTired: points = 5; break;
        case fcWornOut: points = 20; break;
        default: break;
      }
      if (line->runsAllowed > (started ? 7 : 5)) points += 10;
      // Only complete innings beyond eleven count: 35 outs add nothing, 36 add 4 and 39 add 8.
      if (line->outsPitched > 33) points += 4 * ((line->outsPitched - 33) / 3);
      rec.fatigue[newest] = Byte(points);
    } else if (IsBatterRole(rec.role)) {
      int points = 0;
      switch (summary.fatigue) {
        case fcItchy: points = 2; break;
        case fcAvailable: points = 1; break;
        case fcTired: points = 4; break;
        case fcBushed: points = 7; break;
        case fcWornOut: points = 10; break;
        default: break;
      }
      rec.fatigue[newest] = Byte(points);
    }
    // Playing wipes the whole rest history, so a player must sit out again before he can become
    // itchy.
    rec.rest.fill(0);
  } else {
    // Sitting out ends the run of games and adds rest points only for players who were already
    // fresh. Tired ones get none, so their recovery does not count towards being itchy.
    rec.gamesInARow = 0;
    rec.daysWithoutGame = Word(long(rec.daysWithoutGame) + 1);
    switch (summary.fatigue) {
      case fcItchy:
      case fcRested: rec.rest[newest] = 2; break;
      case fcReady:
      case fcAvailable: rec.rest[newest] = 1; break;
      default: break;
    }
  }

  // If the summary still shows an injury or absence, the stored values remain as they are.
  if (summary.injuryKind == ikNone) {
    // An injury that has run out is cleared.
    rec.injuryKind = ikNone;
    rec.injuryLength = 0;
    rec.availableDay = kStatusNone;
  }

  if ((rules == irGameInjuries || rules == irAllInjuries) && summary.injuryKind == ikNone &&
      state == psInjured && injuryDays > 0) {
    rec.injuryKind = ikInjured;
    rec.injuryLength = Word(injuryDays);
    // The extra day makes him miss the full number of days: hurt on day 10 for 3 days, he misses
    // 11 to 13 and returns on day 14.
    rec.availableDay = Word(long(day) + injuryDays + 1);
  }

  if (rules == irAllInjuries && rec.injuryKind == ikNone && appeared &&
      (summary.fatigue == fcTired || summary.fatigue == fcWornOut ||
       summary.fatigue == fcBushed)) {
    // Every five recent points raise the tier by one, up to 4: 12 points give tier 2, and 20 or
    // more give tier 4. This step is skipped, without a draw, when an injury is already recorded.
    const int tier = std::min(4, RecentFatiguePoints(rec) / 5);
    const int outcome = RandomInjuryOutcome(IsBatterRole(rec.role), tier, random.Random(10));
    if (outcome == 1) {
      // Costs two days' worth of recovery instead of time out; for row 1 and injury rating 0 that
      // is 22 points.
      const int lost = 2 * RecoveryPerDay(rec.lastPitchingRole, rec.injuryRating);
      rec.lastReadiness = Word(std::max<int>(kReadinessFloor, rec.lastReadiness - lost));
    } else if (outcome >= 2) {
      // Segment 0 uses the outcome as its row, and any other segment uses the second half of the
      // table. Outcome 3 therefore means 5 to 10 days in segment 0, but row 7 with 1 or 2 days
      // otherwise. The highest outcome, 5, reaches row 9, the last one.
      const int row = segment == 0 ? outcome : outcome + 4;
      const int length = InjuryLength(row, random.Random(20));
      rec.injuryKind = ikInjured;
      rec.injuryLength = Word(length);
      rec.availableDay = Word(long(day) + length + 1);
    }
  }
}

}  // namespace kt
