/*
 * Serves the shown organization's schedule to game programs over DDE: it lists unplayed games,
 * lets a conversation claim one, sends the rules and both sides for it, and takes back its scores
 * and final boxscore. The claim is a TGameListItem kept as the conversation's data and goes
 * together with the status gsInProgress: ClaimGame sets both, AuthorizeGame and UpdateScore need
 * both, and a final, a reset or a disconnect drops the claim. An applied final may advance the day
 * and is then saved. Boxscores of unscheduled games arrive on a path of their own, without a
 * claim.
 */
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

#include <utility>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "league/dde_item.h"
#include "league/dde_stream.h"
#include "league/dde_window.h"
#include "platform/message_box.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/game_preparation.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"

namespace kt {

namespace {

constexpr std::uint16_t kMaskUnplayed = 1u << gsUnplayed;
constexpr std::uint8_t kModeManual = 2;
constexpr std::uint8_t kModeAuto = 4;

TGameListItem* ClaimOf(const TDDEConversation* c) {
  // No conversation, no data, or data of another type all give nullptr, which callers treat as "no
  // claim".
  return c ? dynamic_cast<TGameListItem*>(c->Data()) : nullptr;
}

void WriteGameList(TDDEStream& s, const char* text, const TGameList* list) {
  // An empty list and no list are different answers: three games end the text with "Sent 3", an
  // empty list with "Sent 0", and nullptr with "Sent none".
  s.WriteText(std::string(text) + (list ? std::to_string(list->Count()) : "none"));
  s.Put(list);
}

void WriteSide(TDDEStream& s, TTeam& team, const TManagerFile* manager, const TLineup* lineup,
               const TPlayerGameStatusList* statuses) {
  team.Store(s);
  s.Put(manager);
  s.Put(lineup);
  // Missing statuses are written as a zero count, so the side keeps the same layout for the
  // reader.
  if (statuses)
    statuses->Store(s);
  else
    s.WriteU16(0);
}

// The rest of a read stream from its position.
std::string RestOf(TDDEStream& s) {
  const std::int64_t pos = s.GetPos(), size = s.GetSize();
  // The comparison comes first because the difference is cast to an unsigned size; at or past the
  // end the answer is an empty string.
  return size > pos ? s.ReadBytes(static_cast<std::size_t>(size - pos)) : std::string();
}

// The organization a boxscore's side names, nullptr when none is installed.
TOrganization* OrganizationOf(const TBoxscoreTeamRef& ref) {
  TDataDiskList* disks = DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i) {
    TDataDisk* disk = disks->At(i);
    // The first disk with a matching directory name decides; later disks are not searched, even
    // when this one lacks the organization.
    if (disk->DirName() != ref.diskName) continue;
    TOrganizationList* orgs = disk->Organizations();
    return orgs ? orgs->Search(ref.orgNumber) : nullptr;
  }
  return nullptr;
}

}  // namespace

TGameServer::TGameServer(TDDEWindow& window, TGameServerView& view)
    : window_(window), view_(view) {}

void TGameServer::Register() {
  // This has to come before the AddItem calls, which register nothing unless the window is ready.
  window_.StartDDE(TDDEWindow::ddeServer, "KTPennwick");
  // Adapts a member function to the window's handler signature. GameProgramHeard runs before the
  // handler itself, so a poke that ends up busy or refused still counts as a sign of life.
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

TSchedule* TGameServer::Schedule() const {
  TOrganization* org = view_.ShownOrganization();
  return org ? org->Schedule() : nullptr;
}

void TGameServer::SaveShown() {
  if (TOrganization* org = view_.ShownOrganization())
    if (TDataDisk* disk = org->DataDisk()) disk->SaveChanges();
}

bool TGameServer::AnyClaim() const {
  const TDDEConversationList* list = window_.Conversations();
  for (int i = 0; list && i < list->Count(); ++i)
    if (ClaimOf(list->At(i))) return true;
  return false;
}

// ---- lists

void TGameServer::ServeManualGameList(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  static const char kText[] = "XZServer : Manual Game List. Sent ";
  TSchedule* schedule = Schedule();
  std::unique_ptr<TGameList> list;
  if (schedule) list = schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, kModeManual);
  // The manual list has no "ask again" answer: a day without such games is sent as "none".
  if (list && list->Count() == 0) list.reset();
  WriteGameList(s, kText, list.get());
}

