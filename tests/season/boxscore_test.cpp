/*
 * Builds a small two-sided boxscore in memory, writes it to bytes with BoxscoreBytes and feeds
 * those bytes, whole or altered, to ParseBoxscore and to the schedule's boxscore storage. MakeSide
 * and MakeBoxscore supply the shared sample, and the expected line numbers, players and totals in
 * the tests come from it, so a change there ripples through them. Parser tests look for either an
 * equal object or a null result with a reason. Schedule tests follow the same bytes into a file
 * named by team, game and day, including saves that are stopped part way.
 */
#include "season/boxscore.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/season/season_fixture.h"
#include "tests/support/stopped_child.h"

namespace kt {
namespace {

TPlayerLineRec LineRec(std::int8_t slot, std::int8_t position, std::uint16_t flags) {
  TPlayerLineRec rec;
  rec.SetSlot(slot);
  rec.SetPosition(position);
  rec.SetFlags(flags);
  return rec;
}

// One side: a catcher who moved to first base, a starting pitcher, a
// reliever and a bench player who never played (empty line).
std::unique_ptr<TBoxscoreSide> MakeSide(std::int16_t teamId, std::uint16_t firstPlayer,
                                        const std::string& disk = "S87", std::uint16_t org = 1) {
  // The disk name goes into the team reference and into all four player references, so one
  // argument turns the whole side into one from another disk.
  auto side = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{disk, org, teamId});
  side->SetWord(0x1234);
  auto player = [&](std::uint16_t n) { return TBoxscorePlayerRef{true, disk, n}; };
  auto status = [](std::uint8_t state) {
    auto s = std::make_unique<TPlayerGameStatus>();
    s->state = state;
    return s;
  };

  // Counters and flags run on from stint to stint. The line at first base holds 4 at bats and 9
  // putouts including the 2 and 5 made as catcher, so that stint alone is worth 2 and 4.
  TPlayerLineRec caught = LineRec(3, 2, lfStarted);
  caught.Set(TPlayerLineRec::kAtBats, 2);
  caught.Set(TPlayerLineRec::kPutouts, 5);
  auto first = std::make_unique<TPlayerLine>(0, caught);
  TPlayerLineRec atFirst = LineRec(3, 3, lfStarted | lfWin);
  atFirst.Set(TPlayerLineRec::kAtBats, 4);
  atFirst.Set(TPlayerLineRec::kPutouts, 9);
  auto moved = std::make_unique<TPlayerLine>(1, atFirst);
  // The newest stint owns the earlier one, and the side is given just the newest. Its sequence is
  // therefore 1, which matters for the index order.
  moved->SetPrevious(std::move(first));
  side->AddPlayer(player(firstPlayer), nullptr, status(psInLineup), std::move(moved));

