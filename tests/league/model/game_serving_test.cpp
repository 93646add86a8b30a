// The rules of serving games, without DDE, on the sample season: the lists
// by shutdown mode, what may be claimed, which score updates are taken,
// when the day moves on and the organization is saved, a disconnection in
// the middle of a game and games stranded by a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "league/model/game_serving.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/model/sample_league.h"
#include "tools/moxal/tests/served_game.h"

namespace kt {
namespace {

// Answers the serving code from plain fields that a test changes between two calls, and records
// what it is told. No rules are given (nullptr), and a change of `mode` or `editing` is meant to
// count from the next call on.
class RecordingView : public TGameServerView {
 public:
  TOrganization* ShownOrganization() override { return org; }
  const TRules* PreferenceRules() override { return nullptr; }
  int ShutdownMode() override { return mode; }
  // The pairs stay in the order of the calls, so `back()` is the change told last.
  void GameChanged(std::int16_t teamId, int day) override { changed.push_back({teamId, day}); }
  bool Editing() override { return editing; }
  void AfterDayAdvance(int) override { ++advances; }
  void FinalApplied() override { ++finals; }

  TOrganization* org = nullptr;
  int mode = smNone;
  bool editing = false;
  std::vector<std::pair<std::int16_t, int>> changed;
  int advances = 0;
  int finals = 0;
};

class GameServingTest : public test::ComputerManagedLeagueTest {
 protected:
  // A fatal failure in the base SetUp ends that function alone, so it has to be asked for here,
  // before Org() is used. The organization is put into the view before the serving object is built
  // on it.
  void SetUp() override {
    ComputerManagedLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    view_.org = Org();
    serving_ = std::make_unique<TGameServing>(view_);
  }
  TSchedule& Schedule() { return *Org()->Schedule(); }
  // The second argument is a mask with one bit for a status. Callers that claim games in a loop
  // keep one returned list and walk it, because a new call would leave out the games claimed so
  // far.
  std::unique_ptr<TGameList> Unplayed() {
    return Schedule().GamesOfDay(Schedule().CurrentDay(), 1u << gsUnplayed, 0xFF);
  }
  // Asks the schedule again by home team, day and game of the day, so it shows what serving did to
  // the game and not what the copied item `g` says.
  std::uint8_t StatusOf(const TGameListItem& g) { return Schedule().GameStatus(g.homeId, g.day, g.gameOfDay); }
  // Claims `g`; the bound item, nullptr when the claim was not taken.
  std::unique_ptr<TGameListItem> Claim(const TGameListItem& g, const TGameListItem* held = nullptr) {
    std::unique_ptr<TGameListItem> bound;
    // `taken` is the answer even for a claim that gives out no game; the empty `bound` tells the
    // two apart. The busy answer does not pass here, so the test of it calls Claim directly.
    EXPECT_EQ(serving_->Claim(&g, held, bound), TPokeAnswer::taken);
    return bound;
  }
  // The record repeats the kind and game of the day of `g`, so that it describes the very game
  // that was claimed.
  static TGameResultRec Running(const TGameListItem& g, int inning) {
    TGameResultRec rec;
    rec.SetStatus(gsInProgress);
    rec.SetKind(g.kind);
    rec.SetGameOfDay(static_cast<std::uint8_t>(g.gameOfDay));
    rec.SetInnings(static_cast<std::uint8_t>(inning));
    rec.SetState(1);
    return rec;
  }
  // A final of `claim` played by the stand-in game program's simulation.
  TPokeAnswer Final(std::unique_ptr<TGameListItem>& claim, std::uint64_t seed) {
    moxal::TGameSetup setup;
    moxal::TPlayedGame played;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value, which does not
    // compile in a function returning an answer.
    EXPECT_TRUE(moxal::test::ServedGameSetup(*Org(), *claim, seed, setup, error)) << error;
    EXPECT_TRUE(moxal::PlayGame(setup, played, error)) << error;
    // The release callback destroys the item that `*claim` refers to, so nothing may use that
    // reference once the callback has run. The callers see the release as a null `claim`.
    return serving_->TakeScore(*claim, played.result, true, true, BoxscoreBytes(*played.boxscore), true,
                               [&] { claim.reset(); });
  }

