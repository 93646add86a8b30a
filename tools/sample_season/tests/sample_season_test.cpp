/*
 * Checks a generated sample season mainly through the files it leaves on disk. The fixture
 * generates the default season and writes it once into a temporary directory, which the tests then
 * only read. Record files are loaded into vectors linked by position: player number n is element n
 * - 1 in both the player and the batting list, and a pitcher's batting record points on to a
 * pitching record. Rosters, lineups and the schedule lead to players through the same one-based
 * numbers. The last test builds seasons of other years in memory alone.
 */
#include "tools/sample_season/sample_season.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/install_records.h"
#include "data/player.h"
#include "data/player_file.h"
#include "data/player_stats.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/sample_season/tests/schedule_file_reader.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Steps through the file one whole record at a time. Leftover bytes shorter than a record are
// dropped without notice, so a file of two and a half records yields two; exact lengths are
// checked separately with file_size.
template <class Rec>
std::vector<Rec> ReadRecords(const fs::path& path) {
  const std::string bytes = test::ReadFileBytes(path);
  std::vector<Rec> out;
  for (std::size_t at = 0; at + Rec::kSize <= bytes.size(); at += Rec::kSize)
    out.push_back(Rec::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  return out;
}

// The default sample season, written once for the whole suite.
class SampleSeasonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp_ = new test::TempDir();
    season_ = new TSampleSeason(MakeSampleSeason(TSampleOptions{}));
    std::string error;
    ASSERT_TRUE(WriteSampleSeason(*season_, Dir(), error)) << error;
  }
  static void TearDownTestSuite() {
    delete season_;
    delete tmp_;
  }
  static fs::path Dir() { return tmp_->path() / "sample"; }
  static fs::path File(const std::string& base) { return Dir() / (base + ".S94"); }

  static std::vector<TPlayerRec> Players() { return ReadRecords<TPlayerRec>(File("PLAYERS")); }
  static std::vector<TNStatRec> Batting() { return ReadRecords<TNStatRec>(File("NSTAT")); }
  static std::vector<TPStatRec> Pitching() { return ReadRecords<TPStatRec>(File("PSTAT")); }
  static std::vector<TTrecsRecord> Teams() { return ReadRecords<TTrecsRecord>(File("TRECS")); }
  static std::vector<TLrecsRecord> Leagues() { return ReadRecords<TLrecsRecord>(File("LRECS")); }

  static test::TempDir* tmp_;
  static TSampleSeason* season_;
};

// GoogleTest makes a new fixture object for each test, so whatever the tests share has to be
// static.
test::TempDir* SampleSeasonTest::tmp_ = nullptr;
TSampleSeason* SampleSeasonTest::season_ = nullptr;

// Writes the default season a second time and one with seed 2, then compares both with the
// fixture's copy by file name. The loop visits only the fixture's files; the count at the end
// makes sure it visited them at all.
TEST_F(SampleSeasonTest, SameSeedGivesTheSameFilesAnotherSeedOthers) {
  test::TempDir other;
  std::string error;
  ASSERT_TRUE(WriteSampleSeason(MakeSampleSeason(TSampleOptions{}), other.path() / "a", error)) << error;
  TSampleOptions seed2;
  seed2.seed = 2;
  ASSERT_TRUE(WriteSampleSeason(MakeSampleSeason(seed2), other.path() / "b", error)) << error;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    const std::string name = entry.path().filename().string();
    ++files;
    EXPECT_TRUE(test::ReadFileBytes(entry.path()) == test::ReadFileBytes(other.path() / "a" / name)) << name;
    // Only the year and the league set-up do not depend on the seed.
    const bool seeded = name != "YEAR.DAT" && name != "LRECS.S94";
    // S94.INI counts as seeded as well: it carries checksums of the player and statistics files,
    // which change with the seed.
    if (seeded) { EXPECT_TRUE(test::ReadFileBytes(entry.path()) != test::ReadFileBytes(other.path() / "b" / name)) << name; }
  }
  // Five record files with the .S94 extension, plus S94.INI, YEAR.DAT and SCHEDULE.001.
  EXPECT_EQ(files, 8);
}

