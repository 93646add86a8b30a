// The leader reports over a played season: qualification at its
// boundaries, the leaders of each category, the headings and companions
// of the leader tables, a selection without games, and the report
// drawn on an image and printed to PDF.

#include <filesystem>
#include <fstream>
#include <functional>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include "data/fonts.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_printout.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/stat_sorted_collection.h"
#include "framework/report_window.h"
#include "framework/stats/field_attributes.h"
#include "platform/qt/qt_image_dc.h"
#include "platform/qt/qt_printer.h"
#include "season/player_totals.h"
#include "stats/model/leader_list.h"
#include "stats/model/leader_report.h"
#include "stats/model/shared_player_row.h"
#include "tests/stats/played_season.h"

namespace kt {
namespace {

using O = TOffenseTotals;
using D = TDefenseTotals;
using P = TPitchingTotals;

// One player's counts and whether they qualify him for a field. Position is 0 except for the
// fielding cases, where 1 is the pitcher and 2 the catcher, each with a rule of its own.
struct QualifyCase {
  const char* name;
  int field;
  std::int32_t teamGames;
  int position;
  std::function<void(TPlayerTotals&)> setup;
  bool qualifies;
};

class QualificationTest : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(QualificationTest, AtTheBoundary) {
  const QualifyCase& c = GetParam();
  // There is no player or organization behind these totals and no record kind is requested, so the
  // counts come from the case's setup. Setup has to run before the totals are moved into the row,
  // after which this pointer is empty.
  auto totals = std::make_unique<TPlayerTotals>(nullptr, nullptr, false, 0, prNoRole, false, true);
  c.setup(*totals);
  auto* row = new TSharedPlayerRow(std::move(totals), 0.0);
  row->AddRef();
  EXPECT_EQ(row->Qualifies(c.field, c.teamGames, c.position), c.qualifies);
  row->Release();
}

// At-bats are the sole part of plate appearances set here, so the two are equal: 31 / 3.1 = 10
// meets ten team games, while 30 / 3.1 is about 9.68 and does not.
auto AtBats(int n) { return [n](TPlayerTotals& t) { t.batting.c[O::kAtBats] = n; }; }
// Attempts are steals plus times caught. One of each gives 2 x 8 = 16, enough for 16 games, and a
// single steal gives 8. A runner who was only caught still has an attempt and so qualifies for the
// stolen base count.
auto Steals(int sb, int cs) {
  return [sb, cs](TPlayerTotals& t) {
    t.batting.c[O::kStolenBases] = sb;
    t.batting.c[O::kCaughtStealing] = cs;
  };
}
// Outs are thirds of an inning: 30 make 10.0 innings and 29 make 9.2, just short of ten games.
// Games are set separately so that a case can have outs without an appearance, which must fail.
auto Pitched(int games, int outs) {
  return [games, outs](TPlayerTotals& t) {
    t.pitching.c[P::kGames] = games;
    t.pitching.c[P::kOutsPitched] = outs;
  };
}
// Wins and losses weigh the same: two decisions give 2 x 9 = 18, one gives 9.
auto Decisions(int w, int l) {
  return [w, l](TPlayerTotals& t) {
    t.pitching.c[P::kWins] = w;
    t.pitching.c[P::kLosses] = l;
  };
}
// Catchers are judged on outs played, 112 / 11.11 being just over 10 and 111 / 11.11 just under.
// Pitchers are judged on chances, so two putouts give 2 x 5 = 10, while 500 outs played do not
// help the pitcher with one putout.
auto Fielded(int outsPlayed, int putOuts) {
  return [outsPlayed, putOuts](TPlayerTotals& t) {
    t.fielding.c[D::kOutsPlayed] = outsPlayed;
    t.fielding.c[D::kPutouts] = putOuts;
  };
}
auto Relieved(int games, int outs, int inherited) {
  // The pitching block of both roles holds the relief appearances too.
  return [games, outs, inherited](TPlayerTotals& t) {
    for (TPitchingTotals* block : {&t.relief, &t.pitching}) {
      block->c[P::kGames] = games;
      block->c[P::kOutsPitched] = outs;
      block->c[P::kInheritedRunners] = inherited;
    }
  };
}

// Most thresholds come as a pair, one case just reaching the limit and one just missing it. The
// per-nine rule does not rise steadily with outs: 8 outs give 8 + 2 = 10 and qualify for ten
// games, but 9 outs give 9 + 0 = 9 and do not. A rate with zero team games fails however many
// at-bats there are.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, QualificationTest,
    ::testing::Values(
        // Rates of batting: plate appearances / 3.1 >= team games.
        QualifyCase{"AvgAt31PaOf10Games", 26, 10, 0, AtBats(31), true},
        QualifyCase{"AvgAt30PaOf10Games", 26, 10, 0, AtBats(30), false},
        QualifyCase{"AvgWithoutTeamGames", 26, 0, 0, AtBats(100), false},
        QualifyCase{"HitsNeedAPlateAppearance", 4, 10, 0, AtBats(1), true},
        QualifyCase{"HitsWithoutPlateAppearances", 4, 10, 0, AtBats(0), false},
        // Stolen base percentage: attempts x 8 >= team games.
        QualifyCase{"SbpTwoAttemptsOf16", 52, 16, 0, Steals(1, 1), true},
        QualifyCase{"SbpOneAttemptOf16", 52, 16, 0, Steals(1, 0), false},
        QualifyCase{"SbNeedsAnAttempt", 49, 16, 0, Steals(0, 1), true},
        // Earned run average: innings (6.2 for 20 outs) >= team games.
        QualifyCase{"EraTenInningsOf10", 124, 10, 0, Pitched(3, 30), true},
        QualifyCase{"EraNinePointTwoOf10", 124, 10, 0, Pitched(3, 29), false},
        QualifyCase{"EraWithoutPitchingGames", 124, 10, 0, Pitched(0, 30), false},
        // Per-nine rates: outs + (outs mod 3) >= team games.
        QualifyCase{"Br9EightOutsOf10", 129, 10, 0, Pitched(2, 8), true},
        QualifyCase{"Br9NineOutsOf10", 129, 10, 0, Pitched(2, 9), false},
        // Win percentage: decisions x 9 >= team games.
        QualifyCase{"PctTwoDecisionsOf18", 138, 18, 0, Decisions(2, 0), true},
        QualifyCase{"PctOneDecisionOf18", 138, 18, 0, Decisions(0, 1), false},
        // Fielding: catchers by outs played / 11.11, pitchers by chances x 5.
        QualifyCase{"FldCatcher112OutsOf10", 81, 10, 2, Fielded(112, 0), true},
        QualifyCase{"FldCatcher111OutsOf10", 81, 10, 2, Fielded(111, 0), false},
        QualifyCase{"FldPitcherTwoPutOutsOf10", 81, 10, 1, Fielded(0, 2), true},
        QualifyCase{"FldPitcherOnePutOutOf10", 81, 10, 1, Fielded(500, 1), false},
        // Relief: games, relief outs, inherited runners x 6.5.
        QualifyCase{"SavesNeedAReliefGame", 146, 10, 0, Relieved(1, 0, 0), true},
        QualifyCase{"SavesWithoutReliefGames", 146, 10, 0, Relieved(0, 9, 0), false},
        QualifyCase{"EraRTenOutsOf11", 236, 11, 0, Relieved(4, 10, 0), true},
        QualifyCase{"EraRNineOutsOf11", 236, 11, 0, Relieved(4, 9, 0), false},
        QualifyCase{"IrspTwoRunnersOf13", 156, 13, 0, Relieved(1, 3, 2), true},
        QualifyCase{"IrspOneRunnerOf13", 156, 13, 0, Relieved(1, 3, 1), false}),
    [](const ::testing::TestParamInfo<QualifyCase>& info) { return info.param.name; });

class LeaderReportTest : public test::PlayedSeasonTest {};

// The heading a category shows and the companion its ties are broken on,
// read from the built report: the reports' own words and companions, not
// the field catalogue's (which says "Most Batting Average", PA ascending).
struct CategoryCase {
  // Report selects an entry in both lookup arrays of the test below, and k is the category's place
  // within that report.
  const char* name;
  int report;  // 0 batting, 1 pitching, 2 fielding, 3 relief
  int k;       // from 0
  const char* heading;
  int companion;
  bool companionDescending;
};

class LeaderCategoryTest : public LeaderReportTest,
                           public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(LeaderCategoryTest, HeadingAndTieOrderFollowTheLeaderTables) {
  const CategoryCase& c = GetParam();
  // The kinds and the type numbers below are parallel arrays, so a report added to one needs its
  // number at the same index in the other.
  const TLeaderReportKind* kinds[] = {&BattingLeadersKind(), &PitchingLeadersKind(),
                                      &FieldingLeadersKind(), &ReliefLeadersKind()};
  const std::uint8_t types[] = {9, 10, 11, 15};
  TLeaderReport report(*kinds[c.report], types[c.report], 1, Org(), true);
  auto* outer = dynamic_cast<TReportTable*>(report.At(c.k / 2));
  ASSERT_NE(outer, nullptr);
  auto* nested = dynamic_cast<TNestedTableLine*>(outer->ColumnLine(c.k % 2 == 0 ? 0 : 2));
  ASSERT_NE(nested, nullptr);
  // Each half is a small report of its own, with the heading at 0 and the table of leaders at 1.
  auto* heading = dynamic_cast<TReportText*>(nested->NestedReport()->At(0));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Text(), std::string(" ") + c.heading);
  auto* table = dynamic_cast<TReportTable*>(nested->NestedReport()->At(1));
  ASSERT_NE(table, nullptr);
  // The companion is the last column of the table, so it can be read without knowing how many
  // columns come before it.
  EXPECT_EQ(table->Request(table->RequestCount() - 1).fieldId, c.companion);

