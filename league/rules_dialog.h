#pragma once
// "Set Rules" / "Display Rules": one TRules object (not owned): skill level,
// designated hitter, intentional walk with bases full, sacrifice with two
// outs and exiting during the game, with the season segment and injury
// rules shown for information. The first change of a control replaces the
// header by the owner texts, which OK gives the rules as their names.
// Results: 1 OK (rules set), 2 Cancel, 3 Drop (the caller removes them).
//
// Entry points for the main window (they apply the answer):
//   EditNodeRules(parent, schedule, node, preferences): Rules For
//     Organization, League or Division on that node.
//   EditGameRules(parent, schedule, teamId, day, g, preferences): Rules For
//     Game on game g of the team's game that day.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/help_dialog.h"
#include "league/model/rules_edit.h"

namespace kt {

class TCheckBox;
class TOrgNode;
class TRadioButton;
class TRules;
class TSchedule;
class TStatic;

inline constexpr std::uint16_t kRulesHelp = 49009;
inline constexpr int kRulesDrop = 3;

class TRulesDialog : public THelpDialog {
 public:
  // REQUIRES: rules not null.
  TRulesDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y, TRules* rules,
               std::string_view subject, const std::array<std::string, 3>& ownerTexts,
               bool displayOnly, bool dropAllowed, bool okReadsSave, std::string_view helpFile);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  bool Changed() const { return changed_; }

 private:
  void ControlChanged();

  bool displayOnly_;
  bool dropAllowed_;
  bool okReadsSave_;
  std::string subject_;
  bool changed_ = false;
  std::array<std::string, 3> ownerTexts_;
  TRules* rules_;
  std::array<TStatic*, 3> header_{};
  TStatic* segmentText_;
  TStatic* injuryText_;
  std::array<TRadioButton*, 3> skill_{};
  std::array<TCheckBox*, 4> flags_{};
};

int EditNodeRules(TWindow* parent, TSchedule& schedule, TOrgNode& node, const TRules* preferences);
int EditGameRules(TWindow* parent, TSchedule& schedule, std::int16_t teamId, int day, int g,
                  const TRules* preferences);

}  // namespace kt
