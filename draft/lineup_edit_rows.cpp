// The rows of the lineup editor's five lists.

#include "data/lineup.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/player_stats.h"
#include "draft/lineup_edit_window.h"
#include "draft/model/lineup_list_item.h"
#include "draft/model/player_list_model.h"
#include "framework/column_header.h"
#include "platform/qt/control.h"

namespace kt {
namespace {

// These ids tell WMDrawItem which list a row belongs to, so they must match the ids the lists are
// created with.
constexpr int kGrid = 231, kPlayers = 232, kPitchers = 233, kLineups = 234, kSummary = 235;

// Three decimals in five characters, the leading "0" as a blank.
std::string Rate(double v) { return draft::AverageText(1, v); }

// Gives the last name, a comma and the first initial; with an empty first name the text ends after
// the comma and blank.
std::string ShortName(const TPlayer& p) {
  std::string s = p.Record().lastName + ", ";
  if (!p.Record().firstName.empty()) s += p.Record().firstName[0];
  return s;
}

}  // namespace

// Sets the font and transparent background once for the five row painters, which choose their own
// fill and text colour. Grid rows are passed on counting from 1, summary rows from 0.
void TLineupEdit::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis) return;
  TDC& dc = *dis->dc;
  const bool focus = (dis->itemState & ODS_FOCUS) != 0;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc.SetBkMode(TBkMode::transparent);
  dc.SelectFont(WindowFont());
  switch (dis->ctlId) {
    case kGrid: DrawGridRow(dc, dis->itemId + 1, dis->rcItem, focus, selected); break;
    case kPlayers:
    case kPitchers: {
      const bool pitchers = dis->ctlId == kPitchers;
      const TPlayerList* list = pitchers ? pitchers_.get() : players_.get();
      // An item beyond the list, or a list not yet made, becomes a null player, which DrawPaneRow
      // paints as an empty row.
      TPlayer* p = list && dis->itemId >= 0 && dis->itemId < list->Count() ? list->At(dis->itemId) : nullptr;
      // Both panes can hold a selection, so the frame is kept for the pane used last: lastPane_ is
      // 1 for pitchers and 0 for players.
      DrawPaneRow(dc, pitchers, p, dis->rcItem, focus, selected && lastPane_ == (pitchers ? 1 : 0));
      break;
    }
    case kLineups: DrawLineupRow(dc, reinterpret_cast<TLineup*>(dis->itemData), dis->rcItem, focus, selected); break;
    case kSummary: DrawSummaryRow(dc, dis->itemId, dis->rcItem, focus); break;
    default: DefWndProc(msg);
  }
}

// Rows 1..9 are batting places. Row 10 is the pitcher's and is labelled "P" only under the DH
// rule; it ends after the fielding rating, without batting figures.
void TLineupEdit::DrawGridRow(TDC& dc, int row, const TRect& r, bool focus, bool selected) {
  if (row < 1 || row > 10) return;
  dc.FillRect(r, focus ? Brush(2) : Brush(1));
  if (!focus && selected) dc.FrameRect(r, Brush(3));
  const draft::TLineupSlot& e = entries_.Row(row);
  dc.SetTextColor(focus ? Color(2) : Color(1));
  const int y = r.top + 1;
  const std::string number = row == 10 ? (entries_.DHRule() ? "P" : "") : std::to_string(row);
  dc.TextOut(headers_[0]->ColumnX(0), y, number);
  if (e.conflict) {
    dc.SetTextColor(focus ? Color(2) : Color(3));
    // The star follows the row number; where the number is empty, the width of one blank stands in
    // for it.
    dc.TextOut(headers_[0]->ColumnX(0) + TextWidth(number.empty() ? " " : number), y, "*");
    dc.SetTextColor(focus ? Color(2) : Color(1));
  }
  if (!e.player) return;
  const TPlayer& p = *e.player;
  dc.TextOut(headers_[0]->ColumnX(0) + 3 * CharWidth(), y, PlayerListName(p));
  // The second header is a widget of its own, so its column positions need its x offset to line up
  // with the row. The lambda counts columns from 1, the header from 0.
  const int base = headers_[1]->FrameWidget() ? headers_[1]->FrameWidget()->x() : 0;
  auto column = [&](int i, const std::string& text) {
    const int x = base + headers_[1]->ColumnX(i - 1);
    if (headers_[1]->ColumnAlign(i - 1) == caRight) dc.TextOut(x - TextWidth(text), y, text);
    else dc.TextOut(x, y, text);
  };
  std::string pos = draft::PositionAbbreviation(e.position);
  if (e.conflict && !pos.empty()) pos = "(" + pos + ")";
  column(1, pos);
  // Only positions 1..9 have a fielding rating to show; others leave the column blank.
  if (e.position >= 1 && e.position <= 9) column(2, std::to_string(p.FieldingRating(e.position)));
  if (row == 10) return;
  column(3, HandLetter(p.Record().bats));
  column(4, std::to_string(p.Record().speed));
  if (TPlayerStats* s = p.Stats()) {
    column(5, Rate(s->BattingAverage()));
    column(6, Rate(s->OnBase()));
    column(7, Rate(s->Slugging()));
  }
}

