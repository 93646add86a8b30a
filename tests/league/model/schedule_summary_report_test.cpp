// The schedule summary of the sample season: one table per league or a
// single one with inter-league play, counts checked against the schedule's
// own games, a team's report. The printed page: tests/league/report_pages_test.cpp.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "league/model/schedule_summary_report.h"
#include "season/schedule.h"
#include "tests/league/model/report_test_util.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

using test::Cell;
using test::ColumnOf;
using test::TableAt;

class ScheduleSummaryTest : public test::SampleLeagueTest {
 protected:
  // Home and away games of `team` against `opponent` (0: anyone), counted
  // day by day.
  std::pair<int, int> Scheduled(std::int16_t team, std::int16_t opponent) {
    TSchedule& schedule = *Org()->Schedule();
    int home = 0, away = 0;
    for (int day = 0; day <= schedule.LastDay(); ++day) {
      bool isAway = false;
      std::int16_t number = 0, other = 0, otherNumber = 0;
      std::uint8_t kind = 0;
      if (!schedule.OpponentOn(isAway, number, other, otherNumber, kind, team, day)) continue;
      if (opponent != 0 && other != opponent) continue;
      const int games = kind == 3 ? 2 : 1;
      (isAway ? away : home) += games;
    }
    return {home, away};
  }

  static std::pair<int, int> Pair(const std::string& text) {
    const auto dash = text.find('-');
    if (text.empty()) return {0, 0};
    if (dash == std::string::npos) return {-1, -1};
    return {std::stoi(text.substr(0, dash)), std::stoi(text.substr(dash + 1))};
  }

  void SetInterLeague(bool on) {
    TSchedule& schedule = *Org()->Schedule();
    TScheduleSettings settings;
    schedule.GetSettings(settings);
    settings.SetInterLeague(on);
    schedule.ApplySettings(settings);
  }

  std::vector<const TReportTable*> Tables(const TReport& report) {
    std::vector<const TReportTable*> tables;
    for (int i = 0; i < report.Count(); ++i)
      if (const TReportTable* t = TableAt(report, i)) tables.push_back(t);
    return tables;
  }
};

TEST_F(ScheduleSummaryTest, OneTablePerLeagueWithThatLeaguesTeams) {
  SetInterLeague(false);
  TOrganization& org = *Org();
  TScheduleSummaryReport report(&org);
  test::LayOut(report);
  const auto tables = Tables(report);
  ASSERT_EQ(static_cast<int>(tables.size()), org.CountOf(ntLeague));
  std::unique_ptr<TNodeList> leagues = org.ListOf(ntLeague);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const TReportTable& t = *tables[i];
    const TOrgNode* league = leagues->At(static_cast<int>(i));
    // Columns: name, total, one per team of the league.
    EXPECT_EQ(t.RequestCount(), 2 + league->CountOf(ntTeam));
    // A second table starts with a spacer row, then the captions.
    const int caption = i == 0 ? 0 : 1;
    EXPECT_EQ(t.Rows().At(caption)->Flags(), 1) << "captions repeat on every page";
    int checked = 0;
    for (int r = caption + 1; r < t.Rows().Count(); ++r) {
      const std::string name = Cell(t, r, 0);
      // Team rows carry counts; league and division rows only their names.
      const std::string total = Cell(t, r, 1);
      if (total.empty()) continue;
      TTeam* team = nullptr;
      for (int k = 0; k < org.CountOf(ntTeam); ++k) {
        TTeam* candidate = static_cast<TTeam*>(org.ListOf(ntTeam)->At(k));
        if (name.find(candidate->NameString(0)) != std::string::npos) team = candidate;
      }
      ASSERT_NE(team, nullptr) << name;
      int home = 0, away = 0;
      for (int c = 2; c < t.RequestCount(); ++c) {
        const std::int16_t opponent = t.Request(c).parameter;
        const auto [h, a] = Pair(Cell(t, r, c));
        const auto expected = Scheduled(team->Id(), opponent);
        EXPECT_EQ(h, expected.first) << name << " vs " << opponent;
        EXPECT_EQ(a, expected.second) << name << " vs " << opponent;
        home += h;
        away += a;
      }
      // The total counts the games against the other league's teams too.
      EXPECT_EQ(Pair(total), Scheduled(team->Id(), 0)) << name;
      EXPECT_LE(home, Pair(total).first);
      EXPECT_LE(away, Pair(total).second);
      ++checked;
    }
    EXPECT_EQ(checked, league->CountOf(ntTeam));
  }
  EXPECT_NE(report.GetTitle(127).find(" - Schedule Summary"), std::string::npos);
}

TEST_F(ScheduleSummaryTest, InterLeaguePlayGivesOneTableOfEveryTeam) {
  SetInterLeague(true);
  TScheduleSummaryReport report(Org());
  test::LayOut(report);
  const auto tables = Tables(report);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->RequestCount(), 2 + Org()->CountOf(ntTeam));
  // Every league, division and team has its row, after the captions.
  std::unique_ptr<TStandingsList> standings = TStandingsList::Init(*Org());
  EXPECT_EQ(tables[0]->Rows().Count(), standings->Count() + 1);
}

TEST_F(ScheduleSummaryTest, ATeamsReportListsItsRowWithItsLeaguesColumns) {
  SetInterLeague(false);
  TTeam* team = static_cast<TTeam*>(Org()->ListOf(ntTeam)->At(0));
  TScheduleSummaryReport report(team);
  test::LayOut(report);
  const auto tables = Tables(report);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->Rows().Count(), 2);
  EXPECT_EQ(tables[0]->RequestCount(), 2 + team->League()->CountOf(ntTeam));
  EXPECT_NE(report.GetTitle(127).find(team->NameString(4)), std::string::npos);
}

TEST_F(ScheduleSummaryTest, WithoutANode) {
  TScheduleSummaryReport report(nullptr);
  EXPECT_EQ(report.Count(), 0);
  EXPECT_EQ(report.GetTitle(127), "Standings Report");
}

}  // namespace
}  // namespace kt
