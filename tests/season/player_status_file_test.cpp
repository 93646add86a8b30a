// PLYROXT.DAT: creating, reading, writing, resetting and applying games,
// with every change kept in memory until a flush or a group commit.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_rec.h"
#include "platform/journal.h"
#include "platform/profile.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"
#include "season/player_status_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// The overrides return the public fields as they stand at the moment of the call, so a test can
// change the day or the directory after the status file object was made. AddTempFile only records
// its request; nothing is deleted.
class FakeHost : public TPlayerStatusHost {
 public:
  std::string DirPath() const override { return dir; }
  TPlayerCollection* Players() const override { return players; }
  void AddTempFile(std::uint8_t kind, std::string path) override {
    removals.emplace_back(kind, std::move(path));
  }
  int SeasonSegment() const override { return segment; }
  int InjuryRules() const override { return rules; }
  int RoleBaseGames() const override { return roleBaseGames; }
  int CurrentDay() const override { return day; }

  // Kept with a closing slash, because file names are appended to it as they are.
  std::string dir;
  TPlayerCollection* players = nullptr;
  std::vector<std::pair<std::uint8_t, std::string>> removals;
  int segment = 0;
  int rules = irFatigueOnly;
  int roleBaseGames = 162;
  int day = 10;
};

// Binary mode keeps record bytes from being translated, and the stream is a temporary, closed
// before the function returns, so the next line of a test can read the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Members are destroyed in reverse order of declaration: file_ goes before players_, disk_ and
// host_, whose pointers were handed out in SetUp. Keep that order when adding members.
class PlayerStatusFileTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    orgDir_ = dir() / "ORG00001";
    fs::create_directories(orgDir_);
    host_.dir = orgDir_.string() + "/";
    // The disk's real-season statistics: player 1 a regular, the others
    // without a game; no pitching records.
    WritePrivateProfileString("COMMON", "InstallPath", dir().c_str(), kIniFileName);
    fs::create_directories(dir() / "TESTDISK.WDD");
    std::string nstat;
    // Twelve batting records reach up to players 11 and 12, the pitchers of the boxscore test.
    for (int n = 1; n <= 12; ++n) {
      TNStatRec b;
      if (n == 1) {
        b.gamesPlayed = 150;
        b.atBats = 550;
        b.walks = 60;
        b.hits = 160;
      }
      auto bytes = b.ToBytes();
      nstat.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    WriteFile(dir() / "TESTDISK.WDD" / "NSTAT.DAT", nstat);
    WriteFile(dir() / "TESTDISK.WDD" / "PSTAT.DAT", "");
    disk_ = TDataDisk::Init("TESTDISK");
    players_ = std::make_unique<TPlayerCollection>(10, true);
    for (int n = 1; n <= 3; ++n) {
      TPlayerRec r;
      r.position = 6;
      // The injury value equals the player number, so an expected injuryRating of 2 also shows
      // that the record was made from player 2.
      r.injury = static_cast<std::int8_t>(n);
      players_->Insert(TPlayer::Init(disk_.get(), static_cast<std::uint16_t>(n), r));
    }
    host_.players = players_.get();
    // Init creates no file yet; the first test checks that before its first load.
    file_ = TPlayerStatusFile::Init(&host_);
  }

  // Player numbers start at 1 and collection positions at 0, so P(3) is item 2; only 1 to 3 exist.
  const TPlayer* P(int n) const { return players_->At(n - 1); }
  fs::path DataPath() const { return orgDir_ / "PLYROXT.DAT"; }
  // A second object on the same host knows only what has reached the disk, which is how the tests
  // tell a flushed change from a pending one.
  std::unique_ptr<TPlayerStatusFile> Reopened() { return TPlayerStatusFile::Init(&host_); }
  // A missing status is reported as a failure and replaced with a default record, so that the test
  // goes on instead of using a null pointer.
  TPlayerStatusRec Load(TPlayerStatusFile& f, int n, std::uint8_t kind) {
    auto status = f.LoadStatus(P(n), kind, false);
    EXPECT_TRUE(status);
    return status ? status->Record() : TPlayerStatusRec{};
  }

  // A batter who played (with a line) or not.
  TStatusGameEntry Entry(int n, bool played) {
    // The entry keeps a plain pointer to the status, so statuses_ owns it until the test ends.
    // Growing the vector moves the owners, not the statuses, and earlier entries stay valid.
    statuses_.push_back(std::make_unique<TPlayerGameStatus>());
    TConditionSummary s;
    s.role = prRegular;
    s.fatigue = fcReady;
    s.StoreIn(*statuses_.back());
    TStatusGameEntry e;
    e.player = P(n);
    e.status = statuses_.back().get();
    e.hasLine = played;
    // Set for a player without a line too; hasLine alone tells the two cases apart, and a played
    // game then yields a workload of 4.
    e.line.atBats = 4;
    return e;
  }

  fs::path orgDir_;
  FakeHost host_;
  std::unique_ptr<TDataDisk> disk_;
  std::unique_ptr<TPlayerCollection> players_;
  std::unique_ptr<TPlayerStatusFile> file_;
  std::vector<std::unique_ptr<TPlayerGameStatus>> statuses_;
};

