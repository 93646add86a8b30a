/*
 * Takes scheduled games through listing, claim, authorization and scoring, and keeps what the game
 * program sends back. The game's status in the schedule carries it through these steps: unplayed,
 * in progress, then final, or back to unplayed when it is reset, abandoned or cannot be kept. The
 * schedule is fetched anew from the view for each operation, and the only game state held here
 * between calls is the set of games whose final failed once. A kept final can move the day on and
 * is followed by a save. Boxscores from outside the schedule take a separate path that may first
 * switch the shown organization.
 */
#include "league/model/game_serving.h"

#include <utility>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/boxscore_files.h"
#include "season/date_time.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"

namespace kt {

namespace {

// Status masks hold one bit per status, so this one selects unplayed games alone and leaves out
// those already claimed.
constexpr std::uint16_t kMaskUnplayed = 1u << gsUnplayed;
constexpr std::uint8_t kModeManual = 2;
constexpr std::uint8_t kModeAuto = 4;

// The organization a boxscore's side names, nullptr when none is installed.
TOrganization* OrganizationOf(const TBoxscoreTeamRef& ref) {
  // The first disk whose directory name matches settles the search: if it lacks the organization
  // the answer is nullptr, and later disks are not tried.
  TDataDiskList* disks = DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i) {
    TDataDisk* disk = disks->At(i);
    if (disk->DirName() != ref.diskName) continue;
    TOrganizationList* orgs = disk->Organizations();
    return orgs ? orgs->Search(ref.orgNumber) : nullptr;
  }
  return nullptr;
}

}  // namespace

// ---- play commands

bool Playable(const TOrganization* org, const TSchedule* schedule) {
  return schedule && org && org->TeamIds().size() >= 2;
}

int CurrentDayGames(const TSchedule* schedule, std::uint8_t modeMask) {
  // The count covers unplayed games only, so a claimed game drops out of it as soon as it goes in
  // progress.
  return schedule ? schedule->CountGamesOfDay(schedule->CurrentDay(), kMaskUnplayed, modeMask) : 0;
}

bool DayLeftComplete(const TSchedule* schedule) {
  // The open games tell a day that still has to move on from the end of the season, where the last
  // day is complete too but nothing is left to play.
  return schedule && schedule->DayComplete() && schedule->OpenGameCount() > 0;
}

// The checks run from the widest reason to the narrowest, and the order matters: past the Playable
// check both pointers are known to be set, so the later tests use them freely.
std::string NothingToPlay(const TOrganization* org, const TSchedule* schedule, bool automatic) {
  if (!org) return "No organization is selected.";
  if (!Playable(org, schedule)) return "The organization has no schedule of two teams or more.";
  if (org->IsProtected()) return "The organization is protected.";
  if (schedule->OpenGameCount() == 0) return "The season is over: no games are left to play.";
  if (CurrentDayGames(schedule, automatic ? kModeAuto : kModeManual) == 0) {
    std::string date;
    AppendMonthDayYear(date, schedule->DateOfDay(schedule->CurrentDay()), false);
    // Days count from 0 in the schedule and from 1 in the text, so current day 0 reads "Day 1".
    return "Day " + std::to_string(schedule->CurrentDay() + 1) + " (" + date + ") has no " +
           (automatic ? "automatic" : "manual") + " games left to play.";
  }
  return {};
}

std::string ManualGamesOnlyNote(const TOrganization* org, const TSchedule* schedule, bool active) {
  // Playable must come before the protection test, since it rules out a null organization. With 0
  // automatic and 3 manual games the note is given; a single automatic game, or no manual one,
  // leaves it empty.
  if (active || !Playable(org, schedule) || org->IsProtected() || DayLeftComplete(schedule) ||
      CurrentDayGames(schedule, kModeAuto) > 0 || CurrentDayGames(schedule, kModeManual) == 0)
    return {};
  // A game is played automatically only when the computer manages both teams.
  return "Manual games only: teams lack computer managers";
}

TSchedule* TGameServing::Schedule() const {
  // Asked of the view each time, so after a switch of organization the next call already answers
  // the new schedule.
  TOrganization* org = view_.ShownOrganization();
  return org ? org->Schedule() : nullptr;
}

void TGameServing::SaveShown() {
  if (TOrganization* org = view_.ShownOrganization())
    if (TDataDisk* disk = org->DataDisk()) disk->SaveChanges();
}

// ---- lists

std::unique_ptr<TGameList> TGameServing::ManualGameList() const {
  TSchedule* schedule = Schedule();
  std::unique_ptr<TGameList> list;
  if (schedule) list = schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, kModeManual);
  // An empty list becomes nullptr here, unlike in AutoGameList, where the two mean different
  // things.
  if (list && list->Count() == 0) list.reset();
  return list;
}

