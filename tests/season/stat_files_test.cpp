// The statistics files: record layouts, what one boxscore adds, season
// totals by scope and role, opening rules and unflushed changes.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/player_totals.h"
#include "season/rules.h"
#include "season/stat_files.h"
#include "tests/support/org_fixture.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Records are written with ToBytes and single fields read back at fixed byte offsets. A field that
// moves or changes width therefore fails even while ToBytes and FromBytes still agree with each
// other; files already on disk depend on these positions.
TEST(StatRecordsTest, LayoutsAreByteExact) {
  struct Case {
    const char* name;
    std::size_t size;
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    std::uint32_t value;  // a 32-bit counter, or a byte or word by width
    int width;
  };
  auto bytesOf = [](auto rec) {
    std::vector<std::uint8_t> b(decltype(rec)::kSize);
    rec.ToBytes(b.data());
    return b;
  };
  TPlyrOffRec off;
  off.player = 0x1234;
  off.team = 7;
  // Four different bytes, so a counter that is shifted or stored in the wrong order cannot read
  // back equal.
  off.offense.c[TOffenseTotals::kAtBats] = 0x01020304;
  off.offense.c[TOffenseTotals::kGrandSlams] = 9;
  TPlyrDefRec def;
  def.position = 6;
  def.defense.c[TDefenseTotals::kPutouts] = 11;
  TPlyrPitRec pit;
  pit.pitching.role = prRelieving;
  pit.pitching.c[TPitchingTotals::kInheritedScored] = 5;
  TTeamOfPRec team;
  team.team = 12;
  team.game.c[TTeamGameTotals::kOpponentRunsByInning + 9] = 3;
  team.offense.c[TOffenseTotals::kGames] = 4;
  team.pitching[prStarting].role = prStarting;
  team.pitching[prRelieving].c[0] = 8;
  TTeamDefRec tdef;
  tdef.position = 9;
  tdef.defense.c[TDefenseTotals::kCaughtStealing + 2] = 2;

  // An offset is the key bytes plus four bytes a counter: at bats is counter 4 behind player and
  // team, so 4 + 4 * 4 = 20. In the team record 2 bytes and 49 game counters reach 198, 34 batting
  // counters reach 334, and four pitching blocks of 1 + 42 * 4 = 169 bytes reach 1010. The
  // starting block thus begins at 334 + 169 = 503 and the relieving counters at 334 + 2 * 169 + 1
  // = 673.
  const std::vector<Case> cases = {
      {"PlyrOff player", 140, bytesOf(off), 0, 0x1234, 2},
      {"PlyrOff team", 140, bytesOf(off), 2, 7, 2},
      {"PlyrOff AB", 140, bytesOf(off), 4 + 4 * 4, 0x01020304, 4},
      {"PlyrOff grand slams", 140, bytesOf(off), 4 + 28 * 4, 9, 4},
      {"PlyrDef position", 85, bytesOf(def), 4, 6, 1},
      {"PlyrDef PO", 85, bytesOf(def), 5 + 3 * 4, 11, 4},
      {"PlyrPit role", 173, bytesOf(pit), 4, prRelieving, 1},
      {"PlyrPit IRS", 173, bytesOf(pit), 5 + 36 * 4, 5, 4},
      {"TeamOfP team", 1010, bytesOf(team), 0, 12, 2},
      {"TeamOfP opponent runs, tenth cell", 1010, bytesOf(team), 2 + 43 * 4, 3, 4},
      {"TeamOfP batting G", 1010, bytesOf(team), 198, 4, 4},
      {"TeamOfP starting role", 1010, bytesOf(team), 503, prStarting, 1},
      {"TeamOfP relieving G", 1010, bytesOf(team), 673, 8, 4},
      {"TeamDef position", 83, bytesOf(tdef), 2, 9, 1},
      {"TeamDef CS third counter", 83, bytesOf(tdef), 3 + 14 * 4, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT, since with a shorter buffer the read below could run past its end.
    ASSERT_EQ(c.bytes.size(), c.size);
    const std::uint8_t* p = c.bytes.data() + c.offset;
    EXPECT_EQ(c.width == 1 ? p[0] : c.width == 2 ? LoadU16(p) : LoadU32(p), c.value);
  }
  EXPECT_EQ(TTeamOfPRec::FromBytes(bytesOf(team).data()), team);
  EXPECT_EQ(TPlyrPitRec::FromBytes(bytesOf(pit).data()), pit);
}

// A total for any role takes relieving and keeps its own role: had it become relieving, adding it
// to the starting total would throw already. The starting total likewise stays starting, otherwise
// the last addition would be accepted.
TEST(StatRecordsTest, AddingPitchingOfAnotherRoleIsABrokenInvariant) {
  TPitchingTotals starting, relieving, any;
  ClearPitchingTotals(starting, prStarting);
  ClearPitchingTotals(relieving, prRelieving);
  ClearPitchingTotals(any, prAnyRole);
  AddPitchingTotals(any, relieving);
  AddPitchingTotals(starting, any);
  EXPECT_THROW(AddPitchingTotals(starting, relieving), FatalError);
}

// A line: batting slot, position, flags and some counters.
std::unique_ptr<TPlayerLine> Line(int slot, int position, std::uint16_t flags,
                                  std::initializer_list<std::pair<int, int>> counters,
                                  std::unique_ptr<TPlayerLine> previous = nullptr) {
  // Counters are single bytes at a byte offset in the record, so a value above 255 would wrap in
  // the cast. The line takes over previous, the player's earlier stint in the same game, or null
  // if there was none.
  TPlayerLineRec r;
  r.SetSlot(static_cast<std::int8_t>(slot));
  r.SetPosition(static_cast<std::int8_t>(position));
  r.SetFlags(flags);
  for (auto [offset, value] : counters) r.Set(static_cast<std::size_t>(offset), static_cast<std::uint8_t>(value));
  auto line = std::make_unique<TPlayerLine>(0, r);
  line->SetPrevious(std::move(previous));
  return line;
}

class StatFilesTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    test::RegisterSeasonTypes();
    StatFilesUnitInit();
    small_ = BuildAndSave();
    org_ = small_.org;
  }

  // The player number must exist on the disk, because the lookup is dereferenced at once. Without
  // a status the side gets null, which is what makes AddGame refuse the game.
  void Add(TBoxscoreSide& side, std::uint16_t player, std::unique_ptr<TPlayerLine> line,
           bool withStatus = true) {
    side.AddPlayer(TBoxscorePlayerRef{true, "S87", player},
                   TPlayer::Init(&Disk(), player, Disk().PlayerByNumber(player)->Record()),
                   withStatus ? std::make_unique<TPlayerGameStatus>() : nullptr, std::move(line));
  }

  // Boston (DH rule) at home against `visitor`, twelve innings. Boston:
  // player 5 plays short, then second; player 4 bats fourth as DH;
  // player 7 starts on the mound and does not bat (slot 10). Visitor:
  // player 1 catches; player 8 starts, player 9 relieves.
  std::unique_ptr<TBoxscore> Game(TTeam* visitor, bool visitorStatuses = true) {
    auto box = std::make_unique<TBoxscore>();
    box->SetRules(TRules::InitDefault());
    // Scoring i runs in inning i lets each cell tell its inning: the ninth must hold 9, the cell
    // shared by the later innings 10 + 11 + 12 = 33, and the game 78 in all.
    for (int i = 1; i <= 12; ++i) {
      auto inning = std::make_unique<TInningLine>();
      inning->SetRuns(2, static_cast<std::uint8_t>(i));  // home: i runs in inning i
      inning->SetLeftOnBase(1, 1);
      box->AddInning(std::move(inning));
    }
    auto home = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", org_->Number(), 5});
    // The newer line counts the whole game, the previous one the state when he changed position. 5
    // putouts less 2 leave 3 for second base, while his at bats are the 5 of the newer line and
    // not 7.
    Add(*home, 5,
        Line(1, 4, lfStarted, {{TPlayerLineRec::kAtBats, 5}, {TPlayerLineRec::kPutouts, 5}},
             Line(1, 6, lfStarted, {{TPlayerLineRec::kAtBats, 2}, {TPlayerLineRec::kPutouts, 2}})));
    Add(*home, 4, Line(4, 10, lfStarted, {{TPlayerLineRec::kAtBats, 4}, {TPlayerLineRec::kHomeRuns, 2}}));
    // Slot 10 lies outside the batting order, which keeps the pitcher out of the batting file
    // although he has a line. 36 outs are twelve full innings.
    Add(*home, 7, Line(10, 1, lfStarted | lfWin | lfCompleteGame,
                       {{TPlayerLineRec::kOutsPitched, 36}, {TPlayerLineRec::kBattersFaced, 44}}));
    home->TeamLine().SetTotals(78, 20, 0);
    home->TeamLine().bytes[6] = 2;  // double plays
    auto away = std::make_unique<TBoxscoreSide>(TBoxscoreTeamRef{"S87", org_->Number(), visitor->Id()});
    Add(*away, 1, Line(1, 2, lfStarted, {{TPlayerLineRec::kAtBats, 4}}));
    Add(*away, 8, Line(9, 1, lfStarted | lfLoss, {{TPlayerLineRec::kOutsPitched, 20}}));
    // He comes last on his side, after players who are complete, so an AddGame that wrote as it
    // went along would leave their records behind.
    Add(*away, 9, Line(9, 1, lfEntered | lfSave, {{TPlayerLineRec::kOutsPitched, 13}}), visitorStatuses);
    // Side 1 is the visitor and side 2 the home team, the same numbers under which the innings
    // above were filled.
    box->SetSide(1, std::move(away));
    box->SetSide(2, std::move(home));
    return box;
  }

  // Counts by walking the file in key order; -1 tells a file that would not open from an empty
  // one. It reads through the given TStatFiles and so sees that object's unflushed records too.
  static int CountRecords(TStatFiles& files, int fileNo) {
    // Indexed by file number, so the order must follow the sf constants.
    static constexpr std::uint16_t kSizes[] = {TPlyrOffRec::kSize, TPlyrDefRec::kSize,
                                               TPlyrPitRec::kSize, TTeamOfPRec::kSize,
                                               TTeamDefRec::kSize};
    if (!files.Open(fileNo)) return -1;
    std::uint8_t key[8] = {};
    std::uint8_t rec[TTeamOfPRec::kSize];
    std::int32_t recNo = 0;
    int n = 0;
    TKeyedFile* f = files.File(fileNo);
    const std::uint16_t size = kSizes[fileNo];
    // The first call may answer found or following, depending on whether a record has exactly the
    // start key, and both stand for a record. Any other code ends the count.
    for (std::uint8_t code = f->FindFrom(0, key, recNo, rec, size);
         code == TKeyedFile::kfFound || code == TKeyedFile::kfFollowing;
         code = f->Next(0, key, recNo, rec, size))
      ++n;
    return n;
  }

  // False means that the file did not open or that no record has this key. out then keeps its
  // former contents, so test the result before reading it.
  template <class Rec>
  bool FindRec(TStatFiles& files, int fileNo, std::uint8_t* key, Rec& out) {
    if (!files.Open(fileNo)) return false;
    std::uint8_t bytes[Rec::kSize];
    std::int32_t recNo = 0;
    if (files.File(fileNo)->Find(0, key, recNo, bytes, Rec::kSize) != TKeyedFile::kfFound) return false;
    out = Rec::FromBytes(bytes);
    return true;
  }

  test::SmallOrganization small_;
  TOrganization* org_ = nullptr;
};

