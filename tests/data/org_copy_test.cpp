/*
 * Checks the copying of an organization into a new season: which parts of the tree, schedule,
 * rules, overrides and player statuses cross over under given options, and what reaches the disk.
 * Small tests first pin the helpers that decide whether a game still lacks a result and how status
 * days shift. The fixture then builds one source whose games cover the different outcomes, copies
 * it, saves, reloads and compares source and copy. A reload ends the life of the loaded objects,
 * so both organizations are looked up again by number afterwards.
 */
#include "data/org_copy.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/binary.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/player_status_file.h"
#include "season/player_status_rec.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// Puts the key into the first two bytes of a block that is otherwise zero. The cast keeps the bits
// of a negative key: -1 is stored as 0xFFFF and is negative again once read as a signed value.
TGameResult::TAuxBlock AuxKeyed(std::int16_t key) {
  TGameResult::TAuxBlock aux{};
  StoreU16(aux.data(), static_cast<std::uint16_t>(key));
  return aux;
}

// Describes one game by the keys of its results. Since -1 and -5 occur as real keys, -2 and -3 are
// set aside as markers and cannot be tried as keys themselves.
struct LacksCase {
  const char* name;
  std::uint8_t kind;
  int keyGame1;  // -2 no result, -3 a result without the record, else its key
  int keyGame2;
  bool lacks;
};

class LacksResultTest : public ::testing::TestWithParam<LacksCase> {};

// A game is complete when the result has a key of 0 or more, and a doubleheader when both results
// do: keys 0 and 7 are complete, 3 and -5 are not. For a single game the open second slot does not
// matter.
TEST_P(LacksResultTest, OnlyKeyedResultsCount) {
  const LacksCase& c = GetParam();
  TGame game(1, 2, c.kind);
  const int keys[2] = {c.keyGame1, c.keyGame2};
  for (int g = 1; g <= 2; ++g) {
    // Leaving the status alone keeps this game without a result. Setting gsRegulation creates the
    // result object, so it must come before GetResult(g) is used to attach the record.
    if (keys[g - 1] == -2) continue;
    game.SetStatus(g, gsRegulation);
    if (keys[g - 1] != -3) game.GetResult(g)->SetAux(AuxKeyed(static_cast<std::int16_t>(keys[g - 1])));
  }
  EXPECT_EQ(LacksResult(game), c.lacks);
}

