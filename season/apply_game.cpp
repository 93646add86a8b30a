/*
 * Turns a stored boxscore into season changes and writes them together. ApplyGameResult first
 * checks that the game, its boxscore and both teams are there and that the result is not applied
 * yet, then flushes older pending changes. From there a TUndo holds the previous values while
 * records, statistics, player status and flags change in memory, and CommitGame hands them to one
 * TFileTransaction. A failure before the commit is durable runs the undo; a later one must not.
 * ApplyGameUnitInit puts all this behind the schedule's applyResult hook.
 */
#include "season/apply_game.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "data/league.h"
#include "data/org_dat_file.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"
#include "season/stat_files.h"

namespace kt {

namespace {

namespace fs = std::filesystem;

// What an apply changed in memory, to be undone when it does not land.
struct TUndo {
  TTeam* visitor = nullptr;
  TTeam* home = nullptr;
  std::uint16_t visitorWins = 0, visitorLosses = 0, homeWins = 0, homeLosses = 0;
  std::uint16_t flags = 0;
  TOrganization* org = nullptr;
  TGameResult* result = nullptr;
  TStatFiles* stats = nullptr;
  TPlayerStatusFile* status = nullptr;

  void Run() const {
    visitor->SetWonLost(visitorWins, visitorLosses);
    home->SetWonLost(homeWins, homeLosses);
    // SetFlags is used to add bits, so all sixteen are cleared first; otherwise a statistics flag
    // set by the failed apply would stay.
    org->ClearFlags(0xFFFF);
    org->SetFlags(flags);
    result->SetApplied(false);
    stats->DiscardChanges();
    if (status != nullptr) status->DiscardChanges();
  }
};

// With fewer than two leagues no game can cross leagues, and a team without a league counts as not
// crossing, so ofILStatistics is then left alone.
bool DifferentLeagues(const TOrganization& org, const TTeam& a, const TTeam& b) {
  if (org.CountOf(ntLeague) < 2) return false;
  const TOrgNode* la = a.League();
  const TOrgNode* lb = b.League();
  return la != nullptr && lb != nullptr && la != lb;
}

// incomplete means that Commit returned an error after the journal had become durable, so the
// caller must keep its changes in memory.
enum class TCommitResult { failed, done, incomplete };

// Writes every change of the apply in one commit: the statistics and status
// pages, the stored bytes of the game in SCHEDULE.ORG and the pages of
// ORG.DAT and ORG.I00 that changed (the journal holds them all, so nothing
// staged has to outlive the call).
TCommitResult CommitGame(TOrganization& org, TSchedule& schedule, TStatFiles& stats,
                         TPlayerStatusFile* status) {
  // parent_path strips the trailing separator: "LEAGUE/ORG/" becomes "LEAGUE/ORG". A path without
  // one would lose its last folder instead.
  const fs::path dir = ResolvePathNoCase(fs::path(org.DirPath()).parent_path());
  const fs::path staging = dir / kApplyStagingFolder;
  // A commit left in the journal is finished before a new one begins; if that fails, nothing is
  // staged.
  if (RecoverJournal(dir.string()) != 0) return TCommitResult::failed;

  TCommitResult result = TCommitResult::failed;
  {
    TFileTransaction txn(dir.string());
    // The && chain stops at the first step that fails, and Commit is then not reached, so result
    // keeps its initial value, failed.
    bool ok = stats.FlushInto(txn) && (status == nullptr || status->FlushInto(txn));
    ok = ok && schedule.StageInto(txn) && org.StageOrgDat(txn, staging.string() + "/");
    if (ok) {
      const std::uint16_t code = txn.Commit();
      result = code == 0 ? TCommitResult::done
               : txn.Durable() ? TCommitResult::incomplete
                               : TCommitResult::failed;
    }
    // Files staged into a commit that failed hold an error; reading them
    // again picks up whatever the journal kept.
    if (result != TCommitResult::done) {
      stats.DiscardChanges();
      if (status != nullptr) status->DiscardChanges();
    }
  }
  return result;
}

}  // namespace

TApplyOutcome ApplyGameResult(TSchedule& schedule, std::int16_t homeTeamId, int day, int g) {
  auto* org = dynamic_cast<TOrganization*>(schedule.Owner());
  if (org == nullptr || org->DirPath().empty() || org->TeamById(homeTeamId) == nullptr)
    return TApplyOutcome::nothing;
  bool isReference = false;
  std::int16_t gameNumber = 0;
  const TGame* game = schedule.GameFor(isReference, gameNumber, homeTeamId, day);
  if (game == nullptr || isReference) return TApplyOutcome::nothing;
  if (!schedule.HasBoxscore(homeTeamId, day, g)) return TApplyOutcome::nothing;
  std::unique_ptr<TBoxscore> box = schedule.LoadBoxscore(homeTeamId, day, g);
  if (!box) return TApplyOutcome::nothing;

  TTeam* visitor = org->TeamById(box->TeamOf(1));
  TTeam* home = org->TeamById(box->TeamOf(2));
  const TBoxscoreTeamLine* visitorLine = box->TeamLineOf(1);
  const TBoxscoreTeamLine* homeLine = box->TeamLineOf(2);
  if (visitor == nullptr || home == nullptr || visitorLine == nullptr || homeLine == nullptr)
    return TApplyOutcome::nothing;
  // Sides count as well as teams: the right two teams in swapped places are refused, because side
  // 1 is credited as visitor below.
  if (box->TeamOf(1) != game->VisitorId() || box->TeamOf(2) != game->HomeId())
    return TApplyOutcome::refused;
  TStatFiles* stats = org->StatFiles();
  TGameResult* result = schedule.GameResult(homeTeamId, day, g);
  if (stats == nullptr || result == nullptr || result->ResultRec() == nullptr)
    return TApplyOutcome::nothing;
  if (result->Applied()) return TApplyOutcome::alreadyApplied;

  // Changes made before this game are written first, on their own, so that
  // undoing this game cannot drop them.
  TPlayerStatusFile* status = StatusFile(schedule);
  if (stats->HasPendingChanges() && !stats->Flush()) return TApplyOutcome::failed;
  if (status != nullptr && status->HasPendingChanges() && !status->Flush())
    return TApplyOutcome::failed;

  TUndo undo;
  undo.visitor = visitor;
  undo.home = home;
  // Both records are saved before either changes, and the new values are computed from the saved
  // ones.
  visitor->WonLost(undo.visitorWins, undo.visitorLosses);
  home->WonLost(undo.homeWins, undo.homeLosses);
  undo.org = org;
  undo.flags = org->Flags();
  undo.result = result;
  undo.stats = stats;
  undo.status = status;

  const std::uint8_t s = result->ResultRec()->Status();
  // Won-lost and statistics are decided separately from the same status byte. With a visitor at
  // 10-5 winning 3 to 2 against a home team at 8-7, the records become 11-5 and 8-8.
  if (CountsForWonLost(s)) {
    if (visitorLine->Runs() > homeLine->Runs()) {
      visitor->SetWonLost(static_cast<std::uint16_t>(undo.visitorWins + 1), undo.visitorLosses);
      home->SetWonLost(undo.homeWins, static_cast<std::uint16_t>(undo.homeLosses + 1));
    } else {
      home->SetWonLost(static_cast<std::uint16_t>(undo.homeWins + 1), undo.homeLosses);
      visitor->SetWonLost(undo.visitorWins, static_cast<std::uint16_t>(undo.visitorLosses + 1));
    }
  }
  bool ok = true;
  if (CountsForStatistics(s)) ok = stats->AddGame(box.get(), visitor, home);
  // Player status does not depend on either status test, only on the statistics step having
  // succeeded.
  if (ok && status != nullptr) ok = status->ApplyGame(box.get(), visitor->Id(), home->Id());
  if (!ok) {
    undo.Run();
    return TApplyOutcome::failed;
  }

  // Set before the commit so that the bytes staged for SCHEDULE.ORG carry it. Statistics on disk
  // without this mark would let the same game be added twice.
  result->SetApplied(true);
  org->SetFlags(ofStatistics);
  if (DifferentLeagues(*org, *visitor, *home)) org->SetFlags(ofILStatistics);
  schedule.GameChanged(homeTeamId, day);

  switch (CommitGame(*org, schedule, *stats, status)) {
    case TCommitResult::failed:
      // CommitGame has already discarded the file changes; this also restores the records, the
      // organization's flags and the applied mark.
      undo.Run();
      return TApplyOutcome::failed;
    case TCommitResult::incomplete:
      return TApplyOutcome::incomplete;
    case TCommitResult::done:
      break;
  }
  schedule.ClearModified();
  return TApplyOutcome::applied;
}

namespace {

// The hook returns nothing, so the outcome is dropped here; callers that need it use
// ApplyGameResult directly.
void ApplyHook(TSchedule& schedule, std::int16_t homeTeamId, std::int16_t day, int g) {
  ApplyGameResult(schedule, homeTeamId, day, g);
}

}  // namespace

void ApplyGameUnitInit() {
  TScheduleHooks hooks = ScheduleHooks();
  hooks.applyResult = ApplyHook;
  SetScheduleHooks(hooks);
}

}  // namespace kt
