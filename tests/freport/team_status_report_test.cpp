// The team status report: its document (team name, player and pitcher
// tables with their captions and sorted rows) over a small organization
// whose season keeps player statuses, the empty report without a team or
// statuses, rebuilding after a status change and printed pagination.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/report/team_status_report.h"
#include "framework/stats/stat_sorted_collection.h"
#include "platform/fixed_dc.h"
#include "season/condition_model.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"
#include "tests/support/org_fixture.h"
#include "tests/freport/report_fixture.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

// Items in order; text items with their text, tables row by row with each
// cell's text ("?" where there is no cell), "*" before a repeated row.
std::string Contents(const TReport& report) {
  std::ostringstream os;
  for (int i = 0; i < report.Count(); ++i) {
    const TReportItem* item = report.At(i);
    if (auto* text = dynamic_cast<const TReportText*>(item)) {
      os << "text \"" << text->Text() << "\"\n";
      continue;
    }
    auto* table = dynamic_cast<const TReportTable*>(item);
    if (!table) continue;
    os << "table\n";
    for (int r = 0; r < table->Rows().Count(); ++r) {
      os << (table->Rows().At(r)->Flags() ? " *" : "  ");
      for (int c = 0; c < table->ColumnCount(); ++c) {
        const auto* cell = dynamic_cast<const TCellLayout*>(table->Grid()->Cell(r, c));
        os << (c ? "|" : "") << (cell ? cell->Text() : "?");
      }
      os << "\n";
    }
  }
  return os.str();
}

// Fifty more players after the sample squad (numbers 11 to 60): forty
// fielders at C to OF in turn, then ten starting pitchers.
std::vector<test::FixturePlayer> LargeSquad() {
  std::vector<test::FixturePlayer> squad = test::SampleSquad();
  for (int i = 0; i < 50; ++i) {
    const bool pitcher = i >= 40;
    TPlayerRec r = test::MakePlayerRec("Extra" + std::to_string(i), "Xavier",
                                       pitcher ? 1 : 2 + i % 6, 0, 0, 5);
    if (pitcher) {
      r.startGrade = static_cast<std::int8_t>(2 + i % 9);
      r.startDurability = 2;
    }
    TNStatRec batting;
    batting.gamesPlayed = 100;
    batting.atBats = 300;
    squad.push_back({r, batting, {}});
  }
  return squad;
}

class TeamStatusReportTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    diskFixture_->WritePlayers(LargeSquad());
    test::RegisterSeasonTypes();
    PlayerStatusUnitInit();
    small_ = BuildAndSave();
    // Chicago: a shortstop, two outfielders (Frank with a relief grade),
    // and the three pitchers of the squad.
    for (std::uint16_t n : {5, 6, 10, 7, 8, 9}) small_.chicago->AddPlayer(Disk().PlayerByNumber(n));
    for (std::uint16_t n = 11; n <= 60; ++n) small_.oakland->AddPlayer(Disk().PlayerByNumber(n));
    SetInjuryRules(irFatigueOnly);
  }

  void SetInjuryRules(int rules) {
    TSchedule* schedule = small_.org->Schedule();
    TScheduleSettings settings = schedule->Settings();
    settings.SetSeasonLength(40);
    settings.SetInjuryRules(static_cast<std::uint8_t>(rules));
    schedule->ApplySettings(settings);
  }

  // Writes player n's current status: injured until `availableDay`, with
  // `games` games to date.
  void Injure(std::uint16_t n, int availableDay, int games) {
    TPlayerStatusFile* file = StatusFile(*small_.org->Schedule());
    ASSERT_NE(file, nullptr);
    auto status = file->LoadStatus(Disk().PlayerByNumber(n), skCurrent, true);
    ASSERT_TRUE(status);
    TPlayerStatusRec rec = status->Record();
    rec.kind = skCurrent;
    rec.injuryKind = ikInjured;
    rec.injuryLength = static_cast<std::int16_t>(availableDay);
    rec.availableDay = static_cast<std::int16_t>(availableDay);
    rec.gamesToDate = static_cast<std::int16_t>(games);
    ASSERT_TRUE(file->WriteStatus(rec));
  }

  void Layout(TReport& report) {
    report.SetFont(&font_);
    report.LayoutOnDC(dc_);
  }
  std::string ContentsOf(TReport& report) {
    Layout(report);
    return Contents(report);
  }

  test::SmallOrganization small_;
  TFixedDC dc_;
  TFontSpec font_ = test::ReportFont();
};