// AddGame takes the visitor before the home team, like sides 1 and 2. Nothing is flushed in this
// test: the lookups go through the same object and find the pending records.
TEST_F(StatFilesTest, OneGameAddsAStintPerPositionAndBattingPerGame) {
  TStatFiles& files = *org_->StatFiles();
  ASSERT_TRUE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));
  EXPECT_TRUE(files.Modified());
  std::uint8_t key[8];

  // Player 5: one batting record, a fielding record per position.
  TPlyrOffRec off;
  TPlyrOffFile::MakeKey(5, 5, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfPlyrOff, key, off));
  EXPECT_EQ(off.offense.c[TOffenseTotals::kGames], 1);
  EXPECT_EQ(off.offense.c[TOffenseTotals::kAtBats], 5);
  // Both lines of player 5 carry lfStarted, yet the start counts only for shortstop, his first
  // stint. Each position gets a game of its own, with 2 putouts at short and 5 - 2 = 3 at second.
  for (auto [position, putouts, started] : {std::tuple{6, 2, 1}, std::tuple{4, 3, 0}}) {
    SCOPED_TRACE(position);
    TPlyrDefRec def;
    TPlyrDefFile::MakeKey(5, 5, static_cast<std::uint8_t>(position), key);
    ASSERT_TRUE(FindRec(files, TStatFiles::sfPlyrDef, key, def));
    EXPECT_EQ(def.defense.c[TDefenseTotals::kGames], 1);
    EXPECT_EQ(def.defense.c[TDefenseTotals::kGamesStarted], started);
    EXPECT_EQ(def.defense.c[TDefenseTotals::kPutouts], putouts);
  }
  // The pitcher in slot 10 pitched and did not bat; the DH batted only.
  TPlyrPitRec pit;
  // The role is part of the key, so a pitcher's starts and relief work for one team lie in
  // separate records.
  TPlyrPitFile::MakeKey(7, 5, prStarting, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfPlyrPit, key, pit));
  EXPECT_EQ(pit.pitching.c[TPitchingTotals::kWins], 1);
  EXPECT_EQ(pit.pitching.c[TPitchingTotals::kCompleteGames], 1);
  EXPECT_EQ(pit.pitching.c[TPitchingTotals::kOutsPitched], 36);
  TPlyrOffFile::MakeKey(7, 5, key);
  EXPECT_FALSE(FindRec(files, TStatFiles::sfPlyrOff, key, off));
  TPlyrOffFile::MakeKey(4, 5, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfPlyrOff, key, off));
  EXPECT_EQ(off.offense.c[TOffenseTotals::kHomeRuns], 2);
  // Relief by role.
  TPlyrPitFile::MakeKey(9, 8, prRelieving, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfPlyrPit, key, pit));
  EXPECT_EQ(pit.pitching.c[TPitchingTotals::kSaves], 1);

  // Boston's team record: twelve innings, the tenth cell holds 10 + 11 + 12.
  TTeamOfPRec team;
  TTeamOfPFile::MakeKey(5, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfTeamOfP, key, team));
  EXPECT_EQ(team.game.c[TTeamGameTotals::kGames], 1);
  EXPECT_EQ(team.game.c[TTeamGameTotals::kDoublePlays], 2);
  EXPECT_EQ(team.game.c[TTeamGameTotals::kRunsByInning + 8], 9);
  EXPECT_EQ(team.game.c[TTeamGameTotals::kRunsByInning + 9], 33);
  EXPECT_EQ(team.game.c[TTeamGameTotals::kOpponentLeftOnBase + 9], 3);
  // 5 from player 5 and 4 from the DH; the pitcher adds none.
  EXPECT_EQ(team.offense.c[TOffenseTotals::kAtBats], 9);
  EXPECT_EQ(team.pitching[prStarting].c[TPitchingTotals::kOutsPitched], 36);
  // Team pitching goes into the starting and relieving entries; the other two stay empty and hold
  // no sum.
  EXPECT_EQ(team.pitching[prAnyRole], TPitchingTotals{});
  EXPECT_EQ(team.pitching[prNoRole], TPitchingTotals{});
  TTeamOfPFile::MakeKey(8, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfTeamOfP, key, team));
  EXPECT_EQ(team.pitching[prRelieving].c[TPitchingTotals::kOutsPitched], 13);

  // Nine fielding records a team, also for positions nobody played.
  EXPECT_EQ(CountRecords(files, TStatFiles::sfTeamDef), 18);
  TTeamDefRec tdef;
  TTeamDefFile::MakeKey(5, 4, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfTeamDef, key, tdef));
  EXPECT_EQ(tdef.defense.c[TDefenseTotals::kGames], 1);
  TTeamDefFile::MakeKey(5, 9, key);
  ASSERT_TRUE(FindRec(files, TStatFiles::sfTeamDef, key, tdef));
  EXPECT_EQ(tdef.defense.c[TDefenseTotals::kGames], 0);
}