void TGameServer::ServeAutoGameList(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  static const char kText[] = "XZServer : Auto Game List. Sent ";
  TSchedule* schedule = Schedule();
  std::unique_ptr<TGameList> list;
  const int mode = view_.ShutdownMode();
  // With smEndOfGames no list is made and the answer is "none" at once. Otherwise, if today has no
  // auto game left but 5 games are still open, smNone answers with an empty list and smEndOfDay
  // with "none". This is settled before Editing is looked at, so an open dialog does not hide the
  // stop.
  if (schedule && mode != smEndOfGames) {
    list = schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, kModeAuto);
    // An empty list means "ask again"; none means "stop".
    if (list->Count() == 0 && (schedule->OpenGameCount() == 0 || mode == smEndOfDay))
      list.reset();
    else if (view_.Editing())
      list->FreeAll();  // offered once the dialog closes
  }
  WriteGameList(s, kText, list.get());
}

// ---- claim and authorization

void TGameServer::ClaimGame(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  // Busy is answered before the stream is read or a status changed, so the attempt leaves no
  // trace.
  if (view_.Editing()) return s.AnswerBusy();
  std::unique_ptr<TGameListItem> poked = GetObjectOf<TGameListItem>(s, kRegGameListItem);
  TSchedule* schedule = Schedule();
  // One game per conversation: a second claim would strand the first.
  if (!c || ClaimOf(c) || !s.Ok() || !poked || !schedule) return;
  // The search below compares only home team and game number, so without this check an item from
  // an earlier day's list could match today's game of the same team. Returning without RefusePoke
  // still acknowledges the poke.
  if (poked->day != schedule->CurrentDay()) return;
  // The server's own item of the current day's list, so that what is bound
  // is what the schedule holds.
  std::unique_ptr<TGameList> games =
      schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, 0xFF);
  for (int i = 0; i < games->Count(); ++i) {
    const TGameListItem* g = games->At(i);
    // Within one day these two fields identify a game; the games of a doubleheader differ in
    // gameOfDay.
    if (g->homeId != poked->homeId || g->gameOfDay != poked->gameOfDay) continue;
    if (schedule->GameStatus(g->homeId, g->day, g->gameOfDay) != gsUnplayed) return;
    schedule->SetGameStatus(g->homeId, g->day, g->gameOfDay, gsInProgress);
    // The conversation gets its own copy, because `g` belongs to `games`, which is freed on
    // return.
    c->SetData(std::make_unique<TGameListItem>(*g));
    view_.GameChanged(g->homeId, g->day);
    return;
  }
}

void TGameServer::AuthorizeGame(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  const TGameListItem* claim = ClaimOf(c);
  TSchedule* schedule = Schedule();
  TOrganization* org = view_.ShownOrganization();
  TTeam* home = claim && org ? org->TeamById(claim->homeId) : nullptr;
  TTeam* visitor = claim && org ? org->TeamById(claim->visitorId) : nullptr;
  // Both teams are nullptr when there is no claim or no organization, so testing them first also
  // makes it valid to read the claim in the last condition.
  if (!schedule || !home || !visitor ||
      schedule->GameStatus(claim->homeId, claim->day, claim->gameOfDay) != gsInProgress) {
    s.Error(stPutError, 0);
    return;
  }
  TGamePackage game = PrepareGame(*schedule, claim->homeId, claim->day, claim->gameOfDay,
                                  view_.PreferenceRules(), true);
  // Tested before the first Put, so a failed preparation does not leave a half-written answer.
  if (!game.rules) {
    s.Error(stPutError, 0);
    return;
  }
  s.Put(game.rules.get());
  // A missing text is sent as an empty one: the reader expects three texts before the home side.
  s.WriteText(game.rules->Name().value_or(""));
  s.WriteText(game.rules->Title().value_or(""));
  s.WriteText(game.rules->DateText().value_or(""));
  WriteSide(s, *home, schedule->ManagerFor(claim->homeId, claim->day, claim->gameOfDay),
            game.homeLineup.get(), game.homeStatuses.get());
  WriteSide(s, *visitor, schedule->ManagerFor(claim->visitorId, claim->day, claim->gameOfDay),
            game.visitingLineup.get(), game.visitingStatuses.get());
}

