/*
 * Lists the organizations of one data disk and lets the user add, delete and open them. Fill
 * builds the list control and shown_ side by side, so that a row number means the same
 * organization in both; selection, drawing and the commands all rest on that match. Changes are
 * announced to the main window as wm_DataChanged, which hands them to its child windows, and
 * DataChanged refreshes the rows when the message comes back here.
 */
#include "draft/data_disk_window.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/model/draft_texts.h"
#include "framework/column_header.h"
#include "platform/message_box.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/wait_cursor.h"

namespace kt {

namespace {

constexpr int kHeaderId = 220;
constexpr int kListId = 222;

// Six columns. DrawRow fills column 0 with the name, 1 to 3 with the counts and 5 with the state;
// it writes nothing into column 4.
std::vector<TColumnDef> DiskColumns() {
  return {{355, caLeft, 20}, {359, caRight, 5}, {361, caRight, 5},
          {371, caRight, 5}, {0, caLeft, 3},    {0, caLeft, 6}};
}

// Rows of the character height + 3 under a header one pixel taller; Full
// Screen fits rows of the character height + 4.
constexpr THeaderListWindow::TLayout kLayout{kHeaderId, kListId, 5, 5, 3, 1, 4, 11};

}  // namespace

TDataDiskEditWindow::TDataDiskEditWindow(TDraftMainWindow* frame, TDataDisk* disk,
                                         std::string_view title)
    : THeaderListWindow(frame, title, "MENUORG", 4, 49314, kLayout, DiskColumns()), disk_(disk) {
  // The player commands are bound to the same actions, so in this window adding or deleting a
  // player means adding or deleting an organization.
  OnCommand(cm_AddOrganization, [this](TMessage&) { AddOrganization(); });
  OnCommand(cm_AnnouncePlayer, [this](TMessage&) { AddOrganization(); });
  OnCommand(cm_DeleteOrganization, [this](TMessage&) { DeleteOrganization(); });
  OnCommand(cm_DeletePlayer, [this](TMessage&) { DeleteOrganization(); });
}

TDataDiskEditWindow::~TDataDiskEditWindow() = default;

const TObject* TDataDiskEditWindow::GetSubject() { return disk_; }

// Answers nullptr before the list is made, without a selection, and for a row beyond shown_, so
// callers must test the result.
TOrganization* TDataDiskEditWindow::GetOrganization() {
  int row = list_ ? list_->GetSelIndex() : -1;
  return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[row] : nullptr;
}

// Rebuilds the rows from the disk, keeping the selected row number rather than the selected
// organization. A missing disk or organization list gives an empty window.
void TDataDiskEditWindow::Fill() {
  int selected = list_->GetSelIndex();
  list_->ClearList();
  shown_.clear();
  int widest = 0;
  if (TOrganizationList* orgs = disk_ ? disk_->Organizations() : nullptr) {
    for (TOrganization* org : *orgs) {
      int row = list_->AddItemData(ToLParam(org));
      // The list control decides where an item goes, so the pointer is inserted at the row it
      // answered, not appended. The clamp keeps the position valid: an answer of -1 becomes 0.
      shown_.insert(shown_.begin() + std::clamp(row, 0, static_cast<int>(shown_.size())), org);
      widest = std::max(widest, TextWidth(org->NameString(0)));
    }
  }
  // With nothing selected before, row 0 is taken. If row 4 was selected and three rows are left,
  // row 2 is selected.
  if (!shown_.empty())
    list_->SetSelIndex(std::clamp(selected < 0 ? 0 : selected, 0, static_cast<int>(shown_.size()) - 1));
  SetNameWidth(std::max(widest, 20 * CharWidth()));
}

// The order matters: Fill measures the names in the new font, and Layout comes last because it
// follows the new metrics and column widths.
void TDataDiskEditWindow::FontChanged() {
  TDataChildWindow::FontChanged();
  header_->UpdateMetrics();
  Fill();
  Layout();
}

void TDataDiskEditWindow::DrawRow(TDC& dc, const TDrawItemStruct& dis, int row, bool focus) {
  TOrganization* org = shown_[row];
  dc.SetTextColor(focus ? Color(2) : Color(1));
  int left = dis.rcItem.left;
  int top = dis.rcItem.top;
  dc.SetTextAlign(taLeft | taTop);
  dc.TextOut(left + header_->ColumnX(0), top, org->NameString(0));
  dc.SetTextAlign(taRight | taTop);
  // Relies on the three node types from ntLeague on having consecutive values, in the order of the
  // columns.
  for (int i = 0; i < 3; ++i)
    dc.TextOut(left + header_->ColumnX(1 + i), top, IntToText(org->CountOf(ntLeague + i), 2));
  dc.SetTextAlign(taLeft | taTop);
  dc.TextOut(left + header_->ColumnX(5), top, OrganizationStateText(*org));
}

bool TDataDiskEditWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                          int& checkState, bool& checkWanted) {
  switch (command) {
    case cm_JumpDataDisk: return false;
    case cm_AddOrganization: return true;
    case cm_DeleteOrganization: {
      TOrganization* org = GetOrganization();
      text = CutText(org ? "&Delete \t" + org->NameString(0) : "&Delete ",
                     static_cast<std::size_t>(maxLength));
      // DeleteOrganization makes the same test, so the menu item and the command agree; org may be
      // nullptr here.
      return MayDeleteOrganization(org);
    }
    default:
      return TDataChildWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
  }
}

