#pragma once
// The items a report stacks from top to bottom: their kinds, page range,
// background and frame. Every item draws itself on the screen with its own
// colours (Draw) and on a printed page with the report's defaults (DrawPage).

#include <cstdint>
#include <optional>

#include "framework/report/report_colors.h"
#include "platform/draw.h"

namespace kt {

class TReport;

enum TItemKind : std::uint8_t {
  ikNewPage = 0,       // starts a new page
  ikKeepTogether = 1,  // opens a group that pagination keeps on one page
  ikFlow = 2,
};

class TReportItem {
 public:
  // `background` style 0xFE00 is the default item background, 0xFF00 none;
  // `frameColor` crDefault the default frame colour, crNone none.
  TReportItem(TReport* report, TLogBrush background, TColor frameColor, TItemKind kind,
              bool splittable);
  virtual ~TReportItem() = default;
  TReportItem(const TReportItem&) = delete;
  TReportItem& operator=(const TReportItem&) = delete;

  virtual void Measure(TDC& dc) = 0;
  virtual void Place(int x, int y, int width, int height, int page) = 0;
  virtual int GetWidth() = 0;
  // The height the item takes on `page`.
  virtual int GetHeight(int page) = 0;
  // Gives the parts that fit below `y` the page; true once every part has
  // one. `y` moves down past what was given.
  virtual bool SplitAtPage(int& y, int page, int usableHeight) = 0;
  // Draws the item when it meets `paint` (device coordinates); false when
  // it does not.
  virtual bool Draw(TDC& dc, const TRect& paint) = 0;
  virtual void DrawPage(TDC& dc, int page) = 0;

  // The rectangle in device coordinates meets `paint`.
  bool IsVisible(const TDC& dc, const TRect& paint) const;
  // Fills and frames the rectangle with the item's own brushes when visible.
  bool DrawFrame(TDC& dc, const TRect& paint);
  // The same with the report's default brushes, for the brushes the item has.
  void DrawFramePage(TDC& dc, int page);

  TReport* Report() const { return report_; }
  TItemKind Kind() const { return kind_; }
  const TRect& Rect() const { return rect_; }
  bool Splittable() const { return splittable_; }
  int FirstPage() const { return firstPage_; }
  int LastPage() const { return lastPage_; }
  void SetFirstPage(int page) { firstPage_ = page; }
  void SetLastPage(int page) { lastPage_ = page; }
  bool OnPage(int page) const { return firstPage_ <= page && page <= lastPage_; }
  const std::optional<TColor>& BackgroundBrush() const { return backgroundBrush_; }
  const std::optional<TColor>& FrameBrush() const { return frameBrush_; }
  const TLogBrush& BackgroundDescription() const { return background_; }
  TColor FrameColor() const { return frameColor_; }

 protected:
  TReport* report_;
  TRect rect_;

 private:
  TLogBrush background_;
  TColor frameColor_;
  TItemKind kind_;
  bool splittable_;
  int firstPage_ = 0;
  int lastPage_ = 0;
  std::optional<TColor> backgroundBrush_;
  std::optional<TColor> frameBrush_;
};

// Two rectangles share at least one pixel.
bool RectsMeet(const TRect& a, const TRect& b);

}  // namespace kt
