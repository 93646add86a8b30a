// The season commands Reset Statistics and Initialize Schedule, and the
// position filter.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "platform/files.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/condition_model.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/season_ops.h"
#include "season/stat_files.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/org_fixture.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Runs the season commands on an organization saved to disk. Teams 5 to 8 exist, with game 5
// against 6 on day 0 and 8 against 5 on day 1. Tests act, call Reload() and then look at what was
// stored, not at what was left in memory.
class SeasonOpsTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    test::RegisterSeasonTypes();
    StatFilesUnitInit();
    PlayerStatusUnitInit();
    ApplyGameUnitInit();
    small_ = BuildAndSave();
    number_ = small_.org->Number();
    dir_ = OrgDir(number_);
    TSchedule* schedule = Org()->Schedule();
    // A copy: the changes count only once ApplySettings hands it back. The fatigue-only rule is a
    // non-default value, so a test can tell kept settings from cleared ones.
    TScheduleSettings settings = schedule->Settings();
    settings.SetSeasonLength(20);
    settings.SetInjuryRules(irFatigueOnly);
    schedule->ApplySettings(settings);
    schedule->AddGame(0, 5, 6, gkNight);
    schedule->AddGame(1, 8, 5, gkNight);
    Disk().SaveChanges();
  }

  // Looked up by number on each call, so that after Reload() a test gets the current object and
  // not a pointer from before it.
  TOrganization* Org() { return FindOrg(number_); }

  // A short game: one batter and a pitcher a side; the home team wins.
  void PlayAndApply(std::int16_t home, std::int16_t visitor, int day) {
    // ApplyGameResult receives only the schedule and the game's home team, day and game number, so
    // the box score, status and result are stored in the schedule before it is called. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    TSchedule* schedule = Org()->Schedule();
    auto box = std::make_unique<TBoxscore>();
    box->SetRules(TRules::InitDefault());
    box->AddInning(std::make_unique<TInningLine>());
    // Counts on across both sides: the visitors get players 1 and 2, the home team 3 and 4.
    int player = 1;
    for (std::int16_t team : {visitor, home}) {
      auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", number_, team});
      // The catcher (2) bats in slot 1 and the pitcher (1) in slot 9.
      for (int position : {2, 1}) {
        TPlayerLineRec r;
        r.SetSlot(static_cast<std::int8_t>(position == 1 ? 9 : 1));
        r.SetPosition(static_cast<std::int8_t>(position));
        r.SetFlags(lfStarted);
        r.Set(TPlayerLineRec::kAtBats, 4);
        side->AddPlayer(TBoxscorePlayerRef{true, "S87", static_cast<std::uint16_t>(player++)},
                        nullptr, std::make_unique<TPlayerGameStatus>(),
                        std::make_unique<TPlayerLine>(0, r));
      }
      side->TeamLine().SetTotals(team == home ? 2 : 1, 0, 0);
      box->SetSide(team == home ? 2 : 1, std::move(side));
    }
    std::string error;
    ASSERT_TRUE(schedule->SaveBoxscore(home, day, 1, BoxscoreBytes(*box), error)) << error;
    schedule->SetGameStatus(home, day, 1, gsRegulation);
    // Only the status is set here; the 2 to 1 score is given in the box score's team totals.
    TGameResultRec rec;
    rec.SetStatus(gsRegulation);
    schedule->GameResult(home, day, 1)->SetResultRec(rec);
    ASSERT_EQ(ApplyGameResult(*schedule, home, day, 1), TApplyOutcome::applied);
  }

  // Plays both games and leaves old files of every spelling beside them.
  void PlaySeason() {
    // Team 5 wins at home on day 0 and loses at team 8 on day 1, so it stands at 1-1 afterwards.
    // NextDay moves the schedule on to the day of the second game.
    PlayAndApply(5, 6, 0);
    Org()->Schedule()->NextDay();
    PlayAndApply(8, 5, 1);
    Disk().SaveChanges();
    for (const char* stray : {"plyroff.bak", "PLYRPIT.OLD", "teamdef.i01", "t00007g1.003",
                              "gm3.bxs", "GM12.BXS", "plyroxt.i00"})
      std::ofstream(dir_ / stray) << "old";
  }

  std::vector<std::string> Matching(const char* pattern) const {
    return ListMatching(dir_, pattern, EntryKind::file);
  }

  void ExpectNoSeasonFiles(bool scheduleKept) {
    for (const char* pattern : {"PLYROFF.*", "PLYRDEF.*", "PLYRPIT.*", "TEAMOFP.*", "TEAMDEF.*",
                                "T?????G?.???", "GM*.BXS"})
      EXPECT_EQ(Matching(pattern), std::vector<std::string>{}) << pattern;
    EXPECT_EQ(Matching("SCHEDULE.ORG").size(), scheduleKept ? 1u : 0u);
    // Starting at 1 makes the first check fail if WonLost writes nothing, since the sum would be
    // 2.
    std::uint16_t w = 1, l = 1;
    for (int id = 5; id <= 8; ++id) {
      Org()->TeamById(static_cast<std::int16_t>(id))->WonLost(w, l);
      EXPECT_EQ(w + l, 0) << "team " << id;
    }
    EXPECT_FALSE(Org()->HasStatistics());
    EXPECT_FALSE(Org()->HasILStatistics());
  }

  test::SmallOrganization small_;
  std::uint16_t number_ = 0;
  fs::path dir_;
};