TEST_F(SampleSeasonTest, EveryFileHasTheSizeOfItsRecords) {
  const std::size_t players = season_->players.size();
  std::size_t pitchers = 0;
  for (const TNStatRec& s : Batting()) pitchers += s.pitchRecord != 0;
  struct Case {
    const char* file;
    std::size_t recordSize;
    std::size_t count;
  };
  const Case cases[] = {{"PLAYERS", TPlayerRec::kSize, players},  {"NSTAT", TNStatRec::kSize, players},
                        {"PSTAT", TPStatRec::kSize, pitchers},    {"LRECS", TLrecsRecord::kSize, 1},
                        {"TRECS", TTrecsRecord::kSize, 28}};
  for (const Case& c : cases) EXPECT_EQ(fs::file_size(File(c.file)), c.recordSize * c.count) << c.file;
  EXPECT_GE(players, 28u * 26u);
  // Strictly more than 28 * 13 - 1 = 363 means at least 364 pitchers, thirteen for each of the 28
  // teams.
  EXPECT_GT(pitchers, 28u * 13u - 1);
  EXPECT_EQ(test::ReadFileBytes(Dir() / "YEAR.DAT"), "1994\r\n");
}

TEST_F(SampleSeasonTest, RegistryEntryMatchesTheFiles) {
  TSeasonYear year;
  ASSERT_TRUE(ReadSeasonYear(Dir(), year));
  EXPECT_EQ(year.code, "S94");

  TDiskRegistry registry((Dir() / "S94.INI").string(), false);
  ASSERT_EQ(registry.Count(), 1);
  const TDiskEntry& entry = registry.At(0);
  EXPECT_EQ(entry.secondNumber, 1994);
  EXPECT_LT(entry.number, 32768);  // numbers from 32768 up are for disks the user names
  EXPECT_EQ(entry.dirName, "SAMPLE94");
  EXPECT_EQ(entry.title, "1994 Sample Season");
  ASSERT_TRUE(entry.hasDate);
  ASSERT_EQ(entry.fileCount, 3);
  std::set<std::string> names;
  for (int i = 0; i < entry.fileCount; ++i) {
    const TDiskFileEntry& file = entry.files[static_cast<std::size_t>(i)];
    names.insert(file.fileName);
    TDate date;
    std::int32_t checksum = 0;
    ASSERT_TRUE(FileChecksum(Dir() / file.fileName, date, checksum)) << file.fileName;
    EXPECT_TRUE(file.hasDate);
    EXPECT_EQ(file.date, date) << file.fileName;
    EXPECT_EQ(file.date, entry.date) << file.fileName;
    EXPECT_TRUE(file.hasChecksum);
    EXPECT_EQ(file.checksum, checksum) << file.fileName;
  }
  // With three entries, a file listed twice would leave only two names in the set and fail here.
  EXPECT_EQ(names, (std::set<std::string>{"PLAYERS.S94", "PSTAT.S94", "NSTAT.S94"}));
}

