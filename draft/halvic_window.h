#pragma once
// The Halvic optimizer window: one team lineup in its current order with
// each batter's marks for the nine batting slots and the current rating;
// batters are frozen and swapped here, the opposing pitcher's hand, the
// platoon reductions and the marks' display changed; the search shows the
// five best orders side by side, and the current order or any of the five
// is saved as a lineup of the team.

#include <array>
#include <memory>
#include <vector>

#include "draft/data_child_window.h"
#include "draft/model/halvic_calc.h"
#include "draft/halvic_dialogs.h"

namespace kt {

class TColumnHeader;
class TOwnerDrawList;
class TStatic;

namespace draft {
class TLineupEntries;
}

inline constexpr int cm_FreezePlayer = 241;
inline constexpr int cm_PitcherHand = 242;
inline constexpr int cm_HalvicDisplay = 243;
inline constexpr int cm_PlatoonFactor = 244;
inline constexpr int cm_HalvicSwap = 246;
inline constexpr int cm_Optimize = 421;
inline constexpr int cm_SaveOrder = 422;  // + 0 the current order, + 1..5 a best order
inline constexpr int cm_SwapToSlot = 510;  // + slot 1..9

class THalvicWindow : public TDataChildWindow {
 public:
  // REQUIRES: team and entries (Make answers nullptr without).
  THalvicWindow(TDraftMainWindow* frame, TTeam* team, const draft::TLineupEntries& entries);
  ~THalvicWindow() override;

  std::string GetClassName() const override { return "QJHalvicWindow"; }
  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }
  TPlayer* GetPlayer() override;

  THalvicCalc& Calc() { return calc_; }
  bool Ready() const { return ready_; }
  int Hand() const { return hand_; }
  bool GraphicalMarks() const { return display_; }
  int Rows() const { return rows_; }
  // The selected place 1..10, 0 for none.
  int SelectedPlace() const;
  void SelectPlace(int place);
  const TCollection<draft::TLineupSlot>* BestOrder(int k) const { return best_[k - 1].get(); }
  TOwnerDrawList* OrderList() const { return order_; }
  TColumnHeader* RatingHeader() const { return ratingHeader_; }
  TColumnHeader* BestHeader() const { return bestHeader_; }

  void Prepare();
  void SwapScoreRows(int a, int b);
  void SwapWithSlot(int slot);
  void Optimize();
  void SaveOrderAs(int k);
  void Layout();

 private:
  void SetTitle();
  void ShowRating(double r);
  void ShowPlatoonCaption();
  void MeasureNames();
  void ReloadKeepingSelection();
  void CycleFocus(bool forward);
  bool HasItems(int k) const;

  void WMSizeWindow(TMessage& msg);
  void WMSetFocusWindow(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void WMDataChanged(TMessage& msg);
  void WMRosterChanged(TMessage& msg);
  void ListNotify(TMessage& msg);

  TTeam* team_;
  int hand_ = 0;
  std::int16_t battingReduction_ = 4;
  std::int16_t sluggingReduction_ = 2;
  THalvicSettings settings_;
  bool display_ = true;
  TColumnHeader* ratingHeader_ = nullptr;   // 200
  TColumnHeader* columnHeader_ = nullptr;   // 201
  TColumnHeader* resultsHeader_ = nullptr;  // 202
  TColumnHeader* bestHeader_ = nullptr;     // 203
  TStatic* resultsBand_ = nullptr;
  int rows_ = 9;
  TOwnerDrawList* order_ = nullptr;  // 223
  THalvicCalc calc_;
  std::array<TOwnerDrawList*, 5> bestLists_{};  // 224..228
  std::array<std::unique_ptr<TCollection<draft::TLineupSlot>>, 5> best_;
  int nameWidth_ = 0;
  bool ready_ = false;
};

// The optimizer's entry for the main window (wm_OpenHalvic, always a new window).
void RegisterHalvicWindow();

}  // namespace kt