std::unique_ptr<TGameList> TGameServing::AutoGameList() const {
  TSchedule* schedule = Schedule();
  std::unique_ptr<TGameList> list;
  const int mode = view_.ShutdownMode();
  if (schedule && mode != smEndOfGames) {
    list = schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, kModeAuto);
    // An empty list means "ask again"; none means "stop".
    if (list->Count() == 0 && (schedule->OpenGameCount() == 0 || mode == smEndOfDay))
      list.reset();
    else if (view_.Editing())
      list->FreeAll();  // offered once the dialog closes
  }
  return list;
}

// ---- claim and authorization

TPokeAnswer TGameServing::Claim(const TGameListItem* poked, const TGameListItem* held,
                                std::unique_ptr<TGameListItem>& bound) {
  // Tested before anything else, so that a poke during a dialog is repeated later instead of being
  // acknowledged without a claim.
  if (view_.Editing()) return TPokeAnswer::busy;
  TSchedule* schedule = Schedule();
  // One game per conversation: a second claim would strand the first.
  if (held || !poked || !schedule) return TPokeAnswer::taken;
  // An item from an earlier list may name a day that has since passed. Such a poke is
  // acknowledged, but `bound` stays unset, and that is how the caller tells that nothing was
  // claimed.
  if (poked->day != schedule->CurrentDay()) return TPokeAnswer::taken;
  // The server's own item of the current day's list, so that what is bound
  // is what the schedule holds.
  std::unique_ptr<TGameList> games =
      schedule->GamesOfDay(schedule->CurrentDay(), kMaskUnplayed, 0xFF);
  // The day is already known to match, so home team and game of the day are enough to identify the
  // game. The mask 0xFF lets in every play mode, manual and automatic alike.
  for (int i = 0; i < games->Count(); ++i) {
    const TGameListItem* g = games->At(i);
    if (g->homeId != poked->homeId || g->gameOfDay != poked->gameOfDay) continue;
    if (schedule->GameStatus(g->homeId, g->day, g->gameOfDay) != gsUnplayed) break;
    // From here on the game is missing from lists of unplayed games, which keeps a second
    // conversation from claiming it.
    schedule->SetGameStatus(g->homeId, g->day, g->gameOfDay, gsInProgress);
    // A copy is bound because the list that owns the item goes away when this method returns.
    bound = std::make_unique<TGameListItem>(*g);
    view_.GameChanged(g->homeId, g->day);
    break;
  }
  return TPokeAnswer::taken;
}

std::optional<TServedGame> TGameServing::Authorize(const TGameListItem* claim) const {
  TSchedule* schedule = Schedule();
  TOrganization* org = view_.ShownOrganization();
  TTeam* home = claim && org ? org->TeamById(claim->homeId) : nullptr;
  TTeam* visitor = claim && org ? org->TeamById(claim->visitorId) : nullptr;
  // A null claim leaves both teams null, so the test stops before the claim is used. The status
  // must still be in progress, which turns away a claim whose game was released or finished
  // meanwhile.
  if (!schedule || !home || !visitor ||
      schedule->GameStatus(claim->homeId, claim->day, claim->gameOfDay) != gsInProgress)
    return std::nullopt;
  TServedGame game;
  game.package = PrepareGame(*schedule, claim->homeId, claim->day, claim->gameOfDay,
                             view_.PreferenceRules(), true);
  // A package without rules cannot be served; the game stays in progress, as nothing here changes
  // its status.
  if (!game.package.rules) return std::nullopt;
  game.home = home;
  game.visitor = visitor;
  game.homeManager = schedule->ManagerFor(claim->homeId, claim->day, claim->gameOfDay);
  game.visitingManager = schedule->ManagerFor(claim->visitorId, claim->day, claim->gameOfDay);
  return game;
}

// ---- scores

bool TGameServing::ScoreWanted(const TGameListItem* claim) const {
  TSchedule* schedule = Schedule();
  if (!claim || !schedule) return false;
  const TGameResult* stored = schedule->GameResult(claim->homeId, claim->day, claim->gameOfDay);
  // Once a game is final, reset or released, this answers false, so late updates for it are
  // refused.
  return stored && stored->Status() == gsInProgress;
}

