/*
 * Lists the finished games of the selected teams, latest day first, with a small table for each
 * game. Build walks the schedule back from the current day, asks it for each team's opponent and
 * results, and skips a result it has already shown. The tables are held back until the walk is
 * over, because the heading above them needs the final count. Everything comes from the schedule
 * at the time of Build, so Clone simply builds again.
 */
#include "stats/model/game_summaries_report.h"

#include <set>

#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "season/game.h"
#include "season/game_info_fields.h"
#include "season/schedule.h"
#include "stats/model/report_lines.h"

namespace kt {

namespace {

// Final results: regulation to forfeit.
bool IsFinal(std::uint8_t status) { return status >= 4 && status <= 9; }

// One column of a game table: field, automatic width group (0: one
// character), colour, alignment.
struct TGameColumn {
  int field;
  int group;
  bool red;
  bool black;
  std::uint8_t align;
};
// A column with neither flag is blue. The order here is the order across the table.
constexpr TGameColumn kColumns[] = {
    {410, 1, true, false, haLeft},   {401, 2, false, false, haLeft}, {463, 3, false, true, haLeft},
    {403, 4, false, false, haRight}, {404, 5, false, false, haRight}, {405, 6, false, false, haRight},
    {406, 7, false, false, haRight}, {411, 8, true, false, haRight},  {449, 0, true, false, haLeft},
    {407, 9, false, true, haLeft},   {408, 10, false, true, haLeft}, {409, 11, false, true, haLeft}};

}  // namespace

TGameSummariesReport::TGameSummariesReport(std::uint8_t type, std::uint8_t subType,
                                           TOrgNode* subject, bool skipEmpty)
    : TStatReport("Game Summaries", type, subType, subject, skipEmpty) {
  Build();
}

TGameSummariesReport::~TGameSummariesReport() { FreeAll(); }

std::unique_ptr<TReport> TGameSummariesReport::Clone() {
  return std::make_unique<TGameSummariesReport>(ReportType(), SubType(), Selection(), SkipEmpty());
}

void TGameSummariesReport::Build() {
  TOrganization* org = Organization();
  TSchedule* schedule = org ? org->Schedule() : nullptr;
  std::unique_ptr<TNodeList> teams = Selection() ? Selection()->ListOf(ntTeam) : nullptr;
  // Without a schedule or teams the report stays empty, with no heading either.
  if (schedule == nullptr || !teams || teams->Count() == 0) return;
  const TReportPalette& pal = ReportPalette();
  // When both teams of a game are selected, the game turns up once for each; the result's address
  // tells that it is the same one.
  std::set<const TGameResult*> shownResults;
  std::vector<std::unique_ptr<TReportTable>> tables;
  // Reset here so that a repeated Build does not add to the earlier count.
  shown_ = 0;
  cutShort_ = false;
  for (int day = schedule->CurrentDay(); day >= 0; --day) {
    // Tested between days only, so a day once begun is shown in full and the count can pass
    // kMostGames. Reaching the limit on day 0 does not set cutShort_, as no day is left.
    if (shown_ >= kMostGames) {
      cutShort_ = true;
      break;
    }
    // Day 0 is the start date itself.
    const TDate date = AddDays(schedule->Settings().StartDate(), day);
    for (TOrgNode* node : *teams) {
      bool isAway = false;
      std::int16_t gameNumber = 0, opponentId = 0, opponentGameNumber = 0;
      std::uint8_t kind = 0;
      if (!schedule->OpponentOn(isAway, gameNumber, opponentId, opponentGameNumber, kind,
                                node->Id(), day))
        continue;
      // The second game of a day comes first, in keeping with the latest-first order.
      for (int g = 2; g >= 1; --g) {
        if (!IsFinal(schedule->GameStatus(node->Id(), day, g))) continue;
        const TGameResult* result = schedule->GameResult(node->Id(), day, g);
        // The insert stands last so that only a result that passes the other tests is marked as
        // shown.
        if (result == nullptr || result->ResultRec() == nullptr || !result->Applied() ||
            !shownResults.insert(result).second)
          continue;
        // The two sides, visitor first, by the team ids of the schedule.
        TTeam* own = static_cast<TTeam*>(node);
        TTeam* opponent = org->TeamById(opponentId);
        // OpponentOn answers from the point of view of the team being walked, so its isAway
        // decides which side that team takes.
        TTeam* visitor = isAway ? own : opponent;
        TTeam* home = isAway ? opponent : own;
        // The game of the day is added to these by the fields.
        const std::int16_t ownNumber = gameNumber;
        const std::int16_t otherNumber = opponentGameNumber;
        auto table = std::make_unique<TReportTable>(this, kNoBrush, crNone, ikFlow, 4, 12, false);
        if (shown_ > 0) table->AddRow(new TBlankFieldSource, SpacerRowLine(table.get(), 0.5));
        auto captions = CaptionRowLine(table.get());
        table->AddRow(new TCaptionSource(false),
                      std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, captions->Style()));
        // The numbers follow their teams: if the walked team is away with number 12 and its
        // opponent has 11, the visitor row gets 12 and the home row 11.
        table->AddRow(new TGameInfoFields(result->ResultRec(), visitor, 1,
                                          isAway ? ownNumber : otherNumber, date),
                      RowLine(table.get()));
        table->AddRow(new TGameInfoFields(result->ResultRec(), home, 2,
                                          isAway ? otherNumber : ownNumber, date),
                      RowLine(table.get()));
        const bool nineInnings = result->ResultRec()->Innings() == 9;
        for (const TGameColumn& c : kColumns) {
          std::string heading;
          if (c.field == 463) heading = "Team";
          // Only a game of exactly nine innings gets the blank heading over 406; one of 11 innings
          // does not.
          if (c.field == 406 && nineInnings) heading = " ";
          // A group becomes a negative width, as 9 becomes -9, and group 0 becomes a fixed width
          // of 1. The numbers are the same in each game's table.
          table->AddColumn(TFieldRequest(sdSeason, c.field),
                           ColumnLine(table.get(), c.group ? -c.group : 1,
                                      c.red ? pal.red : c.black ? pal.black : pal.blue, c.align,
                                      heading));
        }
        tables.push_back(std::move(table));
        ++shown_;
      }
    }
  }
  // Reads "1 Game Played", "0 Games Played" when nothing was found, or "Last 60 Games Played" when
  // the walk stopped early at 60.
  std::string heading = std::string(cutShort_ ? "Last " : "") + std::to_string(shown_) + " Game" +
                        (shown_ == 1 ? " Played" : "s Played");
  Insert(std::make_unique<TReportText>(this, kNoBrush, crNone, ikFlow, heading, pal.blue, crDefault,
                                       crDefault, bmTransparent, crNone, rpNone, tcUnchanged, haLeft,
                                       vaCentre, 1.0, 0));
  // An empty text of half height separates the heading from the first table, which has no spacer
  // row of its own.
  Insert(std::make_unique<TReportText>(this, kNoBrush, crNone, ikFlow, "", crDefault, crDefault,
                                       crDefault, bmTransparent, crNone, rpNone, tcUnchanged, haLeft,
                                       vaCentre, 0.5, 0));
  // The tables go in as they were collected, so the latest day stays on top.
  for (auto& table : tables) Insert(std::move(table));
}

}  // namespace kt
