/*
 * Checks the columns a standings line shows for a team, a division and a league. The fixture
 * writes one team's season into a schedule, game by game, and builds a standings list from the
 * organization. Each test makes a TStandingsRecord from an entry of that list and the schedule,
 * with three switches that decide what is counted, and reads fields by numeric id, mostly as text.
 */
#include "season/standings_record.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "season/game.h"
#include "season/schedule.h"
#include "tests/support/org_fixture.h"

// The data fixtures' sources are built into the season tests once, by
// apply_game_test.cpp.

namespace kt {
namespace {

// Boston's season (team 5, East): five home wins over New York (days 0-4),
// five one-run losses at Oakland (days 5-9), a doubleheader at Chicago on
// day 10 (an 11-inning win, then a suspended game), a home game on day 11
// not yet applied and an unplayed one on day 12.
class StandingsRecordTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    org = test::BuildSmallOrganization(Disk());
    // Set by hand, and unlike the 6-5 that the finished, applied games add up to, so the tests can
    // tell the team's own record from a count of the schedule. Games behind is ((9 - 8) + (6 - 4))
    // / 2 = 1.5.
    org.boston->SetWonLost(8, 6);  // 1.5 games behind New York's 9-4
    schedule = org.org->Schedule();
    const std::int16_t bos = org.boston->Id(), nyk = org.newYork->Id(),
                       oak = org.oakland->Id(), chi = org.chicago->Id();
    for (int day = 0; day <= 4; ++day) Play(day, 1, bos, nyk, 5, 1);
    for (int day = 5; day <= 9; ++day) Play(day, 1, oak, bos, 3, 2);
    // One AddGame call makes both games of the doubleheader, so their results are set directly;
    // Play would add a game each time.
    ASSERT_TRUE(schedule->AddGame(10, chi, bos, gkDoubleheader));
    Result(10, 1, chi, 3, 4, gsRegulation, 11, true);
    // Boston leads 5-0, but a suspended game counts neither as a win nor for the division-less
    // opponent: away stays 1-5.
    Result(10, 2, chi, 0, 5, gsSuspended, 9, true);
    // A 9-0 win that is not applied must stay out of the results, leaving home at 5-0, yet it
    // counts among the scheduled games.
    Play(11, 1, bos, nyk, 9, 0, false);
    ASSERT_TRUE(schedule->AddGame(12, bos, oak, gkNight));
    list = TStandingsList::Init(*org.org);
    ASSERT_NE(list, nullptr);
  }

  void Play(int day, int g, std::int16_t home, std::int16_t visitor, int homeRuns,
            int visitorRuns, bool applied = true) {
    // A failed ASSERT returns from this helper only, not from SetUp.
    ASSERT_TRUE(schedule->AddGame(day, home, visitor, gkDay));
    Result(day, g, home, homeRuns, visitorRuns, gsRegulation, 9, applied);
  }

  void Result(int day, int g, std::int16_t home, int homeRuns, int visitorRuns,
              std::uint8_t status, int innings, bool applied) {
    schedule->SetGameStatus(home, day, g, status);
    TGameResult* result = schedule->GameResult(home, day, g);
    ASSERT_NE(result, nullptr);
    TGameResultRec rec;
    rec.SetStatus(status);
    rec.SetInnings(static_cast<std::uint8_t>(innings));
    TResultSide h, v;
    h.runs = static_cast<std::uint16_t>(homeRuns);
    v.runs = static_cast<std::uint16_t>(visitorRuns);
    // Side 1 is the visitor and side 2 the home team.
    rec.SetSide(1, v);
    rec.SetSide(2, h);
    result->SetResultRec(rec);
    result->SetApplied(applied);
  }

  const TStandingsEntry* EntryOf(const TOrgNode* node) const {
    // Compares node addresses and gives null for a node that is not in the list.
    for (const TStandingsEntry* e : *list)
      if (e->Item() == node) return e;
    return nullptr;
  }

  // The value starts as an invalid number, so a field that GetField leaves untouched reads "<not a
  // text>", while "<empty>" means it answered with a text that has no valid value.
  static std::string Text(TStandingsRecord& r, int id, int parameter = 0) {
    TFieldValue v;
    v.SetIntValue(vsInvalid, -1);
    r.GetField(v, TFieldRequest(sdNone, id, parameter));
    if (v.kind != vkText) return "<not a text>";
    return v.status == vsValid ? std::string(v.TextValue()) : "<empty>";
  }

  test::SmallOrganization org;
  // Points into the organization, which owns it.
  TSchedule* schedule = nullptr;
  std::unique_ptr<TStandingsList> list;
};