TEST_F(StatFilesTest, AGameThatCannotBeAddedWholeAddsNothing) {
  TStatFiles& files = *org_->StatFiles();
  // Cleared first, so that a set flag afterwards could only come from the refused game.
  org_->ClearModified();
  // The visitor's reliever has no status.
  EXPECT_FALSE(files.AddGame(Game(small_.chicago, false).get(), small_.chicago, small_.boston));
  EXPECT_FALSE(files.Modified());
  EXPECT_FALSE(org_->IsModified());
  // 0 and not -1: each file opens and is empty, so nothing of the complete players or of the home
  // side was left behind.
  for (int n = 0; n < TStatFiles::kFileCount; ++n) EXPECT_EQ(CountRecords(files, n), 0) << n;
}

TEST_F(StatFilesTest, TotalsByScopeRoleAndPositions) {
  TStatFiles& files = *org_->StatFiles();
  // Player 7 starts for Boston against Chicago, then relieves against New
  // York; player 8 starts for Chicago, then for New York.
  ASSERT_TRUE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));
  auto second = Game(small_.newYork);
  // Index 2 is player 7, the third one added to the home side. The new flags replace the old ones,
  // so his start, win and complete game are gone from this game.
  second->Side(2)->TeamLine().Lines().At(2)->Rec().SetFlags(lfEntered);  // 7 relieves
  ASSERT_TRUE(files.AddGame(second.get(), small_.newYork, small_.boston));
  ASSERT_TRUE(files.Flush());

  const TPlayer* p8 = Disk().PlayerByNumber(8);
  const TPlayer* p7 = Disk().PlayerByNumber(7);
  const TPlayer* p5 = Disk().PlayerByNumber(5);
  const TPlayer* p4 = Disk().PlayerByNumber(4);
  struct Case {
    const char* name;
    const TPlayer* player;
    const TOrgNode* node;
    std::uint8_t role;
    bool relief;
    int pitchingGames;
    int reliefGames;
  };
  // Player 7 has one start and one relief game. The relief block is counted beside the role asked
  // for: starting gives 1 and 1, any role gives 2 and 1 with the relief game in both. Asking for
  // relieving itself leaves the block empty, since the pitching block already holds that game.
  const std::vector<Case> cases = {
      {"both roles, organization", p8, org_, prAnyRole, false, 2, 0},
      {"starting and relief apart", p7, org_, prStarting, true, 1, 1},
      {"relieving only: no relief block", p7, org_, prRelieving, true, 1, 0},
      {"one team", p8, small_.chicago, prAnyRole, false, 1, 0},
      {"one league", p8, small_.national, prAnyRole, true, 1, 0},
      {"pitcher of both roles for one team", p7, small_.boston, prAnyRole, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments after the node ask for batting, a mask of fielding positions, the pitching
    // role and the relief block; the last one tells whether the files stay open afterwards.
    TPlayerTotals t(c.player, c.node, false, 0, c.role, c.relief, false);
    EXPECT_EQ(t.pitching.c[TPitchingTotals::kGames], c.pitchingGames);
    EXPECT_EQ(t.relief.c[TPitchingTotals::kGames], c.reliefGames);
    EXPECT_EQ(t.pitchingLoaded, c.pitchingGames > 0);
    EXPECT_EQ(t.reliefLoaded, c.reliefGames > 0);
    EXPECT_FALSE(t.offenseLoaded);
  }
  // Fielding by mask: short and second both, one of them, and the DH bit,
  // which the files never hold.
  EXPECT_EQ(TPlayerTotals(p5, org_, false, (1 << 6) | (1 << 4), prNoRole, false, false)
                .fielding.c[TDefenseTotals::kGames], 4);
  EXPECT_EQ(TPlayerTotals(p5, small_.american, false, 1 << 6, prNoRole, false, false)
                .fielding.c[TDefenseTotals::kGames], 2);
  TPlayerTotals dh(p4, org_, true, 1 << 10, prNoRole, false, false);
  EXPECT_FALSE(dh.defenseLoaded);
  EXPECT_TRUE(dh.offenseLoaded);
  EXPECT_EQ(dh.batting.c[TOffenseTotals::kHomeRuns], 4);
  // Keeping the files open leaves them open.
  TPlayerTotals kept(p4, org_, true, 0, prNoRole, false, true);
  EXPECT_EQ(files.State(TStatFiles::sfPlyrOff), TStatFiles::osOpen);
  // Everything is flushed by now, so CloseAll does let the files go.
  files.CloseAll();
  EXPECT_EQ(files.State(TStatFiles::sfPlyrOff), TStatFiles::osNotTried);
}

