/*
 * Shows an organization as one flat list of rows and edits it through dialogs. Fill rebuilds
 * standings_ and gives the list one row per standings entry, so a row number indexes both, and
 * drawing, menu state and commands get from a row to its node through NodeAt. Adding and deleting
 * end in a new Fill, while a rename only repaints. The frame hears of an added or renamed node
 * after the change, but of a deletion before it, while the node still exists.
 */
#include "draft/organization_window.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/model/draft_texts.h"
#include "draft/model/edit_rules.h"
#include "framework/column_header.h"
#include "platform/message_box.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/wait_cursor.h"

namespace kt {

namespace {

constexpr int kHeaderId = 220;
constexpr int kListId = 223;
constexpr TColor kLeagueRed = RGB(255, 0, 0);
constexpr TColor kDivisionMagenta = RGB(255, 0, 255);

// DrawRow addresses these columns by position: 0 holds the name, 1 to 4 the figures and 6 the
// "Changed" mark. Column 5 gets no text and only keeps the mark apart from the figures.
std::vector<TColumnDef> OrgColumns() {
  return {{355, caLeft, 15}, {385, caRight, 6}, {386, caRight, 6}, {387, caRight, 8},
          {388, caRight, 8}, {0, caRight, 3},   {0, caLeft, 6}};
}

// Rows of the character height + 2, Full Screen fits them with 3 pixels more.
constexpr THeaderListWindow::TLayout kLayout{kHeaderId, kListId, 6, 6, 2, 0, 2, 3};

}  // namespace

TOrganizationEditWindow::TOrganizationEditWindow(TDraftMainWindow* frame, TOrganization* org,
                                                 std::string_view title)
    : THeaderListWindow(frame, title, "MENUORGEDIT", 5, 49315, kLayout, OrgColumns()), org_(org) {
  OnCommand(cm_AddLeague, [this](TMessage&) { AddLeague(); });
  OnCommand(cm_AddDivision, [this](TMessage&) { AddDivision(); });
  OnCommand(cm_AddTeam, [this](TMessage&) { AddTeam(); });
  // This command and cm_DeletePlayer, though named for players, act on the tree here: they add a
  // team and delete the selected node.
  OnCommand(cm_AnnouncePlayer, [this](TMessage&) { AddTeam(); });
  OnCommand(cm_DeleteNode, [this](TMessage&) { DeleteNode(); });
  OnCommand(cm_DeletePlayer, [this](TMessage&) { DeleteNode(); });
  OnCommand(cm_RenameNode, [this](TMessage&) { RenameNode(); });
  OnCommand(cm_CopyOrganization, [this](TMessage&) {
    if (TOrganization* copy = CopyOrganization()) PostToFrame(wm_OpenOrganization, 0, ToLParam(copy));
  });
  OnCommand(cm_OrganizationRosterReport, [this](TMessage&) {
    TOrgNode* node = SelectedNode();
    if (!node) return;
    // Every node that is not a team takes the league report.
    if (node->NodeType() == ntTeam) PostToFrame(wm_TeamRosterReport, 0, ToLParam(node));
    else PostToFrame(wm_LeagueRosterReport, 0, ToLParam(node));
  });
}

TOrganizationEditWindow::~TOrganizationEditWindow() = default;

const TObject* TOrganizationEditWindow::GetSubject() { return org_; }
TDataDisk* TOrganizationEditWindow::GetDataDisk() { return org_ ? org_->DataDisk() : nullptr; }

// Null unless the selected row is a team. The type test must come before the static_cast, which
// checks nothing itself.
TTeam* TOrganizationEditWindow::GetTeam() {
  TOrgNode* node = SelectedNode();
  return node && node->NodeType() == ntTeam ? static_cast<TTeam*>(node) : nullptr;
}

// Zero until the first Fill has made standings_.
int TOrganizationEditWindow::RowCount() const { return standings_ ? standings_->Count() : 0; }

// Takes any row number, also the -1 that stands for no selection, and answers null outside the
// list. SelectedNode relies on this.
TOrgNode* TOrganizationEditWindow::NodeAt(int row) const {
  return row >= 0 && row < RowCount() ? standings_->At(row)->Item() : nullptr;
}

TOrgNode* TOrganizationEditWindow::SelectedNode() const {
  return list_ ? NodeAt(list_->GetSelIndex()) : nullptr;
}

// Fill measures with this text and DrawRow prints it, so the column width fits what is shown.
std::string TOrganizationEditWindow::RowName(const TOrgNode* node) const {
  return node->NodeType() == ntTeam ? node->NameString(TTeam::tnCityAndNickname4)
                                    : node->NameString(0);
}

// With a null `find` the first row gets selected. With a node the selection is left to the caller,
// who must select the answered row, because ClearList has dropped the old one.
int TOrganizationEditWindow::Fill(const TOrgNode* find) {
  if (!org_) return -1;
  // The rows carry pointers to entries of the old standings, so they go before the assignment
  // below destroys it.
  list_->ClearList();
  standings_ = TStandingsList::Init(*org_);
  int found = -1;
  int widest = 0;
  for (int i = 0; i < RowCount(); ++i) {
    TStandingsEntry* entry = standings_->At(i);
    list_->AddItemData(ToLParam(entry));
    widest = std::max(widest, TextWidth(RowName(entry->Item())));
    if (find && SameNode(entry->Item(), find)) found = i;
  }
  if (!find && RowCount() > 0) list_->SetSelIndex(0);
  // The texts are measured without the indent DrawRow adds; the 25 leaves room beside them. With a
  // character width of 8 and a widest text of 90 the result is max(115, 120) = 120.
  nameWidth_ = std::max(widest + 25, 15 * CharWidth());
  return found;
}

void TOrganizationEditWindow::FontChanged() {
  // Read before Fill, which clears the selection. The node outlives the refill, as only the
  // standings entries are made anew. If nothing was selected, Fill picks the first row itself and
  // answers -1.
  TOrgNode* selected = SelectedNode();
  TDataChildWindow::FontChanged();
  header_->UpdateMetrics();
  int row = Fill(selected);
  if (row >= 0) list_->SetSelIndex(row);
  Layout();
}

void TOrganizationEditWindow::ListFocused() {
  int row = list_->GetSelIndex();
  if (row >= 0) list_->SetSelIndex(row);
}

void TOrganizationEditWindow::DrawRow(TDC& dc, const TDrawItemStruct& dis, int row, bool focus) {
  TOrgNode* node = NodeAt(row);
  if (!node) return;
  TColor text = Color(1);
  int x0 = header_->ColumnX(0);
  int x = x0;
  // The indent shows the level in multiples of the header's first offset: with x0 = 4 a league
  // starts at 4, a division within a league at 12 and a team at 20. A division that has no league
  // stays at 4, level with the leagues.
  switch (node->NodeType()) {
    case ntLeague: text = kLeagueRed; break;
    case ntDivision:
      text = kDivisionMagenta;
      if (node->League()) x = 3 * x0;
      break;
    default: x = 5 * x0; break;
  }
  dc.SetTextColor(focus ? Color(2) : text);
  int left = dis.rcItem.left;
  int top = dis.rcItem.top;
  dc.SetTextAlign(taLeft | taTop);
  dc.TextOut(left + x, top, RowName(node));
  // Leagues and divisions have a name only; the cast below depends on this return.
  if (node->NodeType() != ntTeam) return;
  auto* team = static_cast<TTeam*>(node);
  // Games behind comes from the standings entry, not from the team, since it depends on the other
  // teams too. NodeAt has already proved the row valid.
  TTeamRowFigures f = TeamRowFigures(*team, standings_->At(row)->GamesBehind());
  dc.SetTextAlign(taRight | taTop);
  // In the order of header columns 1 to 4.
  const std::string* texts[] = {&f.wins, &f.losses, &f.pct, &f.gamesBehind};
  for (int i = 0; i < 4; ++i) dc.TextOut(left + header_->ColumnX(1 + i), top, *texts[i]);
  if (team->IsModified()) {
    dc.SetTextAlign(taLeft | taTop);
    dc.TextOut(left + header_->ColumnX(6), top, "Changed");
  }
}

// The kt:: is needed here and in the two methods below: inside the class the bare name finds the
// member, which takes no arguments and hides the free function.
bool TOrganizationEditWindow::MayAddLeague() const { return kt::MayAddLeague(org_, SelectedNode()); }
bool TOrganizationEditWindow::MayAddDivision() const {
  return kt::MayAddDivision(org_, SelectedNode());
}
bool TOrganizationEditWindow::MayAddTeam() const { return kt::MayAddTeam(org_, SelectedNode()); }

// Answers whether the command can be used now, and for some commands puts the selected node's name
// into the menu text after a tab. CutText holds that text to the length the caller allows.
bool TOrganizationEditWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                              int& checkState, bool& checkWanted) {
  auto max = static_cast<std::size_t>(maxLength);
  TOrgNode* node = SelectedNode();
  std::string name = node ? RowName(node) : std::string();
  switch (command) {
    case cm_JumpOrganization: return false;
    case cm_AddLeague: return MayAddLeague();
    case cm_AddDivision: return MayAddDivision();
    case cm_AddTeam: return MayAddTeam();
    case cm_DeleteNode: {
      bool on = node && MayDeleteFrom(org_);
      text = CutText(on ? "&Delete \t" + name : "&Delete ", max);
      return on;
    }
    case cm_RenameNode:
      text = CutText(node ? "&Rename \t" + name : "&Rename ", max);
      return node != nullptr;
    // A league with two teams passes even if both rosters are empty, because the roster is tested
    // only when the node itself is a team.
    case cm_OrganizationRosterReport: {
      bool on = node && node->CountOf(ntTeam) > 0 &&
                (node->NodeType() != ntTeam || !static_cast<TTeam*>(node)->RosterEmpty());
      text = CutText(on ? "&Roster \t" + name : "&Roster ", max);
      return on;
    }
    default:
      return TDataChildWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
  }
}