TEST_F(SampleSeasonTest, PlayersReadBackWithRatingsInRange) {
  auto disk = TDataDisk::Init("SAMPLE94");
  ASSERT_TRUE(disk);
  int dosCode = 0;
  auto playerFile = TPlayerFile::Open(File("PLAYERS").string(), TPlayerRec::kSize, dosCode);
  ASSERT_TRUE(playerFile) << dosCode;
  const std::vector<TNStatRec> batting = Batting();
  const std::vector<TPStatRec> pitching = Pitching();
  ASSERT_EQ(playerFile->RecordCount(), batting.size());

  std::set<std::string> fullNames;
  for (std::uint32_t i = 0; i < playerFile->RecordCount(); ++i) {
    std::uint8_t bytes[TPlayerRec::kSize];
    ASSERT_TRUE(playerFile->Read(i, bytes));
    const TPlayerRec rec = TPlayerRec::FromBytes(bytes);
    const auto player = TPlayer::Init(disk.get(), static_cast<std::uint16_t>(i + 1), rec);
    // Normalizing changes nothing: the stored ratings are already in range.
    EXPECT_EQ(player->Record(), rec) << "player " << i + 1;
    SCOPED_TRACE("player " + std::to_string(i + 1) + " " + rec.lastName + ", " + rec.firstName);
    EXPECT_TRUE(!rec.lastName.empty() && rec.lastName.size() <= 15 && !rec.firstName.empty() &&
                rec.firstName.size() <= 15);
    EXPECT_TRUE(fullNames.insert(rec.lastName + " " + rec.firstName).second);
    // Position 1 is a pitcher and 2 a catcher; 7 covers the whole outfield, because lineup
    // positions 7, 8 and 9 all use the rating stored under 7.
    EXPECT_TRUE(rec.position >= 1 && rec.position <= 7);
    EXPECT_TRUE(rec.injury >= 0 && rec.injury <= 5);
    EXPECT_TRUE(rec.bats >= 0 && rec.bats <= 2 && rec.throws >= 0 && rec.throws <= 2);
    EXPECT_TRUE(rec.stealAllowance >= 0 && rec.stealAllowance <= 8);
    EXPECT_TRUE(rec.platoonType >= 0 && rec.platoonType <= 3);
    EXPECT_GT(rec.FieldingAt(rec.position), 0);
    if (rec.position == 4) { EXPECT_TRUE(rec.FieldingAt(4) >= 5 && rec.FieldingAt(4) <= 9); }
    if (rec.position == 6) { EXPECT_TRUE(rec.FieldingAt(6) >= 6 && rec.FieldingAt(6) <= 10); }

    const TNStatRec& s = batting[i];
    EXPECT_LE(s.hits, s.atBats);
    EXPECT_LE(s.doubles + s.triples + s.homeRuns, s.hits);
    if (rec.position == 1) {
      EXPECT_GT(player->PitcherClass(), 0);
      EXPECT_TRUE(rec.startGrade >= 0 && rec.startGrade <= 30);
      EXPECT_TRUE(rec.startDurability >= 0 && rec.startDurability <= 4);
      if (rec.reliefGrade > 0) { EXPECT_TRUE(rec.reliefDurability >= 1 && rec.reliefDurability <= 3); }
      // Must hold before the lookup below: the number is one-based with 0 for no record, and 0 -
      // 1u would wrap to a huge index.
      ASSERT_TRUE(s.pitchRecord >= 1 && s.pitchRecord <= pitching.size());
      const TPStatRec& p = pitching[s.pitchRecord - 1u];
      EXPECT_GT(p.outsPitched, 0);
      EXPECT_LE(p.earnedRuns, p.runsAllowed);
      EXPECT_LE(p.gamesStarted, p.gamesPitched);
      EXPECT_GT(player->DurabilityValue(), 0);
    } else {
      EXPECT_EQ(s.pitchRecord, 0);
      EXPECT_EQ(player->PitcherKind(), 0);
      if (rec.position == 2) { EXPECT_TRUE(rec.catcherThrow >= -4 && rec.catcherThrow <= 6 && rec.passedBall <= 3); }
    }
  }
}

