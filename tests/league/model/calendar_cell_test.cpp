// How calendar cells look, from the statuses of the day's games.

#include "league/model/calendar_cell.h"

#include <gtest/gtest.h>

#include "season/game.h"

namespace kt {
namespace {

using namespace calendar_colors;

// The look depends on the first game until that is final; in a doubleheader the second game then
// takes over. Home or away picks the background of an unplayed day and decides whether a game in
// progress has a detail form.
TEST(CalendarCell, LookFollowsTheStatusOfTheDaysGames) {
  struct Case {
    const char* name;
    std::uint8_t s1;
    bool doubleheader;
    // Stays 0 in the single games, where doubleheader is false.
    std::uint8_t s2;
    bool away;
    TColor background;
    // The number of the detail form; 0 means that the cell has none, as for a game in progress
    // away from home.
    int form;
  };
  const Case cases[] = {
      {"unplayed away", gsUnplayed, false, 0, true, kPaleYellow, 1},
      {"unplayed at home", gsUnplayed, false, 0, false, kLightGrey, 1},
      {"waiting", gsWaiting, false, 0, false, kRose, 2},
      {"in progress at home", gsInProgress, false, 0, false, kLightGreen, 3},
      {"in progress away has no detail", gsInProgress, false, 0, true, kLightGreen, 0},
      {"suspended", gsSuspended, false, 0, false, kPaleYellow, 7},
      {"rain out", gsRainOut, false, 0, true, kPaleYellow, 7},
      {"regulation", gsRegulation, false, 0, true, kWhite, 7},
      {"forfeit", gsDecidedByForfeit, false, 0, false, kWhite, 7},
      {"first final, second unplayed away", gsRegulation, true, gsUnplayed, true, kPaleYellow, 4},
      {"first final, second unplayed at home", gsShortened, true, gsUnplayed, false, kLightGrey, 4},
      {"first final, second waiting", gsRegulation, true, gsWaiting, false, kRose, 5},
      {"first final, second in progress at home", gsRegulation, true, gsInProgress, false, kLightGreen, 6},
      {"first final, second in progress away", gsRegulation, true, gsInProgress, true, kLightGreen, 0},
      {"both final, second rained out", gsRegulation, true, gsRainOut, false, kPaleYellow, 7},
      {"both final", gsRegulation, true, gsForfeited, false, kWhite, 7},
      {"reset looks unplayed", gsReset, false, 0, true, kPaleYellow, 1},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, since both checks below are shared by all rows of the
    // table.
    SCOPED_TRACE(c.name);
    const TCellLook look = CellLookOf(c.s1, c.doubleheader, c.s2, c.away);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.detailForm, c.form);
  }
}

// In the detail view the opponent's name is dropped as soon as the game that counts is in progress
// or over, at home and away. With a doubleheader that is the second game once the first is final,
// so an unplayed second game brings the name back.
TEST(CalendarCell, OpponentTextGivesWayToTheResultInTheDetailView) {
  struct Case {
    const char* name;
    std::uint8_t kind, s1, s2;
    // With detail off the name is kept whatever the status, as the row for a game in progress at
    // home shows.
    bool away, detail;
    const char* text;
  };
  const Case cases[] = {
      {"day game", gkDay, gsUnplayed, 0, false, false, "BOS"},
      {"night game", gkNight, gsUnplayed, 0, true, false, "BOS (N)"},
      {"doubleheader", gkDoubleheader, gsUnplayed, gsWaiting, false, false, "BOS (2)"},
      {"unplayed, detail", gkNight, gsUnplayed, 0, false, true, "BOS (N)"},
      {"in progress at home, detail", gkDay, gsInProgress, 0, false, true, ""},
      {"in progress at home, no detail", gkDay, gsInProgress, 0, false, false, "BOS"},
      {"in progress away, detail", gkDay, gsInProgress, 0, true, true, ""},
      {"final, detail", gkDay, gsRegulation, 0, true, true, ""},
      {"second game in progress away, detail", gkDoubleheader, gsRegulation, gsInProgress, true, true, ""},
      {"second game unplayed, detail", gkDoubleheader, gsRegulation, gsUnplayed, false, true, "BOS (2)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellOpponentText("BOS", c.kind, c.s1, c.s2, c.away, c.detail), c.text) << c.name;
}

TEST(CalendarCell, StatusTexts) {
  EXPECT_EQ(ResultStatusText(gsInProgress, 7), " 7");
  EXPECT_EQ(ResultStatusText(gsRegulation, 9), " F");
  // A final game names its innings only if they differ from the usual nine: 9 gives F alone, 11
  // gives F(11). Shortened and forfeited games show the number reached.
  EXPECT_EQ(ResultStatusText(gsRegulation, 11), " F(11)");
  EXPECT_EQ(ResultStatusText(gsSuspended, 5), " Suspended");
  EXPECT_EQ(ResultStatusText(gsShortened, 6), " Rain(6)");
  EXPECT_EQ(ResultStatusText(gsForfeited, 4), " Forfeit(4)");
  EXPECT_EQ(ResultStatusText(gsDecidedByForfeit, 2), " Forfeit(2)");
  // No inning is added here, and an unplayed game has no text at all.
  EXPECT_EQ(ResultStatusText(gsRainOut, 0), " Rain Out");
  EXPECT_EQ(ResultStatusText(gsUnplayed, 0), "");
}

// The first flag adds the b. The last letter tells whether the result was applied: s if it was, a
// question mark if it is still pending.
TEST(CalendarCell, MarkersOfAPlayedGame) {
  TGameResult applied(gkNight);
  applied.SetStatus(gsRegulation);
  applied.SetApplied(true);
  TGameResult pending(gkNight);
  pending.SetStatus(gsRegulation);
  TGameResult rainedOut(gkNight);
  // The rain-out is set through a result record, unlike the two games above, which take their
  // status directly.
  TGameResultRec rec;
  rec.SetStatus(gsRainOut);
  rainedOut.SetResultRec(rec);
  EXPECT_EQ(PlayedGameMarkers(true, false, &applied), "(b,s)");
  EXPECT_EQ(PlayedGameMarkers(true, false, &pending), "(b,?)");
  // A rained-out game is marked ng in place of the question mark, although it wasn't applied
  // either.
  EXPECT_EQ(PlayedGameMarkers(false, false, &rainedOut), "(ng)");
  EXPECT_EQ(PlayedGameMarkers(false, false, &pending), "(?)");
  // With the second flag set the pending mark is dropped. The b then stands alone, and without it
  // an exclamation mark is shown.
  EXPECT_EQ(PlayedGameMarkers(true, true, &pending), "(b)");
  EXPECT_EQ(PlayedGameMarkers(false, true, &pending), "(!)");
}

}  // namespace
}  // namespace kt
