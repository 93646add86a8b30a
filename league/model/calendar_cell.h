#pragma once
// How one cell of the schedule calendar looks: its background and which
// detail form it shows, from the statuses of the day's games; its opponent
// text; the status
// text of a result box, the texts of the detail lines and the computer
// manager's name under a team. No drawing here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw.h"

namespace kt {

class TGameResult;
class TOrganization;
class TPlayer;
class TSchedule;

// The suite's named colours the calendar paints with.
namespace calendar_colors {
inline constexpr TColor kWhite = RGB(255, 255, 255);
inline constexpr TColor kLightGrey = RGB(192, 192, 192);
inline constexpr TColor kPaleYellow = RGB(255, 255, 128);
inline constexpr TColor kYellow = RGB(255, 255, 0);
inline constexpr TColor kLightGreen = RGB(192, 255, 192);
inline constexpr TColor kRose = RGB(255, 0, 128);
inline constexpr TColor kRed = RGB(255, 0, 0);
inline constexpr TColor kBlue = RGB(0, 0, 255);
inline constexpr TColor kCyan = RGB(0, 255, 255);
inline constexpr TColor kMagenta = RGB(255, 0, 255);
inline constexpr TColor kGreen = RGB(0, 255, 0);
inline constexpr TColor kBlack = RGB(0, 0, 0);
}  // namespace calendar_colors

struct TCellLook {
  TColor background = calendar_colors::kWhite;
  int detailForm = 0;  // 0 none, 1 to 7
};

// `status1` and `status2` the statuses of games 1 and 2 of the day (status2
// read only for a doubleheader), `away` whether the row's team plays away.
// Statuses 0 and 10 (no form fixed for them) look like an unplayed game.
TCellLook CellLookOf(std::uint8_t status1, bool doubleheader, std::uint8_t status2, bool away);

// The opponent text of a cell whose team plays: the opponent's `abbrev`,
// then " (N)" for a night game (`kind`) or " (2)" for a doubleheader;
// empty in the detail view where the cell shows the result instead (forms
// 3, 6 and 7, and an away game in progress). `status2` as for CellLookOf.
std::string CellOpponentText(std::string_view abbrev, std::uint8_t kind, std::uint8_t status1,
                             std::uint8_t status2, bool away, bool detail);

// " 7" for a game in progress in the 7th, " F", " F(10)", " Suspended",
// " Rain(6)", " Forfeit(5)", " Rain Out"; empty for other statuses.
std::string ResultStatusText(std::uint8_t status, std::uint8_t innings);

// The markers of a played game after its number: "(b", then ")" or "!)"
// for a day after the current one, else "ng)" (no boxscore, rain out) or
// "," before "s)" (applied) or "?)" (not applied).
std::string PlayedGameMarkers(bool hasBoxscore, bool afterCurrentDay, const TGameResult* result);

// The markers of a game still to be played after its number: "(r" for
// rules of its own, then ",l" ("(l" alone) for a manager or lineup chosen
// for the row's side, then ")"; empty for neither.
std::string OpenGameMarkers(bool ownRules, bool sideOverride);

// "  " + the opponent's starter + " v " + the row team's starter, each as
// his last name and "(R)", "(L)" or "(B)", or "? " when none is known.
std::string StartersLine(const TPlayer* opponentStarter, const TPlayer* ownStarter);

// What the detail lines of a team's cell on a day say: the number text
// (the game numbers with their markers, both games of a doubleheader) and,
// for a day's games still to be played (forms 1 and 2), one starters line
// per game. Forms 3 to 6 have no number text.
struct TCellDetailText {
  std::string number;
  std::vector<std::string> starters;
};
TCellDetailText CellDetailText(TSchedule& schedule, TOrganization* org, std::int16_t teamId, int day,
                               int form);

// The name of the computer manager of a team (the team schedule's manager
// with use code 1); empty for a team played manually.
std::string ComputerManagerName(const TSchedule& schedule, std::int16_t teamId);

}  // namespace kt