// ---- scores

void TGameServer::UpdateScore(TDDEConversation* c, TDDEItem&, TDDEStream& s) {
  TGameListItem* claim = ClaimOf(c);
  TSchedule* schedule = Schedule();
  if (!claim || !schedule) return s.RefusePoke();
  // Copied out of the claim, because SetData(nullptr) below drops it while these values are still
  // needed.
  const std::int16_t home = claim->homeId, visitor = claim->visitorId;
  const int day = claim->day, g = claim->gameOfDay;
  TGameResult* stored = schedule->GameResult(home, day, g);
  // A score is taken only for a game in progress, so a late update cannot overwrite a result that
  // has left that status.
  if (!stored || stored->Status() != gsInProgress) return s.RefusePoke();

  // These two reads only move the position past 4 + 14 = 18 bytes. The result then fills bytes 18
  // to 68, the final flag is byte 69, and a boxscore starts at byte 70.
  s.ReadBytes(4);
  s.ReadBytes(14);
  TGameResultRec rec;
  s.Read(rec.bytes.data(), TGameResultRec::kSize);
  const bool final = s.ReadU8() != 0;
  std::string error;
  // The stream is tested once for all the reads above; a payload cut short is refused before the
  // schedule is touched.
  if (!s.Ok() || !TakeScoreUpdate(rec, claim->kind, g, final, error)) return s.RefusePoke();
  const std::uint8_t status = rec.Status();

  // Handled ahead of the final flag, so a reset is a reset whatever that flag says. Dropping the
  // claim lets the conversation claim again.
  if (status == gsReset) {
    schedule->SetGameStatus(home, day, g, gsReset);  // stored as unplayed, no result
    c->SetData(nullptr);
    view_.GameChanged(home, day);
    return;
  }
  // An interim score keeps the claim and is not saved to disk here; SaveShown follows only an
  // applied final.
  if (!final) {
    stored->SetResultRec(rec);
    schedule->SetGameStatus(home, day, g, status);
    view_.GameChanged(home, day);
    return;
  }

  // A final result: the boxscore must be kept and the game applied, or the
  // game is claimable again. An apply whose later writes failed is in (it
  // is completed at the next open): the game stays final.
  const std::uint8_t secondBefore = schedule->GameStatus(home, day, 2);
  const std::string boxscore = RestOf(s);
  // A stream that failed to read never reaches HoldBoxscore. The result is stored only after the
  // boxscore is held, so a failure here has just the status to put back.
  bool ok = s.Ok() && schedule->HoldBoxscore(home, day, g, boxscore, error);
  if (ok) {
    stored->SetResultRec(rec);
    schedule->SetGameStatus(home, day, g, status);
    const TApplyOutcome outcome = ApplyGameResult(*schedule, home, day, g);
    // These three outcomes mean that the result is in; after any other one the game goes back to
    // unplayed.
    ok = outcome == TApplyOutcome::applied || outcome == TApplyOutcome::incomplete ||
         outcome == TApplyOutcome::alreadyApplied;
    if (!ok) {
      schedule->SetGameStatus(home, day, g, gsUnplayed);
      // If the failed apply of game 1 left game 2 with another status, the one noted beforehand is
      // restored.
      if (g == 1 && schedule->GameStatus(home, day, 2) != secondBefore)
        schedule->SetGameStatus(home, day, 2, secondBefore);
    }
  } else {
    schedule->SetGameStatus(home, day, g, gsUnplayed);
  }
  // The claim ends whether or not the final was taken, so the conversation is free for another
  // game.
  c->SetData(nullptr);
  view_.GameChanged(home, day);
  const TGameKey key{home, day, g};
  if (!ok) {
    // Once more; a second failure of the same game stops serving.
    if (!failedGames_.insert(key).second) {
      // Forgetting the game starts its count afresh: the first failure is remembered, the second
      // reports the stop, and a third would count as a first again.
      failedGames_.erase(key);
      view_.ServingStopped(StopReason(home, visitor));
    }
    return s.RefusePoke();
  }
  failedGames_.erase(key);
  if (view_.ShutdownMode() == smNone) AdvanceWhileComplete();
  // Needed even though each day advance saves by itself: the day may not have moved, and the
  // applied result must still reach the disk.
  SaveShown();
  view_.FinalApplied();
}

