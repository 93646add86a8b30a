/*
 * Shows the draft reports in child windows and keeps them in step with the data. The main window
 * makes them through the makers registered at the end, which refuse subjects that cannot be
 * reported. A window's commands post requests for other windows back to the main window, with the
 * subject found through virtual getters. Change notices arrive as wm_DataChanged; the node and
 * kind they carry decide whether a window closes, rebuilds or ignores them. The windows hold plain
 * pointers to the data, so they must close before their subject is deleted.
 */
#include "draft/draft_report_window.h"

#include <algorithm>
#include <vector>

#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/team.h"
#include "draft/data_child_window.h"
#include "draft/model/data_menu_state.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/model/league_roster_report.h"
#include "draft/model/lineup_report.h"
#include "draft/lineup_window_support.h"
#include "draft/model/team_roster_report.h"
#include "framework/report/player_report.h"
#include "framework/report/team_status_report.h"
#include "platform/qt/menu.h"

namespace kt {

// The frame must not be null: its font and arrangement are read for the base class before the body
// runs.
TDraftReportWindow::TDraftReportWindow(TDraftMainWindow* frame, const char* menu, int windowMenuPos,
                                       std::unique_ptr<TReport> report, std::uint16_t helpContext,
                                       const char* helpMenuText)
    : TReportWindow(frame, TMenu::Load(menu), windowMenuPos, std::move(report), &frame->ScreenFont(),
                    frame->Arrangement(), "", kDraftHelpFile, helpContext, helpMenuText),
      frame_(frame) {
  OnMessage(wm_DataChanged, &TDraftReportWindow::WMDataChanged);
  // These handlers call the virtual getters when the command arrives, not now. During this
  // constructor a derived window's override is not yet in force and its team not yet set.
  OnCommand(cm_JumpDataDisk, [this](TMessage&) { Post(wm_OpenDataDisk, GetDataDisk()); });
  OnCommand(cm_JumpOrganization, [this](TMessage&) { Post(wm_OpenOrganization, GetOrganization()); });
  OnCommand(cm_JumpViewPlayers, [this](TMessage&) { Post(wm_ViewPlayers, GetOrganization()); });
  OnCommand(cm_JumpTeamRoster, [this](TMessage&) { Post(wm_OpenTeamRoster, GetTeam()); });
  OnCommand(cm_JumpTeamLineup, [this](TMessage&) { Post(wm_OpenTeamLineup, GetTeam()); });
  OnCommand(cm_RosterReport, [this](TMessage&) { Post(wm_TeamRosterReport, GetTeam()); });
  OnCommand(cm_StatusReport, [this](TMessage&) { Post(wm_TeamStatusReport, GetTeam()); });
}

// Works through the team, so a window without one must override this to have an organization.
// GetDataDisk then follows, because it calls this virtual method; TLeagueReportWindow relies on
// that.
TOrganization* TDraftReportWindow::GetOrganization() {
  TTeam* team = GetTeam();
  return team ? team->Organization() : nullptr;
}

TDataDisk* TDraftReportWindow::GetDataDisk() {
  TOrganization* org = GetOrganization();
  return org ? org->DataDisk() : nullptr;
}

// Drops the request when the subject is null, so a jump from a window without a team does nothing.
// As the message is posted, the subject must outlive this call: pass data nodes, never a record on
// the stack.
void TDraftReportWindow::Post(UINT message, const void* subject) {
  if (subject && frame_) frame_->PostMessage(message, 0, ToLParam(subject));
}

// Commands in the case list get their state from DataMenuState, using the window's current team,
// organization and data disk; the rest go to the base report window. A new command that depends on
// this data has to be added to the list, or the base class answers for it.
bool TDraftReportWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                         int& checkState, bool& checkWanted) {
  TDataContext context{GetDataDisk(), GetOrganization(), GetTeam(), nullptr};
  switch (command) {
    case cm_SaveDataDisk: case cm_JumpDataDisk: case cm_JumpOrganization: case cm_JumpViewPlayers:
    case cm_JumpTeamRoster: case cm_JumpTeamLineup: case cm_RosterReport: case cm_StatusReport:
    case cm_LoadDataDisk: case cm_SelectOrganization: case cm_SelectTeamRoster:
    case cm_SelectTeamLineup: case cm_Exit: case cm_HalvicPreferences: case cm_Preferences:
    case cm_Cascade: case cm_Tile: case cm_ArrangeIcons: case cm_CloseAll: case cm_About:
      return DataMenuState(command, context, text, static_cast<std::size_t>(maxLength));
    default:
      return TReportWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
  }
}

