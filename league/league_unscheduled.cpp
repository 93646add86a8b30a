// The main window's unscheduled-games area: the "Series", "Games" and
// "Dates Available" panes and the commands that put games played outside
// the schedule onto it, delete them or show their boxscores.

#include <algorithm>
#include <string>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "league/help_list_box.h"
#include "league/league_main_window.h"
#include "league/schedule_games_dialog.h"
#include "league/season_report_window.h"
#include "league/model/unscheduled_games.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/wait_cursor.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

// Makes the three list boxes and routes their notifications: a selection change goes straight to
// the handler of that pane, while a double click goes through SendCommand, as a menu command does.
void TLeagueMainWindow::CreatePanes() {
  const int ids[] = {idSeriesPane, idGamesPane, idDatesPane};
  const std::uint16_t help[] = {49211, 49210, 49212};
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    auto* pane = MakeChild<THelpListBox>(ids[i], help[i]);
    pane->Attr.style |= LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    // Only the Games pane takes several rows at once; SeriesChosen needs this to select a whole
    // series there.
    if (i == 1) pane->Attr.style |= LBS_EXTENDEDSEL | LBS_MULTIPLESEL;
    // While a pane has the focus the list keys stay with it.
    pane->focusChanged = [this](bool focused) {
      if (TApplication* app = TApplication::Current()) app->LoadAccelerators(focused ? "ACCLISTBOX" : "ACCMAIN");
      // PaintPanes draws the caption of the focused pane differently, so a change of focus has to
      // repaint the area.
      if (IsCreated()) Repaint(unscheduledArea_);
    };
    panes_[i] = pane;
  }
  OnNotify(idSeriesPane, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_SELCHANGE) SeriesChosen();
  });
  OnNotify(idGamesPane, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_SELCHANGE) GamesSelectionChanged();
    if (m.NotifyCode() == LBN_DBLCLK) SendCommand(511);
  });
  OnNotify(idDatesPane, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_SELCHANGE) DateRangeChosen();
    if (m.NotifyCode() == LBN_DBLCLK) SendCommand(501);
  });
}

// Stores the area and caption rectangles that PaintPanes draws later, and places each list box
// directly under its caption. Hidden panes are disabled too, and the old caption rectangles then
// stay as they were.
void TLeagueMainWindow::LayoutPanes(const TRect& area) {
  unscheduledArea_ = area;
  const bool shown = showUnscheduled_ && schedule_ && !area.IsEmpty();
  for (TListBox* pane : panes_) {
    if (!pane) continue;
    pane->Show(shown ? SW_SHOW : SW_HIDE);
    pane->EnableWindow(shown);
  }
  if (!shown) return;
  // The margin is a tenth of the shorter side: an area of 400 by 200 gives c = 20, so r is 360 by
  // 160 and the two left panes are 270 wide.
  const int c = std::min(area.Width() / 10, area.Height() / 10);
  const TRect r{area.left + c, area.top + c, area.right - c, area.bottom - c};
  const int b = calendar_.borderWidth, line = calendar_.screenHeight + 2 * b;
  const int width = r.Width() * 3 / 4;
  const int seriesHeight = 3 * calendar_.smallHeight + 2 * b;
  // The Series block is measured up from the bottom and the Games caption down from the top; the
  // Games list gets what is left between them.
  seriesCaption_ = {r.left, r.bottom - seriesHeight - line, r.left + width, r.bottom - seriesHeight};
  gamesCaption_ = {r.left, area.top + 4 * b, r.left + width, area.top + 4 * b + line};
  datesCaption_ = {gamesCaption_.right + 2 * b, gamesCaption_.top, r.right, gamesCaption_.bottom};
  panes_[0]->MoveWindow(r.left, seriesCaption_.bottom, width, r.bottom - seriesCaption_.bottom);
  // In a very low area the captions can meet or overlap; the list then keeps a height of 1 instead
  // of zero or less.
  panes_[1]->MoveWindow(r.left, gamesCaption_.bottom, width,
                        std::max(1, seriesCaption_.top - gamesCaption_.bottom));
  panes_[2]->MoveWindow(datesCaption_.left, datesCaption_.bottom, datesCaption_.Width(),
                        std::max(1, r.bottom - datesCaption_.bottom));
  for (TListBox* pane : panes_) pane->SetFont(&calendar_.boldFont);
}

