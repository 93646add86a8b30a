/*
 * Decides the colour and texts of one team's calendar cell for one day. CellLookOf reduces the
 * game statuses to a colour and a form number, and that number steers the rest: CellOpponentText
 * uses it to drop the opponent, and CellDetailText to choose between markers for played games and
 * expected starters. Forms 1 to 3 belong to an open first game, 4 to 6 to an open second game, 7
 * to a finished day, and 0 to a game in progress seen from the visitor's side.
 */
#include "league/model/calendar_cell.h"

#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "season/game.h"
#include "season/game_lineup.h"
#include "season/game_preparation.h"
#include "season/manager_file.h"
#include "season/schedule.h"

namespace kt {

using namespace calendar_colors;

namespace {

// The look of a game still to be played (or being played) in the cell.
TCellLook OpenLook(std::uint8_t status, bool away, int unplayedForm, int waitingForm,
                   int runningForm) {
  if (status == gsWaiting) return {kRose, waitingForm};
  // The visitor's cell gets the running colour but form 0, so the game's details appear in the
  // home team's cell alone.
  if (status == gsInProgress) return {kLightGreen, away ? 0 : runningForm};
  return {away ? kPaleYellow : kLightGrey, unplayedForm};
}

// The pitcher at position P of a team's expected lineup, nullptr when none.
const TPlayer* Starter(TOrganization* org, std::int16_t teamId, const TLineup* lineup) {
  TTeam* team = org && lineup ? org->TeamById(teamId) : nullptr;
  // Number 0 means the lineup names no pitcher.
  const std::uint16_t number = lineup ? Analyze(*lineup).pitcher : 0;
  return team && number != 0 ? team->RosterPlayer(team->RosterIndex(number)) : nullptr;
}

std::string StarterLabel(const TPlayer* pitcher) {
  if (pitcher == nullptr) return "? ";
  static const char* const kHands[] = {"R", "L", "B"};
  // A value outside 0 to 2 leaves the brackets empty instead of reading past the table.
  const int hand = pitcher->Record().throws;
  return pitcher->Record().lastName + "(" + (hand >= 0 && hand <= 2 ? kHands[hand] : "") + ")";
}

TCellLook FinalLook(std::uint8_t status) {
  return {status == gsSuspended || status == gsRainOut ? kPaleYellow : kWhite, 7};
}

}  // namespace

// The first game decides the look until it is final. In a doubleheader the second game then takes
// over, so a finished first game with a waiting second one gives rose and form 5. status2 is
// ignored for other kinds of game.
TCellLook CellLookOf(std::uint8_t status1, bool doubleheader, std::uint8_t status2, bool away) {
  if (!IsFinalStatus(status1)) return OpenLook(status1, away, 1, 2, 3);
  if (!doubleheader) return FinalLook(status1);
  if (IsFinalStatus(status2)) return FinalLook(status2);
  return OpenLook(status2, away, 4, 5, 6);
}

std::string CellOpponentText(std::string_view abbrev, std::uint8_t kind, std::uint8_t status1,
                             std::uint8_t status2, bool away, bool detail) {
  const int form = CellLookOf(status1, kind == gkDoubleheader, status2, away).detailForm;
  // Leaves the opponent out of detailed cells for finished or running games. The away test is
  // needed because form 0 doesn't match the numbers before it.
  if (detail && (form == 3 || form == 6 || form == 7 || (away && (status1 == gsInProgress || status2 == gsInProgress))))
    return {};
  std::string text(abbrev);
  if (kind == gkNight) text += " (N)";
  if (kind == gkDoubleheader) text += " (2)";
  return text;
}

// The innings are added to a regulation result when they differ from nine: 9 gives " F" and 11
// gives " F(11)". An unlisted status gives empty text.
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

// Builds one bracketed marker. A day after the current one gives "(b)" or "(!)", depending on the
// boxscore. Otherwise a rain-out without a boxscore gives "(ng)", and the rest end in "s" for an
// applied result or "?" for one that is absent or not applied, as in "(b,s)" or "(?)".
std::string PlayedGameMarkers(bool hasBoxscore, bool afterCurrentDay, const TGameResult* result) {
  std::string text = hasBoxscore ? "(b" : "(";
  if (afterCurrentDay) return text + (hasBoxscore ? ")" : "!)");
  const TGameResultRec* rec = result ? result->ResultRec() : nullptr;
  if (!hasBoxscore && rec && rec->Status() == gsRainOut) return text + "ng)";
  if (hasBoxscore) text += ",";
  return text + (result && result->Applied() ? "s)" : "?)");
}

// Gives "(r)", "(l)", "(r,l)" or, with neither flag set, empty text without brackets.
std::string OpenGameMarkers(bool ownRules, bool sideOverride) {
  std::string text = ownRules ? "(r" : "";
  if (sideOverride) text += ownRules ? ",l" : "(l";
  return text.empty() ? text : text + ")";
}

std::string StartersLine(const TPlayer* opponentStarter, const TPlayer* ownStarter) {
  return "  " + StarterLabel(opponentStarter) + " v " + StarterLabel(ownStarter);
}

TCellDetailText CellDetailText(TSchedule& schedule, TOrganization* org, std::int16_t teamId, int day,
                               int form) {
  TCellDetailText out;
  // Other forms have no detail text, and a day without an opponent also returns the empty result.
  if (form != 1 && form != 2 && form != 7) return out;
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  if (!schedule.OpponentOn(away, number, opponent, opponentNumber, kind, teamId, day)) return out;
  // Games are looked up by the home team, whichever team's calendar is shown.
  const std::int16_t home = away ? opponent : teamId;
  const TGameSlot* side = schedule.EntryFor(teamId, day);
  const int games = kind == gkDoubleheader ? 2 : 1;
  for (int g = 1; g <= games; ++g) {
    // Game numbers count from 1; the second game of a day is the next one.
    if (g > 1) out.number += ",";
    // With `number` 11, a doubleheader is numbered 12 and 13, each followed by its own markers.
    out.number += std::to_string(number + g);
    if (form == 7) {
      out.number += PlayedGameMarkers(schedule.HasBoxscore(home, day, g), day > schedule.CurrentDay(),
                                      schedule.GameResult(home, day, g));
      continue;
    }
    // A game's own rules are marked in the home team's cell, while the override comes from this
    // team's own entry.
    out.number += OpenGameMarkers(!away && OwnGameRules(schedule, teamId, day, g) != nullptr,
                                  side != nullptr && side->HasOverride(g));
    // The rules given to a game do not choose its starters.
    const TGamePackage expected = PrepareGame(schedule, home, day, g, nullptr, false);
    // The package is arranged by visitor and home, so the lineups are swapped to put the opponent
    // first. Both pointers belong to `expected` and end with this pass of the loop.
    const TLineup* own = away ? expected.visitingLineup.get() : expected.homeLineup.get();
    const TLineup* other = away ? expected.homeLineup.get() : expected.visitingLineup.get();
    out.starters.push_back(StartersLine(Starter(org, opponent, other), Starter(org, teamId, own)));
  }
  return out;
}

std::string ComputerManagerName(const TSchedule& schedule, std::int16_t teamId) {
  const TTeamSchedule* team = schedule.FindTeamSchedule(teamId);
  const TManagerFile* manager = team ? team->Manager() : nullptr;
  // Empty for a team without a schedule or manager file, and for a manager not set to computer
  // use.
  if (manager == nullptr || manager->Use() != kManagerUseComputer) return {};
  const std::string second = manager->Name(1);
  return manager->Name(0) + (second.empty() ? "" : " " + second);
}

}  // namespace kt
