/*
 * Moves game rules between their stored form and what a rules dialog shows and answers. The dialog
 * works on a copy made by NodeRulesCopy, its choices are read and written by ChoicesOf and
 * ApplyChoices, and the Apply...Answer functions store the copy or remove the rules according to
 * the answer. Until that last step the node or the schedule is left as it was.
 */
#include "league/model/rules_edit.h"

#include "data/division.h"
#include "data/league.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "season/date_time.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {
namespace {

constexpr std::size_t kMaxSubject = 80;

}  // namespace

TRuleChoices ChoicesOf(const TRules& rules) {
  const TRuleBlock& b = rules.Block();
  TRuleChoices c;
  // A level that is neither amateur nor semi-pro reads as 2, and ApplyChoices writes 2 back as
  // professional.
  c.skill = b.SkillLevel() == kSkillAmateur ? 0 : (b.SkillLevel() == kSkillSemiPro ? 1 : 2);
  // The order of these four flags is a contract with ApplyChoices, which reads them by index.
  c.flags = {b.DesignatedHitter() != 0, b.IntentionalWalkBasesFull() != 0,
             b.SacrificeWithTwoOuts() != 0, b.ExitDuringGame() != 0};
  return c;
}

void ApplyChoices(TRules& rules, const TRuleChoices& c) {
  // Only the skill level and the four flags are written; the block's other settings stay as they
  // are.
  TRuleBlock& b = rules.Block();
  b.SetSkillLevel(c.skill == 0 ? kSkillAmateur : (c.skill == 1 ? kSkillSemiPro : kSkillProfessional));
  b.SetDesignatedHitter(c.flags[0] ? 1 : 0);
  b.SetIntentionalWalkBasesFull(c.flags[1] ? 1 : 0);
  b.SetSacrificeWithTwoOuts(c.flags[2] ? 1 : 0);
  b.SetExitDuringGame(c.flags[3] ? 1 : 0);
}

std::string SegmentText(int segment) {
  static const char* const kTexts[] = {"Regular Season", "Preseason", "Quarter Finals",
                                       "Semi-Finals", "Finals"};
  return segment >= 0 && segment < 5 ? kTexts[segment] : "";
}

std::string InjuryRulesText(int injuryRules, int gamesPerTeam) {
  static const char* const kTexts[] = {"QZA Fatigue Only", "QZA Game Injuries", "QZA All Injuries"};
  if (injuryRules < 1 || injuryRules > 3) return "";
  // Rules 3 with 162 games give "QZA All Injuries for 162 Game Schedule".
  return std::string(kTexts[injuryRules - 1]) + " for " + std::to_string(gamesPerTeam) +
         " Game Schedule";
}

TRulesTexts NodeRulesTexts(const TOrgNode& node) {
  TRulesTexts t;
  t.subject = node.NameString(1, kMaxSubject);
  const TOrganization* org = node.Organization();
  t.owner[0] = org ? org->NameString(0) : std::string();
  if (const auto* division = dynamic_cast<const TDivision*>(&node)) {
    if (const TLeague* league = division->League()) {
      t.owner[1] = league->NameString(0);
      t.owner[2] = division->NameString(0);
    } else {
      // Without a league the division moves up a line, so no blank is left between it and the
      // organization.
      t.owner[1] = division->NameString(0);
    }
  } else if (const auto* league = dynamic_cast<const TLeague*>(&node)) {
    t.owner[1] = league->NameString(0);
  }
  return t;
}

TRulesTexts GameRulesTexts(const TSchedule& schedule, std::int16_t homeId, std::int16_t visitorId,
                           int day, int g, bool doubleheader) {
  TRulesTexts t;
  const TScheduleOwner* owner = schedule.Owner();
  std::string title = owner ? owner->TeamCityAndNickname(visitorId) : std::string();
  title += " at ";
  if (owner) title += owner->TeamCityAndNickname(homeId);
  // The game's number is added only for a doubleheader, where the two team names would not tell
  // the games apart.
  if (doubleheader) title += " Game " + std::to_string(g);
  std::string date;
  const TDate when = schedule.DateOfDay(day);
  // Year 0 stands for no date; the date line then stays empty.
  if (when.year != 0) AppendMonthDayYear(date, when, false);
  t.subject = title;
  t.owner = {owner ? owner->OrganizationName() : std::string(), title, date};
  return t;
}

std::unique_ptr<TRules> NodeRulesCopy(const TSchedule& schedule, TOrgNode& node,
                                      const TRules* preferences) {
  const TRules* found = EffectiveRules(&node);
  // The preferences are a fallback for a node that has no effective rules; with neither there is
  // nothing to edit and the caller gets null.
  if (!found) found = preferences;
  if (!found) return nullptr;
  std::unique_ptr<TRules> copy = found->Clone();
  const TScheduleSettings& s = schedule.Settings();
  TRuleBlock& b = copy->Block();
  // These four settings come from the schedule, replacing whatever the cloned rules held, so the
  // copy agrees with the schedule being played.
  b.SetSeasonSegment(s.Segment());
  b.SetInjuryRules(s.InjuryRules());
  b.SetGamesPerTeam(s.GamesPerTeam());
  b.SetPauseBits(s.PauseBits());
  return copy;
}

bool ApplyNodeRulesAnswer(TOrgNode& node, int answer, const TRules& copy) {
  // Answer 1 stores the edited rules and 3 removes the node's own; any other answer changes
  // nothing and returns false.
  if (answer == 1) node.SetRules(&copy);
  else if (answer == 3) node.SetRules(nullptr);
  else return false;
  return true;
}

bool ApplyGameRulesAnswer(TSchedule& schedule, std::int16_t teamId, int day, int g, int answer,
                          const TRules& copy) {
  // Answers mean the same as for a node, applied to one game found by team, day and game number.
  if (answer == 1) schedule.SetGameRules(teamId, day, g, &copy);
  else if (answer == 3) schedule.SetGameRules(teamId, day, g, nullptr);
  else return false;
  return true;
}

}  // namespace kt
