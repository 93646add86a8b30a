// The game server driven by a client in another process over the real DDE
// layer, on a small generated season: one row of the table per case of the
// protocol, then the checks of what the game program sends.

#include "league/game_server.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "league/dde_window.h"
#include "platform/stream.h"
#include "season/boxscore.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/dde_script_client.h"
#include "tests/league/playable_league.h"
#include "platform/raw_file.h"
#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::FromHex;
using test::ToHex;

// The server on a bare DDE window, with the view the tests read back.
class ServerWindow : public TDDEWindow, public TGameServerView {
 public:
  // The server gets this object twice, as its window and as its view. It is the first member, so
  // its constructor runs before `org` and `rules` are set and must not ask the view for them.
  explicit ServerWindow(TOrganization* org)
      : TDDEWindow(nullptr, "CORVA"), server(*this, *this), org(org), rules(TRules::InitDefault()) {}
  // Stops DDE while the server and the view's members still exist. Left to the base class, it
  // would happen after they are destroyed.
  ~ServerWindow() override { StopDDE(); }

  TOrganization* ShownOrganization() override { return org; }
  const TRules* PreferenceRules() override { return rules.get(); }
  int ShutdownMode() override { return mode; }
  void ConversationChanged(int kind, TDDEConversation* c) override { server.ConversationChanged(kind, c); }
  bool SwitchOrganization(TOrganization* o) override {
    // Counts the attempt even when it is refused, so a test can tell a refused switch from one
    // never asked for.
    ++switches;
    if (allowSwitch) org = o;
    return allowSwitch;
  }
  void UnscheduledAdded(const TBoxscoreEntry&) override { ++unscheduled; }
  void FinalApplied() override { ++finals; }
  void GameChanged(std::int16_t, int) override {
    // Keeps the number of write points passed at the latest change of a game; the fault test uses
    // it as the limit before the save.
    writesAtLastChange = WritePointCount();
    // Ends the injected faults at the chosen change. The default 0 never matches, because
    // `changes` is at least 1 here.
    if (++changes == clearFaultsAtChange) ClearFaultPlan();
  }
  void ServingStopped(const std::string& why) override {
    // From now on ShutdownMode answers smEndOfGames, so the server hands out no more games.
    mode = smEndOfGames;
    stopped = why;
  }

  TGameServer server;
  TOrganization* org;
  std::unique_ptr<TRules> rules;
  int mode = smNone;
  bool allowSwitch = true;
  int switches = 0, unscheduled = 0, finals = 0;
  std::string stopped;
  std::int64_t writesAtLastChange = 0;
  int changes = 0, clearFaultsAtChange = 0;
};

// A list reply: its text and the items, or no list.
struct ListReply {
  std::string text;
  bool hasList = false;
  int count = 0;
};

// Turns the hex after "request " back into bytes: a text, then a game list that may be missing. A
// missing list and an empty one both have count 0, and `hasList` tells them apart.
ListReply DecodeList(const std::string& answer) {
  ListReply r;
  if (answer.rfind("request ", 0) != 0 || answer == "request none") return r;
  TMemoryStream s(FromHex(answer.substr(8)));
  r.text = s.ReadText();
  std::unique_ptr<TGameList> list = GetObjectOf<TGameList>(s, kRegGameList);
  r.hasList = list != nullptr;
  r.count = list ? list->Count() : 0;
  return r;
}

// The payload of PkRequestGame: the list item itself, stored as a stream object.
std::string ClaimBytes(const TGameListItem& item) {
  TMemoryStream s;
  s.Put(&item);
  return ToHex(s.Data());
}

// The payload of PkUpdateScore: a header taken from the game, followed by the boxscore if there is
// one. `status` and `final` are set separately, so that tests can send pairs that contradict each
// other.
std::string ScoreBytes(const TGameListItem& item, std::uint8_t status, bool final,
                       const std::string& boxscore = {}) {
  TScoreHeader h;
  h.visitorId = item.visitorId;
  h.homeId = item.homeId;
  h.result.SetStatus(status);
  h.result.SetKind(item.kind);
  h.result.SetGameOfDay(static_cast<std::uint8_t>(item.gameOfDay));
  h.result.SetInnings(status == gsInProgress ? 3 : 9);
  h.flag = final ? 1 : 0;
  return ToHex(h.Bytes() + boxscore);
}