  // Both pitchers bat in slot 9 and differ by sequence, 0 for the starter and 1 for the reliever.
  // The 18 outs are six innings.
  TPlayerLineRec starter = LineRec(9, 1, lfStarted);
  starter.Set(TPlayerLineRec::kOutsPitched, 18);
  side->AddPlayer(player(firstPlayer + 1), nullptr, status(psInLineup),
                  std::make_unique<TPlayerLine>(0, starter));
  side->AddPlayer(player(firstPlayer + 2), nullptr, status(psInjured),
                  std::make_unique<TPlayerLine>(1, LineRec(9, 1, lfEntered | lfSave)));
  side->AddPlayer(player(firstPlayer + 3), nullptr, status(psAvailable),
                  std::make_unique<TPlayerLine>());
  side->TeamLine().SetTotals(3, 7, 1);
  return side;
}

// The visitors are side 1 with players 1 to 4, the home team is side 2 with players 11 to 14. The
// defaults match a game added to the schedule with teams 1 and 2 in that order.
std::unique_ptr<TBoxscore> MakeBoxscore(std::int16_t visitor = 2, std::int16_t home = 1) {
  auto box = std::make_unique<TBoxscore>();
  box->SetFirstByte(4);
  auto rules = TRules::InitDefault();
  rules->Block().SetInjuryRules(2);
  box->SetRules(std::move(rules));
  box->SetLastHalf(1);
  for (int i = 0; i < 9; ++i) {
    auto inning = std::make_unique<TInningLine>();
    // The index counts from zero, so the visitors score their three runs in the third inning, in
    // step with the 3 runs of their team totals.
    inning->SetRuns(1, i == 2 ? 3 : 0);
    box->AddInning(std::move(inning));
  }
  box->SetSide(1, MakeSide(visitor, 1));
  box->SetSide(2, MakeSide(home, 11));
  return box;
}

class BoxscoreTest : public test::SeasonTest {};

// Comparing the rewritten bytes covers the fields that have no check of their own. The getters
// then show that the values also landed in the right places, which equal bytes alone would not
// prove.
TEST_F(BoxscoreTest, WrittenBoxscoreReadsBackByteForByte) {
  const std::string bytes = BoxscoreBytes(*MakeBoxscore());
  std::string error;
  std::unique_ptr<TBoxscore> box = ParseBoxscore(bytes, org.get(), error);
  ASSERT_TRUE(box) << error;
  EXPECT_EQ(BoxscoreBytes(*box), bytes);
  EXPECT_EQ(box->InningCount(), 9);
  EXPECT_EQ(box->Innings()->At(2)->Runs(1), 3);
  EXPECT_EQ(box->LastHalf(), 1);
  EXPECT_EQ(box->Rules()->Block().InjuryRules(), 2);
  EXPECT_EQ(box->Rules()->Name(), "(Unidentified)");
  EXPECT_EQ(box->TeamOf(1), 2);
  EXPECT_EQ(box->TeamOf(2), 1);
  // A side number other than 1 or 2 answers with team 0 instead of failing.
  EXPECT_EQ(box->TeamOf(3), 0);
  EXPECT_EQ(box->TeamLineOf(2)->Hits(), 7);
  EXPECT_EQ(box->Side(1)->Word(), 0x1234);
  // Each side points back to its boxscore, and that pointer is not data from the stream, so
  // reading has to set it to the new object.
  EXPECT_EQ(box->Side(2)->Boxscore(), box.get());

  // The bench player's line was stored without data.
  const TPlayerLine* bench = box->Side(1)->TeamLine().Lines().At(3);
  EXPECT_EQ(bench->Rec(), TPlayerLineRec::Blank());
  EXPECT_EQ(bench->Rec().bytes[0], 0xFF);
}

// The same lines are reached in three ways: by batting slot and then sequence through At, by
// sequence first through Index, and in stored order through TeamLine. LineNumber is the position
// in the stored order and ties them together.
TEST_F(BoxscoreTest, LinesInBattingOrderAndIndexOrder) {
  std::string error;
  auto box = ParseBoxscore(BoxscoreBytes(*MakeBoxscore()), org.get(), error);
  ASSERT_TRUE(box) << error;
  const TBoxscoreSide& side = *box->Side(1);
  // The bench line (slot 0) has no reference.
  ASSERT_EQ(side.Count(), 3);
  EXPECT_EQ(side.At(0).LineNumber(), 0);  // slot 3
  EXPECT_EQ(side.At(1).LineNumber(), 1);  // slot 9, sequence 0
  EXPECT_EQ(side.At(2).LineNumber(), 2);  // slot 9, sequence 1
  ASSERT_EQ(side.Index().size(), 3u);
  EXPECT_EQ(side.Index()[0].LineNumber(), 1);  // sequence 0 first
  EXPECT_EQ(side.Index()[1].LineNumber(), 0);
  EXPECT_EQ(side.At(2).Status()->state, psInjured);
  EXPECT_EQ(side.At(2).PlayerNumber(), 3);
  EXPECT_EQ(side.At(2).Player(), nullptr) << "no data disk: players stay unresolved";
  // The bench line is still stored although nothing refers to it: four lines, three references.
  EXPECT_EQ(side.TeamLine().Lines().Count(), 4);
}

TEST_F(BoxscoreTest, StintsOfAPlayer) {
  auto box = MakeBoxscore();
  const TPlayerLine* moved = box->Side(1)->TeamLine().Lines().At(0);
  // Both outputs start with junk, so the test fails if PositionsPlayed adds to them instead of
  // clearing them first.
  std::uint16_t set = 0xFFFF;
  TPositionList list;
  list.count = 7;
  PositionsPlayed(true, set, list, moved);
  // Bit n stands for position n: catcher 2 and first base 3 give 4 + 8 = 12. The list names the
  // same positions in the order they were played.
  EXPECT_EQ(set, (1u << 2) | (1u << 3));
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.positions[0], 2);
  EXPECT_EQ(list.positions[1], 3);
  // The newest line says position 3, so the answer 2 has to come from the earlier stint behind it.
  EXPECT_EQ(StartingPosition(moved), 2);

