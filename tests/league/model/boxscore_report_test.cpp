// The boxscore report of a game played by the stand-in game program's
// simulation, cell by cell against the boxscore's own figures; the line
// score's edge cases on small hand-made boxscores; the notes; a damaged
// boxscore file. The printed page: tests/league/report_pages_test.cpp.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "league/model/boxscore_file.h"
#include "league/model/boxscore_report.h"
#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/model/report_test_util.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

using test::Cell;
using test::ColumnOf;
using test::TableAt;

// Reads one counter of a player's line by its offset in the record. The offsets are separate from
// the field ids that ColumnOf takes, even where the numbers coincide.
int Counter(const TPlayerLine& line, int offset) { return line.Rec().At(offset); }

// The record is read by kind of hit, so the total is added up here: two singles and a home run
// give 3.
int BatterHits(const TPlayerLine& line) {
  return Counter(line, TPlayerLineRec::kSingles) + Counter(line, TPlayerLineRec::kDoubles) +
         Counter(line, TPlayerLineRec::kTriples) + Counter(line, TPlayerLineRec::kHomeRuns);
}

// Hits allowed lie in four neighbouring counters at record offsets 71 to 74. As report field ids,
// 71 is used below for errors, so the two numberings must not be mixed.
int HitsAllowed(const TPlayerLine& line) {
  return Counter(line, 71) + Counter(line, 72) + Counter(line, 73) + Counter(line, 74);
}

// Innings pitched as the report shows them ("6.2", " .1"), read back.
double InningsPitched(int outs) { return outs / 3 + (outs % 3) / 10.0; }
// An empty cell becomes -1, which no innings figure can equal, so a missing value fails the
// comparison instead of passing as zero. std::stod skips leading blanks and reads " .1" as 0.1.
double Number(const std::string& text) { return text.empty() ? -1.0 : std::stod(text); }

// Follows the chain of a player's earlier lines, since someone who pitched may have ended the game
// at another position. Position 1 is the pitcher; a null line gives false.
bool Pitched(const TPlayerLine* line) {
  for (; line != nullptr; line = line->Previous())
    if (line->Rec().Position() == 1) return true;
  return false;
}

class BoxscoreReportTest : public test::SampleLeagueTest {
 protected:
  void SetUp() override {
    SampleLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    item_ = FirstGame();
    // Plays the game and keeps its result in played_. The boxscore is then read back from the
    // schedule's file, so the tests cover the stored form as well.
    PlayAndKeep(item_, 7, played_);
    if (HasFatalFailure()) return;
    std::string error;
    std::unique_ptr<TBoxscore> box =
        ReadScheduledBoxscore(*Org()->Schedule(), item_.homeId, item_.day, item_.gameOfDay, error);
    ASSERT_NE(box, nullptr) << error;
    // The released boxscore passes to the report, which the first true says. Tests that keep the
    // boxscore themselves pass false there.
    report_ = std::make_unique<TBoxscoreReport>(box.release(), true, played_.result, item_.date,
                                                true, item_.visitorGameNumber,
                                                item_.homeGameNumber);
    // The tests read cells and columns from the tables, so the report is laid out before any of
    // them runs.
    test::LayOut(*report_);
  }

  // Items: line-score tables (with spacers), then per side a spacer, the
  // heading, the batting and the pitching table and notes.
  const TReportTable* SideTable(int side, bool pitching) const {
    // Counts only tables that have a column for field 347, which passes over the line score. They
    // come as batting and pitching of side 1, then of side 2. The pitching table of side 2 is
    // number (2 - 1) * 2 + 1 = 3, counted from 0.
    int found = 0;
    for (int i = 0; i < report_->Count(); ++i) {
      const TReportTable* t = TableAt(*report_, i);
      if (t == nullptr || ColumnOf(*t, 347) < 0) continue;
      if (found++ == (side - 1) * 2 + (pitching ? 1 : 0)) return t;
    }
    return nullptr;
  }

  // Names the game by home team, day and game of the day; the damaged-file test uses it again to
  // find the same file.
  TGameListItem item_;
  moxal::TPlayedGame played_;
  std::unique_ptr<TBoxscoreReport> report_;
};