  RecordingView view_;
  // Declared after `view_` and so destroyed before it, since it is built on that view.
  std::unique_ptr<TGameServing> serving_;
};

TEST_F(GameServingTest, ListsFollowTheShutdownModeAndWhatIsLeft) {
  const int games = Unplayed()->Count();
  ASSERT_GT(games, 1);
  ASSERT_NE(serving_->AutoGameList(), nullptr);
  EXPECT_EQ(serving_->AutoGameList()->Count(), games);
  EXPECT_EQ(serving_->ManualGameList(), nullptr) << "no manual games: none, never an empty list";
  // Null and an empty list are different answers: null ends the asking, an empty list means to
  // come back later. Here the answer is null although every game is still unplayed.
  view_.mode = smEndOfGames;
  EXPECT_EQ(serving_->AutoGameList(), nullptr) << "stop at end of games";
  view_.mode = smNone;
  view_.editing = true;
  ASSERT_NE(serving_->AutoGameList(), nullptr);
  EXPECT_EQ(serving_->AutoGameList()->Count(), 0) << "ask again while a dialog has the organization";
  view_.editing = false;

  // Holds the bound items to the end of the test, so the games stay in progress while the lists
  // are asked for.
  std::vector<std::unique_ptr<TGameListItem>> claims;
  std::unique_ptr<TGameList> day = Unplayed();
  for (int i = 0; i < day->Count(); ++i) claims.push_back(Claim(*day->At(i)));
  ASSERT_NE(serving_->AutoGameList(), nullptr) << "all claimed, open games left: ask again";
  EXPECT_EQ(serving_->AutoGameList()->Count(), 0);
  // The same games in the same state gave an empty list a moment ago; the mode alone turns it into
  // null.
  view_.mode = smEndOfDay;
  EXPECT_EQ(serving_->AutoGameList(), nullptr) << "stop at end of day once nothing is left unplayed";
}

TEST_F(GameServingTest, OnlyAnUnplayedGameOfTheCurrentDayIsClaimedOncePerConversation) {
  std::unique_ptr<TGameList> day = Unplayed();
  ASSERT_GE(day->Count(), 2);
  // Copies, so that the later checks compare with the games as they were listed.
  const TGameListItem first = *day->At(0), second = *day->At(1);

  std::unique_ptr<TGameListItem> bound;
  view_.editing = true;
  EXPECT_EQ(serving_->Claim(&first, nullptr, bound), TPokeAnswer::busy);
  EXPECT_EQ(bound, nullptr);
  // A busy answer changes nothing, which is why the same claim can succeed further down.
  EXPECT_EQ(StatusOf(first), gsUnplayed);
  view_.editing = false;

  // The copy differs from a claimable game in its day alone, so the refusal can come from nothing
  // else.
  TGameListItem later = first;
  later.day = static_cast<std::int16_t>(first.day + 1);
  EXPECT_EQ(Claim(later), nullptr) << "not the current day";

  std::unique_ptr<TGameListItem> claim = Claim(first);
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(StatusOf(first), gsInProgress);
  EXPECT_EQ(view_.changed.back().first, first.homeId);
  EXPECT_EQ(Claim(first), nullptr) << "claimed already";
  // `second` is free and of the current day; the item already held is the one reason to refuse it.
  EXPECT_EQ(Claim(second, claim.get()), nullptr) << "the conversation plays a game already";
  EXPECT_EQ(StatusOf(second), gsUnplayed);

  EXPECT_TRUE(serving_->Authorize(claim.get()).has_value());
  EXPECT_FALSE(serving_->Authorize(&second).has_value()) << "a game not in progress is not served";
  EXPECT_FALSE(serving_->Authorize(nullptr).has_value());
}

TEST_F(GameServingTest, RunningScoresAreStoredAResetOrADisconnectionMakesTheGameUnplayed) {
  // The list is a temporary that ends with this statement, so the item is copied out of it.
  const TGameListItem g = *Unplayed()->At(0);
  std::unique_ptr<TGameListItem> claim = Claim(g);
  ASSERT_NE(claim, nullptr);
  // Captures `claim` by reference, so it releases whatever the variable holds at the time of the
  // call.
  auto release = [&] { claim.reset(); };

  EXPECT_EQ(serving_->TakeScore(*claim, Running(g, 4), false, false, {}, true, release), TPokeAnswer::refused)
      << "a record that could not be read";
  ASSERT_EQ(serving_->TakeScore(*claim, Running(g, 4), false, true, {}, true, release), TPokeAnswer::taken);
  ASSERT_NE(claim, nullptr) << "a running score keeps the claim";
  const TGameResultRec* stored = Schedule().GameResult(g.homeId, g.day, g.gameOfDay)->ResultRec();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Innings(), 4);
  EXPECT_EQ(StatusOf(g), gsInProgress);

