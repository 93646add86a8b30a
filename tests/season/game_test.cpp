/*
 * Checks the life of a scheduled game, from its statuses and results to the records reported for
 * it. A TGame holds its results and rules, and a TGameRef gives the visiting team the same view of
 * it. Setting a status on game 1 of a doubleheader also moves game 2, and setting it on a result
 * decides what becomes of the attached record. The stored form is checked byte by byte and by
 * reading it back, including damaged input. The last tests cover incoming records, which must pass
 * a check before their values count.
 */
#include "season/game.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

// One call of SetStatus: the game of the day and the status to set.
struct StatusStep {
  int g;
  std::uint8_t status;
};

// The steps run in order on a new game of the given kind, and game1 and game2 are the statuses
// read afterwards. A single game reads 0 for its missing second game.
struct StatusCase {
  const char* name;
  std::uint8_t kind;
  std::vector<StatusStep> steps;
  std::uint8_t game1;
  std::uint8_t game2;
};

class GameStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(GameStatusTest, StatusesAfterSteps) {
  const StatusCase& c = GetParam();
  TGame game(1, 2, c.kind);
  for (const StatusStep& step : c.steps) game.SetStatus(step.g, step.status);
  EXPECT_EQ(game.GetStatus(1), c.game1);
  EXPECT_EQ(game.GetStatus(2), c.game2);
  // A doubleheader has no third game, so asking for one reads as no status and is not an error.
  EXPECT_EQ(game.GetStatus(3), gsNone);
  // The visitor's reference reads the same.
  TGameRef ref(&game);
  EXPECT_EQ(ref.GetStatus(1), c.game1);
  EXPECT_EQ(ref.GetStatus(2), c.game2);
}