// Draws only the frame and the captions, and only when the area is part of the update.
void TLeagueMainWindow::PaintPanes(TDC& dc, const std::vector<TRect>& update) {
  if (!showUnscheduled_ || !schedule_ || !Touches(update, unscheduledArea_)) return;
  const TColor grey = RGB(192, 192, 192), yellow = RGB(255, 255, 0);
  dc.SelectFont(calendar_.boldFont);
  DrawPanel(dc, unscheduledArea_, 2 * calendar_.borderWidth, grey, RGB(0, 0, 0), "", dtLeft);
  const std::pair<const TRect*, const char*> captions[] = {
      {&seriesCaption_, "Series"}, {&gamesCaption_, "Games"}, {&datesCaption_, "Dates Available"}};
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    const auto& [rect, text] = captions[i];
    if (panes_[i]->HasFocus())
      DrawPanel(dc, *rect, calendar_.borderWidth, RGB(128, 128, 0), RGB(0, 0, 0), text, dtLeft | dtSingleLine);
    else
      DrawPanel(dc, *rect, 0, grey, yellow, text, dtLeft | dtSingleLine);
  }
}

// Fills the panes from the cached list and reads the schedule only when that cache is empty. The
// selection is dropped first because it holds row numbers of the old contents.
void TLeagueMainWindow::RefillPanes() {
  if (!schedule_) return;
  for (TListBox* pane : panes_)
    if (pane) pane->ClearList();
  selectedGames_.clear();
  // The series refer to entries of unscheduled_ by index, so both are built together and must be
  // dropped together.
  if (!unscheduled_) {
    unscheduled_ = std::make_unique<TBoxscoreList>(schedule_->Unscheduled().UnscheduledBoxscores());
    series_ = BuildSeries(*unscheduled_);
  }
  for (const TSeriesItem& s : series_)
    panes_[0]->AddString(SeriesLine(*org_, unscheduled_->At(s.first), s.count));
  // Row i of the Games pane is entry i of unscheduled_; the handlers use pane rows as indexes into
  // the list, so nothing may be sorted or skipped here.
  for (int i = 0; i < unscheduled_->Count(); ++i) panes_[1]->AddString(GameLine(*org_, unscheduled_->At(i)));
  FillDatesAvailable();
}

// The dates are worked out for the two teams of the first selected game. Unless the single line
// for all dates is shown, row i stands for dateRanges_[i], which DateRangeChosen relies on.
void TLeagueMainWindow::FillDatesAvailable() {
  if (panes_[2]) panes_[2]->ClearList();
  dateRanges_.clear();
  if (!schedule_ || !unscheduled_ || selectedGames_.empty()) return;
  const TBoxscoreEntry& e = unscheduled_->At(selectedGames_.front());
  bool all = false;
  dateRanges_ = AvailableDates(*schedule_, e.homeId, e.visitorId, all);
  if (all) {
    panes_[2]->AddString("All Dates are available.");
    return;
  }
  for (const TDateRangeItem& r : dateRanges_) panes_[2]->AddString(DateRangeLine(r));
}

// Dropping the cache makes RefillPanes read the schedule again; without that the panes would go on
// showing games already added or deleted.
void TLeagueMainWindow::RefreshUnscheduled() {
  unscheduled_.reset();
  series_.clear();
  RefillPanes();
  if (schedule_) unscheduledCount_ = schedule_->Unscheduled().BoxscoreCount();
  InvalidateStatusPanel();
}

void TLeagueMainWindow::SeriesChosen() {
  const int index = panes_[0]->GetSelIndex();
  if (index < 0 || index >= static_cast<int>(series_.size())) return;
  const TSeriesItem& s = series_[static_cast<std::size_t>(index)];
  // Clears the old rows before selecting the new ones: a series with first 4 and count 3 leaves
  // just rows 4 to 6 selected.
  panes_[1]->SetSelItemRange(false, 0, panes_[1]->GetCount() - 1);
  panes_[1]->SetTopIndex(s.first);
  panes_[1]->SetSelItemRange(true, s.first, s.first + s.count - 1);
  selectedGames_ = panes_[1]->GetSelIndexes();
  FillDatesAvailable();
}

// SeriesSelection gets the former and the new selection and returns the rows to keep. The others
// are deselected in the pane, so that it agrees with selectedGames_.
void TLeagueMainWindow::GamesSelectionChanged() {
  const std::vector<int> now = panes_[1]->GetSelIndexes();
  selectedGames_ = SeriesSelection(series_, selectedGames_, now);
  for (int i : now)
    if (std::find(selectedGames_.begin(), selectedGames_.end(), i) == selectedGames_.end()) panes_[1]->SetSel(i, false);
  FillDatesAvailable();
}