TPokeAnswer TGameServing::TakeScore(const TGameListItem& claim, TGameResultRec rec, bool final, bool read,
                                    const std::string& boxscore, bool boxscoreRead,
                                    const std::function<void()>& release) {
  TSchedule* schedule = Schedule();
  // Passing this test also proves that the schedule and the stored result exist, which the code
  // below relies on without testing again.
  if (!ScoreWanted(&claim)) return TPokeAnswer::refused;
  // The claim goes with its conversation's data: what is needed is copied.
  const std::int16_t home = claim.homeId, visitor = claim.visitorId;
  const int day = claim.day, g = claim.gameOfDay;
  TGameResult* stored = schedule->GameResult(home, day, g);
  std::string error;
  // A record that could not be read is never examined, and a refusal here leaves the stored
  // result, the status and the claim as they were.
  if (!read || !TakeScoreUpdate(rec, claim.kind, g, final, error)) return TPokeAnswer::refused;
  const std::uint8_t status = rec.Status();

  // A reset counts whether or not the final flag is set, so it is handled before that flag is
  // looked at.
  if (status == gsReset) {
    schedule->SetGameStatus(home, day, g, gsReset);  // stored as unplayed, no result
    release();
    view_.GameChanged(home, day);
    return TPokeAnswer::taken;
  }
  // A running score keeps the claim: `release` is not called, and further updates for the game can
  // follow.
  if (!final) {
    stored->SetResultRec(rec);
    schedule->SetGameStatus(home, day, g, status);
    view_.GameChanged(home, day);
    return TPokeAnswer::taken;
  }

  // A final result: the boxscore must be kept and the game applied, or the
  // game is claimable again. An apply whose later writes failed is in (it
  // is completed at the next open): the game stays final.
  const std::uint8_t secondBefore = schedule->GameStatus(home, day, 2);
  // The boxscore is held first; if it was not read or cannot be held, the result is neither stored
  // nor applied.
  bool ok = boxscoreRead && schedule->HoldBoxscore(home, day, g, boxscore, error);
  if (ok) {
    // The result and status go into the schedule before the apply, which is given only the
    // schedule and the game's key and so has to find them there.
    stored->SetResultRec(rec);
    schedule->SetGameStatus(home, day, g, status);
    const TApplyOutcome outcome = ApplyGameResult(*schedule, home, day, g);
    ok = outcome == TApplyOutcome::applied || outcome == TApplyOutcome::incomplete ||
         outcome == TApplyOutcome::alreadyApplied;
    if (!ok) {
      schedule->SetGameStatus(home, day, g, gsUnplayed);
      if (g == 1 && schedule->GameStatus(home, day, 2) != secondBefore)
        schedule->SetGameStatus(home, day, 2, secondBefore);
    }
  } else {
    schedule->SetGameStatus(home, day, g, gsUnplayed);
  }
  // Called on success and on failure alike, and before the day can advance. `claim` must not be
  // used after this, only the copies made above.
  release();
  view_.GameChanged(home, day);
  const TGameKey key{home, day, g};
  if (!ok) {
    // Once more; a second failure of the same game stops serving.
    if (!failedGames_.insert(key).second) {
      failedGames_.erase(key);
      view_.ServingStopped(StopReason(home, visitor));
    }
    return TPokeAnswer::refused;
  }
  // A success wipes out an earlier failure, so only two failures with no success between them stop
  // serving.
  failedGames_.erase(key);
  // In the shutdown modes the day stays where it is. The save below is still needed with smNone,
  // because AdvanceWhileComplete saves only when a day really moves.
  if (view_.ShutdownMode() == smNone) AdvanceWhileComplete();
  SaveShown();
  view_.FinalApplied();
  return TPokeAnswer::taken;
}

std::string TGameServing::StopReason(std::int16_t homeId, std::int16_t visitorId) const {
  TOrganization* org = view_.ShownOrganization();
  TTeam* home = org ? org->TeamById(homeId) : nullptr;
  TTeam* visitor = org ? org->TeamById(visitorId) : nullptr;
  // The visitor is named first. If either team cannot be found, the sentence falls back to "a
  // game".
  const std::string game =
      home && visitor ? visitor->NameString(4) + " at " + home->NameString(4) : std::string("a game");
  return "The result of " + game + " could not be saved, twice. No more games are served.";
}

