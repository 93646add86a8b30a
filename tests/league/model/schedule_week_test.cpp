/*
 * Plans one team's week of home games and writes it into the schedule. PlanScheduleWeek looks at
 * seven days from a first day and marks those that may be changed. The tests then fill in the
 * kinds of game by hand, and ApplyScheduleWeek either writes the week for one visitor or refuses
 * it as a whole. A plan is a snapshot, so the tests make a new one after the schedule has changed.
 */
#include "league/model/schedule_week.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "season/game.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

// Teams 1-3 in league -2, 4-6 in league -3; the season starts 4/4/1994.
class ScheduleWeekTest : public test::SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    TScheduleSettings s = schedule->Settings();
    // Fixes the dates in the messages checked below: day 0 is 4/4/1994, so day 1 is 4/5/1994 and
    // day 3 is 4/7/1994.
    s.SetStartDate(MakeDate(4, 4, 1994));
    schedule->ApplySettings(s);
  }
  // Gives 0 for a day without a game, which cannot be mistaken for a team because the ids start at
  // 1.
  std::int16_t OpponentOf(std::int16_t team, int day) const {
    bool away = false;
    std::int16_t n = 0, opp = 0, oppN = 0;
    std::uint8_t kind = 0;
    return schedule->OpponentOn(away, n, opp, oppN, kind, team, day) ? opp : 0;
  }
  // Looks the game up from either team's side, so the visitor's day can be checked as well as the
  // host's.
  std::uint8_t KindOf(std::int16_t team, int day) const {
    bool isRef = false;
    std::int16_t n = 0;
    const TGame* g = schedule->GameFor(isRef, n, team, day);
    return g ? g->KindField() : 0;
  }
};

TEST_F(ScheduleWeekTest, OpenDaysAreDayOneTheFreeDaysAndTheSameOpponentsHomeGames) {
  // Home against 2 on days 10-12, away at 3 on day 13, home against 4 on day 15.
  for (int day : {10, 11, 12}) ASSERT_TRUE(schedule->AddGame(day, 1, 2, gkNight));
  ASSERT_TRUE(schedule->AddGame(13, 3, 1, gkDay));
  ASSERT_TRUE(schedule->AddGame(15, 1, 4, gkDoubleheader));
  const TScheduleWeek week = PlanScheduleWeek(*schedule, 1, 10);
  EXPECT_EQ(week.opponentId, 2);
  // Day 10 sets the opponent to 2, which opens days 10 to 12. Day 13 is an away game and day 15 a
  // home game against 4, so both are closed; days 14 and 16 are free. The closed days show kind 0
  // although they have games.
  const std::array<bool, 7> open{true, true, true, false, true, false, true};
  EXPECT_EQ(week.open, open);
  const std::array<std::uint8_t, 7> kinds{2, 2, 2, 0, 0, 0, 0};
  EXPECT_EQ(week.kind, kinds);
  EXPECT_TRUE(week.keptDays.empty());

  // Without a game on day 1 only the free days are open.
  const TScheduleWeek free = PlanScheduleWeek(*schedule, 1, 14);
  EXPECT_EQ(free.opponentId, 0);
  // The week runs from day 14 to day 20, and only day 15 with its game against 4 is closed.
  const std::array<bool, 7> freeOpen{true, false, true, true, true, true, true};
  EXPECT_EQ(free.open, freeOpen);
}