std::string TGameServer::StopReason(std::int16_t homeId, std::int16_t visitorId) const {
  TOrganization* org = view_.ShownOrganization();
  TTeam* home = org ? org->TeamById(homeId) : nullptr;
  TTeam* visitor = org ? org->TeamById(visitorId) : nullptr;
  const std::string game =
      home && visitor ? visitor->NameString(4) + " at " + home->NameString(4) : std::string("a game");
  return "The result of " + game + " could not be saved, twice. No more games are served.";
}

void TGameServer::ReceiveUnscheduledBoxscore(TDDEConversation*, TDDEItem&, TDDEStream& s) {
  if (view_.Editing()) return s.AnswerBusy();
  s.ReadBytes(TScoreHeader::kSize);
  const std::string boxscore = RestOf(s);
  std::string error;
  // First only to learn whose teams they are.
  std::unique_ptr<TBoxscore> parsed = s.Ok() ? ParseBoxscore(boxscore, nullptr, error) : nullptr;
  if (!parsed || !parsed->Side(1) || !parsed->Side(2)) return s.RefusePoke();
  const TBoxscoreTeamRef& a = parsed->Side(1)->Team();
  const TBoxscoreTeamRef& b = parsed->Side(2)->Team();
  TOrganization* org = OrganizationOf(a);
  // Both sides must name the same organization on the same disk, and two different teams that
  // exist in it.
  if (!org || a.diskName != b.diskName || a.orgNumber != b.orgNumber || a.teamId == b.teamId ||
      !org->TeamById(a.teamId) || !org->TeamById(b.teamId))
    return s.RefusePoke();
  // The second parse runs against the organization just found; only its success matters, and its
  // result is dropped.
  if (!ParseBoxscore(boxscore, org, error)) return s.RefusePoke();
  // Switching the shown organization would take the schedule from under
  // the games in progress.
  if (AnyClaim()) return s.RefusePoke();
  if (org != view_.ShownOrganization() && !view_.SwitchOrganization(org)) return s.RefusePoke();
  TSchedule* schedule = Schedule();
  // Schedule() follows the shown organization, so this confirms that the switch took effect before
  // anything is saved into its schedule.
  if (org != view_.ShownOrganization() || !schedule) return s.RefusePoke();
  // Goes back to the start because `whole` includes the score header that `boxscore` left out.
  s.Seek(0);
  const std::string whole = RestOf(s);
  if (schedule->Settings().InjuryRules() != 0) {
    view_.Notice("Unscheduled refused: injury rules on");
    return s.RefusePoke();
  }
  std::optional<TBoxscoreEntry> entry = schedule->Unscheduled().SaveUnscheduled(*schedule, whole);
  if (!entry) return s.RefusePoke();
  view_.UnscheduledAdded(*entry);
  view_.StatusPanelChanged();
}