TEST_F(BoxscoreReportTest, LineScoreAgreesWithTheInningsAndTeamLines) {
  const TBoxscore& box = *report_->Boxscore();
  // Beyond twelve innings the line score takes more than one table, and table 0 alone would no
  // longer hold every inning and the totals.
  ASSERT_LE(box.InningCount(), 12) << "a long game: the line score is split";
  const TReportTable* line = TableAt(*report_, 0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Cell(*line, 0, 0), "Team");
  // Row 0 holds the captions, so the side number is also the row: 1 for the visitor, 2 for the
  // home team.
  for (int side = 1; side <= 2; ++side) {
    const TBoxscoreTeamLine& team = *box.TeamLineOf(side);
    int sum = 0;
    for (int k = 1; k <= box.InningCount(); ++k) {
      // Innings count from 1 in the report but from 0 in the list.
      const int runs = box.Innings()->At(k - 1)->Runs(side);
      sum += runs;
      // The inning columns share field 337, and the third argument tells them apart by inning
      // number.
      const std::string cell = Cell(*line, side, ColumnOf(*line, 337, k));
      // When the game ended in the top half, the home team never batted in the last inning, and
      // its cell is a blank rather than a zero.
      const bool unplayedBottom = k == box.InningCount() && side == 2 && box.LastHalf() == 1;
      if (unplayedBottom)
        EXPECT_EQ(cell, " ") << "home, last inning";
      else
        EXPECT_EQ(std::stoi(cell), runs) << "side " << side << " inning " << k;
    }
    // The innings, the team line and the printed total are three separate sources; the sum ties
    // the first to the other two.
    EXPECT_EQ(sum, team.Runs()) << side;
    EXPECT_EQ(Cell(*line, side, ColumnOf(*line, 338)), std::to_string(team.Runs()));
    EXPECT_EQ(Cell(*line, side, ColumnOf(*line, 339)), std::to_string(team.Hits()));
    EXPECT_EQ(Cell(*line, side, ColumnOf(*line, 340)), std::to_string(team.Errors()));
    EXPECT_EQ(Cell(*line, side, ColumnOf(*line, 341)), std::to_string(team.LeftOnBase()));
    EXPECT_EQ(Cell(*line, side, ColumnOf(*line, 342)), std::to_string(team.DoublePlays()));
    // The column for the ninth inning is there even if the game was shorter.
    EXPECT_EQ(Cell(*line, 0, ColumnOf(*line, 337, 9)), "9");
  }
  EXPECT_EQ(played_.result.Side(1).runs, box.TeamLineOf(1)->Runs());
  EXPECT_EQ(played_.result.Side(2).runs, box.TeamLineOf(2)->Runs());
}

TEST_F(BoxscoreReportTest, BattingTablesAddUpTheLines) {
  const TBoxscore& box = *report_->Boxscore();
  for (int side = 1; side <= 2; ++side) {
    const TBoxscoreSide& s = *box.Side(side);
    const TReportTable* batting = SideTable(side, false);
    ASSERT_NE(batting, nullptr) << side;
    int batters = 0, atBats = 0, runs = 0, hits = 0, rbi = 0, walks = 0, strikeouts = 0;
    for (const TLineRef& ref : s.Order()) {
      const TPlayerLine& l = *ref.Line();
      // Lines with slot 10 have no row in the batting table. They are skipped before the count
      // goes up, so that the row number stays in step.
      if (l.Rec().Slot() == 10) continue;
      ++batters;
      const int row = batters;  // after the caption row
      EXPECT_EQ(Cell(*batting, row, ColumnOf(*batting, 3)),
                std::to_string(Counter(l, TPlayerLineRec::kAtBats)));
      EXPECT_EQ(Cell(*batting, row, ColumnOf(*batting, 4)), std::to_string(BatterHits(l)));
      atBats += Counter(l, TPlayerLineRec::kAtBats);
      runs += Counter(l, TPlayerLineRec::kRuns);
      hits += BatterHits(l);
      rbi += Counter(l, TPlayerLineRec::kRunsBattedIn);
      walks += Counter(l, TPlayerLineRec::kWalks);
      strikeouts += Counter(l, TPlayerLineRec::kStrikeouts);
      // A pitcher's fielding cells stay empty in the batting table.
      if (l.Rec().Position() == 1) {
        EXPECT_EQ(Cell(*batting, row, ColumnOf(*batting, 69)), "");
      }
    }
    const int totals = batters + 1;
    // One caption row, the batters and one totals row: nine batters make 11 rows, with the totals
    // in row 10.
    ASSERT_EQ(batting->Rows().Count(), batters + 2);
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 347)), "Totals");
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 3)), std::to_string(atBats));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 5)), std::to_string(runs));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 4)), std::to_string(hits));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 9)), std::to_string(rbi));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 11)), std::to_string(walks));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 10)), std::to_string(strikeouts));
    EXPECT_EQ(Cell(*batting, totals, ColumnOf(*batting, 69)), "") << "fielding totals left out";
    // The players' lines must add up to the team line, which is stored apart from them.
    EXPECT_EQ(runs, s.TeamLine().Runs());
    EXPECT_EQ(hits, s.TeamLine().Hits());
  }
}

