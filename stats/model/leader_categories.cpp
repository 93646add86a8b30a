// The categories of the four leader reports. Each names the field shown,
// the field sorted on, the direction, the position (fielding), the
// companion and its direction, and the heading the report shows.

#include <array>

#include "framework/report/report_colors.h"
#include "season/stat_files_records.h"
#include "stats/model/leader_report.h"

namespace kt {

namespace {

// Order and count matter in these tables. TLeaderReport lays the categories out two by two, so
// each table holds an even number and neighbours appear side by side. In the batting table a
// "Most" entry breaks ties toward the smaller companion and a "Highest" entry toward the larger:
// of two players level on field 8, the one with less in field 17 comes first.
constexpr bool kDesc = true;
constexpr bool kAsc = false;

// field, sort field, direction, position, companion, its direction, heading
constexpr std::array<TLeaderCategory, 18> kBatting = {{
    {26, 26, kDesc, 0, 17, kDesc, "Highest Batting Average"},
    {28, 28, kDesc, 0, 17, kDesc, "Highest Slugging Average"},
    {27, 27, kDesc, 0, 17, kDesc, "Highest On Base Percentage"},
    {22, 22, kDesc, 0, 17, kAsc, "Most Runs Created"},
    {32, 32, kDesc, 0, 17, kDesc, "Highest Total Average"},
    {34, 34, kDesc, 0, 17, kDesc, "Highest Runs Contributed"},
    {5, 5, kDesc, 0, 17, kAsc, "Most Runs Scored"},
    {9, 9, kDesc, 0, 17, kAsc, "Most Runs Batted In"},
    {4, 4, kDesc, 0, 17, kAsc, "Most Hits"},
    {6, 6, kDesc, 0, 17, kAsc, "Most Doubles"},
    {7, 7, kDesc, 0, 17, kAsc, "Most Triples"},
    {8, 8, kDesc, 0, 17, kAsc, "Most Home Runs"},
    {11, 11, kDesc, 0, 17, kAsc, "Most Walks"},
    {10, 10, kDesc, 0, 17, kAsc, "Most Strikeouts"},
    {25, 25, kDesc, 0, 17, kAsc, "Most Left On Base"},
    {23, 23, kDesc, 0, 17, kAsc, "Most Grounded Into Double Plays"},
    {49, 49, kDesc, 0, 51, kAsc, "Most Stolen Bases"},
    {52, 52, kDesc, 0, 51, kDesc, "Highest Stolen Base Percentage"},
}};

// The first entry is the one case where shown and sorted field differ: 99 is printed and tested
// for qualification, while 97 ranks the players and sets the cut-off. A field may appear twice
// with opposite directions, as 143 does; each entry fills a list of its own. Of two pitchers level
// on 124, the one with more in 101 comes first.
constexpr std::array<TLeaderCategory, 22> kPitching = {{
    {99, 97, kDesc, 0, 138, kDesc, "Best Wins - Losses"},
    {138, 138, kDesc, 0, 122, kDesc, "Highest Win Percentage"},
    {124, 124, kAsc, 0, 101, kDesc, "Lowest Earned Run Average"},
    {125, 125, kDesc, 0, 101, kAsc, "Most Earned Runs Prevented"},
    {101, 101, kDesc, 0, 102, kDesc, "Most Innings Pitched"},
    {136, 136, kAsc, 0, 101, kDesc, "Lowest Opposition Batting Average"},
    {166, 166, kDesc, 0, 165, kDesc, "Most Games Started"},
    {141, 141, kDesc, 0, 166, kAsc, "Most Quality Starts"},
    {139, 139, kDesc, 0, 166, kAsc, "Most Complete Games"},
    {140, 140, kDesc, 0, 166, kAsc, "Most Shutouts"},
    {143, 143, kAsc, 0, 165, kDesc, "Least Offensive Support Per 9 Innings"},
    {143, 143, kDesc, 0, 165, kAsc, "Most Offensive Support Per 9 Innings"},
    {110, 110, kDesc, 0, 101, kAsc, "Most Strikeouts"},
    {133, 133, kDesc, 0, 101, kDesc, "Most Strikeouts Per 9 Innings"},
    {129, 129, kAsc, 0, 101, kDesc, "Fewest Baserunners Per 9 Innings"},
    {129, 129, kDesc, 0, 101, kDesc, "Most Baserunners Per 9 Innings"},
    {132, 132, kAsc, 0, 101, kDesc, "Fewest Hits Per 9 Innings"},
    {132, 132, kDesc, 0, 101, kDesc, "Most Hits Per 9 Innings"},
    {134, 134, kAsc, 0, 101, kDesc, "Fewest Walks Per 9 Innings"},
    {134, 134, kDesc, 0, 101, kDesc, "Most Walks Per 9 Innings"},
    {131, 131, kAsc, 0, 101, kDesc, "Fewest Home Runs Per 9 Innings"},
    {131, 131, kDesc, 0, 101, kDesc, "Most Home Runs Per 9 Innings"},
}};

// Mostly the pitching layout with 213 and 214 as companions. Those two break each other's ties:
// level on 213, the larger 214 leads, and the other way round.
constexpr std::array<TLeaderCategory, 22> kRelief = {{
    {146, 146, kDesc, 0, 157, kDesc, "Most Saves"},
    {157, 157, kDesc, 0, 152, kDesc, "Highest Save Opportunity Percentage"},
    {236, 236, kAsc, 0, 213, kDesc, "Lowest Earned Run Average, Relieving"},
    {237, 237, kDesc, 0, 213, kAsc, "Most Earned Runs Prevented, Relieving"},
    {213, 213, kDesc, 0, 214, kDesc, "Most Innings Pitched, Relieving"},
    {153, 153, kDesc, 0, 214, kAsc, "Most Relief Points"},
    {214, 214, kDesc, 0, 213, kDesc, "Most Games in Relief"},
    {147, 147, kDesc, 0, 214, kAsc, "Most Games Finished"},
    {148, 148, kDesc, 0, 214, kAsc, "Most Blown Saves"},
    {149, 149, kDesc, 0, 214, kAsc, "Most Holds"},
    {150, 150, kDesc, 0, 214, kAsc, "Most Inherited Runners"},
    {156, 156, kAsc, 0, 150, kDesc, "Lowest Inherited Runners Scored Percentage"},
    {222, 222, kDesc, 0, 213, kAsc, "Most Strikeouts, Relieving"},
    {245, 245, kDesc, 0, 213, kDesc, "Most Strikeouts Per 9 Innings, Relieving"},
    {241, 241, kAsc, 0, 213, kDesc, "Fewest Baserunners Per 9 Innings, Relieving"},
    {241, 241, kDesc, 0, 213, kDesc, "Most Baserunners Per 9 Innings, Relieving"},
    {244, 244, kAsc, 0, 213, kDesc, "Fewest Hits Per 9 Innings, Relieving"},
    {244, 244, kDesc, 0, 213, kDesc, "Most Hits Per 9 Innings, Relieving"},
    {246, 246, kAsc, 0, 213, kDesc, "Fewest Walks Per 9 Innings, Relieving"},
    {246, 246, kDesc, 0, 213, kDesc, "Most Walks Per 9 Innings, Relieving"},
    {243, 243, kAsc, 0, 213, kDesc, "Fewest Home Runs Per 9 Innings, Relieving"},
    {243, 243, kDesc, 0, 213, kDesc, "Most Home Runs Per 9 Innings, Relieving"},
}};

// Entries for one position must stay next to each other. CollectLeaders takes the first and last
// index with a position and offers its rows to everything between, so a stray entry would receive
// figures of another position. Positions count from 1 here, unlike on the custom board: catcher is
// 2, found at indexes 14 and 15 and loaded with mask 1 << 2 = 4.
constexpr std::array<TLeaderCategory, 16> kFielding = {{
    {83, 83, kDesc, 4, 66, kDesc, "Highest Range at Secondbase"},
    {81, 81, kDesc, 4, 66, kDesc, "Highest Fielding Average at Secondbase"},
    {83, 83, kDesc, 5, 66, kDesc, "Highest Range at Thirdbase"},
    {81, 81, kDesc, 5, 66, kDesc, "Highest Fielding Average at Thirdbase"},
    {83, 83, kDesc, 6, 66, kDesc, "Highest Range at Shortstop"},
    {81, 81, kDesc, 6, 66, kDesc, "Highest Fielding Average at Shortstop"},
    {83, 83, kDesc, 7, 66, kDesc, "Highest Range in Left Field"},
    {81, 81, kDesc, 7, 66, kDesc, "Highest Fielding Average in Left Field"},
    {83, 83, kDesc, 8, 66, kDesc, "Highest Range in Center Field"},
    {81, 81, kDesc, 8, 66, kDesc, "Highest Fielding Average in Center Field"},
    {83, 83, kDesc, 9, 66, kDesc, "Highest Range in Right Field"},
    {81, 81, kDesc, 9, 66, kDesc, "Highest Fielding Average in Right Field"},
    {81, 81, kDesc, 3, 66, kDesc, "Highest Fielding Average at Firstbase"},
    {81, 81, kDesc, 1, 66, kDesc, "Highest Fielding Average at Pitcher"},
    {81, 81, kDesc, 2, 66, kDesc, "Highest Fielding Average at Catcher"},
    {80, 80, kAsc, 2, 66, kDesc, "Lowest Opposition Stolen Base Average at Catcher"},
}};

}  // namespace

// A local static, because the palette is asked at run time and reports keep a reference to the
// kind. It is built on the first call and keeps the colour found then. Offense is the block both
// loaded and tested for emptiness.
const TLeaderReportKind& BattingLeadersKind() {
  static const TLeaderReportKind kind{"Batting Leaders", kBatting, true, prNoRole, false, false,
                                      0, false, ReportPalette().blue};
  return kind;
}

// Loads the relief block as well, but emptiness is judged by the pitching block, 2. Field 125 is
// why the reference ERA is needed.
const TLeaderReportKind& PitchingLeadersKind() {
  static const TLeaderReportKind kind{"Pitching Leaders", kPitching, false, prAnyRole, true, false,
                                      2, true, ReportPalette().red};
  return kind;
}

// Turns on the separate pass for each position. Tested block 1 means defense here; the custom
// board numbers its tested blocks differently.
const TLeaderReportKind& FieldingLeadersKind() {
  static const TLeaderReportKind kind{"Fielding Leaders", kFielding, false, prNoRole, false, true,
                                      1, false, ReportPalette().magenta};
  return kind;
}

// Loads the same as the pitching kind but tests block 3, so when empty players are skipped, one
// with pitching but no relief figures is left out.
const TLeaderReportKind& ReliefLeadersKind() {
  static const TLeaderReportKind kind{"Relief Leaders", kRelief, false, prAnyRole, true, false,
                                      3, true, ReportPalette().red};
  return kind;
}

}  // namespace kt