void TDataDiskEditWindow::Enter() {
  // Posted, not sent, so that the handling of the key ends before the main window opens or
  // activates another window.
  if (TOrganization* org = GetOrganization()) PostToFrame(wm_OpenOrganization, 0, ToLParam(org));
}

void TDataDiskEditWindow::AddOrganization() {
  TInputRequest request;
  if (RunOrganizationRequest(disk_, nullptr, request, "Add Organization", false, 49313) != IDOK)
    return;
  TOrganization* org = disk_->NewOrganization(request.fields[0].text, request.fields[1].text);
  // Fill is not called here: the sent message comes back through DataChanged, which refills the
  // list.
  if (org) SendToFrame(wm_DataChanged, dcAdded, ToLParam(org));
}

void TDataDiskEditWindow::DeleteOrganization() {
  TOrganization* org = GetOrganization();
  if (!MayDeleteOrganization(org)) return;
  if (MessageBox(DeleteOrganizationQuestion(*org), kDeleteOrganizationCaption,
                 mbYesNo | mbIconQuestion) != idYes)
    return;
  TWaitCursor wait;
  // Must come before Delete, while the other windows and the main window's selection can still
  // look at the organization.
  SendToFrame(wm_DataChanged, dcAboutToDelete, ToLParam(org));
  int row = list_->GetSelIndex();
  // Fill keeps the row number, so the row above is selected beforehand: deleting row 3 leaves row
  // 2 selected, and row 0 stays 0. Until Fill runs, shown_ still holds the deleted organization.
  list_->SetSelIndex(std::max(row - 1, 0));
  org->Delete();
  Fill();
  list_->Invalidate();
}

void TDataDiskEditWindow::DataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  // Disks are compared by number, not by pointer; changes on another disk are ignored.
  if (!node || !node->Organization() || !node->Organization()->DataDisk() || !disk_ ||
      node->Organization()->DataDisk()->Number() != disk_->Number())
    return;
  // A change below organization level adds or removes no row, but may alter the counts or the
  // state, so repainting is enough.
  if (node->NodeType() != ntOrganization) {
    list_->Invalidate();
    return;
  }
  if (msg.wParam == dcAdded) {
    Fill();
    list_->Invalidate();
  } else if (msg.wParam == dcRenamed) {
    std::string name = node->NameString(0);
    if (!name.empty()) name.pop_back();
    int width = TextWidth(name) + CharWidth();
    // A rename can widen the name column but not narrow it; the next Fill measures it afresh.
    if (width >= nameWidth_) SetNameWidth(width);
    list_->Invalidate();
  }
}

}  // namespace kt