TEST_F(StandingsRecordTest, BreakdownsOfTheWholeSeason) {
  TStandingsRecord r(EntryOf(org.boston), schedule, true, true, true);
  // Results read won-lost, but the scheduled columns 396 to 398 read home-away. Last ten drops the
  // day 0 win: four wins, five losses and the win at Chicago give 5-5. One-run games are the five
  // 3-2 losses and the 4-3 win. Scheduled home games are five, then days 11 and 12, making 7; away
  // are five at Oakland and two at Chicago, also 7.
  struct Case {
    const char* what;
    int id, parameter;
    const char* text;
  } cases[] = {
      {"identity", 463, 0, "    Boston Sox"},
      {"games behind", 388, 0, "1.5"},
      {"last ten", 389, 0, " 5- 5"},
      {"home", 390, 0, " 5- 0"},
      {"away", 391, 0, " 1- 5"},
      {"one run", 392, 0, " 1- 5"},
      {"extra innings", 393, 0, " 1- 0"},
      {"against East", 394, 3, " 5- 0"},
      {"against West", 394, 4, " 0- 5"},
      {"against no division", 394, 0, " 1- 0"},
      {"against an unknown division", 394, 99, " 0- 0"},
      {"against New York", 395, 6, " 5- 0"},
      {"against itself", 395, 5, "<empty>"},
      {"scheduled against East", 396, 3, " 6- 0"},
      {"scheduled against West", 396, 4, " 1- 5"},
      {"scheduled at Chicago", 397, 8, " 0- 2"},
      {"scheduled against itself", 397, 5, "<empty>"},
      {"scheduled total", 398, 0, " 7- 7"},
      {"blank", 449, 0, "<empty>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(r, c.id, c.parameter), c.text) << c.what;

  TFieldValue v;
  r.GetField(v, TFieldRequest(sdNone, 385, 0));
  EXPECT_EQ(v.IntValue(), 8);
  r.GetField(v, TFieldRequest(sdNone, 386, 0));
  EXPECT_EQ(v.IntValue(), 6);
  // The percentage is 8 wins in 14 decisions, from the team's record and not from the schedule.
  r.GetField(v, TFieldRequest(sdNone, 387, 0));
  EXPECT_EQ(v.decimals, 3);
  EXPECT_DOUBLE_EQ(v.RealValue(), 8.0 / 14);
  // Ids it does not answer leave the value alone.
  v.SetIntValue(vsValid, 42);
  r.GetField(v, TFieldRequest(sdNone, 26, 0));
  EXPECT_EQ(v.IntValue(), 42);
}

TEST_F(StandingsRecordTest, WithoutScheduledCountsOnlyDaysUpToTheCurrentOneCount) {
  ASSERT_EQ(schedule->CurrentDay(), 0);
  // With the last switch off, counting stops at the current day, 0, so only the first home win is
  // seen. The middle switch is off too, which leaves the opponent column empty instead of 0-0.
  TStandingsRecord r(EntryOf(org.boston), schedule, true, false, false);
  EXPECT_EQ(Text(r, 389), " 1- 0");
  EXPECT_EQ(Text(r, 390), " 1- 0");
  EXPECT_EQ(Text(r, 391), " 0- 0");
  EXPECT_EQ(Text(r, 395, 6), "<empty>");  // no list by opponent
}

TEST_F(StandingsRecordTest, ByOpponentAloneLeavesTheRecordAtZero) {
  // With the first switch off, wins, games behind and last ten ignore even Boston's stored 8-6.
  // The opponent list is still built, so team 7, not met by day 0, reads 0-0 and not empty.
  TStandingsRecord r(EntryOf(org.boston), schedule, false, true, false);
  TFieldValue v;
  r.GetField(v, TFieldRequest(sdNone, 385, 0));
  EXPECT_EQ(v.IntValue(), 0);
  EXPECT_EQ(Text(r, 388), "-");
  EXPECT_EQ(Text(r, 395, 6), " 1- 0");  // day 0 only
  EXPECT_EQ(Text(r, 395, 7), " 0- 0");
  EXPECT_EQ(Text(r, 389), " 0- 0");
}

TEST_F(StandingsRecordTest, LeagueAndDivisionEntriesAnswerTheirNamesOnly) {
  TStandingsRecord league(EntryOf(org.american), schedule, true, true, true);
  // Names are indented by level: none for a league, two spaces for a division, four for a team.
  EXPECT_EQ(Text(league, 463), "American League");
  TStandingsRecord division(EntryOf(org.east), schedule, true, true, true);
  EXPECT_EQ(Text(division, 463), "  East");
  // Every other column is empty: no "0 0 .000 -" under a league or division.
  for (TStandingsRecord* r : {&league, &division})
    for (int id : {385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398}) {
      TFieldValue v;
      v.ClearValue();
      // Parameter 3 is the East division, which gives a team a real answer in column 394, so an
      // empty result here comes from the kind of entry.
      r->GetField(v, TFieldRequest(sdNone, id, 3));
      EXPECT_NE(v.status, vsValid) << Text(*r, 463) << " field " << id;
      EXPECT_EQ(v.DisplayText(), "") << Text(*r, 463) << " field " << id;
    }
  // A null entry is accepted: fields come back empty but keep their kind, text for the name and
  // real for the percentage.
  TStandingsRecord none(nullptr, schedule, true, true, true);
  EXPECT_EQ(Text(none, 463), "<empty>");
  EXPECT_EQ(Text(none, 389), "<empty>");
  TFieldValue v;
  none.GetField(v, TFieldRequest(sdNone, 387, 0));
  EXPECT_EQ(v.status, vsEmpty);
  EXPECT_EQ(v.kind, vkReal);
}

TEST_F(StandingsRecordTest, GamesBehindOfTheLeaderShowsADash) {
  // Only day 0 counts here, and New York lost it 5-1 as the visitor, hence 0-1 away.
  TStandingsRecord r(EntryOf(org.newYork), schedule, true, false, false);
  EXPECT_EQ(Text(r, 388), "-");
  EXPECT_EQ(Text(r, 390), " 0- 0");  // day 0 was at Boston
  EXPECT_EQ(Text(r, 391), " 0- 1");
}

}  // namespace
}  // namespace kt