// Moves the calendar selection to the first day of the range, in the row of the home team, or in
// the current row if that team has none.
void TLeagueMainWindow::DateRangeChosen() {
  const int index = panes_[2]->GetSelIndex();
  if (index < 0 || index >= static_cast<int>(dateRanges_.size()) || selectedGames_.empty()) return;
  const TBoxscoreEntry& e = unscheduled_->At(selectedGames_.front());
  int row = calendar_.RowOfTeam(e.homeId);
  if (row < 0) row = calendar_.selectedRow;
  const int day = dateRanges_[static_cast<std::size_t>(index)].firstDay;
  // A range not in view starts in the first column.
  if (day < calendar_.firstDay || day >= calendar_.firstDay + calendar_.daysShown)
    ShiftDays(day - calendar_.firstDay);
  if (row != calendar_.selectedRow || day != calendar_.selectedDay) MoveSelection(row, day);
}

// Puts the selected games on the schedule from the selected day on, which must lie in one of the
// ranges listed.
void TLeagueMainWindow::CmAddUnscheduled() {
  if (selectedGames_.empty() || !unscheduled_) return;
  int left = 0;
  if (!FindDateRange(dateRanges_, calendar_.selectedDay, left)) return;
  const std::vector<TBoxscoreEntry> games = SelectedEntries();
  const TBoxscoreEntry& first = games.front();
  const int row = calendar_.RowOfTeam(first.homeId);
  const int day = calendar_.selectedDay;
  // Done before the dialog opens, because SelectedCellRect hands it the cell selected now.
  MoveSelection(row >= 0 ? row : calendar_.selectedRow, day);
  // With 5 games selected and 3 left in the range, 3 are offered.
  const int n = std::min(static_cast<int>(games.size()), left);
  TConfirmGamesRequest request{org_->TeamById(first.homeId), org_->TeamById(first.visitorId),
                               static_cast<std::uint16_t>(n)};
  if (RunConfirmGames(this, SelectedCellRect(), request) != idOk) return;
  const std::vector<int> days = AddUnscheduledGames(*schedule_, games, day, n);
  for (std::size_t i = 0; i < days.size(); ++i) InvalidateGameCell(games[i].homeId, days[i], true);
  CmSaveOrganization();
  RefreshUnscheduled();
}

// Returns copies, which stay valid when RefreshUnscheduled drops the list; indexes outside the
// list are passed over.
std::vector<TBoxscoreEntry> TLeagueMainWindow::SelectedEntries() const {
  std::vector<TBoxscoreEntry> games;
  for (int i : selectedGames_)
    if (unscheduled_ && i >= 0 && i < unscheduled_->Count()) games.push_back(unscheduled_->At(i));
  return games;
}

// Unlike CmAddUnscheduled, works from the team and day selected in the calendar, needs no date
// range, and repaints cells of that team alone.
void TLeagueMainWindow::CmAssignUnscheduled() {
  TTeam* team = calendar_.SelectedTeam();
  if (!team || selectedGames_.empty()) return;
  const std::vector<TBoxscoreEntry> games = SelectedEntries();
  const TBoxscoreEntry& first = games.front();
  const std::int16_t id = team->Id();
  const int count = AssignableCount(*schedule_, id, games, calendar_.selectedDay);
  TConfirmGamesRequest request{org_->TeamById(first.homeId), org_->TeamById(first.visitorId),
                               static_cast<std::uint16_t>(count)};
  if (RunConfirmGames(this, SelectedCellRect(), request) != idOk) return;
  for (int day : AssignUnscheduledGames(*schedule_, id, games, calendar_.selectedDay, count))
    InvalidateGameCell(id, day, true);
  CmSaveOrganization();
  RefreshUnscheduled();
}

void TLeagueMainWindow::CmDeleteUnscheduled() {
  if (selectedGames_.empty()) return;
  if (MessageBox("The selected unscheduled games will be deleted.  All data will be lost !.\rDo you wish them "
                 "deleted?",
                 "Confirm", mbYesNo | mbIconQuestion) != idYes)
    return;
  // The loop runs over copies, so deleting from the schedule does not disturb it.
  for (const TBoxscoreEntry& e : SelectedEntries()) schedule_->Unscheduled().DeleteBoxscore(e.fileName);
  RefreshUnscheduled();
}

// Works for exactly one selected game; the wait cursor lasts until the method returns.
void TLeagueMainWindow::CmUnscheduledBoxscore() {
  if (selectedGames_.size() != 1 || !unscheduled_) return;
  TWaitCursor wait;
  OpenUnscheduledBoxscoreWindow(this, &calendar_.screenFont, *schedule_,
                                unscheduled_->At(selectedGames_.front()).fileName);
}

}  // namespace kt
