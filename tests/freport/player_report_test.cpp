// The player report: ratings blocks side by side (with the pitching blocks
// only for pitchers) and the statistics tables with one row per source of
// data, over the fixture disk, a team's season records and a game line.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "framework/report/player_report.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "platform/fixed_dc.h"
#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/player_totals.h"
#include "season/stat_files.h"
#include "tests/support/org_fixture.h"
#include "tests/freport/report_fixture.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

// Declared ahead because DumpTable() and Dump() call each other for reports nested in cells.
void Dump(std::ostringstream& os, const TReport& report, const std::string& indent);

// A table row by row, each cell's text ("" when empty); a cell showing a
// nested report is "#n", its report dumped after the table.
void DumpTable(std::ostringstream& os, const TReportTable& table, const std::string& indent) {
  os << indent << (dynamic_cast<const TTransposedTable*>(&table) ? "transposed" : "table") << "\n";
  // Nested reports are collected while the rows are written and dumped afterwards, so that a row
  // stays on one line. The numbers start again at 0 in each table.
  std::vector<const TReport*> nested;
  for (int r = 0; r < table.Rows().Count(); ++r) {
    os << indent << "  ";
    for (int c = 0; c < table.ColumnCount(); ++c) {
      const TReportCell* cell = table.Grid()->Cell(r, c);
      os << (c ? "|" : "");
      // A cell that is neither text nor a nested report leaves nothing between its separators,
      // just like an empty text.
      if (auto* layout = dynamic_cast<const TCellLayout*>(cell)) {
        os << layout->Text();
      } else if (auto* block = dynamic_cast<const TNestedReportCell*>(cell)) {
        os << "#" << nested.size();
        nested.push_back(block->NestedReport());
      }
    }
    os << "\n";
  }
  for (std::size_t i = 0; i < nested.size(); ++i) {
    os << indent << "#" << i << "\n";
    // Each level of nesting is indented two more blanks, which ties a block to its "#n" line in
    // the expected texts.
    Dump(os, *nested[i], indent + "  ");
  }
}

// Writes the items of a report in order. A text item is reduced to its line spacing and an opaque
// mark, its own text is not shown, and items of other kinds are skipped.
void Dump(std::ostringstream& os, const TReport& report, const std::string& indent) {
  for (int i = 0; i < report.Count(); ++i) {
    const TReportItem* item = report.At(i);
    if (auto* text = dynamic_cast<const TReportText*>(item)) {
      os << indent << "spacer " << text->LineSpacing()
         << (text->BkMode() == bmOpaque ? " opaque" : "") << "\n";
    } else if (auto* table = dynamic_cast<const TReportTable*>(item)) {
      DumpTable(os, *table, indent);
    }
  }
}

std::string Contents(const TReport& report) {
  std::ostringstream os;
  Dump(os, report, "");
  return os.str();
}

class PlayerReportTest : public test::OrgTest {
 protected:
  // The base class prepares the disk before the season types, the statistics files and the
  // organization are set up on top of it.
  void SetUp() override {
    OrgTest::SetUp();
    test::RegisterSeasonTypes();
    StatFilesUnitInit();
    small_ = BuildAndSave();
  }

  TPlayer* Player(std::uint16_t n) { return Disk().PlayerByNumber(n); }

