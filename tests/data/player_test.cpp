/*
 * Tests players from raw bytes up to whole data disks. Byte arrays are mapped to records and back,
 * players built from records in memory answer rating queries, and batting and pitching figures are
 * computed, including cases where a divisor would be zero. The last part writes a sample squad to
 * a temporary directory and reads players, statistics and stored collections through a disk
 * object. Damaged files are read as well, and the fatal error must then name the file.
 */
#include "data/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>

#include "data/data_disk.h"
#include "data/player_collection.h"
#include "data/player_rec.h"
#include "data/player_stats.h"
#include "platform/fatal.h"
#include "platform/stream.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using test::DiskFixture;
using test::MakePlayerRec;

// Record layouts ---------------------------------------------------------------

TEST(PlayerRecTest, FieldsSitAtTheirOffsets) {
  // A name is a length byte followed by 15 characters, so the first name starts at 16. Arrays are
  // indexed from 0 but positions from 1: fielding at SS, position 6, is byte 48 + 5.
  std::uint8_t b[TPlayerRec::kSize] = {};
  b[0] = 5;
  std::memcpy(b + 1, "Smith", 5);
  b[16] = 3;
  std::memcpy(b + 17, "Bob", 3);
  b[33] = 9;            // start grade
  b[38] = 0x90;         // symbols
  b[42] = 1;            // throws
  b[45] = 0xFE;         // catcher throw -2
  b[46] = 6;            // position
  b[48 + 5] = 10;       // fielding at SS
  b[56] = 2;            // bats
  b[60] = 8;            // steal allowance
  b[62 + 35] = 31;      // card position 36
  b[145] = 0xAB;        // reserved tail is kept
  TPlayerRec r = TPlayerRec::FromBytes(b);
  EXPECT_EQ(r.lastName, "Smith");
  EXPECT_EQ(r.firstName, "Bob");
  EXPECT_EQ(r.startGrade, 9);
  EXPECT_EQ(r.symbols, 0x90);
  EXPECT_EQ(r.throws, 1);
  EXPECT_EQ(r.catcherThrow, -2);
  EXPECT_EQ(r.position, 6);
  EXPECT_EQ(r.FieldingAt(6), 10);
  EXPECT_EQ(r.bats, 2);
  EXPECT_EQ(r.stealAllowance, 8);
  EXPECT_EQ(r.cardResults[35], 31);
  // Writing the record back must give the same bytes, including byte 145, which none of the
  // expectations above covers.
  auto back = r.ToBytes();
  EXPECT_EQ(0, std::memcmp(back.data(), b, sizeof b));
}

TEST(PlayerRecTest, DamagedNameLengthIsCutToTheField) {
  std::uint8_t b[TPlayerRec::kSize] = {};
  // A length of 200 cannot fit the 15 characters of the field. Taken literally it would pull the
  // next field into the name, starting with the Q.
  b[0] = 200;
  std::memset(b + 1, 'x', 15);
  b[16] = 'Q';  // first byte of the next field is not part of the name
  EXPECT_EQ(TPlayerRec::FromBytes(b).lastName, std::string(15, 'x'));
}

TEST(PlayerRecTest, StatRecordsSitAtTheirOffsets) {
  std::uint8_t n[TNStatRec::kSize] = {};
  n[0] = 2;                // pitch record
  // Sixteen-bit counters are stored low byte first: 0x10 + 1 * 256 = 272 here, and 0xE8 + 3 * 256
  // = 1000 for the outs below.
  n[4] = 0x10, n[5] = 1;   // at-bats 272
  n[20] = 7;               // home runs
  n[30] = 4;               // errors
  TNStatRec ns = TNStatRec::FromBytes(n);
  EXPECT_EQ(ns.pitchRecord, 2);
  EXPECT_EQ(ns.atBats, 272);
  EXPECT_EQ(ns.homeRuns, 7);
  EXPECT_EQ(ns.errors, 4);
  EXPECT_EQ(0, std::memcmp(ns.ToBytes().data(), n, sizeof n));

  std::uint8_t p[TPStatRec::kSize] = {};
  p[0] = 0xE8, p[1] = 3;  // outs pitched 1000
  p[6] = 99;              // earned runs
  p[14] = 12;             // saves
  p[20] = 1;              // balks
  TPStatRec ps = TPStatRec::FromBytes(p);
  EXPECT_EQ(ps.outsPitched, 1000);
  EXPECT_EQ(ps.earnedRuns, 99);
  EXPECT_EQ(ps.saves, 12);
  EXPECT_EQ(ps.balks, 1);
  EXPECT_EQ(0, std::memcmp(ps.ToBytes().data(), p, sizeof p));
}