// The second game starts as 2, waiting. A first game ending with 4 or 7 opens it as 1, while 5, 6
// or 8 rains it out as 8. Status 10 is a request and is never read back: the game returns to 1, or
// to 2 for a second game whose first is not over. With steps {1, 4}, {2, 3}, {2, 10} the second
// game ends at 1, because the first is still final.
INSTANTIATE_TEST_SUITE_P(
    LifeCycle, GameStatusTest,
    ::testing::Values(
        StatusCase{"DayGameUnplayed", gkDay, {}, 1, 0},
        StatusCase{"NightGameShortenedLeavesNoSecondGame", gkNight, {{1, 6}}, 6, 0},
        StatusCase{"NightGameInProgress", gkNight, {{1, 3}}, 3, 0},
        StatusCase{"DoubleheaderSecondWaits", gkDoubleheader, {}, 1, 2},
        StatusCase{"SecondWaitsWhileFirstInProgress", gkDoubleheader, {{1, 3}}, 3, 2},
        StatusCase{"SecondOpensWhenFirstFinal", gkDoubleheader, {{1, 4}}, 4, 1},
        StatusCase{"RainedOutFirstRainsOutSecond", gkDoubleheader, {{1, 8}}, 8, 8},
        StatusCase{"SuspendedFirstRainsOutSecond", gkDoubleheader, {{1, 5}}, 5, 8},
        StatusCase{"ShortenedFirstRainsOutSecond", gkDoubleheader, {{1, 6}}, 6, 8},
        StatusCase{"ForfeitedFirstLeavesSecondOpen", gkDoubleheader, {{1, 7}}, 7, 1},
        StatusCase{"BothFinal", gkDoubleheader, {{1, 4}, {2, 9}}, 4, 9},
        StatusCase{"DecidedByForfeit", gkDay, {{1, 9}}, 9, 0},
        StatusCase{"ResetReturnsToUnplayed", gkDay, {{1, 3}, {1, 10}}, 1, 0},
        StatusCase{"SecondResetAfterFirstFinal", gkDoubleheader, {{1, 4}, {2, 3}, {2, 10}}, 4, 1},
        StatusCase{"FirstResetMakesSecondWaitAgain", gkDoubleheader, {{1, 3}, {1, 10}}, 1, 2},
        StatusCase{"GameOutOfRangeIgnored", gkDay, {{0, 4}, {3, 4}}, 1, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// The sides are tied at 3 on purpose, and the state byte is not zero so that a test can see it
// being cleared. Side 1 is the visitor and side 2 the home team.
TGameResultRec SampleRec(std::uint8_t status) {
  TGameResultRec rec;
  rec.SetStatus(status);
  rec.SetKind(gkDoubleheader);
  rec.SetGameOfDay(1);
  rec.SetInnings(9);
  rec.SetState(7);
  TResultSide visitor;
  visitor.runs = 3;
  TResultSide home;
  home.runs = 3;
  rec.SetSide(1, visitor);
  rec.SetSide(2, home);
  return rec;
}

// The record is attached before the status, since setting a final status changes the record it
// finds. A reset drops the record and leaves the result unplayed, and a second reset changes
// nothing more.
TEST(GameResultTest, RecordFollowsTheStatus) {
  TGameResult result(gkDay);
  result.SetResultRec(SampleRec(4));
  result.SetStatus(4);
  ASSERT_NE(result.ResultRec(), nullptr);
  EXPECT_EQ(result.ResultRec()->State(), 0) << "a final status clears the state byte";
  result.SetStatus(10);
  EXPECT_EQ(result.Status(), gsUnplayed);
  EXPECT_EQ(result.ResultRec(), nullptr);
  result.SetStatus(10);
  EXPECT_EQ(result.Status(), gsUnplayed);
}

// The 51 record bytes lie between five leading bytes and one closing zero, 57 in all. The expected
// record has state 0, not the 7 of the sample, because status 6 has already cleared it.
TEST(GameResultTest, StoredFormIsByteExact) {
  TGameResult result(gkNight);
  result.SetResultRec(SampleRec(6));
  result.SetStatus(6);
  result.SetApplied(true);
  TMemoryStream s;
  result.Store(s);
  std::string expected = {2, 6, 1, 0, 1};
  TGameResultRec rec = SampleRec(6);
  rec.SetState(0);
  expected.append(reinterpret_cast<const char*>(rec.bytes.data()), 51);
  expected.push_back(0);
  EXPECT_EQ(s.Data(), expected);
}

// A game still being played cannot be resumed from the file, so it comes back unplayed and without
// its record. The applied flag, the kind and both team ids survive. The types must be registered
// before the stream can write and recreate the object.
TEST(GameResultTest, GameInProgressIsStoredUnplayed) {
  test::RegisterSeasonTypes();
  TGame game(4, 5, gkNight);
  game.SetStatus(1, gsInProgress);
  game.GetResult(1)->SetResultRec(SampleRec(3));
  game.GetResult(1)->SetApplied(true);
  TMemoryStream s;
  s.Put(&game);
  s.Seek(0);
  std::unique_ptr<TGame> back = s.Get<TGame>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetStatus(1), gsUnplayed);
  ASSERT_NE(back->GetResult(1), nullptr);
  EXPECT_EQ(back->GetResult(1)->ResultRec(), nullptr);
  EXPECT_EQ(back->GetResult(1)->Kind(), gkNight);
  EXPECT_TRUE(back->GetResult(1)->Applied());
  EXPECT_EQ(back->HomeId(), 4);
  EXPECT_EQ(back->VisitorId(), 5);
}

// Damage is answered in two ways. A bad presence byte gives a null result and a read error on the
// stream, which the caller can handle, while a non-zero reserved reference raises a fatal error
// with code 255.
TEST(GameResultTest, DamagedStoredResults) {
  test::RegisterSeasonTypes();
  // Presence byte 2 is refused as damaged data.
  {
    TMemoryStream s(std::string{1, 4, 0, 2, 0, 0});
    EXPECT_EQ(TGameResult::Load(s), nullptr);
    EXPECT_EQ(s.Status(), stReadError);
  }
  // A reserved reference is a broken invariant.
  {
    TMemoryStream s(std::string{1, 4, 0, 0, 0, 1});
    try {
      TGameResult::Load(s);
      ADD_FAILURE() << "no run-time error";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), 255);
    }
  }
}