// ---- the day and the conversations

void TGameServer::AdvanceScheduleDay() {
  TSchedule* schedule = Schedule();
  if (!schedule || !schedule->DayComplete()) return;
  // Taken before NextDay, so that BeforeDayAdvance gets the day being left and AfterDayAdvance the
  // new one.
  const int day = schedule->CurrentDay();
  view_.BeforeDayAdvance(day);
  schedule->NextDay();
  view_.AfterDayAdvance(schedule->CurrentDay());
  SaveShown();
}

int TGameServer::AdvanceWhileComplete() {
  TSchedule* schedule = Schedule();
  if (!schedule) return 0;
  const int first = schedule->CurrentDay();
  // Starting on day 10 with days 10 and 11 complete and day 12 not, the loop moves to 11, then to
  // 12, and stops with the answer 2. A step that leaves the day unchanged must end it, or it would
  // never finish.
  for (;;) {
    const int day = schedule->CurrentDay();
    AdvanceScheduleDay();
    if (schedule->CurrentDay() == day) break;
    if (!schedule->DayComplete() || schedule->OpenGameCount() == 0) break;
  }
  return schedule->CurrentDay() - first;
}

int TGameServer::ReleaseStrandedGames() {
  TSchedule* schedule = Schedule();
  if (!schedule) return 0;
  int released = 0;
  const TTeamScheduleList& teams = schedule->TeamSchedules();
  for (int t = 0; t < teams.Count(); ++t) {
    const TTeamSchedule* team = teams.At(t);
    for (int day = 0; day < team->DayCount(); ++day) {
      bool isReference = false;
      std::int16_t number = 0;
      TGame* game = team->GameAt(isReference, number, day);
      // References are skipped, so the team whose list this is can stand for the home team in the
      // comparison and the status change below.
      if (!game || isReference) continue;
      for (int g = 1; g <= (game->IsDoubleheader() ? 2 : 1); ++g) {
        if (game->GetStatus(g) != gsInProgress) continue;
        // A game counts as held only if some conversation's claim matches in home team, day and
        // game number; a claim on the other half of a doubleheader does not protect it.
        bool held = false;
        const TDDEConversationList* list = window_.Conversations();
        for (int i = 0; list && i < list->Count(); ++i)
          if (const TGameListItem* claim = ClaimOf(list->At(i)))
            held = held || (claim->homeId == team->TeamId() && claim->day == day &&
                            claim->gameOfDay == g);
        if (held) continue;
        schedule->SetGameStatus(team->TeamId(), day, g, gsUnplayed);
        ++released;
      }
    }
  }
  return released;
}

void TGameServer::ConversationChanged(int kind, TDDEConversation* conversation) {
  view_.StatusPanelChanged();
  if (kind == 1) {
    const TGameListItem* claim = ClaimOf(conversation);
    TSchedule* schedule = Schedule();
    TOrganization* org = view_.ShownOrganization();
    // The claimed team must be in the organization shown now, and the game still in progress;
    // otherwise the status is left alone.
    if (claim && schedule && org && org->TeamById(claim->homeId) &&
        schedule->GameStatus(claim->homeId, claim->day, claim->gameOfDay) == gsInProgress) {
      schedule->SetGameStatus(claim->homeId, claim->day, claim->gameOfDay, gsUnplayed);
      view_.GameChanged(claim->homeId, claim->day);
    }
    // Cleared only now, because `claim` points into this data.
    if (conversation) conversation->SetData(nullptr);
    // The ended conversation is already out of the list, so a count of 0 means it was the last; on
    // a connect, a count of 1 means it is the first.
    if (window_.ConversationCount() == 0) view_.ConversationsEnded();
  } else if (kind == 0 && window_.ConversationCount() == 1) {
    view_.ConversationsBegan();
  }
}

}  // namespace kt
