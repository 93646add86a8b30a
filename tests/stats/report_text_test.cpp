// The statistics reports as text (ktreport): a table cut to fewer rows
// says how many of how many rows it shows.

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "stats/model/leader_list.h"
#include "stats/model/leader_report.h"
#include "tests/stats/played_season.h"
#include "tools/ktreport/report_text.h"

namespace kt {
namespace {

class ReportTextTest : public test::PlayedSeasonTest {};

// Every "(K of N rows shown)" line of `text`, as (K, N).
std::vector<std::pair<int, int>> CutNotes(const std::string& text) {
  std::vector<std::pair<int, int>> notes;
  const std::regex note(R"(^\((\d+) of (\d+) rows shown\)$)");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, note)) notes.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
  }
  return notes;
}

TEST_F(ReportTextTest, CutTablesSayHowManyOfHowManyRowsAreShown) {
  TBattingLeadersReport report(9, 1, Org(), true);
  for (const int rows : {1, 3, 9}) {
    SCOPED_TRACE(rows);
    std::vector<std::pair<int, int>> expected;
    for (int k = 0; k < report.CategoryCount(); ++k)
      if (report.Leaders(k).Count() > rows) expected.emplace_back(rows, report.Leaders(k).Count());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(CutNotes(ReportAsText(report, rows)), expected);
  }
  // Nothing cut: no note.
  EXPECT_TRUE(CutNotes(ReportAsText(report, 0)).empty());
  EXPECT_TRUE(CutNotes(ReportAsText(report, 10)).empty());
}

}  // namespace
}  // namespace kt