TEST_F(PlayerStatusFileTest, FirstReadCreatesTheFileWithInitialRecords) {
  EXPECT_FALSE(fs::exists(DataPath()));
  const TPlayerStatusRec initial = Load(*file_, 2, skInitial);
  EXPECT_EQ(initial.kind, skInitial);
  EXPECT_EQ(initial.player, 2);
  EXPECT_EQ(initial.injuryRating, 2);
  EXPECT_EQ(initial.role, prPartTime);
  EXPECT_EQ(Load(*file_, 1, skInitial).role, prRegular);
  // The two answers differ here: the new records were written at creation, so nothing is pending,
  // yet the object still counts as modified.
  EXPECT_TRUE(file_->Modified());
  EXPECT_FALSE(file_->HasPendingChanges());
  EXPECT_EQ(file_->State(), TPlayerStatusFile::osNotTried);  // closed again
  EXPECT_TRUE(fs::exists(orgDir_ / "PLYROXT.I00"));
  // The header record and one initial record per player, on the disk already.
  const std::string bytes = test::ReadFileBytes(DataPath());
  ASSERT_EQ(bytes.size(), 4 * TPlayerStatusRec::kSize);
  const auto* rec1 = reinterpret_cast<const std::uint8_t*>(bytes.data()) + TPlayerStatusRec::kSize;
  EXPECT_EQ(rec1[2], skInitial);
  // Values are stored low byte first: 01 80 is 0x8001, or 32769 - 65536 = -32767 as a signed
  // 16-bit number, and FF 7F below is 0x7FFF = 32767.
  EXPECT_EQ(rec1[10], 0x01);  // maximum readiness -32767
  EXPECT_EQ(rec1[11], 0x80);
  EXPECT_EQ(rec1[23], 0xFF);  // days without a game 32767
  EXPECT_EQ(rec1[24], 0x7F);

  // A current status starts from the initial record.
  TPlayerStatusRec current = Load(*file_, 2, skCurrent);
  EXPECT_EQ(current.kind, skCurrent);
  // With the kind set back, one comparison covers the remaining fields.
  current.kind = skInitial;
  EXPECT_EQ(current, initial);
}

