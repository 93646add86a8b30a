/*
 * Draws a row of column headings and works out their pixel positions from widths given in
 * characters. LoadCells fills the cells from the definitions, UpdateMetrics measures the font, and
 * Layout combines the two, starting each column where the one before it ends unless its position
 * is fixed. Changes of font, position, width or definitions go through Layout again, while a
 * changed text only repaints. A list box set up for owner drawing without sorting is here too.
 */
#include "framework/column_header.h"

#include <algorithm>

#include "platform/resources.h"

namespace kt {
namespace {
constexpr int kShortCaptionBase = 33007;
constexpr std::size_t kHeadingMax = 127;
}  // namespace

TColumnHeader::TColumnHeader(TWindow* parent, int id, TColor textColor, TColor background,
                             const std::vector<TColumnDef>& defs, int lastIndex)
    : TWindow(parent), textColor_(textColor), background_(background) {
  Attr.style = WS_CHILD | WS_VISIBLE;
  Attr.id = id;
  menuUpdate = false;
  LoadCells(defs, lastIndex);
  OnMessage(WM_SETFONT, &TColumnHeader::WMSetFont);
}

void TColumnHeader::LoadCells(const std::vector<TColumnDef>& defs, int lastIndex) {
  cells_.fill(TColumnCell{});
  // lastIndex is inclusive: -1 gives no columns, and 5 with three definitions gives three.
  count_ = std::clamp(lastIndex + 1, 0, std::min<int>(kMaxColumns, static_cast<int>(defs.size())));
  for (int i = 0; i < count_; ++i) {
    TColumnCell& cell = cells_[i];
    // A field id of 0 leaves the heading unset, and Paint skips such a cell.
    if (defs[i].fieldId != 0) {
      std::string text = LoadString(kShortCaptionBase + defs[i].fieldId);
      cell.heading = text.substr(0, kHeadingMax);
    }
    cell.align = defs[i].align;
    cell.width = defs[i].width;
  }
}

void TColumnHeader::SetupWindow() {
  TWindow::SetupWindow();
  UpdateMetrics();
}

void TColumnHeader::WMSetFont(TMessage& msg) {
  if (const auto* font = msg.WParamAs<const TFontSpec>()) font_ = *font;
  DefWndProc(msg);
  UpdateMetrics();
}

void TColumnHeader::UpdateMetrics() {
  std::unique_ptr<TDC> dc = GetDC();
  UpdateMetrics(*dc);
}

void TColumnHeader::UpdateMetrics(TDC& dc) {
  dc.SaveDC();
  // Measures in the font Paint will use, since character width scales every column that isn't
  // fixed.
  if (font_) dc.SelectFont(*font_);
  TTextMetrics tm = dc.GetTextMetrics();
  dc.RestoreDC();
  charWidth_ = tm.aveCharWidth;
  charHeight_ = tm.height;
  Layout(0);
}

void TColumnHeader::SetColumnX(int index, int x) {
  if (!ValidIndex(index)) return;
  // Marks the cell fixed, so later layouts keep this x and the following columns flow on from it.
  FixColumn(cells_[index], x, charWidth_);
  Layout(index);
}

void TColumnHeader::SetColumnWidth(int index, int pixels) {
  if (!ValidIndex(index) || charWidth_ <= 0) return;
  // Rounds up to whole characters: 50 pixels at 8 per character become 7, which is 56 pixels.
  cells_[index].width = pixels / charWidth_ + (pixels % charWidth_ != 0 ? 1 : 0);
  Layout(index);
}

void TColumnHeader::SetColumnText(int index, std::string_view text) {
  if (!ValidIndex(index)) return;
  cells_[index].heading = std::string(text);
  if (IsCreated()) Invalidate(true);
}

void TColumnHeader::SetColumns(const std::vector<TColumnDef>& defs, int lastIndex) {
  LoadCells(defs, lastIndex);
  Layout(0);
}

void TColumnHeader::Layout(int firstColumn) {
  firstColumn = std::clamp(firstColumn, 0, count_);
  // Where the previous column ends; a right-aligned column's x is its right
  // edge, so starting there would move it by its width on every layout.
  int x = charWidth_ / 2;
  if (firstColumn > 0) {
    const TColumnCell& previous = cells_[firstColumn - 1];
    x = previous.align == caLeft ? previous.x + previous.width * charWidth_
        : previous.align == caRight ? previous.x
                                    : 0;
  }
  // Runs one cell past the last column, because Paint reads cells_[i + 1].x and ColumnX accepts
  // count_. The array therefore needs room for that extra cell.
  for (int i = firstColumn; i <= count_; ++i) {
    TColumnCell& cell = cells_[i];
    x = cell.fixed ? FixColumn(cell, cell.x, charWidth_) : LayoutColumn(cell, x, charWidth_);
  }
  if (IsCreated()) Invalidate(true);
}

int TColumnHeader::LayoutColumn(TColumnCell& cell, int x, int w) {
  cell.fixed = false;
  if (cell.align == caLeft) {
    cell.x = x;
    return x + cell.width * w;
  }
  if (cell.align == caRight) {
    cell.x = x + cell.width * w;
    return cell.x;
  }
  // Any other alignment leaves x alone and sends the next column back to 0.
  return 0;
}

int TColumnHeader::FixColumn(TColumnCell& cell, int x, int w) {
  cell.fixed = true;
  cell.x = x;
  if (cell.align == caLeft) return x + cell.width * w;
  if (cell.align == caRight) return x;
  return 0;
}

int TColumnHeader::ColumnX(int cell) const {
  return cell >= 0 && cell <= count_ ? cells_[cell].x : 0;
}

std::uint16_t TColumnHeader::ColumnAlign(int cell) const {
  return cell >= 0 && cell <= count_ ? cells_[cell].align : caLeft;
}

void TColumnHeader::Paint(TDC& dc, bool, const TRect& rect) {
  dc.SaveDC();
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextColor(textColor_);
  if (font_) dc.SelectFont(*font_);
  dc.FillRect(rect, background_);
  TRect client = GetClientRect();
  for (int i = 0; i < count_; ++i) {
    const TColumnCell& cell = cells_[i];
    // The first heading is drawn even when it doesn't fit. Later ones end the row at the first
    // that would pass the right edge, a left-aligned one being judged by the x of the next cell.
    if (i > 0) {
      if (cell.align != caLeft && cell.align != caRight) continue;
      if (cell.align == caRight && cell.x > client.right) break;
      if (cell.align == caLeft && cells_[i + 1].x > client.right) break;
    }
    if (!cell.heading) continue;
    dc.SetTextAlign((cell.align == caRight ? taRight : taLeft) | taTop);
    dc.TextOut(cell.x, client.bottom - charHeight_, *cell.heading);
  }
  dc.RestoreDC();
}

TOwnerDrawList::TOwnerDrawList(TWindow* parent, int id, int x, int y, int w, int h)
    : TListBox(parent, id, x, y, w, h) {
  // LBS_STANDARD brings LBS_SORT with it, so that bit is masked off after the others are added.
  Attr.style = (Attr.style | LBS_STANDARD | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT) &
               ~LBS_SORT;
  OnMessage(WM_SIZE, &TOwnerDrawList::WMSize);
}

void TOwnerDrawList::WMSize(TMessage& msg) {
  DefWndProc(msg);
  // Repaints the whole list, not just the strip a resize uncovers.
  Invalidate(true);
}

}  // namespace kt