// The case name becomes part of the test's name, so it must be unique within the suite and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Games, LacksResultTest,
    ::testing::Values(LacksCase{"NoResult", gkDay, -2, -2, true},
                      LacksCase{"ResultWithoutRecord", gkDay, -3, -2, true},
                      LacksCase{"KeyZero", gkNight, 0, -2, false},
                      LacksCase{"NegativeKey", gkDay, -1, -2, true},
                      LacksCase{"DoubleheaderBothKeyed", gkDoubleheader, 0, 7, false},
                      LacksCase{"DoubleheaderSecondOpen", gkDoubleheader, 0, -2, true},
                      LacksCase{"DoubleheaderSecondNegative", gkDoubleheader, 3, -5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing result and a result without a record both answer -1, so one test for a negative key
// covers them together with stored negative keys.
TEST(GameResultKeyTest, MinusOneWithoutRecord) {
  EXPECT_EQ(GameResultKey(nullptr), -1);
  TGameResult result(gkDay);
  EXPECT_EQ(GameResultKey(&result), -1);
  result.SetAux(AuxKeyed(300));
  EXPECT_EQ(GameResultKey(&result), 300);
}

// Holds the day fields of a status record before and after the shift; kStatusNone stands for no
// day at all, and days is the current day of the old season.
struct ShiftCase {
  const char* name;
  std::uint8_t playerStatus;
  int days;
  std::int16_t lastGame, available;
  std::int16_t expectedLastGame, expectedAvailable;
};

class ShiftStatusDaysTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftStatusDaysTest, MovesIntoTheNewSeason) {
  const ShiftCase& c = GetParam();
  TPlayerStatusRec rec;
  // Starting from skCurrent gives the later check its force: both ways of copying must leave an
  // initial record, because the new season begins with it.
  rec.kind = skCurrent;
  rec.lastGameDay = c.lastGame;
  rec.availableDay = c.available;
  ShiftStatusDays(c.playerStatus, c.days, rec);
  EXPECT_EQ(rec.kind, skInitial);
  EXPECT_EQ(rec.lastGameDay, c.expectedLastGame);
  EXPECT_EQ(rec.availableDay, c.expectedAvailable);
}

// A current record moves back by days + 1, which is 4 here: day 3 becomes -1, day 8 becomes 4 and
// day 6 becomes 2, so the day after the current one is the new day 0. kStatusNone is not shifted.
// An initial record keeps its available day, 8, and loses only the last game.
INSTANTIATE_TEST_SUITE_P(
    Records, ShiftStatusDaysTest,
    ::testing::Values(
        ShiftCase{"InitialForgetsTheLastGame", kCopyInitialStatus, 3, 3, 8, kStatusNone, 8},
        ShiftCase{"CurrentDayBecomesDayMinusOne", kCopyCurrentStatus, 3, 3, 8, -1, 4},
        ShiftCase{"NeverPlayedStaysNone", kCopyCurrentStatus, 3, kStatusNone, kStatusNone,
                  kStatusNone, kStatusNone},
        ShiftCase{"AbsenceAfterTheCurrentDayGoesOn", kCopyCurrentStatus, 3, 6, kStatusNone, 2,
                  kStatusNone}),
    [](const auto& info) { return std::string(info.param.name); });

// The source: the small organization with its flags, rules, a protected
// lineup and a schedule whose current day is 3:
//   day 0  Boston (5) - New York (6)     final, result keyed 0: not copied
//   day 1  Oakland (7) - Chicago (8)     unplayed, own rules, overrides
//   day 2  Boston - Oakland, doubleheader, game 1 keyed: copied
//   day 3  New York - Chicago            final, result keyed -1: copied
//   day 4  Chicago - Boston, doubleheader, both keyed: not copied
// Boston has a manager, a rotation and lineups against right-handers.
// With injury management: player 1 last played today and is out until
// day 8, player 2 never played.
class OrgCopyTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    ManagerUnitInit();
    // The hooks are reached through free functions and would outlast the test. They are saved
    // before PlayerStatusUnitInit() and read once more after it, so TearDown() restores the
    // earlier state while the change below builds on the later one.
    savedHooks_ = ScheduleHooks();
    PlayerStatusUnitInit();
    TScheduleHooks hooks = ScheduleHooks();
    hooks.applyResult = nullptr;  // no boxscores here
    SetScheduleHooks(hooks);
  }
  void TearDown() override {
    SetScheduleHooks(savedHooks_);
    OrgTest::TearDown();
  }

  // Makes a manager file of 16 + 128 = 144 bytes, mostly zero, and loads it back from the install
  // directory. Every call writes the same MGR1.DCT again but returns a separate object, which the
  // caller owns and hands on to the schedule.
  std::unique_ptr<TManagerFile> Manager() {
    std::string bytes(16 + 128, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
    StoreU16(p, 100);
    StoreU16(p + 2, 128);
    p[16 + 72] = 2;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Init() reads it.
    std::ofstream(diskFixture_->InstallDir() / "MGR1.DCT", std::ios::binary) << bytes;
    return TManagerFile::Init(0, {}, "1", 0);
  }

  static std::unique_ptr<TRules> RulesOfSkill(std::uint16_t skill) {
    auto rules = TRules::InitDefault();
    rules->Block().SetSkillLevel(skill);
    return rules;
  }

  // Ends game g, counted from 1, of the home team's entry on that day. The status must be set
  // first because that creates the result which then receives the key.
  void Final(std::int16_t home, int day, int g, std::int16_t key) {
    schedule->SetGameStatus(home, day, g, gsRegulation);
    schedule->GameResult(home, day, g)->SetAux(AuxKeyed(key));
  }

  // Starts from a saved organization, changes it in memory and saves once more at the end, so that
  // a later Reload() finds this state. Games have to be added before their results, rules and
  // overrides can be set.
  void BuildSource(bool injuryManagement) {
    src = BuildAndSave();
    TOrganization& org = *src.org;
    org.SetFlags(ofProtected | ofStatistics | ofILStatistics);
    // The rules are a temporary destroyed at the end of the statement, so the pointer is valid
    // only during the call. The different skill levels keep the rules of organization, league and
    // game apart.
    org.SetRules(RulesOfSkill(1004).get());
    src.american->SetRules(RulesOfSkill(1003).get());
    // These 20 appear again when current statuses are copied: with the 162 games per team they
    // make the 182 expected for Boston, while the other teams get 162.
    src.boston->Record().SetCounter(3, 20);
    src.boston->Lineups()->LineupOf("Regular")->SetInstalled(true);
    // The lines above change the record and a lineup directly, so the team is marked by hand for
    // the save at the end.
    src.boston->MarkModified();

    schedule = org.Schedule();
    ASSERT_TRUE(schedule->AddGame(0, 5, 6, gkDay));
    ASSERT_TRUE(schedule->AddGame(1, 7, 8, gkNight));
    ASSERT_TRUE(schedule->AddGame(2, 5, 7, gkDoubleheader));
    ASSERT_TRUE(schedule->AddGame(3, 6, 8, gkDay));
    ASSERT_TRUE(schedule->AddGame(4, 8, 5, gkDoubleheader));
    Final(5, 0, 1, 0);
    Final(5, 2, 1, 0);
    Final(6, 3, 1, -1);
    Final(8, 4, 1, 0);
    Final(8, 4, 2, 4);
    schedule->SetGameRules(7, 1, 1, RulesOfSkill(1001).get());
    // The team id selects the side of the game: home team 7 gets a manager and a lineup, visitor 8
    // a manager alone. Ownership of both objects passes to the schedule.
    schedule->SetSideOverride(7, 1, 1, Manager(), std::make_unique<TLineup>("$override"));
    schedule->SetSideOverride(8, 1, 1, Manager(), nullptr);
    auto rotation = std::make_unique<TLineupCollection>();
    rotation->Insert(std::make_unique<TLineup>("$starter"));
    auto vsRight = std::make_unique<TLineupCollection>();
    // This lineup carries only the name of one of Boston's own lineups. After the copy the list
    // must hold the team's full lineup of that name, which the check of slot 10 shows.
    vsRight->Insert(std::make_unique<TLineup>("Regular"));
    schedule->SetTeamLists(5, Manager(), std::move(rotation), std::move(vsRight), nullptr);
    // Three steps from day 0 put days 0 to 2 in the past, make 3 the current day and leave day 4
    // ahead.
    for (int i = 0; i < 3; ++i) schedule->NextDay();
    ASSERT_EQ(schedule->CurrentDay(), 3);

    if (injuryManagement) {
      TScheduleSettings settings;
      // The present settings are fetched first so that applying them changes only the injury
      // rules. Without that change no player status file is expected.
      schedule->GetSettings(settings);
      settings.SetInjuryRules(3);
      schedule->ApplySettings(settings);
      TPlayerStatusFile* file = StatusFile(*schedule);
      ASSERT_NE(file, nullptr);
      std::unique_ptr<TPlayerStatus> one = file->LoadStatus(Disk().PlayerByNumber(1), skCurrent, true);
      ASSERT_TRUE(one);
      one->Record().lastGameDay = 3;
      one->Record().availableDay = 8;
      // Only the current record of player 1 gets these days. Its initial record stays without any,
      // which is how the tests tell the two kinds of status copy apart.
      ASSERT_TRUE(file->WriteStatus(one->Record()));
    }
    Disk().SaveChanges();
    ASSERT_EQ(org.UsesInjuryManagement(), injuryManagement);
  }

  // Copies, renames and saves as the draft program does, then reads the disk
  // again; answers the copy's number.
  std::uint16_t CopyAndReload(const TOrgCopyOptions& options) {
    TOrganization* copy = CopyFrom(*src.org, options);
    // ASSERT_NE needs a function returning void, so the failure is recorded here and 0 is
    // answered, which the caller checks for.
    EXPECT_NE(copy, nullptr);
    if (copy == nullptr) return 0;
    copy->SetNames("Next Season", std::nullopt, "NS");
    // The number is taken while the copy still exists; Reload() invalidates it along with src and
    // schedule.
    const std::uint16_t number = copy->Number();
    Disk().SaveChanges();
    Reload();
    return number;
  }

  test::SmallOrganization src;
  TSchedule* schedule = nullptr;
  TScheduleHooks savedHooks_;
};

