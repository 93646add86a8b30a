/*
 * Checks the fields a TPlayerStatRow answers for one player by asking for a field number and a
 * source and comparing status, kind and value. FixturePlayer owns the objects behind a row and
 * fills many of their counters by a pattern, so an expected number tells which counter it came
 * from. Tables drive the counter and rating tests through Row and Ask, with ExpectAnswer or Shown
 * judging the result. The other tests build many of their rows by hand, to leave objects out or to
 * vary position, flag, layout or status. Rows are given raw pointers, so the objects passed in
 * must outlive the row.
 */
#include "framework/stats/player_stat_row.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_stats.h"
#include "data/str_utils.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"
#include "season/game_player_status.h"
#include "season/player_totals.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// A row that returned without writing would leave vsInvalid behind and so fail the tests that
// expect vsEmpty; a fresh TFieldValue could let such a row pass. The parameter matters to fields
// that take an argument, such as 306, where 3 asks for the rating at first base.
TFieldValue Ask(TStatSource& row, int id, TSourceOfData source, int parameter = 0) {
  TFieldValue v;
  v.SetIntValue(vsInvalid, -999);  // the row must overwrite it
  row.GetField(v, TFieldRequest(source, id, parameter));
  return v;
}

// John Smith: a catcher who also pitches, with known ratings, NSTAT and
// PSTAT records, season totals (batting 100 + i, fielding 200 + i, pitching
// 300 + i, relief 10 + i for counter i) and a game line whose byte n holds n.
struct FixturePlayer {
  // The disk comes first because TPlayer::Init takes a pointer to it. Many expected values in the
  // tables below follow from the numbers set here, so a change to one of them must be carried into
  // those tables.
  FixturePlayer() {
    disk = TDataDisk::Init("S87");
    TPlayerRec r;
    r.lastName = "Smith";
    r.firstName = "John";
    r.position = 2;
    // The index is the position number less one up to the infield, and index 6 serves the three
    // outfield positions together: position 3 reads entry 2 and gives 7, while positions 7 and 9
    // both give 6. A 0 stands for no rating and is shown as "-" by field 306.
    r.fielding = {0, 8, 7, 0, 0, 0, 6};  // C 8, 1B 7, OF 6
    r.catcherThrow = -1;
    r.arm = 5;
    r.passedBall = 2;
    r.startGrade = 12;
    r.startDurability = 4;
    r.reliefGrade = 5;
    r.reliefDurability = 2;
    r.bats = 1;
    r.throws = 0;
    r.platoonType = 1;
    r.platoonValue = 3;
    r.stealAllowance = 1;
    r.stealSuccess = 7;
    r.speed = 11;
    r.injury = 3;
    r.symbols = 0x80 | 0x40 | 0x20 | 0x02;
    r.pitchMarks = 0x80;
    r.wildPitch = 2;
    r.moveToFirst = 1;
    r.cardResults[0] = 31;
    r.cardResults[1] = 31;
    r.cardResults[2] = 24;
    r.cardResults[3] = 26;
    r.cardResults[4] = 28;
    player = TPlayer::Init(disk.get(), 7, r);

    // Counters left unset in these two records, such as GS (2) or IBB (14), are expected as a
    // highlighted 0 from the data disk, not as empty.
    TNStatRec n;
    n.gamesPlayed = 140;
    n.atBats = 500;
    n.runs = 80;
    n.hits = 150;
    n.runsBattedIn = 70;
    n.walks = 60;
    n.strikeouts = 90;
    n.stolenBases = 12;
    n.doubles = 25;
    n.triples = 4;
    n.homeRuns = 20;
    n.sacrificeHits = 3;
    n.hitByPitch = 5;
    n.caughtStealing = 6;
    n.fieldGames = 130;
    n.putOuts = 700;
    n.assists = 60;
    n.errors = 9;
    TPStatRec p;
    p.outsPitched = 300;
    p.hitsAllowed = 95;
    p.runsAllowed = 40;
    p.earnedRuns = 35;
    p.walksAllowed = 30;
    p.strikeoutsPitched = 80;
    p.wins = 7;
    p.losses = 5;
    p.saves = 2;
    p.gamesStarted = 12;
    p.gamesPitched = 20;
    p.homeRunsAllowed = 9;
    p.hitBatsmen = 3;
    p.wildPitches = 4;
    p.balks = 1;
    stats = std::make_unique<TPlayerStats>(7, n, p);

    // The offsets 100, 200, 300 and 10 let a season answer name its block and counter: AB is 104,
    // so batting counter 4, and PO is 203, so fielding counter 3. H is the sum 120 + 121 + 122 +
    // 123, whose last three terms are the answers for 2B, 3B and HR.
    totals = std::make_unique<TPlayerTotals>(nullptr, nullptr, true, 0, 0, true, false);
    for (int i = 0; i < TOffenseTotals::kCount; ++i) totals->batting.c[i] = 100 + i;
    for (int i = 0; i < TDefenseTotals::kCount; ++i) totals->fielding.c[i] = 200 + i;
    // The pitching block includes the relief work, and the starting fields are the difference of
    // the two blocks. With 300 + i and 10 + i that difference is 290 for whichever counter is
    // taken, so a starting field that adds three counters, such as 182, must give 3 * 290 = 870.
    for (int i = 0; i < TPitchingTotals::kCount; ++i) totals->pitching.c[i] = 300 + i;
    for (int i = 0; i < TPitchingTotals::kCount; ++i) totals->relief.c[i] = 10 + i;

    TPlayerLineRec rec;
    // A game answer thereby names the byte it was read from: AB gives 9 and HR gives 28, while H
    // gives 25 + 26 + 27 + 28 = 106. The setters below run after this loop so that the filling
    // cannot overwrite what they store.
    for (std::size_t b = 7; b < TPlayerLineRec::kSize; ++b) rec.Set(b, static_cast<std::uint8_t>(b));
    // These flags give the game answers that are not byte numbers: GS is 1 for the start, W is 1
    // for the win and SOP is 1 for the save opportunity. L and SV stay empty in the game column.
    rec.SetFlags(lfStarted | lfWin | lfSaveOpportunity);
    rec.SetSlot(3);
    rec.SetPosition(2);
    line = std::make_unique<TPlayerLine>(0, rec);
  }