TEST_F(ScheduleWeekTest, VisitorsAreTheTeamsFreeOnEveryGameDay) {
  ASSERT_TRUE(schedule->AddGame(1, 2, 3, gkDay));  // 2 and 3 busy on day 2
  ASSERT_TRUE(schedule->AddGame(4, 5, 4, gkDay));  // 4 and 5 busy on day 5
  TScheduleSettings s = schedule->Settings();
  s.SetInterLeague(true);
  schedule->ApplySettings(s);
  TScheduleWeek week = PlanScheduleWeek(*schedule, 1, 0);
  EXPECT_TRUE(FreeVisitingTeams(*schedule, week, -2, 0).empty()) << "no game day, no list";
  // Only days given a kind count as game days. With day 4 alone, teams 4 and 5 drop out because
  // they play each other, and the host is not offered to itself.
  week.kind[4] = gkDay;
  EXPECT_EQ(FreeVisitingTeams(*schedule, week, -2, 0), (std::vector<std::int16_t>{2, 3, 6}));
  // Day 1 now counts too and removes 2 and 3, leaving 6 as the one team free on both days.
  week.kind[1] = gkNight;
  EXPECT_EQ(FreeVisitingTeams(*schedule, week, -2, 0), (std::vector<std::int16_t>{6}));
  // The current opponent stays offered, in its place by id.
  EXPECT_EQ(FreeVisitingTeams(*schedule, week, -2, 4), (std::vector<std::int16_t>{4, 6}));

  s.SetInterLeague(false);
  schedule->ApplySettings(s);
  week.kind[1] = 0;
  // Team 6 is still free on day 4 but belongs to the other league, so it is no longer offered.
  EXPECT_EQ(FreeVisitingTeams(*schedule, week, -2, 0), (std::vector<std::int16_t>{2, 3}));
}