TEST_F(StatFilesTest, UnflushedGamesSurviveCloseAllAndReachTheDiskWithFlush) {
  TStatFiles& files = *org_->StatFiles();
  ASSERT_TRUE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));
  files.CloseAll();  // what a report does after reading its totals
  // A file with pending changes is passed over by CloseAll and stays open, with the game still in
  // it for the flush.
  EXPECT_EQ(files.State(TStatFiles::sfPlyrOff), TStatFiles::osOpen);
  {
    // A second object reads the disk, where the game has not arrived yet. The count is 0 and not
    // -1, so the file itself does open.
    TStatFiles other(org_);
    EXPECT_EQ(CountRecords(other, TStatFiles::sfTeamOfP), 0);
  }
  ASSERT_TRUE(files.Flush());
  EXPECT_FALSE(files.Modified());
  EXPECT_EQ(files.State(TStatFiles::sfPlyrOff), TStatFiles::osNotTried);

  // Names are found without regard to case.
  const fs::path dir = OrgDir(org_->Number());
  fs::rename(dir / "TeamOfP.DAT", dir / "teamofp.dat");
  fs::rename(dir / "TeamOfP.I00", dir / "TEAMOFP.i00");
  TStatFiles other(org_);
  EXPECT_EQ(CountRecords(other, TStatFiles::sfTeamOfP), 2);
  // Opening must not have made a new file under the usual spelling. The check needs a file system
  // that tells names apart by case.
  EXPECT_FALSE(fs::exists(dir / "TeamOfP.DAT"));
}

