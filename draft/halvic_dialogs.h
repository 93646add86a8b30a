#pragma once
// The optimizer's two dialogs: its preferences (the opposing pitcher's
// hand, the display of the marks and the two platoon reductions) and the
// platoon dialog of one optimizer window (the reductions only). The
// reductions are one digit, 0..9 per cent.

#include <cstdint>
#include <memory>

#include "draft/model/draft_settings.h"
#include "framework/help_dialog.h"

namespace kt {

class TEdit;
class TRadioButton;

// Hand 0: the opposing pitcher throws right-handed, 1 left-handed;
// display 1 graphical marks, 0 numerical.
using THalvicSettings = THalvicPreferences;

// The two reductions, in per cent.
struct TPlatoonPercentages {
  std::int16_t batting = 0;
  std::int16_t slugging = 0;
};

class THalvicSettingsDialog : public THelpDialog {
 public:
  THalvicSettingsDialog(TWindow* parent, THalvicSettings* settings);
  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;

 private:
  THalvicSettings* settings_;
  TRadioButton* left_;
  TRadioButton* right_;
  TRadioButton* graphical_;
  TRadioButton* numerical_;
  TEdit* batting_;
  TEdit* slugging_;
};

class TPlatoonDialog : public THelpDialog {
 public:
  TPlatoonDialog(TWindow* parent, TPlatoonPercentages* percentages);
  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;

 private:
  TPlatoonPercentages* percentages_;
  TEdit* batting_;
  TEdit* slugging_;
};

// Runs the preferences dialog on the record; true on OK.
bool RunHalvicSettingsDialog(TWindow* parent, THalvicSettings& settings);

}  // namespace kt