void TOrganizationEditWindow::Enter() {
  TOrgNode* node = SelectedNode();
  if (!node) return;
  // A row other than a team opens the players of the whole organization, not just those of the
  // selected league or division.
  if (node->NodeType() == ntTeam) PostToFrame(wm_OpenTeamRoster, 0, ToLParam(node));
  else PostToFrame(wm_ViewPlayers, 0, ToLParam(org_));
}

// Asks for the names of a new node (`node` null, fields blank) or of an existing one (fields
// preset) and answers the dialog's result. Callers read the texts by index: city, name, initials
// for a team; name, initials for a league or division.
int TOrganizationEditWindow::RequestNodeNames(TOrgNode* node, const char* caption,
                                              const char* noun, int nodeType, TOrgNode* container,
                                              std::uint16_t helpContext, TInputRequest& request) {
  request = TInputRequest{};
  request.caption = caption;
  request.noun = noun;
  request.caretToEnd = false;
  std::unique_ptr<TNodeList> names = container ? container->ListOf(nodeType) : nullptr;
  // The node's place among the container's nodes of its type, so renaming the third one gives 2.
  // It stays -1 for a new node.
  std::int16_t own = -1;
  if (names && node)
    for (int i = 0; i < names->Count(); ++i)
      if (names->At(i) == node) own = static_cast<std::int16_t>(i);
  auto field = [&](int i, const char* label, const char* fieldNoun, int max, bool required) {
    TInputField& f = request.fields[i];
    f.label = label;
    f.fieldNoun = fieldNoun;
    f.maxLength = static_cast<std::uint16_t>(max);
    f.required = required;
    return &f;
  };
  if (nodeType == ntTeam) {
    request.fieldCount = 3;
    field(0, "Ci&ty", "city", 25, true)->text = node ? node->NameString(TTeam::tnCity) : "";
    // Only the nickname may stay empty; city and initials are required.
    field(1, "&Name", "name", 35, false)->text = node ? node->NameString(TTeam::tnNickname3) : "";
    TInputField* initials = field(2, "&Initials", "initials", 4, true);
    initials->plural = true;
    initials->upperCase = true;
    initials->text = node ? node->AbbrevString(0) : "";
    initials->ownIndex = own;
    initials->nodeCollection = names.get();
  } else {
    request.fieldCount = 2;
    TInputField* name = field(0, "&Name", "name", 35, true);
    name->text = node ? node->NameString(0) : "";
    name->ownIndex = own;
    name->nodeCollection = names.get();
    TInputField* initials = field(1, "&Initials", "initials", 4, true);
    initials->plural = true;
    initials->upperCase = true;
    initials->text = node ? node->AbbrevString(0) : "";
    initials->ownIndex = own;
    initials->nodeCollection = names.get();
  }
  auto dialog = TInputDialog::Make(this, nullptr, &request, helpContext);
  // A dialog that could not be made counts as cancelled, so callers need to test for IDOK only.
  int result = dialog ? dialog->Execute() : IDCANCEL;
  // `names` is freed on return while the request lives on in the caller, so no field may keep
  // pointing to it.
  for (TInputField& f : request.fields) f.nodeCollection = nullptr;
  return result;
}

