/*
 * Stacks report items from top to bottom, measures them on a device context, positions them and
 * draws them on the screen or page by page. Measuring comes first, because placing, paginating and
 * printing work from the item sizes and the layout rectangle it leaves behind. For the screen all
 * items are placed in one pass; for print Paginate gives items a page range, and PrintPage places
 * and draws those whose range holds the page. Column widths shared between items are gathered anew
 * in each measurement.
 */
#include "framework/report/report.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "data/str_utils.h"
#include "platform/fatal.h"

namespace kt {

namespace {

TDate DateToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TDate date;
  date.day = static_cast<std::uint8_t>(local.tm_mday);
  // Months in tm count from 0 and years from 1900, so tm_mon 0 with tm_year 100 becomes month 1 of
  // year 2000.
  date.month = static_cast<std::uint8_t>(local.tm_mon + 1);
  date.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  return date;
}

}  // namespace

// Date and time are taken once here, so every printed page carries the same stamp. Build is not
// called: from this constructor the virtual call would reach the base version and its run-time
// error.
TReport::TReport(std::string_view title, int offsetX, int offsetY, std::uint16_t brushStyle,
                 TColor brushColor, std::uint16_t brushHatch, int leftMargin, int headerLines,
                 int footerLines)
    : title_(title),
      offsetX_(offsetX),
      offsetY_(offsetY),
      windowBrush_{brushStyle, brushColor, brushHatch},
      leftMargin_(leftMargin),
      headerLines_(headerLines),
      footerLines_(footerLines),
      creationDate_(DateToday()),
      creationTime_(PackedTimeNow()),
      defaultFill_(ReportDefaults().itemBackground),
      defaultFrame_(ReportDefaults().frame),
      defaultPen_(ReportDefaults().rulePen) {
  items_.reserve(10);
}

TReport::~TReport() {
  columnWidths_.clear();
  items_.clear();
}

std::unique_ptr<TReport> TReport::Clone() { return nullptr; }

void TReport::Rebuild() { RunError(211, "TReport::Rebuild"); }

void TReport::Build() { RunError(211, "TReport::Build"); }

std::string TReport::GetTitle(std::size_t maxLength) {
  return title_.substr(0, std::min(maxLength, title_.size()));
}

void TReport::Insert(std::unique_ptr<TReportItem> item) { items_.push_back(std::move(item)); }

// A valid index can still give nullptr, because empty entries are counted too.
TReportItem* TReport::At(int index) const {
  if (index < 0 || index >= Count()) RunError(213, "TReport::At");
  return items_[static_cast<std::size_t>(index)].get();
}

void TReport::FreeAll() {
  items_.clear();
  columnWidths_.clear();
}

// The font is copied, so MeasureToFit can shrink it without touching the caller's.
void TReport::SetFont(const TFontSpec* font) {
  if (font) font_ = *font;
  else font_.reset();
}

// There is one slot for the previous font, so each call needs its RestoreFont before the next,
// with no SetFont between them. The metrics stay in tm_ after the restore, and UsableWidth and
// BodyTop read them there.
void TReport::SelectFont(TDC& dc) {
  if (font_) previousFont_ = dc.SelectFont(*font_);
  tm_ = dc.GetTextMetrics();
}

void TReport::RestoreFont(TDC& dc) {
  if (font_) dc.SelectFont(previousFont_);
}

void TReport::Measure(TDC& dc) {
  layout_ = {};
  columnWidths_.clear();
  SelectFont(dc);
  for (auto& item : items_) {
    if (!item) continue;
    item->Measure(dc);
    layout_.right = std::max(layout_.right, layout_.left + item->Rect().Width());
    layout_.bottom += item->Rect().Height();
  }
  // Widths are asked for again once all items are measured, because a later item may have raised a
  // shared column width that an earlier one uses too.
  if (!columnWidths_.empty()) {
    for (auto& item : items_)
      if (item) layout_.right = std::max(layout_.right, layout_.left + item->GetWidth());
  }
  RestoreFont(dc);
  size_ = {layout_.Width(), layout_.Height()};
}

