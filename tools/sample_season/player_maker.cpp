/*
 * Makes up players whose ratings and season totals fit together. Abilities and grades are drawn
 * first, and the counting statistics are then worked out from them, so a fast runner steals more
 * and a better pitching grade brings a lower earned run average. MakeBatter and MakePitcher share
 * the common ratings, the fielding draw and the card filling. The draws come from one generator in
 * a fixed order, so adding, dropping or moving one changes everything made after it.
 */
#include "tools/sample_season/player_maker.h"

#include <algorithm>
#include <array>

namespace kt {
namespace {

constexpr int kP = 1, kC = 2, k1B = 3, k2B = 4, k3B = 5, kSS = 6, kOF = 7;

// Word and Byte clamp where a bare cast would wrap: Byte(300) is 255, not 44, and Byte(-3) is 0,
// not 253.
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(ClampInt(v, 0, 65535)); }
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(ClampInt(v, 0, 255)); }

// Fielding rating ranges by rating position 1..7 (P, C, 1B, 2B, 3B, SS, OF):
// primary players are rated from the low end up; the middle infielders stay
// within what the rating bonus tables cover.
struct FieldingRange {
  double mean;
  int lo;
  int hi;
};
// Entry 0 is a filler, so a position number indexes this table and kLoad directly. The record's
// own fielding slots start at 0 and are reached with position - 1.
constexpr std::array<FieldingRange, 8> kFielding = {{
    {0, 0, 0}, {3, 1, 6}, {7.5, 5, 10}, {5, 2, 8}, {7, 5, 9}, {6, 3, 9}, {8, 6, 10}, {5, 1, 8}}};

// Put-outs and assists per game in the field, and the share of chances
// handled cleanly by an average fielder.
struct FieldingLoad {
  double putOuts;
  double assists;
  double cleanShare;
};
constexpr std::array<FieldingLoad, 8> kLoad = {{{0, 0, 0},
                                                {0.2, 0.9, 0.955},
                                                {6.5, 0.7, 0.988},
                                                {8.5, 0.7, 0.990},
                                                {2.1, 2.9, 0.983},
                                                {0.8, 2.0, 0.957},
                                                {1.8, 3.0, 0.972},
                                                {2.1, 0.07, 0.980}}};

// Card results: 36 play-result numbers; 31 is the hit-and-run result and
// 24..29 the double-play results that the reports count.
void MakeCard(TSampleRandom& random, TPlayerRec& rec, int hitAndRun, int doublePlays) {
  // k runs on through all three loops, so the filler takes just the places the special results
  // leave: 2 hit-and-run and 3 double-play results leave 31. The tests against 36 keep larger
  // counts inside the array.
  int k = 0;
  for (int i = 0; i < hitAndRun && k < 36; ++i) rec.cardResults[k++] = 31;
  for (int i = 0; i < doublePlays && k < 36; ++i)
    rec.cardResults[k++] = static_cast<std::int8_t>(random.Range(24, 29));
  while (k < 36) {
    int v = random.Range(1, 38);
    // 23 stays 23, 24 becomes 32 and 38 becomes 46, so the filler can't add to the special counts
    // asked for.
    if (v >= 24) v += 8;  // skip 24..31
    rec.cardResults[k++] = static_cast<std::int8_t>(v);
  }
  // Spread the special results over the card.
  std::vector<std::int8_t> card(rec.cardResults.begin(), rec.cardResults.end());
  random.Shuffle(card);
  std::copy(card.begin(), card.end(), rec.cardResults.begin());
}

}  // namespace

void TPlayerMaker::CommonRatings(TPlayerRec& rec) {
  names_.PersonName(rec.lastName, rec.firstName);
  // Weighted returns the index it drew, so a weight's place in the list is the rating. The weights
  // add up to 100: injury 0 comes up 30 times in 100 and injury 5 four times.
  rec.injury = static_cast<std::int8_t>(random_.Weighted({30, 30, 20, 10, 6, 4}));
  rec.platoonType = static_cast<std::int8_t>(random_.Weighted({60, 15, 15, 10}));
  rec.platoonValue = static_cast<std::int8_t>(random_.Weighted({25, 25, 20, 15, 10, 5}));
}