// Common end of the three add commands; a null node means that nothing was added. Layout comes
// last because Fill may have changed nameWidth_.
void TOrganizationEditWindow::Added(TOrgNode* node) {
  if (!node) return;
  SendToFrame(wm_DataChanged, dcAdded, ToLParam(node));
  int row = Fill(node);
  if (row >= 0) list_->SetSelIndex(row);
  Layout();
}

void TOrganizationEditWindow::AddLeague() {
  if (!MayAddLeague()) return;
  TInputRequest r;
  if (RequestNodeNames(nullptr, "Add New League", "league", ntLeague, org_, 49305, r) != IDOK) return;
  Added(org_->AddLeague(r.fields[0].text, {}, r.fields[1].text));
}

void TOrganizationEditWindow::AddDivision() {
  if (!MayAddDivision()) return;
  TOrgNode* node = SelectedNode();
  // From a division or team the new division goes into the league that node belongs to.
  TLeague* league = node->NodeType() == ntLeague ? static_cast<TLeague*>(node) : node->League();
  TInputRequest r;
  if (RequestNodeNames(nullptr, "Add New Division", "division", ntDivision, league, 49305, r) != IDOK)
    return;
  if (league) Added(org_->AddDivision(league, r.fields[0].text, {}, r.fields[1].text));
}

