/*
 * Plays the serving side of the DDE exchange over a live TOrganization, so a client can be driven
 * from game list to final score inside a test. Each transaction enters through Callback, which
 * sorts it by type and item name. Two pieces of state must agree for a game to go forward: claims_
 * ties it to a conversation, and the schedule holds its status. A claim moves the status from
 * unplayed to in progress, and authorization and scores are taken only while both still hold. A
 * final or reset score gives the claim up.
 */
#include "tools/moxal/tests/test_game_server.h"

#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "platform/stream.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tools/moxal/game_exchange.h"

namespace kt::moxal::test {

namespace {

// Asks twice: with a null buffer GetData returns only the length, which sizes the string, and the
// second call fills it.
std::string BytesOf(dde::Instance& dde, dde::Hdata h) {
  std::string out(dde.GetData(h, nullptr, 0, 0), '\0');
  dde.GetData(h, out.data(), static_cast<std::uint32_t>(out.size()), 0);
  return out;
}

}  // namespace

TTestGameServer::TTestGameServer(TOrganization& org) : org_(org) {
  // The lambda holds this, so the server has to stay at its address for as long as the instance
  // can call back.
  dde_ = dde::Instance::Initialize(
      [this](std::uint16_t type, std::uint16_t, dde::Hconv conv, dde::Hsz hsz1, dde::Hsz hsz2,
             dde::Hdata data, std::uint32_t, std::uint32_t) { return Callback(type, conv, hsz1, hsz2, data); },
      0);
  if (dde_) dde_->NameService(dde_->CreateStringHandle("KTPennwick"), dde::dnsRegister);
}

// Defined here because the header only forward-declares TLineup, and freeing the lineups_ map
// needs the complete type.
TTestGameServer::~TTestGameServer() = default;

// Takes ownership. A second call for the same team frees the earlier lineup, and a null pointer is
// served just like a team with no entry.
void TTestGameServer::SetLineup(std::int16_t teamId, std::unique_ptr<TLineup> lineup) {
  lineups_[teamId] = std::move(lineup);
}

// What the returned number means depends on the type: nonzero accepts a connect, a request gives a
// data handle or 0 for no data, and a poke gives acknowledgement flags.
std::uint32_t TTestGameServer::Callback(std::uint16_t type, dde::Hconv conv, dde::Hsz topic,
                                        dde::Hsz item, dde::Hdata data) {
  const std::string topicText = dde_->QueryString(topic);
  const std::string itemText = dde_->QueryString(item);
  switch (type) {
    case dde::xtypConnect:
      return topicText == "Games" || topicText == "UnscheduledGame";
    case dde::xtypConnectConfirm:
      // A null entry stands for an open conversation that holds no game, so Conversations() counts
      // connections, not claims.
      claims_[conv] = nullptr;
      return 0;
    case dde::xtypDisconnect: {
      // A game still in progress goes back to unplayed.
      auto it = claims_.find(conv);
      if (it != claims_.end() && it->second) {
        const TGameListItem& g = *it->second;
        if (org_.Schedule()->GameStatus(g.homeId, g.day, g.gameOfDay) == gsInProgress)
          org_.Schedule()->SetGameStatus(g.homeId, g.day, g.gameOfDay, gsUnplayed);
      }
      claims_.erase(conv);
      return 0;
    }
    case dde::xtypRequest:
      if (itemText == "RqListAuto" || itemText == "RqListManual") return ListGames(item);
      if (itemText == "RqAuthorizeGame") return Authorize(conv, item);
      return 0;
    case dde::xtypPoke: {
      // Tested before the data is read, so a busy answer changes neither claims nor schedule and
      // the client must send the same poke again. With busyPokes at 2, the third poke is the first
      // one handled.
      if (busyPokes > 0) {
        --busyPokes;
        return dde::ddeFBusy;
      }
      const std::string bytes = BytesOf(*dde_, data);
      if (itemText == "PkRequestGame") Claim(conv, bytes);
      else if (itemText == "PkUpdateScore") UpdateScore(conv, bytes);
      else if (itemText == "PkBoxscore") unscheduled_.push_back(bytes);
      else return dde::ddeFNotProcessed;
      // The acknowledgement says only that the item name was known. A refused claim gets it too,
      // and the client learns of the refusal when it asks for authorization.
      return dde::ddeFAck;
    }
    default:
      return 0;
  }
}

dde::Hdata TTestGameServer::ListGames(dde::Hsz item) {
  TSchedule* schedule = org_.Schedule();
  std::unique_ptr<TGameList> list = schedule->GamesOfDay(schedule->CurrentDay(), 1u << gsUnplayed, 0x06);
  TMemoryStream s;
  // An empty list and no list are different answers. With nothing to play today but 5 open games,
  // an empty list goes out and the text says 0; with no open games either, a null goes out and the
  // text says none.
  const bool send = list->Count() > 0 || schedule->OpenGameCount() > 0;
  s.WriteText(std::string("XZServer : Auto Game List. Sent ") + (send ? std::to_string(list->Count()) : "none"));
  s.Put(send ? list.get() : nullptr);
  return dde_->CreateDataHandle(s.Data(), item, dde::cfOwnerDisplay);
}

// Every refusal is a silent return that leaves claims_ as it was.
void TTestGameServer::Claim(dde::Hconv conv, const std::string& data) {
  TMemoryStream s(data);
  std::unique_ptr<TGameListItem> item = GetObjectOf<TGameListItem>(s, kRegGameListItem);
  if (refuseClaims || !s.Ok() || !item) return;
  TSchedule* schedule = org_.Schedule();
  if (schedule->GameStatus(item->homeId, item->day, item->gameOfDay) != gsUnplayed) return;
  // The status is set before the move below, which leaves item empty.
  schedule->SetGameStatus(item->homeId, item->day, item->gameOfDay, gsInProgress);
  claims_[conv] = std::move(item);
}

// The order of the writes is the format: rules, three texts, then the home side's block before the
// visitor's. Each block holds the team, its manager, its lineup or null, and its statuses.
dde::Hdata TTestGameServer::Authorize(dde::Hconv conv, dde::Hsz item) {
  auto it = claims_.find(conv);
  if (it == claims_.end() || !it->second) return 0;
  const TGameListItem& g = *it->second;
  TTeam* home = org_.TeamById(g.homeId);
  TTeam* visitor = org_.TeamById(g.visitorId);
  if (home == nullptr || visitor == nullptr ||
      org_.Schedule()->GameStatus(g.homeId, g.day, g.gameOfDay) != gsInProgress)
    return 0;
  TMemoryStream s;
  std::unique_ptr<TRules> rules = TRules::InitDefault();
  rules->Block().SetDesignatedHitter(designatedHitter ? 1 : 0);
  s.Put(rules.get());
  s.WriteText("Test League");
  s.WriteText(visitor->CityAndNickname() + " at " + home->CityAndNickname());
  s.WriteText("April 1, 1994");
  for (TTeam* team : {home, visitor}) {
    team->Store(s);
    if (team == home) {
      // A computer manager in its stored form.
      s.WriteU16(1500);
      s.WriteText("");
      s.WriteU16(0);
      // The explicit length 6 keeps the trailing zero byte; from the bare literal the string would
      // end after five characters.
      s.WriteBytes(std::string("00001\0", 6));
      s.WriteU8(0);
      s.WriteU8(1);
    } else {
      s.WriteU16(0);
    }
    auto lineup = lineups_.find(team->Id());
    s.Put(lineup != lineups_.end() ? lineup->second.get() : nullptr);
    std::unique_ptr<TPlayerCollection> players = team->RosterPlayers();
    // One status per roster player, in roster order. No player id is set here, so position is what
    // links a status to its player.
    TPlayerGameStatusList statuses(players->Count(), 10);
    for (int i = 0; i < players->Count(); ++i) {
      auto st = std::make_unique<TPlayerGameStatus>();
      st->hasSummary = true;
      st->summary[22] = st->summary[24] = st->summary[26] = 30;
      statuses.Insert(std::move(st));
    }
    statuses.Store(s);
  }
  return dde_->CreateDataHandle(s.Data(), item, dde::cfOwnerDisplay);
}

void TTestGameServer::UpdateScore(dde::Hconv conv, const std::string& data) {
  auto it = claims_.find(conv);
  if (it == claims_.end() || !it->second) return;
  // A copy, since clearing the claim below destroys the item it came from.
  const TGameListItem g = *it->second;
  TSchedule* schedule = org_.Schedule();
  if (schedule->GameStatus(g.homeId, g.day, g.gameOfDay) != gsInProgress) return;
  TScoreHeader header;
  if (!TScoreHeader::FromBytes(data, header)) {
    problems_.push_back("a score update shorter than its header");
    return;
  }
  TReceivedScore score{g.homeId, g.day, g.gameOfDay, header.result, header.flag != 0, {}};
  schedule->GameResult(g.homeId, g.day, g.gameOfDay)->SetResultRec(header.result);
  // The status is taken from the sender's record, so a running update has to carry gsInProgress;
  // with another status the next update would stop at the check above.
  schedule->SetGameStatus(g.homeId, g.day, g.gameOfDay, header.result.Status());
  if (header.result.Status() == gsReset) {
    claims_[conv] = nullptr;
  } else if (header.flag != 0) {
    score.boxscore = data.substr(TScoreHeader::kSize);
    std::string error;
    // The result is applied only once the boxscore has been kept. Either failure goes to
    // problems_, and the game is still released and listed in scores_.
    if (!schedule->SaveBoxscore(g.homeId, g.day, g.gameOfDay, score.boxscore, error)) {
      problems_.push_back("boxscore not kept: " + error);
    } else if (const TApplyOutcome outcome = ApplyGameResult(*schedule, g.homeId, g.day, g.gameOfDay);
               outcome != TApplyOutcome::applied) {
      problems_.push_back("game not applied: outcome " + std::to_string(static_cast<int>(outcome)));
    }
    claims_[conv] = nullptr;
    // One final score can move the schedule over several days, as long as each new day is already
    // complete and open games remain. The comparison ends the loop when NextDay leaves the day
    // unchanged.
    while (schedule->DayComplete() && schedule->OpenGameCount() > 0) {
      const std::int16_t day = schedule->CurrentDay();
      schedule->NextDay();
      if (schedule->CurrentDay() == day) break;
    }
  }
  scores_.push_back(std::move(score));
}

}  // namespace kt::moxal::test
