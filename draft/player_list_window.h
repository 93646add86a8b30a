#pragma once
// The base of the player-list windows (the View Players window and the team
// roster window): a sortable list of a data disk's players under a column
// header, built from searches, and the data disk's saved player lists
// (load, save, save as, delete), printing, finding and removing players.
//
// The window refers to a saved list only while it exists: it lets go of the
// list when told the list is about to be deleted, and when a saved list it
// shows is gone from the disk's saved lists it shows "(List Not Named)".

#include <memory>
#include <string>

#include "data/fonts.h"
#include "draft/data_child_window.h"
#include "draft/model/player_list_model.h"

namespace kt {

class TColumnHeader;
class TNamedPlayerList;
class TOwnerDrawList;
class TPlayerList;
class TStatic;

class TPlayerListWindow : public TDataChildWindow {
 public:
  TPlayerListWindow(TDraftMainWindow* frame, std::string_view title, std::string_view menuName,
                    int windowMenuPos, std::uint32_t helpContext);
  ~TPlayerListWindow() override;

  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void FontChanged() override;
  TPlayer* GetPlayer() override;

  // Places the header, the list and any panes.
  virtual void ArrangeControls() = 0;
  virtual void MeasureColumns();

  void ShowPlayers(std::unique_ptr<TPlayerList> list);
  void SetColumns();
  void ShowCaption();
  void SortBy(std::uint8_t key);

  // List commands.
  void NewList();
  void LoadList();
  void SaveList();
  void SaveListAs();
  void DeleteList();
  void RemoveFromList();
  void FindPlayer(const std::string& initial);
  void NextGroup();
  void PrintList();

  TPlayerList* Players() const { return players_.get(); }
  TNamedPlayerList* ShownList() const { return shownList_; }
  std::uint8_t SortKey() const { return sortKey_; }
  TPlayerSearch& Search() { return search_; }
  TOwnerDrawList* List() const { return list_; }
  TColumnHeader* Header() const { return header_; }
  TPlayer* SelectedListPlayer() const;
  int NameColumnWidth() const { return nameWidth_; }
  // The caption of column 0 as last set.
  const std::string& Column0Caption() const { return column0_; }

 protected:
  // The list row of a player, -1 when he is not shown.
  int RowOf(const TPlayer* player) const;
  void SelectRow(int row, bool toTop);
  void DrawPlayerRow(const TDrawItemStruct& dis);
  // WM_DRAWITEM: the list's rows; other controls get the default handling.
  void WMDrawItemList(TMessage& msg);

  TColumnHeader* header_;
  TStatic* titleControl_ = nullptr;
  int headerHeight_ = 0;
  int nameWidth_ = 0;
  int teamStep_ = 0;
  int pageRows_ = 1;
  TOwnerDrawList* list_;
  mutable TWindow* focusControl_ = nullptr;

 private:
  void WMSetFocusWindow(TMessage& msg);
  void WMSizeWindow(TMessage& msg);
  void WMVKeyToItem(TMessage& msg);
  void WMPlayerListChanged(TMessage& msg);
  void ListNotify(TMessage& msg);
  // The saved lists of the disk; nullptr without a disk.
  TNamedList* SavedLists();
  // Lets go of a shown list that is no longer among the saved lists.
  void CheckShownList();

  std::unique_ptr<TPlayerList> players_;
  std::uint8_t sortKey_ = 1;
  TPlayerSearch search_;
  TLogFont printerFont_;
  TNamedPlayerList* shownList_ = nullptr;
  std::string column0_;
  int columnSet_ = 0;
};

}  // namespace kt
