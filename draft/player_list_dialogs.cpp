/*
 * Two dialogs that exchange their data with the caller through a struct passed by pointer: one
 * picks a saved player list, the other edits the criteria of a player search. The choosing dialog
 * only hands a result out, while the search dialog both loads its controls from the struct and
 * writes them back. The structs, the saved lists and the leagues stay the caller's, so they must
 * outlive the dialog.
 */
#include "draft/player_list_dialogs.h"

#include "data/named_list.h"
#include "data/org_node.h"
#include "data/player_list.h"
#include "data/str_utils.h"
#include "draft/draft_messages.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"

namespace kt {

TChooseListDialog::TChooseListDialog(TWindow* parent, TNamedList* lists, const TColorScheme& scheme,
                                     TChooseListTransfer* transfer)
    : THelpDialog(parent, "CHOOSELISTDIALOG", dpCentre, 0, dpCentre, 0, kDraftHelpFile, 49308),
      lists_(lists),
      scheme_(scheme),
      transfer_(transfer) {
  list_ = Bind<TListBox>(102);
  OnMessage(WM_DRAWITEM, &TChooseListDialog::WMDrawItem);
  OnNotify(102, &TChooseListDialog::ListNotify);
}

void TChooseListDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  // Each row carries the pointer of its list, which TransferData hands back, so the collection
  // must not change while the dialog is open. Null `lists` gives an empty box.
  for (int i = 0; lists_ && i < lists_->Count(); ++i) list_->AddItemData(ToLParam(lists_->At(i)));
  if (list_->GetCount() > 0) list_->SetSelIndex(0);
  // The mode changes nothing but the caption; loading or deleting is done by the caller.
  SetCaption(transfer_ && transfer_->mode == 1 ? "Delete Player List" : "Load Player List");
  list_->SetFocus();
}

void TChooseListDialog::TransferData(TTransferDirection direction) {
  if (direction != TTransferDirection::getData || !transfer_) return;
  int row = list_->GetSelIndex();
  // No selected row gives null, which callers treat as nothing chosen.
  transfer_->chosen = row >= 0 ? reinterpret_cast<TNamedPlayerList*>(list_->GetItemData(row)) : nullptr;
}

void TChooseListDialog::ListNotify(TMessage& msg) {
  if (msg.NotifyCode() == LBN_DBLCLK) {
    // A double click takes the same way out as the OK button.
    TMessage ok{WM_COMMAND, MakeWParam(IDOK, 0), 0};
    Ok(ok);
  }
}

void TChooseListDialog::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  // Windows sends a negative item for an empty list box; there is no list to draw then.
  if (!dis || dis->ctlId != 102 || dis->itemId < 0) return;
  auto* list = reinterpret_cast<TNamedPlayerList*>(dis->itemData);
  TDC& dc = *dis->dc;
  bool focus = (dis->itemState & ODS_FOCUS) != 0;
  dc.FillRect(dis->rcItem, focus ? scheme_.brushes[5].value_or(0) : scheme_.brushes[4].value_or(0));
  // The frame keeps the chosen row visible while another control has the focus.
  if (!focus && (dis->itemState & ODS_SELECTED))
    dc.FrameRect(dis->rcItem, scheme_.brushes[2].value_or(0));
  dc.SetTextColor(scheme_.colors[1]);
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextAlign(taLeft | taTop);
  dc.TextOut(dis->rcItem.left + 2, dis->rcItem.top, list->Name());
  // With right alignment the x given below is the end of the count, 2 inside the row's right edge.
  dc.SetTextAlign(taRight | taTop);
  dc.TextOut(dis->rcItem.right - 2, dis->rcItem.top, IntToText(list->Count()));
}

// The way to create the dialog when `search` may be null: the constructor's handlers and
// TransferData use search_ without testing it.
std::unique_ptr<TPlayerSearchDialog> TPlayerSearchDialog::Make(TWindow* parent,
                                                               TPlayerSearch* search) {
  if (!search) return nullptr;
  return std::make_unique<TPlayerSearchDialog>(parent, search);
}

