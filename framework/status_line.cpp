#include "framework/status_line.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "framework/colors.h"
#include "framework/framework_messages.h"

namespace kt {
namespace {

constexpr int kClockTimer = 1;
constexpr std::size_t kPieceMax = 127;

std::function<TTime()>& ClockSource() {
  static std::function<TTime()> clock;
  return clock;
}

TTime Now() { return ClockSource() ? ClockSource()() : PackedTimeNow(); }

std::string NameOrNone(const TOrgNode* node) {
  if (!node) return {};
  std::string text = node->NameString(0, kPieceMax);
  return text.empty() ? "None" : text;
}

}  // namespace

// The texts are those the selection fields 353, 355, 358, 360 and 368 answer.
std::vector<TStatusPiece> StatusPieces(const TObject* subject) {
  if (!subject) return {{"No Selections Made", colorCyan}};
  const TDataDisk* disk = dynamic_cast<const TDataDisk*>(subject);
  const TOrganization* org = nullptr;
  const TLeague* league = nullptr;
  const TDivision* division = nullptr;
  const TTeam* team = nullptr;
  if (const auto* node = dynamic_cast<const TOrgNode*>(subject)) {
    org = node->Organization();
    switch (node->NodeType()) {
      case ntTeam:
        team = static_cast<const TTeam*>(node);
        league = node->League();
        division = node->Division();
        break;
      case ntDivision:
        division = dynamic_cast<const TDivision*>(node);
        league = node->League();
        break;
      case ntLeague: league = dynamic_cast<const TLeague*>(node); break;
      default: break;
    }
    disk = org ? org->DataDisk() : nullptr;
  }
  std::vector<TStatusPiece> pieces(5);
  if (disk) pieces[0].text = disk->DirName().substr(0, kPieceMax);
  if (org) pieces[1].text = org->NameString(1, kPieceMax);
  pieces[2].text = NameOrNone(league);
  pieces[3].text = NameOrNone(division);
  if (team) pieces[4].text = team->NameString(TTeam::tnCityAndNickname4, kPieceMax);
  const TColor colors[] = {colorCyan, colorGreen, colorRed, colorViolet, colorWhite};
  for (int i = 0; i < 5; ++i) pieces[i].color = colors[i];
  return pieces;
}

TMDIStatusLine::TMDIStatusLine(TWindow* parent, const TObject* subject)
    : TWindow(parent, ""), subject_(subject), pieces_(StatusPieces(subject)) {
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
  if (now.hour != clock_.hour || now.minute != clock_.minute) InvalidateRect(clockText_, false);
}

void TMDIStatusLine::WMStatusSubject(TMessage& msg) {
  subject_ = msg.LParamAs<const TObject>();
  pieces_ = StatusPieces(subject_);
  InvalidateRect(selectionText_, false);
}

void TMDIStatusLine::Layout(TDC& dc) {
  client_ = GetClientRect();
  margin_ = 6;
  top_ = margin_;
  textHeight_ = dc.GetTextMetrics().height;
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
    dc.SetPen(ScaleColor((margin_ - 1 - i) * 100 / std::max(1, margin_ - 1), colorWhite), 1,
              TPenStyle::solid);
    dc.Rectangle(clockFrame_.Inflated(-i, -i));
    dc.Rectangle(selectionFrame_.Inflated(-i, -i));
  }
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextAlign(taLeft | taTop);
  clock_ = Now();
  dc.SetTextColor(colorWhite);
  dc.ExtTextOut(clockText_.left, clockText_.top, clockText_, FormatTimeAmPm(clock_), false);

  dc.SetPen(colorWhite, 1, TPenStyle::solid);
  int cursor = selectionX_;
  bool first = true;
  for (const TStatusPiece& piece : pieces_) {
    if (piece.text.empty()) continue;
    if (!first) {
      dc.MoveTo(cursor, selectionText_.top);
      dc.LineTo(cursor, selectionText_.bottom);
    }
    first = false;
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