// A writer keeps the files it lets go after a game open and takes them back
// for the next game (its record caches still filled), unless something else
// replaced or removed them; a reader opens them again, so that it reads what
// was committed since.
TEST_F(StatFilesTest, FilesLetGoAfterAGameAreTakenBackOnlyWhileUnchanged) {
  const fs::path dir = OrgDir(org_->Number());
  TStatFiles& files = *org_->StatFiles();
  // -1 stands for a missing record or file, which keeps it apart from a team with zero games.
  auto bostonGames = [&](TStatFiles& f) {
    std::uint8_t key[2];
    TTeamOfPFile::MakeKey(5, key);
    TTeamOfPRec team;
    return FindRec(f, TStatFiles::sfTeamOfP, key, team) ? team.game.c[TTeamGameTotals::kGames]
                                                         : -1;
  };
  auto play = [&](TStatFiles& f) {
    return f.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston) && f.Flush();
  };
  // Open again: whether the file came back with the records it had read
  // (a file opened anew holds less).
  auto takenBack = [&](TStatFiles& f) {
    // fresh opens the same file with nothing read before and gives the cache size to compare with.
    // This tells something only if f has read a record earlier, hence the bostonGames calls ahead
    // of it.
    TStatFiles fresh(org_);
    fresh.SetReadOnly(true);
    return f.OpenTeamOfP() && fresh.OpenTeamOfP() &&
           f.File(TStatFiles::sfTeamOfP)->CacheBytes() >
               fresh.File(TStatFiles::sfTeamOfP)->CacheBytes();
  };
  ASSERT_TRUE(play(files));
  EXPECT_EQ(bostonGames(files), 1);
  files.CloseAll();
  // Counted from after the first game: reopening the files, the fresh reader and the second game
  // must all get by without listing the folder.
  const std::int64_t listings = FolderListings();
  EXPECT_TRUE(takenBack(files));
  EXPECT_EQ(bostonGames(files), 1);
  ASSERT_TRUE(play(files));
  EXPECT_EQ(FolderListings(), listings) << "a game listed the folder";
  EXPECT_TRUE(takenBack(files));
  EXPECT_EQ(bostonGames(files), 2);

  // Replaced by an older copy, then removed.
  fs::copy_file(dir / "TeamOfP.DAT", dir / "old.dat");
  fs::copy_file(dir / "TeamOfP.I00", dir / "old.i00");
  ASSERT_TRUE(play(files));
  fs::rename(dir / "old.dat", dir / "TeamOfP.DAT");
  fs::rename(dir / "old.i00", dir / "TeamOfP.I00");
  EXPECT_FALSE(takenBack(files));
  EXPECT_EQ(bostonGames(files), 2);
  files.CloseAll();
  fs::remove(dir / "TeamOfP.DAT");
  fs::remove(dir / "TeamOfP.I00");
  // Files still held from before would answer 2 here. The next game makes the file anew, so Boston
  // starts again at 1.
  EXPECT_EQ(bostonGames(files), -1);
  ASSERT_TRUE(play(files));

  // A reader between two games of a writer.
  struct ReaderScope {
    // The destructor switches reader mode off even if a check leaves the scope early, so that the
    // next game is played as a writer again.
    ReaderScope() { SetJournalReader(true); }
    ~ReaderScope() { SetJournalReader(false); }
  };
  TStatFiles reader(org_);
  reader.SetReadOnly(true);
  for (int session = 0; session < 2; ++session) {
    ReaderScope asReader;
    TJournalReadSession reading;
    // The first round has nothing to take back. In the second the files have not changed since,
    // and the reader still opens them anew.
    if (session > 0) EXPECT_FALSE(takenBack(reader));
    EXPECT_EQ(bostonGames(reader), 1);
    reader.CloseAll();
  }
  ASSERT_TRUE(play(files));
  ReaderScope asReader;
  TJournalReadSession session;
  EXPECT_FALSE(takenBack(reader));
  EXPECT_EQ(bostonGames(reader), 2);
}