  // A row over everything, default source sdSeason, position 0, flag 0.
  std::unique_ptr<TPlayerStatRow> Row(std::int8_t position = 0, std::uint8_t flag = 0) const {
    // The row gets bare pointers into this fixture, so the fixture must live as long as the row.
    // After the null status come the layout of the identity field 463 and the layout of the
    // game-line name field 347, both 0 here.
    return std::make_unique<TPlayerStatRow>(sdSeason, position, flag, 0.0, player.get(),
                                            stats.get(), totals.get(), line.get(), nullptr, 0, 0);
  }

  // Members are destroyed in reverse order of declaration, so the disk, declared first, outlives
  // the player that was created with a pointer to it.
  std::unique_ptr<TDataDisk> disk;
  std::unique_ptr<TPlayer> player;
  std::unique_ptr<TPlayerStats> stats;
  std::unique_ptr<TPlayerTotals> totals;
  std::unique_ptr<TPlayerLine> line;
};

// The two markers are negative and far apart from the expected counters in the table, none of
// which is below 0, so a marker cannot be mistaken for a real answer.
constexpr int kNothing = -1000000;  // the value must be empty
constexpr int kHl = -2000000;       // the value must be a highlighted 0

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// made of letters and digits, which GoogleTest demands.
struct CounterCase {
  const char* name;
  int id;
  // Season plus game is expected as a number for the few fields that add both objects: AB is 104 +
  // 9 = 113 and OP is 303 + 60 = 363. Fields such as R or RBI have both parts and still answer
  // nothing for that source.
  int disk, season, game, seasonGame;
};

// Expected answer per source; kNothing: empty, kHl: a highlighted 0.
const std::vector<CounterCase> kCounterCases = {
    {"G", 1, 140, 100, 1, kNothing},
    {"GS", 2, kHl, 101, 1, kNothing},
    {"AB", 3, 500, 104, 9, 113},
    {"H", 4, 150, 120 + 121 + 122 + 123, 25 + 26 + 27 + 28, 486 + 106},
    {"R", 5, 80, 105, 10, kNothing},
    {"2B", 6, 25, 121, 26, 147},
    {"3B", 7, 4, 122, 27, 149},
    {"HR", 8, 20, 123, 28, 151},
    {"RBI", 9, 70, 106, 11, kNothing},
    {"SO", 10, 90, 115, 20, kNothing},
    {"BB", 11, 60, 116, 21, 137},
    {"HBP", 12, 5, 118, 23, 141},
    {"SH", 13, 3, 107, 12, kNothing},
    {"IBB", 14, kHl, 117, 22, kNothing},
    {"SF", 15, kHl, 108, 13, kNothing},
    {"GSHR", 20, kHl, 128, 33, kNothing},
    {"GDP", 23, kHl, 119, 24, kNothing},
    {"LOB", 25, kHl, 127, 32, kNothing},
    {"SB", 49, 12, 109 + 110 + 111, 14 + 15 + 16, kNothing},
    {"CS", 50, 6, 112 + 113 + 114, 17 + 18 + 19, kNothing},
    {"OPLYD", 65, kHl, 202, 40, kNothing},
    {"FieldG", 67, 130, 200, 1, kNothing},
    {"FieldGS", 68, kHl, 201, 1, kNothing},
    {"PO", 69, 700, 203, 41, kNothing},
    {"A", 70, 60, 204, 42, kNothing},
    {"E", 71, 9, 205, 43, kNothing},
    {"DP", 72, kHl, 206, 44, kNothing},
    {"TP", 73, kHl, 207, kHl, kNothing},
    {"PB", 76, kHl, 208, 46, kNothing},
    {"OSB", 77, kHl, 209 + 210 + 211, 47 + 48 + 49, kNothing},
    {"OCS", 78, kHl, 212 + 213 + 214, 50 + 51 + 52, kNothing},
    {"PitchG", 102, 20, 300, 1, kNothing},
    {"W", 97, 7, 301, 1, kNothing},
    {"L", 98, 5, 302, kNothing, kNothing},
    {"SV", 146, 2, 331, kNothing, kNothing},
    {"OP", 100, 300, 303, 60, 363},
    {"HAllowed", 103, 95, 314 + 315 + 316 + 317, 71 + 72 + 73 + 74, kNothing},
    {"2BAllowed", 104, kHl, 315, 72, kNothing},
    {"RAllowed", 106, 40, 304, 61, kNothing},
    {"ER", 107, 35, 305, 62, 367},
    {"HRAllowed", 108, 9, 317, 74, kNothing},
    {"BBAllowed", 109, 30, 307, 64, kNothing},
    {"SOPitching", 110, 80, 306, 63, kNothing},
    {"HB", 111, 3, 312, 69, kNothing},
    {"WP", 112, 4, 311, 68, kNothing},
    {"BK", 113, 1, 313, 70, kNothing},
    {"BF", 114, kHl, 318, 75, kNothing},
    {"OSBPitching", 118, kHl, 322 + 323 + 324, 79 + 80 + 81, kNothing},
    {"PCK", 119, kHl, 319 + 320 + 321, 76 + 77 + 78, kNothing},
    {"CG", 139, kHl, 326, kNothing, kNothing},
    {"SUP", 142, kHl, 329, 82, kNothing},
    {"IR", 150, kHl, 335, 58, kNothing},
    {"SOP", 152, kHl, 334, 1, kNothing},
    {"GSStarting", 166, 12, 290, 1, kNothing},
    {"SW", 161, kNothing, 290, kNothing, kNothing},
    {"HStarting", 167, kNothing, 1262 - (24 + 25 + 26 + 27), kNothing, kNothing},
    {"OSBStarting", 182, kNothing, 3 * 290, kNothing, kNothing},
    {"GIR", 214, kNothing, 10, kNothing, kNothing},
    {"RW", 209, kNothing, 11, kNothing, kNothing},
    {"HRelief", 215, kNothing, 24 + 25 + 26 + 27, kNothing, kNothing},
    {"PCKRelief", 231, kNothing, 29 + 30 + 31, kNothing, kNothing},
};

