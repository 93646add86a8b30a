#pragma once
// The black bar at the bottom of the draft and statistics programs' frames:
// a clock and the current selection of the active window (data disk,
// organization, league, division and team) in five colours.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/window.h"
#include "season/date_time.h"

namespace kt {

class TObject;
class TSelectionInfo;

// One coloured piece of the selection text.
struct TStatusPiece {
  std::string text;
  TColor color = 0;
};

// The five pieces of a subject, as its selection info answers fields 353,
// 355, 358, 360 and 368: data disk directory name (cyan), organization name
// (green), league (red), division (violet), team city and nickname (white);
// a piece the subject does not reach has an empty text. Without selection
// info (no subject, or one of another kind) the single piece
// "No Selections Made" (cyan).
std::vector<TStatusPiece> StatusPieces(const TObject* subject);

class TMDIStatusLine : public TWindow {
 public:
  TMDIStatusLine(TWindow* parent, const TObject* subject);
  ~TMDIStatusLine() override;

  std::string GetClassName() const override { return "MDIStatusLine"; }
  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  void WMTimer(TMessage& msg);
  void WMStatusSubject(TMessage& msg);

  const TObject* Subject() const { return subject_; }
  // Text height + 13, known after setup: what the frame gives the bar.
  int BarHeight() const { return barHeight_; }
  const TRect& ClockTextRect() const { return clockText_; }
  const TRect& SelectionTextRect() const { return selectionText_; }

  // Test hook: the time the clock shows (nullptr: the real time).
  static void SetClock(std::function<TTime()> clock);

 private:
  void Layout(TDC& dc);

  const TObject* subject_;
  std::unique_ptr<TSelectionInfo> info_;
  int barHeight_ = 0;
  TTextMetrics tm_;
  TRect client_;
  int margin_ = 6;
  int top_ = 6;
  int textHeight_ = 0;
  TRect clockFrame_, clockBox_, clockText_;
  TRect selectionFrame_, selectionBox_, selectionText_;
  int selectionX_ = 0;
  int selectionWidth_ = 0;
  TTime clock_{};
};

}  // namespace kt