  const TStatSortedCollection& rows = report.Leaders(c.k).Rows();
  ASSERT_EQ(rows.Keys().size(), 3u);
  // Key 0 ranks on the statistic, and key 1 decides between rows equal on it. Its column is an
  // index into Columns(), not a field id.
  const TSortKey& second = rows.Keys()[1];
  EXPECT_EQ(rows.Columns()[static_cast<std::size_t>(second.column)].fieldId, c.companion);
  EXPECT_EQ(second.descending != 0, c.companionDescending);
}

// Runs created is the one case here whose companion sorts ascending, so among equal values the
// player with fewer of field 17 comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderCategoryTest,
    ::testing::Values(
        CategoryCase{"BattingAverage", 0, 0, "Highest Batting Average", 17, true},
        CategoryCase{"Slugging", 0, 1, "Highest Slugging Average", 17, true},
        CategoryCase{"RunsCreated", 0, 3, "Most Runs Created", 17, false},
        CategoryCase{"StolenBasePercentage", 0, 17, "Highest Stolen Base Percentage", 51, true},
        CategoryCase{"WinsLosses", 1, 0, "Best Wins - Losses", 138, true},
        CategoryCase{"Era", 1, 2, "Lowest Earned Run Average", 101, true},
        CategoryCase{"InningsPitched", 1, 4, "Most Innings Pitched", 102, true},
        CategoryCase{"LeastSupport", 1, 10, "Least Offensive Support Per 9 Innings", 165, true},
        CategoryCase{"RangeAtSecond", 2, 0, "Highest Range at Secondbase", 66, true},
        CategoryCase{"FieldingInLeft", 2, 7, "Highest Fielding Average in Left Field", 66, true},
        CategoryCase{"CatcherOsba", 2, 15, "Lowest Opposition Stolen Base Average at Catcher", 66,
                     true},
        CategoryCase{"ReliefInnings", 3, 4, "Most Innings Pitched, Relieving", 214, true},
        CategoryCase{"InheritedScored", 3, 11, "Lowest Inherited Runners Scored Percentage", 150,
                     true}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });


// Every listed row qualifies, rows are in order, and nobody left out
// would have ranked above the last one listed.
void ExpectLeaders(TLeaderReport& report) {
  for (int k = 0; k < report.CategoryCount(); ++k) {
    const TLeaderCategory& c = report.Kind().categories[static_cast<std::size_t>(k)];
    const TLeaderList& list = report.Leaders(k);
    SCOPED_TRACE("category " + std::to_string(k + 1) + CategoryHeading(c));
    // Ties at the cut are left out and counted apart, so they cannot push the list past ten.
    EXPECT_LE(list.Count(), 10);
    EXPECT_LE(list.Count() + list.Tied(), 10 + list.Tied());
    for (int i = 0; i < list.Count(); ++i) {
      auto* row = static_cast<TSharedPlayerRow*>(list.Rows().At(i));
      // The team is looked up through the organization even when the report covers a single team,
      // so qualification rests on the first team in the player's list.
      std::unique_ptr<TNodeList> teams = report.Organization()->TeamsOfPlayer(row->Player());
      const TTeam* team = teams && teams->Count() ? static_cast<TTeam*>(teams->At(0)) : nullptr;
      EXPECT_TRUE(row->Qualifies(c.field, TeamGamesPlayed(team), c.position));
      if (i > 0) {
        const int order = list.ValueOf(i - 1).CompareValues(list.ValueOf(i));
        // Equal neighbours are allowed, since a tie that lies wholly above the cut stays in the
        // list.
        EXPECT_TRUE(c.descending ? order >= 0 : order <= 0);
      }
    }
  }
}