// Sorts the expectation into three outcomes: empty, highlighted 0 or a valid number. For an empty
// answer the status alone is checked, since kind and number carry no meaning then. The trace adds
// the source to a failure message, which would otherwise point just into this helper.
void ExpectAnswer(const TFieldValue& v, int expected, const std::string& where) {
  SCOPED_TRACE(where);
  if (expected == kNothing) {
    EXPECT_EQ(v.status, vsEmpty);
    return;
  }
  EXPECT_EQ(v.kind, vkInteger);
  if (expected == kHl) {
    // Highlighted differs from empty: field 14 from the data disk is a highlighted 0 when the row
    // has the disk statistics, and empty when it has none, as MissingObjectsAnswerNothing checks.
    EXPECT_EQ(v.status, vsHighlighted);
    EXPECT_EQ(v.IntValue(), 0);
    return;
  }
  EXPECT_EQ(v.status, vsValid);
  EXPECT_EQ(v.IntValue(), expected);
}

class CounterTest : public ::testing::TestWithParam<CounterCase> {};

// One row with its objects in place answers the same field from each source in turn, so an answer
// taken from the wrong object shows up as another number. The ratings source must leave these
// counters empty.
TEST_P(CounterTest, AnswersEachSourceFromItsObject) {
  const CounterCase& c = GetParam();
  FixturePlayer f;
  auto row = f.Row();
  ExpectAnswer(Ask(*row, c.id, sdDataDisk), c.disk, "data disk");
  ExpectAnswer(Ask(*row, c.id, sdSeason), c.season, "season");
  ExpectAnswer(Ask(*row, c.id, sdGame), c.game, "game");
  ExpectAnswer(Ask(*row, c.id, sdSeasonGame), c.seasonGame, "season + game");
  ExpectAnswer(Ask(*row, c.id, sdRatings), kNothing, "ratings");
}