void TReport::MeasureToFit(TDC& dc) {
  Measure(dc);
  // Text does not shrink exactly with the height: a few rounds at most.
  for (int round = 0; round < 8 && font_; ++round) {
    // Read anew in each round, since the left margin is counted in character widths of the font
    // just measured.
    const int usable = UsableWidth(dc);
    if (usable <= 0 || size_.cx <= usable) return;
    int height = font_->height;
    // A height of 0 leaves the size to the system, so the real character height is taken from the
    // metrics; negative is the font convention for character height without internal leading.
    if (height == 0) height = -(tm_.height - tm_.internalLeading);
    const int magnitude = std::abs(height);
    // Scales in proportion: height -40 in a report 800 wide with 600 usable gives 40 * 600 / 800 =
    // 30, stored as -30 to keep the sign's meaning. The product is formed in long long so that it
    // cannot overflow an int.
    int smaller = static_cast<int>(static_cast<long long>(magnitude) * usable / size_.cx);
    if (smaller >= magnitude) smaller = magnitude - 1;
    if (smaller < 1) return;
    font_->height = height < 0 ? -smaller : smaller;
    Measure(dc);
  }
}

// Subtracting the current corner makes the move absolute, so placing twice at the same point does
// not shift the report further. Needs the item heights from Measure.
void TReport::PlaceItems(int x, int y) {
  layout_ = layout_.Offset(x + offsetX_ - layout_.left, y + offsetY_ - layout_.top);
  int cursor = layout_.top;
  for (auto& item : items_) {
    if (!item) continue;
    item->Place(layout_.left, cursor, layout_.Width(), layout_.bottom - cursor, 0);
    cursor += item->Rect().Height();
  }
}

TDC& TReport::LayoutOnDC(TDC& dc) {
  Measure(dc);
  PlaceItems(0, 0);
  return dc;
}

// Walks the items once, keeping the current page and the height used on it. Needs a preceding
// Measure on the same context, as it only reads the item heights.
void TReport::Paginate(TDC& dc) {
  SelectFont(dc);
  const int lineHeight = LineHeight();
  int page = 0;
  int leftMargin = 0;
  int top = 0;
  int footer = 0;
  int currentY = 0;
  auto newPage = [&] {
    ++page;
    leftMargin = tm_.aveCharWidth * leftMargin_;
    currentY = top = (headerLines_ + 2) * lineHeight;
    footer = footerLines_ * lineHeight;
  };
  newPage();
  const int usableHeight = dc.GetDeviceCaps(dcVertRes) - top - footer;
  const int usableWidth = dc.GetDeviceCaps(dcHorzRes) - leftMargin;
  // Forgets earlier placements, so that PrintPage places every page again under the new division.
  pagesPlaced_ = 0;
  if (usableHeight <= 0 || usableWidth <= 0) {
    pageCount_ = 0;
    RestoreFont(dc);
    return;
  }

  // Items by their 1-based index among the non-nil ones.
  std::vector<TReportItem*> counted;
  // Index of the item that opened the current group, from 1, so that 0 can mean no group. A group
  // runs on until the next marker or a page break.
  int groupStart = 0;
  int groupHeight = 0;
  for (auto& owned : items_) {
    TReportItem* item = owned.get();
    if (!item) continue;
    item->SetFirstPage(page);
    counted.push_back(item);
    const int index = static_cast<int>(counted.size());
    const int h = item->Rect().Height();
    if (item->Kind() == ikNewPage) {
      newPage();
      item->SetFirstPage(page);
      item->SetLastPage(page);
    } else if (item->Kind() == ikKeepTogether) {
      groupStart = index;
      groupHeight = 0;
    }
    const int bottom = currentY + h;
    if (groupStart) groupHeight += h;
    if (bottom < usableHeight) {
      currentY += h;
      item->SetLastPage(page);
      continue;
    }
    // An item as tall as the page or taller fits on no page, so it must be splittable. SplitAtPage
    // is repeated, with a new page begun between calls, until it returns true.
    if (h >= usableHeight) {
      if (!item->Splittable()) RunError(240, "report item taller than a page");
      while (!item->SplitAtPage(currentY, page, usableHeight)) newPage();
      item->SetLastPage(page);
      continue;
    }
    newPage();
    item->SetFirstPage(page);
    item->SetLastPage(page);
    // The break fell inside a group that passes the height test for one page, so its earlier items
    // follow to the new page. With heights 30, 20 and 40 and the break at the third, groupHeight
    // is 90; currentY becomes top + 50 here and top + 90 after the common addition below.
    // Otherwise only the current item moves.
    if (groupStart && groupStart != index && top + groupHeight < usableHeight) {
      for (int i = groupStart; i < index; ++i) {
        counted[static_cast<std::size_t>(i - 1)]->SetFirstPage(page);
        counted[static_cast<std::size_t>(i - 1)]->SetLastPage(page);
      }
      currentY = top + groupHeight - h;
    }
    currentY += h;
    item->SetLastPage(page);
    groupStart = 0;
    groupHeight = 0;
  }
  pageCount_ = page;
  RestoreFont(dc);
}