TEST_F(StatFilesTest, AFailedOpenIsNotRetriedAndNeverOverwritesStatistics) {
  TStatFiles& files = *org_->StatFiles();
  ASSERT_TRUE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));
  ASSERT_TRUE(files.Flush());
  const fs::path dir = OrgDir(org_->Number());
  const auto size = fs::file_size(dir / "PlyrOff.DAT");
  // Data without its index: making the pair again would wipe the season, so the open has to fail
  // instead.
  fs::remove(dir / "PlyrOff.I00");

  EXPECT_FALSE(files.OpenPlyrOff());
  EXPECT_EQ(files.State(TStatFiles::sfPlyrOff), TStatFiles::osFailed);
  EXPECT_EQ(fs::file_size(dir / "PlyrOff.DAT"), size) << "statistics were overwritten";
  EXPECT_FALSE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));

  // Nothing stands in the way of a new file now, but the failed state holds until CloseAll resets
  // it.
  fs::remove(dir / "PlyrOff.DAT");
  EXPECT_FALSE(files.OpenPlyrOff()) << "retried before CloseAll";
  files.CloseAll();
  EXPECT_TRUE(files.OpenPlyrOff());
  EXPECT_EQ(CountRecords(files, TStatFiles::sfPlyrOff), 0);

  // A file left by a creation cut short (its header only) is made again.
  files.CloseAll();
  fs::remove(dir / "PlyrDef.I00");
  // The header takes the room of one record, so these 85 bytes hold no statistics and making the
  // file again loses nothing.
  fs::resize_file(dir / "PlyrDef.DAT", TPlyrDefRec::kSize);
  EXPECT_TRUE(files.OpenPlyrDef());
}

