#include "league/game_server.h"

// Payloads (object streams, little-endian):
//   RqListManual, RqListAuto  reply: text "XZServer : ... Sent " + count or
//                             "none" (u16 length, characters); the game list
//                             (object 1240) or 0
//   PkRequestGame             the claimed game (object 1241)
//   RqAuthorizeGame           reply: rules (object 1220); the rules' name,
//                             title and date texts; then home and visiting
//                             side, each: team (organization's stored form,
//                             id), manager (object 1500 or 0), lineup
//                             (object 1001 or 0), statuses (count u16 and
//                             objects 1602)
//   PkUpdateScore             score header: 4, 14, 51 (the game result) and
//                             1 (final flag) bytes; for a final the boxscore
//                             stream (object 1600) to the end
//   PkBoxscore                score header (not used); the boxscore

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/team.h"
#include "league/dde_item.h"
#include "league/dde_stream.h"
#include "league/dde_window.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"

namespace kt {

namespace {

TGameListItem* ClaimOf(const TDDEConversation* c) {
  return c ? dynamic_cast<TGameListItem*>(c->Data()) : nullptr;
}

void WriteGameList(TDDEStream& s, const char* text, const TGameList* list) {
  s.WriteText(std::string(text) + (list ? std::to_string(list->Count()) : "none"));
  s.Put(list);
}

void WriteSide(TDDEStream& s, TTeam& team, const TManagerFile* manager, const TLineup* lineup,
               const TPlayerGameStatusList* statuses) {
  team.Store(s);
  s.Put(manager);
  s.Put(lineup);
  if (statuses)
    statuses->Store(s);
  else
    s.WriteU16(0);
}

// The rest of a read stream from its position.
std::string RestOf(TDDEStream& s) {
  const std::int64_t pos = s.GetPos(), size = s.GetSize();
  return size > pos ? s.ReadBytes(static_cast<std::size_t>(size - pos)) : std::string();
}

void Answer(TDDEStream& s, TPokeAnswer answer) {
  if (answer == TPokeAnswer::refused) s.RefusePoke();
  if (answer == TPokeAnswer::busy) s.AnswerBusy();
}

}  // namespace

TGameServer::TGameServer(TDDEWindow& window, TGameServerView& view)
    : window_(window), view_(view), serving_(view) {}

void TGameServer::Register() {
  window_.StartDDE(TDDEWindow::ddeServer, "KTPennwick");
  auto bind = [this](void (TGameServer::*h)(TDDEConversation*, TDDEItem&, TDDEStream&)) {
    return [this, h](TDDEConversation* c, TDDEItem& item, TDDEStream& s, TDDEWindow&) {
      view_.GameProgramHeard();
      (this->*h)(c, item, s);
    };
  };
  window_.AddItem("Games", "RqListManual", bind(&TGameServer::ServeManualGameList), nullptr, false);
  window_.AddItem("Games", "RqListAuto", bind(&TGameServer::ServeAutoGameList), nullptr, false);
  window_.AddItem("Games", "PkRequestGame", nullptr, bind(&TGameServer::ClaimGame), false);
  window_.AddItem("Games", "RqAuthorizeGame", bind(&TGameServer::AuthorizeGame), nullptr, false);
  window_.AddItem("Games", "PkUpdateScore", nullptr, bind(&TGameServer::UpdateScore), false);
  window_.AddItem("UnscheduledGame", "PkBoxscore", nullptr,
                  bind(&TGameServer::ReceiveUnscheduledBoxscore), false);
}

bool TGameServer::AnyClaim() const {
  const TDDEConversationList* list = window_.Conversations();
  for (int i = 0; list && i < list->Count(); ++i)
    if (ClaimOf(list->At(i))) return true;
  return false;
}

// ---- lists

void TGameServer::ServeManualGameList(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  WriteGameList(s, "XZServer : Manual Game List. Sent ", serving_.ManualGameList().get());
}

void TGameServer::ServeAutoGameList(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  WriteGameList(s, "XZServer : Auto Game List. Sent ", serving_.AutoGameList().get());
}

// ---- claim and authorization

void TGameServer::ClaimGame(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  if (view_.Editing()) return s.AnswerBusy();
  std::unique_ptr<TGameListItem> poked = GetObjectOf<TGameListItem>(s, kRegGameListItem);
  std::unique_ptr<TGameListItem> bound;
  const TPokeAnswer answer = serving_.Claim(c && s.Ok() ? poked.get() : nullptr, ClaimOf(c), bound);
  if (bound) c->SetData(std::move(bound));
  Answer(s, answer);
}

void TGameServer::AuthorizeGame(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  std::optional<TServedGame> game = serving_.Authorize(ClaimOf(c));
  if (!game) {
    s.Error(stPutError, 0);
    return;
  }
  const TRules& rules = *game->package.rules;
  s.Put(&rules);
  s.WriteText(rules.Name().value_or(""));
  s.WriteText(rules.Title().value_or(""));
  s.WriteText(rules.DateText().value_or(""));
  WriteSide(s, *game->home, game->homeManager, game->package.homeLineup.get(),
            game->package.homeStatuses.get());
  WriteSide(s, *game->visitor, game->visitingManager, game->package.visitingLineup.get(),
            game->package.visitingStatuses.get());
}

// ---- scores

void TGameServer::UpdateScore(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  TGameListItem* claim = ClaimOf(c);
  if (!serving_.ScoreWanted(claim)) return s.RefusePoke();  // nothing is read
  s.ReadBytes(4);
  s.ReadBytes(14);
  TGameResultRec rec;
  s.Read(rec.bytes.data(), TGameResultRec::kSize);
  const bool final = s.ReadU8() != 0;
  const bool read = s.Ok();
  const std::string boxscore = read && final ? RestOf(s) : std::string();
  Answer(s, serving_.TakeScore(*claim, rec, final, read, boxscore, s.Ok(), [c] { c->SetData(nullptr); }));
}

void TGameServer::ReceiveUnscheduledBoxscore(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  if (view_.Editing()) return s.AnswerBusy();
  s.ReadBytes(TScoreHeader::kSize);
  const std::string boxscore = RestOf(s);
  if (!s.Ok()) return s.RefusePoke();
  s.Seek(0);
  const std::string whole = RestOf(s);
  Answer(s, serving_.TakeUnscheduled(boxscore, whole, AnyClaim()));
}

// ---- the conversations

int TGameServer::ReleaseStrandedGames() {
  std::vector<const TGameListItem*> held;
  const TDDEConversationList* list = window_.Conversations();
  for (int i = 0; list && i < list->Count(); ++i)
    if (const TGameListItem* claim = ClaimOf(list->At(i))) held.push_back(claim);
  return serving_.ReleaseStrandedGames(held);
}

void TGameServer::ConversationChanged(int kind, TDDEConversation* conversation) {
  view_.StatusPanelChanged();
  if (kind == 1) {
    serving_.Disconnected(ClaimOf(conversation));
    if (conversation) conversation->SetData(nullptr);
    if (window_.ConversationCount() == 0) view_.ConversationsEnded();
  } else if (kind == 0 && window_.ConversationCount() == 1) {
    view_.ConversationsBegan();
  }
}

}  // namespace kt
