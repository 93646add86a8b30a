#pragma once
// The rules of serving games to the game program, apart from the DDE
// transport that carries them (league/game_server.h): which games are
// listed, what may be claimed, when a claimed game is served, which score
// updates and results are taken, when the day advances and when the
// organization is saved, and which unscheduled boxscores are kept.
//
// The rules work on the organization the view shows and tell the view
// what to repaint.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "season/game.h"
#include "season/game_preparation.h"

namespace kt {

class TGameList;
class TManagerFile;
class TOrganization;
class TRules;
class TSchedule;
class TTeam;
struct TBoxscoreEntry;
class TGameListItem;

// Shutdown modes.
inline constexpr int smNone = 0;
inline constexpr int smEndOfGames = 1;
inline constexpr int smEndOfDay = 2;

// What the server asks of the window that owns it. The defaults do nothing.
class TGameServerView {
 public:
  virtual ~TGameServerView() = default;
  virtual TOrganization* ShownOrganization() = 0;
  virtual const TRules* PreferenceRules() = 0;
  virtual int ShutdownMode() = 0;
  // A game of `teamId` on `day` changed.
  virtual void GameChanged(std::int16_t /*teamId*/, int /*day*/) {}
  virtual void StatusPanelChanged() {}
  // Around one step of the current day.
  virtual void BeforeDayAdvance(int /*day*/) {}
  virtual void AfterDayAdvance(int /*day*/) {}
  // The first conversation began, the last one ended.
  virtual void ConversationsBegan() {}
  virtual void ConversationsEnded() {}
  // Shows `org` in place of the shown organization (the shown one's changes
  // are saved, without asking); false when it cannot be shown.
  virtual bool SwitchOrganization(TOrganization* /*org*/) { return false; }
  // A dialog has the shown organization open: what would change it is
  // answered so that the game program asks again.
  virtual bool Editing() { return false; }
  virtual void UnscheduledAdded(const TBoxscoreEntry& /*entry*/) {}
  // A line for the status panel: why something the game program sent was not kept.
  virtual void Notice(const std::string& /*text*/) {}
  // A final score was kept and applied (after the day moved on and the save).
  virtual void FinalApplied() {}
  // A request or poke of the game program arrived (before it is handled).
  virtual void GameProgramHeard() {}
  // The same game could not be kept twice: no more games should be served
  // (as at the end of games). `why` says so in a sentence.
  virtual void ServingStopped(const std::string& /*why*/) {}
};

// How a poke was answered: taken (acknowledged), refused ("not
// processed") or busy (asked again later).
enum class TPokeAnswer { taken, refused, busy };

// A claimed game as it is served: its teams, its prepared package (rules,
// lineups, player statuses) and the managers of its two sides.
struct TServedGame {
  TTeam* home = nullptr;
  TTeam* visitor = nullptr;
  TGamePackage package;
  const TManagerFile* homeManager = nullptr;
  const TManagerFile* visitingManager = nullptr;
};

// The play commands' rules, on the shown organization and its schedule.
// Whether there is something to play: a schedule of two teams or more.
bool Playable(const TOrganization* org, const TSchedule* schedule);
// The current day's unplayed games of a play mode mask (2 manual, 4 automatic).
int CurrentDayGames(const TSchedule* schedule, std::uint8_t modeMask);
// A complete current day with open games left, as after a crash in the
// save after its last final: the day has not moved on.
bool DayLeftComplete(const TSchedule* schedule);
// Why the play command (automatic or manual) has nothing to serve; empty
// when it has.
std::string NothingToPlay(const TOrganization* org, const TSchedule* schedule, bool automatic);
// Why Play Automatic Games is off on a day with manual games left (while
// no game is `active`); empty otherwise.
std::string ManualGamesOnlyNote(const TOrganization* org, const TSchedule* schedule, bool active);

class TGameServing {
 public:
  // REQUIRES: `view` outlives this.
  explicit TGameServing(TGameServerView& view) : view_(view) {}
  TGameServing(const TGameServing&) = delete;
  TGameServing& operator=(const TGameServing&) = delete;

  TSchedule* Schedule() const;

  // The current day's unplayed games of manual play; nullptr (none) for an
  // empty list or no schedule.
  std::unique_ptr<TGameList> ManualGameList() const;
  // The current day's unplayed games of automatic play. nullptr (none)
  // means "stop": at end of games, or nothing left on the day with no open
  // games or at end of day. An empty list means "ask again": all claimed,
  // or a dialog has the organization open.
  std::unique_ptr<TGameList> AutoGameList() const;

  // A game poked by a conversation holding `held` (nullptr for none). When
  // it is the current day's and unplayed, it goes in progress and the
  // schedule's own item comes back in `bound`. Busy while editing.
  TPokeAnswer Claim(const TGameListItem* poked, const TGameListItem* held,
                    std::unique_ptr<TGameListItem>& bound);
  // The game a claim is served as; none when there is no schedule, a team
  // is not found, the game is not in progress or has no rules.
  std::optional<TServedGame> Authorize(const TGameListItem* claim) const;

  // Whether a score update for `claim` may be read: its game is in progress.
  bool ScoreWanted(const TGameListItem* claim) const;
  // A score update read for `claim`: the result record and the final flag
  // (`read` false when they could not be read), for a final the boxscore
  // (`boxscoreRead` false when it could not be read). A reset makes the
  // game unplayed; a running score is stored; a final also keeps the
  // boxscore and applies the result, then the day moves on (shutdown mode
  // none) and the organization is saved. `release` frees the game from its
  // conversation (reset and final, before the day moves on). A final that
  // cannot be kept is refused and its game is claimable again; the same
  // game failing twice stops serving.
  TPokeAnswer TakeScore(const TGameListItem& claim, TGameResultRec rec, bool final, bool read,
                        const std::string& boxscore, bool boxscoreRead, const std::function<void()>& release);

  // A boxscore of a game outside the schedule (`boxscore` the boxscore,
  // `whole` the data with its score header). Kept as a new unscheduled
  // game of the organization its two teams belong to, which is shown
  // first; refused while `claimed` (a game is claimed: its schedule would
  // be taken away), for teams of two organizations or one team, or with
  // injury rules on. Busy while editing.
  TPokeAnswer TakeUnscheduled(const std::string& boxscore, const std::string& whole, bool claimed);

  // When the current day is complete: moves it on and saves the data disk.
  void AdvanceScheduleDay();
  // Advances while the day is complete and open games remain; stops when a
  // step does not move the day. Answers the number of days moved.
  int AdvanceWhileComplete();
  // Games at status 3 that no claim in `held` names go back to unplayed.
  // Answers how many.
  int ReleaseStrandedGames(const std::vector<const TGameListItem*>& held);
  // A conversation holding `claim` (nullptr for none) ended: a game still
  // in progress goes back to unplayed.
  void Disconnected(const TGameListItem* claim);

 private:
  // Home team, day, game of the day.
  using TGameKey = std::tuple<std::int16_t, int, int>;

  void SaveShown();
  std::string StopReason(std::int16_t homeId, std::int16_t visitorId) const;

  TGameServerView& view_;
  // Games whose final could not be kept once.
  std::set<TGameKey> failedGames_;
};

}  // namespace kt