// A score update in hex with the record's kind and game-of-day bytes replaced.
std::string WithKindAndGame(std::string hex, std::uint8_t kind, std::uint8_t gameOfDay) {
  const std::string bytes = ToHex(std::string{static_cast<char>(kind), static_cast<char>(gameOfDay)});
  // The two bytes start at byte 19 of the update. In hex that is digit 38, and two bytes take four
  // digits.
  return hex.replace(2 * (18 + 1), 4, bytes);
}

class GameServerTest : public test::PlayableLeagueTest {
 protected:
  void SetUp() override {
    PlayableLeagueTest::SetUp();
    // A fatal failure in the base SetUp only ends that function, so without this check the code
    // below would go on without a league.
    if (HasFatalFailure()) return;
    window_ = std::make_unique<ServerWindow>(Org());
    window_->server.Register();
    ASSERT_EQ(window_->GetState(), TDDEWindow::dsReady);
    TSchedule& s = Schedule();
    // The status filter is a mask with one bit per status, here only the unplayed games of the
    // current day.
    games_ = s.GamesOfDay(s.CurrentDay(), 1u << gsUnplayed, 0xFF);
    // The tests use games 0 and 1.
    ASSERT_GE(games_->Count(), 2);
  }
  void TearDown() override {
    client_.Kill();
    window_.reset();
    PlayableLeagueTest::TearDown();
  }

  // Looked up through the window each time, because tests exchange the shown organization and
  // rebuild the window.
  TSchedule& Schedule() { return *window_->org->Schedule(); }
  const TGameListItem& Game(int i) { return *games_->At(i); }
  std::uint8_t StatusOf(const TGameListItem& g) {
    return Schedule().GameStatus(g.homeId, g.day, g.gameOfDay);
  }
  // Tests pass a team of another game as `boxVisitor` to get a boxscore that does not fit the game
  // it is sent for.
  std::string Final(const TGameListItem& g, std::int16_t boxVisitor = 0) {
    return test::FinalScoreHex(*window_->org, g, boxVisitor);
  }
  // Runs the script; the client then holds its conversations open until
  // the test ends, so that the checks see what a game program in the
  // middle of its work leaves.
  std::vector<std::string> Run(std::vector<std::string> script) {
    // Taken before "hold" is added, since that command never answers.
    const std::size_t count = script.size();
    script.push_back("hold");
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(client_.Start(script, ddeDir().string()));
    EXPECT_TRUE(client_.WaitForAnswers(count));
    return client_.Answers();
  }

  std::unique_ptr<ServerWindow> window_;
  std::unique_ptr<TGameList> games_;
  test::TScriptClient client_;
};

constexpr char kConnect[] = "connect KTPennwick Games";

// ---- the transaction table

class GameServerTable;

// One row of the table. The script is a function because its text needs the day's games, which
// exist only after SetUp.
struct TransactionCase {
  const char* name;
  int shutdownMode;
  // The script, given the test (for the day's games).
  std::function<std::vector<std::string>(GameServerTable&)> script;
  // Checks on the answers and the schedule afterwards.
  std::function<void(GameServerTable&, const std::vector<std::string>&)> check;
};

// The using-declarations make the protected fixture members public, so that the lambdas in the
// table can call them.
class GameServerTable : public GameServerTest, public ::testing::WithParamInterface<TransactionCase> {
 public:
  using GameServerTest::Final;
  using GameServerTest::Game;
  using GameServerTest::Schedule;
  using GameServerTest::StatusOf;
  ServerWindow& Window() { return *window_; }
  TOrganization* Organization() { return window_->org; }
};

std::string Claim(GameServerTable& t, int i) { return "poke PkRequestGame " + ClaimBytes(t.Game(i)); }