// Rating queries, on players of a disk object that reads no files -----------------

class PlayerRatingTest : public ::testing::Test {
 protected:
  std::unique_ptr<TPlayer> Make(const TPlayerRec& r) { return TPlayer::Init(disk_.get(), 1, r); }
  std::unique_ptr<TDataDisk> disk_ = TDataDisk::Init("S87");
};

TEST_F(PlayerRatingTest, NormalizeRecord) {
  struct Case {
    const char* name;
    int reliefGrade, reliefDurability, catcherThrow, passedBall;
    int wantDurability, wantThrow, wantPassed;
  };
  // The limits apply when a player is made from a record. With a relief grade, a relief durability
  // of 0 or 4 becomes 3; without one it stays 0. Catcher throw is held to -4..6 and passed ball to
  // 0..3.
  const Case cases[] = {
      {"relief durability 0 reads 3", 5, 0, 0, 0, 3, 0, 0},
      {"relief durability 4 reads 3", 5, 4, 0, 0, 3, 0, 0},
      {"relief durability 2 kept", 5, 2, 0, 0, 2, 0, 0},
      {"no relief grade keeps durability", 0, 0, 0, 0, 0, 0, 0},
      {"catcher throw 7 reads 6", 0, 1, 7, 1, 1, 6, 1},
      {"catcher throw -5 reads -4", 0, 1, -5, 1, 1, -4, 1},
      {"passed ball 5 reads 3", 0, 1, 0, 5, 1, 0, 3},
      {"passed ball -1 reads 0", 0, 1, 0, -1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    TPlayerRec r;
    r.reliefGrade = static_cast<std::int8_t>(c.reliefGrade);
    r.reliefDurability = static_cast<std::int8_t>(c.reliefDurability);
    r.catcherThrow = static_cast<std::int8_t>(c.catcherThrow);
    r.passedBall = static_cast<std::int8_t>(c.passedBall);
    auto p = Make(r);
    EXPECT_EQ(p->Record().reliefDurability, c.wantDurability) << c.name;
    EXPECT_EQ(p->Record().catcherThrow, c.wantThrow) << c.name;
    EXPECT_EQ(p->Record().passedBall, c.wantPassed) << c.name;
  }
  // A blank player is not normalized.
  EXPECT_EQ(TPlayer::InitBlank(disk_.get(), 3)->Record(), TPlayerRec{});
  EXPECT_EQ(TPlayer::Init(nullptr, 1, TPlayerRec{}), nullptr);
}

TEST_F(PlayerRatingTest, FieldingRating) {
  TPlayerRec outfielder = MakePlayerRec("O", "F", 7, 0, 0, 4);
  TPlayerRec shortstop = MakePlayerRec("S", "S", 6, 0, 0, 10);
  TPlayerRec second = MakePlayerRec("S", "B", 4, 0, 0, 9);
  TPlayerRec secondHigh = MakePlayerRec("S", "B", 4, 0, 0, 12);  // beyond the table
  TPlayerRec shortLow = MakePlayerRec("S", "S", 6, 0, 0, 3);     // below the table
  TPlayerRec third = MakePlayerRec("T", "B", 5, 0, 0, 0);
  struct Case {
    const char* name;
    const TPlayerRec* rec;
    int position;
    int want;
  };
  // At a position without a rating a default applies, and a good shortstop or second baseman gets
  // a bonus on top. SS 10 at third base: default 3 + 2 = 5; at second base 5 + 2 = 7. 2B 9 at
  // shortstop: 6 + 2 = 8, where the third baseman gets the bare 6. LF, CF and RF share one
  // outfield rating.
  const Case cases[] = {
      {"DH has no rating", &outfielder, 10, 0},
      {"LF uses OF", &outfielder, 7, 4},
      {"CF uses OF", &outfielder, 8, 4},
      {"RF uses OF", &outfielder, 9, 4},
      {"unrated 1B default", &outfielder, 3, 2},
      {"unrated C default", &outfielder, 2, 5},
      {"SS 10 at unrated 3B gets bonus 2", &shortstop, 5, 5},
      {"SS 10 at unrated 2B gets bonus 2", &shortstop, 4, 7},
      {"SS at own position", &shortstop, 6, 10},
      {"2B 9 at unrated SS gets bonus 2", &second, 6, 8},
      {"2B above the table takes its top", &secondHigh, 6, 8},
      {"SS below the table gets no bonus", &shortLow, 5, 3},
      {"3B primary gets no bonus at SS", &third, 6, 6},
      {"position 0 has no rating", &outfielder, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Make(*c.rec)->FieldingRating(c.position), c.want) << c.name;
}

TEST_F(PlayerRatingTest, PitcherQueries) {
  struct Case {
    const char* name;
    int position, startGrade, startDurability, reliefGrade, reliefDurability;
    int code, pitcherClass, kind;
    std::uint16_t flags;
    int durability;
  };
  // Class is 1 for a start grade, 2 for a relief grade and 3 for both. Kind is the same, but 0
  // when the position is not 1, as the outfielder with a relief grade shows. Bit 1 of the flags
  // stands for starting and bit 8 for relief, so both give 0x0102. Durability is -127 for a
  // starter outside the table and -32767 for a player who is no pitcher by position.
  const Case cases[] = {
      {"starter", 1, 8, 1, 0, 0, 1, 1, 1, 0x0002, 36},
      {"starter durability 4", 1, 8, 4, 0, 0, 1, 1, 1, 0x0002, 33},
      {"starter durability beyond the table", 1, 8, 5, 0, 0, 1, 1, 1, 0x0002, -127},
      {"starter negative durability", 1, 8, -1, 0, 0, 1, 1, 1, 0x0002, -127},
      {"reliever only", 1, 0, 0, 7, 1, 8, 2, 2, 0x0100, 18},
      {"reliever normalized to 3", 1, 0, 0, 7, 0, 8, 2, 2, 0x0100, 10},
      {"both grades", 1, 10, 2, 6, 2, 1, 3, 3, 0x0102, 14},
      {"outfielder with relief grade", 7, 0, 0, 4, 2, 7, 2, 0, 0x0100, -32767},
      {"no grades", 3, 0, 0, 0, 0, 3, 0, 0, 0, -32767},
  };
  for (const Case& c : cases) {
    TPlayerRec r;
    r.position = static_cast<std::int8_t>(c.position);
    r.startGrade = static_cast<std::int8_t>(c.startGrade);
    r.startDurability = static_cast<std::int8_t>(c.startDurability);
    r.reliefGrade = static_cast<std::int8_t>(c.reliefGrade);
    r.reliefDurability = static_cast<std::int8_t>(c.reliefDurability);
    auto p = Make(r);
    EXPECT_EQ(p->PositionCode(), c.code) << c.name;
    EXPECT_EQ(p->PitcherClass(), c.pitcherClass) << c.name;
    EXPECT_EQ(p->PitcherKind(), c.kind) << c.name;
    EXPECT_EQ(p->PositionFlags(), c.flags) << c.name;
    EXPECT_EQ(p->DurabilityValue(), c.durability) << c.name;
  }
}

TEST_F(PlayerRatingTest, FlagsMarkersAndCardResults) {
  TPlayerRec r = MakePlayerRec("U", "T", 4, 0, 0, 7);
  // A fielding slot sets the bit of its position number, one above its index: slots 3, 5 and 6
  // give bits 4, 6 and 7. Slot 0 would give bit 1, the starter flag, so it must be left out.
  r.fielding[0] = 3;  // the pitcher's own rating plays no part
  r.fielding[5] = 2;  // SS
  r.fielding[6] = 1;  // OF
  // 0x90 has bits 7 and 4 set. The marker text has a place for each of the upper four bits,
  // highest first: W, two blanks for bits 6 and 5, then Z.
  r.symbols = 0x90;
  r.cardResults[0] = 31;
  r.cardResults[35] = 31;
  r.cardResults[10] = 30;
  auto p = Make(r);
  EXPECT_EQ(p->PositionFlags(), (1u << 4) | (1u << 6) | (1u << 7));
  EXPECT_EQ(p->MarkerText(), "W  Z");
  EXPECT_EQ(p->MarkerText(2), "W ");
  EXPECT_EQ(p->CountResult31(), 2);
}

// Derived statistics -------------------------------------------------------------

TEST(PlayerStatsTest, DerivedFiguresAndTheirGuards) {
  // Total bases are 120 + 20 + 2 * 4 + 3 * 16 = 196. Times on base are 120 + 50 + 5 = 175; less 5
  // caught stealing this gives the factor 170 in runs created. Its divisor is 400 + 50 + 5 + 5 =
  // 460, and the outs made are 400 - 120 + 5 + 5 = 290.
  TNStatRec b;
  b.atBats = 400;
  b.hits = 120;
  b.doubles = 20;
  b.triples = 4;
  b.homeRuns = 16;
  b.walks = 50;
  b.hitByPitch = 5;
  b.sacrificeHits = 5;
  b.stolenBases = 10;
  b.caughtStealing = 5;
  TPStatRec p;
  p.outsPitched = 600;
  p.earnedRuns = 80;
  TPlayerStats s(1, b, p);
  EXPECT_EQ(s.TotalBases(), 120 + 20 + 8 + 48);
  EXPECT_DOUBLE_EQ(s.BattingAverage(), 0.3);
  EXPECT_DOUBLE_EQ(s.OnBase(), 175.0 / 455.0);
  EXPECT_DOUBLE_EQ(s.Slugging(), 196.0 / 400.0);
  EXPECT_DOUBLE_EQ(s.IsolatedPower(), 196.0 / 400.0 - 0.3);
  double rc = 170.0 * (196 + 0.26 * 55 + 0.52 * 15) / 460.0;
  EXPECT_DOUBLE_EQ(s.RunsCreated(), rc);
  EXPECT_DOUBLE_EQ(s.RunsCreatedPer27(), rc * 27.0 / 290.0);
  EXPECT_DOUBLE_EQ(s.EarnedRunAverage(), 80 * 27.0 / 600.0);

  struct Guard {
    const char* name;
    TNStatRec batting;
    TPStatRec pitching;
    double average, onBase, slugging, power, runsCreated, per27, era;
  };
  TNStatRec walksOnly;
  walksOnly.walks = 4;
  TNStatRec caughtOnly;  // caught stealing exceeds the times on base
  caughtOnly.atBats = 3;
  caughtOnly.hits = 1;
  caughtOnly.caughtStealing = 3;
  TNStatRec allHits;  // AB - H + SH + CS is 0
  allHits.atBats = 2;
  allHits.hits = 2;
  // A zero divisor gives 0, except for the earned run average, where no outs give 1000. Runs
  // created may be negative: one hit and three times caught gives (1 - 3) * 1 / 3 = -2/3, and over
  // 3 - 1 + 3 = 5 outs that is -3.6 per 27. The row without outs makes 2 runs but 0 per 27.
  const Guard guards[] = {
      {"nothing at all", {}, {}, 0, 0, 0, 0, 0, 0, 1000.0},
      {"walks without at-bats", walksOnly, {}, 0, 1.0, 0, 0, 4 * (0.26 * 4) / 4, 0, 1000.0},
      {"negative first factor", caughtOnly, {}, 1 / 3.0, 1 / 3.0, 1 / 3.0, 0,
       -2.0 * 1 / 3.0, -2.0 / 3.0 * 27 / 5, 1000.0},
      {"no outs made", allHits, {}, 1.0, 1.0, 1.0, 0, 2.0 * 2 / 2, 0, 1000.0},
  };
  for (const Guard& g : guards) {
    TPlayerStats t(2, g.batting, g.pitching);
    EXPECT_DOUBLE_EQ(t.BattingAverage(), g.average) << g.name;
    EXPECT_DOUBLE_EQ(t.OnBase(), g.onBase) << g.name;
    EXPECT_DOUBLE_EQ(t.Slugging(), g.slugging) << g.name;
    EXPECT_DOUBLE_EQ(t.IsolatedPower(), g.power) << g.name;
    EXPECT_DOUBLE_EQ(t.RunsCreated(), g.runsCreated) << g.name;
    EXPECT_DOUBLE_EQ(t.RunsCreatedPer27(), g.per27) << g.name;
    EXPECT_DOUBLE_EQ(t.EarnedRunAverage(), g.era) << g.name;
  }
}

TEST(PlayerStatsTest, SumsWrapAsSixteenBitCounters) {
  TNStatRec b;
  // 65535 + 1 wraps to 0 in sixteen bits, so the zero guard answers. In wider arithmetic on-base
  // would be 2 / 65536 and the test would fail.
  b.atBats = 65535;
  b.walks = 1;  // AB + BB wraps to 0
  b.hits = 1;
  TPlayerStats s(1, b, {});
  EXPECT_DOUBLE_EQ(s.OnBase(), 0.0);
  EXPECT_DOUBLE_EQ(s.RunsCreated(), 0.0);
}

// Players read from a data disk ---------------------------------------------------

class PlayerDiskTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fixture_ = std::make_unique<DiskFixture>(dir() / "install");
    fixture_->WriteSampleSquad();
    disk_ = TDataDisk::Init("S87");
    ASSERT_TRUE(disk_->LookupRegistryEntry());
  }
  void TearDown() override {
    disk_.reset();
    fixture_.reset();
    TempDirTest::TearDown();
  }
  // The code and message of the fatal error `action` raises.
  template <class F>
  std::pair<int, std::string> FatalOf(F action) {
    try {
      action();
    } catch (const FatalError& e) {
      return {e.code(), e.what()};
    }
    return {0, {}};
  }
  std::unique_ptr<DiskFixture> fixture_;
  std::unique_ptr<TDataDisk> disk_;
};