void TOrganizationEditWindow::AddTeam() {
  if (!org_ || org_->IsProtected()) return;
  TOrgNode* node = SelectedNode();
  // A league that has divisions takes no team directly; one of its divisions must be selected.
  if (node && node->NodeType() == ntLeague && node->CountOf(ntDivision) > 0) return;
  TInputRequest r;
  if (RequestNodeNames(nullptr, "Add New Team", "team", ntTeam, org_, 49305, r) != IDOK) return;
  // Read again, since the selection may differ once the dialog has run. A selected team stands for
  // its parent, so the new team becomes its sibling; without a selection the team goes directly
  // under the organization.
  node = SelectedNode();
  TOrgNode* parent = org_;
  if (node) parent = node->NodeType() == ntTeam ? node->Parent() : node;
  if (!parent) return;
  // The nickname (field 1) goes before the city (field 0), as in the SetNames call for teams.
  Added(org_->AddTeam(parent, r.fields[1].text, r.fields[0].text, r.fields[2].text));
}

void TOrganizationEditWindow::RenameNode() {
  TOrgNode* node = SelectedNode();
  if (!node) return;
  TInputRequest r;
  int result = IDCANCEL;
  switch (node->NodeType()) {
    case ntLeague:
      result = RequestNodeNames(node, "Rename League", "league", ntLeague, org_, 49302, r);
      // Leagues and divisions have no city field, so nullopt stands where a team passes its city.
      if (result == IDOK) node->SetNames(r.fields[0].text, std::nullopt, r.fields[1].text);
      break;
    case ntDivision:
      result = RequestNodeNames(node, "Rename Division", "division", ntDivision, node->League(),
                                49303, r);
      if (result == IDOK) node->SetNames(r.fields[0].text, std::nullopt, r.fields[1].text);
      break;
    case ntTeam:
      result = RequestNodeNames(node, "Rename Team", "team", ntTeam, org_, 49304, r);
      if (result == IDOK) node->SetNames(r.fields[1].text, r.fields[0].text, r.fields[2].text);
      break;
    default: return;
  }
  // No Fill is needed: the rows still point to the same entries and DrawRow reads the names
  // afresh, so repainting is enough. The row keeps its place.
  if (result == IDOK) {
    SendToFrame(wm_DataChanged, dcRenamed, ToLParam(node));
    list_->SetSelIndex(list_->GetSelIndex());
    list_->Invalidate();
  }
  list_->SetFocus();
}