// A clone keeps the game number and has rules objects of its own, but no results, so it starts
// unplayed. A cloned reference still says it is a reference, yet points to no game, not even to
// the one the original refers to.
TEST(GameTest, ClonesArePlayedAgain) {
  TGame game(1, 2, gkDoubleheader);
  game.SetGameNumber(7);
  game.SetStatus(1, gsRegulation);
  auto rules = TRules::InitDefault();
  game.SetRules(2, rules.get());
  std::unique_ptr<TGameSlot> copy = game.Clone();
  auto* clone = dynamic_cast<TGame*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GameNumber(), 7);
  EXPECT_EQ(clone->GetStatus(1), gsUnplayed);
  EXPECT_EQ(clone->GetResult(1), nullptr);
  ASSERT_NE(clone->OwnRules(2), nullptr);
  EXPECT_NE(clone->OwnRules(2), game.OwnRules(2));

  TGameRef ref(&game);
  std::unique_ptr<TGameSlot> refCopy = ref.Clone();
  bool isRef = false;
  std::int16_t number = 0;
  EXPECT_EQ(refCopy->GetGame(isRef, number), nullptr);
  EXPECT_TRUE(isRef);
}

// ClearResults drops the results but not the kind field. The game therefore still counts as a
// doubleheader, and its second game goes back to waiting.
TEST(GameTest, KindOfComesFromTheResult) {
  TGame game(1, 2, gkDoubleheader);
  game.SetStatus(1, gsRegulation);  // the result records the doubleheader
  EXPECT_EQ(game.KindOf(), gkDoubleheader);
  game.ClearResults();
  EXPECT_EQ(game.KindField(), gkDoubleheader);
  EXPECT_EQ(game.GetStatus(1), gsUnplayed);
  EXPECT_EQ(game.GetStatus(2), gsWaiting);
}

// A plain TGameSlot can be created, but using it raises an error, so a derived class has to supply
// the operation.
TEST(GameTest, AbstractSlotOperationsAreRunTimeError211) {
  TGameSlot slot;
  try {
    slot.GetStatus(1);
    ADD_FAILURE() << "no run-time error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 211);
  }
}

class GameRulesTest : public test::SeasonTest {};

// Game 2 has no rules of its own and takes those of game 1, which is why the title says Game 1.
// RulesFor returns the game's stored object itself, with name, title and date filled in. The
// season starts on April 1, so day 3 is April 4.
TEST_F(GameRulesTest, SecondGameUsesFirstGamesRulesNamedForGameOne) {
  org->AddTeam(1, "Boston Reds");
  org->AddTeam(2, "Ohio Blues");
  TScheduleSettings settings = schedule->Settings();
  settings.SetStartDate(MakeDate(1, 4, 1994));
  schedule->ApplySettings(settings);
  TGame game(1, 2, gkDoubleheader);
  EXPECT_EQ(game.RulesFor(2, schedule.get(), 3), nullptr);
  auto rules = TRules::InitDefault();
  game.SetRules(1, rules.get());
  TRules* found = game.RulesFor(2, schedule.get(), 3);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, game.OwnRules(1));
  EXPECT_EQ(found->Name(), "Test League");
  EXPECT_EQ(found->Title(), "Ohio Blues at Boston Reds Game 1");
  EXPECT_EQ(found->DateText(), "April 4,1994");

  // A damaged SCHEDULE.ORG whose start date is not a date.
  std::fill_n(settings.bytes.begin(), 4, std::uint8_t{0});
  // The start date fills the first four settings bytes. Zeroed, it gives no valid day, so the date
  // text becomes empty while the title is still made.
  schedule->ApplySettings(settings);
  found = game.RulesFor(1, schedule.get(), 3);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->DateText(), "");
  EXPECT_EQ(found->Title(), "Ohio Blues at Boston Reds Game 1");
}

struct ReportedCase {
  const char* name;
  std::uint8_t status, kind, gameOfDay;
  bool ok;
};

class ReportedResultTest : public ::testing::TestWithParam<ReportedCase> {};

// The error text must be filled exactly when the record is refused, so a caller can rely on either
// sign.
TEST_P(ReportedResultTest, Check) {
  const ReportedCase& c = GetParam();
  TGameResultRec rec;
  rec.SetStatus(c.status);
  rec.SetKind(c.kind);
  rec.SetGameOfDay(c.gameOfDay);
  std::string error;
  EXPECT_EQ(CheckReportedResult(rec, error), c.ok) << error;
  EXPECT_EQ(error.empty(), c.ok);
}