const TransactionCase kCases[] = {
    {"AutoListWithShutdownAtEndOfGamesIsNone", smEndOfGames,
     [](GameServerTable&) { return std::vector<std::string>{kConnect, "request RqListAuto"}; },
     [](GameServerTable&, const std::vector<std::string>& a) {
       const ListReply r = DecodeList(a.at(1));
       EXPECT_EQ(r.text, "XZServer : Auto Game List. Sent none");
       // The day still has unplayed games here; it is the shutdown mode alone that withholds the
       // list.
       EXPECT_FALSE(r.hasList);
     }},
    {"AutoListOfTheDay", smNone,
     [](GameServerTable&) { return std::vector<std::string>{kConnect, "request RqListAuto"}; },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       const ListReply r = DecodeList(a.at(1));
       // Counted after the run with the schedule's own filter, so the row holds for any number of
       // games in the fixture.
       const int n = t.Schedule().CountGamesOfDay(0, 2, 4);
       EXPECT_EQ(r.text, "XZServer : Auto Game List. Sent " + std::to_string(n));
       EXPECT_EQ(r.count, n);
     }},
    {"ManualListIsNeverEmpty", smNone,
     [](GameServerTable&) { return std::vector<std::string>{kConnect, "request RqListManual"}; },
     [](GameServerTable&, const std::vector<std::string>& a) {
       const ListReply r = DecodeList(a.at(1));
       EXPECT_EQ(r.text, "XZServer : Manual Game List. Sent none");
       // Having no manual games is answered without a list. An empty list would mean something
       // else to the client, as the next row shows.
       EXPECT_FALSE(r.hasList);
     }},
    {"EveryGameClaimedGivesAnEmptyListThatMeansWait", smNone,
     [](GameServerTable& t) {
       // Two conversations are needed because each can hold only one claim.
       return std::vector<std::string>{kConnect, Claim(t, 0), kConnect, Claim(t, 1), "request RqListAuto"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       const ListReply r = DecodeList(a.at(4));
       // The row claims two games, so it proves something only if the fixture's first day has no
       // others.
       const bool allClaimed = t.Schedule().CountGamesOfDay(0, 2, 0xFF) == 0;
       ASSERT_TRUE(allClaimed) << "the fixture's first day has more than two games";
       EXPECT_EQ(r.text, "XZServer : Auto Game List. Sent 0");
       // An empty list tells the client that games are still being played and it should ask again.
       // No list means that there is nothing to wait for.
       EXPECT_TRUE(r.hasList);
       EXPECT_EQ(r.count, 0);
     }},
    {"EveryGameClaimedAtEndOfDayGivesNoList", smEndOfDay,
     [](GameServerTable& t) {
       // The same script as above, but at end of day no further games will follow, so the client
       // gets no list instead of an empty one.
       return std::vector<std::string>{kConnect, Claim(t, 0), kConnect, Claim(t, 1), "request RqListAuto"};
     },
     [](GameServerTable&, const std::vector<std::string>& a) { EXPECT_FALSE(DecodeList(a.at(4)).hasList); }},
    {"SecondClaimOnOneConversationKeepsTheFirst", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0), Claim(t, 1), "request RqAuthorizeGame"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
       EXPECT_EQ(t.StatusOf(t.Game(1)), gsUnplayed) << "the second claim is refused";
       ASSERT_NE(a.at(3), "request none");
       // A claim is acknowledged even when it is refused. The client learns the outcome only from
       // RqAuthorizeGame.
       EXPECT_EQ(a.at(2), "poke ack");
     }},
    {"TwoClientsClaimOneGame", smNone,
     [](GameServerTable& t) {
       // "use 1" goes back to the first conversation, to show that the second claim did not
       // disturb its authorization.
       return std::vector<std::string>{kConnect, Claim(t, 0), kConnect, Claim(t, 0), "request RqAuthorizeGame",
                                       "use 1", "request RqAuthorizeGame"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(4), "request none") << "the second claimer is refused";
       EXPECT_NE(a.at(6), "request none");
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
     }},
    {"ResetStatusHandsTheGameBack", smNone,
     [](GameServerTable& t) {
       // Asks for authorization twice: after the reset it must be gone, and after a new claim on
       // the same conversation it must be there again.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsReset, false),
                                       "request RqAuthorizeGame", Claim(t, 0), "request RqAuthorizeGame"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       EXPECT_EQ(a.at(3), "request none") << "released";
       EXPECT_NE(a.at(5), "request none") << "claimed again";
       EXPECT_EQ(t.Schedule().CurrentDay(), 0);
     }},
    {"ResetStatusLeavesNoResult", smNone,
     [](GameServerTable& t) {
       // The running score stores a result first, so that the reset has something to remove.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsInProgress, false),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsReset, false)};
     },
     [](GameServerTable& t, const std::vector<std::string>&) {
       const TGameListItem& g = t.Game(0);
       EXPECT_EQ(t.StatusOf(g), gsUnplayed);
       EXPECT_EQ(t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->ResultRec(), nullptr);
     }},
    {"DisconnectMidGameReturnsTheGame", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsInProgress, false),
                                       "disconnect 1"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       // The disconnect reaches the server on its own time; the game is looked at only after the
       // conversation has left the list.
       ASSERT_TRUE(test::WaitFor([&] { return t.Window().ConversationCount() == 0; }));
       const TGameListItem& g = t.Game(0);
       EXPECT_EQ(t.StatusOf(g), gsUnplayed);
       EXPECT_EQ(t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->ResultRec(), nullptr);
     }},
    {"DisconnectAfterAFinalChangesNothing", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0), "poke PkUpdateScore " + t.Final(t.Game(0)),
                                       "disconnect 1"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       ASSERT_TRUE(test::WaitFor([&] { return t.Window().ConversationCount() == 0; }));
       const TGameListItem& g = t.Game(0);
       // The conversation's end returns only a game that is still claimed, and an accepted final
       // has already closed the claim. The result therefore stays applied, and `finals` stays at
       // 1.
       EXPECT_TRUE(IsFinalStatus(t.StatusOf(g)));
       EXPECT_TRUE(t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->Applied());
       EXPECT_EQ(t.Window().finals, 1);
     }},
    {"FinalOfTheLastGameOfTheDayAdvancesAndSaves", smNone,
     [](GameServerTable& t) {
       // One conversation plays both games: an accepted final frees it for the next claim.
       return std::vector<std::string>{kConnect, Claim(t, 0), "poke PkUpdateScore " + t.Final(t.Game(0)),
                                       Claim(t, 1), "poke PkUpdateScore " + t.Final(t.Game(1))};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(4), "poke ack");
       // Only a later day is required, since advancing may pass over days that are already
       // complete.
       EXPECT_GT(t.Schedule().CurrentDay(), 0);
       // The disk has no unsaved changes left, so the save came after the final and the day's
       // advance.
       EXPECT_FALSE(t.Organization()->DataDisk()->IsChanged()) << "saved";
     }},
    {"FinalOfTheLastGameAtEndOfDaySavesWithoutAdvancing", smEndOfDay,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0), "poke PkUpdateScore " + t.Final(t.Game(0)),
                                       Claim(t, 1), "poke PkUpdateScore " + t.Final(t.Game(1))};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(4), "poke ack");
       // Both games are in and the day is complete, but smEndOfDay keeps the schedule where it is.
       // The save must happen all the same.
       EXPECT_EQ(t.Schedule().CurrentDay(), 0);
       EXPECT_TRUE(t.Schedule().DayComplete());
       EXPECT_FALSE(t.Organization()->DataDisk()->IsChanged()) << "saved";
     }},
    {"FinalThatCannotBeKeptIsOfferedOnceMoreThenServingStops", smNone,
     [](GameServerTable& t) {
       const TGameListItem& g0 = t.Game(0);
       const TGameListItem& g1 = t.Game(1);
       // A team from the other game: its home team, or its visitor when both games have the same
       // home team.
       const std::int16_t stranger = g1.homeId != g0.homeId ? g1.homeId : g1.visitorId;
       const std::string broken = "poke PkUpdateScore " + t.Final(g0, stranger);
       // The same broken final is sent twice. After the first refusal the game must be on offer
       // again; after the second the server gives up.
       return std::vector<std::string>{kConnect, Claim(t, 0), broken, "request RqListAuto",
                                       Claim(t, 0), broken, "request RqListAuto"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       // The full count of the day: the failed game is back among the unplayed ones.
       EXPECT_EQ(DecodeList(a.at(3)).count, t.Schedule().CountGamesOfDay(0, 2, 4)) << "offered again";
       EXPECT_EQ(a.at(5), "poke refused");
       EXPECT_FALSE(DecodeList(a.at(6)).hasList) << "no more games are served";
       EXPECT_EQ(t.Window().mode, smEndOfGames);
       // The reason reaches the view through ServingStopped, which also set the mode checked
       // above.
       EXPECT_NE(t.Window().stopped.find("could not be saved"), std::string::npos) << t.Window().stopped;
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsUnplayed);
       EXPECT_EQ(t.Window().finals, 0);
     }},
    // The record is the one sent, with the claim's kind and game of the day.
    {"RunningScoreIsStoredWithTheClaimsKindAndGame", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{
           kConnect, Claim(t, 0),
           "poke PkUpdateScore " + WithKindAndGame(ScoreBytes(t.Game(0), gsInProgress, false), 0, 7)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       const TGameListItem& g = t.Game(0);
       const TGameResultRec* rec = t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->ResultRec();
       ASSERT_NE(rec, nullptr);
       // The update carried kind 0 and game 7. The stored record takes both from the claim and
       // only the rest, such as the 3 innings, from the client.
       EXPECT_EQ(rec->Kind(), g.kind);
       EXPECT_EQ(rec->GameOfDay(), g.gameOfDay);
       EXPECT_EQ(rec->Innings(), 3);
     }},
    {"FinalSentWithAnotherKindAndGameIsKept", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + WithKindAndGame(t.Final(t.Game(0)), 9, 0)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       const TGameListItem& g = t.Game(0);
       EXPECT_TRUE(IsFinalStatus(t.StatusOf(g)));
       const TGameResult* result = t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay);
       EXPECT_TRUE(result->Applied());
       ASSERT_NE(result->ResultRec(), nullptr);
       // Sent as kind 9 and game 0. The mismatch does not refuse the final: the claim's values
       // replace the sent ones before the result is applied.
       EXPECT_EQ(result->ResultRec()->Kind(), g.kind);
       EXPECT_EQ(result->ResultRec()->GameOfDay(), g.gameOfDay);
     }},
    {"ResetWithTheFinalFlagHandsTheGameBack", smNone,
     [](GameServerTable& t) {
       // The reset status counts before the final flag: no boxscore is expected, no result is
       // stored and the game is free again.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsReset, true),
                                       "request RqAuthorizeGame", Claim(t, 0), "request RqAuthorizeGame"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke ack");
       EXPECT_EQ(a.at(3), "request none") << "released";
       EXPECT_NE(a.at(5), "request none") << "claimed again";
       const TGameListItem& g = t.Game(0);
       EXPECT_EQ(t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->ResultRec(), nullptr);
       EXPECT_EQ(t.Window().finals, 0);
     }},
    // Hostile input: each refused, nothing changed.
    {"ScoreWithoutAClaimIsNotProcessed", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsInProgress, false)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       // The conversation must hold the claim on a game before it may report a score for it.
       EXPECT_EQ(a.at(1), "poke refused");
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsUnplayed);
     }},
    {"ScoreFromAnotherConversationIsNotProcessed", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0), kConnect,
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsReset, false)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(3), "poke refused");
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
     }},
    {"FinalStatusWithoutBoxscoreFlagIsNotProcessed", smNone,
     [](GameServerTable& t) {
       // Three statuses sent without the final flag, and each must be refused without ending the
       // claim.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsRegulation, false),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), 2, false),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), 11, false)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       EXPECT_EQ(a.at(3), "poke refused");
       EXPECT_EQ(a.at(4), "poke refused");
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
     }},
    {"RunningStatusWithTheFinalFlagIsNotProcessed", smNone,
     [](GameServerTable& t) {
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsInProgress, true)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       // The contradiction is refused before anything changes, so the client still holds its game.
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
     }},
    {"ShortHeaderIsNotProcessed", smNone,
     [](GameServerTable& t) {
       // 60 hex digits are 30 bytes, which ends the update inside its header.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + ScoreBytes(t.Game(0), gsInProgress, false).substr(0, 60)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsInProgress);
     }},
    {"FinalWithBrokenBoxscoreLeavesTheGameClaimable", smNone,
     [](GameServerTable& t) {
       const std::string whole = t.Final(t.Game(0));
       // Drops the last 40 hex digits, which are 20 bytes, so the header is whole but the boxscore
       // ends early.
       return std::vector<std::string>{kConnect, Claim(t, 0),
                                       "poke PkUpdateScore " + whole.substr(0, whole.size() - 40),
                                       Claim(t, 0), "request RqAuthorizeGame"};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       // Unlike an update with a bad header, a failed final ends the claim. The game goes back to
       // unplayed, and the same conversation can claim it anew.
       EXPECT_NE(a.at(4), "request none") << "claimable again";
       const TGameListItem& g = t.Game(0);
       EXPECT_FALSE(t.Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->Applied());
       EXPECT_EQ(t.Window().finals, 0);
     }},
    {"FinalWhoseBoxscoreNamesOtherTeamsIsRefused", smNone,
     [](GameServerTable& t) {
       // Game 1's boxscore sent as game 0's.
       const TGameListItem& g0 = t.Game(0);
       const TGameListItem& g1 = t.Game(1);
       const std::int16_t stranger = g1.homeId != g0.homeId ? g1.homeId : g1.visitorId;
       return std::vector<std::string>{kConnect, Claim(t, 0), "poke PkUpdateScore " + t.Final(g0, stranger)};
     },
     [](GameServerTable& t, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(2), "poke refused");
       // Although the boxscore itself can be read, its teams must be those of the claimed game.
       // The refused final also hands the game back.
       EXPECT_EQ(t.StatusOf(t.Game(0)), gsUnplayed);
       EXPECT_EQ(t.Schedule().CurrentDay(), 0);
     }},
    {"ClaimOfAnotherDayIsIgnored", smNone,
     [](GameServerTable& t) {
       TGameListItem later = t.Game(0);
       // The schedule stands at day 0, so this item names a game that is not on offer yet. The
       // original item is left alone because `later` is a copy.
       later.day = 1;
       TMemoryStream s;
       s.Put(&later);
       return std::vector<std::string>{kConnect, "poke PkRequestGame " + ToHex(s.Data()), "request RqAuthorizeGame"};
     },
     [](GameServerTable&, const std::vector<std::string>& a) { EXPECT_EQ(a.at(2), "request none"); }},
    {"ClaimOfAnotherObjectIsIgnored", smNone,
     [](GameServerTable&) {
       TMemoryStream s;
       TRules rules;
       // A well-formed stream object of the wrong type. The poke is acknowledged like any claim,
       // but it grants nothing.
       s.Put(&rules);
       return std::vector<std::string>{kConnect, "poke PkRequestGame " + ToHex(s.Data()), "request RqAuthorizeGame"};
     },
     [](GameServerTable&, const std::vector<std::string>& a) {
       EXPECT_EQ(a.at(1), "poke ack");
       EXPECT_EQ(a.at(2), "request none");
     }},
};

