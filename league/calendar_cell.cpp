/*
 * Turns game status codes into what a calendar cell shows: a background colour with a detail form
 * number, the status suffix beside a score, and the bracketed markers of a played game. Everything
 * is computed from the arguments and nothing is drawn here.
 */
#include "league/calendar_cell.h"

#include "season/game.h"

namespace kt {

using namespace calendar_colors;

namespace {

// The look of a game still to be played (or being played) in the cell.
TCellLook OpenLook(std::uint8_t status, bool away, int unplayedForm, int waitingForm,
                   int runningForm) {
  if (status == gsWaiting) return {kRose, waitingForm};
  // Form 0 stands for no detail, so a running game is detailed in the home team's cell and left
  // out of the visitor's.
  if (status == gsInProgress) return {kLightGreen, away ? 0 : runningForm};
  return {away ? kPaleYellow : kLightGrey, unplayedForm};
}

TCellLook FinalLook(std::uint8_t status) {
  return {status == gsSuspended || status == gsRainOut ? kPaleYellow : kWhite, 7};
}

}  // namespace

// Game 1 decides until it is final, then game 2 of a doubleheader does. Game 1 final and game 2
// waiting gives kRose with form 5.
TCellLook CellLookOf(std::uint8_t status1, bool doubleheader, std::uint8_t status2, bool away) {
  if (!IsFinalStatus(status1)) return OpenLook(status1, away, 1, 2, 3);
  if (!doubleheader) return FinalLook(status1);
  if (IsFinalStatus(status2)) return FinalLook(status2);
  return OpenLook(status2, away, 4, 5, 6);
}

std::string ResultStatusText(std::uint8_t status, std::uint8_t innings) {
  const std::string n = std::to_string(innings);
  switch (status) {
    case gsInProgress:
      return " " + n;
    case gsRegulation:
      return innings == 9 ? " F" : " F(" + n + ")";
    case gsSuspended:
      return " Suspended";
    case gsShortened:
      return " Rain(" + n + ")";
    case gsForfeited:
    case gsDecidedByForfeit:
      return " Forfeit(" + n + ")";
    case gsRainOut:
      return " Rain Out";
    default:
      return {};
  }
}

// A boxscore with an applied result gives "(b,s)"; neither boxscore nor result gives "(?)", or
// "(!)" for a day after the current one.
std::string PlayedGameMarkers(bool hasBoxscore, bool afterCurrentDay, const TGameResult* result) {
  std::string text = hasBoxscore ? "(b" : "(";
  if (afterCurrentDay) return text + (hasBoxscore ? ")" : "!)");
  const TGameResultRec* rec = result ? result->ResultRec() : nullptr;
  if (!hasBoxscore && rec && rec->Status() == gsRainOut) return text + "ng)";
  if (hasBoxscore) text += ",";
  return text + (result && result->Applied() ? "s)" : "?)");
}

}  // namespace kt
