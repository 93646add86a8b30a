/*
 * Draws a bar with a clock and the coloured selection pieces of one subject. The subject comes
 * from the constructor or a wm_StatusSubject message, and the selection info built from it is
 * asked for the pieces at each paint. A timer compares the time with the one last painted and
 * invalidates the clock when the minute differs. Layout computes the rectangles that painting and
 * invalidating share, first during setup and again at each paint.
 */
#include "framework/status_line.h"

#include <algorithm>

#include "data/selection_info.h"
#include "data/str_utils.h"
#include "framework/colors.h"
#include "framework/framework_messages.h"

namespace kt {
namespace {

constexpr int kClockTimer = 1;

// One clock source serves all bars; while it is empty, Now falls back to the real time.
std::function<TTime()>& ClockSource() {
  static std::function<TTime()> clock;
  return clock;
}

TTime Now() { return ClockSource() ? ClockSource()() : PackedTimeNow(); }

// The pieces as the selection info answers their fields.
std::vector<TStatusPiece> PiecesOf(TSelectionInfo* info) {
  if (!info) return {{"No Selections Made", colorCyan}};
  using TPieceField = TValueStatus (TSelectionInfo::*)(TFieldValue&, const TFieldRequest&);
  struct TPieceOf {
    TPieceField field;
    int id;
    TColor color;
  };
  // The order here is the order on the bar, left to right.
  const TPieceOf pieces[] = {{&TSelectionInfo::GetDataDiskName, 353, colorCyan},
                             {&TSelectionInfo::GetOrgName, 355, colorGreen},
                             {&TSelectionInfo::GetLeagueName, 358, colorRed},
                             {&TSelectionInfo::GetDivisionName, 360, colorViolet},
                             {&TSelectionInfo::GetTeamName, 368, colorWhite}};
  std::vector<TStatusPiece> out;
  for (const TPieceOf& piece : pieces) {
    TFieldValue value;
    (info->*piece.field)(value, TFieldRequest(sdNone, piece.id));
    out.push_back({value.DisplayText(), piece.color});
  }
  return out;
}

}  // namespace

std::vector<TStatusPiece> StatusPieces(const TObject* subject) {
  std::unique_ptr<TSelectionInfo> info =
      subject ? TSelectionInfo::Init(const_cast<TObject*>(subject)) : nullptr;
  return PiecesOf(info.get());
}

TMDIStatusLine::TMDIStatusLine(TWindow* parent, const TObject* subject)
    : TWindow(parent, ""),
      subject_(subject),
      info_(subject ? TSelectionInfo::Init(const_cast<TObject*>(subject)) : nullptr) {
  Attr.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
  OnMessage(WM_TIMER, &TMDIStatusLine::WMTimer);
  OnMessage(wm_StatusSubject, &TMDIStatusLine::WMStatusSubject);
}

TMDIStatusLine::~TMDIStatusLine() { KillTimer(kClockTimer); }

void TMDIStatusLine::SetClock(std::function<TTime()> clock) { ClockSource() = std::move(clock); }

void TMDIStatusLine::GetWindowClass(TWindowClass& wc) {
  TWindow::GetWindowClass(wc);
  wc.background = colorBlack;
}

// The base setup comes first because the timer and the device context need the window. BarHeight
// stays 0 until this has run.
void TMDIStatusLine::SetupWindow() {
  TWindow::SetupWindow();
  SetTimer(kClockTimer, 1000);
  std::unique_ptr<TDC> dc = GetDC();
  tm_ = dc->GetTextMetrics();
  barHeight_ = tm_.height + 13;
  Layout(*dc);
}

void TMDIStatusLine::WMTimer(TMessage& msg) {
  if (static_cast<int>(msg.wParam) != kClockTimer) return;
  TTime now = Now();
  // clock_ changes only in Paint, so ticks within the painted minute cause no redraw.
  if (now.hour != clock_.hour || now.minute != clock_.minute) InvalidateRect(clockText_, false);
}

// The message carries the new subject in lParam; null is allowed and shows the "No Selections
// Made" piece.
void TMDIStatusLine::WMStatusSubject(TMessage& msg) {
  info_.reset();
  subject_ = msg.LParamAs<const TObject>();
  if (subject_) info_ = TSelectionInfo::Init(const_cast<TObject*>(subject_));
  InvalidateRect(selectionText_, false);
}

// With a clock text 60 wide and a client width of 600, the clock text spans 11 to 71 and its frame
// 0 to 82. The selection then starts at 89, and its text spans 94 to 590.
void TMDIStatusLine::Layout(TDC& dc) {
  client_ = GetClientRect();
  margin_ = 6;
  top_ = margin_;
  textHeight_ = dc.GetTextMetrics().height;
  // A fixed sample keeps the layout from shifting with the time shown.
  int clockWidth = dc.GetTextExtent("00:00 pm").cx;
  clockText_ = {11, top_, 11 + clockWidth, top_ + textHeight_};
  clockBox_ = clockText_.Inflated(5, 5);
  clockFrame_ = clockBox_.Inflated(margin_, margin_);
  selectionWidth_ = client_.Width() - clockFrame_.Width() - 2 * margin_ - 10;
  selectionX_ = clockFrame_.right + margin_ + 1;
  selectionText_ = {selectionX_ + 5, top_, selectionX_ + 5 + selectionWidth_, top_ + textHeight_};
  selectionBox_ = selectionText_.Inflated(5, 5);
  selectionFrame_ = selectionBox_.Inflated(margin_, margin_);
}

void TMDIStatusLine::Paint(TDC& dc, bool, const TRect&) {
  Layout(dc);
  dc.SaveDC();
  dc.SetBrush(colorBlack);
  for (int i = 0; i < margin_; ++i) {
    // With a margin of 6 the scale runs 100, 80, 60, 40, 20, 0 from the outer ring inwards. The
    // max avoids a division by zero for a margin of 1.
    dc.SetPen(ScaleColor((margin_ - 1 - i) * 100 / std::max(1, margin_ - 1), colorWhite), 1,
              TPenStyle::solid);
    dc.Rectangle(clockFrame_.Inflated(-i, -i));
    dc.Rectangle(selectionFrame_.Inflated(-i, -i));
  }
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextAlign(taLeft | taTop);
  // Remembered so that WMTimer can compare against what is on screen.
  clock_ = Now();
  dc.SetTextColor(colorWhite);
  dc.ExtTextOut(clockText_.left, clockText_.top, clockText_, FormatTimeAmPm(clock_), false);

  dc.SetPen(colorWhite, 1, TPenStyle::solid);
  int cursor = selectionX_;
  bool first = true;
  for (const TStatusPiece& piece : PiecesOf(info_.get())) {
    if (piece.text.empty()) continue;
    if (!first) {
      dc.MoveTo(cursor, selectionText_.top);
      dc.LineTo(cursor, selectionText_.bottom);
    }
    first = false;
    // Each piece has 5 pixels on both sides: from 89, a piece 40 wide is drawn at 94 and the next
    // divider stands at 139.
    cursor += 5;
    int width = dc.GetTextExtent(piece.text).cx;
    TRect clip{cursor, selectionText_.top, std::min(cursor + width, selectionText_.right),
               selectionText_.bottom};
    dc.SetTextColor(piece.color);
    dc.ExtTextOut(cursor, top_, clip, piece.text, false);
    cursor += width + 5;
  }
  dc.RestoreDC();
}

}  // namespace kt