struct DocumentCase {
  const char* name;
  TTeam* test::SmallOrganization::*team;
  bool injureEvans;
  const char* contents;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class TeamStatusDocumentTest : public TeamStatusReportTest,
                               public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(TeamStatusDocumentTest, ShowsThePlayersAndPitchersInOrder) {
  const DocumentCase& c = GetParam();
  if (c.injureEvans) Injure(5, 6, 12);
  TTeamStatusReport report(small_.*c.team);
  EXPECT_EQ(ContentsOf(report), c.contents);
}

// Fielders by position (C, 1B, 2B... OF), then play rating to date
// descending; pitchers by grade descending (starting grade x 100 plus the
// relief grade, a relief grade alone as it stands). Frank has a relief
// grade but plays the outfield.
INSTANTIATE_TEST_SUITE_P(
    Teams, TeamStatusDocumentTest,
    ::testing::Values(
        DocumentCase{"OnePitcher", &test::SmallOrganization::boston, false,
                     "text \"Boston Sox\"\n"
                     "table\n"
                     " *3 Players|Pos| |Role|Fatigue|G|DOR|PR|RUse|Status|Days\n"
                     "  Adams, C.|C||Regular|Ready|0|-|829|100%| |\n"
                     "  Baker, A.|1B||Regular|Ready|0|-|935|100%| |\n"
                     "  Cole, E.|2B||Regular|Ready|0|-|965|100%| |\n"
                     "table\n"
                     "  |||||||||||||\n"
                     " *1 Pitcher|Grade| |Role|Fatigue|G|DOR|RR|S WB|S Gr|R WB|R Gr|Status|Days\n"
                     "  Gray, S.| 8||Spot Starter|Rested|0|-|36|36|8|36|8| |\n"},
        DocumentCase{"ThreePitchersAndAnInjury", &test::SmallOrganization::chicago, true,
                     "text \"Chicago Cubs\"\n"
                     "table\n"
                     " *3 Players|Pos| |Role|Fatigue|G|DOR|PR|RUse|Status|Days\n"
                     "  Evans, T.|SS||Regular|Ready|12|-|1000|93%|Injured|6\n"
                     "  Frank, L.|OF||Regular|Ready|0|-|876|100%| |\n"
                     "  Jones, M.|OF||Part Time|Ready|0|-|2|100%| |\n"
                     "table\n"
                     "  |||||||||||||\n"
                     " *3 Pitchers|Grade| |Role|Fatigue|G|DOR|RR|S WB|S Gr|R WB|R Gr|Status|Days\n"
                     "  Hill, B.|10/6|*|Short Reliever|Rested|0|-|14|34|10|14|6| |\n"
                     "  Gray, S.| 8||Spot Starter|Rested|0|-|36|36|8|36|8| |\n"
                     "  Ives, J.|7|*|Short Reliever|Rested|0|-|10|24|4|10|7| |\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamStatusReportTest, LooksOfNameCaptionsAndRows) {
  TTeamStatusReport report(small_.chicago);
  Layout(report);
  const TReportPalette& pal = ReportPalette();
  ASSERT_EQ(report.Count(), 3);
  auto* name = dynamic_cast<TReportText*>(report.At(0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->TextColor(), pal.white);
  EXPECT_EQ(name->TextBkColor(), pal.blue);
  EXPECT_EQ(name->BkMode(), bmOpaque);
  EXPECT_EQ(name->FrameBrush(), pal.black);
  EXPECT_FALSE(name->BackgroundBrush());

  auto* players = static_cast<TReportTable*>(report.At(1));
  auto* pitchers = static_cast<TReportTable*>(report.At(2));
  auto cell = [](TReportTable* t, int r, int c) {
    return dynamic_cast<const TCellLayout*>(t->Grid()->Cell(r, c));
  };
  // Caption rows: black, ruled along the bottom, aligned as their columns.
  const TCellLayout* caption = cell(players, 0, 5);
  EXPECT_EQ(caption->TextColor(), pal.black);
  EXPECT_TRUE(caption->HasRule());
  EXPECT_EQ(caption->RulePosition(), rpBottom);
  EXPECT_EQ(caption->HorzAlign(), haRight);
  EXPECT_EQ(cell(players, 0, 0)->HorzAlign(), haLeft);
  EXPECT_GT(players->Rows().At(0)->Extent(), players->Rows().At(1)->Extent());  // factor 1.5
  // Data rows take their columns' colours.
  EXPECT_EQ(cell(players, 1, 0)->TextColor(), pal.black);
  EXPECT_EQ(cell(players, 1, 1)->TextColor(), pal.blue);
  EXPECT_EQ(cell(pitchers, 2, 1)->TextColor(), pal.red);
  EXPECT_EQ(cell(pitchers, 2, 12)->TextColor(), pal.black);
  EXPECT_FALSE(cell(pitchers, 2, 1)->HasRule());
  // The first nine columns of both tables line up.
  for (int c = 0; c < 9; ++c)
    EXPECT_EQ(players->ColumnWidth(c), pitchers->ColumnWidth(c)) << "column " << c;
}

TEST_F(TeamStatusReportTest, WithoutATeamTheReportIsEmpty) {
  TTeamStatusReport report(nullptr);
  EXPECT_EQ(report.Count(), 0);
  EXPECT_EQ(report.GetTitle(80), "QZA Team Status Report");
  ASSERT_NE(report.PlayerRows(), nullptr);
  ASSERT_NE(report.PitcherRows(), nullptr);
  EXPECT_EQ(report.PlayerRows()->Count(), 0);
  Layout(report);
  EXPECT_EQ(report.Size(), (TSize{0, 0}));
  std::unique_ptr<TReport> clone = report.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Count(), 0);

  TTeamStatusReport withTeam(small_.boston);
  EXPECT_EQ(withTeam.GetTitle(80), "Medivor Status Report");
  EXPECT_EQ(withTeam.GetTitle(7), "Medivor");
}

TEST_F(TeamStatusReportTest, WithoutPlayerStatusesTheTablesAreEmpty) {
  SetInjuryRules(irNone);
  TTeamStatusReport report(small_.boston);
  EXPECT_EQ(ContentsOf(report),
            "text \"Boston Sox\"\n"
            "table\n"
            " *0 Players|Pos| |Role|Fatigue|G|DOR|PR|RUse|Status|Days\n"
            "table\n"
            "  |||||||||||||\n"
            " *0 Pitchers|Grade| |Role|Fatigue|G|DOR|RR|S WB|S Gr|R WB|R Gr|Status|Days\n");
}

TEST_F(TeamStatusReportTest, RebuildAndCloneReadTheCurrentStatuses) {
  TTeamStatusReport report(small_.chicago);
  const std::string before = ContentsOf(report);
  EXPECT_NE(before.find("Evans, T.|SS||Regular|Ready|0|-|"), std::string::npos) << before;
  Injure(5, 6, 12);
  EXPECT_EQ(ContentsOf(report), before);  // read when built

  std::unique_ptr<TReport> clone = report.Clone();
  ASSERT_NE(clone, nullptr);
  const std::string cloned = ContentsOf(*clone);
  EXPECT_NE(cloned.find("Evans, T.|SS||Regular|Ready|12|-|1000|93%|Injured|6"), std::string::npos)
      << cloned;
  report.Rebuild();
  EXPECT_EQ(ContentsOf(report), cloned);
  report.Build();  // the rows have gone to the tables already
  EXPECT_EQ(ContentsOf(report), cloned);
  EXPECT_EQ(report.PlayerRows()->Count(), 3);
  EXPECT_EQ(report.PitcherRows()->Count(), 3);
}

// Oakland has forty fielders and ten pitchers: the player table runs over
// two printed pages with its caption row at the top of each.
TEST_F(TeamStatusReportTest, PrintedPagesRepeatTheCaptionRow) {
  TTeamStatusReport screen(small_.oakland);
  std::unique_ptr<TReport> report = screen.Clone();
  TFixedDC printer({640, 480});
  report->SetFont(&font_);
  report->Measure(printer);
  report->Paginate(printer);
  ASSERT_EQ(report->Count(), 3);
  auto* players = static_cast<TReportTable*>(report->At(1));
  ASSERT_EQ(players->Rows().Count(), 41);
  EXPECT_EQ(players->FirstPage(), 1);
  EXPECT_GE(players->LastPage(), 2);
  EXPECT_GE(report->PageCount(), players->LastPage());

  // Each player is printed once; the caption row on every page of the table.
  std::map<std::string, int> printed;
  for (int page = 1; page <= report->PageCount(); ++page) {
    printer.ClearOps();
    report->PrintPage(printer, page, 640, 480, true);
    int captions = 0;
    for (const TDrawOp& op : printer.Ops()) {
      if (op.kind != TDrawOp::text) continue;
      captions += op.str == "40 Players";
      if (op.str.rfind("Extra", 0) == 0) ++printed[op.str];
    }
    EXPECT_EQ(captions, players->OnPage(page) ? 1 : 0) << "page " << page;
  }
  EXPECT_EQ(printed.size(), 50u);
  for (const auto& [name, times] : printed) EXPECT_EQ(times, 1) << name;

  // Equal fielders are ordered by name: the catchers come first.
  Layout(screen);
  auto* rows = static_cast<TReportTable*>(screen.At(1));
  std::vector<std::string> first;
  for (int r = 1; r <= 7; ++r)
    first.push_back(static_cast<const TCellLayout*>(rows->Grid()->Cell(r, 0))->Text());
  EXPECT_EQ(first, (std::vector<std::string>{"Extra0, X.", "Extra12, X.", "Extra18, X.",
                                             "Extra24, X.", "Extra30, X.", "Extra36, X.",
                                             "Extra6, X."}));
}

}  // namespace
}  // namespace kt
