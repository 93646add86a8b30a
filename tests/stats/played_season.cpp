/*
 * Plays a sample season once for each number of games asked for and hands every test its own copy
 * of the resulting files. PlayedSeason builds a season on first use through MakeSeason, which
 * installs the sample disk under a temporary root and lets PlayInto simulate games day by day.
 * PlayOne stores and applies each result and keeps a separate tally from the boxscores, for tests
 * to compare with. The fixture then copies the install and windows directories for each test. The
 * open data disks are shared by the whole process, so they are freed whenever the directories
 * behind them change.
 */
#include "tests/stats/played_season.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/organization.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "season/season_units.h"
#include "season/stat_files.h"
#include "tests/support/file_bytes.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/served_game.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

namespace {

namespace fs = std::filesystem;

// Throwing also works in helpers that return a value, such as MakeSeason, where a fatal gtest
// assertion would not compile.
void Fail(const std::string& what) { throw std::runtime_error("played season: " + what); }

void Tally(const TBoxscoreSide& side, TBoxTally& t) {
  const auto& lines = side.TeamLine().Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    const TPlayerLineRec& r = lines.At(i)->Rec();
    // Batting counts are taken for slots 1 to 9 alone, while the pitching counts below are added
    // for every line. A pitcher who does not bat, in slot 0 say, thus still adds his outs and
    // runs.
    if (r.Slot() >= 1 && r.Slot() <= 9) {
      t.atBats += r.At(TPlayerLineRec::kAtBats);
      t.runs += r.At(TPlayerLineRec::kRuns);
      t.hits += r.At(TPlayerLineRec::kSingles) + r.At(TPlayerLineRec::kDoubles) +
                r.At(TPlayerLineRec::kTriples) + r.At(TPlayerLineRec::kHomeRuns);
      t.homeRuns += r.At(TPlayerLineRec::kHomeRuns);
      t.walks += r.At(TPlayerLineRec::kWalks);
    }
    t.outsPitched += r.At(TPlayerLineRec::kOutsPitched);
    t.runsAllowed += r.At(TPlayerLineRec::kRunsAllowed);
    t.earnedRuns += r.At(TPlayerLineRec::kEarnedRuns);
  }
}

void PlayOne(TOrganization& org, const TGameListItem& item, TPlayedSeason& season) {
  TSchedule& schedule = *org.Schedule();
  const std::int16_t home = item.homeId;
  const int day = item.day, g = item.gameOfDay;
  schedule.SetGameStatus(home, day, g, gsInProgress);
  moxal::TGameSetup setup;
  std::string error;
  if (!moxal::test::ServedGameSetup(org, item, 1994, setup, error)) Fail(error);
  moxal::TPlayedGame played;
  if (!moxal::PlayGame(setup, played, error)) Fail(error);
  const std::uint8_t status = played.result.Status();
  // ApplyGameResult receives just the schedule and the game's place in it, so the result, final
  // status and boxscore are stored before it is called.
  schedule.GameResult(home, day, g)->SetResultRec(played.result);
  schedule.SetGameStatus(home, day, g, status);
  if (!schedule.SaveBoxscore(home, day, g, BoxscoreBytes(*played.boxscore), error)) Fail(error);
  if (ApplyGameResult(schedule, home, day, g) != TApplyOutcome::applied) Fail("apply");
  if (CountsForWonLost(status)) {
    const bool visitorWon = played.result.Side(1).runs > played.result.Side(2).runs;
    season.teams[visitorWon ? item.visitorId : home].wins += 1;
    season.teams[visitorWon ? home : item.visitorId].losses += 1;
  }
  // Standing and statistics are tested separately because a status may count for one and not the
  // other. Side 1 is the visitor and side 2 the home team.
  if (CountsForStatistics(status)) {
    season.teams[item.visitorId].games += 1;
    season.teams[home].games += 1;
    Tally(*played.boxscore->Side(1), season.teams[item.visitorId]);
    Tally(*played.boxscore->Side(2), season.teams[home]);
  }
  ++season.gamesPlayed;
}