void TReport::PrintPage(TDC& dc, int page, int pageWidth, int, bool place) {
  SelectFont(dc);
  const int lineHeight = LineHeight();
  const int left = tm_.aveCharWidth * leftMargin_;
  const TRect header{left, headerLines_ * lineHeight, pageWidth,
                     headerLines_ * lineHeight + lineHeight};

  std::string stamp = FormatDateMDY(creationDate_) + "  " + FormatTimeAmPm(creationTime_);
  dc.SetTextAlign(taLeft | taTop);
  dc.ExtTextOut(left, header.top + 1, header, stamp, false);
  dc.SetTextAlign(taCenter | taTop);
  dc.ExtTextOut(pageWidth / 2 + left, header.top + 1, header, GetTitle(80), false);
  dc.SetTextAlign(taRight | taTop);
  dc.ExtTextOut(header.right, header.top + 1, header, "Page " + std::to_string(page), false);
  dc.SetTextAlign(taLeft | taTop);

  const int top = (headerLines_ + 2) * lineHeight;
  const int footer = footerLines_ * lineHeight;
  // pagesPlaced_ is a count and not a set of pages, so pages must be printed in ascending order
  // from 1 for each to be placed exactly once. Reprinting a placed page only draws it.
  if (place && pagesPlaced_ < page) {
    PlacePage(left, top, page, dc.GetDeviceCaps(dcVertRes) - top - footer);
    ++pagesPlaced_;
  }
  for (auto& item : items_)
    if (item && item->OnPage(page)) item->DrawPage(dc, page);
  RestoreFont(dc);
}

void TReport::PlacePage(int x, int y, int page, int usableHeight) {
  const int cursorX = layout_.left + x;
  int cursorY = layout_.top + y;
  for (auto& item : items_) {
    if (!item || !item->OnPage(page)) continue;
    item->Place(cursorX, cursorY, layout_.Width(), layout_.bottom - cursorY, page);
    const int h = item->Rect().Height();
    // An item split over several pages advances the cursor only by the part it has on this page.
    cursorY += h < usableHeight ? h : item->GetHeight(page);
  }
}

void TReport::Draw(TDC& dc, const TRect& paint) {
  // Measured in the report font, so drawn in it too.
  SelectFont(dc);
  for (auto& item : items_)
    if (item) item->Draw(dc, paint);
  RestoreFont(dc);
}

// Selects no font itself, so the items are drawn in the one the caller has left in dc.
void TReport::DrawPageItems(TDC& dc, int page) {
  for (auto& item : items_)
    if (item) item->DrawPage(dc, page);
}

// Column -n is kept in slot n - 1 and only grows. If -3 is noted first with 120, two empty slots
// precede it; a later 100 for -3 leaves 120, and -1 then fills the first slot.
void TReport::NoteColumnWidth(int column, int width) {
  if (column == 0) return;
  const std::size_t index = static_cast<std::size_t>(std::abs(column)) - 1;
  if (columnWidths_.size() < index + 1) {
    columnWidths_.resize(index);
    columnWidths_.push_back(TColumnWidth{column, width});
  } else if (columnWidths_[index]) {
    columnWidths_[index]->width = std::max(columnWidths_[index]->width, width);
  } else {
    // A gap left by a higher column noted first.
    columnWidths_[index] = TColumnWidth{column, width};
  }
}

// Gives 0 for a column not noted since the last measurement began.
int TReport::AutoColumnWidth(int column) const {
  if (column == 0) return 0;
  const std::size_t index = static_cast<std::size_t>(std::abs(column)) - 1;
  if (index >= columnWidths_.size() || !columnWidths_[index]) return 0;
  return columnWidths_[index]->width;
}

std::optional<TColor> MakeReportBrush(const TReport& report) {
  return DescribedBrush(report.WindowBrush(), ReportDefaults().windowBackground);
}

}  // namespace kt