void TLineupEdit::DrawPaneRow(TDC& dc, bool pitchers, TPlayer* p, const TRect& r, bool focus,
                              bool selected) {
  const bool in = p && entries_.InLineup(p);
  // A player already in the lineup gets a different fill when focused and a different text colour
  // otherwise, so he stands out in both states.
  dc.FillRect(r, focus ? (in ? Brush(4) : Brush(2)) : Brush(7));
  if (!focus && selected) dc.FrameRect(r, Brush(3));
  if (!p) return;
  dc.SetTextColor(focus ? Color(2) : in ? Color(3) : Color(1));
  TColumnHeader* h = headers_[pitchers ? 4 : 3];
  const int y = r.top + 1;
  auto column = [&](int i, const std::string& text) {
    const int x = h->ColumnX(i);
    if (h->ColumnAlign(i) == caRight) dc.TextOut(x - TextWidth(text), y, text);
    else dc.TextOut(x, y, text);
  };
  column(0, (pitchers ? "" : " ") + ShortName(*p));
  // For a benched player the word replaces all the remaining columns.
  if (entries_.IsBenched(p)) {
    column(1, "BENCHED");
    return;
  }
  const TPlayerRec& rec = p->Record();
  if (pitchers) {
    column(1, HandLetter(rec.throws));
    column(2, GradesText(*p) + ReliefMark(*p));
    column(5, p->MarkerText());
    return;
  }
  std::string pos = PositionAbbrev(rec.position);
  // Masks out the main position's bit; anything left means he can play elsewhere too. With main
  // position 6 and flags 0x50 (bits 4 and 6), 0x10 remains and a "+" is added; with 0x40 alone
  // nothing is.
  if ((p->PositionFlags() & ~(1u << rec.position)) != 0) pos += "+";
  column(1, pos);
  column(2, std::to_string(p->FieldingRating(rec.position)));
  column(3, HandLetter(rec.bats));
  column(4, std::to_string(rec.speed));
  // Position 2 is the catcher, the only one whose throwing rating is shown.
  if (rec.position == 2) column(5, std::to_string(rec.catcherThrow));
}

void TLineupEdit::DrawLineupRow(TDC& dc, TLineup* l, const TRect& r, bool focus, bool selected) {
  // A null lineup yields a default item, so the fill below can still be chosen before the early
  // return.
  const draft::TLineupListItem item =
      l ? draft::TLineupListItem::Of(*l, current_) : draft::TLineupListItem{};
  dc.FillRect(r, focus ? (item.editing ? Brush(4) : Brush(2)) : Brush(7));
  if (!focus && selected) dc.FrameRect(r, Brush(3));
  if (!l) return;
  dc.SetTextColor(focus ? Color(2) : item.editing ? Color(3) : Color(1));
  const int y = r.top + 1;
  dc.TextOut(headers_[5]->ColumnX(0), y, item.name);
  if (!item.rating.empty()) dc.TextOut(headers_[5]->ColumnX(1) - TextWidth(item.rating), y, item.rating);
}

void TLineupEdit::DrawSummaryRow(TDC& dc, int index, const TRect& r, bool focus) {
  dc.FillRect(r, focus ? Brush(2) : Brush(1));
  // A row past the end of summary_ is filled but gets no text.
  if (index < 0 || index >= static_cast<int>(summary_.size())) return;
  dc.SetTextColor(focus ? Color(2) : Color(1));
  const int y = r.top + 1;
  dc.TextOut(headers_[2]->ColumnX(0), y, summary_[index].caption);
  dc.TextOut(headers_[2]->ColumnX(1) - TextWidth(summary_[index].value), y, summary_[index].value);
}

}  // namespace kt
