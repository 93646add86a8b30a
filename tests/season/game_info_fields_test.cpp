/*
 * Checks the text that TGameInfoFields supplies for a game's display columns, asked for by column
 * id. The fixture fills one result record, and a test builds a view of it for side 1, the visitor,
 * or side 2, the home team, and reads columns through Shown. Later tests change the record, or
 * leave out the record, the team or the side, to see which columns go empty. The game score
 * formula is also checked on its own, straight from a starter's figures.
 */
#include "season/game_info_fields.h"

#include <string>

#include <gtest/gtest.h>

#include "data/team.h"
#include "season/date_time.h"
#include "season/game.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// Boston (roster 1 Adams, 2 Baker, 3 Cole, 7 Gray) in the second game of a
// doubleheader on 4 May 1993, lost 3-5 as the visitor in 11 innings.
class GameInfoFieldsTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    org = test::BuildSmallOrganization(Disk());
    rec.SetStatus(gsRegulation);
    rec.SetKind(gkDoubleheader);
    rec.SetGameOfDay(2);
    rec.SetInnings(11);
    // The starter's hits, runs and earned runs are left at their defaults; the expected game score
    // of 95 holds only if those are zero.
    TResultSide visitor;
    visitor.runs = 3;
    visitor.hits = 8;
    visitor.errors = 1;
    visitor.starter = 7;
    visitor.starterOuts = 27;
    visitor.starterWalks = 2;
    visitor.starterStrikeouts = 10;
    TResultSide home;
    home.runs = 5;
    home.hits = 11;
    home.starter = 99;  // not on the roster
    // 14 outs are four full innings and two outs, just short of the fifth inning, where the game
    // score bonus starts.
    home.starterOuts = 14;
    home.starterHits = 6;
    home.starterRuns = 3;
    home.starterEarnedRuns = 2;
    home.starterWalks = 1;
    home.starterStrikeouts = 4;
    rec.SetSide(1, visitor);
    rec.SetSide(2, home);
    // The order is winner, loser, save. Number 99 is not on the roster: as a save it shows as
    // "None", whereas the same number as a starter shows as "Not Recorded".
    rec.SetPitchers(2, 7, 99);
    rec.SetStart(MakeDate(4, 5, 1993), PackTime(13, 5, 0, 0));
    rec.SetEnd(MakeDate(4, 5, 1993), PackTime(15, 12, 30, 0));
  }

  // Turns a column's answer into one string, so that a table can compare texts, numbers and empty
  // columns alike. A status other than valid or empty appears with its number.
  static std::string Shown(TGameInfoFields& f, int id) {
    TFieldValue v;
    // Starts from an invalid status, so a column that GetField does not answer shows up as a
    // status and not as an empty value.
    v.SetIntValue(vsInvalid, -1);
    f.GetField(v, TFieldRequest(sdNone, id, 0));
    if (v.status == vsEmpty) return "<empty>";
    if (v.status != vsValid) return "<status " + std::to_string(v.status) + ">";
    return v.kind == vkText ? std::string(v.TextValue()) : std::to_string(v.IntValue());
  }

  test::SmallOrganization org;
  TGameResultRec rec;
  const TDate date = MakeDate(4, 5, 1993);
};

TEST_F(GameInfoFieldsTest, ColumnsOfBothSides) {
  // Both views use Boston's roster, also for the home side, so the pitchers' names in either
  // column come from Boston.
  TGameInfoFields visitor(&rec, org.boston, 1, 40, date);
  TGameInfoFields home(&rec, org.boston, 2, 40, date);
  // 13:05:00 to 15:12:30 is 127 minutes and 30 seconds. Calling ElapsedText keeps the format of
  // that text out of this test.
  const std::string elapsed =
      ElapsedText(rec.StartDate(), rec.StartTime(), rec.EndDate(), rec.EndTime());
  struct Case {
    const char* what;
    int id;
    std::string visitorText, homeText;
  } cases[] = {
      {"identity", 463, "Boston Sox", "Boston Sox"},
      {"number", 401, "42", "42"},
      {"type", 402, " (2)", " (2)"},
      {"runs", 403, "3", "5"},
      {"hits", 404, "8", "11"},
      {"errors", 405, "1", "0"},
      {"innings", 406, "11", "<empty>"},
      {"starters", 407, "S. Gray", "Not Recorded"},
      {"decisions", 408, "L, S. Gray", "W, A. Baker"},
      {"save", 409, "<empty>", "None"},
      {"date or time", 410, FormatDateShort(date) + " (2)", elapsed},
      {"game score", 411, "95", std::to_string(50 + 14 + 2 * 0 + 4 - 1 - 2 * (6 + 3 + 2))},
      {"long date", 412, FormatDateLong(date, false), FormatDateLong(date, false)},
      {"time", 413, elapsed, elapsed},
      {"kind", 414, "2nd Game of DoubleHeader", "2nd Game of DoubleHeader"},
      {"status", 415, "Regulation Game", "Regulation Game"},
      {"blank", 449, "<empty>", "<empty>"},
  };
  // Some columns depend on the side. Innings appear in the visitor's row alone; the save appears
  // in the winner's row; column 410 holds the date for the visitor but the playing time for the
  // home team.
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(visitor, c.id), c.visitorText) << c.what;
    EXPECT_EQ(Shown(home, c.id), c.homeText) << c.what;
  }
}