TEST_F(PlayerDiskTest, PlayersAreReadOnceInRecordOrder) {
  // The same pointer on the second call shows that the collection is kept. Numbers count from 1 in
  // file order, so the first record is player 1, and both 0 and 11 find nobody in a squad of ten.
  TPlayerCollection* players = disk_->Players();
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(players->Count(), 10);
  EXPECT_EQ(disk_->Players(), players);
  EXPECT_EQ(disk_->PlayerByNumber(1)->Record().lastName, "Adams");
  EXPECT_EQ(disk_->PlayerByNumber(1)->Number(), 1);
  EXPECT_EQ(disk_->PlayerByNumber(10)->Record().lastName, "Jones");
  EXPECT_EQ(disk_->PlayerByNumber(0), nullptr);
  EXPECT_EQ(disk_->PlayerByNumber(11), nullptr);
  EXPECT_EQ(disk_->PlayerByNumber(9)->Record().reliefDurability, 3);  // normalized
  EXPECT_EQ(FindPlayerInList(players, 4), disk_->PlayerByNumber(4));
  EXPECT_EQ(FindPlayerInList(players, 44), nullptr);
}

TEST_F(PlayerDiskTest, EmptyPlayerFileGivesNoPlayers) {
  // An empty file is a valid file with no records, unlike one that ends inside a record, which is
  // a fatal error.
  DiskFixture::WriteBytes(fixture_->DiskDir() / "PLAYERS.DAT", "");
  ASSERT_NE(disk_->Players(), nullptr);
  EXPECT_EQ(disk_->Players()->Count(), 0);
  EXPECT_EQ(disk_->PlayerByNumber(1), nullptr);
}