// The accepted statuses include 3, 4 and 10, while 1 and 11 lie outside. Game 2 is allowed for a
// doubleheader only, and a missing kind or game 0 is refused whatever the status.
INSTANTIATE_TEST_SUITE_P(
    Reported, ReportedResultTest,
    ::testing::Values(ReportedCase{"Final", 4, gkDay, 1, true},
                      ReportedCase{"Running", 3, gkNight, 1, true},
                      ReportedCase{"HandedBack", 10, gkDoubleheader, 2, true},
                      ReportedCase{"Unplayed", 1, gkDay, 1, false},
                      ReportedCase{"StatusBeyondReset", 11, gkDay, 1, false},
                      ReportedCase{"NoKind", 4, 0, 1, false},
                      ReportedCase{"SecondGameOfSingleGame", 4, gkDay, 2, false},
                      ReportedCase{"GameZero", 4, gkDoubleheader, 0, false}),
    [](const ::testing::TestParamInfo<ReportedCase>& info) { return info.param.name; });

// A score update for a claimed game: the status must fit the update; kind
// and game of the day are the claim's whatever was sent.
struct ScoreUpdateCase {
  const char* name;
  std::uint8_t status;
  bool final;
  bool ok;
};

class ScoreUpdateTest : public ::testing::TestWithParam<ScoreUpdateCase> {};

// The record is sent with kind 0 and game 7, values that fit no claim, so the right ones can only
// come from the arguments. Putting these two back and comparing with the saved copy shows that no
// other byte was changed.
TEST_P(ScoreUpdateTest, TakesTheClaimsKindAndGame) {
  const ScoreUpdateCase& c = GetParam();
  TGameResultRec rec = SampleRec(c.status);
  rec.SetKind(0);
  rec.SetGameOfDay(7);
  const TGameResultRec sent = rec;
  std::string error;
  EXPECT_EQ(TakeScoreUpdate(rec, gkDoubleheader, 2, c.final, error), c.ok) << error;
  EXPECT_EQ(error.empty(), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(rec.Kind(), gkDoubleheader);
  EXPECT_EQ(rec.GameOfDay(), 2);
  TGameResultRec back = rec;
  back.SetKind(0);
  back.SetGameOfDay(7);
  EXPECT_EQ(back, sent) << "the rest as sent";
}

// The flag and the status must agree: in progress goes without the flag, a final status with it. A
// reset is taken either way, because a game can be handed back at any point.
INSTANTIATE_TEST_SUITE_P(
    Updates, ScoreUpdateTest,
    ::testing::Values(ScoreUpdateCase{"Running", gsInProgress, false, true},
                      ScoreUpdateCase{"HandedBackRunning", gsReset, false, true},
                      ScoreUpdateCase{"HandedBackWithTheFinalFlag", gsReset, true, true},
                      ScoreUpdateCase{"Final", gsRegulation, true, true},
                      ScoreUpdateCase{"Forfeit", gsDecidedByForfeit, true, true},
                      ScoreUpdateCase{"FinalStatusWithoutTheFlag", gsRegulation, false, false},
                      ScoreUpdateCase{"RunningWithTheFlag", gsInProgress, true, false},
                      ScoreUpdateCase{"Unplayed", gsUnplayed, false, false},
                      ScoreUpdateCase{"Waiting", gsWaiting, true, false},
                      ScoreUpdateCase{"BeyondReset", 11, true, false}),
    [](const ::testing::TestParamInfo<ScoreUpdateCase>& info) { return info.param.name; });

// At 3 to 3 side 2 wins, and with 4 to 3 side 1 does. Side returns a value that is changed
// locally, so SetSide has to write it back.
TEST(GameResultRecTest, TiesGoToTheHomeSide) {
  TGameResultRec rec = SampleRec(4);
  EXPECT_EQ(rec.WinnerSide(), 2);
  TResultSide visitor = rec.Side(1);
  visitor.runs = 4;
  rec.SetSide(1, visitor);
  EXPECT_EQ(rec.WinnerSide(), 1);
  EXPECT_EQ(rec.bytes[5], 4);
}

}  // namespace
}  // namespace kt