INSTANTIATE_TEST_SUITE_P(PlayerRow, CounterTest, ::testing::ValuesIn(kCounterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the objects away in steps. The ids span batting, fielding, catcher, pitching, starting and
// relief fields, so a missing null check in one of those groups would be noticed. The layouts are
// left to the constructor's defaults.
TEST(PlayerRowTest, MissingObjectsAnswerNothing) {
  FixturePlayer f;
  TPlayerStatRow bare(sdSeason, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, nullptr);
  for (int id : {1, 3, 14, 65, 76, 102, 166, 214}) {
    for (TSourceOfData s : {sdDataDisk, sdSeason, sdGame, sdSeasonGame})
      EXPECT_EQ(Ask(bare, id, s).status, vsEmpty) << id << " source " << int(s);
  }
  // Season plus game needs both.
  TPlayerStatRow seasonOnly(sdSeason, 0, 0, 0.0, f.player.get(), nullptr, f.totals.get(),
                            nullptr, nullptr);
  EXPECT_EQ(Ask(seasonOnly, 3, sdSeasonGame).status, vsEmpty);
  TPlayerStatRow gameOnly(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, f.line.get(),
                          nullptr);
  EXPECT_EQ(Ask(gameOnly, 3, sdSeasonGame).status, vsEmpty);
  // OPLYD needs a player as well.
  TPlayerStatRow noPlayer(sdSeason, 0, 0, 0.0, nullptr, f.stats.get(), f.totals.get(), nullptr,
                          nullptr);
  EXPECT_EQ(Ask(noPlayer, 65, sdSeason).status, vsEmpty);
  EXPECT_EQ(Ask(noPlayer, 65, sdDataDisk).status, vsEmpty);
  // Putouts come from the same totals and need no player, 200 + 3 = 203, so the empty answers
  // above are due to the missing player and not to the totals.
  EXPECT_EQ(Ask(noPlayer, 69, sdSeason).IntValue(), 203);
}

TEST(PlayerRowTest, BattingAverageIncludesTheGameForSeasonPlusGame) {
  FixturePlayer f;
  auto row = f.Row();
  TFieldValue avg = Ask(*row, 26, sdSeasonGame);
  ASSERT_EQ(avg.status, vsValid);
  // Both parts are added before dividing: hits 486 + 106 = 592 and at bats 104 + 9 = 113. The
  // result is above 1 because the counters are filler numbers; the test is about the arithmetic.
  EXPECT_DOUBLE_EQ(avg.RealValue(), 592.0 / 113.0);
}

TEST(PlayerRowTest, GameLineOfAPitcherWhoDidNotBatAndOfADesignatedHitter) {
  FixturePlayer f;
  TPlayerLineRec rec = f.line->Rec();
  // Slot 10 holds a pitcher who does not bat. He has no game as a batter (field 1), yet counts one
  // game pitched (102) and one in the field (67).
  rec.SetSlot(10);
  rec.SetPosition(1);
  rec.SetFlags(lfEntered);
  TPlayerLine pitcher(0, rec);
  TPlayerStatRow p(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, &pitcher, nullptr);
  EXPECT_EQ(Ask(p, 1, sdGame).status, vsEmpty);
  EXPECT_EQ(Ask(p, 102, sdGame).IntValue(), 1);
  EXPECT_EQ(Ask(p, 67, sdGame).IntValue(), 1);

  rec.SetSlot(4);
  // Position 10 is the designated hitter, the mirror case: one game as a batter and none in the
  // field. The flags are still lfEntered from above, so no start is needed for the game to count.
  rec.SetPosition(10);
  TPlayerLine dh(0, rec);
  TPlayerStatRow d(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, &dh, nullptr);
  EXPECT_EQ(Ask(d, 1, sdGame).IntValue(), 1);
  EXPECT_EQ(Ask(d, 67, sdGame).status, vsEmpty);
  // Not at catcher in the game and a row for no catcher: PB stays empty.
  EXPECT_EQ(Ask(d, 76, sdGame).status, vsEmpty);
  // The row's own position is enough here: with 2 the passed balls are read from byte 46, although
  // the line says the man was the designated hitter.
  TPlayerStatRow asCatcher(sdGame, 2, 0, 0.0, f.player.get(), nullptr, nullptr, &dh, nullptr);
  EXPECT_EQ(Ask(asCatcher, 76, sdGame).IntValue(), 46);
}

// With the flag clear the row's position decides: 0 or 2 answers even for a player without a
// catcher rating, and 6 does not even for a player with one. With the flag set the position 6 no
// longer blocks the answer; it takes a catcher rating or a sum above 0.
TEST(PlayerRowTest, CatcherFieldsFollowTheRowsPositionAndFlag) {
  FixturePlayer f;
  TPlayerRec notCatcher = f.player->Record();
  // Entry 1 is the catcher rating. Nothing else in the copied record changes, its primary position
  // included, so the cases turn on the rating alone.
  notCatcher.fielding[1] = 0;
  auto shortstop = TPlayer::Init(f.disk.get(), 8, notCatcher);
  // Totals whose counters stay at 0 make the rating the deciding point once the flag is set; the
  // fixture's totals have 208 and more in these fields.
  TPlayerTotals zero(nullptr, nullptr, true, 0, 0, true, false);

  struct Case {
    const char* name;
    const TPlayer* player;
    const TPlayerTotals* totals;
    int position, flag;
    bool answered;
  } cases[] = {
      {"flag clear, all positions", shortstop.get(), f.totals.get(), 0, 0, true},
      {"flag clear, catcher row", shortstop.get(), f.totals.get(), 2, 0, true},
      {"flag clear, other position", f.player.get(), f.totals.get(), 6, 0, false},
      {"flag set, catcher rating", f.player.get(), &zero, 6, 1, true},
      {"flag set, no rating, sum above 0", shortstop.get(), f.totals.get(), 6, 1, true},
      {"flag set, no rating, sum 0", shortstop.get(), &zero, 6, 1, false},
  };
  for (const Case& c : cases) {
    TPlayerStatRow row(sdSeason, static_cast<std::int8_t>(c.position),
                       static_cast<std::uint8_t>(c.flag), 0.0, c.player, f.stats.get(), c.totals,
                       nullptr, nullptr);
    for (int id : {76, 77, 78})
      EXPECT_EQ(Ask(row, id, sdSeason).status != vsEmpty, c.answered) << c.name << " " << id;
  }
  // The data-disk answer needs a catcher rating.
  TPlayerStatRow row(sdDataDisk, 2, 0, 0.0, shortstop.get(), f.stats.get(), nullptr, nullptr,
                     nullptr);
  EXPECT_EQ(Ask(row, 76, sdDataDisk).status, vsEmpty);
}

TEST(PlayerRowTest, StartingFieldsEqualPitchingWithoutAReliefBlock) {
  FixturePlayer f;
  ClearPitchingTotals(f.totals->relief, prRelieving);
  auto row = f.Row();
  // With the relief block cleared nothing is taken off: field 161 is the full 301, where the
  // untouched fixture gives 301 - 11 = 290.
  EXPECT_EQ(Ask(*row, 161, sdSeason).IntValue(), 301);
  EXPECT_EQ(Ask(*row, 164, sdSeason).IntValue(), 303);
  EXPECT_EQ(Ask(*row, 166, sdSeason).IntValue(), 300);
}

// Numbers below 10 are padded to two places, giving " 7- 5", and longer ones widen the text,
// giving "301-302". Field 163 subtracts relief from pitching, so 301 - 11 and 302 - 12 both give
// 290. The game text fills in a 0 for losses although field 98 alone is empty for a game.
TEST(PlayerRowTest, WonLostTexts) {
  FixturePlayer f;
  auto row = f.Row();
  struct Case {
    int id;
    TSourceOfData source;
    const char* text;
  } cases[] = {
      {99, sdDataDisk, " 7- 5"}, {99, sdSeason, "301-302"}, {99, sdGame, " 1- 0"},
      {163, sdSeason, "290-290"}, {211, sdSeason, "11-12"},  {163, sdDataDisk, ""},
      {211, sdGame, ""},
  };
  for (const Case& c : cases) {
    TFieldValue v = Ask(*row, c.id, c.source);
    EXPECT_EQ(v.kind, vkText);
    EXPECT_EQ(v.TextValue(), c.text) << c.id;
    // An empty text must come with vsEmpty, and the kind must be vkText even then, as the line
    // above requires.
    EXPECT_EQ(v.status, *c.text ? vsValid : vsEmpty) << c.id;
  }
}

// Field 448 takes the data disk's name from the string given to TDataDisk::Init, and fixed words
// for the other single sources. Season plus game has no name of its own and stays empty.
TEST(PlayerRowTest, SourceNamesTheObjectBehindTheRow) {
  FixturePlayer f;
  auto row = f.Row();
  EXPECT_EQ(Ask(*row, 448, sdRatings).TextValue(), "Ratings");
  EXPECT_EQ(Ask(*row, 448, sdDataDisk).TextValue(), "S87");
  EXPECT_EQ(Ask(*row, 448, sdSeason).TextValue(), "Season");
  EXPECT_EQ(Ask(*row, 448, sdGame).TextValue(), "Game");
  EXPECT_EQ(Ask(*row, 448, sdSeasonGame).status, vsEmpty);
  TPlayerStatRow bare(sdSeason, 0, 0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Ask(bare, 448, sdRatings).status, vsEmpty);
}

// Layout 0 gives an empty text that still counts as valid, so status and text are checked
// separately. A number past the last layout gives vsInvalid, while a known layout without a player
// gives vsEmpty.
TEST(PlayerRowTest, IdentityLayouts) {
  FixturePlayer f;
  const std::vector<std::pair<int, std::string>> layouts = {
      {0, ""},           {1, "Smith"},      {2, "Totals"},     {3, "JOHN"},
      {4, "John"},       {5, "Smith"},      {6, "JOHN Smith"}, {7, "john smith"},
      {8, "John Smith"}, {9, "J. Smith"},   {10, "Smith, J."}, {11, "Smith, John"},
  };
  for (const auto& [layout, text] : layouts) {
    TPlayerStatRow row(sdSeason, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, nullptr,
                       static_cast<std::int8_t>(layout));
    TFieldValue v = Ask(row, 463, sdNone);
    EXPECT_EQ(v.status, vsValid) << layout;
    EXPECT_EQ(v.TextValue(), text) << layout;
  }
  TPlayerStatRow bad(sdSeason, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, nullptr, 12);
  EXPECT_EQ(Ask(bad, 463, sdNone).status, vsInvalid);
  TPlayerStatRow none(sdSeason, 0, 0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr, 8);
  EXPECT_EQ(Ask(none, 463, sdNone).status, vsEmpty);
}

// ---- Ratings, game-line and status fields ---------------------------------------

struct TextCase {
  const char* name;
  int id;
  int position;   // the row's position
  // Passed on in the request, for fields that take an argument: 312 with 2 yields "*" because
  // catcher is the primary position, and with 3 it is empty.
  int parameter;
  // For vsEmpty the text below is not compared, so the "0" or "" in such a case has no effect.
  TValueStatus status;
  const char* text;  // the text, or the number as text
};

// John Smith's ratings (see FixturePlayer).
const std::vector<TextCase> kRatingCases = {
    {"SGr", 273, 0, 0, vsValid, "12"},
    {"RGr", 274, 0, 0, vsValid, "5"},
    {"Grade", 275, 0, 0, vsValid, "12/5"},
    {"SDur", 276, 0, 0, vsValid, "4"},
    {"Dur", 278, 0, 0, vsValid, "4/2"},
    {"ReliefMark", 323, 0, 0, vsValid, "*"},
    {"KOut", 279, 0, 0, vsValid, "XY"},
    {"Ctrl", 280, 0, 0, vsValid, "W"},
    {"CtrlAll", 281, 0, 0, vsValid, "WXY"},
    {"HRLetter", 282, 0, 0, vsValid, "L"},
    {"Move", 283, 0, 0, vsValid, "+1"},
    {"WP", 284, 0, 0, vsValid, "2"},
    {"HB", 285, 0, 0, vsValid, "0"},
    {"BK", 286, 0, 0, vsValid, ""},
    {"Bats", 287, 0, 0, vsValid, "L"},
    {"BatsL", 288, 0, 0, vsValid, "1"},
    {"BatsR", 289, 0, 0, vsValid, "0"},
    {"Throws", 291, 0, 0, vsValid, "R"},
    {"ThrowsR", 293, 0, 0, vsValid, "1"},
    {"Type", 294, 0, 0, vsValid, "PL"},
    {"Plat", 296, 0, 0, vsValid, "PL3"},
    {"PlatR", 297, 0, 0, vsValid, "3"},
    {"PlatL", 298, 0, 0, vsValid, "0"},
    {"HitAndRun", 299, 0, 0, vsValid, "2"},
    {"GIDP", 300, 0, 0, vsValid, "1.58"},
    {"Speed", 301, 0, 0, vsValid, "11"},
    {"StA", 302, 0, 0, vsValid, "B"},
    {"Steal", 304, 0, 0, vsValid, "B07"},
    {"StealSort", 327, 0, 0, vsValid, "1"},
    {"Inj", 305, 0, 0, vsValid, "3"},
    {"RatingAt1B", 306, 0, 3, vsValid, "7"},
    {"RatingAt2B", 306, 0, 4, vsValid, "-"},
    {"RatingBadParameter", 306, 0, 9, vsValid, "-"},
    {"CatcherThrow", 307, 0, 0, vsValid, "8 -1"},
    {"Arm", 308, 0, 0, vsValid, "5"},
    {"IFArmsAllPositions", 309, 0, 0, vsEmpty, "0"},
    {"IFArmsAtShort", 309, 6, 0, vsValid, "5"},
    {"OFArmsInCenter", 310, 8, 0, vsValid, "5"},
    {"PBRating", 311, 0, 0, vsValid, "2"},
    {"PrimaryFlag", 312, 0, 2, vsValid, "*"},
    {"PrimaryFlagOther", 312, 0, 3, vsEmpty, ""},
    {"Pos", 313, 0, 0, vsValid, "C+"},
    {"D", 314, 0, 0, vsValid, "8"},
    {"PosWithThrow", 315, 0, 0, vsValid, "C8 -1"},
    {"OtherPositions", 316, 0, 0, vsValid, "1B7, OF6"},
    {"Th", 317, 0, 0, vsValid, " -1"},
    {"RowPos", 318, 8, 0, vsValid, "CF"},
    {"RowPosNone", 318, 0, 0, vsEmpty, ""},
    {"DefAtFirst", 319, 3, 0, vsValid, "7"},
    {"DefInLeft", 319, 7, 0, vsValid, "6"},
    {"InfInLeft", 320, 7, 0, vsEmpty, "0"},
    {"Outf", 321, 9, 0, vsValid, "6"},
    {"PositionSort", 322, 1, 0, vsValid, "9"},
    {"GradeSort", 324, 0, 0, vsValid, "1205"},
    {"Bunt", 326, 0, 0, vsValid, "N/A"},
    {"Base", 450, 2, 0, vsValid, "2nd"},
};

// Turns a value of whichever kind into text so that one table can hold words, whole numbers and
// reals. A real is written with the decimals the row itself set, so field 300 compares as "1.58"
// just when the row asks for two.
std::string Shown(const TFieldValue& v) {
  if (v.kind == vkText) return std::string(v.TextValue());
  if (v.kind == vkReal) return RealToText(v.RealValue(), 1, v.decimals);
  return std::to_string(v.IntValue());
}

class RatingTest : public ::testing::TestWithParam<TextCase> {};

// Asks for the ratings and for the season: a rating comes from the player record, so the two
// answers must be the same. The row's position matters for part of the fields; field 319 gives 7
// at position 3 and 6 at position 7.
TEST_P(RatingTest, AnswersFromThePlayerRecord) {
  const TextCase& c = GetParam();
  FixturePlayer f;
  auto row = f.Row(static_cast<std::int8_t>(c.position));
  for (TSourceOfData source : {sdRatings, sdSeason}) {
    TFieldValue v = Ask(*row, c.id, source, c.parameter);
    EXPECT_EQ(v.status, c.status);
    if (c.status != vsEmpty) {
      EXPECT_EQ(Shown(v), c.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerRow, RatingTest, ::testing::ValuesIn(kRatingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a pitcher with both grades, a starter and two relievers. Field 324 is 100 times the
// leading grade plus the relief grade of a man who has both: 12 * 100 + 5 = 1205, and 7 * 100 =
// 700 for a reliever. Field 325 leaves a pure reliever's grade unscaled, 7, which puts him below
// the starters.
TEST(PlayerRowRatingsTest, GradesDurabilitiesAndSortKeysByPitcherKind) {
  FixturePlayer f;
  struct Case {
    int startGrade, reliefGrade;
    const char* grade;
    const char* dur;
    const char* mark;
    int sort324, sort325;
  } cases[] = {
      {12, 5, "12/5", "4/2", "*", 1205, 1205},
      {5, 0, " 5", "4", "", 500, 500},
      {0, 7, "7", "2", "*", 700, 7},
      {0, 12, "12", "2", "*", 1200, 12},
  };
  for (const Case& c : cases) {
    // The copy keeps durabilities 4 and 2 in each case, so field 278 must choose by grade: a
    // starter without a relief grade shows "4" and a reliever without a starting grade shows "2".
    TPlayerRec r = f.player->Record();
    r.startGrade = static_cast<std::int8_t>(c.startGrade);
    r.reliefGrade = static_cast<std::int8_t>(c.reliefGrade);
    auto p = TPlayer::Init(f.disk.get(), 9, r);
    TPlayerStatRow row(sdRatings, 0, 0, 0.0, p.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Ask(row, 275, sdRatings).TextValue(), c.grade);
    EXPECT_EQ(Ask(row, 278, sdRatings).TextValue(), c.dur);
    EXPECT_EQ(Ask(row, 323, sdRatings).TextValue(), c.mark);
    EXPECT_EQ(Ask(row, 324, sdRatings).IntValue(), c.sort324);
    EXPECT_EQ(Ask(row, 325, sdRatings).IntValue(), c.sort325);
  }
}

TEST(PlayerRowRatingsTest, WithoutAPlayerOnlyTheHandCountsAreValidZeros) {
  // Position 6 is one where field 309 would answer for a player with an arm rating, so its empty
  // answer here comes from the missing player.
  TPlayerStatRow row(sdRatings, 6, 0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int id : {288, 289, 290, 292, 293}) {
    TFieldValue v = Ask(row, id, sdRatings);
    EXPECT_EQ(v.status, vsValid) << id;
    EXPECT_EQ(v.IntValue(), 0) << id;
  }
  for (int id : {273, 275, 287, 297, 300, 309, 313, 326})
    EXPECT_EQ(Ask(row, id, sdRatings).status, vsEmpty) << id;
  // The two decimals are set even though there is no value to show.
  EXPECT_EQ(Ask(row, 300, sdRatings).decimals, 2);
}

// A throw of 0 keeps its sign, "+0", and so differs from a missing rating. The steal number has at
// least two digits: 7 is shown as "B07" above and 12 as "B12" here.
TEST(PlayerRowRatingsTest, CatcherThrowOfZeroAndStealOfTwoDigits) {
  FixturePlayer f;
  TPlayerRec r = f.player->Record();
  r.catcherThrow = 0;
  r.stealSuccess = 12;
  r.position = 1;  // Arm is empty for a primary pitcher
  auto p = TPlayer::Init(f.disk.get(), 9, r);
  TPlayerStatRow row(sdRatings, 0, 0, 0.0, p.get(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Ask(row, 307, sdRatings).TextValue(), "8 +0");
  EXPECT_EQ(Ask(row, 317, sdRatings).TextValue(), " +0");
  EXPECT_EQ(Ask(row, 304, sdRatings).TextValue(), "B12");
  EXPECT_EQ(Ask(row, 308, sdRatings).status, vsEmpty);
  EXPECT_EQ(Ask(row, 313, sdRatings).TextValue(), "P+");
}

// A winning pitcher with a save opportunity who came in as a pinch hitter
// at first base, then pitched.
TEST(PlayerRowGameLineTest, NamePositionsAndScoring) {
  FixturePlayer f;
  TPlayerLineRec first = f.line->Rec();
  first.SetFlags(lfPinchHitter);
  first.SetPosition(3);
  // The copy keeps slot 3, the answer expected of field 344, and the pinch-hitter flag.
  TPlayerLineRec second = first;
  second.SetFlags(lfPinchHitter | lfWin | lfSaveOpportunity);
  second.SetPosition(1);
  auto line = std::make_unique<TPlayerLine>(1, second);
  // The newer line takes ownership of the older one, and the row is given the newer. Field 348
  // joins both from the oldest on, "PH-1B" and then "P"; PH appears once although both lines carry
  // its flag. Fields 345 and 346 name the latest position alone.
  line->SetPrevious(std::make_unique<TPlayerLine>(0, first));

  // Builds a fresh row per layout. The temporary row lives to the end of the full expression, long
  // enough for Ask, which returns its value by copy.
  auto row = [&](int nameLayout) {
    return std::make_unique<TPlayerStatRow>(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr,
                                            line.get(), nullptr, 0,
                                            static_cast<std::int8_t>(nameLayout));
  };
  EXPECT_EQ(Ask(*row(0), 348, sdGame).TextValue(), "PH-1B-P");
  // The text starts with its own comma so that it can be put straight behind a name: layout 5
  // below is "J. Smith" followed by exactly this text.
  EXPECT_EQ(Ask(*row(0), 349, sdGame).TextValue(), ",  SOP W ");
  EXPECT_EQ(Ask(*row(0), 345, sdGame).TextValue(), "P");
  EXPECT_EQ(Ask(*row(0), 346, sdGame).TextValue(), "Pitcher");
  EXPECT_EQ(Ask(*row(0), 344, sdGame).IntValue(), 3);
  EXPECT_EQ(Ask(*row(1), 347, sdGame).TextValue(), "J. Smith");
  EXPECT_EQ(Ask(*row(5), 347, sdGame).TextValue(), "J. Smith,  SOP W ");
  EXPECT_EQ(Ask(*row(3), 347, sdGame).TextValue(), "J. Smith, ph-1b-p");
  EXPECT_EQ(Ask(*row(4), 347, sdGame).TextValue(), "  J. Smith, ph-1b-p");
  EXPECT_EQ(Ask(*row(2), 347, sdGame).TextValue(), "Totals");
  EXPECT_EQ(Ask(*row(0), 347, sdGame).status, vsValid);
  // Layout 6 is the first one past those field 347 knows, so the status is vsInvalid and not
  // vsEmpty.
  EXPECT_EQ(Ask(*row(6), 347, sdGame).status, vsInvalid);
  // Game-line fields answer only the game source.
  EXPECT_EQ(Ask(*row(1), 347, sdSeason).status, vsEmpty);
  EXPECT_EQ(Ask(*row(1), 344, sdSeason).status, vsEmpty);

  TPlayerLineRec runner = first;
  // With no position in the field, the pinch-runner flag supplies the name in fields 345, 346 and
  // 348.
  runner.SetPosition(0);
  runner.SetFlags(lfPinchRunner);
  TPlayerLine pr(0, runner);
  TPlayerStatRow prRow(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, &pr, nullptr);
  EXPECT_EQ(Ask(prRow, 345, sdGame).TextValue(), "PR");
  EXPECT_EQ(Ask(prRow, 346, sdGame).TextValue(), "Pinch Run");
  EXPECT_EQ(Ask(prRow, 348, sdGame).TextValue(), "PR");
  EXPECT_EQ(Ask(prRow, 349, sdGame).TextValue(), "");
  // Having nothing to report still counts as a valid answer here, unlike the won-lost texts, where
  // an empty text goes with vsEmpty.
  EXPECT_EQ(Ask(prRow, 349, sdGame).status, vsValid);
}

TEST(PlayerRowStatusTest, BatterAndPitcherFieldsFromTheSummary) {
  FixturePlayer f;
  TConditionSummary batter;
  batter.role = 6;
  batter.gamesToDate = 40;
  // This value is shown as "-" by field 433, whereas the pitcher's 3 days below appear as a
  // number.
  batter.daysOfRest = 32767;
  batter.injuryKind = 2;
  batter.daysUntilAvailable = 5;
  batter.fatigue = fcTired;
  batter.pitcherClass = 0;
  // Field 429 is the play rating less the usage: 120 - 100 = 20.
  batter.SetPlayRating(120);
  batter.SetUsage(100);
  // The remaining share is held in tenths of a percent and field 432 rounds it to whole percents,
  // a half going to the even number: 455 is 45.5 and becomes 46%, and 445 below is 44.5 and
  // becomes 44%.
  batter.SetRemaining(455);
  TPlayerGameStatus status;
  batter.StoreIn(status);
  TPlayerStatRow row(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, &status);

  struct Case {
    int id;
    const char* shown;
  } batterCases[] = {
      {422, "Regular"}, {423, "Tired"}, {424, "T"},   {425, "Personal"}, {426, "5"},
      {430, "40"},      {433, "-"},     {442, "5"},   {427, "120"},      {428, "100"},
      {429, "20"},      {431, "455"},   {432, "46%"},
  };
  for (const Case& c : batterCases) {
    TFieldValue v = Ask(row, c.id, sdSeason);
    EXPECT_EQ(v.status, vsValid) << c.id;
    EXPECT_EQ(Shown(v), c.shown) << c.id;
  }
  // Pitcher class 0 marks a batter, for whom the pitcher fields are empty. The reverse is checked
  // further down, where field 427 is empty for pitcher class 1.
  for (int id : {434, 435, 438, 441}) EXPECT_EQ(Ask(row, id, sdGame).status, vsEmpty) << id;

  batter.SetRemaining(445);
  // A fatigue code outside the known ones is shown as "Error" and "X", still as text.
  batter.fatigue = 9;
  // The row built above is asked again without being rebuilt: it reads the status through its
  // pointer, so newly stored values show at once.
  batter.StoreIn(status);
  EXPECT_EQ(Ask(row, 432, sdGame).TextValue(), "44%");
  EXPECT_EQ(Ask(row, 423, sdGame).TextValue(), "Error");
  EXPECT_EQ(Ask(row, 424, sdGame).TextValue(), "X");

  TConditionSummary pitcher;
  pitcher.role = 1;
  pitcher.pitcherClass = 1;
  pitcher.daysOfRest = 3;
  pitcher.fatigue = fcRested;
  pitcher.SetReadiness(7);
  // Grade changes are added to the grades in the player record: 12 - 2 = 10 for field 438 and,
  // with the relief change of 1, 5 + 1 = 6 for field 441.
  pitcher.SetStartingGradeChange(-2);
  pitcher.SetStartingReadiness(25);
  pitcher.SetReliefGradeChange(1);
  pitcher.SetReliefReadiness(9);
  pitcher.SetMaxReadiness(30);
  pitcher.StoreIn(status);
  Case pitcherCases[] = {
      {426, "4"}, {433, "3"},  {424, " "},  {434, "30"}, {435, "7"}, {436, "25"},
      {437, "-2"}, {438, "10"}, {439, "9"}, {440, "1"},  {441, "6"},
  };
  for (const Case& c : pitcherCases) {
    TFieldValue v = Ask(row, c.id, sdGame);
    EXPECT_EQ(v.status, vsValid) << c.id;
    EXPECT_EQ(Shown(v), c.shown) << c.id;
  }
  EXPECT_EQ(Ask(row, 427, sdGame).status, vsEmpty);

  // A status in which no summary was stored differs from no status at all: field 426 is then a
  // valid 0 while 422 is empty, and with a null status 426 is empty too.
  TPlayerGameStatus noSummary;
  TPlayerStatRow bare(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, &noSummary);
  EXPECT_EQ(Ask(bare, 426, sdGame).IntValue(), 0);
  EXPECT_EQ(Ask(bare, 426, sdGame).status, vsValid);
  EXPECT_EQ(Ask(bare, 422, sdGame).status, vsEmpty);
  TPlayerStatRow none(sdGame, 0, 0, 0.0, f.player.get(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Ask(none, 426, sdGame).status, vsEmpty);
}

// The club fields ask the organization for the player's teams.
class PlayerRowClubTest : public test::OrgTest {};

TEST_F(PlayerRowClubTest, TeamAndLeagueOfThePlayer) {
  test::SmallOrganization org = test::BuildSmallOrganization(Disk());
  struct Case {
    int player;
    const char* team;
    const char* league;
    const char* current;
  } cases[] = {
      {1, "BOS", "AL", "BOS AL"},   // Boston only
      {3, "2 T", "", "2 Tms"},      // Boston and New York
      {5, "<empty>", "<empty>", "None"},  // on no roster
  };
  // Keeps a valid but empty text apart from a missing answer: the league of a player on two teams
  // is "", and that of a player on no roster is "<empty>".
  auto shown = [](const TFieldValue& v) {
    return v.status == vsValid ? std::string(v.TextValue()) : std::string("<empty>");
  };
  for (const Case& c : cases) {
    TPlayer* player = Disk().PlayerByNumber(static_cast<std::uint16_t>(c.player));
    TPlayerTotals totals(player, org.org, true, 0, prNoRole, false, false);
    // The row takes no organization itself and can reach it through the totals. ASSERT ends the
    // test here, since the club answers below would mean nothing without it.
    ASSERT_EQ(totals.Organization(), org.org);
    TPlayerStatRow row(sdSeason, 0, 0, 0.0, player, nullptr, &totals, nullptr, nullptr);
    EXPECT_EQ(shown(Ask(row, 371, sdSeason)), c.team) << c.player;
    EXPECT_EQ(shown(Ask(row, 363, sdSeason)), c.league) << c.player;
    EXPECT_EQ(shown(Ask(row, 372, sdSeason)), c.current) << c.player;
    EXPECT_EQ(Ask(row, 372, sdGame).status, vsEmpty) << c.player;  // season only
  }
}

}  // namespace
}  // namespace kt
