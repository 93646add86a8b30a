#pragma once
// The base of the data-disk and organization windows: a column header on
// top and an owner-drawn list of rows below it, laid out across the client
// area. The base wires the header, the list and their handlers (size, focus,
// drawing, the list's notices, Enter, a saved data disk); the windows give
// the columns, the rows and what Enter and a change notice do.

#include <vector>

#include "draft/data_child_window.h"

namespace kt {

class TColumnHeader;
class TOwnerDrawList;

class THeaderListWindow : public TDataChildWindow {
 public:
  // How a window lays out its rows: a row is the character height plus
  // `rowExtra`; the header gets `headerExtra` more; Full Screen fits the
  // rows in (character height + `fitRowExtra`) each plus `fitExtra`.
  struct TLayout {
    int headerId = 0;
    int listId = 0;
    int lastColumn = 0;    // the last column of the header
    int statusColumn = 0;  // the column headed "Status"
    int rowExtra = 0;
    int headerExtra = 0;
    int fitRowExtra = 0;
    int fitExtra = 0;
  };

  THeaderListWindow(TDraftMainWindow* frame, std::string_view title, std::string_view menuName,
                    int windowMenuPos, std::uint32_t helpContext, const TLayout& layout,
                    const std::vector<TColumnDef>& columns);
  ~THeaderListWindow() override;

  void SetupWindow() override;
  void SizeToParent() override;

  void Layout();
  TOwnerDrawList* List() const { return list_; }
  TColumnHeader* Header() const { return header_; }
  int NameColumnWidth() const { return nameWidth_; }

 protected:
  virtual int RowCount() const = 0;
  // Draws row `row` (a real one) after the base filled and framed it and
  // chose the window font.
  virtual void DrawRow(TDC& dc, const TDrawItemStruct& dis, int row, bool focus) = 0;
  // Enter or a double click on the list.
  virtual void Enter() = 0;
  virtual void DataChanged(TMessage& msg) = 0;
  // After the list got the focus with the window.
  virtual void ListFocused() {}

  void SetNameWidth(int width);

  TColumnHeader* header_;
  TOwnerDrawList* list_;
  int nameWidth_ = 0;
  int pageRows_ = 1;

 private:
  void WMSizeWindow(TMessage& msg);
  void WMSetFocusWindow(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void WMDataDiskSaved(TMessage& msg);
  void ListNotify(TMessage& msg);

  TLayout layout_;
};

}  // namespace kt