TEST_F(PlayerStatusFileTest, WrittenRecordsReadBackAfterReopening) {
  TPlayerStatusRec rec = Load(*file_, 1, skCurrent);
  rec.role = prUtility;
  rec.seasonFactor = 88;
  rec.playRating = 640;
  rec.lastGameDay = 9;
  rec.injuryKind = ikAccident;
  rec.injuryLength = 6;
  rec.availableDay = 16;
  rec.gamesToDate = 8;
  // Larger than 65535, so a 16-bit field would bring back 4464 instead.
  rec.workload = 70000;
  rec.fatigue = {1, 2, 3, 4, 5, 6, 7, 8};
  rec.rest = {8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_TRUE(file_->WriteStatus(rec));
  EXPECT_TRUE(file_->HasPendingChanges());
  rec.playRating = 650;  // rewritten in place
  // Same kind and player as the first write, so the record is replaced and the size check below
  // still finds one current record.
  EXPECT_TRUE(file_->WriteStatus(rec));
  EXPECT_TRUE(file_->Flush());
  EXPECT_FALSE(file_->Modified());
  EXPECT_FALSE(file_->HasPendingChanges());

  auto again = Reopened();
  EXPECT_EQ(Load(*again, 1, skCurrent), rec);
  EXPECT_EQ(Load(*again, 1, skInitial).role, prRegular);
  // Three initial records and one current record.
  const std::string bytes = test::ReadFileBytes(DataPath());
  ASSERT_EQ(bytes.size(), 5 * TPlayerStatusRec::kSize);
  const auto stored = TPlayerStatusRec::FromBytes(
      reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 * TPlayerStatusRec::kSize);
  EXPECT_EQ(stored, rec);
}

TEST_F(PlayerStatusFileTest, ResetCurrentKeepsInitialRecords) {
  const TPlayerStatusRec initial = Load(*file_, 3, skInitial);
  for (int n : {1, 3}) {
    TPlayerStatusRec rec = Load(*file_, n, skCurrent);
    rec.gamesToDate = 12;
    ASSERT_TRUE(file_->WriteStatus(rec));
  }
  ASSERT_TRUE(file_->Flush());
  file_->ResetCurrent();
  EXPECT_TRUE(file_->Modified());
  ASSERT_TRUE(file_->Flush());

  auto again = Reopened();
  // The stored current record is gone, so the load starts again from the initial one and its zero
  // games, not from the 12 written above.
  EXPECT_EQ(Load(*again, 3, skCurrent).gamesToDate, 0);
  EXPECT_EQ(Load(*again, 1, skCurrent).gamesToDate, 0);
  EXPECT_EQ(Load(*again, 3, skInitial), initial);
}

TEST_F(PlayerStatusFileTest, ApplyGameOnANewFileWritesOnlyCurrentRecords) {
  host_.day = 10;
  // No load comes first, so ApplyGame itself has to create the file.
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true), Entry(2, false)}));
  EXPECT_TRUE(file_->Modified());
  ASSERT_TRUE(file_->Flush());
  // No initial records: a file created while applying a game is not filled.
  EXPECT_EQ(test::ReadFileBytes(DataPath()).size(), 3 * TPlayerStatusRec::kSize);

  auto again = Reopened();
  const TPlayerStatusRec played = Load(*again, 1, skCurrent);
  EXPECT_EQ(played.gamesToDate, 1);
  EXPECT_EQ(played.lastGameDay, 10);
  EXPECT_EQ(played.workload, 4);
  const TPlayerStatusRec rested = Load(*again, 2, skCurrent);
  EXPECT_EQ(rested.gamesToDate, 0);
  EXPECT_EQ(rested.rest[7], 1);
  EXPECT_EQ(rested.daysWithoutGame, kNeverRested);
  // Player 3 is untouched; his initial status is computed.
  EXPECT_EQ(Load(*again, 3, skInitial).injuryRating, 3);
}

TEST_F(PlayerStatusFileTest, ApplyGameChangesNothingUnlessEveryPlayerCanBeUpdated) {
  // Gives player 1 a stored count of 1, so a half-applied game would show as 2 below.
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true)}));
  ASSERT_TRUE(file_->Flush());

  TStatusGameEntry noStatus = Entry(3, true);
  noStatus.status = nullptr;
  TStatusGameEntry noPlayer = Entry(2, true);
  noPlayer.player = nullptr;
  // The unusable entry comes last: updating one by one would already have changed players 1 and 2
  // by the time it is met.
  EXPECT_FALSE(file_->ApplyGame({Entry(1, true), Entry(2, true), noStatus}));
  EXPECT_FALSE(file_->ApplyGame({Entry(1, true), noPlayer}));
  EXPECT_FALSE(file_->HasPendingChanges());
  EXPECT_EQ(Load(*file_, 1, skCurrent).gamesToDate, 1);
  EXPECT_EQ(Load(*file_, 2, skCurrent).gamesToDate, 0);
}

TEST_F(PlayerStatusFileTest, PlayerListedTwiceContinuesFromHisFirstUpdate) {
  // The second update must build on the first, 0 to 1 to 2; starting both from the stored record
  // would end at 1.
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true), Entry(1, true)}));
  EXPECT_EQ(Load(*file_, 1, skCurrent).gamesToDate, 2);
}