// The font and layout are applied again because they belong to the new contents, and the scroll
// ranges are set after the layout they depend on.
void TDraftReportWindow::Rebuild() {
  if (TReport* r = Report()) r->Rebuild();
  ApplyFont();
  LayoutReport();
  SetScrollRanges();
  Invalidate();
}

// Closes the window when its subject or a node above it is about to be deleted. For example,
// deleting a division closes the status report of a team inside it, while deleting another team
// leaves it open. Notices from other organizations are ignored.
void TDraftReportWindow::WMDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  auto* subject = dynamic_cast<const TOrgNode*>(ClosingNode());
  if (!node || !subject || node->Organization() != subject->Organization()) return;
  if (msg.wParam == dcAboutToDelete && (node == subject || TOrgNode::IsWithin(subject, node)))
    ShutDownWindow();
}

// Returns whether the item is enabled, which takes a team with at least one lineup. Only then does
// the text carry the team's name, after a tab, which sets it in the menu's right-hand column.
bool TDraftReportWindow::LineupItemState(TTeam* team, std::string& text, int maxLength) {
  const bool on = team && team->Lineups() && team->Lineups()->Count() > 0;
  text = CutText(on ? "&Lineup \t" + team->NameString(TTeam::tnCityAndNickname) : "&Lineup ", maxLength);
  return on;
}

