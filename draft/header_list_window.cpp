/*
 * Supplies the message handling that list windows share, leaving the row content to virtual calls.
 * The constructor creates the header and list from the ids in layout_ and registers the handlers.
 * A resize leads to Layout, which keeps the row count in pageRows_, and drawing tests the item
 * against RowCount before it reaches DrawRow. nameWidth_ is stored by SetNameWidth and applied
 * again by each Layout.
 */
#include "draft/header_list_window.h"

#include <algorithm>

#include "data/data_disk.h"
#include "draft/draft_messages.h"
#include "framework/column_header.h"
#include "platform/qt/mdi_client.h"

namespace kt {

THeaderListWindow::THeaderListWindow(TDraftMainWindow* frame, std::string_view title,
                                     std::string_view menuName, int windowMenuPos,
                                     std::uint32_t helpContext, const TLayout& layout,
                                     const std::vector<TColumnDef>& columns)
    : TDataChildWindow(frame, title, menuName, windowMenuPos, helpContext), layout_(layout) {
  header_ = MakeChild<TColumnHeader>(layout.headerId, Color(2), Brush(9), columns, layout.lastColumn);
  list_ = MakeChild<TOwnerDrawList>(layout.listId, 0, 0, 0, 0);
  OnMessage(WM_SIZE, &THeaderListWindow::WMSizeWindow);
  OnMessage(WM_SETFOCUS, &THeaderListWindow::WMSetFocusWindow);
  OnMessage(WM_DRAWITEM, &THeaderListWindow::WMDrawItem);
  // The lambda runs when a message arrives, after construction, so the call reaches the derived
  // window's override.
  OnMessage(wm_DataChanged, [this](TMessage& msg) { DataChanged(msg); });
  OnMessage(wm_DataDiskSaved, &THeaderListWindow::WMDataDiskSaved);
  OnNotify(layout.listId, &THeaderListWindow::ListNotify);
  OnCommand(cm_Enter, [this](TMessage&) { Enter(); });
}

THeaderListWindow::~THeaderListWindow() = default;

void THeaderListWindow::SetupWindow() {
  TDataChildWindow::SetupWindow();
  header_->SetColumnText(layout_.statusColumn, "Status");
  list_->SetTopIndex(0);
  PrepareList(list_, Brush(1));
}

void THeaderListWindow::SetNameWidth(int width) {
  nameWidth_ = width;
  header_->SetColumnWidth(0, nameWidth_);
}

void THeaderListWindow::Layout() {
  if (CharWidth() <= 0 || CharHeight() <= 0) return;
  header_->SetColumnWidth(0, nameWidth_);
  pageRows_ = LayoutHeaderAndList(header_, list_, CharHeight() + layout_.rowExtra, layout_.headerExtra);
  Invalidate();
}

void THeaderListWindow::SizeToParent() {
  if (!Client()) return;
  TRect c = Client()->GetClientRect();
  int want = (CharHeight() + layout_.fitRowExtra) * (RowCount() + 4) + CharHeight() + 18 +
             layout_.fitExtra;
  // Fits the rows but keeps between a third and the whole of the client height. With character
  // height 16, fitRowExtra 2, fitExtra 0 and 10 rows, want is 18 * 14 + 34 = 286; in a 600-pixel
  // client 0 rows give 200 and 40 rows give 600.
  int h = std::max(std::min(want, c.Height()), c.Height() / 3);
  SetWindowPos(0, 0, c.Width(), h, SWP_NOZORDER | SWP_NOREDRAW);
}

void THeaderListWindow::WMSizeWindow(TMessage& msg) {
  DefWndProc(msg);
  Layout();
}

void THeaderListWindow::WMSetFocusWindow(TMessage& msg) {
  DefWndProc(msg);
  list_->SetFocus();
  ListFocused();
}

void THeaderListWindow::ListNotify(TMessage& msg) {
  if (msg.NotifyCode() == LBN_DBLCLK) Enter();
  else if (msg.NotifyCode() == LBN_SETFOCUS && list_->GetSelIndex() < 0 && RowCount() > 0)
    list_->SetSelIndex(0);
}

void THeaderListWindow::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis || dis->ctlId != layout_.listId) {
    DefWndProc(msg);
    return;
  }
  TDC& dc = *dis->dc;
  bool focus = (dis->itemState & ODS_FOCUS) != 0;
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  // Items without a row are painted blank here, so DrawRow can index its data directly. The text
  // colour is not set by the base and is left to DrawRow.
  if (dis->itemId < 0 || dis->itemId >= RowCount()) {
    DrawEmptyRow(*dis, Brush(2), Brush(1));
    return;
  }
  dc.FillRect(dis->rcItem, focus ? Brush(2) : Brush(1));
  if (!focus && selected) dc.FrameRect(dis->rcItem, Brush(3));
  dc.SetBkMode(TBkMode::transparent);
  dc.SelectFont(WindowFont());
  DrawRow(dc, *dis, dis->itemId, focus);
}

void THeaderListWindow::WMDataDiskSaved(TMessage& msg) {
  auto* disk = msg.LParamAs<TDataDisk>();
  TDataDisk* mine = GetDataDisk();
  // Disks are matched by number, so the notice may carry a different object for the same disk.
  if (disk && mine && disk->Number() == mine->Number()) list_->Invalidate();
}

}  // namespace kt