TEST_F(BoxscoreReportTest, PitchingTablesAgreeWithThePitchersLines) {
  const TBoxscore& box = *report_->Boxscore();
  for (int side = 1; side <= 2; ++side) {
    const TBoxscoreSide& s = *box.Side(side);
    // 3 - side turns 1 into 2 and 2 into 1. What these pitchers allowed is what the other side
    // scored.
    const TBoxscoreTeamLine& opponent = *box.TeamLineOf(3 - side);
    const TReportTable* pitching = SideTable(side, true);
    ASSERT_NE(pitching, nullptr);
    int pitchers = 0, outs = 0, allowed = 0, runs = 0, errors = 0, putouts = 0;
    for (const TLineRef& ref : s.Index()) {
      const TPlayerLine& l = *ref.Line();
      // Errors and putouts are summed for every player, before those who didn't pitch are skipped,
      // because the totals row shows the fielding of the whole side.
      errors += Counter(l, TPlayerLineRec::kErrors);
      putouts += Counter(l, TPlayerLineRec::kPutouts);
      if (!Pitched(&l)) continue;
      ++pitchers;
      const int row = pitchers;
      // The digit after the point counts outs, not tenths: 20 outs are 6 full innings and 2 outs,
      // shown as 6.2.
      EXPECT_DOUBLE_EQ(Number(Cell(*pitching, row, ColumnOf(*pitching, 101))),
                       InningsPitched(Counter(l, TPlayerLineRec::kOutsPitched)));
      EXPECT_EQ(Cell(*pitching, row, ColumnOf(*pitching, 103)), std::to_string(HitsAllowed(l)));
      EXPECT_EQ(Cell(*pitching, row, ColumnOf(*pitching, 106)),
                std::to_string(Counter(l, TPlayerLineRec::kRunsAllowed)));
      EXPECT_EQ(Cell(*pitching, row, ColumnOf(*pitching, 107)),
                std::to_string(Counter(l, TPlayerLineRec::kEarnedRuns)));
      EXPECT_EQ(Cell(*pitching, row, ColumnOf(*pitching, 110)),
                std::to_string(Counter(l, TPlayerLineRec::kPitchingStrikeouts)));
      EXPECT_EQ(Cell(*pitching, row, ColumnOf(*pitching, 109)),
                std::to_string(Counter(l, TPlayerLineRec::kPitchingWalks)));
      outs += Counter(l, TPlayerLineRec::kOutsPitched);
      allowed += HitsAllowed(l);
      runs += Counter(l, TPlayerLineRec::kRunsAllowed);
    }
    ASSERT_GE(pitchers, 1);
    const int totals = pitchers + 1;
    // Captions, one row for each pitcher and the totals, as in the batting table.
    ASSERT_EQ(pitching->Rows().Count(), pitchers + 2);
    EXPECT_EQ(Cell(*pitching, 0, ColumnOf(*pitching, 69)), "") << "fielding captions empty";
    // The total comes from the summed outs, not from the printed figures. 6.2 and 2.1 innings are
    // 20 and 7 outs, together 27, which is 9.0 and not 8.3.
    EXPECT_DOUBLE_EQ(Number(Cell(*pitching, totals, ColumnOf(*pitching, 101))),
                     InningsPitched(outs));
    EXPECT_EQ(Cell(*pitching, totals, ColumnOf(*pitching, 103)), std::to_string(opponent.Hits()));
    EXPECT_EQ(Cell(*pitching, totals, ColumnOf(*pitching, 106)), std::to_string(opponent.Runs()));
    EXPECT_EQ(Cell(*pitching, totals, ColumnOf(*pitching, 71)), std::to_string(errors));
    EXPECT_EQ(Cell(*pitching, totals, ColumnOf(*pitching, 69)), std::to_string(putouts));
    // The printed totals were compared with the opponent's team line above; this checks that the
    // pitchers' own counters lead to the same figure.
    EXPECT_EQ(allowed, opponent.Hits());
    EXPECT_EQ(runs, opponent.Runs());
    EXPECT_EQ(errors, s.TeamLine().Errors());
    EXPECT_EQ(putouts, outs) << "outs pitched equal putouts";
    // Innings: the side's outs cover the innings it pitched.
    EXPECT_GE(outs, 3 * (box.InningCount() - 1));
  }
}