// A damaged index of a file that holds statistics is reported, whether the
// files are read (the statistics program) or written (the league program).
TEST_F(StatFilesTest, ADamagedIndexIsReportedWithItsPath) {
  TStatFiles& files = *org_->StatFiles();
  ASSERT_TRUE(files.AddGame(Game(small_.chicago).get(), small_.chicago, small_.boston));
  ASSERT_TRUE(files.Flush());
  files.CloseAll();
  const fs::path index = OrgDir(org_->Number()) / "PlyrOff.I00";
  // Record size 10: the index header ends inside its descriptor.
  std::string bytes(20, '\0');
  bytes.replace(0, 4, "\xFF\xFF\xFF\xFF", 4);
  bytes[8] = 10;
  bytes[10] = 4;
  bytes[13] = 4;
  bytes[19] = 1;
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the first open.
  std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read only" : "read and write");
    // A failed open is not retried before CloseAll, so each round closes first to get an attempt
    // of its own.
    files.CloseAll();
    files.SetReadOnly(readOnly);
    try {
      files.OpenPlyrOff();
      // Reached if the open returns at all, even with false: a missing index gives false, but a
      // damaged one has to throw.
      ADD_FAILURE() << "not reported";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), 1500);
      EXPECT_NE(std::string(e.what()).find("PlyrOff.I00\"\rErrCode=1500"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace kt