TEST_F(SeasonOpsTest, ResetStatisticsKeepsTheScheduleAndMakesEveryGameUnplayed) {
  PlaySeason();
  // Makes sure there were statistics files to remove; otherwise the empty listings below would
  // prove nothing.
  ASSERT_FALSE(Matching("PLYROFF.*").empty());
  ResetStatistics(*Org());
  Reload();  // what the next run finds
  ExpectNoSeasonFiles(true);
  // The games remain on the schedule as unplayed, and the settings survive; Initialize Schedule
  // instead leaves gsNone and rules 0.
  TSchedule* schedule = Org()->Schedule();
  EXPECT_EQ(schedule->CurrentDay(), 0);
  EXPECT_EQ(schedule->Settings().InjuryRules(), irFatigueOnly);
  EXPECT_EQ(schedule->GameStatus(5, 0, 1), gsUnplayed);
  EXPECT_EQ(schedule->GameStatus(8, 1, 1), gsUnplayed);
  EXPECT_TRUE(Org()->UsesInjuryManagement());

  // Played again from the start, each game counts once.
  PlayAndApply(5, 6, 0);
  // Had the old 1-1 record survived the reset, this win would make it 2-1.
  std::uint16_t w = 0, l = 0;
  Org()->TeamById(5)->WonLost(w, l);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(l, 0);
}

TEST_F(SeasonOpsTest, InitializeScheduleStartsTheSeasonOver) {
  PlaySeason();
  InitializeSchedule(*Org());
  Reload();
  ExpectNoSeasonFiles(false);
  // Checked here only, as the Reset Statistics test makes no claim about these files.
  EXPECT_EQ(Matching("PLYROXT.*"), std::vector<std::string>{});
  EXPECT_FALSE(Org()->UsesInjuryManagement());
  TSchedule* schedule = Org()->Schedule();
  EXPECT_EQ(schedule->Settings().InjuryRules(), 0);
  EXPECT_EQ(schedule->LastDay(), 0);
  EXPECT_EQ(schedule->GameStatus(5, 0, 1), gsNone);

  // Running it again finds nothing to remove and leaves the same.
  InitializeSchedule(*Org());
  Reload();
  ExpectNoSeasonFiles(false);
}

TEST_F(SeasonOpsTest, ResetStatisticsBeforeAnyGameChangesOnlyTheDay) {
  Org()->Schedule()->NextDay();
  Disk().SaveChanges();
  // The stored form is taken on day 1 as a string of its own, so it can be compared after the
  // reload. The reset goes back to day 0, and one NextDay must then give exactly the same form.
  const std::string before = [&] {
    std::string form = Org()->Schedule()->StoredForm();
    return form;
  }();
  ResetStatistics(*Org());
  Reload();
  TSchedule* schedule = Org()->Schedule();
  EXPECT_EQ(schedule->CurrentDay(), 0);
  schedule->NextDay();
  EXPECT_EQ(schedule->StoredForm(), before);
}

TEST_F(SeasonOpsTest, FilterPlayersByPosition) {
  // The fixture's players by position code: 1 C (2), 2 1B (3), 3 2B (4),
  // 4 3B (5), 5 SS (6), 6 and 10 OF (7), 7 and 8 starters (1), 9 a
  // pitcher without a starting grade (8).
  TPlayerCollection* all = Disk().Players();
  ASSERT_NE(all, nullptr);
  struct Case {
    const char* name;
    std::uint16_t mask;
    std::vector<std::uint16_t> players;
  };
  // Bit n of the mask selects position code n. Outfield and catchers is 128 + 4 = 132, which picks
  // players 6 and 10 by code 7 and player 1 by code 2, listed in number order. An empty mask
  // selects nobody.
  const std::vector<Case> cases = {
      {"none", 0, {}},
      {"relievers only", 1 << 8, {9}},
      {"outfield and catchers", (1 << 7) | (1 << 2), {1, 6, 10}},
      {"every code", 0xFFFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new list for each case, so no players carry over from the one before.
    TCollection<TPlayer> list(10, 10, false);
    EXPECT_EQ(FilterPlayersByPosition(all, c.mask, &list), &list);
    std::vector<std::uint16_t> numbers;
    for (const TPlayer* p : list) numbers.push_back(p->Number());
    EXPECT_EQ(numbers, c.players);
  }
  // The function returns the list it was given, so a null list gives null back.
  EXPECT_EQ(FilterPlayersByPosition(all, 0xFFFF, nullptr), nullptr);
}

}  // namespace
}  // namespace kt