// Pairs the options with their effect, because the two can differ. Lineups bring the rules along
// even if rules were not asked for, and statuses are copied only with the schedule and from a
// source that uses injury management. statusesAs therefore holds the outcome, not the request.
struct CopyCase {
  const char* name;
  TOrgCopyOptions options;
  bool injuryManagement;
  bool rulesCopied;
  bool overridesCopied;
  bool injuryFlag;
  std::uint16_t bostonCounter4, otherCounter4;
  std::uint8_t statusesAs;  // the status copy expected
};

// OrgCopyTest already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class OrgCopyOptionTest : public OrgCopyTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(OrgCopyOptionTest, CopiesWhatTheOptionsSay) {
  const CopyCase& c = GetParam();
  BuildSource(c.injuryManagement);
  const std::uint16_t sourceNumber = src.org->Number();
  const std::int16_t americanId = src.american->Id();
  const std::uint16_t number = CopyAndReload(c.options);  // src's pointers go
  ASSERT_NE(number, 0);
  TOrganization* source = FindOrg(sourceNumber);
  TOrganization* copy = FindOrg(number);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(copy, nullptr);

  // The tree, rosters and lineups.
  EXPECT_EQ(copy->NameString(), "Next Season");
  EXPECT_EQ(copy->Flags() & (ofProtected | ofStatistics | ofILStatistics), 0);
  EXPECT_EQ(copy->UsesInjuryManagement(), c.injuryFlag);
  EXPECT_EQ(copy->Rules() != nullptr, c.rulesCopied);
  for (int type : {ntLeague, ntDivision, ntTeam}) {
    ASSERT_EQ(copy->CountOf(type), source->CountOf(type));
    for (TOrgNode* node : *source->ChildrenOf(type)) {
      // A type mask has one bit per node type, so 1 << type asks for this type alone. The copy
      // keeps the ids of the source, which is why the source's id finds the matching node.
      TOrgNode* same = copy->FindNode(static_cast<std::uint8_t>(1 << type), node->Id());
      ASSERT_NE(same, nullptr) << node->NameString();
      EXPECT_EQ(same->NameString(), node->NameString());
      EXPECT_EQ(same->Record().ParentId(), node->Record().ParentId());
      EXPECT_EQ(same->Ordinal(), node->Ordinal());
    }
  }
  EXPECT_EQ(copy->FindNode(nmLeague, americanId)->Rules() != nullptr, c.rulesCopied);
  for (TOrgNode* node : *copy->ChildrenOf(ntTeam)) {
    auto* team = static_cast<TTeam*>(node);
    // Starting at 1 proves that WonLost() wrote the zeros. The counts are unsigned, so a sum of 0
    // means that each of them is 0.
    std::uint16_t wins = 1, losses = 1;
    team->WonLost(wins, losses);
    EXPECT_EQ(wins + losses + team->Record().Counter(2), 0);
    EXPECT_EQ(team->Counter4(), team->Id() == 5 ? c.bostonCounter4 : c.otherCounter4);
  }
  TTeam* boston = copy->TeamById(5);
  ASSERT_EQ(boston->Roster()->Count(), 4);
  EXPECT_EQ(boston->Roster()->At(3), 7);
  ASSERT_EQ(boston->Lineups()->Count(), 2);
  TLineup* regular = boston->Lineups()->LineupOf("Regular");
  ASSERT_NE(regular, nullptr);
  EXPECT_FALSE(regular->IsInstalled()) << "editable in the new season";
  EXPECT_EQ(regular->Slot(10), (TLineupSlot{7, 1}));
  EXPECT_EQ(copy->TeamById(6)->Roster()->Count(), 3);

  // The schedule.
  TSchedule* copied = copy->Schedule();
  if (!c.options.copySchedule) {
    EXPECT_EQ(copied->TeamSchedules().Count(), 0) << "a fresh schedule";
  } else {
    EXPECT_EQ(copied->CurrentDay(), 0);
    EXPECT_EQ(copied->Settings().Segment(), c.options.newSeasonSegment);
    EXPECT_EQ(copied->Settings().GamesPerTeam(), 162);
    EXPECT_EQ(copied->EntryFor(5, 0), nullptr) << "a keyed result";
    EXPECT_EQ(copied->EntryFor(8, 4), nullptr) << "both games keyed";
    // GameFor() fills both variables. Starting at true forces the first call to write false: team
    // 7 is at home on day 1 and holds the game itself. On day 2 it visits team 5, so its entry
    // only refers to that team's game and the flag turns true.
    bool isRef = true;
    std::int16_t gameNumber = -1;
    TGame* night = copied->GameFor(isRef, gameNumber, 7, 1);
    ASSERT_NE(night, nullptr);
    EXPECT_FALSE(isRef);
    EXPECT_EQ(night->VisitorId(), 8);
    EXPECT_EQ(night->OwnRules(1) != nullptr, c.rulesCopied);
    EXPECT_EQ(night->LineupOverride(1) != nullptr, c.overridesCopied);
    EXPECT_EQ(night->ManagerOverride(1) != nullptr, c.overridesCopied);
    EXPECT_EQ(copied->EntryFor(8, 1)->ManagerOverride(1) != nullptr, c.overridesCopied);
    TGame* doubleheader = copied->GameFor(isRef, gameNumber, 7, 2);
    ASSERT_NE(doubleheader, nullptr);
    EXPECT_TRUE(isRef);
    EXPECT_EQ(doubleheader->KindField(), gkDoubleheader);
    EXPECT_EQ(doubleheader->GetResult(1), nullptr) << "results are never copied";
    // The key -1 on day 3 does not count as a result, so the game is copied, but as unplayed and
    // without the old result object.
    EXPECT_EQ(copied->GameStatus(6, 3, 1), gsUnplayed);
    EXPECT_EQ(copied->GameResult(6, 3, 1), nullptr);
    const TTeamSchedule* bostonSchedule = copied->FindTeamSchedule(5);
    ASSERT_NE(bostonSchedule, nullptr);
    EXPECT_EQ(bostonSchedule->Manager() != nullptr, c.overridesCopied);
    EXPECT_EQ(bostonSchedule->Rotation() != nullptr, c.overridesCopied);
    if (c.overridesCopied) {
      ASSERT_EQ(bostonSchedule->LineupsVsRight()->Count(), 1);
      EXPECT_EQ(bostonSchedule->LineupsVsRight()->At(0)->Slot(10),
                (TLineupSlot{7, 1}))
          << "the team's own lineup of that name";
    }
  }

  // The player statuses.
  TPlayerStatusFile* file = StatusFile(*copied);
  if (c.statusesAs == kCopyNoStatus) {
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(std::filesystem::exists(OrgDir(number) / "PLYROXT.DAT"));
  } else {
    ASSERT_NE(file, nullptr);
    std::unique_ptr<TPlayerStatus> one = file->LoadStatus(Disk().PlayerByNumber(1), skInitial, true);
    ASSERT_TRUE(one);
    // Initial statuses start from the source's initial records.
    EXPECT_EQ(one->Record().availableDay, c.statusesAs == kCopyCurrentStatus ? 4 : kStatusNone);
    EXPECT_EQ(one->Record().lastGameDay, c.statusesAs == kCopyCurrentStatus ? -1 : kStatusNone);
    // Player 2 has no days in the source, so even a copy of current statuses must leave
    // kStatusNone unshifted.
    std::unique_ptr<TPlayerStatus> two = file->LoadStatus(Disk().PlayerByNumber(2), skInitial, false);
    EXPECT_EQ(two->Record().lastGameDay, kStatusNone);
  }

  // The source is as it was.
  EXPECT_EQ(source->Schedule()->CurrentDay(), 3);
  EXPECT_NE(source->Schedule()->GameResult(5, 0, 1), nullptr);
  EXPECT_TRUE(source->IsProtected());
  EXPECT_TRUE(source->TeamById(5)->Lineups()->LineupOf("Regular")->IsInstalled());
}