TEST_F(ScheduleWeekTest, WeekByWeekGamesAreWrittenAndReplaced) {
  // Week 1: team 1 hosts 2, afternoon, evening, rest, doubleheader.
  TScheduleWeek week = PlanScheduleWeek(*schedule, 1, 0);
  week.kind = {gkDay, gkNight, 0, gkDoubleheader, 0, 0, 0};
  TScheduleWeekOutcome out = ApplyScheduleWeek(*schedule, week, 2);
  ASSERT_TRUE(out.applied) << out.refusal;
  // Day 2 was free and stays free, so it is not among the changed days.
  EXPECT_EQ(out.changedDays, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(KindOf(2, 3), gkDoubleheader);
  EXPECT_EQ(OpponentOf(2, 1), 1);

  // Week 2 follows.
  week = PlanScheduleWeek(*schedule, 1, 7);
  week.kind = {gkDay, gkDay, gkDay, 0, 0, 0, 0};
  ASSERT_TRUE(ApplyScheduleWeek(*schedule, week, 3).applied);
  EXPECT_EQ(OpponentOf(1, 9), 3);
  // The last game is on day 9 counted from 0, which makes the season ten days long.
  EXPECT_EQ(schedule->Settings().SeasonLength(), 10);

  // Replanning week 1 from day 0: the home games against 2 are open and
  // replaced by games against 3; day 2 stays a rest day.
  week = PlanScheduleWeek(*schedule, 1, 0);
  EXPECT_EQ(week.kind, (std::array<std::uint8_t, 7>{gkDay, gkNight, 0, gkDoubleheader, 0, 0, 0}));
  week.kind[3] = 0;
  out = ApplyScheduleWeek(*schedule, week, 3);
  ASSERT_TRUE(out.applied) << out.refusal;
  EXPECT_EQ(OpponentOf(1, 0), 3);
  EXPECT_EQ(OpponentOf(1, 3), 0);
  EXPECT_EQ(OpponentOf(2, 0), 0) << "the old opponent is free again";
  // Team 2 is listed although it is no longer the visitor, because its games were taken away.
  EXPECT_EQ(out.teams, (std::vector<std::int16_t>{1, 2, 3}));

  // All rest with no visitor clears the open days.
  week = PlanScheduleWeek(*schedule, 1, 7);
  week.kind = {};
  // Visitor 0 is accepted here because no day has a game; with a game day the same value is
  // refused.
  ASSERT_TRUE(ApplyScheduleWeek(*schedule, week, 0).applied);
  for (int day = 7; day < 14; ++day) EXPECT_EQ(OpponentOf(1, day), 0) << day;
}

TEST_F(ScheduleWeekTest, PlayedGamesAreKeptAndNamed) {
  for (int day : {0, 1, 2}) ASSERT_TRUE(schedule->AddGame(day, 1, 2, gkDay));
  schedule->SetGameStatus(1, 1, 1, gsRegulation);
  schedule->SetGameStatus(1, 2, 1, gsInProgress);
  TScheduleWeek week = PlanScheduleWeek(*schedule, 1, 0);
  // A finished game and one in progress both close their day, even though the opponent is the same
  // as on day 0.
  EXPECT_EQ(week.open, (std::array<bool, 7>{true, false, false, true, true, true, true}));
  EXPECT_EQ(week.keptDays, (std::vector<int>{1, 2}));
  // Kind 0 on the closed days 1 and 2 does not remove their games, as it would on an open day.
  week.kind = {gkNight, 0, 0, gkDay, 0, 0, 0};
  const TScheduleWeekOutcome out = ApplyScheduleWeek(*schedule, week, 3);
  ASSERT_TRUE(out.applied) << out.refusal;
  EXPECT_EQ(OpponentOf(1, 0), 3);
  EXPECT_EQ(OpponentOf(1, 1), 2);
  EXPECT_EQ(schedule->GameStatus(1, 1, 1), gsRegulation);
  ASSERT_EQ(out.keptNotes.size(), 2u);
  EXPECT_EQ(out.keptNotes[0], "The game of 4/5/1994 against City2 has been played and is kept.");

  // A played game on an open day (a plan made by hand) is kept as well.
  week.open[1] = true;
  week.kind = {gkNight, 0, 0, 0, 0, 0, 0};
  const TScheduleWeekOutcome again = ApplyScheduleWeek(*schedule, week, 3);
  EXPECT_EQ(schedule->GameStatus(1, 1, 1), gsRegulation);
  // The two kept days of the plan are noted again, and day 1, opened by hand, adds the third note.
  EXPECT_EQ(again.keptNotes.size(), 3u);
}

// A week that must be refused: kinds are counted from firstDay, and the host is team 1 in each
// case.
struct RefusalCase {
  const char* name;
  int firstDay;
  std::array<std::uint8_t, 7> kinds;
  std::int16_t visitor;
  const char* refusal;  // part of the message
};

TEST_F(ScheduleWeekTest, ImpossibleWeeksAreRefusedWholeWithAMessage) {
  ASSERT_TRUE(schedule->AddGame(3, 2, 4, gkDay));    // 2 busy on day 3
  ASSERT_TRUE(schedule->AddGame(991, 5, 3, gkDay));  // 3 busy on day 991
  // Each clash comes from adding the position in kinds to the first day. 988 + 3 is day 991, where
  // team 3 plays. 995 + 5 is 1000, one past the last day, since days count from 0 and the message
  // counts from 1. In the first case days 0 to 2 would fit, but day 3 refuses the whole week.
  const RefusalCase cases[] = {
      {"visitor plays elsewhere", 0, {gkDay, gkDay, gkDay, gkDay, 0, 0, 0}, 2,
       "City2 already plays on 4/7/1994"},
      {"visitor busy on a doubleheader day", 0, {0, 0, 0, gkDoubleheader, 0, 0, 0}, 2,
       "City2 already plays"},
      {"past the last day", 995, {gkDay, 0, 0, 0, 0, gkDay, 0}, 6,
       "the schedule ends with day 1000"},
      {"no visitor", 0, {0, gkNight, 0, 0, 0, 0, 0}, 0, "choose the visiting team"},
      {"against itself", 0, {gkDay, 0, 0, 0, 0, 0, 0}, 1, "against itself"},
      {"unknown visitor", 0, {gkDay, 0, 0, 0, 0, 0, 0}, 9, "not a team"},
      {"visitor busy late", 988, {0, 0, 0, gkNight, 0, 0, 0}, 3, "City3 already plays"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScheduleWeek week = PlanScheduleWeek(*schedule, 1, c.firstDay);
    week.kind = c.kinds;
    // Comparing the stored form covers the whole schedule, so a week written in part before the
    // refusal would show.
    const std::string before = schedule->StoredForm();
    const TScheduleWeekOutcome out = ApplyScheduleWeek(*schedule, week, c.visitor);
    EXPECT_FALSE(out.applied);
    EXPECT_NE(out.refusal.find(c.refusal), std::string::npos) << out.refusal;
    EXPECT_EQ(schedule->StoredForm(), before) << "nothing changed";
  }
  // Resting on the days past the last one is fine.
  TScheduleWeek week = PlanScheduleWeek(*schedule, 1, 995);
  // The week reaches day 1001, but its only game is on day 995, so the end of the schedule does
  // not matter.
  week.kind = {gkDay, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(ApplyScheduleWeek(*schedule, week, 6).applied);
}

}  // namespace
}  // namespace kt
