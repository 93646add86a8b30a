/*
 * Sets up a season on disk for the league tests and makes the scores they feed into it. SetUp
 * installs a sample season, copies its organization, saves the copy and keeps just the disk and
 * organization numbers. Org looks the copy up by those numbers on every call, so it still works
 * after Reload has freed the disks. FinalScoreHex simulates a game and packs header and boxscore
 * as hex; FinishCurrentDay unpacks the same bytes and stores them in the schedule directly.
 */
#include "tests/league/playable_league.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "league/league_units.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/schedule.h"
#include "season/boxscore_files.h"
#include "season/schedule_game_list.h"
#include "tests/league/dde_script_client.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/served_game.h"
#include "tests/league/model/installed_sample.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

namespace fs = std::filesystem;

void PlayableLeagueTest::SetUp() {
  TempDirTest::SetUp();
  LeagueUnitsInit();
  ClearMessageBoxes();
  // Disks still loaded from an earlier test are dropped before this test's settings and files are
  // made.
  FreeDataDisks();
  fs::create_directories(ddeDir());
  fs::permissions(ddeDir(), fs::perms::owner_all);
  setenv("KT_DDE_DIR", ddeDir().c_str(), 1);
  const fs::path install = dir() / "install";
  fs::create_directories(install);
  ASSERT_TRUE(WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (install.string() + "/").c_str(),
                                        kIniFileName));
  TSampleOptions options;
  options.leagues = 1;
  options.divisionsPerLeague = 0;
  options.teamsPerLeague = teams_;
  options.gamesPerTeam = 24;
  options.computerManagers = true;
  std::ofstream(install / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
  std::ofstream(install / kSampleManualManagerFile, std::ios::binary) << SampleManualManagerFileBytes();
  const TInstallResult installed = InstallSampleSeason(options, dir() / "sample");
  ASSERT_TRUE(installed.ok) << installed.error;
  diskNumber_ = installed.number;
  TDataDisk* disk = DataDisks()->Search(diskNumber_);
  ASSERT_NE(disk, nullptr);
  TOrganization* first = disk->Organizations()->Search(1);
  ASSERT_NE(first, nullptr);
  TOrgCopyOptions copy;
  copy.copySchedule = copy.copyRules = copy.copyLineupsAndManagers = true;
  // The tests work on this copy; the sample's own organization, number 1, serves just as its
  // source.
  TOrganization* org = CopyFrom(*first, copy);
  ASSERT_NE(org, nullptr);
  org->SetNames("Test League", std::nullopt, std::nullopt);
  // The copy must reach the disk here: Reload throws the loaded objects away, and Org would then
  // find nothing under the number kept below.
  disk->SaveChanges();
  orgNumber_ = org->Number();
  // Both defaults are stored as a number, a comma and a name.
  const std::string diskText = std::to_string(diskNumber_) + "," + disk->DirName();
  const std::string orgText = std::to_string(orgNumber_) + ",Test League";
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultDataDisk, diskText.c_str()));
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultOrganization, orgText.c_str()));
}

void PlayableLeagueTest::TearDown() {
  FreeDataDisks();
  unsetenv("KT_DDE_DIR");
  TempDirTest::TearDown();
}

// Gives null when the disk or the organization is not found. A pointer from here is dead after
// Reload, so tests ask again.
TOrganization* PlayableLeagueTest::Org() const {
  TDataDisk* disk = DataDisks()->Search(diskNumber_);
  TOrganizationList* orgs = disk ? disk->Organizations() : nullptr;
  return orgs ? orgs->Search(orgNumber_) : nullptr;
}

void PlayableLeagueTest::Reload() { FreeDataDisks(); }

