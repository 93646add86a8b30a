/*
 * Exercises a season schedule from adding games to the file that holds it. A game is reached from
 * both teams' days, so tests often change it through one team and check it through the other.
 * Finishing a game sets its status, and NextDay passes finished games to the applyResult hook,
 * which the fixture replaces with one that notes the call and marks the result applied. The file
 * tests save, then attach a second schedule to the same organization and compare, including saves
 * that rewrite changed games, saves stopped midway and damaged bytes.
 */
#include "platform/journal.h"
#include "season/schedule.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/named_list.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "season/rules.h"
#include "platform/raw_file.h"
#include "season/schedule_game_list.h"
#include "tests/season/season_fixture.h"
#include "tests/support/stopped_child.h"

namespace kt {
namespace {

using test::SeasonTest;

// -99 stands for no game, since 0 is a valid number: a team's first game has it.
std::int16_t NumberOn(const TSchedule& s, std::int16_t team, int day) {
  const TGameSlot* entry = s.EntryFor(team, day);
  return entry ? entry->GameNumber() : -99;
}

class ScheduleTest : public SeasonTest {
 protected:
  // Records the games the schedule asks to apply.
  static std::vector<std::pair<int, int>>& Applied() {
    // A static list, because the hook captures nothing and could not reach a fixture member. It
    // outlives each test, so SetUp empties it.
    static std::vector<std::pair<int, int>> applied;
    return applied;
  }
  void SetUp() override {
    SeasonTest::SetUp();
    Applied().clear();
    // The replacement starts as a copy, so the other hooks keep working, and TearDown restores the
    // saved table for later tests.
    saved_ = ScheduleHooks();
    TScheduleHooks hooks = saved_;
    hooks.applyResult = [](TSchedule& s, std::int16_t home, std::int16_t day, int g) {
      // Home team and day in one number: team 3 on day 0 is 3000, team 2 on day 1 is 2001.
      Applied().emplace_back(home * 1000 + day, g);
      // Without this mark the game would go on counting in OpenGameCount.
      s.GameResult(home, day, g)->SetApplied(true);
    };
    SetScheduleHooks(hooks);
  }
  void TearDown() override {
    SetScheduleHooks(saved_);
    SeasonTest::TearDown();
  }
  TScheduleHooks saved_;
  void Final(std::int16_t team, int day, int g, std::uint8_t status = gsRegulation) {
    schedule->SetGameStatus(team, day, g, status);
  }
};

TEST_F(ScheduleTest, GamesAreNumberedThroughEachTeamsSeason) {
  ASSERT_TRUE(schedule->AddGame(0, 1, 2, gkDay));
  ASSERT_TRUE(schedule->AddGame(1, 2, 1, gkNight));
  ASSERT_TRUE(schedule->AddGame(3, 1, 2, gkDoubleheader));
  ASSERT_TRUE(schedule->AddGame(4, 3, 1, gkDay));
  EXPECT_EQ(NumberOn(*schedule, 1, 0), 0);
  EXPECT_EQ(NumberOn(*schedule, 1, 1), 1);
  EXPECT_EQ(NumberOn(*schedule, 1, 3), 2);  // game 2 of the doubleheader is 3
  EXPECT_EQ(NumberOn(*schedule, 1, 4), 4);
  EXPECT_EQ(NumberOn(*schedule, 3, 4), 0);
  EXPECT_EQ(schedule->Settings().SeasonLength(), 5);

  // A game before the others renumbers both teams' later games.
  ASSERT_TRUE(schedule->AddGame(2, 3, 2, gkDay));
  // Team 2 now plays on days 0, 1, 2 and 3; its doubleheader moves from 2 to 3, while team 1, not
  // in the new game, keeps its numbers.
  EXPECT_EQ(NumberOn(*schedule, 2, 3), 3);
  EXPECT_EQ(NumberOn(*schedule, 3, 2), 0);
  EXPECT_EQ(NumberOn(*schedule, 3, 4), 1);
  EXPECT_EQ(NumberOn(*schedule, 1, 4), 4);

  // Named through the visitor, team 2; the home team's entry goes with it, and both teams' later
  // games move down by one: team 1's day 4 from 4 to 3.
  schedule->DeleteGame(2, 0);
  EXPECT_EQ(schedule->EntryFor(1, 0), nullptr);
  EXPECT_EQ(NumberOn(*schedule, 1, 1), 0);
  EXPECT_EQ(NumberOn(*schedule, 2, 1), 0);
  EXPECT_EQ(NumberOn(*schedule, 1, 4), 3);
  EXPECT_EQ(NumberOn(*schedule, 2, 2), 1);
}

struct AddCase {
  const char* name;
  int day;
  std::int16_t home, visitor;
  std::uint8_t kind;
};

class AddGameRefusedTest : public ScheduleTest, public ::testing::WithParamInterface<AddCase> {};

// The modification count is compared as well as the bytes, so a refused game may not even leave
// the organization marked as changed.
TEST_P(AddGameRefusedTest, NothingChanges) {
  ASSERT_TRUE(schedule->AddGame(5, 1, 2, gkDay));
  const int modified = org->modifiedCount;
  const std::string before = schedule->StoredForm();
  const AddCase& c = GetParam();
  EXPECT_FALSE(schedule->AddGame(c.day, c.home, c.visitor, c.kind));
  EXPECT_EQ(schedule->StoredForm(), before);
  EXPECT_EQ(org->modifiedCount, modified);
}

// Each case breaks one condition; the teams and days are otherwise usable, with teams 1 and 2
// taken on day 5. The names become test names and so may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, AddGameRefusedTest,
    ::testing::Values(AddCase{"HomeTeamPlaysThatDay", 5, 1, 3, gkDay},
                      AddCase{"VisitorPlaysThatDay", 5, 3, 2, gkNight},
                      AddCase{"TeamAgainstItself", 6, 3, 3, gkDay},
                      AddCase{"UnknownTeam", 6, 3, 99, gkDay},
                      AddCase{"NegativeDay", -1, 3, 4, gkDay},
                      AddCase{"BeyondDay999", 1000, 3, 4, gkDay},
                      AddCase{"NoKind", 6, 3, 4, 0},
                      AddCase{"KindBeyondDoubleheader", 6, 3, 4, 4}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST_F(ScheduleTest, Day999IsTheLastDayAndNamesItsBoxscore) {
  EXPECT_TRUE(schedule->AddGame(999, 1, 2, gkDoubleheader));
  EXPECT_EQ(std::filesystem::path(schedule->BoxscoreName(1, 999, 2)).filename(), "T00001G2.999");
  EXPECT_EQ(std::filesystem::path(schedule->BoxscoreName(1, 45, 1)).filename(), "T00001G1.045");
  // The extension has three digits, so a later day is written as 999.
  EXPECT_EQ(std::filesystem::path(schedule->BoxscoreName(1, 1200, 1)).filename(), "T00001G1.999");
  EXPECT_EQ(schedule->BoxscoreName(77, 1, 1), "");
}

TEST_F(ScheduleTest, NextDayAppliesFinishedGamesAndAdvances) {
  schedule->AddGame(0, 1, 2, gkDay);
  schedule->AddGame(0, 3, 4, gkDoubleheader);
  schedule->AddGame(1, 2, 1, gkDay);
  schedule->AddGame(2, 1, 2, gkDay);
  EXPECT_EQ(schedule->OpenGameCount(), 5);
  EXPECT_FALSE(schedule->DayComplete());

  Final(1, 0, 1);
  Final(3, 0, 1, gsRainOut);  // rains out game 2 as well
  EXPECT_TRUE(schedule->DayComplete());
  EXPECT_EQ(schedule->OpenGameCount(), 5) << "final games not yet applied still count";

  Final(2, 1, 1);  // tomorrow's game is already final
  schedule->NextDay();
  EXPECT_EQ(schedule->CurrentDay(), 1);
  // The finished game of day 1 is applied in the same call, after the three of day 0, which leaves
  // only the game of day 2 open.
  const std::vector<std::pair<int, int>> expected = {{1000, 1}, {3000, 1}, {3000, 2}, {2001, 1}};
  EXPECT_EQ(Applied(), expected);
  EXPECT_EQ(schedule->OpenGameCount(), 1);
  EXPECT_TRUE(schedule->DayComplete());

  schedule->NextDay();
  EXPECT_EQ(schedule->CurrentDay(), 2);
  EXPECT_FALSE(schedule->DayComplete());
  schedule->NextDay();  // the last day of the season
  EXPECT_EQ(schedule->CurrentDay(), 2);
}

TEST_F(ScheduleTest, OpenGamesAndCompletenessOfADoubleheader) {
  schedule->AddGame(0, 1, 2, gkDoubleheader);
  Final(2, 0, 1);  // through the visitor's reference
  // Game 2 waits until game 1 is finished and only then becomes unplayed.
  EXPECT_EQ(schedule->GameStatus(1, 0, 2), gsUnplayed);
  EXPECT_FALSE(schedule->DayComplete());
  schedule->SetGameStatus(1, 0, 2, gsInProgress);
  EXPECT_FALSE(schedule->DayComplete());
  EXPECT_EQ(schedule->OpenGameCount(), 2);
  // gsReset is a request, not a state that is kept: the game reads as unplayed afterwards.
  schedule->SetGameStatus(1, 0, 2, gsReset);
  EXPECT_EQ(schedule->GameStatus(2, 0, 2), gsUnplayed);
  Final(1, 0, 2, gsForfeited);
  EXPECT_TRUE(schedule->DayComplete());
  schedule->GameResult(1, 0, 1)->SetApplied(true);
  schedule->GameResult(1, 0, 2)->SetApplied(true);
  EXPECT_EQ(schedule->OpenGameCount(), 0);
}

TEST_F(ScheduleTest, ResetMakesEveryGameUnplayed) {
  schedule->AddGame(0, 1, 2, gkDay);
  schedule->AddGame(1, 1, 2, gkDoubleheader);
  Final(1, 0, 1);
  Final(1, 1, 1, gsShortened);
  schedule->NextDay();
  org->flags = kOrgFlagStatistics | kOrgFlagILStatistics | kOrgFlagInjuryManagement;
  schedule->ResetToUnplayed();
  EXPECT_EQ(schedule->CurrentDay(), 0);
  EXPECT_EQ(schedule->GameStatus(1, 0, 1), gsUnplayed);
  EXPECT_EQ(schedule->GameStatus(2, 1, 2), gsWaiting);
  EXPECT_EQ(schedule->GameResult(1, 1, 1), nullptr);
  // Both statistics flags are cleared along with the results; injury management depends on the
  // settings, which a reset leaves alone.
  EXPECT_EQ(org->flags, kOrgFlagInjuryManagement);
  ASSERT_EQ(org->tempFiles.size(), 2u);
  EXPECT_EQ(org->tempFiles[0].second, org->DirPath() + "T?????G?.???");
  EXPECT_EQ(org->tempFiles[1].second, org->DirPath() + "GM*.BXS");
  EXPECT_EQ(schedule->OpenGameCount(), 3);
}

TEST_F(ScheduleTest, SettingsSwitchInjuryManagement) {
  TScheduleSettings settings = schedule->Settings();
  settings.SetInjuryRules(2);
  schedule->ApplySettings(settings);
  EXPECT_EQ(org->flags, kOrgFlagInjuryManagement);
  EXPECT_EQ(org->diskSaves, 1);
  settings.SetInjuryRules(0);
  schedule->ApplySettings(settings);
  EXPECT_EQ(org->flags, 0);
  // Still 1: the disk was saved when the rules were switched on, not when they were switched off.
  EXPECT_EQ(org->diskSaves, 1);
  EXPECT_TRUE(schedule->IsModified());
}

TEST_F(ScheduleTest, TeamsWithoutGameStayInTheirLeague) {
  schedule->AddGame(0, 1, 2, gkDay);
  EXPECT_EQ(schedule->TeamsWithoutGame(0, -2), std::vector<std::int16_t>({3}));
  EXPECT_EQ(schedule->TeamsWithoutGame(0, 0), std::vector<std::int16_t>({3, 4, 5, 6}));
  TScheduleSettings settings = schedule->Settings();
  settings.SetInterLeague(true);
  schedule->ApplySettings(settings);
  EXPECT_EQ(schedule->TeamsWithoutGame(0, -2), std::vector<std::int16_t>({3, 4, 5, 6}));
}

TEST_F(ScheduleTest, OpponentAndSides) {
  schedule->AddGame(3, 4, 5, gkDoubleheader);
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  EXPECT_TRUE(schedule->OpponentOn(away, number, opponent, opponentNumber, kind, 5, 3));
  EXPECT_TRUE(away);
  EXPECT_EQ(opponent, 4);
  EXPECT_EQ(kind, gkDoubleheader);
  EXPECT_FALSE(schedule->OpponentOn(away, number, opponent, opponentNumber, kind, 5, 2));
  EXPECT_EQ(opponent, 0);
  EXPECT_EQ(kind, 0);
}

std::unique_ptr<TLineupCollection> Lineups(std::vector<std::string> names) {
  auto list = std::make_unique<TLineupCollection>(10, 10);
  for (const std::string& n : names) list->Insert(new TLineup(n));
  return list;
}

std::string NameOf(const TObject* obj) {
  // A null pointer casts to null, so a missing lineup reads as "(none)" rather than crashing.
  const auto* named = dynamic_cast<const TNamedObject*>(obj);
  return named ? named->Name() : "(none)";
}

TEST_F(ScheduleTest, RotationAndLineupsTakenInTurn) {
  // Days 0 to 7 give team 1 game numbers 0 to 7, so day and number agree until the doubleheader.
  for (int day = 0; day < 8; ++day) schedule->AddGame(day, 1, day % 2 ? 2 : 3, gkDay);
  schedule->AddGame(8, 1, 2, gkDoubleheader);  // game numbers 8 and 9
  schedule->SetTeamLists(1, nullptr, Lineups({"A", "B", "C", "D", "E"}), Lineups({"R1", "R2"}),
                         Lineups({}));
  const TTeamSchedule* ts = schedule->FindTeamSchedule(1);
  EXPECT_EQ(NameOf(ts->StarterFor(7, 1)), "C");  // game number 7: item (1 + 7 - 1) mod 5
  // D is item 8 mod 5 = 3 and E is item 9 mod 5 = 4: each game of the doubleheader uses its own
  // number.
  EXPECT_EQ(NameOf(ts->StarterFor(8, 1)), "D");
  EXPECT_EQ(NameOf(ts->StarterFor(8, 2)), "E");
  EXPECT_EQ(NameOf(ts->LineupFor(2, 8, 2)), "R2") << "an empty left list falls back to the right";
  schedule->SetTeamLists(1, nullptr, nullptr, Lineups({"R1"}), Lineups({"L1", "L2"}));
  // 2 takes the left list and 0 the right; game number 8 mod 2 is 0, the first name on the left.
  EXPECT_EQ(NameOf(ts->LineupFor(2, 8, 1)), "L1");
  EXPECT_EQ(NameOf(ts->LineupFor(0, 8, 1)), "R1");
  EXPECT_EQ(ts->StarterFor(8, 1), nullptr);
  // No game on day 20, so there is no number to count with.
  EXPECT_EQ(ts->LineupFor(0, 20, 1), nullptr);
}

TEST_F(ScheduleTest, ATeamWithoutGamesUsesOneDay) {
  // Asking for a team's schedule this way creates it; FindTeamSchedule only looks.
  schedule->TeamSchedule(6);
  EXPECT_EQ(schedule->FindTeamSchedule(6)->DaysInUse(), 1);
  EXPECT_EQ(schedule->LastDay(), 1);
  EXPECT_EQ(schedule->TeamSchedule(0), nullptr);
}

TEST_F(ScheduleTest, GamesOfTheDay) {
  schedule->AddGame(2, 1, 2, gkDoubleheader);
  schedule->AddGame(2, 3, 4, gkNight);
  schedule->TeamSchedule(5);
  // The second argument has one bit per wanted status, here unplayed and waiting, so both games of
  // the doubleheader are listed.
  auto list = schedule->GamesOfDay(2, 1u << gsUnplayed | 1u << gsWaiting, 0x02);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->At(1)->gameOfDay, 2);
  EXPECT_EQ(list->At(1)->homeGameNumber, 1);
  EXPECT_EQ(list->At(1)->visitorGameNumber, 1);
  EXPECT_EQ(list->At(1)->status, gsWaiting);

  schedule->SetGameStatus(1, 2, 1, gsInProgress);
  EXPECT_EQ(schedule->CountGamesOfDay(2, 1u << gsUnplayed, 0x02), 1) << "neither game of the doubleheader";
  EXPECT_EQ(schedule->CountGamesOfDay(2, 1u << gsUnplayed, 0x04), 0) << "no computer managers";
  EXPECT_EQ(schedule->PlayMode(6, 2, 1), 0);

  // The stored list keeps its 18-byte items.
  TMemoryStream s;
  s.Put(list.get());
  s.Seek(0);
  auto back = s.Get<TGameList>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ(back->At(2)->homeId, 3);
  EXPECT_EQ(back->At(2)->kind, gkNight);
  EXPECT_EQ(back->OrganizationNumber(), 1);
  EXPECT_EQ(s.Data().size(), 2u + 6 + 3 * (2 + 18) + 2 + 2);
}

class ScheduleFileTest : public ScheduleTest {
 protected:
  // Reads the file into a second schedule of the same organization, leaving the first to compare
  // with.
  std::unique_ptr<TSchedule> Reload() { return TSchedule::Attach(*org); }
  std::filesystem::path FilePath() const { return dir() / "ORG00001" / "SCHEDULE.ORG"; }
};

TEST_F(ScheduleFileTest, SavedScheduleReadsBackTheSame) {
  TScheduleSettings settings = schedule->Settings();
  settings.SetStartDate(MakeDate(3, 4, 1995));
  settings.SetGamesPerTeam(40);
  schedule->ApplySettings(settings);
  schedule->AddGame(0, 1, 2, gkDay);
  schedule->AddGame(1, 2, 3, gkDoubleheader);
  schedule->AddGame(1, 4, 5, gkNight);
  Final(1, 0, 1);
  Final(2, 1, 1, gsShortened);
  auto rules = TRules::InitDefault();
  schedule->SetGameRules(2, 1, 2, rules.get());
  schedule->SetSideOverride(3, 1, 2, nullptr, std::make_unique<TNamedObject>("$once"));
  schedule->NextDay();
  schedule->Save();
  EXPECT_FALSE(schedule->IsModified());
  ASSERT_TRUE(std::filesystem::exists(FilePath()));

  auto back = Reload();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Settings(), schedule->Settings());
  EXPECT_EQ(back->CurrentDay(), 1);
  EXPECT_FALSE(back->IsModified());
  EXPECT_EQ(back->GameStatus(2, 0, 1), gsRegulation);
  EXPECT_TRUE(back->GameResult(1, 0, 1)->Applied());
  // No call set this status: ending game 1 as shortened rained out game 2.
  EXPECT_EQ(back->GameStatus(3, 1, 2), gsRainOut);
  EXPECT_EQ(NumberOn(*back, 2, 1), 1);
  EXPECT_EQ(NumberOn(*back, 3, 1), 0);
  EXPECT_EQ(NameOf(back->FindTeamSchedule(3)->LineupOverride(1, 2)), "$once");
  EXPECT_EQ(back->StoredForm(), schedule->StoredForm());
  // Only the schedule file is there, beside the journal it went through.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir() / "ORG00001"))
    files += e.path().filename() != kJournalFileName;
  EXPECT_EQ(files, 1);
}

// The file as written game by game is the schedule's stored form, whatever
// changed: a game's bytes growing (a result recorded), staying the size (a
// status, the applied flag), several games at once, the day, new games, and
// a file another writer replaced in between.
TEST_F(ScheduleFileTest, FileWrittenGameByGameIsTheStoredForm) {
  for (int day = 0; day < 6; ++day) {
    schedule->AddGame(day, 1, 2, day == 3 ? gkDoubleheader : gkDay);
    schedule->AddGame(day, 3, 4, gkNight);
  }
  schedule->Save();
  auto result = [&](std::int16_t home, int day, int g) {
    TGameResultRec rec;
    rec.SetStatus(gsRegulation);
    rec.SetGameOfDay(static_cast<std::uint8_t>(g));
    // One byte depends on the day, so results of different days cannot be mistaken for each other.
    rec.bytes[10] = static_cast<std::uint8_t>(day + 7);
    schedule->SetGameStatus(home, day, g, gsRegulation);
    schedule->GameResult(home, day, g)->SetResultRec(rec);
    // The result was changed through a pointer, past the schedule's own methods, so the schedule
    // has to be told which game's bytes are out of date.
    schedule->GameChanged(home, day);
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on each other: the applied flag needs the result recorded just before, and the
  // result of the new game needs the game added before it.
  const Step steps[] = {
      {"a result recorded", [&] { result(3, 0, 1); }},
      {"a game in progress", [&] { schedule->SetGameStatus(1, 1, 1, gsInProgress); }},
      {"a later game, then an earlier one", [&] { result(3, 2, 1); result(1, 1, 1); }},
      {"the applied flag", [&] {
         schedule->GameResult(1, 1, 1)->SetApplied(true);
         schedule->GameChanged(1, 1);
       }},
      {"the next day", [&] { schedule->NextDay(); }},
      {"both games of a doubleheader", [&] { result(1, 3, 1); result(1, 3, 2); }},
      {"a new game", [&] { schedule->AddGame(7, 2, 4, gkDay); }},
      {"a result of the new game", [&] { result(2, 7, 1); }},
      {"the file replaced by another writer", [&] {
         // One extra byte makes the file differ from what the schedule last wrote. Patching into
         // it would leave the x behind, so the next save has to notice and still end with the
         // stored form. A false return means the replacement succeeded.
         ASSERT_FALSE(ReplaceFileAtomically(FilePath(), Reload()->StoredForm() + "x"));
         result(3, 4, 1);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    schedule->Save();
    std::string file;
    ASSERT_EQ(ReadRawFile(FilePath().string(), file), 0);
    EXPECT_EQ(file, schedule->StoredForm());
  }
}

// A save of changed games stopped at every write point, then recovered:
// the file is the schedule before the save or after it.
TEST_F(ScheduleFileTest, GamesWrittenStoppedAnywhereLeaveTheOldOrTheNewFile) {
  for (int day = 0; day < 4; ++day) {
    schedule->AddGame(day, 1, 2, gkDay);
    schedule->AddGame(day, 3, 4, gkDay);
  }
  schedule->Save();
  const std::string dirPath = FilePath().parent_path().string();
  // The journal is checkpointed before the starting bytes are read, so that every round can begin
  // from the same file.
  ASSERT_EQ(CheckpointJournal(dirPath), 0);
  std::string base;
  ASSERT_EQ(ReadRawFile(FilePath().string(), base), 0);
  // The schedule as a running program holds it: read, and written once, so
  // that the next save patches the games.
  auto prepare = [&] {
    auto live = Reload();
    live->SetGameStatus(1, 1, 1, gsInProgress);
    live->Save();
    return live;
  };
  // Makes the same changes every time it is run, so the bytes from one copy serve as the expected
  // outcome in every round.
  auto change = [](TSchedule& s) {
    TGameResultRec rec;
    rec.SetStatus(gsRegulation);
    rec.SetGameOfDay(1);
    s.SetGameStatus(3, 0, 1, gsRegulation);
    s.GameResult(3, 0, 1)->SetResultRec(rec);
    s.GameChanged(3, 0);
    s.SetGameStatus(1, 2, 1, gsRainOut);
    s.NextDay();
  };
  std::string before, after;
  {
    auto copy = prepare();
    ASSERT_EQ(ReadRawFile(FilePath().string(), before), 0);
    // Changed in memory but not saved; its stored form is what a completed save must leave.
    change(*copy);
    after = copy->StoredForm();
  }
  ASSERT_NE(before, after);
  int stopped = 0, sawBefore = 0, sawAfter = 0;
  bool completed = false;
  // Each round lets the save get one write point further, until it finishes without being stopped.
  // The limit of 99 rounds only keeps the loop from going on for ever.
  for (std::int64_t n = 1; n < 100 && !completed; ++n) {
    SCOPED_TRACE("stop at write point " + std::to_string(n));
    ASSERT_FALSE(ReplaceFileAtomically(FilePath(), base));
    auto live = prepare();
    // The save runs in a child process, so the stop ends the child and this process goes on to
    // recover the directory.
    const int rc = test::RunStoppedChild(n, [&] {
      change(*live);
      live->Save();
      return true;
    });
    ASSERT_TRUE(rc == 0 || rc == TFaultPlan::kStopExitCode) << rc;
    completed = rc == 0;
    stopped += rc != 0;
    // Recovery comes before the file is read, because only then must it be one of the two whole
    // versions.
    ASSERT_EQ(RecoverJournal(dirPath), 0);
    std::string found;
    ASSERT_EQ(ReadRawFile(FilePath().string(), found), 0);
    EXPECT_TRUE(found == before || found == after);
    sawBefore += found == before;
    sawAfter += found == after;
    if (completed) EXPECT_EQ(found, after);
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(stopped, 2);
  // Both outcomes have to occur, otherwise the stops missed the moment at which the save takes
  // effect.
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

TEST_F(ScheduleFileTest, UnmodifiedScheduleIsNotWritten) {
  schedule->Save();
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  auto fresh = Reload();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->LastDay(), 0);
}

TEST_F(ScheduleFileTest, DeletedTeamTakesItsGamesAlong) {
  schedule->AddGame(0, 1, 2, gkDay);
  schedule->AddGame(1, 3, 1, gkDay);
  schedule->AddGame(2, 1, 4, gkDay);
  schedule->Save();
  // The team disappears after the save, so the file still names it and the load has to drop its
  // games, at home or away, from the opponents' days too.
  org->RemoveTeam(1);
  auto back = Reload();
  EXPECT_EQ(back->FindTeamSchedule(1), nullptr);
  EXPECT_EQ(back->EntryFor(2, 0), nullptr);
  EXPECT_EQ(back->EntryFor(3, 1), nullptr);
  EXPECT_EQ(back->EntryFor(4, 2), nullptr);
}

TEST_F(ScheduleFileTest, ListsNamingTeamLineupsAreResolved) {
  org->SetLineups(1, {"Ace", "Deuce"});
  schedule->AddGame(0, 1, 2, gkDay);
  schedule->SetTeamLists(1, nullptr, Lineups({"Ace", "$tmp", "Gone"}), Lineups({"Deuce"}),
                         nullptr);
  schedule->Save();
  auto back = Reload();
  const TTeamSchedule* ts = back->FindTeamSchedule(1);
  ASSERT_EQ(ts->Rotation()->Count(), 3);
  EXPECT_EQ(NameOf(ts->Rotation()->At(0)), "Ace");
  // The team has no lineup of this name either, yet the entry survives; "Gone", without the dollar
  // sign, becomes null but keeps its place in the rotation.
  EXPECT_EQ(NameOf(ts->Rotation()->At(1)), "$tmp");
  EXPECT_EQ(ts->Rotation()->At(2), nullptr) << "the team has no such lineup any more";
  EXPECT_EQ(NameOf(ts->LineupsVsRight()->At(0)), "Deuce");
  EXPECT_EQ(org->lineupClones, 3);
}

TEST_F(ScheduleFileTest, GamesOnTakenDaysAreDroppedWhole) {
  // Two stored games of team 1 on day 0 (a damaged file): the second one is
  // dropped with its reference, which must not stay behind for team 3.
  schedule->AddGame(0, 1, 2, gkDay);
  // Both schedules need teams 1, 2 and 3, so that their bytes agree up to the game count and the
  // other schedule's game can be appended.
  schedule->TeamSchedule(3);
  TSchedule other(org.get());
  other.AddGame(0, 1, 3, gkNight);
  other.TeamSchedule(2);
  TMemoryStream teams;
  teams.Put(&schedule->TeamSchedules());
  const std::size_t countAt = 2 + TScheduleSettings::kSize + 2 + teams.Data().size();
  const std::string a = schedule->StoredForm();
  const std::string b = other.StoredForm();
  ASSERT_EQ(a.substr(0, countAt), b.substr(0, countAt));
  // The count goes from 1 to 2 and both games follow it. The length is given because the literal
  // holds a zero byte.
  std::string bytes = a.substr(0, countAt) + std::string("\x02\x00", 2) + a.substr(countAt + 2) +
                      b.substr(countAt + 2);
  std::filesystem::create_directories(FilePath().parent_path());
  ASSERT_FALSE(ReplaceFileAtomically(FilePath(), bytes));
  auto back = Reload();
  ASSERT_NE(back->EntryFor(2, 0), nullptr);
  EXPECT_EQ(back->EntryFor(3, 0), nullptr);
  EXPECT_EQ(back->GameStatus(1, 0, 1), gsUnplayed);
  bool isRef = false;
  std::int16_t number = 0;
  EXPECT_EQ(back->GameFor(isRef, number, 1, 0)->VisitorId(), 2);
}

TEST_F(ScheduleFileTest, UnreadableScheduleEndsTheProgram) {
  std::filesystem::create_directories(FilePath());  // a directory where the file should be
  // A load that returned normally would reach ADD_FAILURE, so an empty schedule quietly given in
  // place of an unreadable one fails the test.
  try {
    Reload();
    ADD_FAILURE() << "no file error";
  } catch (const FatalError& e) {
    EXPECT_NE(e.code(), 0);
  }
}

TEST_F(ScheduleFileTest, DeleteFilesQueuesTheSeasonFiles) {
  org->flags = 0x1F;
  schedule->DeleteFiles();
  ASSERT_EQ(org->tempFiles.size(), 3u);
  EXPECT_EQ(org->tempFiles[0], std::make_pair(std::uint8_t{0}, org->DirPath() + "SCHEDULE.ORG"));
  // 0x1F less 0x03 is 0x1C: three flags are cleared, the two lowest stay.
  EXPECT_EQ(org->flags, 0x03);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// Throws instead of ending the process, so a check that let a loader's error through would fail
// the test rather than stop the run.
[[noreturn]] void EndingHandler(int, const std::string&, const std::string&) {
  throw std::logic_error("the program would end");
}

// Checking bytes that may be a stored schedule answers; it never ends the
// program, also when a loader refuses what it reads.
TEST_F(SeasonTest, StoredFormIsCheckedWithoutEndingTheProgram) {
  schedule->AddGame(0, 1, 2, gkNight);
  schedule->AddGame(1, 4, 5, gkDay);
  schedule->SetGameStatus(1, 0, 0, gsRegulation);
  const std::string whole = schedule->StoredForm();
  // A game result (1236) whose reserved reference is set: its loader ends
  // the program with a run-time error.
  const std::string refusedResult("\xd4\x04\x01\x00\x00\x00\x00\x01", 8);
  struct Case {
    const char* name;
    std::string data;
    bool readable;
  };
  const Case cases[] = {
      {"the whole schedule", whole, true},
      {"cut to half", whole.substr(0, whole.size() / 2), false},
      {"without its last byte", whole.substr(0, whole.size() - 1), false},
      {"empty", "", false},
      {"a game result its loader refuses", refusedResult, false},
  };
  const FatalHandler previous = SetFatalHandler(&EndingHandler);
  for (const Case& c : cases)
    EXPECT_EQ(TSchedule::IsStoredForm(c.data, *org), c.readable) << c.name;
  // Puts the earlier handler back and shows that the checks left this one installed.
  EXPECT_EQ(SetFatalHandler(previous), &EndingHandler);
}

}  // namespace
}  // namespace kt