TEST_F(PlayerDiskTest, StatisticsComeFromBothFiles) {
  TPlayer* gray = disk_->PlayerByNumber(7);
  ASSERT_NE(gray->Stats(), nullptr);
  // Asking twice returns the same object. The request has also opened the statistics files, which
  // stay open until CloseStatFiles.
  EXPECT_EQ(gray->Stats(), gray->Stats());
  EXPECT_EQ(gray->Stats()->Pitching().outsPitched, 650);
  EXPECT_EQ(disk_->StatFiles(), TDataDisk::kStatOpen);
  TPlayer* jones = disk_->PlayerByNumber(10);
  // Player 10's pitching reads as an empty record, and no outs gives the average of 1000. Player 0
  // has no statistics object at all.
  EXPECT_EQ(jones->Stats()->Pitching(), TPStatRec{});
  EXPECT_DOUBLE_EQ(jones->Stats()->EarnedRunAverage(), 1000.0);
  EXPECT_DOUBLE_EQ(jones->Stats()->BattingAverage(), 0.0);
  EXPECT_EQ(disk_->PlayerStats(0), nullptr);
  disk_->CloseStatFiles();
  EXPECT_EQ(disk_->StatFiles(), TDataDisk::kStatClosed);
}

TEST_F(PlayerDiskTest, DamagedFilesEndInTheFileErrorReport) {
  namespace fs = std::filesystem;
  const fs::path d = fixture_->DiskDir();
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::function<void(TDataDisk&)> read;
    int code;
    const char* file;
  };
  auto truncate = [](const fs::path& p, std::uintmax_t size) { fs::resize_file(p, size); };
  // Code 2 goes with a missing file and 100 with one that is too short. The batting file cut to 5
  // records and 3 bytes fails even for player 1, whose own record is whole. The last row loads no
  // collection first: Reread goes to the file itself, which then holds 2 records, for player 5.
  const Case cases[] = {
      {"players file missing", [&] { fs::remove(d / "PLAYERS.DAT"); },
       [](TDataDisk& k) { k.Players(); }, 2, "PLAYERS.DAT"},
      {"players file ends in a partial record",
       [&] { truncate(d / "PLAYERS.DAT", 9 * TPlayerRec::kSize + 100); },
       [](TDataDisk& k) { k.Players(); }, 100, "PLAYERS.DAT"},
      {"batting file shorter than the players",
       [&] { truncate(d / "NSTAT.DAT", 5 * TNStatRec::kSize); },
       [](TDataDisk& k) { k.PlayerStats(8); }, 100, "NSTAT.DAT"},
      {"batting file ends in a partial record",
       [&] { truncate(d / "NSTAT.DAT", 5 * TNStatRec::kSize + 3); },
       [](TDataDisk& k) { k.PlayerStats(1); }, 100, "NSTAT.DAT"},
      {"pitching record beyond the pitching file",
       [&] { truncate(d / "PSTAT.DAT", 2 * TPStatRec::kSize); },
       [](TDataDisk& k) { k.PlayerStats(9); }, 100, "PSTAT.DAT"},
      {"pitching file missing", [&] { fs::remove(d / "PSTAT.DAT"); },
       [](TDataDisk& k) { k.PlayerStats(1); }, 2, "PSTAT.DAT"},
      {"reread of a player beyond the file",
       [&] { truncate(d / "PLAYERS.DAT", 2 * TPlayerRec::kSize); },
       [](TDataDisk& k) { TPlayer::InitBlank(&k, 5)->Reread(); }, 100, "PLAYERS.DAT"},
  };
  for (const Case& c : cases) {
    // Rewriting the squad undoes the previous row's damage. The disk object is new as well, since
    // one that already held the players would not go back to the damaged file.
    fixture_->WriteSampleSquad();
    auto disk = TDataDisk::Init("S87");
    ASSERT_TRUE(disk->LookupRegistryEntry());
    c.damage();
    auto [code, message] = FatalOf([&] { c.read(*disk); });
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_NE(message.find(c.file), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find("ErrCode="), std::string::npos) << c.name;
  }
}

