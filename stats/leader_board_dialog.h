#pragma once
// The Leader Board Selection dialog: players or teams, order, category,
// fielding position, statistic and how many to list, for one custom leader
// board. The statistics offered follow the category, the position and the
// players-or-teams choice; the order buttons name the statistic's words.

#include <array>
#include <string_view>
#include <vector>

#include "framework/help_dialog.h"
#include "stats/model/report_params.h"

namespace kt {

class TEdit;
class TListBox;
class TRadioButton;
class TStatic;

// The statistics a leader board of `params`' category, position and
// players-or-teams choice offers: (caption, field id), sorted by caption.
struct TBoardStatistic {
  std::string caption;
  std::uint16_t field;
};
std::vector<TBoardStatistic> BoardStatistics(const TLeaderBoardParams& params);

class TLeaderBoardDialog : public THelpDialog {
 public:
  TLeaderBoardDialog(TWindow* parent, const TDialogPlace& place, TLeaderBoardParams* params,
                     bool teamLevel, std::string_view helpFile);

  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

  const TLeaderBoardParams& WorkingCopy() const { return copy_; }
  const std::vector<std::uint16_t>& ListedFields() const { return ids_; }
  TListBox* StatisticList() const { return list_; }

 private:
  void Players(TMessage&);
  void Teams(TMessage&);
  void Order(int order);
  void Category(int category);
  void Position(int position);
  void StatisticChosen(TMessage&);
  void Print(TMessage&);
  void DisablePositions();
  void EnablePositions();
  void DisableTeamCategory();
  void SetOrderCaptions(int fieldId);
  void FillStatistics(bool selectFirst);
  // The index of the first ticked button of a group, -1 when none.
  template <std::size_t N>
  static int Ticked(const std::array<TRadioButton*, N>& group);

  TLeaderBoardParams* params_;
  TLeaderBoardParams copy_;
  bool teamLevel_;
  TStatic* title_ = nullptr;
  std::array<TRadioButton*, 2> who_{};
  std::array<TRadioButton*, 2> order_{};
  std::array<TRadioButton*, 7> category_{};
  std::array<TRadioButton*, 10> position_{};
  TListBox* list_ = nullptr;
  TEdit* top_ = nullptr;
  std::vector<std::uint16_t> ids_;
  bool positionsEnabled_ = false;
  std::uint16_t savedPosition_ = 0;
};

}  // namespace kt