// Fills the options by position. Status 0 asks for no statuses, 1 for the initial and 2 for the
// current ones.
TOrgCopyOptions Options(bool schedule, bool rules, bool lineups, std::uint8_t status,
                        std::uint8_t segment = 0) {
  return TOrgCopyOptions{schedule, rules, lineups, status, segment};
}

// After the options come four flags in the order of the struct: injury management in the source,
// rules copied, overrides copied, injury management in the copy. Then follow Boston's counter,
// that of the other teams and the resulting status copy.
INSTANTIATE_TEST_SUITE_P(
    Options, OrgCopyOptionTest,
    ::testing::Values(
        CopyCase{"NodesOnly", Options(false, false, false, 0), false, false, false, false, 0, 0,
                 kCopyNoStatus},
        CopyCase{"ScheduleIntoThePreseason", Options(true, false, false, 0, 1), false, false,
                 false, false, 0, 0, kCopyNoStatus},
        CopyCase{"ScheduleAndRules", Options(true, true, false, 0), false, true, false, false, 0,
                 0, kCopyNoStatus},
        CopyCase{"LineupsAndManagersBringTheRules", Options(true, false, true, 0), false, true,
                 true, false, 0, 0, kCopyNoStatus},
        CopyCase{"InitialStatuses", Options(true, false, false, 1), true, false, false, true, 0, 0,
                 kCopyInitialStatus},
        CopyCase{"CurrentStatusesCarryTheGames", Options(true, true, true, 2), true, true, true,
                 true, 182, 162, kCopyCurrentStatus},
        CopyCase{"StatusesNeedInjuryManagement", Options(true, false, false, 2), false, false,
                 false, false, 0, 0, kCopyNoStatus},
        CopyCase{"StatusesNeedTheSchedule", Options(false, false, false, 2), true, false, false,
                 false, 0, 0, kCopyNoStatus}),
    [](const auto& info) { return std::string(info.param.name); });

