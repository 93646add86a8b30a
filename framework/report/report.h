#pragma once
// TReport: a document of items stacked from top to bottom. It measures its
// items on a device context, lays them out, splits them into printed pages
// (keeping marked groups together and splitting tall tables row by row) and
// draws the whole document on the screen or one printed page with a header
// line. Every report of the suite is a descendant that appends its items in
// Build; its constructor ends by calling Build.
//
// Screen: construct, SetFont, LayoutOnDC, then Draw on each paint.
// Printing: Clone, SetFont with the printer font, GetTitle, MeasureToFit and
// Paginate on the printer's context, then a TReportPrintout prints the pages
// (each page places its own items).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/report_colors.h"
#include "framework/report/report_item.h"
#include "platform/draw.h"
#include "season/date_time.h"

namespace kt {

// The widest cell measured anywhere in the report for one automatic column.
struct TColumnWidth {
  int column = 0;  // the column's negative width
  int width = 0;   // device units
};

class TReport {
 public:
  // `leftMargin` in average character widths of the report font;
  // `headerLines` text lines above the page header line, `footerLines`
  // at the bottom of a page.
  TReport(std::string_view title, int offsetX, int offsetY, std::uint16_t brushStyle,
          TColor brushColor, std::uint16_t brushHatch, int leftMargin, int headerLines,
          int footerLines);
  virtual ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  // A new report of the same type over the same data; nullptr in the base.
  virtual std::unique_ptr<TReport> Clone();
  // Destroys the contents and builds them again from current data.
  // REQUIRES: a descendant (run-time error 211 in the base).
  virtual void Rebuild();
  // Appends the items. REQUIRES: a descendant (run-time error 211 in the base).
  virtual void Build();
  // The title cut to `maxLength`; descendants may name themselves otherwise.
  virtual std::string GetTitle(std::size_t maxLength);

  // The items, in order; nullptr entries are allowed and skipped.
  void Insert(std::unique_ptr<TReportItem> item);
  int Count() const { return static_cast<int>(items_.size()); }
  TReportItem* At(int index) const;

  // The font for measuring and drawing (not owned); nullptr keeps the
  // device context's own font.
  void SetFont(const TFontSpec* font);
  // Selects the report font (when set) and always refreshes the text metrics.
  void SelectFont(TDC& dc);
  void RestoreFont(TDC& dc);

  void Measure(TDC& dc);
  // Measure on a printer: while the report is wider than the page's usable
  // width (the page less the left margin), its font is made smaller in
  // proportion and the report measured again, so that no column is cut.
  // Without a font of its own the report keeps the device's font.
  void MeasureToFit(TDC& dc);
  void PlaceItems(int x, int y);
  TDC& LayoutOnDC(TDC& dc);
  // Gives every item its first and last page on the printer context `dc`.
  void Paginate(TDC& dc);
  int PageCount() const { return pageCount_; }
  // The page header and the items of `page`; with `place` the page's items
  // are placed first, once per page. `pageHeight` is not used.
  void PrintPage(TDC& dc, int page, int pageWidth, int pageHeight, bool place);
  void PlacePage(int x, int y, int page, int usableHeight);
  // Every item that meets `paint` (device coordinates).
  void Draw(TDC& dc, const TRect& paint);
  // Every item's page drawing, without a page test (nested reports).
  void DrawPageItems(TDC& dc, int page);

  // Shared widths of automatic columns (-1, -2, ...).
  void NoteColumnWidth(int column, int width);
  int AutoColumnWidth(int column) const;

  const std::string& Title() const { return title_; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  const TLogBrush& WindowBrush() const { return windowBrush_; }
  const TTextMetrics& TextMetrics() const { return tm_; }
  const std::optional<TFontSpec>& Font() const { return font_; }
  // The page width less the left margin, in the current text metrics.
  int UsableWidth(TDC& dc) const {
    return dc.GetDeviceCaps(dcHorzRes) - tm_.aveCharWidth * leftMargin_;
  }
  TSize Size() const { return size_; }
  const TRect& LayoutRect() const { return layout_; }
  const TDate& CreationDate() const { return creationDate_; }
  const TTime& CreationTime() const { return creationTime_; }
  TColor DefaultFillBrush() const { return defaultFill_; }
  TColor DefaultFrameBrush() const { return defaultFrame_; }
  TColor DefaultPen() const { return defaultPen_; }
  // Where the body of a printed page starts: below the header lines, the
  // page header line and one blank line, in the current text metrics.
  int BodyTop() const { return (headerLines_ + 2) * LineHeight(); }
  int LineHeight() const { return tm_.height + tm_.externalLeading; }

 protected:
  // Frees every item and the noted column widths (for Rebuild).
  void FreeAll();

 private:
  std::string title_;
  int offsetX_;
  int offsetY_;
  TLogBrush windowBrush_;
  int leftMargin_;
  int headerLines_;
  int footerLines_;
  TTextMetrics tm_;
  TSize size_;
  TRect layout_;
  int pageCount_ = 0;
  int pagesPlaced_ = 0;
  TDate creationDate_;
  TTime creationTime_;
  std::optional<TFontSpec> font_;
  TFontSpec previousFont_;
  TColor defaultFill_;
  TColor defaultFrame_;
  TColor defaultPen_;
  std::vector<std::optional<TColumnWidth>> columnWidths_;
  std::vector<std::unique_ptr<TReportItem>> items_;
};

// The report window's background: style 0xFE00 the default window
// background, 0xFF00 none, otherwise the described brush.
std::optional<TColor> MakeReportBrush(const TReport& report);

}  // namespace kt