TEST_P(GameServerTable, Runs) {
  const TransactionCase& c = GetParam();
  // Set before the client starts, so that even its first request sees the mode.
  window_->mode = c.shutdownMode;
  const std::vector<std::string> script = c.script(*this);
  // Building the script can already fail, for example while making a boxscore; running it would
  // then only add misleading failures.
  if (HasFailure()) return;
  const std::vector<std::string> answers = Run(script);
  // The checks use a.at() with fixed places, so a missing answer has to end the test here.
  ASSERT_EQ(answers.size(), script.size());
  c.check(*this, answers);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Transactions, GameServerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TransactionCase>& info) { return info.param.name; });

// ---- other rules

TEST_F(GameServerTest, GamesLeftInProgressReturnToUnplayedWhenNoConversationHoldsThem) {
  const TGameListItem& g = Game(0);
  // Sets the status directly, without a claim, as if the program had ended in the middle of a
  // game.
  Schedule().SetGameStatus(g.homeId, g.day, g.gameOfDay, gsInProgress);
  EXPECT_EQ(window_->server.ReleaseStrandedGames(), 1);
  EXPECT_EQ(StatusOf(g), gsUnplayed);
}

TEST_F(GameServerTest, UnscheduledBoxscoreIsKeptWithoutTemporaryFile) {
  // PkBoxscore takes the same payload as a final score update.
  const std::string boxscore = Final(Game(0));
  const std::vector<std::string> answers =
      Run({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + boxscore});
  EXPECT_EQ(answers.at(1), "poke ack");
  EXPECT_EQ(window_->unscheduled, 1);
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 1);
  // rfind with position 0 finds "TEMP" only at the very start of the name, so 0 would mean a
  // temporary file was left behind.
  for (const auto& e : fs::directory_iterator(dir() / "install"))
    EXPECT_NE(e.path().filename().string().rfind("TEMP", 0), 0u) << e.path();
}

