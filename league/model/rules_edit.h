#pragma once
// What the rules dialog shows and sets, without windows: the choices of a
// rule block (skill level and four game rules), the information lines of
// the season segment and injury rules, the texts naming whose rules they
// are, and what the dialog's answer does to a node's or a game's rules.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kt {

class TOrgNode;
class TRules;
class TSchedule;

// 0 Amateur (20000 ms), 1 Semi-Pro (15000), 2 Professional (10000 and any
// other value); the flags designated hitter, intentional walk with bases
// full, sacrifice with two outs, exiting during the game.
struct TRuleChoices {
  int skill = 0;
  std::array<bool, 4> flags{};
  friend bool operator==(const TRuleChoices&, const TRuleChoices&) = default;
};
TRuleChoices ChoicesOf(const TRules& rules);
// Sets the skill level and the four flags; the season bytes stay.
void ApplyChoices(TRules& rules, const TRuleChoices& choices);

// "Regular Season", "Preseason", ...; empty for an unknown segment.
std::string SegmentText(int segment);
// "QZA Fatigue Only for 162 Game Schedule"; empty for rules 0.
std::string InjuryRulesText(int injuryRules, int gamesPerTeam);

// The subject of the dialog's caption and the three texts that name the
// rules once they are changed.
struct TRulesTexts {
  std::string subject;
  std::array<std::string, 3> owner;
};
// Organization, league or division: its name (at most 80 characters), the
// organization's name, then the league's and the division's names as they
// apply (a division without league: its own name and an empty text).
TRulesTexts NodeRulesTexts(const TOrgNode& node);
// "<visitor> at <home>[ Game g]", the organization, the same title and the
// date of the day in the long month form.
TRulesTexts GameRulesTexts(const TSchedule& schedule, std::int16_t homeId, std::int16_t visitorId,
                           int day, int g, bool doubleheader);

// The node's effective rules (else `preferences`) as a copy carrying the
// season's settings; nullptr when there are neither.
std::unique_ptr<TRules> NodeRulesCopy(const TSchedule& schedule, TOrgNode& node,
                                      const TRules* preferences);

// Dialog answers: 1 keeps the copy as the node's (game's) own rules, 3
// drops its own rules so that it inherits again; others change nothing.
// Answers whether anything changed.
bool ApplyNodeRulesAnswer(TOrgNode& node, int answer, const TRules& copy);
bool ApplyGameRulesAnswer(TSchedule& schedule, std::int16_t teamId, int day, int g, int answer,
                          const TRules& copy);

}  // namespace kt
