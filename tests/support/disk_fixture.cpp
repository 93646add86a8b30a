/*
 * Writes a small data disk for tests and makes up the players to put on it. The squad functions
 * return records in memory; DiskFixture creates the directories, writes the settings that point to
 * them, and turns a squad into the three player files. A player's place in the vector is also the
 * place in PLAYERS.DAT and NSTAT.DAT, while PSTAT.DAT holds only those with pitching figures.
 * Global disk state is freed on construction and destruction, so a fixture must outlive any use of
 * its loaded disk.
 */
#include "tests/support/disk_fixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "platform/profile.h"

namespace kt::test {

TPlayerRec MakePlayerRec(std::string lastName, std::string firstName, int position, int bats,
                         int throws, int fielding) {
  TPlayerRec r;
  r.lastName = std::move(lastName);
  r.firstName = std::move(firstName);
  r.position = static_cast<std::int8_t>(position);
  r.bats = static_cast<std::int8_t>(bats);
  r.throws = static_cast<std::int8_t>(throws);
  // The rating for position p is kept at p - 1, so a second baseman (4) gets fielding[3]. For a
  // position outside 1 to 7 the rating is dropped instead of being written outside those seven
  // slots.
  if (position >= 1 && position <= 7) r.fielding[position - 1] = static_cast<std::int8_t>(fielding);
  return r;
}

namespace {

TNStatRec Batting(int games, int atBats, int hits, int doubles, int homeRuns, int walks) {
  TNStatRec s;
  s.gamesPlayed = static_cast<std::uint16_t>(games);
  s.atBats = static_cast<std::uint16_t>(atBats);
  s.hits = static_cast<std::uint16_t>(hits);
  s.doubles = static_cast<std::uint8_t>(doubles);
  s.homeRuns = static_cast<std::uint8_t>(homeRuns);
  s.walks = static_cast<std::uint16_t>(walks);
  return s;
}

TPStatRec Pitching(int outs, int earnedRuns, int wins, int losses) {
  TPStatRec p;
  p.outsPitched = static_cast<std::uint16_t>(outs);
  p.earnedRuns = static_cast<std::uint16_t>(earnedRuns);
  // Runs allowed are derived as three more than the earned runs, 80 giving 83, so a test that
  // mixes up the two fields sees a different number.
  p.runsAllowed = static_cast<std::uint16_t>(earnedRuns + 3);
  p.wins = static_cast<std::uint8_t>(wins);
  p.losses = static_cast<std::uint8_t>(losses);
  return p;
}

}  // namespace

std::vector<FixturePlayer> GeneratedSquad(int count) {
  std::vector<FixturePlayer> players;
  static const int kPositions[] = {2, 3, 4, 5, 6, 7, 1};
  for (int i = 1; i <= count; ++i) {
    // Three digits keep name order equal to number order up to 999; "P1000" would sort before
    // "P999".
    char name[16];
    std::snprintf(name, sizeof name, "P%03d", i);
    int pos = kPositions[(i - 1) % 7];
    // Even the pitchers get no pitching record here, so WritePlayers leaves PSTAT.DAT empty for
    // such a squad.
    FixturePlayer p{MakePlayerRec(name, "Al", pos, i % 3, 0, 5), {}, std::nullopt};
    if (pos == 1) p.rec.startGrade = 8;
    p.batting.atBats = static_cast<std::uint16_t>(100 + i);
    p.batting.hits = static_cast<std::uint16_t>(i % 50);
    players.push_back(p);
  }
  return players;
}

std::vector<FixturePlayer> SampleSquad() {
  std::vector<FixturePlayer> squad;
  auto add = [&](TPlayerRec rec, TNStatRec batting, std::optional<TPStatRec> pitching = {}) {
    squad.push_back({std::move(rec), batting, pitching});
  };
  // Each player below starts from a whole new record, so ratings set for the one before do not
  // carry over.
  TPlayerRec r;

  r = MakePlayerRec("Adams", "Carl", 2, 0, 0, 8);
  r.speed = 3;
  r.stealAllowance = 6;
  add(r, Batting(140, 500, 140, 25, 12, 50));

  r = MakePlayerRec("Baker", "Al", 3, 1, 1, 4);
  r.speed = 2;
  r.stealAllowance = 7;
  add(r, Batting(150, 550, 170, 30, 30, 70));

  r = MakePlayerRec("Cole", "Ed", 4, 2, 0, 9);
  r.speed = 15;
  r.stealAllowance = 0;
  r.stealSuccess = 14;
  add(r, Batting(155, 600, 165, 20, 5, 40));

  r = MakePlayerRec("Diaz", "Ray", 5, 0, 0, 5);
  r.speed = 8;
  r.stealAllowance = 3;
  add(r, Batting(130, 450, 110, 18, 15, 35));

  r = MakePlayerRec("Evans", "Tom", 6, 0, 0, 10);
  r.speed = 17;
  r.stealAllowance = 0;
  r.stealSuccess = 16;
  add(r, Batting(160, 620, 180, 28, 8, 45));

  r = MakePlayerRec("Frank", "Lou", 7, 1, 1, 2);
  r.reliefGrade = 4;
  r.speed = 12;
  r.stealAllowance = 1;
  add(r, Batting(120, 400, 104, 15, 10, 30));

  r = MakePlayerRec("Gray", "Sam", 1, 0, 0, 1);
  r.startGrade = 8;
  r.startDurability = 1;
  add(r, Batting(34, 70, 10, 1, 0, 3), Pitching(650, 80, 15, 9));

  r = MakePlayerRec("Hill", "Bo", 1, 1, 1, 2);
  r.startGrade = 10;
  r.startDurability = 2;
  r.reliefGrade = 6;
  r.reliefDurability = 2;
  add(r, Batting(33, 65, 8, 0, 0, 2), Pitching(700, 70, 18, 7));

  r = MakePlayerRec("Ives", "Jim", 1, 0, 2, 1);
  r.reliefGrade = 7;
  r.reliefDurability = 0;
  add(r, Batting(60, 5, 1, 0, 0, 0), Pitching(240, 20, 5, 4));

  // Games and a walk but no at-bats: the zero-divisor case for a batting average.
  r = MakePlayerRec("Jones", "Max", 7, 0, 0, 3);
  r.speed = 10;
  r.stealAllowance = 1;
  r.stealSuccess = 9;
  add(r, Batting(10, 0, 0, 0, 0, 1));
  return squad;
}

// diskDir_ is built from the dirName parameter before that is moved into dirName_, which relies on
// the order in which the members are declared.
DiskFixture::DiskFixture(std::filesystem::path installDir, std::string dirName,
                         std::uint16_t number, std::string title, std::uint16_t seasonYear)
    : installDir_(std::move(installDir)),
      diskDir_(installDir_ / (dirName + ".WDD")),
      dirName_(std::move(dirName)),
      number_(number),
      title_(std::move(title)),
      seasonYear_(seasonYear) {
  FreeDataDisks();
  std::filesystem::create_directories(diskDir_);
  SetInstallPath(installDir_);
  WriteRegistryEntry();
}

DiskFixture::~DiskFixture() { FreeDataDisks(); }

void DiskFixture::SetInstallPath(const std::filesystem::path& dir) {
  WritePrivateProfileString("COMMON", "InstallPath", dir.c_str(), kIniFileName);
}

void DiskFixture::WriteRegistryEntry() {
  TDiskEntry entry(number_);
  entry.secondNumber = seasonYear_;
  entry.title = title_;
  entry.dirName = dirName_;
  if (!WriteDiskEntry(kIniFileName, entry)) throw std::runtime_error("registry entry not written");
  // The cached list is dropped after the write, so that the next lookup can see the new entry.
  FreeInstalledDisks();
}

void DiskFixture::WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, as the failed stream stays failed through the
  // write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void DiskFixture::WritePlayers(const std::vector<FixturePlayer>& players) {
  std::string playersDat, nstatDat, pstatDat;
  std::uint16_t pitchRecords = 0;
  for (const FixturePlayer& p : players) {
    auto rec = p.rec.ToBytes();
    playersDat.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    // A copy, because the squad is const and any pitchRecord the caller left in it must be
    // replaced.
    TNStatRec batting = p.batting;
    batting.pitchRecord = 0;
    if (p.pitching) {
      // Incremented before use, so the first pitching record is number 1 and 0 is left to mean
      // none.
      batting.pitchRecord = ++pitchRecords;
      auto pitch = p.pitching->ToBytes();
      pstatDat.append(reinterpret_cast<const char*>(pitch.data()), pitch.size());
    }
    auto bat = batting.ToBytes();
    nstatDat.append(reinterpret_cast<const char*>(bat.data()), bat.size());
  }
  WriteBytes(diskDir_ / "PLAYERS.DAT", playersDat);
  WriteBytes(diskDir_ / "NSTAT.DAT", nstatDat);
  WriteBytes(diskDir_ / "PSTAT.DAT", pstatDat);
}

}  // namespace kt::test
