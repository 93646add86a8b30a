/*
 * Runs the batting-order optimizer on ten lineup rows copied into calc_, whose places count from 1
 * while list items and arrays count from 0. The constructor copies the entries and preferences and
 * wires the commands; SetupWindow then fills the order list through Prepare and MeasureNames, and
 * the Optimize command needs the ready_ flag that a successful Prepare sets. Freezing and swapping
 * edit calc_ directly, while a new pitcher hand or platoon reduction goes through
 * ReloadKeepingSelection to load the coefficients again. Optimize leaves the current order alone
 * and puts its results in best_, which feeds the five best lists and SaveOrderAs.
 */
#include "draft/halvic_window.h"

#include <algorithm>
#include <cstdio>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/team.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/model/lineup_entries.h"
#include "draft/lineup_window_support.h"
#include "draft/model/player_list_model.h"
#include "draft/progress_window.h"
#include "framework/column_header.h"
#include "framework/input_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "platform/qt/menu.h"

namespace kt {
namespace {

// The handlers compute a best list's index as id - kOrderList - 1, so the six ids must stay
// consecutive.
constexpr int kOrderList = 223;  // the best lists 224..228

// Indexed by the save command's offset: 0 is the current order, 1..5 the best orders. The trailing
// blank separates the word from "Lineup As..." in the dialog title.
const char* const kOrdinals[] = {"Original ", "First Best ", "Second Best ", "Third Best ",
                                 "Fourth Best ", "Fifth Best "};
const char* const kBestItems[] = {"&1 First Best\t", "&2 Second Best\t", "&3 Third Best\t",
                                  "&4 Fourth Best\t", "&5 Fifth Best\t"};

// Pads on the left up to the width, so Fixed(7.5, 6, 2) gives two blanks and "7.50"; a longer
// number is not cut to the width.
std::string Fixed(double v, int width, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

// A hand of 1 means a left-handed pitcher; any other value reads as right-handed.
std::string HandText(int hand) { return hand == 1 ? "vs. LHP" : "vs. RHP"; }

}  // namespace

// The rows are copied one by one, so `entries` is not kept after construction. The player pointers
// still refer to the original players, which is why WMRosterChanged closes the window when one of
// them is dropped.
THalvicWindow::THalvicWindow(TDraftMainWindow* frame, TTeam* team,
                             const draft::TLineupEntries& entries)
    : TDataChildWindow(frame, "", "HalvicMenu", 6, 49318), team_(team), calc_(nullptr) {
  for (int row = 1; row <= 10; ++row) {
    const draft::TLineupSlot& e = entries.Row(row);
    calc_.Insert(std::make_unique<THalvicEntry>(e.player, e.position, e.conflict, e.slot));
  }
  settings_ = ReadHalvicPreferences();
  // These are working copies: the hand, display and platoon commands change them without touching
  // the stored preferences.
  hand_ = settings_.pitcherHand;
  battingReduction_ = settings_.battingReduction;
  sluggingReduction_ = settings_.sluggingReduction;
  display_ = settings_.display != 0;

  resultsBand_ = MakeChild<TStatic>(-1, "", 0, 0, 0, 0);
  ratingHeader_ = MakeChild<TColumnHeader>(
      200, Color(2), Brush(9), std::vector<TColumnDef>{{0, caLeft, 20}, {0, caRight, 10}, {0, caLeft, 0}}, 2);
  std::vector<TColumnDef> columns{{0, caLeft, 14}, {313, caLeft, 5}, {287, caLeft, 3}, {295, caLeft, 5},
                                  {301, caLeft, 5}};
  // Columns 5..13 hold the marks for batting slots 1..9; columns 0..4 hold the name, position,
  // batting hand, platoon value and speed.
  for (int q = 1; q <= 9; ++q) columns.push_back({0, caRight, 5});
  columnHeader_ = MakeChild<TColumnHeader>(201, Color(2), Brush(9), columns, 13);
  resultsHeader_ = MakeChild<TColumnHeader>(202, RGB(255, 255, 255), Brush(8),
                                            std::vector<TColumnDef>{{0, caLeft, 0}, {0, caLeft, 0}}, 1);
  bestHeader_ = MakeChild<TColumnHeader>(203, Color(2), Brush(9), std::vector<TColumnDef>(5, {0, caLeft, 0}), 4);
  order_ = MakeChild<TOwnerDrawList>(kOrderList, 0, 0, 0, 0);
  for (int k = 0; k < 5; ++k) bestLists_[k] = MakeChild<TOwnerDrawList>(kOrderList + 1 + k, 0, 0, 0, 0);

  OnMessage(WM_SIZE, &THalvicWindow::WMSizeWindow);
  OnMessage(WM_SETFOCUS, &THalvicWindow::WMSetFocusWindow);
  OnMessage(WM_DRAWITEM, &THalvicWindow::WMDrawItem);
  OnMessage(wm_DataChanged, &THalvicWindow::WMDataChanged);
  OnMessage(wm_RosterChanged, &THalvicWindow::WMRosterChanged);
  for (int id = kOrderList; id <= kOrderList + 5; ++id) OnNotify(id, &THalvicWindow::ListNotify);

  OnCommand(cm_FreezePlayer, [this](TMessage&) {
    const int place = SelectedPlace();
    // Place 10 is not a batting slot and Prepare keeps its player frozen, so only an occupied
    // place 1..9 can be toggled.
    if (place < 1 || place > 9 || !calc_.At(place).player) return;
    calc_.At(place).frozen = !calc_.At(place).frozen;
    order_->Invalidate();
  });
  OnCommand(cm_HalvicSwap, [this](TMessage&) {
    const int place = SelectedPlace();
    if (place < 1 || place > 9 || !calc_.At(place).player) return;
    TMenu popup;
    // Slot s sits at menu index s - 1 and carries command cm_SwapToSlot + s, so slot 4 is item 3
    // with command 514. The batter's present slot is listed but disabled.
    for (int s = 1; s <= 9; ++s) {
      TPlayer* p = calc_.At(s).player;
      popup.AppendItem(cm_SwapToSlot + s, "   &" + std::to_string(s) + "   " + (p ? p->Record().lastName : ""));
      popup.EnableItem(s - 1, s != place);
    }
    const int x = columnHeader_->ColumnX(2);
    const int slot = popup.TrackPopupMenu(nullptr, order_->ClientToScreen({x, (place - 1) * (CharHeight() + 2)})) -
                     cm_SwapToSlot;
    // Subtracting cm_SwapToSlot turns command 514 back into slot 4; a result outside 1..9 leaves
    // the order as it was.
    if (slot >= 1 && slot <= 9 && slot != place) SwapWithSlot(slot);
  });
  OnCommand(cm_PlatoonFactor, [this](TMessage&) {
    TPlatoonPercentages p{battingReduction_, sluggingReduction_};
    // The dialog edits p, so cancelling leaves both reductions untouched.
    TPlatoonDialog dialog(this, &p);
    if (dialog.Execute() != IDOK) return;
    battingReduction_ = p.batting;
    sluggingReduction_ = p.slugging;
    ShowPlatoonCaption();
    ReloadKeepingSelection();
  });
  OnCommand(cm_PitcherHand, [this](TMessage&) {
    // The hand is an input of LoadCoefficients, so flipping it without the reload would leave the
    // marks and rating of the other hand on screen.
    hand_ = hand_ == 0 ? 1 : 0;
    ReloadKeepingSelection();
    ratingHeader_->SetColumnText(0, HandText(hand_));
  });
  OnCommand(cm_HalvicDisplay, [this](TMessage&) {
    display_ = !display_;
    order_->Invalidate();
  });
  OnCommand(cm_Optimize, [this](TMessage&) {
    if (ready_) Optimize();
  });
  // k is captured by value, so each command keeps its own order number.
  for (int k = 0; k <= 5; ++k) OnCommand(cm_SaveOrder + k, [this, k](TMessage&) { SaveOrderAs(k); });
  OnCommand(cm_HalvicPreferences, [this](TMessage&) {
    // Unlike the single commands, this dialog stores its settings and then overwrites all four
    // working values, including ones changed by those commands since.
    if (!RunHalvicSettingsDialog(this, settings_)) return;
    WriteHalvicPreferences(settings_);
    hand_ = settings_.pitcherHand;
    display_ = settings_.display != 0;
    battingReduction_ = settings_.battingReduction;
    sluggingReduction_ = settings_.sluggingReduction;
    ShowPlatoonCaption();
    ReloadKeepingSelection();
    ratingHeader_->SetColumnText(0, HandText(hand_));
  });
  OnCommand(cm_NextPane, [this](TMessage&) { CycleFocus(true); });
  OnCommand(cm_PrevPane, [this](TMessage&) { CycleFocus(false); });
  OnCommand(cm_Enter, [this](TMessage&) { ShowPlayerReport(GetPlayer()); });
}

THalvicWindow::~THalvicWindow() = default;

const TObject* THalvicWindow::GetSubject() { return team_; }

TPlayer* THalvicWindow::GetPlayer() {
  const int place = SelectedPlace();
  return place ? calc_.At(place).player : nullptr;
}

// List item 0 is place 1, which leaves 0 free to mean that nothing is selected.
int THalvicWindow::SelectedPlace() const {
  const int i = order_ ? order_->GetSelIndex() : -1;
  return i >= 0 && i < calc_.Count() ? i + 1 : 0;
}

// An empty place 10 is redirected to 9. Places outside 1..Count(), such as the 0 from
// SelectedPlace, leave the selection alone.
void THalvicWindow::SelectPlace(int place) {
  if (place == 10 && !calc_.At(10).player) place = 9;
  if (place >= 1 && place <= calc_.Count()) order_->SetSelIndex(place - 1);
}

void THalvicWindow::SetupWindow() {
  TDataChildWindow::SetupWindow();
  PrepareList(order_, Brush(1));
  for (TOwnerDrawList* l : bestLists_) PrepareList(l, Brush(7));
  ratingHeader_->SetColumnText(0, HandText(hand_));
  ratingHeader_->SetColumnText(2, "Batting Position");
  for (int q = 1; q <= 9; ++q) columnHeader_->SetColumnText(4 + q, std::to_string(q));
  resultsHeader_->SetColumnText(1, "OPTIMIZED BATTING ORDERS AND RATINGS");
  SetTitle();
  Prepare();
  MeasureNames();
  // Layout uses rows_ as the full height of the order list, so it must be set first; the tenth row
  // takes space only when it has a player.
  rows_ = calc_.At(10).player ? 10 : 9;
  order_->SetTopIndex(0);
  ShowPlatoonCaption();
  Layout();
}

void THalvicWindow::SetTitle() {
  std::string disk = team_->DataDisk() ? team_->DataDisk()->DirName() : "(None)";
  SetCaption(disk + " - " + team_->NameString(TTeam::tnCity) + " Halvic Optimizer");
}

// Freezes what must not move, then loads the coefficients for the present hand and reductions. A
// pitcher in place 9 is frozen and sets pitcherBats; a pitcher in places 1..8 does neither.
// Because each reload passes through here, a ninth-place pitcher unfrozen by hand becomes frozen
// again.
void THalvicWindow::Prepare() {
  bool pitcherBats = false;
  for (int place = 1; place <= calc_.Count(); ++place) {
    THalvicEntry& e = calc_.At(place);
    if (place == 9 && e.position == draft::kPitcher) e.frozen = pitcherBats = true;
    if (place == 10 && e.player) e.frozen = true;
  }
  if (calc_.LoadCoefficients(pitcherBats, hand_, sluggingReduction_, battingReduction_)) {
    ShowRating(calc_.CurrentRating());
    ready_ = true;
  } else {
    MessageBox("A coeffecient resource is missing. Optimizer cannot be run.", "ERROR!",
               mbOk | mbIconExclamation);
    // Disables the Optimize command and its menu item until a later Prepare succeeds.
    ready_ = false;
  }
}

void THalvicWindow::ShowRating(double r) { ratingHeader_->SetColumnText(1, "Rating: " + Fixed(r, 6, 2)); }

void THalvicWindow::ShowPlatoonCaption() {
  columnHeader_->SetColumnText(0, "Platoon Adj. (" + std::to_string(battingReduction_) + "," +
                                      std::to_string(sluggingReduction_) + ")");
}

// Rebuilds the order list and sets the name column to the widest name, with 15 characters as the
// minimum. Clearing the list drops the selection, so the place is read first and put back; if none
// was selected, place 1 is.
void THalvicWindow::MeasureNames() {
  const int selected = std::max(SelectedPlace(), 1);
  order_->ClearList();
  nameWidth_ = 15 * CharWidth();
  auto dc = GetDC();
  for (int place = 1; place <= calc_.Count(); ++place) {
    order_->AddItemData(place);
    if (TPlayer* p = calc_.At(place).player; p && dc) {
      // Text extents depend on the font in the device context, so the window's own font is
      // selected for measuring and the former one restored.
      TFontSpec old = dc->SelectFont(WindowFont());
      nameWidth_ = std::max(nameWidth_, dc->GetTextExtent(" " + PlayerListName(*p)).cx);
      dc->SelectFont(old);
    }
  }
  SelectPlace(selected);
}

void THalvicWindow::ReloadKeepingSelection() {
  const int place = SelectedPlace();
  Prepare();
  MeasureNames();
  SelectPlace(place);
  order_->Invalidate();
}

void THalvicWindow::FontChanged() {
  TDataChildWindow::FontChanged();
  for (TColumnHeader* h : {ratingHeader_, columnHeader_, resultsHeader_, bestHeader_}) h->UpdateMetrics();
  if (IsCreated()) MeasureNames();
  Layout();
}

// Row a of the scores belongs to the batter in place a, with one score per slot, so the rating is
// the sum of the diagonal. Cut down to two batters, rows (5, 3) and (4, 6) rate 5 + 6 = 11;
// swapped, they rate 4 + 3 = 7. No coefficients need loading again.
void THalvicWindow::SwapScoreRows(int a, int b) {
  std::swap(calc_.Scores()[a], calc_.Scores()[b]);
  double r = 0;
  for (int i = 1; i <= 9; ++i) r += calc_.Scores()[i][i];
  calc_.SetCurrentRating(r);
  ShowRating(r);
}

// The score rows move with the batters, since row i must describe the batter in place i or the
// rating would add up the wrong scores. The marks cover all nine slots for one batter, so they
// travel with him, as does his frozen state.
void THalvicWindow::SwapWithSlot(int slot) {
  const int place = SelectedPlace();
  if (place < 1 || place > 9 || slot < 1 || slot > 9 || slot == place) return;
  SwapScoreRows(place, slot);
  THalvicEntry& a = calc_.At(place);
  THalvicEntry& b = calc_.At(slot);
  std::swap(a.player, b.player);
  std::swap(a.position, b.position);
  std::swap(a.frozen, b.frozen);
  std::swap(a.graphicMarks, b.graphicMarks);
  std::swap(a.numericMarks, b.numericMarks);
  for (int i = 1; i <= 9; ++i) calc_.At(i).slot = static_cast<std::int16_t>(i);
  order_->Invalidate();
}

void THalvicWindow::Optimize() {
  TWindowCalcOwner owner(this, TWindowCalcOwner::halvic);
  calc_.SetOwner(&owner);
  const auto orders = calc_.Optimize();
  // The owner is a local object, so calc_ must let go of it before either return.
  calc_.SetOwner(nullptr);
  // A cancelled search leaves here before best_ is touched, so earlier results stay on show.
  if (calc_.Cancelled()) return;
  // Only a finished search sets this label, so it keeps naming the hand the results were computed
  // for after hand_ is flipped.
  resultsHeader_->SetColumnText(0, HandText(hand_));
  for (int k = 1; k <= 5; ++k) {
    auto& best = best_[k - 1];
    if (!best) best = std::make_unique<TCollection<draft::TLineupSlot>>(10, 1);
    best->FreeAll();
    const double rating = calc_.BestRatings()[k - 1];
    if (rating > 0.0) {
      for (int s = 1; s <= 9; ++s) {
        // The order holds present places: a 4 for s = 1 means that the batter now in place 4 leads
        // off. Each result gets new slot objects, so later swaps in the order list do not change
        // it.
        const int b = orders[k - 1][s - 1];
        if (b < 1 || b > 9) continue;
        const THalvicEntry& e = calc_.At(b);
        best->Insert(new draft::TLineupSlot(e.player, e.position, s));
      }
      // The search orders nine batters; a tenth player is carried over unchanged.
      if (calc_.At(10).player)
        best->Insert(new draft::TLineupSlot(calc_.At(10).player, calc_.At(10).position, 10));
    }
    bestHeader_->SetColumnText(k - 1, rating > 0.0 ? (k < 10 ? " " : "") + std::to_string(k) + "  -  " +
                                                         Fixed(rating, 4, 2)
                                                   : "");
    bestLists_[k - 1]->ClearList();
    // The items carry pointers to the slots in best_, so a list must be refilled whenever its
    // collection is rebuilt.
    for (int i = 0; i < best->Count(); ++i) bestLists_[k - 1]->AddItemData(ToLParam(best->At(i)));
  }
  // The n unfrozen batters can be arranged in n! ways: two frozen leave 7! = 5040, none frozen 9!
  // = 362880, which fits 32 bits. For n of 1 or less the loop is skipped and the count is 1.
  const int n = 9 - calc_.FrozenCount();
  std::int32_t orders9 = 1;
  for (int i = 2; i <= n; ++i) orders9 *= i;
  char text[160];
  std::snprintf(text, sizeof text, "Potential Batting Orders   : %6d\rBatting Orders evaluated : %6d",
                static_cast<int>(orders9), static_cast<int>(calc_.StepCount()));
  MessageBox(text, "RESULTS", mbOk);
  Layout();
}

// Order 0 is the one on screen, and 1..5 need a finished search behind them. A name already in the
// list replaces that lineup.
void THalvicWindow::SaveOrderAs(int k) {
  TLineupList* list = team_->Lineups();
  if (!list || k < 0 || k > 5 || (k > 0 && !best_[k - 1])) return;
  TInputRequest request =
      LineupNameRequest(std::string("Save ") + kOrdinals[k] + "Lineup As...", "", true, -1, list);
  TInputField& f = request.fields[0];
  auto dialog = TInputDialog::Make(this, nullptr, &request, 49310);
  if (!dialog || dialog->Execute() != IDOK) return;
  // The list lets go of a replaced lineup; it is freed once the windows are told.
  std::unique_ptr<TLineup> replaced;
  if (TLineup* old = list->LineupOf(f.text)) {
    list->Delete(old);
    replaced.reset(old);
  }
  auto lineup = std::make_unique<TLineup>(f.text);
  const int count = k == 0 ? calc_.Count() : best_[k - 1]->Count();
  for (int i = 1; i <= count && i <= kLineupSlots; ++i) {
    // best_ counts from 0 while calc_ and the lineup's slots count from 1, hence At(i - 1). An
    // empty place is saved with player number 0.
    const draft::TLineupSlot& e = k == 0 ? calc_.At(i) : *best_[k - 1]->At(i - 1);
    lineup->SetSlot(i, e.player ? e.player->Number() : 0, static_cast<std::uint8_t>(e.position));
  }
  list->Add(std::unique_ptr<TNamedObject>(lineup.release()));
  SendToFrame(wm_DataChanged, dcLineupsChanged, ToLParam(team_));
}

bool THalvicWindow::HasItems(int k) const { return best_[k - 1] && best_[k - 1]->Count() > 0; }

// Forward steps through the best lists and returns to the order list after the fifth or at the
// first empty one. Backward from the order list jumps to the highest filled list: with three
// results the path is 3, 2, 1, then the order list.
void THalvicWindow::CycleFocus(bool forward) {
  TWindow* focus = TWindow::GetFocus();
  int at = 0;  // 0 the order list, k the best list k
  for (int k = 1; k <= 5; ++k)
    if (focus == bestLists_[k - 1]) at = k;
  int to = 0;
  if (forward) {
    to = at < 5 && HasItems(at + 1) ? at + 1 : 0;
  } else if (at == 0) {
    for (int k = 5; k >= 1 && !to; --k)
      if (HasItems(k)) to = k;
  } else if (at >= 2 && HasItems(at - 1)) {
    to = at - 1;
  }
  (to == 0 ? static_cast<TWindow*>(order_) : bestLists_[to - 1])->SetFocus();
}

// The hand and display items name the value the command will switch to, not the present one: with
// hand_ at 0, captioned "vs. RHP", the menu offers "LEFT".
bool THalvicWindow::UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                                    bool& checkWanted) {
  const int place = SelectedPlace();
  TPlayer* p = place ? calc_.At(place).player : nullptr;
  auto named = [&](std::string label) {
    if (p) label += "\t " + p->Record().lastName + ", " + p->Record().firstName.substr(0, 1) + ".";
    text = CutText(label, maxLength);
  };
  switch (command) {
    case cm_Optimize: return ready_;
    case cm_FreezePlayer:
      named(place && calc_.At(place).frozen ? "&UnFreeze " : "&Freeze ");
      return p && place <= 9;
    case cm_HalvicSwap: named("&Swap "); return p && place <= 9;
    case cm_HalvicDisplay: text = std::string("&Display\t") + (display_ ? "Numerical" : "Visual"); return true;
    case cm_PitcherHand:
      text = std::string("&Throwing Hand of Pitcher\t") + (hand_ == 0 ? "LEFT" : "RIGHT");
      return true;
    case cm_PlatoonFactor:
    case cm_SaveOrder: return true;
    case 500: return false;
    default: break;
  }
  if (command > cm_SaveOrder && command <= cm_SaveOrder + 5) {
    const int k = command - cm_SaveOrder;
    if (!best_[k - 1]) return false;
    text = CutText(kBestItems[k - 1] + Fixed(calc_.BestRatings()[k - 1], 10, 2), maxLength);
    return true;
  }
  if (command > cm_SwapToSlot && command <= cm_SwapToSlot + 9) return command - cm_SwapToSlot != place;
  return TDataChildWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

// Divides the height by what fits. A very low window shows headers only; under four rows' height
// it adds whole rows of the order list; beyond that the order list grows to full length, and only
// then do the best lists appear. bestTop stays -1 while they are hidden.
void THalvicWindow::Layout() {
  const int h = CharHeight(), cw = CharWidth();
  if (h <= 0 || cw <= 0) return;
  const TRect client = GetClientRect();
  const int W = client.Width(), H = client.Height(), c = W / 5, p = h + 2, full = p * rows_ + 2;
  int header = 0, list = 0, r = 0, bestTop = -1;
  if (H < 2 * h + 2) {
    header = H;
  } else if (H < 4 * p) {
    // The headers absorb the remainder so that the list holds whole rows: with h = 16 and H = 60
    // the header gets 32 + 28 % 18 = 42 and the list 18, one row.
    header = 2 * h + (H - 2 * h) % p;
    list = H - header;
  } else {
    header = 2 * h;
    // With h = 16, nine rows and H = 400, 350 pixels are left, enough for 19 rows, so the list
    // stops at full = 164. Then r is 8 and the best lists start at 32 + 164 + 32 + 8 + 1 = 237.
    list = std::min(p * ((H - 3 * h - 2) / p) + 2, full);
    r = (H - 3 * h - 2) % p;
    if (list >= full) bestTop = 2 * h + list + 2 * h + r + 1;
  }
  columnHeader_->SetColumnWidth(0, 6 * cw + nameWidth_);
  // The "Batting Position" title is aligned with a column that shifts with the name width, so that
  // width has to be set first.
  ratingHeader_->SetColumnX(2, columnHeader_->ColumnX(8));
  ratingHeader_->MoveWindow(0, 0, W, header < 2 * h ? header : h);
  if (header < 2 * h) columnHeader_->MoveWindow(0, 0, 0, 0);
  else columnHeader_->MoveWindow(0, header - h, W, h);
  order_->MoveWindow(0, header, W, list);
  const int bandHeight = bestTop < 0 ? std::max(H - header - list, 0) : h + r + 2;
  resultsBand_->MoveWindow(0, header + list, W, bandHeight);
  resultsHeader_->SetColumnWidth(0, c * 3 / 2);
  resultsHeader_->MoveWindow(0, header + list + std::max(bandHeight - h, 0) / 2, W, bandHeight > 0 ? h : 0);
  if (bestTop < 0) {
    bestHeader_->MoveWindow(0, 0, 0, 0);
    for (TOwnerDrawList* l : bestLists_) l->MoveWindow(0, 0, 0, 0);
  } else {
    for (int k = 0; k < 5; ++k) bestHeader_->SetColumnX(k, k * c);
    bestHeader_->MoveWindow(0, bestTop - h, W, h);
    // The fifth list takes the pixels lost in W / 5: at W = 503 four lists are 100 wide and the
    // last is 103.
    for (int k = 0; k < 5; ++k)
      bestLists_[k]->MoveWindow(k * c, bestTop, k < 4 ? c : W - 4 * c, std::max(H - bestTop, 0));
  }
  Invalidate();
}

void THalvicWindow::WMSizeWindow(TMessage& msg) {
  DefWndProc(msg);
  Layout();
}

void THalvicWindow::WMSetFocusWindow(TMessage& msg) {
  DefWndProc(msg);
  order_->SetFocus();
}

// Selecting an empty tenth row falls back to place 9. A best list without a collection yet passes
// the focus back to the order list.
void THalvicWindow::ListNotify(TMessage& msg) {
  const int id = msg.Id();
  if (id == kOrderList) {
    if (msg.NotifyCode() == LBN_SELCHANGE && SelectedPlace() == 10 && !calc_.At(10).player) SelectPlace(9);
    if (msg.NotifyCode() == LBN_DBLCLK) ShowPlayerReport(GetPlayer());
  } else if (msg.NotifyCode() == LBN_SETFOCUS && !best_[id - kOrderList - 1]) {
    order_->SetFocus();
  }
}

void THalvicWindow::WMDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  if (TeamAboutToGo(team_, static_cast<int>(msg.wParam), node)) ShutDownWindow();
  else if (node == team_ && msg.wParam == dcRenamed) SetTitle();
}

// Closes the window when a player in its lineup is dropped from the team, because calc_ keeps
// pointers to the players. They are matched by number, not by address.
void THalvicWindow::WMRosterChanged(TMessage& msg) {
  auto* m = msg.LParamAs<PlayerTeamMessage>();
  if (!m || m->node != team_ || msg.wParam != rcDropped || !m->player) return;
  for (int place = 1; place <= calc_.Count(); ++place)
    if (TPlayer* p = calc_.At(place).player; p && p->Number() == m->player->Number()) {
      ShutDownWindow();
      return;
    }
}

void THalvicWindow::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis || dis->ctlId < kOrderList || dis->ctlId > kOrderList + 5) return;
  TDC& dc = *dis->dc;
  const bool focus = (dis->itemState & ODS_FOCUS) != 0;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool order = dis->ctlId == kOrderList;
  dc.FillRect(dis->rcItem, focus ? Brush(2) : order ? Brush(1) : Brush(7));
  if (order && !focus && selected) dc.FrameRect(dis->rcItem, Brush(3));
  dc.SetBkMode(TBkMode::transparent);
  dc.SelectFont(WindowFont());
  const TColor text = focus ? Color(2) : Color(1);
  dc.SetTextColor(text);
  const int y = dis->rcItem.top + 1;
  // For a right-aligned column, x is the right edge, so the text starts its own width to the left.
  auto column = [&](int i, const std::string& s) {
    const int x = columnHeader_->ColumnX(i);
    dc.TextOut(columnHeader_->ColumnAlign(i) == caRight ? x - dc.GetTextExtent(s).cx : x, y, s);
  };
  if (!order) {
    auto* e = reinterpret_cast<draft::TLineupSlot*>(dis->itemData);
    if (e && e->player) dc.TextOut(bestHeader_->ColumnX(0), y, PlayerListName(*e->player));
    return;
  }
  const int place = dis->itemId + 1;
  if (place < 1 || place > calc_.Count()) return;
  const THalvicEntry& e = calc_.At(place);
  if (e.frozen) {
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(0, y, "*");
    dc.SetTextColor(text);
  }
  dc.TextOut(CharWidth() + 2, y, place == 10 ? (e.player ? "P" : " ") : std::to_string(place));
  if (!e.player) return;
  const TPlayerRec& rec = e.player->Record();
  dc.TextOut(3 * columnHeader_->CharWidth() + 2, y, PlayerListName(*e.player));
  column(1, draft::PositionAbbreviation(e.position));
  column(2, HandLetter(rec.bats));
  column(3, std::to_string(rec.platoonValue));
  column(4, std::to_string(rec.speed));
  const auto& marks = display_ ? e.graphicMarks : e.numericMarks;
  for (int q = 1; q <= 9; ++q) {
    // The mark for the slot the batter now occupies is red, which makes the diagonal of the grid
    // stand out.
    dc.SetTextColor(q == place ? RGB(255, 0, 0) : text);
    column(4 + q, marks[q - 1]);
  }
}

void RegisterHalvicWindow() {
  TDraftMainWindow::TWindowMaker maker;
  maker.make = [](TDraftMainWindow& frame, LPARAM subject) -> std::unique_ptr<TWindow> {
    auto* request = reinterpret_cast<HalvicRequest*>(subject);
    // Without a team and entries no window is made; the constructor uses both unchecked.
    if (!request || !request->team || !request->entries) return nullptr;
    return std::make_unique<THalvicWindow>(&frame, request->team,
                                           *static_cast<const draft::TLineupEntries*>(request->entries));
  };
  maker.waitCursor = true;
  TDraftMainWindow::RegisterWindowMaker(wm_OpenHalvic, std::move(maker));
}

}  // namespace kt
