/*
 * Checks how a stat row answers field requests, from raw counts up to derived statistics such as
 * averages. A request is dispatched by field id; a raw id is answered by the row itself, while a
 * derived id is computed from operands asked of the same row, whose statuses carry through.
 * TFixtureRow feeds in known counts and logs the questions, so the tests can check results,
 * rounding and the requests made on the way. The last tests cover the parser of the text format
 * for formulas.
 */
#include "framework/stats/stat_source.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "framework/stats/field_formula.h"
#include "platform/fatal.h"

namespace kt {
namespace {

// A row that answers raw fields from a map and notes what it was asked.
class TFixtureRow : public TStatSource {
 public:
  explicit TFixtureRow(std::int8_t position = 0, std::uint8_t flag = 0, double reference = 0.0)
      : TStatSource(sdSeason, position, flag, reference) {}

  // Adds to the answers already held and overwrites only the ids named, so a test can change one
  // count and keep the rest.
  void Set(const std::map<int, int>& counts, TValueStatus status = vsValid) {
    for (auto [id, n] : counts) answers[id].SetIntValue(status, n);
  }

  std::map<int, TFieldValue> answers;
  std::vector<std::pair<int, int>> asked;  // (field id, parameter)

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request) override {
    asked.emplace_back(id, request.parameter);
    auto it = answers.find(id);
    // An id with no answer comes back empty, which differs from a count of zero: statistics built
    // on it turn empty as well.
    if (it == answers.end()) value.ClearValue();
    else value = it->second;
    return value.status;
  }
};

// Returns the value as GetField leaves it. An id with no method leaves the valid -777 in place,
// which UnboundIdsLeaveTheValueAlone looks for.
TFieldValue Ask(TStatSource& row, int id, TSourceOfData source = sdSeason, int parameter = 0) {
  TFieldValue v;
  v.SetIntValue(vsValid, -777);  // must be overwritten
  row.GetField(v, TFieldRequest(source, id, parameter));
  return v;
}

// A batter, fielder and pitcher in one row, small enough to compute by hand.
const std::map<int, int> kBatting = {
    {1, 10}, {2, 8},  {3, 40}, {4, 12}, {5, 6},  {6, 3},  {7, 1},  {8, 2},  {9, 7},  {10, 5},
    {11, 4}, {12, 1}, {13, 1}, {14, 1}, {15, 2}, {20, 0}, {23, 2}, {25, 3}, {49, 3}, {50, 1}};
// 271 outs make 90 innings and 1 out, which exercises the partial inning. 20 putouts and 25
// assists make 45, and 5 errors bring the chances to 50.
const std::map<int, int> kFielding = {{65, 271}, {67, 9},  {68, 7}, {69, 20},
                                      {70, 25},  {71, 5},  {77, 6}, {78, 2}};
// Raw pitching counts of all roles (97-119), then the others the formulas use.
const std::map<int, int> kPitching = {
    {97, 5},   {98, 3},   {100, 270}, {102, 12}, {103, 80}, {104, 15}, {105, 2},  {106, 40},
    {107, 30}, {108, 8},  {109, 25},  {110, 60}, {111, 3},  {112, 2},  {113, 0},  {114, 380},
    {115, 4},  {116, 3},  {117, 2},   {118, 1},  {119, 1}};
const std::map<int, int> kPitchingOther = {{139, 2}, {140, 1}, {142, 45}, {146, 4},
                                           {147, 6}, {148, 1}, {150, 10}, {151, 3},
                                           {152, 5}, {166, 8}, {209, 2},  {210, 1},
                                           {214, 4}};

class DerivedFields : public testing::Test {
 protected:
  void SetUp() override {
    row.Set(kBatting);
    row.Set(kFielding);
    row.Set(kPitching);
    row.Set(kPitchingOther);
  }
  // The reference of 4.0 is read by earned runs prevented (125) and by field 451.
  TFixtureRow row{0, 0, 4.0};
};

struct FormulaCase {
  int id;
  const char* caption;
  double number;
  int decimals;  // -1: an integer statistic
  TValueStatus status = vsValid;
};

// The expected numbers can be worked from the count tables. Singles are 12 - 3 - 1 - 2 = 6 and
// plate appearances 40 + 4 + 1 + 1 + 2 = 48; AVG is 12 / 40 = .300 and ERA 27 x 30 / 270 = 3.00.
// Kind and decimals are checked too, since they belong to how a number is shown.
TEST_F(DerivedFields, EveryFormulaOnAHandComputedRow) {
  const std::vector<FormulaCase> cases = {
      {16, "1B", 6, -1},
      {17, "PA", 48, -1},
      {18, "TB", 23, -1},
      {19, "EB", 6, -1},
      {21, "RC", 15 * 24.65 / 44, 1},
      {22, "RC", 14 * 27.16 / 48, 1},
      {24, "OM", 34, -1},
      {26, "AVG", 0.3, 3},
      {27, "OBP", 17.0 / 45, 3},
      {28, "SLG", 0.575, 3},
      {29, "SECA", 0.45, 3},
      {30, "ISO", 0.275, 3},
      {31, "PRO", 0.575 + 17.0 / 45, 3},
      {32, "TA", 1.0, 3},
      {33, "RC/G", 27 * (14 * 27.16 / 48) / 34, 1},
      {34, "RCON", 3.93, 1},
      {35, "R/G", 0.6, 1},
      {36, "Pw-Sp", 2.4, 1},
      {51, "ASB", 4, -1},
      {52, "SBP", 75, 1},
      {66, "INN", 90.1, 1},
      {74, "SC", 45, -1},
      {75, "TC", 50, -1},
      {79, "OSBP", 75, 1},
      {80, "OSBA", 27.0 * 6 / 271, 3},
      {81, "FLD", 0.9, 3},
      {82, "TC/G", 50.0 / 9, 2},
      {83, "RNG", 27.0 * 45 / 271, 2},  // season, all positions
      {84, "TC/9", 27.0 * 50 / 271, 2},
      {101, "IP", 90.0, 1},
      {120, "1B", 55, -1},
      {121, "BR", 104, -1},
      {122, "DEC", 8, -1},
      {123, "UER", 10, -1},
      {124, "ERA", 3.0, 2},
      {125, "ERPT", 10.0, 1},  // (4.00 - 3.00) x 270 / 27
      {126, "ERP", 75, 1},
      {127, "UERP", 25, 1},
      {128, "BF/9", 38, 1},
      {129, "BR/9", 10.4, 1},
      {130, "R/9", 4.0, 2},
      {131, "HR/9", 0.8, 2},
      {132, "H/9", 8.0, 1},
      {133, "SO/9", 6.0, 1},
      {134, "BB/9", 2.5, 1},
      {135, "SO/BB", 2.4, 1},
      {136, "OBA", 80.0 / 347, 3},
      {137, "DECP", 800.0 / 12, 1},
      {138, "PCT", 0.625, 3},
      {143, "SUP/9", 4.5, 1},
      {144, "CGP", 25, 1},
      {145, "SHOP", 12.5, 1},
      {153, "RPT", 12, -1},
      {154, "RWS", 6, -1},
      {155, "GFP", 150, 1},
      {156, "IRSP", 30, 1},
      {157, "SOPP", 80, 1},
      {451, "No.", 4, -1},
  };
  for (const auto& c : cases) {
    TFieldValue v = Ask(row, c.id);
    SCOPED_TRACE(testing::Message() << c.id << " " << c.caption);
    EXPECT_EQ(v.status, c.status);
    if (c.decimals < 0) {
      EXPECT_EQ(v.kind, vkInteger);
      EXPECT_EQ(v.IntValue(), static_cast<int>(c.number));
    } else {
      EXPECT_EQ(v.kind, vkReal);
      EXPECT_EQ(v.decimals, c.decimals);
      EXPECT_NEAR(v.RealValue(), c.number, 1e-9);
    }
  }
}

// The starting and relieving variants: the same formula over the role's own
// operands, so a row whose role counts equal the all-roles counts gives the
// all-roles results.
TEST_F(DerivedFields, RoleVariantsUseTheirRolesOperands) {
  TFixtureRow roles{0, 0, 4.0};
  // Adding 64 to an all-roles id gives the starting field and adding 112 the relieving one: ERA
  // 124 becomes 188 and 236, outs 100 become 164 and 212.
  for (int offset : {64, 112}) {
    for (auto [id, n] : kPitching) roles.answers[id + offset].SetIntValue(vsValid, n);
  }
  // Role variants of these show two decimals whatever the all-roles field shows; the other
  // variants match its decimals.
  const std::set<int> twoDecimals = {129, 132, 133, 134, 135};
  std::vector<int> bases = {101};
  for (int n = 120; n <= 138; ++n) bases.push_back(n);
  for (int base : bases) {
    TFieldValue expected = Ask(row, base);
    for (int offset : {64, 112}) {
      TFieldValue v = Ask(roles, base + offset);
      SCOPED_TRACE(testing::Message() << base + offset);
      EXPECT_EQ(v.status, expected.status);
      EXPECT_EQ(v.kind, expected.kind);
      EXPECT_DOUBLE_EQ(v.Number(), expected.Number());
      EXPECT_EQ(v.decimals, twoDecimals.count(base) ? 2 : expected.decimals);
    }
  }
  // None of them reads an all-roles operand.
  for (auto [id, parameter] : roles.asked) EXPECT_FALSE(id >= 97 && id <= 138) << id;
}

TEST_F(DerivedFields, StartingBbPer9ShowsTwoDecimals) {
  EXPECT_EQ(Ask(row, 134).decimals, 1);
  EXPECT_EQ(Ask(row, 198).decimals, 2);
  EXPECT_EQ(Ask(row, 246).decimals, 2);
}

// On a row of zeros every ratio is undefined; counts, innings and the
// non-ratio run estimate stay valid.
TEST(DerivedFieldGuards, ZeroDenominatorsGiveUndefined) {
  TFixtureRow zeros{0, 0, 4.0};
  for (int id = 1; id <= kMaxFieldId; ++id) zeros.answers[id].SetIntValue(vsValid, 0);
  // Leaves raw ids only. A formula that asked for a derived id as if it were raw would get an
  // empty value and fail the status check.
  for (int id : DerivedFieldIds()) zeros.answers.erase(id);
  // Ids that must stay valid on zeros; a new derived field without a divisor has to be added here.
  const std::set<int> valid = {16,  17,  18,  19,  24,  34,  51,  66,  74,  75,  101, 120,
                               121, 122, 123, 153, 154, 165, 184, 185, 186, 187, 213, 232,
                               233, 234, 235, 451};
  for (int id : DerivedFieldIds()) {
    TFieldValue v = Ask(zeros, id);
    SCOPED_TRACE(id);
    EXPECT_EQ(v.status, valid.count(id) ? vsValid : vsUndefined);
    if (v.status == vsUndefined) {
      EXPECT_EQ(v.DisplayText(), "-");
    }
  }
}

TEST(DerivedFieldGuards, EarnedRunsPreventedWithoutReference) {
  TFixtureRow row{0, 0, -1.0};
  // With a reference of 4.00 these counts, an ERA of 3.00 over 270 outs, would give 10.0. A
  // reference of -1 gives 0 and a highlighted status instead.
  row.Set({{107, 30}, {100, 270}});
  TFieldValue v = Ask(row, 125);
  EXPECT_EQ(v.status, vsHighlighted);
  EXPECT_DOUBLE_EQ(v.RealValue(), 0.0);
  EXPECT_EQ(v.DisplayText(), " .0");
}

TEST(DerivedFieldCases, EdgeCases) {
  TFixtureRow row;
  // Singles come to 10 - 5 - 3 - 4 = -2, which is marked invalid and shown as Oops. The average
  // needs only hits and at-bats and stays 10 / 40 = .250.
  row.Set({{3, 40}, {4, 10}, {6, 5}, {7, 3}, {8, 4}});  // hits fewer than 2B + 3B + HR
  EXPECT_EQ(Ask(row, 26).DisplayText(), " .250");
  EXPECT_EQ(Ask(row, 16).status, vsInvalid);
  EXPECT_EQ(Ask(row, 16).DisplayText(), "Oops");

  TFixtureRow relief;
  relief.Set({{146, 0}, {209, 0}, {210, 1}, {148, 1}});
  EXPECT_EQ(Ask(relief, 153).status, vsValid);  // RPT has no negative check
  EXPECT_EQ(Ask(relief, 153).IntValue(), -4);

  TFixtureRow pitcher;
  pitcher.Set({{100, 370}, {107, 3}});
  EXPECT_EQ(Ask(pitcher, 101).DisplayText(), "123.1");
  // Only the outs change; the 3 earned runs stay from above, so ERA is 27 x 3 / 27 = 3.00.
  pitcher.Set({{100, 27}});
  EXPECT_EQ(Ask(pitcher, 124).DisplayText(), "3.00");

  TFixtureRow team;
  team.Set({{106, 700}, {100, 4374}});
  EXPECT_EQ(Ask(team, 272).DisplayText(), "9.80");
  team.Set({{100, 0}});
  EXPECT_EQ(Ask(team, 272).status, vsUndefined);

  TFixtureRow numbered{0, 0, 12.7};
  // Field 451 is the reference number cut to an integer toward zero: 12.7 gives 12 and -3.9 gives
  // -3, where rounding down would give -4.
  EXPECT_EQ(Ask(numbered, 451).IntValue(), 12);
  TFixtureRow negative{0, 0, -3.9};
  EXPECT_EQ(Ask(negative, 451).IntValue(), -3);
}

// Statistics exactly halfway between two shown values go away from zero.
TEST(DerivedFieldCases, HalvesRoundAwayFromZero) {
  struct Case {
    const char* name;
    std::map<int, int> raw;
    int field;
    const char* text;
  };
  // The first three results are exact in binary, so they are true ties: rounding a tie to the even
  // digit would give 10.12, 6.2 and .062. Values below one are shown with a space in place of the
  // leading zero.
  const Case cases[] = {
      {"ERA 27 x 3 / 8 = 10.125", {{100, 8}, {107, 3}}, 124, "10.13"},
      {"SBP 100 x 1 / 16 = 6.25", {{49, 1}, {50, 15}}, 52, "6.3"},
      {"AVG 1 / 16 = .0625", {{3, 16}, {4, 1}}, 26, " .063"},
      {"AVG 3 / 8 = .375 needs no rounding", {{3, 8}, {4, 3}}, 26, " .375"},
      {"ERA 27 x 1 / 10 = 2.7", {{100, 10}, {107, 1}}, 124, "2.70"},
  };
  for (const Case& c : cases) {
    TFixtureRow row;
    row.Set(c.raw);
    EXPECT_EQ(Ask(row, c.field).DisplayText(), c.text) << c.name;
  }
}

// A batter who never reached base: runs created is a negative zero, shown
// as zero.
TEST(DerivedFieldCases, NoTimesOnBaseShowZeroRunsCreated) {
  TFixtureRow row;
  for (int id = 1; id <= kMaxFieldId; ++id) row.answers[id].SetIntValue(vsValid, 0);
  for (int id : DerivedFieldIds()) row.answers.erase(id);
  // The double play makes one factor of the product negative while another is zero, which gives
  // -0.0; the text must not carry its sign. The at-bats keep the divisors above zero.
  row.Set({{3, 10}, {23, 1}});  // AB 10, GDP 1
  EXPECT_EQ(Ask(row, 22).DisplayText(), " .0");
  EXPECT_EQ(Ask(row, 33).DisplayText(), " .0");
}

TEST(DerivedFieldCases, OperandStatusesCarryThrough) {
  TFixtureRow row;
  row.Set({{3, 40}, {11, 4}, {12, 1}, {13, 1}});
  // A highlighted zero still counts as a number: 40 + 4 + 1 + 1 + 0 = 46, with the highlight
  // carried to the result.
  row.Set({{15, 0}}, vsHighlighted);  // the data disk lacks SF
  EXPECT_EQ(Ask(row, 17).status, vsHighlighted);
  EXPECT_EQ(Ask(row, 17).IntValue(), 46);
  row.answers.erase(15);  // nothing answers SF
  EXPECT_EQ(Ask(row, 17).status, vsEmpty);
  row.answers[15].SetRealValue(vsUndefined, 1, 0);
  EXPECT_EQ(Ask(row, 17).status, vsUndefined);
  row.answers[15].SetIntValue(vsInvalid, 0);
  EXPECT_EQ(Ask(row, 17).status, vsInvalid);
}

TEST(DerivedFieldCases, AveragedOperandsGiveARealCount) {
  // A group asked for its average answers its counts as reals.
  TFixtureRow group;
  for (auto [id, n] : std::map<int, double>{{4, 2.5}, {6, 0.5}, {7, 0.0}, {8, 1.0}})
    group.answers[id].SetRealValue(vsValid, 1, n);
  // 2.5 - 0.5 - 0.0 - 1.0 = 1.0. Singles are an integer when their operands are; real operands
  // make the result real with one decimal.
  TFieldValue v = Ask(group, 16, sdDataDisk, -1);
  EXPECT_EQ(v.kind, vkReal);
  EXPECT_EQ(v.decimals, 1);
  EXPECT_DOUBLE_EQ(v.RealValue(), 1.0);
}

TEST(DerivedFieldCases, RealStatisticsAskTheirOperandsWithParameterZero) {
  struct Case {
    int id;
    bool parameterKept;
  };
  // Plate appearances (17) and innings (66, 101, 165) pass the caller's 7 on to their operands;
  // the average, range and ERA ask with 0.
  for (const Case& c : std::vector<Case>{{26, false}, {83, false}, {17, true}, {101, true},
                                         {66, true}, {165, true}, {124, false}}) {
    TFixtureRow row;
    TFieldRequest request(sdSeason, c.id, 7);
    TFieldValue v;
    row.GetField(v, request);
    EXPECT_EQ(request.parameter, 7);  // the caller's request is not changed
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(row.asked.empty()) << c.id;
    for (auto [id, parameter] : row.asked) EXPECT_EQ(parameter, c.parameterKept ? 7 : 0) << c.id;
  }
}

TEST(DerivedFieldCases, EachOperandIsAskedOnce) {
  TFixtureRow row;
  Ask(row, 34);  // RCON names H, AB, 2B... several times
  std::set<int> seen;
  for (auto [id, parameter] : row.asked) EXPECT_TRUE(seen.insert(id).second) << id;
}

struct RangeCase {
  const char* name;
  std::int8_t position;
  // Turns a value that is given into a highlighted one, but a season range that is empty stays
  // empty.
  std::uint8_t flag;
  TSourceOfData source;
  TValueStatus status;
  double number;
};

TEST(Range, BySourceOfData) {
  const std::vector<RangeCase> cases = {
      {"shortstop, season", 6, 0, sdSeason, vsValid, 3.6},
      {"all positions, season", 0, 0, sdSeason, vsValid, 3.6},
      {"first baseman, season", 3, 0, sdSeason, vsEmpty, 0},
      {"first baseman, season, flag", 3, 1, sdSeason, vsEmpty, 0},
      {"shortstop, season, flag", 6, 1, sdSeason, vsHighlighted, 3.6},
      {"shortstop, data disk", 6, 0, sdDataDisk, vsValid, 2.5},
      {"all positions, data disk", 0, 0, sdDataDisk, vsEmpty, 0},
      {"first baseman, data disk, flag", 3, 1, sdDataDisk, vsHighlighted, 2.5},
      {"first baseman, game", 3, 0, sdGame, vsValid, 2.5},
      {"ratings", 6, 0, sdRatings, vsEmpty, 0},
      {"season plus game", 6, 0, sdSeasonGame, vsEmpty, 0},
  };
  for (const auto& c : cases) {
    TFixtureRow row(c.position, c.flag);
    row.Set({{69, 300}, {70, 100}, {65, 3000}, {67, 160}});
    TFieldValue v = Ask(row, 83, c.source);
    EXPECT_EQ(v.status, c.status) << c.name;
    EXPECT_EQ(v.kind, vkReal) << c.name;
    EXPECT_EQ(v.decimals, 2) << c.name;
    if (c.status != vsEmpty) {
      EXPECT_NEAR(v.RealValue(), c.number, 1e-9) << c.name;
    }
  }
}

TEST(Range, FlagHighlightsEvenAnUndefinedRatio) {
  TFixtureRow row(6, 1);
  // 0 / 0 would be undefined without the flag; the flag's status replaces it.
  row.Set({{69, 0}, {70, 0}, {65, 0}});
  EXPECT_EQ(Ask(row, 83, sdSeason).status, vsHighlighted);
}

// Two estimates of plays made are averaged, one from fielding counts and one from batters faced.
// The ratio is then 3219.8 / 4428.2, about .727.
TEST(DefensiveEfficiency, FromFieldingPitchingAndTeamFields) {
  TFixtureRow team;
  team.Set({{69, 4300}, {71, 40},   {78, 20},  {103, 1300}, {108, 120}, {109, 500},
            {110, 900}, {111, 30},  {114, 6000}, {259, 150}, {260, 1},   {261, 30}});
  TFieldValue v = Ask(team, 85);
  EXPECT_EQ(v.status, vsValid);
  EXPECT_EQ(v.decimals, 3);
  // plays = ((4300-900-20-30-150-2) + (6000-500-30-1300-900-28.4)) / 2 = 3219.8
  EXPECT_NEAR(v.RealValue(), 3219.8 / (3219.8 + 1300 - 120 + 28.4), 1e-9);

  team.answers.erase(259);  // a player row has no team double plays
  EXPECT_EQ(Ask(team, 85).status, vsEmpty);
}

// A row type that overrides a raw field changes every statistic built on it.
class THitsRow : public TFixtureRow {
 public:
  // Ignores the answers map, so the 1 stored there for hits shows up only if the override is
  // bypassed: the average would then be 1 / 40 instead of 20 / 40.
  TValueStatus GetHits(TFieldValue& value, const TFieldRequest&) override {
    value.SetIntValue(vsValid, 20);
    return value.status;
  }
};

TEST(FieldDispatch, OverridesAnswerThroughTheTable) {
  THitsRow row;
  row.Set({{3, 40}, {4, 1}});
  EXPECT_EQ(Ask(row, 4).IntValue(), 20);
  EXPECT_DOUBLE_EQ(Ask(row, 26).RealValue(), 0.5);
}

TEST(FieldDispatch, TableBindsTheFieldOperationsAndTheBlank) {
  InitStatFieldTable();
  const TFieldMethodTable& table = FieldMethodTable();
  int bound = 0;
  for (const TFieldMethod& m : table) bound += m != nullptr;
  // Binding another field changes this number, so it has to be updated together with the table.
  EXPECT_EQ(bound, 313);
  EXPECT_EQ(table[0], nullptr);
  struct Case {
    int id;
    bool bound;
  };
  for (const Case& c : std::vector<Case>{{1, true}, {37, false}, {262, true}, {328, true},
                                         {337, false}, {353, false}, {363, true}, {385, false},
                                         {416, false}, {449, true}, {450, true}, {463, true}}) {
    EXPECT_EQ(table[c.id] != nullptr, c.bound) << c.id;
  }
}

TEST(FieldDispatch, UnboundIdsLeaveTheValueAlone) {
  TFixtureRow row;
  // Covers gaps between bound ids, 464 just past the bound 463, and 65535 far beyond it.
  for (int id : {0, 37, 337, 385, 464, 65535}) {
    TFieldValue v = Ask(row, id);
    EXPECT_EQ(v.status, vsValid) << id;
    EXPECT_EQ(v.IntValue(), -777) << id;
  }
}

TEST(FieldDispatch, BlankColumnAndUnansweredRawFields) {
  TFixtureRow row;
  TFieldValue blank = Ask(row, 449);
  EXPECT_EQ(blank.kind, vkText);
  EXPECT_EQ(blank.status, vsEmpty);

  TStatSource bare(sdSeason, 0, 0, 0.0);  // answers no raw field
  TFieldValue raw = Ask(bare, 4);
  EXPECT_EQ(raw.status, vsEmpty);
  EXPECT_EQ(raw.DisplayText(), "");
  // Missing operands make an average empty; a zero divisor is what makes it undefined.
  EXPECT_EQ(Ask(bare, 26).status, vsEmpty);
}

TEST(StatSource, KeepsItsSettingsAndCache) {
  TStatSource row(sdGame, -2, 1, 3.5);
  EXPECT_EQ(row.DefaultSource(), sdGame);
  EXPECT_EQ(row.Position(), -2);
  EXPECT_EQ(row.Flag(), 1);
  EXPECT_DOUBLE_EQ(row.ReferenceNumber(), 3.5);
  EXPECT_FALSE(row.HasCachedValues());
  EXPECT_EQ(row.CacheSize(), 0u);
  row.CachedValues().resize(3);
  // The size grows with the number of cached values: 3 x 131 = 393.
  EXPECT_EQ(row.CacheSize(), 3u * 131u);
}

// The formula table format, on small tables.
TEST(FormulaTable, ParsesNamesPinsRolesAndDecimals) {
  // Names map to ids, and A(of) is a name of its own with id 3. B(7) pins the operand to id 7 for
  // that one use. The roles line copies formula 4 to id 4 + 10 = 14 and moves operand ids 1 to 3
  // by 10. The last two lines set the decimals of 14 and let 4 keep the caller's parameter.
  auto formulas = ParseFieldFormulas(
      "# test\n"
      "names | t | 1-9 | A 1, B 2, A(of) 3\n"
      "4 | \"X\" | real, 2 | (A + A(of)) x B(7) / (B - 1) | yes\n"
      "5 | \"Y\" | integer | 2B(6) + A | no\n"
      "roles | 4 | 10 | 1-3\n"
      "decimals | 14 | 3\n"
      "request unchanged | 4\n",
      "test");
  ASSERT_EQ(formulas.size(), 3u);
  EXPECT_EQ(formulas[0].id, 4);
  EXPECT_EQ(formulas[0].Operands(), (std::vector<int>{1, 3, 7, 2}));
  EXPECT_FALSE(formulas[0].zeroParameter);
  double num, den;
  // Values follow the order of Operands(): A is 2, A(of) 3, B(7) 4 and B 5, so the numerator is (2
  // + 3) x 4 = 20 and the divisor 5 - 1 = 4.
  formulas[0].Evaluate({2, 3, 4, 5}, false, num, den);
  EXPECT_DOUBLE_EQ(num, 20);
  EXPECT_DOUBLE_EQ(den, 4);
  EXPECT_EQ(formulas[1].Operands(), (std::vector<int>{6, 1}));
  EXPECT_EQ(formulas[2].id, 14);
  // The pinned 7 lies outside 1 to 3 and stays; 1, 3 and 2 become 11, 13 and 12.
  EXPECT_EQ(formulas[2].Operands(), (std::vector<int>{11, 13, 7, 12}));
  EXPECT_EQ(formulas[2].decimals, 3);
  EXPECT_TRUE(formulas[2].zeroParameter);
}

TEST(FormulaTable, DivisionInsideByZeroIsReported) {
  auto formulas = ParseFieldFormulas("names | t | 1-9 | A 1, B 2\n"
                                     "4 | \"X\" | real, 1 | 10 x sqrt(A / B) | yes\n",
                                     "test");
  double num, den;
  formulas[0].Evaluate({4, 0}, false, num, den);
  // A zero divisor inside the square root comes out as an outer divisor of 0, so checking that one
  // number is enough; the numerator is not looked at.
  EXPECT_EQ(den, 0.0);
  formulas[0].Evaluate({4, 1}, false, num, den);
  EXPECT_DOUBLE_EQ(num, 20);
  EXPECT_DOUBLE_EQ(den, 1);
}

TEST(FormulaTable, BrokenTablesEndTheProgram) {
  // Each text has its own fault. The seventh defines id 4 twice, which is refused instead of
  // letting the later line win.
  const std::vector<const char*> broken = {
      "4 | \"X\" | real, 2 | A / B | yes\n",                          // unknown names
      "names | t | 1-9 | A 1\n4 | \"X\" | real | A | yes\n",          // no decimals
      "names | t | 1-9 | A 1\n4 | \"X\" | integer | A + | yes\n",     // operand missing
      "names | t | 1-9 | A 1\n4 | \"X\" | integer | (A | yes\n",      // no ')'
      "names | t | 1-9 | A 1\n4 | \"X\" | integer | A | maybe\n",     // bad check
      "4 | \"X\" | integer | special | no\n",                         // no such special
      "names | t | 1-9 | A 1\n4 | \"X\" | integer | A | no\n4 | \"X\" | integer | A | no\n",
      "roles | 4 | 10 | 1-3\n",                                       // no formula 4
      "what is this\n",
  };
  for (const char* text : broken) {
    EXPECT_THROW(ParseFieldFormulas(text, "test"), FatalError) << text;
  }
}

}  // namespace
}  // namespace kt
