// The draft program's model pieces without windows: settings in section
// DRAFT, menu texts of the data windows, organization state texts, standings
// figures, deletion questions, player-list rows, finding players and the
// printed list's columns and title.

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/ini_settings.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "data/team.h"
#include "draft/model/data_menu_state.h"
#include "draft/model/draft_commands.h"
#include "draft/model/draft_settings.h"
#include "draft/model/edit_rules.h"
#include "draft/model/draft_texts.h"
#include "draft/model/player_list_model.h"
#include "draft/model/player_list_report.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

class DraftSettingsTest : public test::TempDirTest {};

// Settings 1 to 3 map to the arrangement one lower, and 4 as well as anything out of range gives
// 3. Writing adds one again, so 2 returns as 2, while 0, 5 and -1 all return as 4.
TEST_F(DraftSettingsTest, ReportDisplayReadsOneToThreeElseFullScreen) {
  // Arrangements 0 Standard, 1 Cascaded, 2 Tiled, 3 Full Screen.
  const struct { int ini; std::uint8_t arrangement; int writtenBack; } cases[] = {
      {1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {0, 3, 4}, {5, 3, 4}, {-1, 3, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(ArrangementFromIni(c.ini), c.arrangement) << c.ini;
    EXPECT_EQ(ArrangementToIni(ArrangementFromIni(c.ini)), c.writtenBack) << c.ini;
  }
}

// With nothing stored the frame takes the full width and leaves 64, twice the 32 passed in, free
// of the height. A stored size is limited by what remains beyond the origin: from x = 100 a width
// of 5000 is cut to 1024 - 100 = 924, while a height of 300 fits and stays.
TEST_F(DraftSettingsTest, PlacementIsCutToTheScreen) {
  TFramePlacement p = ReadFramePlacement(1024, 768, 32);
  EXPECT_EQ(p.width, 1024);
  EXPECT_EQ(p.height, 768 - 64);
  WriteIniInt(ini::kDraft, ini::kOrgX, 100);
  WriteIniInt(ini::kDraft, ini::kWidth, 5000);
  WriteIniInt(ini::kDraft, ini::kHeight, 300);
  p = ReadFramePlacement(1024, 768, 32);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.width, 924);
  EXPECT_EQ(p.height, 300);
}

// The first reading shows the defaults that apply while nothing is stored. The hand is kept as a
// word and not as its number: 1 is written as "Off".
TEST_F(DraftSettingsTest, HalvicPreferencesRoundTrip) {
  THalvicPreferences p = ReadHalvicPreferences();
  EXPECT_EQ(p.pitcherHand, 0);
  EXPECT_EQ(p.display, 1);
  EXPECT_EQ(p.battingReduction, 4);
  EXPECT_EQ(p.sluggingReduction, 2);
  p.pitcherHand = 1;
  p.battingReduction = 7;
  WriteHalvicPreferences(p);
  EXPECT_EQ(ReadIniString(ini::kDraft, ini::kHalvicHand, ""), "Off");
  EXPECT_EQ(ReadHalvicPreferences().battingReduction, 7);
}

// The segment numbers do not follow the order of play, so the next segment is not simply the
// number plus one: 0 goes to 2, 4 goes to 1 and 1 goes back to 0.
TEST(DraftSegmentTest, CopyStartsInTheSegmentAfterTheCurrentOne) {
  // Regular Season -> Quarter Finals -> Semi-Finals -> Finals -> Preseason -> Regular Season.
  const std::pair<int, int> cases[] = {{0, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 0}};
  for (auto [from, to] : cases) EXPECT_EQ(NextSeasonSegment(static_cast<std::uint8_t>(from)), to) << from;
}

// Gives each test a freshly built small organization. The base SetUp has to run first, because the
// organization is built on the disk it provides.
class DraftModelTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    small = test::BuildSmallOrganization(Disk());
  }
  test::SmallOrganization small;
};