TEST_F(PlayerDiskTest, FailedStatisticsOpenIsReportedAgain) {
  std::filesystem::remove(fixture_->DiskDir() / "NSTAT.DAT");
  // The failed state is remembered, yet a later open reports code 2 again and does not pass
  // silently.
  EXPECT_EQ(FatalOf([&] { disk_->PlayerStats(1); }).first, 2);
  EXPECT_EQ(disk_->StatFiles(), TDataDisk::kStatFailed);
  EXPECT_EQ(FatalOf([&] { disk_->OpenStatFiles(); }).first, 2);
}

TEST_F(PlayerDiskTest, RereadPlayerRecordsTakesTheStoredBytes) {
  TPlayerCollection mine(2, true);
  mine.Insert(TPlayer::InitBlank(disk_.get(), 9));
  mine.Insert(static_cast<TPlayer*>(nullptr));
  // Reread takes the stored bytes without the limits applied on normal reading: relief durability
  // is 0 here but 3 through PlayerByNumber. A nil item or a null collection still counts as
  // success.
  EXPECT_TRUE(disk_->RereadPlayerRecords(&mine));
  EXPECT_EQ(mine.At(0)->Record().lastName, "Ives");
  EXPECT_EQ(mine.At(0)->Record().reliefDurability, 0);  // not normalized
  EXPECT_TRUE(disk_->RereadPlayerRecords(nullptr));

  auto other = TDataDisk::Init("S88");  // number 0, not this disk's
  mine.Insert(TPlayer::InitBlank(other.get(), 1));
  mine.Insert(TPlayer::InitBlank(disk_.get(), 50));  // beyond the file
  // With a player of another disk and one beyond the file added, the result is false; no fatal
  // error is raised.
  EXPECT_FALSE(disk_->RereadPlayerRecords(&mine));
}