// The lists are copied into vectors because the handler outlives this call, and an
// initializer_list does not own its elements.
void TDraftReportWindow::RebuildOn(TTeam* team, std::initializer_list<int> own,
                                   std::initializer_list<int> above) {
  std::vector<int> mine(own), up(above);
  OnMessage(wm_DataChanged, [this, team, mine, up](TMessage& msg) {
    // The closing check comes first, so that a window just shut down by this notice is not rebuilt
    // on a subject that is going away.
    WMDataChanged(msg);
    auto* node = msg.LParamAs<TOrgNode>();
    if (IsShuttingDown() || !node || !team || node->Organization() != team->Organization()) return;
    const int kind = static_cast<int>(msg.wParam);
    // The list depends on where the change happened. With own {dcRenamed, dcRosterChanged} and
    // above {dcAdded, dcRenamed}, a roster change rebuilds only if it names this very team,
    // whereas a rename also counts for the league above it.
    const auto& kinds = node == team ? mine : up;
    if ((node == team || TOrgNode::IsWithin(team, node)) &&
        std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
      Rebuild();
  });
}

TTeamStatusReportWindow::TTeamStatusReportWindow(TDraftMainWindow* frame, TTeam* team)
    : TDraftReportWindow(frame, "MENUREPORT", 4, std::make_unique<TTeamStatusReport>(team), 49535,
                         "&Team Status Report"),
      team_(team) {
  // In this window the status command asks for the lineup report; UpdateMenuState below gives the
  // item the matching text and state, so the two must change together.
  OnCommand(cm_StatusReport, [this](TMessage&) { Post(wm_TeamLineupReport, team_); });
  RebuildOn(team_, {dcRenamed, dcRosterChanged}, {dcAdded, dcRenamed});
}

const TObject* TTeamStatusReportWindow::GetSubject() { return team_; }

bool TTeamStatusReportWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                              int& checkState, bool& checkWanted) {
  if (command == cm_StatusReport) return LineupItemState(team_, text, maxLength);
  return TDraftReportWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

TTeamRosterReportWindow::TTeamRosterReportWindow(TDraftMainWindow* frame, TTeam* team)
    : TDraftReportWindow(frame, "MENUREPORT", 4, std::make_unique<TTeamRosterReport>(team), 49551,
                         "&Team Report"),
      team_(team) {
  // The same exchange as in the status window, here on the roster command.
  OnCommand(cm_RosterReport, [this](TMessage&) { Post(wm_TeamLineupReport, team_); });
  RebuildOn(team_, {dcRenamed, dcRosterChanged}, {dcAdded, dcRenamed});
}

const TObject* TTeamRosterReportWindow::GetSubject() { return team_; }

bool TTeamRosterReportWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                              int& checkState, bool& checkWanted) {
  if (command == cm_RosterReport) return LineupItemState(team_, text, maxLength);
  return TDraftReportWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

TLeagueReportWindow::TLeagueReportWindow(TDraftMainWindow* frame, TOrgNode* node,
                                         std::unique_ptr<TReport> report)
    : TDraftReportWindow(frame, "PLAYERDISPLAYMENU", 3, std::move(report), 49550, "&Team Rosters Report"),
      node_(node) {
  // This handler makes its own closing check, as it does not go through WMDataChanged: a league or
  // division must also follow changes in the nodes below it.
  OnMessage(wm_DataChanged, &TLeagueReportWindow::WMLeagueDataChanged);
  OnMessage(wm_RebuildReport, [this](TMessage&) {
    Rebuild();
    auto* doc = dynamic_cast<TLeagueRosterReport*>(Report());
    // The count is taken after the rebuild, so deleting the last team closes the window instead of
    // leaving an empty report.
    if (doc && doc->TeamCount() == 0) ShutDownWindow();
  });
}

const TObject* TLeagueReportWindow::GetSubject() { return node_; }

TOrganization* TLeagueReportWindow::GetOrganization() { return node_ ? node_->Organization() : nullptr; }

void TLeagueReportWindow::WMLeagueDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  if (!node || !node_ || node->Organization() != node_->Organization()) return;
  const int kind = static_cast<int>(msg.wParam);
  // At most one of self, above and below is true; a node elsewhere in the organization sets none
  // of them, and its notice has no effect.
  const bool self = node == node_, above = !self && TOrgNode::IsWithin(node_, node);
  const bool below = !self && !above && TOrgNode::IsWithin(node, node_);
  if ((self || above) && kind == dcAboutToDelete) {
    ShutDownWindow();
  } else if (below && kind == dcAboutToDelete) {
    // Posted because the node still exists while this notice is being handled; rebuilding at once
    // could list it again.
    PostMessage(wm_RebuildReport);
  } else if ((self && kind == dcRenamed) || (above && (kind == dcAdded || kind == dcRenamed)) ||
             (below && (kind == dcAdded || kind == dcRenamed || kind == dcRosterChanged))) {
    // Sent, so the rebuild is finished before this handler returns; these changes need not wait
    // for a deletion.
    SendMessage(wm_RebuildReport);
  }
}

// The team must not be null, since its data disk is read here; the maker checks this beforehand.
TLineupReportWindow::TLineupReportWindow(TDraftMainWindow* frame, TTeam* team)
    : TDraftReportWindow(frame, "MENUREPORT", 4, std::make_unique<TLineupReport>(team->DataDisk(), team),
                         49552, "&Lineup Report"),
      team_(team) {
  // Listens for lineup changes where the other team reports listen for roster changes.
  RebuildOn(team_, {dcRenamed, dcLineupsChanged}, {dcAdded, dcRenamed});
}

const TObject* TLineupReportWindow::GetSubject() { return team_; }


