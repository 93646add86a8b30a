#pragma once
// The dialogs of the List menu: choosing one of the data disk's saved
// player lists (to load or to delete it) and the criteria of a new list.

#include <array>
#include <cstdint>
#include <memory>

#include "draft/model/player_list_model.h"
#include "framework/column_header.h"
#include "framework/help_dialog.h"

namespace kt {

class TCheckBox;
class TListBox;
class TNamedList;
class TNamedPlayerList;
class TRadioButton;

struct TChooseListTransfer {
  TNamedPlayerList* chosen = nullptr;  // out
  std::uint8_t mode = 0;                // in: 0 load, 1 delete
};

class TChooseListDialog : public THelpDialog {
 public:
  TChooseListDialog(TWindow* parent, TNamedList* lists, const TColorScheme& scheme,
                    TChooseListTransfer* transfer);
  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  TListBox* List() const { return list_; }

 private:
  void WMDrawItem(TMessage& msg);
  void ListNotify(TMessage& msg);

  TNamedList* lists_;
  TListBox* list_;
  TColorScheme scheme_;
  TChooseListTransfer* transfer_;
};

class TPlayerSearchDialog : public THelpDialog {
 public:
  static std::unique_ptr<TPlayerSearchDialog> Make(TWindow* parent, TPlayerSearch* search);
  TPlayerSearchDialog(TWindow* parent, TPlayerSearch* search);
  bool CanClose() override;
  void TransferData(TTransferDirection direction) override;
  TListBox* Leagues() const { return leagues_; }

 private:
  bool LeaguesUsable() const;

  TPlayerSearch* search_;
  std::array<TCheckBox*, 8> primary_{};
  std::array<TCheckBox*, 8> secondary_{};
  std::array<TRadioButton*, 3> sort_{};
  std::array<TRadioButton*, 2> affiliation_{};
  TListBox* leagues_;
};

}  // namespace kt