TEST_F(PlayerDiskTest, FilterPlayersByCodeAndPosition) {
  TPlayerCollection found(10, false);
  // Catchers (code 2) and relief-only pitchers (code 8).
  disk_->FilterPlayers(found, (1u << 2) | (1u << 8), 0);
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(found.At(0)->Number(), 1);
  EXPECT_EQ(found.At(1)->Number(), 9);
  // Every code, but only players with a relief grade.
  TPlayerCollection relievers(10, false);
  // Bit 8 means different things in the two masks. Among the codes it selects relief-only
  // pitchers, which is player 9 alone; among the position flags it selects a relief grade, which
  // adds outfielder 6 and starter 8.
  disk_->FilterPlayers(relievers, 0xFFFF, 1u << 8);
  ASSERT_EQ(relievers.Count(), 3);
  EXPECT_EQ(relievers.At(0)->Number(), 6);
  EXPECT_EQ(relievers.At(1)->Number(), 8);
  EXPECT_EQ(relievers.At(2)->Number(), 9);
}

TEST_F(PlayerDiskTest, StoredPlayerBelongsToTheStreamsDisk) {
  {
    // The stream holds a disk name, the number 3 and a zero word, but nothing of the player's
    // record or statistics. Those come from the files of the disk the stream was opened on.
    TDataDiskStream out(*disk_, "STORED", FileMode::Create, {});
    out.WriteText("OTHER");  // another disk's name is ignored
    out.WriteU16(3);
    out.WriteU16(0);
    out.Commit();
  }
  TDataDiskStream in(*disk_, "STORED", FileMode::Read, {});
  auto player = TPlayer::Load(in, true);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->DataDisk(), disk_.get());
  EXPECT_EQ(player->Number(), 3);
  EXPECT_EQ(player->Record().lastName, "Cole");
  EXPECT_EQ(player->Stats()->Batting().atBats, 600);
}