void TOrganizationEditWindow::DeleteNode() {
  TOrgNode* node = SelectedNode();
  if (!node || !MayDeleteFrom(org_)) return;
  // Every deletion asks, also of a league or division without teams.
  std::unique_ptr<TNodeList> teams = node->ListOf(ntTeam);
  bool holdsTeams = teams && teams->Count() > 0;
  if (MessageBox(DeleteNodeQuestion(*node, holdsTeams), DeleteNodeCaption(*node),
                 mbYesNo | mbIconQuestion) != idYes)
    return;
  TWaitCursor wait;
  // Kept for the new selection, as Fill moves it to the first row.
  int row = list_->GetSelIndex();
  // Must precede Delete, so that receivers can still use the node while they let go of it.
  SendToFrame(wm_DataChanged, dcAboutToDelete, ToLParam(node));
  // This list refers to teams that are about to go with the node.
  teams.reset();
  node->Delete();
  Fill(nullptr);
  // The selection stays at the same row or moves up to the last one: after deleting row 5 of 6
  // rows, min(5, 4) selects row 4.
  if (RowCount() > 0) list_->SetSelIndex(std::min(row, RowCount() - 1));
  else list_->SetSelIndex(-1);
  Layout();
}

void TOrganizationEditWindow::DataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  // Changes in other organizations are ignored. SameNode is used instead of comparing addresses.
  if (!node || !org_ || !node->Organization() || !SameNode(node->Organization(), org_)) return;
  if (node->NodeType() == ntOrganization) {
    // Here the node is the organization itself: a rename changes the caption, and a coming
    // deletion closes the window before org_ becomes invalid.
    if (msg.wParam == dcRenamed) SetCaption(OrganizationWindowTitle(*org_));
    else if (msg.wParam == dcAboutToDelete) ShutDownWindow();
    return;
  }
  if (msg.wParam == dcAdded || msg.wParam == dcRenamed) {
    std::string name = RowName(node);
    // pop_back on an empty string is undefined, hence the test.
    if (!name.empty()) name.pop_back();
    int width = TextWidth(name) + 3 * CharWidth();
    // This only widens the column; narrowing it is left to the next Fill.
    if (width > nameWidth_) {
      SetNameWidth(width);
      list_->Invalidate();
    }
  }
}

}  // namespace kt