// A secondary position lowers the mean by 1.5 but keeps the position's limits: a shortstop's 8
// becomes 6.5, still within 6..10.
std::int8_t TPlayerMaker::FieldingFor(int position, bool primary) {
  const FieldingRange& r = kFielding[static_cast<std::size_t>(position)];
  const double mean = primary ? r.mean : r.mean - 1.5;
  return static_cast<std::int8_t>(random_.NormalInt(mean, 1.3, r.lo, r.hi));
}

// Expects position 2..7, and otherPositions within 1..7, since each value less one indexes the
// fielding slots. The rates are drawn once and serve both the card and the season line, so the two
// describe the same hitter.
TSamplePlayer TPlayerMaker::MakeBatter(int position, bool regular,
                                       const std::vector<int>& otherPositions,
                                       bool designatedHitter) {
  TSamplePlayer p;
  TPlayerRec& rec = p.rec;
  CommonRatings(rec);
  rec.position = static_cast<std::int8_t>(position);

  // Hands: catchers and infielders other than first basemen throw right.
  const bool leftAllowed = position == k1B || position == kOF;
  // Left is 1. The && skips the chance draw where left-handers aren't allowed, so those positions
  // use one random number fewer.
  rec.throws = static_cast<std::int8_t>(leftAllowed && random_.Chance(0.3) ? 1 : 0);
  rec.bats = static_cast<std::int8_t>(rec.throws == 1 ? random_.Weighted({10, 80, 10})
                                                      : random_.Weighted({65, 22, 13}));

  rec.fielding[position - 1] = FieldingFor(position, true);
  for (int other : otherPositions)
    if (other != position) rec.fielding[other - 1] = FieldingFor(other, false);
  rec.arm = static_cast<std::int8_t>(random_.Range(1, 5));
  if (position == kC) {
    rec.passedBall = static_cast<std::int8_t>(random_.Weighted({30, 35, 25, 10}));
    rec.catcherThrow = static_cast<std::int8_t>(random_.NormalInt(1, 2.5, -4, 6));
  }

  // Ability.
  double posAverage = 0, posPower = 0, posSpeed = 0;
  switch (position) {
    case kC: posAverage = -0.010; posPower = -0.004; posSpeed = -4; break;
    case k1B: posAverage = 0.008; posPower = 0.012; posSpeed = -2; break;
    case k2B: posAverage = -0.002; posPower = -0.008; posSpeed = 2; break;
    case k3B: posPower = 0.004; break;
    case kSS: posAverage = -0.006; posPower = -0.010; posSpeed = 3; break;
    default: posPower = 0.004; posSpeed = 1; break;
  }
  // Comes on top of the shift for the position, so a regular first baseman used as designated
  // hitter has a mean average of .266 + .008 + .010 = .284.
  if (designatedHitter) {
    posAverage += 0.010;
    posPower += 0.012;
    posSpeed -= 2;
  }
  const double average = ClampReal(random_.Normal(regular ? 0.266 : 0.244, 0.024) + posAverage, 0.180, 0.345);
  const double hrRate = ClampReal(random_.Normal(0.026, 0.012) + posPower, 0.002, 0.075);
  const double walkRate = ClampReal(random_.Normal(0.088, 0.024), 0.03, 0.17);
  // Power brings strikeouts: a home-run rate of .040 raises the mean by .060.
  const double strikeoutRate = ClampReal(random_.Normal(0.15, 0.04) + hrRate * 1.5, 0.06, 0.32);
  const int speed = random_.NormalInt(10 + posSpeed, 3.5, 1, 20);
  rec.speed = static_cast<std::int8_t>(speed);
  // Tested from the fastest down, so the first match decides: speed 12 gives 2, speed 10 gives 3,
  // and below 3 it is 6, or 8 for a catcher.
  rec.stealAllowance = static_cast<std::int8_t>(
      speed >= 17 ? 0 : speed >= 14 ? 1 : speed >= 11 ? 2 : speed >= 8 ? 3 : speed >= 5 ? 4 : speed >= 3 ? 5
      : position == kC ? 8 : 6);
  rec.stealSuccess = static_cast<std::int8_t>(random_.NormalInt(speed, 3, 1, 20));
  // Before the random part, a .266 hitter gets 0.066 * 40 = 2.64 hit-and-run results and speed 10
  // gives 2 / 3 double-play results. The limits hold both kinds together to 9 of the 36 places.
  MakeCard(random_, rec, ClampInt(RoundToInt((average - 0.2) * 40 + random_.Normal(0, 0.8)), 0, 4),
           ClampInt(RoundToInt((12 - speed) / 3.0 + random_.Normal(1.5, 1)), 0, 5));

  // The real season.
  TNStatRec& s = p.batting;
  int games, atBats;
  if (regular) {
    games = position == kC ? random_.Range(115, 142) : random_.Range(128, 160);
    atBats = RoundToInt(games * random_.Normal(3.85, 0.15));
  } else {
    games = random_.Range(35, 105);
    atBats = RoundToInt(games * random_.Normal(2.2, 0.4));
  }
  // A very low draw per game could give almost no at-bats, or a negative number; the floor keeps
  // the totals built on it from going below zero.
  atBats = std::max(atBats, 10);
  const int hits = RoundToInt(atBats * average);
  // The order matters: each kind of long hit is capped by what the earlier ones left, so home
  // runs, triples and doubles together can't exceed hits.
  int homeRuns = std::min(RoundToInt(atBats * hrRate), hits / 2);
  int triples = std::min(RoundToInt(hits * (0.004 + speed * 0.0014)), hits - homeRuns);
  int doubles = std::min(RoundToInt(hits * ClampReal(random_.Normal(0.19, 0.03), 0.1, 0.3)),
                         hits - homeRuns - triples);
  const int walks = RoundToInt(atBats * walkRate);
  const int hitByPitch = random_.Weighted({20, 25, 20, 15, 10, 5, 3, 2});
  const int sacrifices = position == k2B || position == kSS || position == kC
                             ? random_.Range(0, 10)
                             : random_.Range(0, 4);
  // Grows with the square of the speed above 6, scaled by times on base other than by home run. At
  // 150 such times, speed 16 gives 100 * 0.28 = 28 attempts, speed 11 gives 7, and speed 6 or less
  // none.
  const int attempts = RoundToInt(std::max(0, speed - 6) * std::max(0, speed - 6) * 0.28 *
                                  (hits + walks - homeRuns) / 150.0);
  // The share stays at or below one half, so attempts - caught can't go negative.
  const int caught = RoundToInt(attempts * ClampReal(random_.Normal(0.30, 0.06), 0.15, 0.5));
  s.gamesPlayed = Word(games);
  s.atBats = Word(atBats);
  s.hits = Word(hits);
  s.doubles = Byte(doubles);
  s.triples = Byte(triples);
  s.homeRuns = Byte(homeRuns);
  s.walks = Word(walks);
  s.strikeouts = Word(RoundToInt(atBats * strikeoutRate));
  s.hitByPitch = Byte(hitByPitch);
  s.sacrificeHits = Byte(sacrifices);
  s.stolenBases = Word(attempts - caught);
  s.caughtStealing = Byte(caught);
  const int onBase = hits + walks + hitByPitch;
  // A home run always scores its hitter, so home runs leave onBase before the share is taken and
  // are added back whole. With 220 on base, 20 home runs and 10 steals, that is 60 + 20 + 1.5 runs
  // at the mean share.
  s.runs = Word(RoundToInt((onBase - homeRuns) * random_.Normal(0.30, 0.03) + homeRuns +
                           (attempts - caught) * 0.15));
  s.runsBattedIn = Word(RoundToInt(homeRuns * 1.55 + (hits - homeRuns) * random_.Normal(0.27, 0.04) +
                                   walks * 0.03));

  // Fielding at the primary position.
  const int fieldGames = designatedHitter ? random_.Range(5, 35)
                                          : std::max(1, games - random_.Range(0, regular ? 6 : 12));
  const FieldingLoad& load = kLoad[static_cast<std::size_t>(position)];
  const double share = position == kOF && rec.fielding[kOF - 1] >= 7 ? 1.25 : 1.0;  // centre fielders
  const int putOuts = RoundToInt(fieldGames * load.putOuts * share * random_.Normal(1, 0.08));
  const int assists = RoundToInt(fieldGames * load.assists * random_.Normal(1, 0.1));
  // Each rating point above or below the position's mean moves the clean share by .003: a
  // shortstop rated 10 has .972 + .006 = .978.
  const double clean = ClampReal(load.cleanShare + (rec.fielding[position - 1] - kFielding[position].mean) * 0.003,
                                 0.90, 0.998);
  // Can't exceed games played: a designated hitter fields at most 35 games, and 35 is the fewest
  // games drawn above.
  s.fieldGames = Word(fieldGames);
  s.putOuts = Word(putOuts);
  s.assists = Word(assists);
  // clean is a share of all chances, errors included, while putOuts + assists counts only those
  // handled, hence the division. 720 handled at .972 gives 720 * .028 / .972 = 20.7, so 21 errors.
  s.errors = Byte(RoundToInt((putOuts + assists) * (1 - clean) / clean));
  return p;
}