// The four reports are different classes checked through their common base, which is why the list
// below spells out its element type.
TEST_F(LeaderReportTest, EveryLeaderReportListsQualifiedPlayersInOrder) {
  TOrganization* org = Org();
  TBattingLeadersReport batting(9, 1, org, true);
  TPitchingLeadersReport pitching(10, 1, org, true);
  TFieldingLeadersReport fielding(11, 1, org, true);
  TReliefLeadersReport relief(15, 1, org, true);
  for (TLeaderReport* report :
       std::initializer_list<TLeaderReport*>{&batting, &pitching, &fielding, &relief}) {
    SCOPED_TRACE(report->Kind().title);
    ExpectLeaders(*report);
    // Two categories share each line, so the report has half as many lines as categories.
    EXPECT_EQ(report->Count(), report->CategoryCount() / 2);
  }
  // After 120 games everyone's busy enough to fill the counting categories.
  EXPECT_EQ(batting.Leaders(6).Count() + batting.Leaders(6).Tied() >= 10, true);  // runs
  EXPECT_GT(pitching.Leaders(4).Count(), 0);  // innings pitched
  EXPECT_GT(relief.Leaders(0).Count() + relief.Leaders(0).Tied(), 0);
  EXPECT_NE(batting.GetTitle(255).find(" - Batting Leaders"), std::string::npos);
  EXPECT_NE(relief.GetTitle(255).find(" - Relief Leaders"), std::string::npos);
}

TEST_F(LeaderReportTest, ATeamSelectionCountsOnlyThatTeamsRecords) {
  TOrganization* org = Org();
  // The first team id serves as the selection, passed where the other tests pass the organization.
  TTeam* team = org->TeamById(org->TeamIds().front());
  TBattingLeadersReport report(9, 1, team, true);
  ExpectLeaders(report);
  for (int k = 0; k < report.CategoryCount(); ++k)
    for (int i = 0; i < report.Leaders(k).Count(); ++i) {
      auto* row = static_cast<TSharedPlayerRow*>(report.Leaders(k).Rows().At(i));
      // A player from another team in the list would mean that the selection had not narrowed the
      // rows.
      EXPECT_TRUE(team->OnRoster(row->Player()));
    }
  // Most hits: the team's leader's hits are his hits for that team.
  ASSERT_GT(report.Leaders(8).Count(), 0);
  auto* top = static_cast<TSharedPlayerRow*>(report.Leaders(8).Rows().At(0));
  // The totals are gathered afresh for this player and team, giving a figure that does not come
  // from the report's own rows.
  const TPlayerTotals forTeam(top->Player(), team, true, 0, prNoRole, false, false);
  // Hits are the sum of the four kinds of hit, as the counts are kept by kind.
  const int hits = forTeam.batting.c[O::kSingles] + forTeam.batting.c[O::kDoubles] +
                   forTeam.batting.c[O::kTriples] + forTeam.batting.c[O::kHomeRuns];
  EXPECT_EQ(report.Leaders(8).ValueOf(0).IntValue(), hits);
}