TEST_F(PlayerStatusFileTest, GameLandsWithTheOtherFilesOfItsCommit) {
  ASSERT_TRUE(Load(*file_, 1, skInitial).player == 1);  // the file with its initial records
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true), Entry(2, true)}));
  // Only in memory so far.
  EXPECT_EQ(Load(*Reopened(), 1, skCurrent).gamesToDate, 0);

  {
    std::ofstream(orgDir_ / "SCHEDULE.$$$") << "schedule";
  }
  TFileTransaction txn(orgDir_.string());
  // FlushInto hands the changes to the transaction instead of writing them itself, so they land in
  // the same commit as the schedule.
  ASSERT_TRUE(file_->FlushInto(txn));
  txn.ReplaceFile((orgDir_ / "SCHEDULE.ORG").string(), (orgDir_ / "SCHEDULE.$$$").string());
  ASSERT_EQ(txn.Commit(), 0);
  EXPECT_FALSE(file_->HasPendingChanges());
  EXPECT_FALSE(file_->Modified());
  EXPECT_EQ(test::ReadFileBytes(orgDir_ / "SCHEDULE.ORG"), "schedule");
  auto again = Reopened();
  EXPECT_EQ(Load(*again, 1, skCurrent).gamesToDate, 1);
  EXPECT_EQ(Load(*again, 2, skCurrent).gamesToDate, 1);

  // Nothing pending: nothing added.
  TFileTransaction empty(orgDir_.string());
  EXPECT_TRUE(file_->FlushInto(empty));
  EXPECT_TRUE(empty.Empty());
}

TEST_F(PlayerStatusFileTest, DiscardChangesDropsAGameNotCommitted) {
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true)}));
  ASSERT_TRUE(file_->Flush());
  ASSERT_TRUE(file_->ApplyGame({Entry(1, true)}));
  EXPECT_EQ(Load(*file_, 1, skCurrent).gamesToDate, 2);
  file_->DiscardChanges();
  EXPECT_FALSE(file_->Modified());
  EXPECT_EQ(Load(*file_, 1, skCurrent).gamesToDate, 1);
}

TEST_F(PlayerStatusFileTest, CloseKeepsChangesThatAreNotFlushed) {
  TPlayerStatusRec rec = Load(*file_, 2, skCurrent);
  rec.gamesToDate = 5;
  ASSERT_TRUE(file_->WriteStatus(rec));
  // With changes pending the close is put off: the state stays open, the record can still be read,
  // and the flush below completes the close.
  file_->Close();
  EXPECT_EQ(file_->State(), TPlayerStatusFile::osOpen);
  EXPECT_EQ(Load(*file_, 2, skCurrent).gamesToDate, 5);
  ASSERT_TRUE(file_->Flush());
  EXPECT_EQ(file_->State(), TPlayerStatusFile::osNotTried);
  EXPECT_EQ(Load(*Reopened(), 2, skCurrent).gamesToDate, 5);
}

TEST_F(PlayerStatusFileTest, FileThatCannotBeHad) {
  // Without a directory the open fails, and the failure is remembered: the state stays failed
  // until Close sets it back to not tried.
  host_.dir.clear();
  EXPECT_EQ(file_->LoadStatus(P(1), skCurrent, true), nullptr);
  EXPECT_EQ(file_->State(), TPlayerStatusFile::osFailed);
  EXPECT_FALSE(file_->WriteStatus(TPlayerStatusRec{}));
  EXPECT_FALSE(file_->ApplyGame({Entry(1, true)}));
  file_->Close();
  EXPECT_EQ(file_->State(), TPlayerStatusFile::osNotTried);
  EXPECT_EQ(file_->LoadStatus(nullptr, skCurrent, true), nullptr);
}

TEST_F(PlayerStatusFileTest, DamagedFileIsNotEmptied) {
  {
    // Five bytes are less than one record, so this cannot be opened as a status file; it must not
    // be taken for a new one and overwritten either.
    std::ofstream(DataPath(), std::ios::binary) << "junk!";
  }
  EXPECT_EQ(file_->LoadStatus(P(1), skCurrent, true), nullptr);
  EXPECT_FALSE(file_->WriteStatus(TPlayerStatusRec{}));
  EXPECT_EQ(test::ReadFileBytes(DataPath()), "junk!");
}

TEST_F(PlayerStatusFileTest, DeleteQueuesTheFilesForTheNextSave) {
  DeletePlayerStatusFiles(*file_);
  ASSERT_EQ(host_.removals.size(), 1u);
  EXPECT_EQ(host_.removals[0].first, 1);
  // The pattern covers the index file PLYROXT.I00 along with the data file.
  EXPECT_EQ(host_.removals[0].second, host_.dir + "PLYROXT.*");
}

// Through a boxscore ----------------------------------------------------------

std::unique_ptr<TPlayerLine> Line(std::int8_t position, std::uint16_t flags, int battersFaced) {
  TPlayerLineRec r;
  r.SetPosition(position);
  r.SetSlot(position == 1 ? 9 : 1);
  r.SetFlags(flags);
  r.Set(TPlayerLineRec::kAtBats, 3);
  r.Set(TPlayerLineRec::kBattersFaced, static_cast<std::uint8_t>(battersFaced));
  return std::make_unique<TPlayerLine>(0, r);
}