std::string FinalScoreHex(TOrganization& org, const TGameListItem& game, std::int16_t boxVisitor) {
  moxal::TGameSetup setup;
  std::string error;
  TGameListItem played = game;
  // Just the copy handed to the simulation changes its visitor. The header below keeps the
  // scheduled one, so with boxVisitor header and boxscore name different teams.
  if (boxVisitor) played.visitorId = boxVisitor;
  EXPECT_TRUE(moxal::test::ServedGameSetup(org, played, 7, setup, error)) << error;
  moxal::TPlayedGame out;
  EXPECT_TRUE(moxal::PlayGame(setup, out, error)) << error;
  TScoreHeader h;
  h.visitorId = game.visitorId;
  h.homeId = game.homeId;
  h.result = out.result;
  h.flag = 1;
  // A game without a boxscore gives the header alone.
  return ToHex(h.Bytes() + (out.boxscore ? BoxscoreBytes(*out.boxscore) : std::string()));
}

std::string RunningScoreHex(const TGameListItem& game) {
  TScoreHeader h;
  h.visitorId = game.visitorId;
  h.homeId = game.homeId;
  h.result.SetStatus(3);
  h.result.SetKind(game.kind);
  h.result.SetGameOfDay(static_cast<std::uint8_t>(game.gameOfDay));
  h.result.SetInnings(3);
  h.result.SetState(1);
  TResultSide v, hs;
  v.runs = 2;
  hs.runs = 1;
  h.result.SetSide(1, v);
  h.result.SetSide(2, hs);
  // No boxscore follows: a running score, here 2 to 1, is the bare header.
  return ToHex(h.Bytes());
}

void PlayTeamManually(TOrganization& org, std::int16_t teamId) {
  TSchedule& s = *org.Schedule();
  const TTeamSchedule* ts = s.FindTeamSchedule(teamId);
  ASSERT_NE(ts, nullptr);
  std::unique_ptr<TManagerFile> manager = TManagerFile::Init(0, "", kSampleManualManagerId, 0);
  ASSERT_NE(manager, nullptr);
  manager->SetUse(0);
  ASSERT_EQ(manager->Use(), 0);
  // The lists still belong to the team's schedule while SetTeamLists replaces them, so it is given
  // clones; a missing list stays missing.
  auto clone = [](const TLineupCollection* list) { return list ? list->Clone() : nullptr; };
  s.SetTeamLists(teamId, std::move(manager), clone(ts->Rotation()), clone(ts->LineupsVsRight()),
                 clone(ts->LineupsVsLeft()));
}

// A failed assertion leaves just this function, so callers check HasFatalFailure before they go
// on.
void FinishCurrentDay(TOrganization& org) {
  TSchedule& s = *org.Schedule();
  // Game 2 of a doubleheader is listed once game 1 is final.
  for (std::unique_ptr<TGameList> games; (games = s.GamesOfDay(s.CurrentDay(), 1u << gsUnplayed, 0xFF))->Count() > 0;) {
    // The first unplayed game is taken from a list fetched anew on each pass; g points into that
    // list and lasts no longer than the pass.
    const TGameListItem& g = *games->At(0);
    const std::string bytes = FromHex(FinalScoreHex(org, g));
    ASSERT_GT(bytes.size(), TScoreHeader::kSize);
    // The result record lies inside the header, from byte 18; the boxscore saved below starts
    // after the whole header.
    const TGameResultRec rec = TGameResultRec::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 18);
    std::string error;
    ASSERT_TRUE(s.SaveBoxscore(g.homeId, g.day, g.gameOfDay, bytes.substr(TScoreHeader::kSize), error)) << error;
    s.SetGameStatus(g.homeId, g.day, g.gameOfDay, gsInProgress);
    s.GameResult(g.homeId, g.day, g.gameOfDay)->SetResultRec(rec);
    s.SetGameStatus(g.homeId, g.day, g.gameOfDay, rec.Status());
    // Applying comes last because it is given no score, just the schedule and the game's place in
    // it, so the result must already be stored there.
    ASSERT_EQ(ApplyGameResult(s, g.homeId, g.day, g.gameOfDay), TApplyOutcome::applied);
  }
  // The day is complete but still current; a caller that wants the next one calls NextDay itself.
  ASSERT_TRUE(s.DayComplete());
}

}  // namespace kt::test
