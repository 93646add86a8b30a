/*
 * Edits one TRules object through radio buttons and check boxes, and supplies the callers that
 * choose which rules to edit. Those callers take a copy of the rules of a node or game, run the
 * dialog on it and pass the answer with the copy to an apply function, so the dialog itself never
 * touches the schedule. Within the dialog, changed_ records whether a control has been altered
 * since the last load, which decides when the header switches to the owner texts.
 */
#include "league/rules_dialog.h"

#include "platform/qt/control.h"
#include "season/game.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr std::array<int, 3> kHeaderIds{100, 101, 102};
constexpr int kSegmentText = 401;
constexpr int kInjuryText = 402;
constexpr std::array<int, 3> kSkillIds{210, 220, 230};
constexpr std::array<int, 4> kFlagIds{305, 335, 340, 345};
constexpr int kReset = 800;
constexpr std::size_t kMaxCaption = 127;

// Both entry points share this set-up: the controls are editable, Drop is offered and the OK
// button keeps its own caption.
int RunRules(TWindow* parent, TRules& copy, const TRulesTexts& texts) {
  TRulesDialog dialog(parent, dpOrigin, 0, dpOrigin, 0, &copy, texts.subject, texts.owner, false,
                      true, false, "CORVA");
  return dialog.Execute();
}

}  // namespace

TRulesDialog::TRulesDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                           TRules* rules, std::string_view subject,
                           const std::array<std::string, 3>& ownerTexts, bool displayOnly,
                           bool dropAllowed, bool okReadsSave, std::string_view helpFile)
    : THelpDialog(parent, "RULES", xMode, x, yMode, y, helpFile, kRulesHelp),
      displayOnly_(displayOnly),
      dropAllowed_(dropAllowed),
      okReadsSave_(okReadsSave),
      subject_(subject),
      ownerTexts_(ownerTexts),
      rules_(rules) {
  for (int i = 0; i < 3; ++i) header_[i] = Bind<TStatic>(kHeaderIds[i]);
  segmentText_ = Bind<TStatic>(kSegmentText);
  injuryText_ = Bind<TStatic>(kInjuryText);
  for (int i = 0; i < 3; ++i) skill_[i] = Bind<TRadioButton>(kSkillIds[i]);
  for (int i = 0; i < 4; ++i) flags_[i] = Bind<TCheckBox>(kFlagIds[i]);
  for (int id : kSkillIds) OnNotify(id, [this](TMessage&) { ControlChanged(); });
  for (int id : kFlagIds) OnNotify(id, [this](TMessage&) { ControlChanged(); });
  // Drop closes the dialog without calling TransferData here, so the choices on screen are not
  // stored; the caller acts on the result code alone.
  OnCommand(kRulesDrop, [this](TMessage&) { EndDialog(kRulesDrop); });
  // The rules object is not written until the dialog is accepted, so loading from it again
  // discards the edits made so far.
  OnCommand(kReset, [this](TMessage&) { TransferData(TTransferDirection::setData); });
}

void TRulesDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  std::string caption = displayOnly_ ? "Display Rules" : "Set Rules";
  if (!subject_.empty()) caption += " for " + subject_;
  // The limit applies to the finished caption, so a long subject loses its end while the "Set
  // Rules for" part is kept.
  SetCaption(caption.substr(0, kMaxCaption));
  if (displayOnly_) {
    Item(kRulesDrop)->Show(SW_HIDE);
    Item(kReset)->Show(SW_HIDE);
    for (TRadioButton* r : skill_) r->EnableWindow(false);
    for (TCheckBox* c : flags_) c->EnableWindow(false);
  }
  if (!dropAllowed_) Item(kRulesDrop)->Show(SW_HIDE);
  if (okReadsSave_) Item(IDOK)->SetCaption("&Save");
}

void TRulesDialog::ControlChanged() {
  // The header needs replacing only once per load, so later changes return here.
  if (changed_) return;
  for (int i = 0; i < 3; ++i) header_[i]->SetText(ownerTexts_[i]);
  changed_ = true;
}

void TRulesDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    // A name, title or date that the rules do not have is shown as empty text.
    header_[0]->SetText(rules_->Name().value_or(""));
    header_[1]->SetText(rules_->Title().value_or(""));
    header_[2]->SetText(rules_->DateText().value_or(""));
    const TRuleBlock& b = rules_->Block();
    segmentText_->SetText(SegmentText(b.SeasonSegment()));
    injuryText_->SetText(InjuryRulesText(b.InjuryRules(), b.GamesPerTeam()));
    const TRuleChoices c = ChoicesOf(*rules_);
    for (int i = 0; i < 3; ++i) skill_[i]->SetCheck(i == c.skill ? BF_CHECKED : BF_UNCHECKED);
    for (int i = 0; i < 4; ++i) flags_[i]->SetCheck(c.flags[i] ? BF_CHECKED : BF_UNCHECKED);
    // Cleared after the controls have been set, so a fresh load or a reset counts as unchanged and
    // the next change swaps the header again.
    changed_ = false;
    return;
  }
  // The owner texts are stored even if no control was changed.
  rules_->SetNames(ownerTexts_[0], ownerTexts_[1], ownerTexts_[2]);
  TRuleChoices c;
  // The third button is the fallback: with neither of the first two checked, the skill is 2.
  c.skill = skill_[0]->GetCheck() == BF_CHECKED ? 0 : (skill_[1]->GetCheck() == BF_CHECKED ? 1 : 2);
  for (int i = 0; i < 4; ++i) c.flags[i] = flags_[i]->GetCheck() == BF_CHECKED;
  ApplyChoices(*rules_, c);
}

int EditNodeRules(TWindow* parent, TSchedule& schedule, TOrgNode& node, const TRules* preferences) {
  std::unique_ptr<TRules> copy = NodeRulesCopy(schedule, node, preferences);
  // No copy means there is nothing to edit, and the caller sees the same result as a cancel.
  if (!copy) return IDCANCEL;
  const int answer = RunRules(parent, *copy, NodeRulesTexts(node));
  // Called for every answer, Cancel included, so telling the answers apart is left to that
  // function.
  ApplyNodeRulesAnswer(node, answer, *copy);
  return answer;
}

int EditGameRules(TWindow* parent, TSchedule& schedule, std::int16_t teamId, int day, int g,
                  const TRules* preferences) {
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  // teamId serves only to find the game. From here on the home team's id is used, so the rules are
  // read and applied under the same key whichever team was passed in.
  const TGame* game = schedule.GameSides(home, visitor, teamId, day);
  if (!game) return IDCANCEL;
  std::unique_ptr<TRules> copy = GameRules(schedule, game->HomeId(), day, g, preferences);
  if (!copy) return IDCANCEL;
  const TRulesTexts texts = GameRulesTexts(schedule, game->HomeId(), game->VisitorId(), day, g,
                                           game->IsDoubleheader());
  const int answer = RunRules(parent, *copy, texts);
  ApplyGameRulesAnswer(schedule, game->HomeId(), day, g, answer, *copy);
  return answer;
}

}  // namespace kt