bool HasInk(const QImage& image) {
  // Every third pixel in each direction is sampled, about a ninth of the image: 850 by 1100 pixels
  // give 284 x 367 = 104,228 samples. More than 100 that are not pure white count as a drawn page,
  // so a few stray marks do not pass.
  int ink = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
  return ink > 100;
}

TEST_F(LeaderReportTest, BattingLeadersDrawnOnPagesAndPrintedToPdf) {
  TOrganization* org = Org();
  TBattingLeadersReport report(9, 1, org, true);
  const TSize page{850, 1100};
  TQtInfoDC info(page, 100, true);
  const TFontSpec font{"DejaVu Sans", -12};
  // The order matters here: the font decides the line sizes that are measured, and the page count
  // is read after measuring and paginating.
  report.SetFont(&font);
  report.Measure(info);
  report.Paginate(info);
  ASSERT_GE(report.PageCount(), 1);
  TReportPrintout printout(&report, report.GetTitle(255));
  const std::vector<QImage> pages = RenderPrintout(printout, page, 100);
  // The pages are rendered at the size used for paginating, so the two counts must agree. Being
  // fatal, this check also guarantees a first page for the line below.
  ASSERT_EQ(static_cast<int>(pages.size()), report.PageCount());
  EXPECT_TRUE(HasInk(pages.front()));
  QDir().mkpath("/tmp/kt-screens");
  EXPECT_TRUE(SavePngPages(pages, "/tmp/kt-screens/stats-batting-leaders"));

  const std::filesystem::path pdf = dir() / "leaders.pdf";
  // The output file applies to the next print, so it has to be set before printing starts.
  TPrinter::SetNextOutputFile(pdf);
  // A clone is printed, leaving the report that was laid out for the images as it is.
  auto clone = report.Clone();
  PrintReportWithFont(nullptr, true, clone.get(), TLogFont{});
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  // A PDF file begins with the bytes %PDF, which tells real output from an empty or foreign file.
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  // Without the overwrite option a second run would throw on the copy left by the first.
  std::filesystem::copy_file(pdf, "/tmp/kt-screens/stats-batting-leaders.pdf",
                             std::filesystem::copy_options::overwrite_existing);
}

class LeadersWithoutGamesTest : public test::PlayedSeasonTest {
 protected:
  // SetUp asks for this count, so the sample season is installed with its schedule but no game is
  // played.
  int Games() const override { return 0; }
};

TEST_F(LeadersWithoutGamesTest, EveryCategoryIsEmptyAndCountsNoPlayers) {
  TOrganization* org = Org();
  EXPECT_FALSE(org->HasStatistics());
  TPitchingLeadersReport report(10, 1, org, true);
  for (int k = 0; k < report.CategoryCount(); ++k) {
    EXPECT_EQ(report.Leaders(k).Count(), 0);
    EXPECT_EQ(report.Leaders(k).Tied(), 0);
  }
  // Each pair is still there, with its headings.
  ASSERT_EQ(report.Count(), 11);
  auto* outer = dynamic_cast<TReportTable*>(report.At(0));
  ASSERT_NE(outer, nullptr);
  auto* nested = dynamic_cast<TNestedTableLine*>(outer->ColumnLine(0));
  ASSERT_NE(nested, nullptr);
  auto* table = dynamic_cast<TReportTable*>(nested->NestedReport()->At(1));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowSourceCount(), 2);  // spacer and captions
  auto* name = dynamic_cast<TTableColumn*>(table->ColumnLine(0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Style().headerText, "Top 0 players");
  // The two averages mark missing innings differently: the selection's reference is -1, while a
  // league without outs reports 0.
  EXPECT_EQ(report.SelectionReferenceEra(), -1.0);
  ASSERT_FALSE(report.LeagueEras().empty());
  EXPECT_EQ(report.LeagueEras().front().era, 0.0);  // no outs yet
}

}  // namespace
}  // namespace kt