  const TPlayerLineRec delta = LineDelta(*moved);
  EXPECT_EQ(delta.At(TPlayerLineRec::kAtBats), 2);
  EXPECT_EQ(delta.At(TPlayerLineRec::kPutouts), 4);
  EXPECT_EQ(delta.Flags(), lfWin) << "only the flags this stint earned";
  EXPECT_EQ(delta.Position(), 3);

  // The role is 0 for a line that did not pitch, 1 for the starter and 2 for the reliever.
  EXPECT_EQ(PitcherRole(moved), 0);
  EXPECT_EQ(PitcherRole(box->Side(1)->TeamLine().Lines().At(1)), 1);
  EXPECT_EQ(PitcherRole(box->Side(1)->TeamLine().Lines().At(2)), 2);
}

// Counters are single bytes, so a running total may pass 255 and start again at 0. The difference
// has to be taken modulo 256: 4 - 250 = -246, which is 10.
TEST(LineDeltaTest, CountersWrapAround) {
  TPlayerLineRec before;
  before.Set(TPlayerLineRec::kAtBats, 250);
  TPlayerLineRec after;
  after.Set(TPlayerLineRec::kAtBats, 4);
  TPlayerLine line(0, after);
  line.SetPrevious(std::make_unique<TPlayerLine>(0, before));
  EXPECT_EQ(LineDelta(line).At(TPlayerLineRec::kAtBats), 10);
}

// Damaged or foreign streams from outside, each refused with a reason.
struct RefusedCase {
  const char* name;
  // A function and not a finished string, so the stream is built while the test runs and not while
  // the tests are being registered.
  std::string (*make)();
  // A part of the expected message, looked up with find, so the wording around it may change.
  const char* reason;
};

// Cutting three bytes off the end leaves everything before them intact, so the parser gets almost
// through before it runs out of data.
std::string Truncated() {
  std::string b = BoxscoreBytes(*MakeBoxscore());
  return b.substr(0, b.size() - 3);
}
// The visitors keep organization 1 and the home side names 2, so the team number alone would still
// be a known one.
std::string WrongOrganization() {
  auto box = MakeBoxscore();
  box->SetSide(2, MakeSide(1, 11, "S87", 2));
  return BoxscoreBytes(*box);
}
std::string UnknownTeam() { return BoxscoreBytes(*MakeBoxscore(2, 77)); }
// The writer accepts a boxscore without rules, and it is the reader that refuses it.
std::string NoRules() {
  auto box = MakeBoxscore();
  box->SetRules(nullptr);
  return BoxscoreBytes(*box);
}
std::string ForeignObject() {
  std::string b = BoxscoreBytes(*MakeBoxscore());
  // The class number is stored low byte first: D4 04 is 0x04D4, or 1236. Anything written ahead of
  // the rules shifts these two offsets.
  b[3] = static_cast<char>(0xD4);  // rules slot names a TGame (1236)
  b[4] = 0x04;
  return b;
}
// The length has to be given, because a string built from the literal alone would end at the first
// zero byte and be empty.
std::string NotABoxscore() { return std::string("\x00\x00", 2); }