TEST_F(GameInfoFieldsTest, KindsStatusesAndNineInnings) {
  rec.SetInnings(9);
  rec.SetKind(gkNight);
  rec.SetStatus(gsSuspended);
  // A new view is built after each change to the record, so the test does not depend on when a
  // view reads it.
  TGameInfoFields night(&rec, org.boston, 1, 0, date);
  EXPECT_EQ(Shown(night, 406), "<empty>");
  // The game of the day is still 2 from SetUp, but it counts just for doubleheaders: a night game
  // shows " (N)", and the day game below has no suffix, not even after the date.
  EXPECT_EQ(Shown(night, 402), " (N)");
  EXPECT_EQ(Shown(night, 414), "Night Game");
  EXPECT_EQ(Shown(night, 415), "Non-Regulation, Suspended with Score Tied");
  rec.SetKind(gkDay);
  rec.SetStatus(gsInProgress);
  TGameInfoFields day(&rec, org.boston, 1, 0, date);
  EXPECT_EQ(Shown(day, 402), "<empty>");
  EXPECT_EQ(Shown(day, 410), FormatDateShort(date));
  EXPECT_EQ(Shown(day, 414), "Day Game");
  EXPECT_EQ(Shown(day, 415), "<empty>");
  rec.SetKind(gkDoubleheader);
  rec.SetGameOfDay(1);
  TGameInfoFields first(&rec, org.boston, 1, 0, date);
  EXPECT_EQ(Shown(first, 414), "1st Game of DoubleHeader");
}

TEST_F(GameInfoFieldsTest, ATiedScoreCountsAsAHomeWin) {
  // Side gives values to copy here, so the changed runs reach the record through SetSide.
  TResultSide v = rec.Side(1), h = rec.Side(2);
  v.runs = 4;
  h.runs = 4;
  rec.SetSide(1, v);
  rec.SetSide(2, h);
  // The third argument, 0, means no save. The visitor's save column is empty in any case, since
  // the tie makes it the losing side.
  rec.SetPitchers(5, 3, 0);  // winner not on the roster
  TGameInfoFields visitor(&rec, org.boston, 1, 0, date);
  TGameInfoFields home(&rec, org.boston, 2, 0, date);
  EXPECT_EQ(Shown(visitor, 408), "L, E. Cole");
  EXPECT_EQ(Shown(home, 408), "W, Not Recorded");
  EXPECT_EQ(Shown(visitor, 409), "<empty>");
}

TEST_F(GameInfoFieldsTest, MissingInputsLeaveColumnsEmpty) {
  // Without a record the scheduled date and the team still fill their columns, because they reach
  // the view as separate arguments.
  TGameInfoFields unplayed(nullptr, org.boston, 1, 0, date);
  for (int id : {401, 402, 403, 407, 408, 411, 413, 414, 415})
    EXPECT_EQ(Shown(unplayed, id), "<empty>") << id;
  EXPECT_EQ(Shown(unplayed, 412), FormatDateLong(date, false));
  EXPECT_EQ(Shown(unplayed, 410), FormatDateShort(date));
  EXPECT_EQ(Shown(unplayed, 463), "Boston Sox");

  // Without a team, names cannot be looked up, but figures from the record such as the runs still
  // show.
  TGameInfoFields noTeam(&rec, nullptr, 1, 0, date);
  EXPECT_EQ(Shown(noTeam, 407), "<empty>");
  EXPECT_EQ(Shown(noTeam, 463), "<empty>");
  EXPECT_EQ(Shown(noTeam, 403), "3");
  // Side 0 is neither team, so columns that belong to one side stay empty, while the playing time
  // belongs to the whole game.
  TGameInfoFields noSide(&rec, org.boston, 0, 0, date);
  EXPECT_EQ(Shown(noSide, 403), "<empty>");
  EXPECT_EQ(Shown(noSide, 406), "<empty>");
  EXPECT_EQ(Shown(noSide, 413),
            ElapsedText(rec.StartDate(), rec.StartTime(), rec.EndDate(), rec.EndTime()));
}

TEST(GameScoreTest, FromTheStartersFigures) {
  struct Case {
    int outs, hits, runs, earned, walks, strikeouts, score;
  } cases[] = {
      {27, 0, 0, 0, 2, 10, 95},  // a no-hitter
      {12, 5, 4, 4, 3, 2, 50 + 12 + 0 + 2 - 3 - 26},
      {15, 2, 1, 1, 0, 5, 50 + 15 + 2 + 5 - 0 - 8},
  };
  for (const Case& c : cases) {
    TResultSide s;
    s.starterOuts = static_cast<std::uint8_t>(c.outs);
    s.starterHits = static_cast<std::uint8_t>(c.hits);
    s.starterRuns = static_cast<std::uint8_t>(c.runs);
    s.starterEarnedRuns = static_cast<std::uint8_t>(c.earned);
    s.starterWalks = static_cast<std::uint8_t>(c.walks);
    s.starterStrikeouts = static_cast<std::uint8_t>(c.strikeouts);
    EXPECT_EQ(TGameInfoFields::GameScore(s), c.score) << c.outs;
  }
}

}  // namespace
}  // namespace kt
