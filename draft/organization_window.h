#pragma once
// The organization window: the organization as an indented tree in
// standings order (leagues, divisions, teams with won, lost, percentage,
// games behind and a "Changed" mark). Leagues, divisions and teams are
// added, renamed and deleted here; Enter opens a team's roster or the
// organization's player list.

#include <memory>

#include "draft/data_child_window.h"

namespace kt {

class TColumnHeader;
class TOwnerDrawList;
class TStandingsList;
class TStandingsEntry;

class TOrganizationEditWindow : public TDataChildWindow {
 public:
  TOrganizationEditWindow(TDraftMainWindow* frame, TOrganization* org, std::string_view title);
  ~TOrganizationEditWindow() override;

  std::string GetClassName() const override { return "QJOrganizationEdit"; }
  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void SizeToParent() override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TOrganization* GetOrganization() override { return org_; }
  TDataDisk* GetDataDisk() override;
  TTeam* GetTeam() override;

  // Fills the list; answers the row of `find` (-1 when not found).
  int Fill(const TOrgNode* find);
  void Layout();
  TOrgNode* SelectedNode() const;
  TOwnerDrawList* List() const { return list_; }
  TColumnHeader* Header() const { return header_; }
  int RowCount() const;
  TOrgNode* NodeAt(int row) const;
  int NameColumnWidth() const { return nameWidth_; }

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
  void Enter();
  std::string RowName(const TOrgNode* node) const;

  void WMSizeWindow(TMessage& msg);
  void WMSetFocusWindow(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void WMDataChanged(TMessage& msg);
  void WMDataDiskSaved(TMessage& msg);
  void ListNotify(TMessage& msg);

  TOrganization* org_;
  TColumnHeader* header_;
  int pageRows_ = 1;
  int nameWidth_ = 0;
  TOwnerDrawList* list_;
  std::unique_ptr<TStandingsList> standings_;
};

}  // namespace kt