TEST_F(PlayerDiskTest, PlayerCollectionRoundTripKeepsNilItems) {
  TPlayerCollection shared(3, false);
  shared.Insert(disk_->PlayerByNumber(2));
  // A nil keeps its place in a plain collection, where a sorted player list moves it to the end.
  shared.Insert(static_cast<TPlayer*>(nullptr));
  shared.Insert(disk_->PlayerByNumber(8));
  {
    TDataDiskStream out(*disk_, "COLL", FileMode::Create, {});
    shared.Store(out);
    ASSERT_TRUE(out.Commit());
  }
  TDataDiskStream in(*disk_, "COLL", FileMode::Read, {});
  auto loaded = TPlayerCollection::Load(in);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(in.Ok());
  ASSERT_EQ(loaded->Count(), 3);
  // Loading builds new players, so the loaded collection must own them; the source merely pointed
  // at the disk's.
  EXPECT_TRUE(loaded->OwnsItems());
  EXPECT_EQ(loaded->At(0)->Record().lastName, "Baker");
  EXPECT_EQ(loaded->At(1), nullptr);
  EXPECT_EQ(loaded->At(2)->Record().lastName, "Hill");
  EXPECT_NE(loaded->At(2), disk_->PlayerByNumber(8));  // own copies
}

TEST_F(PlayerDiskTest, StoredPlayerNeedsAStreamThatKnowsDisks) {
  TMemoryStream s;
  // The name and number are valid; what fails is the memory stream, which cannot tell which disk a
  // player belongs to.
  s.WriteText("S87");
  s.WriteU16(1);
  s.Seek(0);
  EXPECT_EQ(FatalOf([&] { TPlayer::Load(s, false); }).first, 250);
}

TEST_F(PlayerDiskTest, BadTagInAStoredCollectionIsAGetError) {
  TMemoryStream bytes;
  // A count of 1 followed by the tag 77, which belongs to no known type, so the read fails on the
  // first item.
  bytes.WriteU16(1);
  bytes.WriteU16(77);
  DiskFixture::WriteBytes(fixture_->DiskDir() / "BADTAG.DAT", bytes.Data());
  TDataDiskStream in(*disk_, "BADTAG", FileMode::Read, {});
  auto [code, message] = FatalOf([&] { TPlayerCollection::Load(in); });
  EXPECT_EQ(code, 77);  // the tag is the error information
  EXPECT_NE(message.find("BADTAG.DAT"), std::string::npos);
}

}  // namespace
}  // namespace kt