TEST_F(GameServerTest, UnscheduledBoxscoreIsRefusedWhileAGameIsClaimed) {
  const std::string boxscore = Final(Game(1));
  // The first conversation stays open with its claim while the second sends the boxscore.
  const std::vector<std::string> answers =
      Run({kConnect, "poke PkRequestGame " + ClaimBytes(Game(0)), "connect KTPennwick UnscheduledGame",
           "poke PkBoxscore " + boxscore});
  EXPECT_EQ(answers.at(3), "poke refused");
  EXPECT_EQ(window_->unscheduled, 0);
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 0);
}

TEST_F(GameServerTest, UnscheduledBoxscoreOfAnotherOrganizationIsRefusedWhileItCannotBeShown) {
  // The shown organization is the installed one; the boxscore names the copy's teams.
  TOrganization* copy = window_->org;
  TOrganization* installed = copy->DataDisk()->Organizations()->Search(1);
  // Built before the switch below, because Final takes the teams from the organization the window
  // shows.
  const std::string boxscore = Final(Game(0));
  window_->org = installed;
  window_->allowSwitch = false;  // the view keeps the shown one
  std::vector<std::string> answers = Run({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + boxscore});
  EXPECT_EQ(answers.at(1), "poke refused");
  // The server asked for the switch once, was refused, and then had to refuse the boxscore instead
  // of keeping it with the wrong organization.
  EXPECT_EQ(window_->switches, 1);
  EXPECT_EQ(window_->org, installed);
  window_->allowSwitch = true;
  // A second client, since the first still holds its conversation open.
  test::TScriptClient again;
  ASSERT_TRUE(again.Start({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + boxscore}, ddeDir().string()));
  answers = again.Finish();
  EXPECT_EQ(answers.at(1), "poke ack");
  // This time the switch succeeded, and the boxscore is kept in the schedule of the organization
  // it names.
  EXPECT_EQ(window_->org, copy);
  EXPECT_EQ(copy->Schedule()->Unscheduled().BoxscoreCount(), 1);
}