// Batting averages centre near .260 with a spread; the regulars hit for
// power and the pitchers keep earned run averages of a real league.
TEST_F(SampleSeasonTest, StatisticsLookLikeARealSeason) {
  const std::vector<TNStatRec> batting = Batting();
  const std::vector<TPStatRec> pitching = Pitching();
  const std::vector<TPlayerRec> players = Players();
  long atBats = 0, hits = 0, homeRuns = 0;
  std::vector<double> averages;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i].position == 1) continue;
    atBats += batting[i].atBats;
    hits += batting[i].hits;
    homeRuns += batting[i].homeRuns;
    // Only players with 400 at bats or more enter the spread; with few at bats an average swings
    // widely by chance and would blur it.
    if (batting[i].atBats >= 400) averages.push_back(TPlayerStats(1, batting[i], {}).BattingAverage());
  }
  const double average = static_cast<double>(hits) / atBats;
  EXPECT_NEAR(average, 0.260, 0.012);
  EXPECT_NEAR(static_cast<double>(homeRuns) / atBats, 0.027, 0.01);
  double sum = 0, squares = 0;
  for (double a : averages) {
    sum += a;
    squares += a * a;
  }
  const double mean = sum / averages.size();
  // Standard deviation as the root of the mean square less the squared mean. Averages of .240 and
  // .280 have mean .260 and mean square .0680; .0680 - .0676 = .0004, whose root is .020, inside
  // the limits below.
  const double spread = std::sqrt(squares / averages.size() - mean * mean);
  EXPECT_GT(averages.size(), 200u);
  EXPECT_GT(spread, 0.015);
  EXPECT_LT(spread, 0.040);

  long outs = 0, earned = 0;
  for (const TPStatRec& p : pitching) {
    outs += p.outsPitched;
    earned += p.earnedRuns;
  }
  // Earned runs per 27 outs, which is nine innings: 90 earned runs over 600 outs give 90 * 27 /
  // 600 = 4.05. The factor 27.0 also keeps the division from being done in integers.
  EXPECT_NEAR(earned * 27.0 / outs, 4.1, 0.5);
}

TEST_F(SampleSeasonTest, LeagueRecordDescribesTwoLeaguesWithDivisions) {
  const std::vector<TLrecsRecord> leagues = Leagues();
  ASSERT_EQ(leagues.size(), 1u);
  const TLrecsRecord& l = leagues[0];
  EXPECT_NE(l.flags, 0);
  EXPECT_EQ(l.leagueCount, 2);
  EXPECT_EQ(l.divisionCount, 6);
  EXPECT_EQ(l.teamCount, 28);
  std::set<int> records;
  std::map<int, int> perDivision;
  for (int t = 0; t < l.teamCount; ++t) {
    const auto& team = l.teams[static_cast<std::size_t>(t)];
    // Together with the range check on the next line this makes the 28 record numbers a
    // permutation of 1 to 28: none used twice, none left out.
    EXPECT_TRUE(records.insert(team.recordNumber).second);
    EXPECT_TRUE(team.recordNumber >= 1 && team.recordNumber <= 28);
    ASSERT_TRUE(team.divisionNumber >= 1 && team.divisionNumber <= 6);
    EXPECT_EQ(l.divisions[static_cast<std::size_t>(team.divisionNumber - 1)].leagueNumber, team.leagueNumber);
    EXPECT_EQ(team.wins + team.losses, 0);
    ++perDivision[team.divisionNumber];
  }
  // Divisions without teams do not appear in the map, but none can be missing: five divisions of
  // at most 5 hold 25 teams, fewer than 28. With six the split is four of 5 and two of 4.
  for (const auto& [division, count] : perDivision) EXPECT_TRUE(count == 4 || count == 5) << division;
}