// With statuses, CopyFrom() itself writes the new organization, its schedule and its status file,
// before any call to SaveChanges(). Changes pending elsewhere must not be saved along with it.
TEST_F(OrgCopyTest, CopyingStatusesWritesTheCopyAloneAndWhole) {
  BuildSource(true);
  TOrganization* other = test::BuildSmallOrganization(Disk()).org;
  Disk().SaveChanges();
  const std::uint16_t otherNumber = other->Number();
  const std::uint16_t sourceNumber = src.org->Number();
  // This change and the one to Boston's record remain unsaved on purpose; after the reload they
  // reveal whether the copy wrote more than itself.
  other->SetNames("Renamed, not saved", std::nullopt, std::nullopt);
  src.boston->SetWonLost(99, 0);  // not saved either

  TOrganization* copy = CopyFrom(*src.org, Options(true, false, false, 2));
  ASSERT_NE(copy, nullptr);
  const std::uint16_t number = copy->Number();
  EXPECT_TRUE(std::filesystem::exists(OrgDir(number) / "SCHEDULE.ORG"));
  EXPECT_TRUE(std::filesystem::exists(OrgDir(number) / "PLYROXT.DAT"));
  EXPECT_FALSE(std::filesystem::exists(OrgDir(number) / "ORG.NEW")) << "no staging left";

  Reload();  // the program ends without saving
  EXPECT_EQ(FindOrg(otherNumber)->NameString(), "Fixture Baseball");
  std::uint16_t wins = 0, losses = 0;
  FindOrg(sourceNumber)->TeamById(5)->WonLost(wins, losses);
  // 10 is the number of wins saved earlier; 99 would mean that the source had been written too.
  EXPECT_EQ(wins, 10);
  TOrganization* written = FindOrg(number);
  ASSERT_NE(written, nullptr);
  EXPECT_TRUE(written->UsesInjuryManagement());
  EXPECT_NE(written->Schedule()->EntryFor(7, 1), nullptr);
  std::unique_ptr<TPlayerStatus> one =
      StatusFile(*written->Schedule())->LoadStatus(Disk().PlayerByNumber(1), skInitial, false);
  EXPECT_EQ(one->Record().lastGameDay, -1);
}

// Without statuses the copy exists in memory only. It has no directory yet, and both organization
// and schedule are marked modified so that a later save writes them.
TEST_F(OrgCopyTest, WithoutStatusesNothingIsWritten) {
  BuildSource(false);
  TOrganization* copy = CopyFrom(*src.org, Options(true, true, true, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(std::filesystem::exists(OrgDir(copy->Number())));
  EXPECT_TRUE(copy->IsModified());
  EXPECT_TRUE(copy->Schedule()->IsModified());
}

}  // namespace
}  // namespace kt