  TGameResultRec reset = Running(g, 5);
  reset.SetStatus(gsReset);
  ASSERT_EQ(serving_->TakeScore(*claim, reset, false, true, {}, true, release), TPokeAnswer::taken);
  EXPECT_EQ(claim, nullptr) << "a reset releases the game";
  EXPECT_EQ(StatusOf(g), gsUnplayed);
  EXPECT_FALSE(serving_->ScoreWanted(&g));
  // Both counters only go up, so a sum of 0 means that both are 0.
  EXPECT_EQ(view_.advances + view_.finals, 0) << "neither advances nor saves";

  claim = Claim(g);
  ASSERT_NE(claim, nullptr) << "claimable again";
  // Disconnected puts the game back without the release callback; `claim` still owns its item
  // afterwards.
  serving_->Disconnected(claim.get());
  EXPECT_EQ(StatusOf(g), gsUnplayed);

  // A game left in progress by a crash goes back unless a claim holds it.
  std::unique_ptr<TGameListItem> held = Claim(g);
  // `g` is in progress by now, so the first unplayed game is another one. Its status is then set
  // straight in the schedule, which makes a game in progress that no claim holds. Of the two in
  // progress one is released.
  const TGameListItem other = *Unplayed()->At(0);
  Schedule().SetGameStatus(other.homeId, other.day, other.gameOfDay, gsInProgress);
  EXPECT_EQ(serving_->ReleaseStrandedGames({held.get()}), 1);
  EXPECT_EQ(StatusOf(other), gsUnplayed);
  EXPECT_EQ(StatusOf(g), gsInProgress);
}

struct DayCase {
  const char* name;
  int mode;
  bool advances;
};

class GameServingDayTest : public GameServingTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(GameServingDayTest, TheLastFinalOfADayMovesItOnOnlyWithoutAShutdown) {
  view_.mode = GetParam().mode;
  const int first = Schedule().CurrentDay();
  // Listed once before the first final, so the loop and the count after it still refer to the
  // first day when the schedule has moved on.
  std::unique_ptr<TGameList> day = Unplayed();
  for (int i = 0; i < day->Count(); ++i) {
    std::unique_ptr<TGameListItem> claim = Claim(*day->At(i));
    ASSERT_NE(claim, nullptr);
    // Another seed for each game: 11 for the first, 12 for the second and so on.
    ASSERT_EQ(Final(claim, 11 + i), TPokeAnswer::taken);
    EXPECT_EQ(claim, nullptr) << "a final releases the game";
    // Relies on the order of the status values: the finished ones come from gsRegulation on.
    EXPECT_GE(StatusOf(*day->At(i)), gsRegulation);
    // Left out after the last game, because whether the day moves then depends on the mode and is
    // checked below.
    if (i + 1 < day->Count()) {
      EXPECT_EQ(Schedule().CurrentDay(), first) << "games of the day are left";
    }
  }
  EXPECT_EQ(view_.finals, day->Count()) << "every final is kept and saved";
  EXPECT_EQ(Schedule().CurrentDay() > first, GetParam().advances);
  EXPECT_EQ(view_.advances > 0, GetParam().advances);
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, GameServingDayTest,
                         ::testing::Values(DayCase{"None", smNone, true}, DayCase{"EndOfGames", smEndOfGames, false},
                                           DayCase{"EndOfDay", smEndOfDay, false}),
                         [](const ::testing::TestParamInfo<DayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kt