// Writes that fail from any point of a final until its save (a full disk
// that is emptied again; a failing save would be a file error that ends the
// program): the game is kept whole (final, applied, not offered again) or
// handed back whole (unplayed, not applied, offered again); an apply that is
// durable but not completed is kept.
TEST_F(GameServerTest, FinalWithAFailingWriteIsKeptOrHandedBackWhole) {
  // A copy, not a reference, because the list it comes from is dropped each time the league is
  // restored.
  const TGameListItem game = Game(0);
  const std::string claim = "poke PkRequestGame " + ClaimBytes(game);
  const std::string final = "poke PkUpdateScore " + Final(game);
  // The number of games on offer before any claim, against which each run's last list is compared.
  const int autoGames = Schedule().CountGamesOfDay(0, 2, 4);
  const fs::path base = dir() / "base";
  // Puts the league back to the saved files with a new window, so that each run starts from the
  // same state. The old window and list go first because they refer to the organization being
  // reloaded.
  auto restore = [&] {
    window_.reset();
    games_.reset();
    Reload();
    fs::remove_all(dir() / "install");
    fs::copy(base, dir() / "install", fs::copy_options::recursive);
    window_ = std::make_unique<ServerWindow>(Org());
    window_->server.Register();
  };
  window_.reset();
  games_.reset();
  Reload();
  // Copied before any game is played; each later run starts from these files.
  fs::copy(dir() / "install", base, fs::copy_options::recursive);
  const std::vector<std::string> script{kConnect, claim, final, "request RqListAuto"};
  // The write points up to the save, from a run without faults.
  restore();
  // A plan without a fault, so that the write points of an undisturbed run can be counted.
  SetFaultPlan(TFaultPlan{});
  test::TScriptClient calibration;
  ASSERT_TRUE(calibration.Start(script, ddeDir().string()));
  ASSERT_EQ(calibration.Finish().at(2), "poke ack");
  ClearFaultPlan();
  // The count at the last game change, which is the final's. Later writes belong to the save and
  // are not tested here.
  const std::int64_t beforeSave = window_->writesAtLastChange;
  ASSERT_GT(beforeSave, 0);
  {
    int keptDespiteTheFault = 0;
    // One whole run per write point, with the fault moved one write further each time.
    for (std::int64_t n = 1; n <= beforeSave; ++n) {
      SCOPED_TRACE("write point " + std::to_string(n));
      restore();
      ASSERT_EQ(window_->GetState(), TDDEWindow::dsReady);
      test::TScriptClient client;
      // The new window counts from 0: the claim is change 1 and the final change 2. Faults end
      // there, so the save that follows is undisturbed.
      window_->clearFaultsAtChange = 2;  // the claim, then the final
      SetFaultPlan(TFaultPlan{n, true, 0, {}});
      const bool started = client.Start(script, ddeDir().string());
      const std::vector<std::string> a = started ? client.Finish() : std::vector<std::string>{};
      // Cleared again in case the run never reached its second change, so that the checks and the
      // next restore can write.
      ClearFaultPlan();
      // Shows that the run got as far as write point n; otherwise it would have tested nothing.
      const bool faultReached = window_->writesAtLastChange >= n;
      ASSERT_EQ(a.size(), 4u);
      EXPECT_TRUE(faultReached);
      const std::uint8_t status = StatusOf(game);
      const TGameResult* result = Schedule().GameResult(game.homeId, game.day, game.gameOfDay);
      const bool applied = result && result->Applied();
      // The status and the applied result must agree. One without the other would be a half-kept
      // game.
      EXPECT_EQ(IsFinalStatus(status), applied) << int(status);
      const ListReply list = DecodeList(a.at(3));
      if (a.at(2) == "poke ack") {
        EXPECT_TRUE(applied);
        // The list is requested right after the final: one game fewer if it was kept, the full
        // number if it was handed back.
        EXPECT_EQ(list.count, autoGames - 1) << "not offered again";
        // Adds 1 for a game that was accepted although a write failed on the way.
        keptDespiteTheFault += faultReached;
      } else {
        EXPECT_EQ(status, gsUnplayed);
        EXPECT_EQ(list.count, autoGames) << "offered again";
      }
      // Stops at the first failing write point, as the later ones would mostly repeat the same
      // failure.
      if (HasFailure()) break;
    }
    // At least one fault has to fall after the result is durable, or the rule that such a game is
    // kept was never tried.
    EXPECT_GT(keptDespiteTheFault, 0) << "no failing write came after the game was in";
  }
}

TEST_F(GameServerTest, DayAdvanceEndsAtTheLastDay) {
  // Every game final and applied but the season's days used up: the loop
  // stops when a step no longer moves the day.
  TSchedule& s = Schedule();
  int steps = 0;
  // The limit of 400 steps keeps the test from running forever if the day stops moving while games
  // are open.
  while (s.OpenGameCount() > 0 && steps++ < 400) {
    std::unique_ptr<TGameList> day = s.GamesOfDay(s.CurrentDay(), 1u << gsUnplayed, 0xFF);
    // A rain-out closes a game without a result or boxscore. The list was made beforehand, so
    // changing statuses does not disturb the loop over it.
    for (const TGameListItem* g : *day) s.SetGameStatus(g->homeId, g->day, g->gameOfDay, gsRainOut);
    window_->server.AdvanceWhileComplete();
  }
  const int last = s.CurrentDay();
  // At the end of the season the call must return without moving the day, though every game is
  // closed; a loop that looked only at completeness would not end.
  EXPECT_EQ(window_->server.AdvanceWhileComplete(), 0);
  EXPECT_EQ(s.CurrentDay(), last);
}

}  // namespace
}  // namespace kt