TEST_F(BoxscoreReportTest, HeadingsTitleAndGameData) {
  const std::string texts = test::Texts(*report_);
  // The item counts games from 0 while the heading counts from 1, hence the added 1.
  EXPECT_NE(texts.find(" (Game " + std::to_string(item_.visitorGameNumber + 1) + ")"),
            std::string::npos)
      << texts;
  EXPECT_NE(texts.find("GAME DATA"), std::string::npos);
  EXPECT_NE(texts.find(" played on "), std::string::npos);
  EXPECT_NE(texts.find("  Time: "), std::string::npos);
  const std::string title = report_->GetTitle(127);
  EXPECT_NE(title.find(" at "), std::string::npos);
  EXPECT_EQ(title.find("??"), std::string::npos);
}

TEST_F(BoxscoreReportTest, NotesOnEjectedAndInjuredPlayers) {
  // The statuses are changed in the fixture's own boxscore, and a second report is built on it.
  // That report must not own it, because report_ still does.
  TBoxscore& box = *report_->Boxscore();
  const std::vector<TLineRef>& visitor = box.Side(1)->Order();
  ASSERT_GE(visitor.size(), 3u);
  visitor[0].Status()->state = psEjected;
  visitor[1].Status()->state = psInjured;
  visitor[1].Status()->injuryDays = 1;
  visitor[2].Status()->state = psInjured;
  visitor[2].Status()->injuryDays = 15;
  TBoxscoreReport report(&box, false, played_.result, item_.date, false, -1, -1);
  const std::string texts = test::Texts(report);
  // The first and the last occurrence coincide, so the heading isn't repeated for the home side.
  EXPECT_EQ(texts.find("EJECTIONS :   "), texts.rfind("EJECTIONS :   ")) << "only the visitor's";
  const std::size_t injuries = texts.find("INJURIES  :   ");
  ASSERT_NE(injuries, std::string::npos) << texts;
  // Cuts out the injury line, from its heading to the end of the line, so that the day counts
  // can't be matched elsewhere in the report.
  const std::string note = texts.substr(injuries, texts.find('\n', injuries) - injuries);
  // One day is written in the singular, and the comma follows because a second injured player
  // comes after.
  EXPECT_NE(note.find(" (1 day), "), std::string::npos) << note;
  EXPECT_NE(note.find(" (15 days)"), std::string::npos) << note;
  // An unscheduled game: no game numbers, no date.
  EXPECT_EQ(texts.find(" (Game "), std::string::npos);
  EXPECT_EQ(texts.find(" played on "), std::string::npos);
}