  // Adds a game of `home` against `visitor` to the statistics files, in
  // which player n of the home side had `line`.
  void AddGame(TTeam* home, TTeam* visitor, std::uint16_t n, const TPlayerLine& line) {
    // The visitor is side 1 and the home team side 2. Only the home side gets a player, so the
    // game counts for player n alone. This helper returns void because the ASSERT macros need a
    // function without a result.
    auto box = std::make_unique<TBoxscore>();
    box->SetRules(TRules::InitDefault());
    auto side = [&](TTeam* team) {
      return std::make_unique<TBoxscoreSide>(
          TBoxscoreTeamRef{"S87", small_.org->Number(), team->Id()});
    };
    std::unique_ptr<TBoxscoreSide> homeSide = side(home);
    auto status = std::make_unique<TPlayerGameStatus>();
    status->state = psInLineup;
    // The line is cloned, so the caller keeps its own and can add the same game several times.
    homeSide->AddPlayer(TBoxscorePlayerRef{true, "S87", n},
                        TPlayer::Init(&Disk(), n, Player(n)->Record()), std::move(status),
                        line.Clone());
    box->SetSide(1, side(visitor));
    box->SetSide(2, std::move(homeSide));
    TStatFiles* files = small_.org->StatFiles();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->AddGame(box.get(), visitor, home));
    // Flushed before returning so that a report made next finds the game in the statistics files.
    ASSERT_TRUE(files->Flush());
  }

  // A starter's winning game: ninth in the order, two at-bats and a single,
  // seven innings with two earned runs and six strikeouts.
  static std::unique_ptr<TPlayerLine> PitcherLine() {
    // The figures are chosen for easy checking: 21 outs are 7.0 innings, two earned runs make an
    // ERA of 2 x 9 / 7 = 2.57, and one single in two at-bats is .500. Singles are set, not hits;
    // the report has to derive H and TB from them.
    TPlayerLineRec r = TPlayerLineRec::Blank();
    r.SetSlot(9);
    r.SetPosition(1);
    r.SetFlags(lfStarted | lfWin);
    r.Set(TPlayerLineRec::kAtBats, 2);
    r.Set(TPlayerLineRec::kSingles, 1);
    r.Set(TPlayerLineRec::kOutsPitched, 21);
    r.Set(TPlayerLineRec::kRunsAllowed, 3);
    r.Set(TPlayerLineRec::kEarnedRuns, 2);
    r.Set(TPlayerLineRec::kPitchingStrikeouts, 6);
    r.Set(TPlayerLineRec::kPutouts, 1);
    return std::make_unique<TPlayerLine>(0, r);
  }

  // Lays the report out before reading its cells. Some tests below call it for the layout alone
  // and ignore the text.
  std::string ContentsOf(TReport& report) {
    report.SetFont(&font_);
    report.LayoutOnDC(dc_);
    return Contents(report);
  }

  test::SmallOrganization small_;
  TFixedDC dc_;
  TFontSpec font_ = test::ReportFont();
};

