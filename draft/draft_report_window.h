#pragma once
// The draft program's report windows: what they share (the data disk,
// organization and team they show, with the Select, Jump and Reports
// commands, which post open requests to the main window, and closing when
// their subject goes away) and the team status and player detail windows.

#include <initializer_list>
#include <memory>

#include "framework/report_window.h"

namespace kt {

class TDataDisk;
class TDraftMainWindow;
class TOrgNode;
class TOrganization;
class TPlayer;
class TTeam;

class TDraftReportWindow : public TReportWindow {
 public:
  TDraftReportWindow(TDraftMainWindow* frame, const char* menu, int windowMenuPos,
                     std::unique_ptr<TReport> report, std::uint16_t helpContext,
                     const char* helpMenuText);

  virtual TDataDisk* GetDataDisk();
  virtual TOrganization* GetOrganization();
  virtual TTeam* GetTeam() { return nullptr; }

  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  // The document built again, laid out and shown.
  void Rebuild();
  // The lineup report item that stands in the team reports for their own.
  bool LineupItemState(TTeam* team, std::string& text, int maxLength);
  // Rebuilds on these kinds of notice for the team itself and for a node above it.
  void RebuildOn(TTeam* team, std::initializer_list<int> own, std::initializer_list<int> above);

 protected:
  // The node whose deletion closes the window.
  virtual const TObject* ClosingNode() { return GetSubject(); }
  void WMDataChanged(TMessage& msg);
  void Post(UINT message, const void* subject);
  TDraftMainWindow* frame_;
};

class TTeamStatusReportWindow : public TDraftReportWindow {
 public:
  TTeamStatusReportWindow(TDraftMainWindow* frame, TTeam* team);
  std::string GetClassName() const override { return "QJTeamStatusReport"; }
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

 private:
  TTeam* team_;
};

class TTeamRosterReportWindow : public TDraftReportWindow {
 public:
  TTeamRosterReportWindow(TDraftMainWindow* frame, TTeam* team);
  std::string GetClassName() const override { return "QJTeamRosterReport"; }
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;

 private:
  TTeam* team_;
};

// Sent by a team rosters window to itself to rebuild once a deletion below its node is done.
inline constexpr UINT wm_RebuildReport = WM_USER + 399;

class TLeagueReportWindow : public TDraftReportWindow {
 public:
  // REQUIRES: a report of `node` with teams (the maker makes none otherwise).
  TLeagueReportWindow(TDraftMainWindow* frame, TOrgNode* node, std::unique_ptr<TReport> report);
  std::string GetClassName() const override { return "QJLeagueReport"; }
  const TObject* GetSubject() override;
  TOrganization* GetOrganization() override;

 private:
  void WMLeagueDataChanged(TMessage& msg);
  TOrgNode* node_;
};

class TLineupReportWindow : public TDraftReportWindow {
 public:
  TLineupReportWindow(TDraftMainWindow* frame, TTeam* team);
  std::string GetClassName() const override { return "QJTeamLineupReport"; }
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }

 private:
  TTeam* team_;
};

class TPlayerReportWindow : public TDraftReportWindow {
 public:
  // REQUIRES: a player (Make answers nullptr without).
  TPlayerReportWindow(TDraftMainWindow* frame, TPlayer* player, TOrganization* org, TTeam* team,
                      std::unique_ptr<TReport> report);
  std::string GetClassName() const override { return "DraftPlayerReport"; }
  const TObject* GetSubject() override;
  TOrganization* GetOrganization() override { return org_; }
  TTeam* GetTeam() override { return team_; }
  TPlayer* Player() const { return player_; }

 private:
  TPlayer* player_;
  TOrganization* org_;
  TTeam* team_;
};

// The report windows' entries for the main window (wm_TeamStatusReport, wm_PlayerReport).
void RegisterDraftReportWindows();

}  // namespace kt
