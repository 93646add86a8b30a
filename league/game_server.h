#pragma once
// The game server: the league program's side of the conversation with the
// game program over DDE (service KTPennwick).
//
//   topic "Games"            RqListManual, RqListAuto (requests), PkRequestGame
//                            (poke), RqAuthorizeGame (request), PkUpdateScore (poke)
//   topic "UnscheduledGame"  PkBoxscore (poke)
//
// While the view's organization is open in a dialog, the auto list answers
// "ask again" and claims and unscheduled boxscores answer busy.
//
// Payloads are object streams (layouts in game_server.cpp). Each
// conversation plays at most one game at a time: the claimed TGameListItem
// is its data. Input from the game program is checked before it changes
// anything; a refused score update or boxscore answers "not processed".
// A final that cannot be kept hands its game back once; the same game
// failing again stops serving (TGameServerView::ServingStopped).
//
// The server works on the organization its view shows and tells the view
// what to repaint. It lives on a TDDEWindow that forwards ConversationChanged.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "league/dde_conversation.h"

namespace kt {

class TDDEItem;
class TDDEStream;
class TDDEWindow;
class TOrganization;
class TRules;
class TSchedule;
struct TBoxscoreEntry;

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

class TGameServer {
 public:
  // REQUIRES: both outlive the server.
  TGameServer(TDDEWindow& window, TGameServerView& view);
  TGameServer(const TGameServer&) = delete;
  TGameServer& operator=(const TGameServer&) = delete;

  // Starts the window's DDE server and registers the six items.
  void Register();
  // The window's override of ConversationChanged calls this.
  void ConversationChanged(int kind, TDDEConversation* conversation);

  // When the current day is complete: moves it on and saves the data disk.
  void AdvanceScheduleDay();
  // Advances while the day is complete and open games remain; stops when a
  // step does not move the day. Answers the number of days moved.
  int AdvanceWhileComplete();
  // Games at status 3 that no conversation holds (left by a crash) go
  // back to unplayed. Answers how many.
  int ReleaseStrandedGames();
  // Whether any conversation holds a claimed game.
  bool AnyClaim() const;

  // The handlers, by item.
  void ServeManualGameList(TDDEConversation* c, TDDEItem& item, TDDEStream& s);
  void ServeAutoGameList(TDDEConversation* c, TDDEItem& item, TDDEStream& s);
  void ClaimGame(TDDEConversation* c, TDDEItem& item, TDDEStream& s);
  void AuthorizeGame(TDDEConversation* c, TDDEItem& item, TDDEStream& s);
  void UpdateScore(TDDEConversation* c, TDDEItem& item, TDDEStream& s);
  void ReceiveUnscheduledBoxscore(TDDEConversation* c, TDDEItem& item, TDDEStream& s);

 private:
  // Home team, day, game of the day.
  using TGameKey = std::tuple<std::int16_t, int, int>;

  TSchedule* Schedule() const;
  void SaveShown();
  std::string StopReason(std::int16_t homeId, std::int16_t visitorId) const;

  TDDEWindow& window_;
  TGameServerView& view_;
  // Games whose final could not be kept once.
  std::set<TGameKey> failedGames_;
};

}  // namespace kt
