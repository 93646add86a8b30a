#pragma once
// The Report Selection dialog: a box for each of the 25 standard reports
// of the chosen organization, league, division or team. Display (1) or
// Print (5) close it only with a box ticked; the ticks go back into the
// caller's block.

#include <array>
#include <string_view>

#include "framework/help_dialog.h"
#include "stats/model/report_params.h"

namespace kt {

class TCheckBox;
class TStatic;

inline constexpr int kPrintResult = 5;
inline constexpr int id_PrintButton = 801;

class TReportSelectionDialog : public THelpDialog {
 public:
  TReportSelectionDialog(TWindow* parent, const TDialogPlace& place, TReportSelectionBlock* block,
                         bool teamLevel, std::string_view helpFile);

  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

  TCheckBox* Box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }

 private:
  void Print(TMessage& msg);

  TReportSelectionBlock* block_;
  TReportSelectionBlock copy_;
  bool teamLevel_;
  std::array<TCheckBox*, TReportSelectionBlock::kBoxes> boxes_{};
  TStatic* title_ = nullptr;
  TStatic* positions_ = nullptr;
};

}  // namespace kt