// Expected dump for player 8 after the same game was added twice. The Season counts are therefore
// double the Game counts (14.0 innings against 7.0, 12 strikeouts against 6), while ratios such as
// the ERA of 2.57 are equal. In the Game row the loss, percentage and save cells are blank, not 0.
// The star in block #4 stands on the same row as Pitcher in block #3, the one position he is rated
// for. Only the spacer before the pitching table is opaque.
const char* const kPitcherReport =
    "table\n"
    "  #0|#1| |#2| |#3|#4\n"
    "#0\n"
    "  transposed\n"
    "    Pitching|Ratings\n"
    "    Grade|10/6\n"
    "    Durability|2/2\n"
    "    Strikeout|\n"
    "    Control|\n"
    "    Home Run|\n"
    "    Move To First|+0\n"
    "    Wild Pitch|0\n"
    "    Hit Batsmen|\n"
    "    Balk|\n"
    "#1\n"
    "  transposed\n"
    "    \n"
    "    *\n"
    "    *\n"
    "    \n"
    "#2\n"
    "  transposed\n"
    "    Offense|Ratings\n"
    "    Bats|L\n"
    "    Throws|L\n"
    "    Type|SA\n"
    "    Platoon|0\n"
    "    Hit and Run|0\n"
    "    Speed|0\n"
    "    Steal Allowance|A\n"
    "    Steal Success|0\n"
    "    Injury|0\n"
    "#3\n"
    "  transposed\n"
    "    Defense|Ratings\n"
    "    Pitcher|2\n"
    "    Catcher + Throw|-\n"
    "    Firstbase|-\n"
    "    Secondbase|-\n"
    "    Thirdbase|-\n"
    "    Shortstop|-\n"
    "    Outfield|-\n"
    "    Arm|\n"
    "    Passed Ball|\n"
    "#4\n"
    "  transposed\n"
    "    \n"
    "    *\n"
    "    \n"
    "    \n"
    "    \n"
    "    \n"
    "    \n"
    "    \n"
    "spacer 0.5 opaque\n"
    "table\n"
    "  Pitching|ERA|W|L|PCT|SV|G|GS|IP|H|R|ER|HR|SO|BB|HB|WP|BK\n"
    "  S87|2.70|18|7| .720|0|0|0|233.1|0|73|70|0|0|0|0|0|0\n"
    "  Season|2.57|2|0|1.000|0|2|2|14.0|0|6|4|0|12|0|0|0|0\n"
    "  Game|2.57|1||||1|1|7.0|0|3|2|0|6|0|0|0|0\n"
    "spacer 0.5\n"
    "table\n"
    "  Batting|G|PA|AB|H|2B|3B|HR|TB|R|RBI|SO|BB|IBB|HBP|SH|SF|GDP\n"
    "  S87|33|67|65|8|0|0|0|8|0|0|0|2|0|0|0|0|0\n"
    "  Season|2|4|4|2|0|0|0|2|0|0|0|0|0|0|0|0|0\n"
    "  Game|1|2|2|1|0|0|0|1|0|0|0|0|0|0|0|0|0\n"
    "spacer 0.5\n"
    "table\n"
    "  Batting|AVG|OBP|SLG|PRO|ISO|SECA|TA|RC|RC/G|ASB|SB|CS|SBP\n"
    "  S87| .123| .149| .123| .272| .000| .031| .175|1.3| .6|0|0|0|-\n"
    "  Season| .500| .500| .500|1.000| .000| .000|1.000|1.0|13.5|0|0|0|-\n"
    "  Game| .500| .500| .500|1.000| .000| .000|1.000| .5|13.5|0|0|0|-\n"
    "spacer 0.5\n"
    "table\n"
    "  Defense|G|TC|SC|PO|A|E|DP|FLD|TC/G|PB\n"
    "  S87|0|0|0|0|0|0|0|-|-|\n"
    "  Season|2|2|2|2|0|0|0|1.000|1.00|\n"
    "  Game|1|1|1|1|0|0|0|1.000|1.00|\n";

// A catcher without a team: no pitching blocks, only data-disk rows, and
// no fielding table (the disk carries no fielding games for him).
const char* const kFielderReport =
    "table\n"
    "  #0| |#1|#2\n"
    "#0\n"
    "  transposed\n"
    "    Offense|Ratings\n"
    "    Bats|R\n"
    "    Throws|R\n"
    "    Type|SA\n"
    "    Platoon|0\n"
    "    Hit and Run|0\n"
    "    Speed|3\n"
    "    Steal Allowance|G\n"
    "    Steal Success|0\n"
    "    Injury|0\n"
    "#1\n"
    "  transposed\n"
    "    Defense|Ratings\n"
    "    Pitcher|-\n"
    "    Catcher + Throw|8 +0\n"
    "    Firstbase|-\n"
    "    Secondbase|-\n"
    "    Thirdbase|-\n"
    "    Shortstop|-\n"
    "    Outfield|-\n"
    "    Arm|0\n"
    "    Passed Ball|0\n"
    "#2\n"
    "  transposed\n"
    "    \n"
    "    \n"
    "    *\n"
    "    \n"
    "    \n"
    "    \n"
    "    \n"
    "    \n"
    "spacer 0.5\n"
    "table\n"
    "  Batting|G|PA|AB|H|2B|3B|HR|TB|R|RBI|SO|BB|IBB|HBP|SH|SF|GDP\n"
    "  S87|140|550|500|140|25|0|12|201|0|0|0|50|0|0|0|0|0\n"
    "spacer 0.5\n"
    "table\n"
    "  Batting|AVG|OBP|SLG|PRO|ISO|SECA|TA|RC|RC/G|ASB|SB|CS|SBP\n"
    "  S87| .280| .345| .402| .747| .122| .222| .697|73.9|5.5|0|0|0|-\n";