TPlayerSearchDialog::TPlayerSearchDialog(TWindow* parent, TPlayerSearch* search)
    : THelpDialog(parent, "PLAYERSEARCH", dpCentre, 0, dpCentre, 0, kDraftHelpFile, 49306),
      search_(search) {
  for (int k = 0; k < 8; ++k) {
    // Box k has id 301 + k in the primary group and 311 + k in the secondary one, so k = 2 binds
    // 303 and 313.
    primary_[k] = Bind<TCheckBox>(301 + k);
    secondary_[k] = Bind<TCheckBox>(311 + k);
  }
  for (int i = 0; i < 3; ++i) sort_[i] = Bind<TRadioButton>(321 + i);
  for (int i = 0; i < 2; ++i) affiliation_[i] = Bind<TRadioButton>(331 + i);
  leagues_ = Bind<TListBox>(341);
  // Checks every primary position and leaves the secondary ones as they are.
  OnCommand(191, [this](TMessage&) {
    for (TCheckBox* box : primary_) box->Check();
  });
  OnCommand(331, [this](TMessage&) {
    // The same limit as in LeaguesUsable: with fewer than two leagues there is nothing to choose.
    if (affiliation_[0]->GetCheck() == BF_CHECKED && search_->leagues && search_->leagues->Count() > 1)
      leagues_->EnableWindow(true);
  });
}

bool TPlayerSearchDialog::LeaguesUsable() const {
  return search_->leagues && search_->leagues->Count() >= 2;
}

void TPlayerSearchDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    for (int k = 0; k < 8; ++k) {
      // The bit comes from the box's search code, not from its index: code 3 gives the value 8.
      // The reading half below must use the same mapping.
      std::uint16_t bit = static_cast<std::uint16_t>(1u << SearchBoxCode(k));
      primary_[k]->SetCheck(search_->primary & bit ? BF_CHECKED : BF_UNCHECKED);
      secondary_[k]->SetCheck(search_->secondary & bit ? BF_CHECKED : BF_UNCHECKED);
    }
    // The third button stands for all other orders. Reading back leaves sortOrder alone for it, so
    // an order of 5 checks the third button and returns as 5.
    int sortButton = search_->sortOrder == 13 ? 0 : search_->sortOrder == 1 ? 1 : 2;
    for (int i = 0; i < 3; ++i) sort_[i]->SetCheck(i == sortButton ? BF_CHECKED : BF_UNCHECKED);
    for (int i = 0; i < 2; ++i)
      affiliation_[i]->SetCheck(search_->affiliation == i ? BF_CHECKED : BF_UNCHECKED);
    leagues_->ClearList();
    if (!LeaguesUsable()) {
      leagues_->EnableWindow(false);
    } else {
      // Takes row 0, so league i stands in row i + 1.
      leagues_->AddString("[All Leagues]");
      for (int i = 0; i < search_->leagues->Count(); ++i)
        leagues_->AddString(search_->leagues->At(i)->NameString(0));
      leagues_->SetSelIndex(-1);
    }
    return;
  }
  search_->primary = 0;
  search_->secondary = 0;
  for (int k = 0; k < 8; ++k) {
    std::uint16_t bit = static_cast<std::uint16_t>(1u << SearchBoxCode(k));
    if (primary_[k]->GetCheck() == BF_CHECKED) search_->primary |= bit;
    if (secondary_[k]->GetCheck() == BF_CHECKED) search_->secondary |= bit;
  }
  if (sort_[0]->GetCheck() == BF_CHECKED) search_->sortOrder = 13;
  else if (sort_[1]->GetCheck() == BF_CHECKED) search_->sortOrder = 1;
  search_->affiliation = affiliation_[0]->GetCheck() == BF_CHECKED ? 0 : 1;
  // Undoes that shift: row 3 becomes league 2 and row 0 becomes -1, meaning all leagues. No
  // selection gives -2, which the next line raises to -1.
  search_->leagueIndex =
      LeaguesUsable() ? static_cast<std::int16_t>(leagues_->GetSelIndex() - 1) : std::int16_t(-1);
  if (search_->leagueIndex < -1) search_->leagueIndex = -1;
}

// At least one primary position is required; the secondary ones may all be blank.
bool TPlayerSearchDialog::CanClose() {
  bool any = false;
  for (TCheckBox* box : primary_) any = any || box->GetCheck() == BF_CHECKED;
  if (!any) {
    MessageBox("Invalid Search, No Primary Positions Selected", "ERROR!", mbOk | mbIconExclamation);
    return false;
  }
  return THelpDialog::CanClose();
}

}  // namespace kt
