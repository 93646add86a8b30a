#pragma once
// The organization window: the organization as an indented tree in
// standings order (leagues, divisions, teams with won, lost, percentage,
// games behind and a "Changed" mark). Leagues, divisions and teams are
// added, renamed and deleted here; Enter opens a team's roster or the
// organization's player list.

#include <memory>

#include "draft/header_list_window.h"

namespace kt {

class TStandingsList;
class TStandingsEntry;

class TOrganizationEditWindow : public THeaderListWindow {
 public:
  TOrganizationEditWindow(TDraftMainWindow* frame, TOrganization* org, std::string_view title);
  ~TOrganizationEditWindow() override;

  std::string GetClassName() const override { return "QJOrganizationEdit"; }
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TOrganization* GetOrganization() override { return org_; }
  TDataDisk* GetDataDisk() override;
  TTeam* GetTeam() override;

  // Fills the list; answers the row of `find` (-1 when not found).
  int Fill(const TOrgNode* find);
  TOrgNode* SelectedNode() const;
  int RowCount() const override;
  TOrgNode* NodeAt(int row) const;

  void AddLeague();
  void AddDivision();
  void AddTeam();
  void RenameNode();
  void DeleteNode();

  // Which of the Add commands the selection allows (the organization not protected).
  bool MayAddLeague() const;
  bool MayAddDivision() const;
  bool MayAddTeam() const;

 private:
  int RequestNodeNames(TOrgNode* node, const char* caption, const char* noun, int nodeType,
                       TOrgNode* container, std::uint16_t helpContext, TInputRequest& request);
  void Added(TOrgNode* node);
  std::string RowName(const TOrgNode* node) const;

  void DrawRow(TDC& dc, const TDrawItemStruct& dis, int row, bool focus) override;
  void Enter() override;
  void DataChanged(TMessage& msg) override;
  void ListFocused() override;

  TOrganization* org_;
  std::unique_ptr<TStandingsList> standings_;
};

}  // namespace kt