TEST_F(PlayerReportTest, PitcherWithSeasonAndGameLine) {
  std::unique_ptr<TPlayerLine> line = PitcherLine();
  // Both games are added before the report is created, with New York as the home side because
  // player 8 is entered there.
  AddGame(small_.newYork, small_.boston, 8, *line);
  AddGame(small_.newYork, small_.boston, 8, *line);
  auto report = TPlayerReport::Init(Player(8), small_.newYork, line.get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(ContentsOf(*report), kPitcherReport);
  EXPECT_EQ(report->GetTitle(80), "BO HILL  (S87)");
  // The full title takes 14 characters. A limit of 7 leaves room for just the name, so the disk in
  // parentheses is dropped.
  EXPECT_EQ(report->GetTitle(7), "BO HILL");
}

TEST_F(PlayerReportTest, FielderWithoutTeam) {
  auto report = TPlayerReport::Init(Player(1), nullptr, nullptr);
  ASSERT_NE(report, nullptr);
  // Season totals exist only for a player shown with a team; without one the dump has no Season
  // rows.
  EXPECT_EQ(report->SeasonTotals(), nullptr);
  EXPECT_EQ(ContentsOf(*report), kFielderReport);
  EXPECT_EQ(report->GetTitle(80), "CARL ADAMS  (S87)");
}

// A reliever on a team without season records: his pitching blocks show,
// the season rows are zeros, and without pitching or fielding games on
// the disk or in the season there are no pitching and fielding tables.
TEST_F(PlayerReportTest, TeamWithoutRecordsShowsZeroSeasonRows) {
  auto report = TPlayerReport::Init(Player(9), small_.boston, nullptr);
  ASSERT_NE(report, nullptr);
  const std::string contents = ContentsOf(*report);
  // Seven columns, as for any report with pitching blocks; a fielder's has four.
  EXPECT_NE(contents.find("  #0|#1| |#2| |#3|#4\n"), std::string::npos) << contents;
  // The search includes the first statistics column because the ratings block also begins with
  // "Pitching|", followed by "Ratings". The same goes for "Defense|G" below.
  EXPECT_EQ(contents.find("Pitching|ERA"), std::string::npos) << contents;
  EXPECT_EQ(contents.find("Defense|G"), std::string::npos) << contents;
  // The 17 zeros match the columns from G to GDP, so this is the first batting table.
  EXPECT_NE(contents.find("  Season|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\n"), std::string::npos)
      << contents;
}

TEST_F(PlayerReportTest, WithoutAPlayerThereIsNoReport) {
  EXPECT_EQ(TPlayerReport::Init(nullptr, small_.boston, nullptr), nullptr);
}

// Spacer columns: 4 characters after the pitching blocks and before the
// defense block of a fielder, 5 before a pitcher's defense block.
TEST_F(PlayerReportTest, SpacerColumnsBetweenTheBlocks) {
  struct Case {
    std::uint16_t player;
    // Column indexes in the outer ratings table, where each block and each star column takes one
    // column: for the pitcher 0 and 1 are pitching, 3 is offense and 5 is defense, which leaves 2
    // and 4.
    std::vector<int> spacerColumns;
    std::vector<int> widths;
  };
  // Average character width on this device. Each column is 2 pixels wider than its characters, so
  // 4 characters give 22 and 5 give 27.
  const int ave = 5;
  for (const Case& c : {Case{8, {2, 4}, {4 * ave + 2, 5 * ave + 2}}, Case{1, {1}, {4 * ave + 2}}}) {
    auto report = TPlayerReport::Init(Player(c.player), nullptr, nullptr);
    // Called for its layout, which has to happen before column widths can be read.
    ContentsOf(*report);
    auto* ratings = static_cast<TReportTable*>(report->At(0));
    for (std::size_t i = 0; i < c.spacerColumns.size(); ++i) {
      const int column = c.spacerColumns[i];
      EXPECT_NE(dynamic_cast<TTableColumn*>(ratings->ColumnLine(column)), nullptr);
      EXPECT_EQ(ratings->ColumnWidth(column), c.widths[i])
          << "player " << c.player << " column " << column;
    }
  }
}

TEST_F(PlayerReportTest, LooksOfHeadingsLabelsAndRows) {
  const TReportPalette& pal = ReportPalette();
  auto report = TPlayerReport::Init(Player(1), nullptr, nullptr);
  ContentsOf(*report);
  // Gives null for a cell that is not a text layout, so it may only be asked for text cells; the
  // checks below use the result directly.
  auto cell = [](const TReportTable* t, int r, int c) {
    return dynamic_cast<const TCellLayout*>(t->Grid()->Cell(r, c));
  };
  // The offense block: heading white on black, labels black, values blue.
  auto* ratings = static_cast<TReportTable*>(report->At(0));
  // Column 0 holds the offense block only because player 1 is a fielder; for a pitcher it would be
  // the pitching block.
  auto* offense = static_cast<TNestedTableLine*>(ratings->ColumnLine(0))->NestedReport();
  auto* block = static_cast<const TReportTable*>(offense->At(0));
  EXPECT_EQ(cell(block, 0, 0)->TextColor(), pal.white);
  EXPECT_EQ(cell(block, 0, 0)->BkColor(), pal.black);
  EXPECT_EQ(cell(block, 0, 0)->BkMode(), bmOpaque);
  EXPECT_EQ(cell(block, 1, 0)->TextColor(), pal.black);
  EXPECT_EQ(cell(block, 1, 1)->TextColor(), pal.blue);
  EXPECT_EQ(cell(block, 1, 1)->HorzAlign(), haRight);
  EXPECT_EQ(offense->WindowBrush().color, pal.paleYellow);

  // A statistics table: the heading white on blue, the name column black,
  // the numbers blue and right-aligned.
  auto* batting = static_cast<const TReportTable*>(report->At(2));
  EXPECT_EQ(cell(batting, 0, 3)->TextColor(), pal.white);
  EXPECT_EQ(cell(batting, 0, 3)->BkColor(), pal.blue);
  EXPECT_EQ(cell(batting, 0, 3)->BkMode(), bmOpaque);
  EXPECT_EQ(cell(batting, 1, 0)->TextColor(), pal.black);
  EXPECT_EQ(cell(batting, 1, 3)->TextColor(), pal.blue);
  EXPECT_EQ(cell(batting, 1, 3)->BkMode(), bmTransparent);
  EXPECT_EQ(cell(batting, 1, 3)->HorzAlign(), haRight);
}

TEST_F(PlayerReportTest, RebuildAndCloneReadTheSeasonAgain) {
  std::unique_ptr<TPlayerLine> line = PitcherLine();
  AddGame(small_.newYork, small_.boston, 8, *line);
  auto report = TPlayerReport::Init(Player(8), small_.newYork, line.get());
  // With one game in the files the season shows one win and 7.0 innings, which proves that the
  // later result of two games was read anew.
  EXPECT_NE(ContentsOf(*report).find("  Season|2.57|1|0|1.000|0|1|1|7.0|"), std::string::npos);

  AddGame(small_.newYork, small_.boston, 8, *line);
  // Cloned before the original is rebuilt, so the clone has to read the second game by itself.
  // Comparing with the whole pitcher report also shows that it keeps the player, the team and the
  // game line.
  std::unique_ptr<TReport> clone = report->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(ContentsOf(*clone), kPitcherReport);
  EXPECT_EQ(clone->GetTitle(80), "BO HILL  (S87)");
  // Rebuild() does the same in place: the existing report, made after one game, now has to show
  // both.
  report->Rebuild();
  EXPECT_EQ(ContentsOf(*report), kPitcherReport);
}

}  // namespace
}  // namespace kt