// Follows two levels of one-based numbers: a lineup slot names a place on the team's roster, and
// that place names a player. The player numbers already seen are kept across teams, so a player on
// two rosters is caught.
TEST_F(SampleSeasonTest, EveryTeamHasAFullRosterAndCompleteLineups) {
  const std::vector<TPlayerRec> players = Players();
  const std::vector<TTrecsRecord> teams = Teams();
  std::set<std::uint16_t> rostered;
  std::set<std::string> cities;
  for (std::size_t t = 0; t < teams.size(); ++t) {
    const TTrecsRecord& team = teams[t];
    SCOPED_TRACE("team " + std::to_string(t + 1) + " " + team.city + " " + team.nickname);
    EXPECT_TRUE(cities.insert(team.city).second);
    int pitchers = 0;
    for (std::uint16_t number : team.roster) {
      ASSERT_TRUE(number >= 1 && number <= players.size());
      EXPECT_TRUE(rostered.insert(number).second) << "player " << number << " on two rosters";
      pitchers += players[number - 1u].position == 1;
    }
    EXPECT_EQ(pitchers, 13);

    int lineups = 0;
    for (const TTrecsRecord::Lineup& lineup : team.lineups) {
      if (lineup.name.empty()) continue;
      ++lineups;
      SCOPED_TRACE(lineup.name);
      // A filled tenth slot marks a lineup with a designated hitter. It then has ten players, with
      // the pitcher at index 9; otherwise nine, with the pitcher at index 8.
      const bool dh = lineup.slots[9].rosterPlace != 0;
      std::set<int> positions, places;
      for (std::size_t slot = 0; slot < (dh ? 10u : 9u); ++slot) {
        const auto& s = lineup.slots[slot];
        ASSERT_TRUE(s.rosterPlace >= 1 && s.rosterPlace <= 26);
        EXPECT_TRUE(places.insert(s.rosterPlace).second);
        positions.insert(s.position);
        const TPlayerRec& rec = players[team.roster[s.rosterPlace - 1u] - 1u];
        if (s.position == 1) {
          EXPECT_EQ(slot, dh ? 9u : 8u);
          EXPECT_GT(rec.startGrade, 0);
        } else if (s.position <= 9) {
          // Positions 7 to 9 share the outfield rating at 7, hence the min. Position 10, the
          // designated hitter, does not field and has no rating to check.
          EXPECT_GT(rec.FieldingAt(std::min<int>(s.position, 7)), 0) << "slot " << slot + 1;
        }
      }
      std::set<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9};
      if (dh) expected.insert(10);
      EXPECT_EQ(positions, expected);
    }
    EXPECT_EQ(lineups, 4);
  }
}

