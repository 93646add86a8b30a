// Applying a whole season: 30 teams, 162 games each (2,430 games), every
// game with a complete boxscore, applied one by one as the league program
// does (statistics files, player status file, SCHEDULE.ORG and ORG.DAT in
// one commit a game), in the order of the season, so that the schedule grows
// as it does. Reported on wall time: games per second, the mean of the first
// 100 and the last 100 games, one game against one durable flush of 11 KB on
// the same disk, and the flushes (fdatasync and fsync) a game makes; with 25
// and with 100 players a team (the players of a team take turns in its
// lineups, so the statistics files hold four times the records).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/named_list.h"
#include "data/organization.h"
#include "data/player_rec.h"
#include "data/team.h"
#include "platform/profile.h"
#include "platform/raw_file.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/condition_model.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/stat_files.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

constexpr int kTeams = 30;
constexpr int kDays = 162;
constexpr std::uint16_t kDiskNumber = 91;
const char* const kDiskName = "BENCH";

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Players of team t (0-based), position i (0-based): the first five of
// every ten pitch.
std::uint16_t PlayerNumber(int team, int i, int perTeam) {
  return static_cast<std::uint16_t>(team * perTeam + i + 1);
}

class Season {
 public:
  explicit Season(int playersPerTeam) : perTeam_(playersPerTeam) {
    root_ = fs::temp_directory_path() / ("kt-apply-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "windows");
    setenv("KT_WINDIR", (root_ / "windows").c_str(), 1);
    FreeDataDisks();
    WritePlayers();
    BuildOrganization();
    BuildSchedule();
  }
  ~Season() {
    FreeDataDisks();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Applies every game day by day; the number of games applied.
  // Applies every game day by day, as the final scores come in; moving to
  // the next day applies the games of that day whose results are in
  // already. The number of games applied.
  // The wall time per game of every day (its games are applied one by one,
  // some by moving on to the day), in the order played, and the flushes made
  // by all of them.
  std::vector<double> gameSeconds;
  std::int64_t flushes = 0;

  int ApplyAll(std::string& problem) {
    int applied = 0;
    TSchedule* schedule = org_->Schedule();
    gameSeconds.clear();
    const TSyncCounts before = SyncCounts();
    for (int day = 0; day < kDays; ++day) {
      const auto start = std::chrono::steady_clock::now();
      for (const auto& [home, visitor] : Pairs(day)) {
        const TApplyOutcome outcome = ApplyGameResult(*schedule, home, day, 1);
        if (outcome == TApplyOutcome::applied || outcome == TApplyOutcome::alreadyApplied) {
          ++applied;
        } else if (problem.empty()) {
          problem = "day " + std::to_string(day) + " game of team " + std::to_string(home) +
                    ": outcome " + std::to_string(static_cast<int>(outcome));
        }
      }
      schedule->NextDay();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const std::size_t games = Pairs(day).size();
      for (std::size_t i = 0; i < games; ++i) gameSeconds.push_back(seconds / static_cast<double>(games));
    }
    flushes = SyncCounts().Total() - before.Total();
    // What serialising the whole schedule costs at the end of the season.
    const auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (int i = 0; i < 10; ++i) bytes = schedule->StoredForm().size();
    storedFormSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 10;
    storedFormBytes = bytes;
    return applied;
  }
  double storedFormSeconds = 0;
  std::size_t storedFormBytes = 0;

  const fs::path& Root() const { return root_; }

 private:
  void WritePlayers() {
    const fs::path install = root_ / "install";
    const fs::path diskDir = install / (std::string(kDiskName) + ".WDD");
    fs::create_directories(diskDir);
    WritePrivateProfileString("COMMON", "InstallPath", install.c_str(), kIniFileName);
    TDiskEntry entry(kDiskNumber);
    entry.secondNumber = 1990;
    entry.title = "Bench Season";
    entry.dirName = kDiskName;
    if (!WriteDiskEntry(kIniFileName, entry)) throw std::runtime_error("registry");
    FreeInstalledDisks();

    std::string players, nstat, pstat;
    std::uint16_t pitchRecords = 0;
    for (int t = 0; t < kTeams; ++t)
      for (int i = 0; i < perTeam_; ++i) {
        const bool pitcher = i % 10 < 5;
        TPlayerRec r;
        r.lastName = "P" + std::to_string(PlayerNumber(t, i, perTeam_));
        r.firstName = "B";
        r.position = static_cast<std::int8_t>(pitcher ? 1 : 2 + i % 6);
        if (pitcher) {
          r.startGrade = i % 10 < 3 ? 8 : 0;
          r.reliefGrade = 6;
          r.startDurability = 1;
          r.reliefDurability = 1;
        } else {
          r.fielding[r.position - 1] = 5;
        }
        auto rec = r.ToBytes();
        players.append(reinterpret_cast<const char*>(rec.data()), rec.size());
        TNStatRec b;
        b.gamesPlayed = 140;
        b.atBats = 500;
        b.hits = 140;
        if (pitcher) {
          b.pitchRecord = ++pitchRecords;
          TPStatRec p;
          p.outsPitched = 500;
          p.earnedRuns = 60;
          auto pb = p.ToBytes();
          pstat.append(reinterpret_cast<const char*>(pb.data()), pb.size());
        }
        auto bb = b.ToBytes();
        nstat.append(reinterpret_cast<const char*>(bb.data()), bb.size());
      }
    WriteBytes(diskDir / "PLAYERS.DAT", players);
    WriteBytes(diskDir / "NSTAT.DAT", nstat);
    WriteBytes(diskDir / "PSTAT.DAT", pstat);
  }

  void BuildOrganization() {
    disk_ = DataDisks()->Search(kDiskNumber);
    if (disk_ == nullptr) throw std::runtime_error("bench disk not listed");
    org_ = disk_->NewOrganization("Bench League", "BL");
    TLeague* leagues[2] = {org_->AddLeague("American", "", "AL"), org_->AddLeague("National", "", "NL")};
    for (int t = 0; t < kTeams; ++t) {
      TTeam* team = org_->AddTeam(leagues[t % 2], "Team" + std::to_string(t), "City", "");
      ids_.push_back(team->Id());
      for (int i = 0; i < perTeam_ && i < kRosterLimit; ++i)
        team->AddPlayer(disk_->PlayerByNumber(PlayerNumber(t, i, perTeam_)));
    }
    disk_->SaveChanges();
  }

  // The day's fifteen games by the circle method: home, visitor ids.
  std::vector<std::pair<std::int16_t, std::int16_t>> Pairs(int day) const {
    std::vector<int> circle(kTeams);
    const int round = day % (kTeams - 1);
    circle[0] = 0;
    for (int i = 1; i < kTeams; ++i) circle[i] = 1 + (i - 1 + round) % (kTeams - 1);
    std::vector<std::pair<std::int16_t, std::int16_t>> pairs;
    for (int i = 0; i < kTeams / 2; ++i) {
      int a = circle[i], b = circle[kTeams - 1 - i];
      if ((day + i) % 2) std::swap(a, b);
      pairs.emplace_back(ids_[a], ids_[b]);
    }
    return pairs;
  }

  int TeamIndex(std::int16_t id) const {
    for (int t = 0; t < kTeams; ++t)
      if (ids_[t] == id) return t;
    return -1;
  }

  // Nine batters and two pitchers; the team's players take turns.
  std::unique_ptr<TBoxscoreSide> Side(std::int16_t id, int game, bool won, std::mt19937& rng,
                                      int& runs) {
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int t = TeamIndex(id);
    auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{kDiskName, org_->Number(), id});
    int batters = 0, pitchers = 0;
    for (int i = 0; i < perTeam_; ++i) (i % 10 < 5 ? pitchers : batters) += 1;
    auto batter = [&](int k) { return (k / 5) * 10 + 5 + k % 5; };  // the non-pitchers
    auto pitcher = [&](int k) { return (k / 5) * 10 + k % 5; };
    runs = 0;
    auto add = [&](int i, const TPlayerLineRec& r) {
      auto status = std::make_unique<TPlayerGameStatus>();
      status->state = psInLineup;
      side->AddPlayer(TBoxscorePlayerRef{true, kDiskName, PlayerNumber(t, i, perTeam_)}, nullptr,
                      std::move(status), std::make_unique<TPlayerLine>(0, r));
    };
    for (int slot = 1; slot <= 9; ++slot) {
      TPlayerLineRec r;
      r.SetSlot(static_cast<std::int8_t>(slot));
      r.SetPosition(static_cast<std::int8_t>(slot == 9 ? 10 : slot + 1));
      r.SetFlags(lfStarted);
      const int ab = roll(3, 5);
      r.Set(TPlayerLineRec::kAtBats, static_cast<std::uint8_t>(ab));
      r.Set(TPlayerLineRec::kSingles, static_cast<std::uint8_t>(roll(0, 2)));
      r.Set(TPlayerLineRec::kHomeRuns, static_cast<std::uint8_t>(roll(0, 1)));
      const int scored = roll(0, 1);
      runs += scored;
      r.Set(TPlayerLineRec::kRuns, static_cast<std::uint8_t>(scored));
      r.Set(TPlayerLineRec::kPutouts, static_cast<std::uint8_t>(roll(0, 5)));
      add(batter((game * 9 + slot) % batters), r);
    }
    TPlayerLineRec starter;
    starter.SetSlot(10);
    starter.SetPosition(1);
    starter.SetFlags(static_cast<std::uint16_t>(lfStarted | (won ? lfWin : lfLoss)));
    starter.Set(TPlayerLineRec::kOutsPitched, 21);
    starter.Set(TPlayerLineRec::kBattersFaced, 28);
    add(pitcher(game % std::min(5, pitchers)), starter);
    TPlayerLineRec reliever;
    reliever.SetSlot(10);
    reliever.SetPosition(1);
    reliever.SetFlags(static_cast<std::uint16_t>(lfEntered | (won ? lfSave : 0)));
    reliever.Set(TPlayerLineRec::kOutsPitched, 6);
    add(pitcher(5 + game % std::max(1, pitchers - 5)), reliever);
    return side;
  }

  void BuildSchedule() {
    TSchedule* schedule = org_->Schedule();
    TScheduleSettings settings = schedule->Settings();
    settings.SetSeasonLength(kDays + 1);
    settings.SetInjuryRules(irFatigueOnly);
    schedule->ApplySettings(settings);
    for (int day = 0; day < kDays; ++day)
      for (const auto& [home, visitor] : Pairs(day)) schedule->AddGame(day, home, visitor, gkNight);
    std::mt19937 rng(7);
    for (int day = 0; day < kDays; ++day)
      for (const auto& [home, visitor] : Pairs(day)) {
        auto box = std::make_unique<TBoxscore>();
        box->SetRules(TRules::InitDefault());
        for (int i = 0; i < 9; ++i) box->AddInning(std::make_unique<TInningLine>());
        int homeRuns = 0, visitorRuns = 0;
        const bool homeWins = (rng() & 1) != 0;
        box->SetSide(1, Side(visitor, day, !homeWins, rng, visitorRuns));
        box->SetSide(2, Side(home, day, homeWins, rng, homeRuns));
        // The flags decide the winner; the runs follow them.
        box->Side(homeWins ? 2 : 1)->TeamLine().SetTotals(
            static_cast<std::uint16_t>(std::max(homeRuns, visitorRuns) + 1), 9, 0);
        box->Side(homeWins ? 1 : 2)->TeamLine().SetTotals(
            static_cast<std::uint16_t>(std::min(homeRuns, visitorRuns)), 7, 1);
        std::string error;
        if (!schedule->SaveBoxscore(home, day, 1, BoxscoreBytes(*box), error))
          throw std::runtime_error(error);
        schedule->SetGameStatus(home, day, 1, gsRegulation);
        TGameResultRec rec;
        rec.SetStatus(gsRegulation);
        rec.SetKind(gkNight);
        rec.SetGameOfDay(1);
        schedule->GameResult(home, day, 1)->SetResultRec(rec);
      }
    disk_->SaveChanges();
  }

  int perTeam_;
  fs::path root_;
  TDataDisk* disk_ = nullptr;
  TOrganization* org_ = nullptr;
  std::vector<std::int16_t> ids_;
};

// One durable flush of `bytes` bytes on the disk of `dir`: appended to a log
// file and synced, the median of 50.
double DurableFlushSeconds(const fs::path& dir, std::size_t bytes) {
  const std::string path = (dir / "FLUSH.LOG").string();
  TRawFile f;
  if (f.Open(path, TRawFile::kCreate) != 0) return 0;
  std::vector<std::uint8_t> data(bytes, 0x5A);
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f.WriteAt(static_cast<std::int64_t>(i * bytes), data.data(), data.size());
    f.Sync();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  f.Close();
  RawRemove(path);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void StartUp() {
  static bool done = false;
  if (done) return;
  done = true;
  DataModelUnitInit();
  OrganizationUnitInit();
  NamedListUnitInit();
  RulesUnitInit();
  ManagerUnitInit();
  ScheduleUnitInit();
  PlayerGameStatusUnitInit();
  BoxscoreUnitInit();
  BoxscoreLinesUnitInit();
  StatFilesUnitInit();
  PlayerStatusUnitInit();
  ApplyGameUnitInit();
}

void BM_ApplySeason(benchmark::State& state) {
  StartUp();
  const int perTeam = static_cast<int>(state.range(0));
  std::int64_t games = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto season = std::make_unique<Season>(perTeam);
    state.ResumeTiming();
    std::string problem;
    const int applied = season->ApplyAll(problem);
    state.PauseTiming();
    games += applied;
    if (applied != kTeams * kDays / 2) {
      state.SkipWithError(("not every game was applied: " + problem).c_str());
      break;
    }
    const std::vector<double>& t = season->gameSeconds;
    auto mean = [&t](std::size_t from, std::size_t to) {
      double sum = 0;
      for (std::size_t i = from; i < to; ++i) sum += t[i];
      return sum / static_cast<double>(to - from);
    };
    const double first = mean(0, 100), last = mean(t.size() - 100, t.size());
    const double all = mean(0, t.size());
    const double flush = DurableFlushSeconds(season->Root(), 11 * 1024);
    state.counters["ms/game"] = all * 1000;
    state.counters["first100_ms"] = first * 1000;
    state.counters["last100_ms"] = last * 1000;
    state.counters["last/first"] = last / first;
    state.counters["flush_ms"] = flush * 1000;
    state.counters["game/flush"] = all / flush;
    state.counters["schedule_ms"] = season->storedFormSeconds * 1000;
    state.counters["schedule_KB"] = static_cast<double>(season->storedFormBytes) / 1024;
    state.counters["flushes/game"] =
        static_cast<double>(season->flushes) / static_cast<double>(applied);
    season.reset();
    state.ResumeTiming();
  }
  state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["players"] = kTeams * perTeam;
}
BENCHMARK(BM_ApplySeason)->Arg(25)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kt

BENCHMARK_MAIN();