// Plays games until `season` counts `games`.
void PlayInto(TOrganization& org, int games, TPlayedSeason& season) {
  TSchedule& schedule = *org.Schedule();
  while (season.gamesPlayed < games) {
    const std::int16_t day = schedule.CurrentDay();
    for (;;) {
      // The list is fetched again after each pass, so the day ends when no unplayed game is left
      // on it. When the target is reached part way through, the day is not advanced and its other
      // games stay unplayed.
      std::unique_ptr<TGameList> list = schedule.GamesOfDay(day, 1u << gsUnplayed, 0xFF);
      if (list->Count() == 0 || season.gamesPlayed == games) break;
      for (const TGameListItem* item : *list) {
        if (season.gamesPlayed == games) break;
        PlayOne(org, *item, season);
      }
    }
    if (season.gamesPlayed == games) break;
    schedule.NextDay();
  }
}

TOrganization* FindOrg(std::uint16_t diskNumber) {
  TDataDisk* disk = DataDisks()->Search(diskNumber);
  TOrganizationList* orgs = disk != nullptr ? disk->Organizations() : nullptr;
  return orgs != nullptr ? orgs->Search(1) : nullptr;
}

TPlayedSeason MakeSeason(int games) {
  TPlayedSeason season;
  // The process id and the game count keep runs in parallel and seasons of different length in
  // separate directories.
  season.root = fs::temp_directory_path() / ("kt-played-season-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(games));
  fs::remove_all(season.root);
  fs::create_directories(season.root / "windows");
  fs::create_directories(season.root / "install");
  const char* oldWinDir = std::getenv("KT_WINDIR");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  // Unset and empty are treated alike when it is restored.
  const std::string saved = oldWinDir ? oldWinDir : "";
  setenv("KT_WINDIR", (season.root / "windows").c_str(), 1);
  ModelUnitsInit();
  OrganizationUnitInit();
  StatFilesUnitInit();
  ApplyGameUnitInit();
  FreeDataDisks();
  WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (season.root / "install").c_str(),
                            kIniFileName);
  std::string error;
  if (!WriteSampleSeason(MakeSampleSeason(TSampleOptions{}), season.root / "sample", error))
    Fail(error);
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(season.root / "sample");
  const TInstallResult installed = installer.Install(source.name, source.title);
  if (!installed.ok) Fail(installed.error);
  season.diskNumber = installed.number;
  TOrganization* org = FindOrg(season.diskNumber);
  if (org == nullptr) Fail("no organization");
  PlayInto(*org, games, season);
  // The disks are freed before anyone copies the files and while KT_WINDIR still points at this
  // season.
  FreeDataDisks();
  if (saved.empty())
    unsetenv("KT_WINDIR");
  else
    setenv("KT_WINDIR", saved.c_str(), 1);
  return season;
}

// Removes the season directories when the process ends. The error_code form keeps a failed removal
// from throwing out of the destructor.
struct TSeasonStore {
  std::map<int, TPlayedSeason> seasons;
  ~TSeasonStore() {
    std::error_code ec;
    for (auto& [games, season] : seasons) fs::remove_all(season.root, ec);
  }
};

}  // namespace

void PlayGames(TOrganization& org, int games) {
  TPlayedSeason season;
  PlayInto(org, games, season);
}

const TPlayedSeason& PlayedSeason(int games) {
  static TSeasonStore store;
  auto it = store.seasons.find(games);
  // References handed out earlier stay valid, since a map does not move its elements when another
  // is added.
  if (it == store.seasons.end()) it = store.seasons.emplace(games, MakeSeason(games)).first;
  return it->second;
}

void PlayedSeasonTest::SetUp() {
  season_ = &PlayedSeason(Games());
  TempDirTest::SetUp();
  FreeDataDisks();
  fs::copy(season_->root / "install", dir() / "install", fs::copy_options::recursive);
  fs::copy(season_->root / "windows", winDir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The copied settings still name the shared install directory, so without this line a test would
  // write into the season that later tests copy.
  WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (dir() / "install").c_str(),
                            kIniFileName);
  ASSERT_NE(Org(), nullptr);
}

// The disks are let go before the base class clears up the directory they were opened from.
void PlayedSeasonTest::TearDown() {
  FreeDataDisks();
  TempDirTest::TearDown();
}

// Looked up on each call, because a pointer kept from before FreeDataDisks would no longer be
// valid.
TOrganization* PlayedSeasonTest::Org() const { return FindOrg(season_->diskNumber); }

std::map<std::string, std::string> PlayedSeasonTest::SeasonFiles() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir() / "install"))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), dir()).string()] = ReadFileBytes(entry.path());
  return files;
}

}  // namespace kt::test