class BoxscoreRefusedTest : public test::SeasonTest,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BoxscoreRefusedTest, RefusedWithAReason) {
  std::string error;
  EXPECT_EQ(ParseBoxscore(GetParam().make(), org.get(), error), nullptr);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outside, BoxscoreRefusedTest,
    ::testing::Values(RefusedCase{"Truncated", Truncated, "ends early"},
                      RefusedCase{"WrongOrganization", WrongOrganization, "not a team"},
                      RefusedCase{"UnknownTeam", UnknownTeam, "team 77"},
                      RefusedCase{"NotABoxscore", NotABoxscore, "no boxscore"},
                      RefusedCase{"NoRules", NoRules, "without its rules"},
                      RefusedCase{"ForeignObject", ForeignObject, "unexpected object"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(BoxscoreTest, ListsThatDoNotRunInParallelAreRefused) {
  // A visiting side of two players whose count word is raised to three.
  TBoxscore box;
  box.SetRules(TRules::InitDefault());
  auto visitor = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", 1, 2});
  // A player may come without a line, yet the null still takes a place in the list of lines. That
  // is why the message below counts two lines.
  visitor->AddPlayer({true, "S87", 1}, nullptr, std::make_unique<TPlayerGameStatus>(), nullptr);
  visitor->AddPlayer({true, "S87", 2}, nullptr, std::make_unique<TPlayerGameStatus>(), nullptr);
  box.SetSide(1, std::move(visitor));
  box.SetSide(2, MakeSide(1, 11));
  std::string bytes = BoxscoreBytes(box);
  // Player count word of side 1 from 2 to 3 (a player without line or status).
  const std::string countAndFirst = std::string("\x02\x00\x78\x05", 4);
  const std::size_t at = bytes.find(countAndFirst);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 3;
  const std::string extra = std::string("\x00\x00", 2);  // an empty player entry
  // Skips the count word and two player entries of nine bytes, 20 bytes in all, to the end of the
  // player list. The 3 is the length of the name S87, so another disk name needs another offset.
  std::size_t statusesAt = at + 2 + 2 * (2 + 2 + 3 + 2);
  bytes.insert(statusesAt, extra);
  std::string error;
  EXPECT_EQ(ParseBoxscore(bytes, org.get(), error), nullptr);
  EXPECT_NE(error.find("3 players, 2 lines and 2 statuses"), std::string::npos) << error;
}

class BoxscoreDiskTest : public test::SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    const std::filesystem::path install = dir() / "install";
    std::filesystem::create_directories(install / "S87.WDD");
    // The install path has to be in the settings before TDataDisk::Init, which is given nothing
    // but the disk's name.
    WriteIniString(ini::kCommon, ini::kInstallPath, install.c_str());
    // The file is 30 records of 146 bytes, so players 1 to 30 exist. The unnamed stream closes at
    // the end of this statement, which puts the data on the disk before Init looks for it.
    std::ofstream(install / "S87.WDD" / "PLAYERS.DAT", std::ios::binary)
        << std::string(30 * 146, '\0');
    disk = TDataDisk::Init("S87");
    ASSERT_TRUE(disk);
    org->SetDisk(disk.get());
  }
  void TearDown() override {
    // The organization holds a plain pointer to the disk, so it is cleared before the disk is
    // destroyed.
    org->SetDisk(nullptr);
    disk.reset();
    SeasonTest::TearDown();
  }
  std::unique_ptr<TDataDisk> disk;
};

TEST_F(BoxscoreDiskTest, PlayersResolveOnTheOrganizationsDisk) {
  std::string error;
  auto box = ParseBoxscore(BoxscoreBytes(*MakeBoxscore()), org.get(), error);
  ASSERT_TRUE(box) << error;
  // The first home player in batting order is the one in slot 3, number 11.
  const TPlayer* p = box->Side(2)->At(0).Player();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Number(), 11);
  EXPECT_EQ(p->DataDisk(), disk.get());
  EXPECT_NE(p, disk->PlayerByNumber(11)) << "a fresh copy, not the disk's own player";
}