TEST_F(DraftModelTest, StateTextListsFlagsInOrder) {
  TOrganization* org = small.org;
  // Building the organization leaves it marked as modified, so the mark is cleared before the
  // empty text can be checked.
  EXPECT_EQ(OrganizationStateText(*org), "Changed");
  org->ClearModified();
  EXPECT_EQ(OrganizationStateText(*org), "");
  // With both statistics flags set only ILStatistics is listed; Statistics appears once the other
  // flag is cleared.
  org->SetFlags(ofStatistics | ofILStatistics);
  EXPECT_EQ(OrganizationStateText(*org), "ILStatistics");
  org->ClearFlags(ofILStatistics);
  EXPECT_EQ(OrganizationStateText(*org), "Statistics");
  org->ClearFlags(ofStatistics);
  // The text has its own fixed order: the change mark is set last here and still comes out between
  // the other two.
  org->SetFlags(ofProtected | ofInjuryManagement);
  org->MarkModified();
  EXPECT_EQ(OrganizationStateText(*org), "Protected, Changed, QZA");
}

TEST_F(DraftModelTest, SharedMenuItemsFollowTheContext) {
  // A context is filled in order with disk, organization, team and player. The player report works
  // with the first three null, so it depends on the player alone.
  struct Case {
    int command;
    TDataContext context;
    bool enabled;
    const char* text;
  };
  TTeam* oakland = small.oakland;  // empty roster
  TTeam* boston = small.boston;    // roster and two lineups
  TPlayer* adams = Disk().PlayerByNumber(1);
  const Case cases[] = {
      {cm_JumpDataDisk, {}, false, "&Data Disk"},
      {cm_JumpDataDisk, {&Disk()}, true, "&Data Disk\tS87"},
      {cm_SaveDataDisk, {&Disk()}, true, "&Save Data Disk \tS87"},
      {cm_JumpOrganization, {&Disk(), small.org}, true, "&Organization \tFixture Baseball"},
      {cm_JumpTeamRoster, {&Disk(), small.org, boston}, true, "Team &Roster \tBoston Sox"},
      {cm_JumpTeamLineup, {}, false, "Team &Lineup "},
      {cm_PlayerReport, {nullptr, nullptr, nullptr, adams}, true, "&Player \t Adams, C"},
      {cm_RosterReport, {&Disk(), small.org, oakland}, false, "&Roster "},
      {cm_RosterReport, {&Disk(), small.org, boston}, true, "&Roster \tBoston Sox"},
      {cm_LineupReport, {&Disk(), small.org, boston}, true, "&Lineup \tBoston Sox"},
      {cm_LineupReport, {&Disk(), small.org, small.newYork}, false, "&Lineup "},
      {cm_StatusReport, {&Disk(), small.org, boston}, false, "&Status "},
      {cm_CopyOrganization, {&Disk(), small.org}, true, "&Copy \tFixture Baseball"},
  };
  for (const Case& c : cases) {
    std::string text;
    // A grayed item must still get its plain text, without the tab and the name that an enabled
    // one carries. The trailing space in texts such as "&Roster " is part of what is compared.
    EXPECT_EQ(DataMenuState(c.command, c.context, text, 63), c.enabled) << c.command << " " << c.text;
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  // Protection grays renaming but leaves copying available.
  small.org->SetFlags(ofProtected);
  EXPECT_FALSE(DataMenuState(cm_RenameOrganization, {&Disk(), small.org}, text, 63));
  EXPECT_TRUE(DataMenuState(cm_CopyOrganization, {&Disk(), small.org}, text, 63));
  // The status report was grayed for this same team in the table above; the flag alone turns it
  // on.
  small.org->SetFlags(ofInjuryManagement);
  EXPECT_TRUE(DataMenuState(cm_StatusReport, {&Disk(), small.org, boston}, text, 63));
  // A command number it does not know is reported as disabled.
  EXPECT_FALSE(DataMenuState(999, {}, text, 63));
}

TEST_F(DraftModelTest, TeamRowFiguresAndDeleteQuestions) {
  small.oakland->SetWonLost(4, 4);
  // The second argument counts half games, so 3 is shown as 1.5 and 0 as a dash. The percentage is
  // 4 / (4 + 4) = .500. Leading blanks pad the figures and are compared as well.
  TTeamRowFigures f = TeamRowFigures(*small.oakland, 3);
  EXPECT_EQ(f.wins, "   4");
  EXPECT_EQ(f.pct, " .500");
  EXPECT_EQ(f.gamesBehind, "  1.5");
  EXPECT_EQ(TeamRowFigures(*small.boston, 0).gamesBehind, "  -");
  EXPECT_EQ(DeleteNodeQuestion(*small.american),
            "Delete American League ?\rAll team's included in this league will be DELETED!");
  EXPECT_EQ(DeleteNodeCaption(*small.east), "Delete Division?");
  EXPECT_EQ(DeleteNodeQuestion(*small.east),
            "Delete American League East ?\rAll team's included in this division will be DELETED!");
  EXPECT_TRUE(MayDeleteFrom(small.org));
  // Once the organization has statistics, nothing may be deleted from it.
  small.org->SetFlags(ofStatistics);
  EXPECT_FALSE(MayDeleteFrom(small.org));
}

TEST_F(DraftModelTest, AddAcquireAndTeamsThatGo) {
  // What may be added depends on the selected node. A league that has divisions takes no team
  // directly, a selected division allows a division or a team, and a selected team allows only
  // another team.
  const struct {
    const char* what;
    TOrgNode* selected;
    bool league, division, team;
  } cases[] = {
      {"nothing selected", nullptr, true, false, true},
      {"a league with divisions", small.american, true, true, false},
      {"a division", small.east, false, true, true},
      {"a team in a division", small.boston, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayAddLeague(small.org, c.selected), c.league) << c.what;
    EXPECT_EQ(MayAddDivision(small.org, c.selected), c.division) << c.what;
    EXPECT_EQ(MayAddTeam(small.org, c.selected), c.team) << c.what;
  }
  TPlayer* adams = Disk().PlayerByNumber(1);  // on Boston
  TPlayer* cole = Disk().PlayerByNumber(3);   // on Boston and New York
  // A team cannot acquire a player it already has, but being on another team does not prevent it.
  EXPECT_FALSE(MayAcquire(*small.boston, adams));
  EXPECT_TRUE(MayAcquire(*small.oakland, adams));
  EXPECT_EQ(DraftQuestion(*small.oakland, *adams),
            "Carl Adams is already on Boston Sox.\rDraft Carl Adams onto Oakland Oaks ?");
  EXPECT_EQ(DraftQuestion(*small.oakland, *cole), "");  // on two teams: not asked
  // A team goes when the node about to be deleted is the team itself or one that contains it, as
  // East contains Boston. Another team does not count, nor does a mere rename of East.
  EXPECT_TRUE(TeamAboutToGo(small.boston, dcAboutToDelete, small.east));
  EXPECT_TRUE(TeamAboutToGo(small.boston, dcAboutToDelete, small.boston));
  EXPECT_FALSE(TeamAboutToGo(small.boston, dcAboutToDelete, small.newYork));
  EXPECT_FALSE(TeamAboutToGo(small.boston, dcRenamed, small.east));
  // Both calls below returned true earlier in this test, so the protection flag alone makes them
  // fail.
  small.org->SetFlags(ofProtected);
  EXPECT_FALSE(MayAddTeam(small.org, nullptr));
  EXPECT_FALSE(MayAcquire(*small.oakland, adams));
}

TEST_F(DraftModelTest, RowsOfTheRatingsSet) {
  TPlayer* cole = Disk().PlayerByNumber(3);   // 2B, bats B, 2B rating 9
  TPlayer* hill = Disk().PlayerByNumber(8);   // SP start 10 relief 6
  TPlayer* frank = Disk().PlayerByNumber(6);  // OF with a relief grade only
  // Set 0 puts the name in column 0, the position in 1, the position's rating in 2 and the batting
  // hand in 3; the pitching grades are in 7, start before relief.
  auto t = PlayerRowTexts(*cole, 0);
  EXPECT_EQ(t[0], "Cole, Ed");
  EXPECT_EQ(t[1], "2B");
  EXPECT_EQ(t[2], "9");
  EXPECT_EQ(t[3], "B");
  t = PlayerRowTexts(*hill, 0);
  EXPECT_EQ(t[1], "P");
  EXPECT_EQ(t[7], "10/6");
  EXPECT_EQ(t[8], "*");
  EXPECT_EQ(GradesText(*Disk().PlayerByNumber(9)), "7");  // a reliever's grade stands alone
  t = PlayerRowTexts(*frank, 0);
  EXPECT_EQ(t[1], "OF");  // a relief grade does not count as another position in the list
  // A key may have no column set to show, and -1 says so; a caller must check for it before using
  // the result as a set number.
  EXPECT_EQ(ColumnSetOfKey(skBats), -1);
  EXPECT_EQ(ColumnSetOfKey(skRunsCreated), 2);
}

TEST_F(DraftModelTest, FindAndNextInAnAlphabeticList) {
  auto list = SortPlayers(Disk().Players(), skName, skName);
  // The row numbers below hold only for exactly these ten players, so the test stops here if the
  // count differs.
  ASSERT_EQ(list->Count(), 10);
  // Adams Baker Cole Diaz Evans Frank Gray Hill Ives Jones
  EXPECT_EQ(FindPlayerRow(*list, "co"), 2);
  // Case is ignored. Without a match the row before the first later name is taken: "Bz" falls
  // before Cole in row 2 and gives 1, and "Zed", after all the names, gives the last row, 9.
  EXPECT_EQ(FindPlayerRow(*list, "Bz"), 1);  // before Cole, the first name after "BZ"
  EXPECT_EQ(FindPlayerRow(*list, "A"), 0);
  EXPECT_EQ(FindPlayerRow(*list, "Zed"), 9);
  EXPECT_EQ(NextLetterRow(*list, 0), 1);
  // The letter search stays on the last row, whereas the position search below wraps round to row
  // 0.
  EXPECT_EQ(NextLetterRow(*list, 9), 9);
  auto byPosition = SortPlayers(Disk().Players(), skPositionRating, skName);
  // C, 1B, 2B, 3B, SS, OF, OF, starters, reliever: the last group wraps to row 0.
  EXPECT_EQ(NextPositionRow(*byPosition, 0), 1);
  EXPECT_EQ(NextPositionRow(*byPosition, byPosition->Count() - 1), 0);
  // A hand sort keeps the previous key second.
  auto byHand = SortPlayers(list.get(), skBats, skPositionRating);
  EXPECT_EQ(byHand->Keys()[1], skPositionRating);
}

TEST_F(DraftModelTest, PrintedListColumnsAndTitle) {
  EXPECT_EQ(TPlayerListReport::ColumnFields(1).size(), 9u);
  // The vectors are compared element by element, so the order of the columns counts as well as
  // their fields.
  EXPECT_EQ(TPlayerListReport::ColumnFields(7),
            (std::vector<int>{463, 313, 291, 273, 274, 281, 101, 124}));
  // A set number without columns gives an empty list.
  EXPECT_TRUE(TPlayerListReport::ColumnFields(10).empty());
  auto list = SortPlayers(Disk().Players(), skBattingAverage, skName);
  // The report gets a plain pointer while the list stays owned here, so the list is declared first
  // and outlives it.
  TPlayerListReport report(list.get(), small.org, skBattingAverage);
  EXPECT_EQ(report.GetTitle(127), "S87 - FIXTURE BASEBALL -  Player List");
  // The count is 1 although the list holds ten players, so it must not be taken for the number of
  // players.
  EXPECT_EQ(report.Count(), 1);
  // Without an organization the title falls back to a general one, with neither disk nor
  // organization name.
  TPlayerListReport untitled(list.get(), nullptr, skName);
  EXPECT_EQ(untitled.GetTitle(127), "Player Report");
}

}  // namespace
}  // namespace kt