TEST_F(PlayerStatusFileTest, ApplyGameReadsEachSideOfABoxscore) {
  auto box = std::make_unique<TBoxscore>();
  for (int s = 1; s <= 2; ++s) {
    auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"TESTDISK", 1, std::int16_t(s)});
    TPlayerRec pitcher;
    pitcher.position = 1;
    pitcher.startGrade = 8;
    auto status = std::make_unique<TPlayerGameStatus>();
    TConditionSummary summary;
    summary.role = prStarter;
    summary.fatigue = fcReady;
    summary.SetStartingReadiness(35);
    summary.StoreIn(*status);
    // Started as pitcher, then moved to first base.
    auto later = Line(3, 0, 24);
    // Both stints carry 3 at bats and 24 batters faced, so figures added up over stints would show
    // as 6 and 48 in the checks below.
    later->SetPrevious(Line(1, lfStarted, 24));
    side->AddPlayer({true, "TESTDISK", std::uint16_t(10 + s)},
                    TPlayer::Init(disk_.get(), std::uint16_t(10 + s), pitcher), std::move(status),
                    std::move(later));
    box->SetSide(s, std::move(side));
  }
  // Refused calls come before the good one, whose gamesToDate of 1 shows that they left nothing
  // behind.
  EXPECT_FALSE(file_->ApplyGame(box.get(), 0, 2));
  EXPECT_FALSE(file_->ApplyGame(nullptr, 1, 2));
  ASSERT_TRUE(file_->ApplyGame(box.get(), 1, 2));

  const TPlayer* p11 = box->Side(1)->Players().At(0);
  auto status = file_->LoadStatus(p11, skCurrent, true);
  ASSERT_TRUE(status);
  const TPlayerStatusRec& rec = status->Record();
  EXPECT_EQ(rec.role, prSpotStarter);  // no pitching record
  EXPECT_EQ(rec.gamesToDate, 1);
  EXPECT_EQ(rec.workload, 3);
  // His last position was first base; the starting role comes from the earlier stint.
  EXPECT_EQ(rec.lastPitchingRole, lpStarted);
  // Readiness 35 less 24 batters faced leaves 11.
  EXPECT_EQ(rec.lastReadiness, 35 - 24);
  EXPECT_EQ(rec.fatigue[7], 1);

  auto missing = std::make_unique<TBoxscore>();
  missing->SetSide(1, std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"TESTDISK", 1, 1}));
  EXPECT_FALSE(file_->ApplyGame(missing.get(), 1, 2));
}

// The figures come from the line itself, while pitching and the starting position are found by
// following its earlier stints.
TEST(GameAppearance, FromALineAndItsEarlierStints) {
  TPlayerLineRec first;
  first.SetPosition(1);
  first.SetFlags(lfStarted);
  TPlayerLineRec second;
  second.SetPosition(3);
  second.Set(TPlayerLineRec::kAtBats, 4);
  second.Set(TPlayerLineRec::kWalks, 1);
  second.Set(TPlayerLineRec::kHitByPitch, 1);
  second.Set(TPlayerLineRec::kOutsPitched, 21);
  second.Set(TPlayerLineRec::kRunsAllowed, 3);
  second.Set(TPlayerLineRec::kBattersFaced, 27);
  TPlayerLine line(2, second);
  line.SetPrevious(std::make_unique<TPlayerLine>(0, first));
  const TGameAppearance a = AppearanceOf(line);
  EXPECT_EQ(a.sequence, 2);
  EXPECT_TRUE(a.pitched);
  EXPECT_EQ(a.startingPosition, 1);
  EXPECT_EQ(a.atBats, 4);
  EXPECT_EQ(a.walks, 1);
  EXPECT_EQ(a.hitByPitch, 1);
  EXPECT_EQ(a.outsPitched, 21);
  EXPECT_EQ(a.runsAllowed, 3);
  EXPECT_EQ(a.battersFaced, 27);

  // Same record without the earlier stint: 27 batters faced and 21 outs do not make him a pitcher
  // when no stint was at position 1. With no started flag the starting position is 0.
  TPlayerLine fielder(0, second);
  EXPECT_FALSE(AppearanceOf(fielder).pitched);
  EXPECT_EQ(AppearanceOf(fielder).startingPosition, 0);
}

}  // namespace
}  // namespace kt