TPokeAnswer TGameServing::TakeUnscheduled(const std::string& boxscore, const std::string& whole,
                                          bool claimed) {
  if (view_.Editing()) return TPokeAnswer::busy;
  std::string error;
  // First only to learn whose teams they are.
  std::unique_ptr<TBoxscore> parsed = ParseBoxscore(boxscore, nullptr, error);
  if (!parsed || !parsed->Side(1) || !parsed->Side(2)) return TPokeAnswer::refused;
  // These references point into `parsed`, which therefore has to live until the last check that
  // uses them.
  const TBoxscoreTeamRef& a = parsed->Side(1)->Team();
  const TBoxscoreTeamRef& b = parsed->Side(2)->Team();
  TOrganization* org = OrganizationOf(a);
  if (!org || a.diskName != b.diskName || a.orgNumber != b.orgNumber || a.teamId == b.teamId ||
      !org->TeamById(a.teamId) || !org->TeamById(b.teamId))
    return TPokeAnswer::refused;
  // The second parse checks the boxscore against the organization just found; its result is
  // dropped, since `whole` is what gets saved.
  if (!ParseBoxscore(boxscore, org, error)) return TPokeAnswer::refused;
  // Switching the shown organization would take the schedule from under
  // the games in progress.
  if (claimed) return TPokeAnswer::refused;
  // The shown organization is compared again below, so a switch that reports success without
  // taking effect is refused as well.
  if (org != view_.ShownOrganization() && !view_.SwitchOrganization(org)) return TPokeAnswer::refused;
  // Fetched only after the switch; a schedule taken earlier would belong to the organization shown
  // before.
  TSchedule* schedule = Schedule();
  if (org != view_.ShownOrganization() || !schedule) return TPokeAnswer::refused;
  if (schedule->Settings().InjuryRules() != 0) {
    view_.Notice("Unscheduled refused: injury rules on");
    return TPokeAnswer::refused;
  }
  std::optional<TBoxscoreEntry> entry = schedule->Unscheduled().SaveUnscheduled(*schedule, whole);
  if (!entry) return TPokeAnswer::refused;
  view_.UnscheduledAdded(*entry);
  view_.StatusPanelChanged();
  return TPokeAnswer::taken;
}

// ---- the day and the conversations

void TGameServing::AdvanceScheduleDay() {
  TSchedule* schedule = Schedule();
  // An incomplete day returns without calling the view or saving, which lets AdvanceWhileComplete
  // call this without testing first.
  if (!schedule || !schedule->DayComplete()) return;
  const int day = schedule->CurrentDay();
  // The view hears the old day before the step and the new one after it, so the two calls must
  // stay on either side of NextDay.
  view_.BeforeDayAdvance(day);
  schedule->NextDay();
  view_.AfterDayAdvance(schedule->CurrentDay());
  SaveShown();
}

int TGameServing::AdvanceWhileComplete() {
  TSchedule* schedule = Schedule();
  if (!schedule) return 0;
  const int first = schedule->CurrentDay();
  for (;;) {
    const int day = schedule->CurrentDay();
    AdvanceScheduleDay();
    // An unmoved day ends the loop; without this test a complete day that cannot advance would
    // repeat forever.
    if (schedule->CurrentDay() == day) break;
    // If days 4 and 5 are complete and day 6 is not, starting on day 4 moves twice, stops here on
    // day 6 and answers 2.
    if (!schedule->DayComplete() || schedule->OpenGameCount() == 0) break;
  }
  return schedule->CurrentDay() - first;
}

// Walks every day of every team schedule. The view is not told and nothing is saved, so the count
// is the caller's only sign that something changed.
int TGameServing::ReleaseStrandedGames(const std::vector<const TGameListItem*>& held) {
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
      // Reference entries are skipped, so a game is looked at only under the team whose id the
      // claims carry as the home team.
      if (!game || isReference) continue;
      for (int g = 1; g <= (game->IsDoubleheader() ? 2 : 1); ++g) {
        if (game->GetStatus(g) != gsInProgress) continue;
        // If both games of a doubleheader are in progress and `held` names only game 1, game 2
        // alone is released and the answer is 1.
        bool kept = false;
        for (const TGameListItem* claim : held)
          kept = kept || (claim->homeId == team->TeamId() && claim->day == day && claim->gameOfDay == g);
        if (kept) continue;
        schedule->SetGameStatus(team->TeamId(), day, g, gsUnplayed);
        ++released;
      }
    }
  }
  return released;
}

void TGameServing::Disconnected(const TGameListItem* claim) {
  TSchedule* schedule = Schedule();
  TOrganization* org = view_.ShownOrganization();
  // The team is looked up first, as the claim may name one the shown organization does not have. A
  // game that is already final keeps its status, because only one in progress is put back.
  if (claim && schedule && org && org->TeamById(claim->homeId) &&
      schedule->GameStatus(claim->homeId, claim->day, claim->gameOfDay) == gsInProgress) {
    schedule->SetGameStatus(claim->homeId, claim->day, claim->gameOfDay, gsUnplayed);
    view_.GameChanged(claim->homeId, claim->day);
  }
}

}  // namespace kt