TEST_F(BoxscoreReportTest, DamagedFileGivesAMessageNamingIt) {
  TSchedule& schedule = *Org()->Schedule();
  const std::string path = schedule.BoxscoreName(item_.homeId, item_.day, item_.gameOfDay);
  const auto size = std::filesystem::file_size(path);
  // Half a file still opens but ends too early. The reader has to return null and name the path
  // rather than hand out a partial boxscore.
  std::filesystem::resize_file(path, size / 2);
  std::string error;
  EXPECT_EQ(ReadScheduledBoxscore(schedule, item_.homeId, item_.day, item_.gameOfDay, error),
            nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // Now the file is gone altogether; the same call must again return null, this time with the text
  // for a file that cannot be read.
  std::filesystem::remove(path);
  EXPECT_EQ(ReadScheduledBoxscore(schedule, item_.homeId, item_.day, item_.gameOfDay, error),
            nullptr);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// ---- line score edge cases on boxscores without sides ----------------------

std::unique_ptr<TBoxscore> Innings(int count, std::uint16_t lastHalf, std::uint8_t state = 0) {
  auto box = std::make_unique<TBoxscore>();
  for (int k = 1; k <= count; ++k) {
    auto inning = std::make_unique<TInningLine>();
    // The visitor scores k % 3 runs, so the last inning brings 0 in a game of 9 innings and 1 in a
    // game of 7 or 13. The cases below rely on these figures.
    inning->SetRuns(1, static_cast<std::uint8_t>(k % 3));
    // The home team scores one run in each inning except the last, so that its closing half is
    // always without runs.
    inning->SetRuns(2, static_cast<std::uint8_t>(k == count ? 0 : 1));
    box->AddInning(std::move(inning));
  }
  box->SetLastHalf(lastHalf);
  box->SetFirstByte(state);
  return box;
}

struct LineScoreCase {
  const char* name;
  int innings;
  // 1 if the game ended in the top half, 2 if in the bottom half.
  std::uint16_t lastHalf;
  // Stored as the boxscore's first byte. The value 3 blanks the cell of the closing half when no
  // run was scored in it.
  std::uint8_t state;
  int tables;                  // line-score tables
  int inningColumns;           // in the last table
  const char* visitorLast;     // the visitor's cell of the last inning played
  const char* homeLast;
};

// GoogleTest finds this function by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LineScoreCase& c, std::ostream* os) { *os << c.name; }

class LineScoreCases : public ::testing::TestWithParam<LineScoreCase> {};

TEST_P(LineScoreCases, Columns) {
  const LineScoreCase& c = GetParam();
  std::unique_ptr<TBoxscore> box = Innings(c.innings, c.lastHalf, c.state);
  // The report only borrows the boxscore, so box is declared first and outlives it.
  TBoxscoreReport report(box.get(), false, TGameResultRec{}, TDate{}, false, -1, -1);
  test::LayOut(report);
  int tables = 0;
  const TReportTable* last = nullptr;
  // Items that aren't tables give null here and are left out of the count.
  for (int i = 0; i < report.Count(); ++i)
    if (const TReportTable* t = TableAt(report, i)) {
      ++tables;
      last = t;
    }
  ASSERT_EQ(tables, c.tables);
  int inningColumns = 0;
  // Counts the inning columns of the last table only. For 13 innings the first table takes 12 and
  // this one the remaining 1.
  for (int col = 0; col < last->RequestCount(); ++col)
    if (last->Request(col).fieldId == 337) ++inningColumns;
  EXPECT_EQ(inningColumns, c.inningColumns);
  EXPECT_GE(ColumnOf(*last, 338), 0);
  EXPECT_LT(ColumnOf(*last, 343), 0) << "no triple plays";
  const int lastColumn = ColumnOf(*last, 337, c.innings);
  EXPECT_EQ(Cell(*last, 1, lastColumn), c.visitorLast);
  EXPECT_EQ(Cell(*last, 2, lastColumn), c.homeLast);
  // A short game keeps its nine columns, and the innings not played show a blank.
  if (c.innings < 9) {
    EXPECT_EQ(Cell(*last, 1, ColumnOf(*last, 337, 9)), " ");
  }
  if (c.tables == 2) {
    EXPECT_LT(ColumnOf(*TableAt(report, 0), 338), 0) << "R H E in the last only";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxscores, LineScoreCases,
    ::testing::Values(
        // 9 innings won at home after the top of the 9th: the home cell is blank.
        LineScoreCase{"NineTopHalf", 9, 1, 0, 1, 9, " 0", " "},
        LineScoreCase{"NineBottomHalf", 9, 2, 0, 1, 9, " 0", " 0"},
        // State 3 with no runs in the closing half leaves that cell blank.
        LineScoreCase{"NineBottomState3", 9, 2, 3, 1, 9, " 0", " "},
        LineScoreCase{"NineTopState3", 9, 1, 3, 1, 9, " ", " "},
        LineScoreCase{"ShortGame", 7, 2, 0, 1, 9, " 1", " 0"},
        LineScoreCase{"ThirteenInnings", 13, 2, 0, 2, 1, " 1", " 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A null boxscore is allowed: the report has no items, and its title falls back to a fixed text
// without team names.
TEST(BoxscoreReport, WithoutBoxscore) {
  TBoxscoreReport report(nullptr, false, TGameResultRec{}, TDate{}, false, -1, -1);
  EXPECT_EQ(report.Count(), 0);
  EXPECT_EQ(report.GetTitle(127), "VORN Boxscore");
}

}  // namespace
}  // namespace kt