TPlayerReportWindow::TPlayerReportWindow(TDraftMainWindow* frame, TPlayer* player, TOrganization* org,
                                         TTeam* team, std::unique_ptr<TReport> report)
    : TDraftReportWindow(frame, "PLAYERDISPLAYMENU", 3, std::move(report), 49531, "&Player Detail"),
      player_(player),
      org_(org),
      team_(team) {}

// The team if there is one, otherwise the organization. It is also the closing node, so a player's
// window opened from a team closes with that team.
const TObject* TPlayerReportWindow::GetSubject() {
  return team_ ? static_cast<const TObject*>(team_) : org_;
}

namespace {

// One window per team of type W.
template <class W>
void RegisterTeamReport(UINT message) {
  TDraftMainWindow::TWindowMaker maker;
  // Both the window class and the team must match, so a team can have its status, roster and
  // lineup reports open side by side.
  maker.showsSubject = [](TWindow* w, LPARAM subject) {
    auto* r = dynamic_cast<W*>(w);
    return r && ToLParam(r->GetTeam()) == subject;
  };
  maker.make = [](TDraftMainWindow& frame, LPARAM subject) -> std::unique_ptr<TWindow> {
    auto* team = reinterpret_cast<TTeam*>(subject);
    if (!team) return nullptr;
    return std::make_unique<W>(&frame, team);
  };
  maker.waitCursor = true;
  TDraftMainWindow::RegisterWindowMaker(message, std::move(maker));
}

}  // namespace

void RegisterDraftReportWindows() {
  RegisterTeamReport<TTeamStatusReportWindow>(wm_TeamStatusReport);
  RegisterTeamReport<TLineupReportWindow>(wm_TeamLineupReport);
  RegisterTeamReport<TTeamRosterReportWindow>(wm_TeamRosterReport);

  TDraftMainWindow::TWindowMaker league;
  // No showsSubject is set, so each request for a league or division makes a new window.
  league.make = [](TDraftMainWindow& frame, LPARAM subject) -> std::unique_ptr<TWindow> {
    auto* node = reinterpret_cast<TOrgNode*>(subject);
    if (!node || (node->NodeType() != ntLeague && node->NodeType() != ntDivision)) return nullptr;
    auto report = std::make_unique<TLeagueRosterReport>(node);
    // An empty report gets no window, the same rule by which an open one closes itself.
    if (report->TeamCount() == 0) return nullptr;
    return std::make_unique<TLeagueReportWindow>(&frame, node, std::move(report));
  };
  league.waitCursor = true;
  TDraftMainWindow::RegisterWindowMaker(wm_LeagueRosterReport, std::move(league));

  TDraftMainWindow::TWindowMaker player;
  player.showsSubject = [](TWindow* w, LPARAM subject) {
    auto* r = dynamic_cast<TPlayerReportWindow*>(w);
    auto* m = reinterpret_cast<const PlayerTeamMessage*>(subject);
    // Only the player is compared: a request for the same player under another team finds the
    // window already open.
    return r && m && r->Player() == m->player;
  };
  player.make = [](TDraftMainWindow& frame, LPARAM subject) -> std::unique_ptr<TWindow> {
    auto* m = reinterpret_cast<const PlayerTeamMessage*>(subject);
    if (!m || !m->player || !m->node) return nullptr;
    // The node is either a team or something above it. In the second case the team stays null and
    // the window works from the organization alone.
    TTeam* team = m->node->NodeType() == ntTeam ? static_cast<TTeam*>(m->node) : nullptr;
    TOrganization* org = m->node->Organization();
    auto report = TPlayerReport::Init(m->player, team, nullptr);
    if (!report) return nullptr;
    // The window receives the player, organization and team rather than the message record, so it
    // does not depend on the sender's record afterwards.
    return std::make_unique<TPlayerReportWindow>(&frame, m->player, org, team, std::move(report));
  };
  TDraftMainWindow::RegisterWindowMaker(wm_PlayerReport, std::move(player));
}

}  // namespace kt