// Reads the schedule back, then checks it against the installed teams and against itself: first
// rotations and named lineups per team, then the games in file order, then each team's games in
// day order.
TEST_F(SampleSeasonTest, ScheduleGivesEveryTeam162GamesHalfAtHome) {
  test::TReadSchedule schedule;
  std::string why;
  ASSERT_TRUE(test::ReadScheduleFile(test::ReadFileBytes(Dir() / "SCHEDULE.001"), schedule, why)) << why;
  EXPECT_EQ(schedule.gamesPerTeam, 162);
  EXPECT_EQ(schedule.currentDay, 0);
  EXPECT_EQ(schedule.startDate, MakeDate(4, 4, 1994));
  ASSERT_EQ(schedule.teams.size(), 28u);

  const std::vector<TTrecsRecord> teams = Teams();
  const std::vector<TPlayerRec> players = Players();
  for (const test::TReadTeamSchedule& t : schedule.teams) {
    ASSERT_TRUE(t.teamId >= 1 && t.teamId <= 28);
    const bool dh = t.teamId <= 14;  // league 1 bats a designated hitter
    ASSERT_EQ(t.rotation.size(), 5u);
    for (const TScheduleLineup& starter : t.rotation) {
      EXPECT_EQ(starter.name, "$temp");
      const auto& slot = starter.slots[dh ? 9 : 8];
      EXPECT_EQ(slot.position, 1);
      ASSERT_TRUE(slot.player >= 1 && slot.player <= players.size());
      EXPECT_GT(players[slot.player - 1u].startGrade, 0);
    }
    ASSERT_EQ(t.vsRight.size(), 1u);
    ASSERT_EQ(t.vsLeft.size(), 1u);
    EXPECT_EQ(t.vsRight[0].name, dh ? kLineupVsRightDh : kLineupVsRight);
    EXPECT_EQ(t.vsLeft[0].name, dh ? kLineupVsLeftDh : kLineupVsLeft);
    // The named lineups stand for the team's installed lineups of that name.
    bool found = false;
    for (const TTrecsRecord::Lineup& lineup : teams[t.teamId - 1u].lineups) {
      if (lineup.name != t.vsRight[0].name) continue;
      found = true;
      for (std::size_t i = 0; i < 10; ++i) {
        const auto place = lineup.slots[i].rosterPlace;
        // The installed lineup holds roster places, the schedule's copy player numbers. Place 0 is
        // an empty slot and must come out as player 0, without a roster lookup.
        EXPECT_EQ(t.vsRight[0].slots[i].player, place ? teams[t.teamId - 1u].roster[place - 1u] : 0);
      }
    }
    // Without this, a team lacking a lineup of that name would pass with nothing compared.
    EXPECT_TRUE(found);
  }

  std::map<int, int> total, home, doubleheaders, number;
  // Pairs of team and day. Home team and visitor go into the same set, so a team cannot be at home
  // and away on one day. A doubleheader is a single entry with two games.
  std::set<std::pair<int, int>> busy;
  int previousTeam = 0, previousDay = -1;
  for (const test::TReadGame& g : schedule.games) {
    // Written team by team (the visitor's), day by day.
    EXPECT_TRUE(g.visitorId > previousTeam || (g.visitorId == previousTeam && g.day > previousDay));
    previousTeam = g.visitorId;
    previousDay = g.day;
    EXPECT_TRUE(g.day >= 0 && g.day < schedule.seasonLength);
    EXPECT_TRUE(g.kind >= 1 && g.kind <= 3);
    EXPECT_TRUE(busy.insert({g.homeId, g.day}).second);
    EXPECT_TRUE(busy.insert({g.visitorId, g.day}).second);
    EXPECT_EQ((g.homeId <= 14), (g.visitorId <= 14)) << "no inter-league games";
    const int count = g.kind == 3 ? 2 : 1;
    total[g.homeId] += count;
    total[g.visitorId] += count;
    home[g.homeId] += count;
    if (g.kind == 3) ++doubleheaders[g.homeId];
  }
  // The stored game numbers count each team's games from 0 in day order.
  std::map<int, std::map<int, std::pair<int, int>>> byTeam;  // team -> day -> (number, games)
  // A team's home games are scattered through the blocks of its visitors, so both sides are
  // gathered first and the inner map sorts them by day.
  for (const test::TReadGame& g : schedule.games) {
    byTeam[g.homeId][g.day] = {g.homeNumber, g.kind == 3 ? 2 : 1};
    byTeam[g.visitorId][g.day] = {g.visitorNumber, g.kind == 3 ? 2 : 1};
  }
  for (const auto& [team, days] : byTeam) {
    int next = 0;
    for (const auto& [day, entry] : days) {
      EXPECT_EQ(entry.first, next) << "team " << team << " day " << day;
      // A doubleheader uses up two numbers: if it starts at 4, the team's next game day starts at
      // 6.
      next += entry.second;
    }
  }
  int allDoubleheaders = 0;
  for (int team = 1; team <= 28; ++team) {
    EXPECT_EQ(total[team], 162) << "team " << team;
    EXPECT_EQ(home[team], 81) << "team " << team;
    allDoubleheaders += doubleheaders[team];
  }
  EXPECT_GT(allDoubleheaders, 10);
  EXPECT_TRUE(schedule.seasonLength >= 170 && schedule.seasonLength <= 190) << schedule.seasonLength;
}

TEST(SampleSeasonYearTest, SeasonCodeAndRuleFollowTheYear) {
  TSampleOptions options;
  // Before 1973, when the American League took up the designated hitter, no team may have one.
  options.year = 1972;
  const TSampleSeason season = MakeSampleSeason(options);
  EXPECT_EQ(season.code, "S72");
  EXPECT_EQ(season.dirName, "SAMPLE72");
  for (const TSampleTeam& team : season.teams) EXPECT_FALSE(team.designatedHitter);
  options.year = 2003;
  // The letter is S for 1972 and 1994 but T for 2003; the last two digits of the year follow it.
  EXPECT_EQ(MakeSampleSeason(options).code, "T03");
}

}  // namespace
}  // namespace kt