TEST_F(BoxscoreDiskTest, PlayerMissingFromTheDiskIsRefused) {
  auto box = MakeBoxscore();
  box->SetSide(1, MakeSide(2, 28));  // players 28 to 31 of 30
  std::string error;
  EXPECT_EQ(ParseBoxscore(BoxscoreBytes(*box), org.get(), error), nullptr);
  EXPECT_NE(error.find("player 31"), std::string::npos) << error;
  auto other = MakeBoxscore();
  // The player numbers are valid here and the visitors' disk name is what differs, which is enough
  // for a refusal.
  other->SetSide(1, MakeSide(2, 1, "OTHER"));
  EXPECT_EQ(ParseBoxscore(BoxscoreBytes(*other), org.get(), error), nullptr);
}

class ScheduledBoxscoreTest : public test::SeasonTest {};

TEST_F(ScheduledBoxscoreTest, KeptOnlyWhenWholeAndForTheGamesTeams) {
  // The first team is the home team, since a boxscore with team 1 as visitor is refused below. The
  // arguments of the boxscore calls are team, day and game of the day.
  schedule->AddGame(45, 1, 2, gkDoubleheader);
  EXPECT_FALSE(schedule->HasBoxscore(2, 45, 2));
  EXPECT_EQ(schedule->LoadBoxscore(1, 45, 2), nullptr) << "a missing file is no error";

  std::string error;
  const std::string reversed = BoxscoreBytes(*MakeBoxscore(1, 2));
  EXPECT_FALSE(schedule->SaveBoxscore(1, 45, 2, reversed, error));
  EXPECT_NE(error.find("not for the game's teams"), std::string::npos) << error;
  EXPECT_FALSE(schedule->SaveBoxscore(1, 45, 2, Truncated(), error));
  EXPECT_FALSE(schedule->HasBoxscore(1, 45, 2));
  // No game was added on day 46, so even a whole boxscore for the right teams is refused.
  EXPECT_FALSE(schedule->SaveBoxscore(1, 46, 1, BoxscoreBytes(*MakeBoxscore()), error));

  // What follows the boxscore object is kept as sent.
  const std::string bytes = BoxscoreBytes(*MakeBoxscore()) + "tail";
  // Saved for team 2 and loaded for team 1: both lead to one file, named after home team 1, game 2
  // and day 045.
  ASSERT_TRUE(schedule->SaveBoxscore(2, 45, 2, bytes, error)) << error;
  EXPECT_TRUE(schedule->HasBoxscore(2, 45, 2));
  EXPECT_TRUE(std::filesystem::exists(dir() / "ORG00001" / "T00001G2.045"));
  auto box = schedule->LoadBoxscore(1, 45, 2);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->TeamOf(2), 1);
}

