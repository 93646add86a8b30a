#pragma once
// The game server: the league program's side of the conversation with the
// game program over DDE (service KTPennwick).
//
//   topic "Games"            RqListManual, RqListAuto (requests), PkRequestGame
//                            (poke), RqAuthorizeGame (request), PkUpdateScore (poke)
//   topic "UnscheduledGame"  PkBoxscore (poke)
//
// This is the transport: it reads and writes the payloads (object streams,
// layouts in game_server.cpp) and binds each conversation's claimed game
// (a TGameListItem, its data: one game at a time). What is listed, claimed,
// taken, advanced and saved is decided by the rules of
// league/model/game_serving.h. While the view's organization is open in a
// dialog, the auto list answers "ask again" and claims and unscheduled
// boxscores answer busy; a refused score update or boxscore answers "not
// processed".
//
// It lives on a TDDEWindow that forwards ConversationChanged.

#include "league/dde_conversation.h"
#include "league/model/game_serving.h"

namespace kt {

class TDDEItem;
class TDDEStream;
class TDDEWindow;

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

  // The rules the server follows.
  TGameServing& Serving() { return serving_; }
  // When the current day is complete: moves it on and saves the data disk.
  void AdvanceScheduleDay() { serving_.AdvanceScheduleDay(); }
  // Advances while the day is complete and open games remain; stops when a
  // step does not move the day. Answers the number of days moved.
  int AdvanceWhileComplete() { return serving_.AdvanceWhileComplete(); }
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
  TDDEWindow& window_;
  TGameServerView& view_;
  TGameServing serving_;
};

}  // namespace kt
