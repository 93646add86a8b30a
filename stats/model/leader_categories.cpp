// The categories of the four leader reports. Each names the field shown,
// the field sorted on, the direction, the position (fielding) and its own
// companion, used where the field catalogue names none.

#include <array>

#include "framework/report/report_colors.h"
#include "season/stat_files_records.h"
#include "stats/model/leader_report.h"

namespace kt {

namespace {

constexpr bool kDesc = true;
constexpr bool kAsc = false;

// field, sort field, direction, position, own companion, its direction
constexpr std::array<TLeaderCategory, 18> kBatting = {{
    {26, 26, kDesc, 0, 17, kDesc},  {28, 28, kDesc, 0, 17, kDesc},  {27, 27, kDesc, 0, 17, kDesc},
    {22, 22, kDesc, 0, 17, kAsc},   {32, 32, kDesc, 0, 17, kDesc},  {34, 34, kDesc, 0, 17, kDesc},
    {5, 5, kDesc, 0, 17, kAsc},     {9, 9, kDesc, 0, 17, kAsc},     {4, 4, kDesc, 0, 17, kAsc},
    {6, 6, kDesc, 0, 17, kAsc},     {7, 7, kDesc, 0, 17, kAsc},     {8, 8, kDesc, 0, 17, kAsc},
    {11, 11, kDesc, 0, 17, kAsc},   {10, 10, kDesc, 0, 17, kAsc},   {25, 25, kDesc, 0, 17, kAsc},
    {23, 23, kDesc, 0, 17, kAsc},   {49, 49, kDesc, 0, 51, kAsc},   {52, 52, kDesc, 0, 51, kDesc},
}};

constexpr std::array<TLeaderCategory, 22> kPitching = {{
    {99, 97, kDesc, 0, 138, kDesc},   {138, 138, kDesc, 0, 122, kDesc},
    {124, 124, kAsc, 0, 101, kDesc},  {125, 125, kDesc, 0, 101, kAsc},
    {101, 101, kDesc, 0, 102, kDesc}, {136, 136, kAsc, 0, 101, kDesc},
    {166, 166, kDesc, 0, 165, kDesc}, {141, 141, kDesc, 0, 166, kAsc},
    {139, 139, kDesc, 0, 166, kAsc},  {140, 140, kDesc, 0, 166, kAsc},
    {143, 143, kAsc, 0, 165, kDesc},  {143, 143, kDesc, 0, 165, kAsc},
    {110, 110, kDesc, 0, 101, kAsc},  {133, 133, kDesc, 0, 101, kDesc},
    {129, 129, kAsc, 0, 101, kDesc},  {129, 129, kDesc, 0, 101, kDesc},
    {132, 132, kAsc, 0, 101, kDesc},  {132, 132, kDesc, 0, 101, kDesc},
    {134, 134, kAsc, 0, 101, kDesc},  {134, 134, kDesc, 0, 101, kDesc},
    {131, 131, kAsc, 0, 101, kDesc},  {131, 131, kDesc, 0, 101, kDesc},
}};

constexpr std::array<TLeaderCategory, 22> kRelief = {{
    {146, 146, kDesc, 0, 157, kDesc}, {157, 157, kDesc, 0, 152, kDesc},
    {236, 236, kAsc, 0, 213, kDesc},  {237, 237, kDesc, 0, 213, kAsc},
    {213, 213, kDesc, 0, 214, kDesc}, {153, 153, kDesc, 0, 214, kAsc},
    {214, 214, kDesc, 0, 213, kDesc}, {147, 147, kDesc, 0, 214, kAsc},
    {148, 148, kDesc, 0, 214, kAsc},  {149, 149, kDesc, 0, 214, kAsc},
    {150, 150, kDesc, 0, 214, kAsc},  {156, 156, kAsc, 0, 150, kDesc},
    {222, 222, kDesc, 0, 213, kAsc},  {245, 245, kDesc, 0, 213, kDesc},
    {241, 241, kAsc, 0, 213, kDesc},  {241, 241, kDesc, 0, 213, kDesc},
    {244, 244, kAsc, 0, 213, kDesc},  {244, 244, kDesc, 0, 213, kDesc},
    {246, 246, kAsc, 0, 213, kDesc},  {246, 246, kDesc, 0, 213, kDesc},
    {243, 243, kAsc, 0, 213, kDesc},  {243, 243, kDesc, 0, 213, kDesc},
}};

constexpr std::array<TLeaderCategory, 16> kFielding = {{
    {83, 83, kDesc, 4, 66, kDesc}, {81, 81, kDesc, 4, 66, kDesc}, {83, 83, kDesc, 5, 66, kDesc},
    {81, 81, kDesc, 5, 66, kDesc}, {83, 83, kDesc, 6, 66, kDesc}, {81, 81, kDesc, 6, 66, kDesc},
    {83, 83, kDesc, 7, 66, kDesc}, {81, 81, kDesc, 7, 66, kDesc}, {83, 83, kDesc, 8, 66, kDesc},
    {81, 81, kDesc, 8, 66, kDesc}, {83, 83, kDesc, 9, 66, kDesc}, {81, 81, kDesc, 9, 66, kDesc},
    {81, 81, kDesc, 3, 66, kDesc}, {81, 81, kDesc, 1, 66, kDesc}, {81, 81, kDesc, 2, 66, kDesc},
    {80, 80, kAsc, 2, 66, kDesc},
}};

}  // namespace

const TLeaderReportKind& BattingLeadersKind() {
  static const TLeaderReportKind kind{"Batting Leaders", kBatting, true, prNoRole, false, false,
                                      0, false, ReportPalette().blue};
  return kind;
}

const TLeaderReportKind& PitchingLeadersKind() {
  static const TLeaderReportKind kind{"Pitching Leaders", kPitching, false, prAnyRole, true, false,
                                      2, true, ReportPalette().red};
  return kind;
}

const TLeaderReportKind& FieldingLeadersKind() {
  static const TLeaderReportKind kind{"Fielding Leaders", kFielding, false, prNoRole, false, true,
                                      1, false, ReportPalette().magenta};
  return kind;
}

const TLeaderReportKind& ReliefLeadersKind() {
  static const TLeaderReportKind kind{"Relief Leaders", kRelief, false, prAnyRole, true, false,
                                      3, true, ReportPalette().red};
  return kind;
}

}  // namespace kt