// A boxscore saved through the journal and stopped at every write point,
// then recovered: the file is as it was (missing, or the earlier boxscore)
// or the new one whole.
TEST_F(ScheduledBoxscoreTest, SaveStoppedAnywhereLeavesTheOldOrTheNewFile) {
  schedule->AddGame(3, 1, 2, gkDay);
  const std::filesystem::path orgDir = dir() / "ORG00001";
  const std::filesystem::path file = orgDir / "T00001G1.003";
  // The two streams hold the same boxscore and differ in what follows it, so the bytes found later
  // show which save they came from.
  const std::string earlier = BoxscoreBytes(*MakeBoxscore()) + "earlier";
  const std::string bytes = BoxscoreBytes(*MakeBoxscore()) + "new";
  struct Case {
    const char* name;
    bool fileBefore;
  };
  for (const Case c : {Case{"new file", false}, Case{"over an earlier boxscore", true}}) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    int stopped = 0;
    // Each round stops the save one write point later, until a round runs to its end. The limit of
    // 100 keeps a save that never completes from looping on, and the check after the loop then
    // fails.
    for (std::int64_t n = 1; n < 100 && !completed; ++n) {
      SCOPED_TRACE("stop at write point " + std::to_string(n));
      // Each round needs the same starting state, because the round before may have left either
      // version behind.
      std::filesystem::remove(file);
      if (c.fileBefore) ASSERT_FALSE(ReplaceFileAtomically(file, earlier));
      const int rc = test::RunStoppedChild(n, [&] {
        std::string error;
        return schedule->SaveBoxscore(2, 3, 1, bytes, error);
      });
      ASSERT_TRUE(rc == 0 || rc == TFaultPlan::kStopExitCode) << rc;
      completed = rc == 0;
      stopped += rc != 0;
      // Recovery runs after completed saves too, where it must leave the new file alone.
      ASSERT_EQ(RecoverJournal(orgDir.string()), 0);
      std::string found;
      const std::uint16_t code = ReadRawFile(file.string(), found);
      if (code == TRawFile::kFileNotFound) {
        // A missing file is right only if there was none before and the save was stopped.
        EXPECT_FALSE(c.fileBefore || completed);
        continue;
      }
      ASSERT_EQ(code, 0);
      EXPECT_TRUE(found == bytes || (c.fileBefore && !completed && found == earlier));
    }
    EXPECT_TRUE(completed);
    // Guards against a run in which the stops never took effect and the first round already
    // completed.
    EXPECT_GT(stopped, 1);
  }
}