// The role sets the grades and the workload; earned run average and outs then drive the rest of
// the pitching line. pitchersBat affects only the batting line.
TSamplePlayer TPlayerMaker::MakePitcher(TPitcherRole role, bool pitchersBat) {
  TSamplePlayer p;
  TPlayerRec& rec = p.rec;
  CommonRatings(rec);
  rec.position = kP;
  rec.throws = static_cast<std::int8_t>(random_.Chance(0.28) ? 1 : 0);
  rec.bats = static_cast<std::int8_t>(random_.Chance(0.85) ? rec.throws : random_.Weighted({60, 30, 10}));
  rec.fielding[kP - 1] = FieldingFor(kP, true);
  rec.speed = static_cast<std::int8_t>(random_.NormalInt(6, 2.5, 1, 14));
  rec.stealAllowance = 6;
  rec.stealSuccess = static_cast<std::int8_t>(random_.Range(1, 6));
  rec.wildPitch = static_cast<std::int8_t>(random_.Weighted({25, 30, 20, 12, 8, 5}));
  rec.moveToFirst = static_cast<std::int8_t>(random_.Range(0, rec.throws == 1 ? 5 : 3));
  if (random_.Chance(0.12)) rec.pitchMarks |= 0x80;
  if (random_.Chance(0.10)) rec.pitchMarks |= 0x40;
  // Control and strikeout symbols, and the home-run letter.
  if (random_.Chance(0.15)) rec.symbols |= 0x80;
  if (random_.Chance(0.20)) rec.symbols |= 0x40;
  if (random_.Chance(0.20)) rec.symbols |= 0x20;
  // Drawn only when 0x80 is off, so the two marks never stand together.
  if (!(rec.symbols & 0x80) && random_.Chance(0.12)) rec.symbols |= 0x10;
  // Sets one of the four low bits, never two: 0x01 in 40 of 100 cards, 0x08 in 10.
  rec.symbols |= static_cast<std::uint8_t>(std::array{0x02, 0x01, 0x04, 0x08}[random_.Weighted({30, 40, 20, 10})]);
  MakeCard(random_, rec, random_.Range(0, 1), random_.Range(0, 2));

  // Grades, durability and the pitching line.
  TPStatRec& s = p.pitching;
  p.hasPitching = true;
  double era = 4.2;
  int games = 0, starts = 0, outs = 0;
  switch (role) {
    case TPitcherRole::starter:
    case TPitcherRole::swingman: {
      rec.startGrade = static_cast<std::int8_t>(random_.NormalInt(role == TPitcherRole::starter ? 11 : 8, 4, 3, 22));
      rec.startDurability = static_cast<std::int8_t>(random_.Weighted({10, 30, 35, 20, 5}));
      // A better grade lowers the mean: grade 11 gives 5.6 - 1.43 = 4.17.
      era = ClampReal(5.6 - 0.13 * rec.startGrade + random_.Normal(0, 0.45), 2.2, 6.8);
      // Innings per start, turned into outs below by the factor 3. Grade 11 with durability 2
      // averages 5.8 innings, so 30 starts make 522 outs, or 174 innings.
      const double perStart = ClampReal(random_.Normal(6.1 + 0.05 * (rec.startGrade - 11) - 0.15 * rec.startDurability, 0.4), 4.8, 7.4);
      if (role == TPitcherRole::starter) {
        starts = random_.Range(24, 34);
        games = starts + random_.Range(0, 2);
        outs = RoundToInt(starts * perStart * 3);
      } else {
        rec.reliefGrade = static_cast<std::int8_t>(random_.NormalInt(5, 1.5, 2, 9));
        rec.reliefDurability = static_cast<std::int8_t>(random_.Range(2, 3));
        starts = random_.Range(8, 16);
        games = starts + random_.Range(15, 30);
        // A swingman's starts are 0.8 innings shorter, and each relief game adds about 5 outs: 12
        // starts at 5.8 and 20 relief games give 180 + 100 = 280 outs.
        outs = RoundToInt(starts * (perStart - 0.8) * 3 + (games - starts) * random_.Normal(5.0, 0.6));
      }
      break;
    }
    case TPitcherRole::shortReliever:
    case TPitcherRole::longReliever:
    case TPitcherRole::closer: {
      const bool closer = role == TPitcherRole::closer;
      rec.reliefGrade = static_cast<std::int8_t>(closer ? random_.NormalInt(10, 1.5, 7, 14)
                                                        : random_.NormalInt(6, 2, 1, 12));
      rec.reliefDurability = static_cast<std::int8_t>(closer ? random_.Range(1, 2) : random_.Range(1, 3));
      // Relief grades have a scale of their own: grade 10 averages 3.40 here, against 4.30 for a
      // starter's grade 10.
      era = ClampReal(5.2 - 0.18 * rec.reliefGrade + random_.Normal(0, 0.6), 1.6, 7.5);
      games = role == TPitcherRole::longReliever ? random_.Range(38, 55)
              : closer                           ? random_.Range(55, 72)
                                                 : random_.Range(40, 72);
      const double outsPerGame = role == TPitcherRole::longReliever ? random_.Normal(5.4, 0.4)
                                                                     : random_.Normal(3.3, 0.3);
      outs = RoundToInt(games * outsPerGame);
      break;
    }
  }
  const double innings = outs / 3.0;
  const int earned = RoundToInt(era * innings / 9);
  s.outsPitched = Word(outs);
  s.earnedRuns = Word(earned);
  // Unearned runs are added as 0 to 20 per cent of the earned ones, so runs allowed never fall
  // below earned runs.
  s.runsAllowed = Word(earned + RoundToInt(earned * ClampReal(random_.Normal(0.09, 0.03), 0, 0.2)));
  s.hitsAllowed = Word(RoundToInt(innings * ClampReal(random_.Normal(0.80 + era * 0.04, 0.05), 0.7, 1.25)));
  s.walksAllowed = Word(RoundToInt(innings * ClampReal(random_.Normal(0.36, 0.07), 0.18, 0.6)));
  s.strikeoutsPitched = Word(RoundToInt(innings * ClampReal(random_.Normal(0.68, 0.14), 0.35, 1.25)));
  s.homeRunsAllowed = Byte(RoundToInt(innings * ClampReal(random_.Normal(0.10, 0.025), 0.04, 0.18)));
  s.hitBatsmen = Byte(random_.Range(0, starts > 0 ? 10 : 5));
  s.wildPitches = Byte(random_.Range(0, rec.wildPitch * 2 + 2));
  s.balks = Byte(random_.Weighted({60, 25, 10, 5}));
  s.gamesPitched = Byte(games);
  s.gamesStarted = Byte(starts);
  // An average of 4.30 is even; each run better adds .08, so 3.30 centres on .580.
  const double winShare = ClampReal(0.5 + (4.3 - era) * 0.08 + random_.Normal(0, 0.06), 0.2, 0.8);
  if (starts > 0) {
    const int decisions = RoundToInt(starts * random_.Normal(0.68, 0.05) + (games - starts) * 0.12);
    s.wins = Byte(RoundToInt(decisions * winShare));
    // Losses are the remainder, so the two add up to decisions; winShare stops at 0.8, which keeps
    // the remainder from going negative.
    s.losses = Byte(decisions - s.wins);
  } else {
    const int decisions = random_.Range(2, 14);
    s.wins = Byte(RoundToInt(decisions * winShare));
    s.losses = Byte(decisions - s.wins);
    s.saves = Byte(role == TPitcherRole::closer ? random_.Range(24, 46) : random_.Weighted({40, 25, 15, 10, 6, 4}));
    // Raises a closer to at least 3 losses, so his wins and losses may add up to more than
    // decisions. max needs the explicit int because losses is stored in a narrower type.
    if (role == TPitcherRole::closer) s.losses = Byte(std::max<int>(s.losses, 3));
  }

  // Batting and fielding of the real season.
  TNStatRec& b = p.batting;
  b.gamesPlayed = Word(games);
  if (pitchersBat && starts > 0) {
    const int atBats = RoundToInt(starts * random_.Normal(2.1, 0.2));
    const int hits = RoundToInt(atBats * ClampReal(random_.Normal(0.13, 0.04), 0.0, 0.25));
    b.atBats = Word(atBats);
    b.hits = Word(hits);
    // Whole-number division rounds down: 11 hits give 1 double, and 5 runs below.
    b.doubles = Byte(hits / 6);
    b.strikeouts = Word(RoundToInt(atBats * ClampReal(random_.Normal(0.38, 0.06), 0.2, 0.6)));
    b.walks = Word(random_.Range(0, 5));
    b.sacrificeHits = Byte(random_.Range(2, 12));
    b.runs = Word(hits / 2);
    b.runsBattedIn = Word(hits / 2);
  } else if (pitchersBat) {
    const int atBats = random_.Range(0, 6);
    b.atBats = Word(atBats);
    // At most a third of the at-bats are hits and half are strikeouts, both rounded down, so
    // together they fit: 6 at-bats allow 2 hits beside 3 strikeouts.
    b.hits = Word(random_.Range(0, atBats / 3));
    b.strikeouts = Word(atBats / 2);
  }
  b.fieldGames = Word(games);
  // Chances handled per game, split below into 30 per cent put-outs and 70 per cent assists. A
  // pitcher who starts all of his 30 games gets 2.2 a game, so about 20 put-outs and 46 assists; a
  // pure reliever gets 0.35 a game.
  const double perGame = starts > 0 ? 1.0 + 1.2 * starts / std::max(games, 1) : 0.35;
  b.putOuts = Word(RoundToInt(games * perGame * 0.3 * random_.Normal(1, 0.15)));
  b.assists = Word(RoundToInt(games * perGame * 0.7 * random_.Normal(1, 0.15)));
  b.errors = Byte(random_.Weighted({45, 30, 15, 7, 3}));
  return p;
}

}  // namespace kt
