#include "season/season_ops.h"

#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "season/schedule.h"
#include "season/stat_files.h"

namespace kt {

namespace {

// Queues the statistics files for removal and lets the object go.
void DropStatistics(TOrganization& org) {
  if (TStatFiles* files = org.StatFiles()) {
    DeleteStatFiles(*files);
    org.DropStatFiles();
  }
}

}  // namespace

void ResetWonLost(TOrganization& org) {
  if (!org.LoadNodes()) return;
  TNodeList* teams = org.ChildrenOf(ntTeam);
  if (teams == nullptr) return;
  for (TOrgNode* node : *teams) static_cast<TTeam*>(node)->SetWonLost(0, 0);
}

TCollection<TPlayer>* FilterPlayersByPosition(const TCollection<TPlayer>* source,
                                              std::uint16_t mask,
                                              TCollection<TPlayer>* destination) {
  if (destination == nullptr || source == nullptr) return destination;
  for (int i = 0; i < source->Count(); ++i) {
    TPlayer* player = source->At(i);
    if (player == nullptr) continue;
    const int code = player->PositionCode();
    if (code >= 0 && code < 16 && (mask & (1u << code)) != 0) destination->Insert(player);
  }
  return destination;
}

void InitializeSchedule(TOrganization& org) {
  TSchedule* schedule = org.Schedule();
  if (schedule == nullptr) return;
  DropStatistics(org);
  ResetWonLost(org);
  schedule->DeleteFiles();
  // SCHEDULE.ORG is removed by the save below; the next use of the
  // schedule then starts a new one with the default settings.
  org.DropSchedule();
  org.MarkModified();
  org.SaveDataDisk();
}

void ResetStatistics(TOrganization& org) {
  TSchedule* schedule = org.Schedule();
  if (schedule == nullptr) return;
  DropStatistics(org);
  ResetWonLost(org);
  schedule->ResetToUnplayed();
  org.MarkModified();
  org.SaveDataDisk();
}

}  // namespace kt