// A held boxscore answers as the game's boxscore at once and reaches its
// file with the schedule's next commit.
TEST_F(ScheduledBoxscoreTest, HeldBoxscoreIsWrittenWithTheNextSave) {
  schedule->AddGame(3, 1, 2, gkDay);
  const std::filesystem::path file = dir() / "ORG00001" / "T00001G1.003";
  std::string error;
  // Holding applies the same team check as saving, so a bad boxscore is refused now and not when
  // the schedule is written.
  EXPECT_FALSE(schedule->HoldBoxscore(2, 3, 1, BoxscoreBytes(*MakeBoxscore(1, 2)), error));
  const std::string bytes = BoxscoreBytes(*MakeBoxscore()) + "tail";
  ASSERT_TRUE(schedule->HoldBoxscore(2, 3, 1, bytes, error)) << error;
  EXPECT_TRUE(schedule->HasBoxscore(1, 3, 1));
  ASSERT_NE(schedule->LoadBoxscore(2, 3, 1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The held boxscore has to mark the schedule as modified, so that the pending file counts as
  // unsaved work.
  EXPECT_TRUE(schedule->IsModified());
  schedule->Save();
  std::string found;
  ASSERT_EQ(ReadRawFile(file.string(), found), 0);
  EXPECT_EQ(found, bytes);
}

// The folder is listed for boxscore names once: a file spelled in other
// letter case before then is the game's boxscore; a name not on the disk is
// spelled as built.
TEST_F(ScheduledBoxscoreTest, NamesSpelledOtherwiseOnTheDiskAreKept) {
  schedule->AddGame(3, 1, 2, gkDoubleheader);
  const std::filesystem::path orgDir = dir() / "ORG00001";
  std::filesystem::create_directories(orgDir);
  const std::string bytes = BoxscoreBytes(*MakeBoxscore());
  // The file must be there before the first call that needs a boxscore name, since the folder is
  // not listed again.
  ASSERT_FALSE(ReplaceFileAtomically(orgDir / "t00001g1.003", bytes));
  EXPECT_EQ(std::filesystem::path(schedule->BoxscoreName(1, 3, 1)).filename(), "t00001g1.003");
  EXPECT_EQ(std::filesystem::path(schedule->BoxscoreName(1, 3, 2)).filename(), "T00001G2.003");
  EXPECT_TRUE(schedule->HasBoxscore(2, 3, 1));
  std::string error;
  ASSERT_TRUE(schedule->SaveBoxscore(1, 3, 1, bytes + "again", error)) << error;
  // This check relies on a file system that tells upper from lower case.
  EXPECT_FALSE(std::filesystem::exists(orgDir / "T00001G1.003")) << "no second spelling";
  ASSERT_TRUE(schedule->SaveBoxscore(1, 3, 2, bytes, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(orgDir / "T00001G2.003"));
}

// A damaged file raises a fatal error, unlike a missing one, for which LoadBoxscore returns null.
TEST_F(ScheduledBoxscoreTest, DamagedFileIsReported) {
  schedule->AddGame(3, 1, 2, gkDay);
  std::ofstream(dir() / "ORG00001" / "T00001G1.003", std::ios::binary) << Truncated();
  try {
    schedule->LoadBoxscore(1, 3, 1);
    ADD_FAILURE() << "no file error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), dosReadFault);
  }
}

// Randomized: mutated and truncated boxscore streams and game results are
// refused or read, never read past their data (run under the sanitizers).
TEST_F(BoxscoreTest, MutatedInputNeverCrashes) {
  // KT_FUZZ_SEED repeats a run.
  const char* fixed = std::getenv("KT_FUZZ_SEED");
  const unsigned seed = fixed ? static_cast<unsigned>(std::stoul(fixed)) : std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::cout << "[ boxscore fuzz seed " << seed << " ]\n";
  const std::string good = BoxscoreBytes(*MakeBoxscore());
  TGame game(1, 2, gkDoubleheader);
  game.SetStatus(1, gsRegulation);
  game.GetResult(1)->SetResultRec(TGameResultRec{});
  TMemoryStream gs;
  gs.Put(&game);
  const std::string goodGame = gs.Data();

  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    // Odd rounds alter the boxscore and even rounds the game, 1500 of each.
    std::string bytes = round % 2 ? good : goodGame;
    const int edits = 1 + static_cast<int>(rng() % 4);
    // A cut at offset 0 leaves nothing, and the next edit would then divide by a size of zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes.resize(at); break;
        case 2: bytes.insert(at, 1, static_cast<char>(rng())); break;
        default: bytes.erase(at, 1); break;
      }
    }
    if (round % 2) {
      std::string error;
      // No exception is caught here: a bad boxscore must come back as null with a message, while a
      // bad game below may raise a FatalError.
      std::unique_ptr<TBoxscore> box = ParseBoxscore(bytes, org.get(), error);
      if (box) {
        ++parsed;
        // Whatever parsed can be walked and written again.
        for (int s = 1; s <= 2; ++s)
          for (const TLineRef& ref : box->Side(s)->Order()) {
            ASSERT_NE(ref.Line(), nullptr);
            LineDelta(*ref.Line());
            std::uint16_t set = 0;
            TPositionList list;
            PositionsPlayed(true, set, list, ref.Line());
          }
        BoxscoreBytes(*box);
      } else {
        EXPECT_FALSE(error.empty());
      }
    } else {
      TMemoryStream s(bytes);
      try {
        std::unique_ptr<TGame> back = s.Get<TGame>();
        if (back) back->GetStatus(2);
      } catch (const FatalError&) {
        // A stored game is the league's own file: a reserved reference in
        // it is a broken invariant (run-time error 255), not a crash.
      }
      // The record is taken from raw memory, so there must be at least kSize bytes. The verdict is
      // ignored, as the call merely has to return.
      if (bytes.size() >= TGameResultRec::kSize) {
        std::string error;
        CheckReportedResult(TGameResultRec::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data())), error);
      }
    }
  }
  // If no altered boxscore parsed, the walk and the rewrite above would never have run.
  EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace kt
