/*
 * Carries a player's status record through an edit as text. StatusEditFormOf turns the record into
 * a form, CheckStatusEdit names the first control whose content is refused, and ApplyStatusEdit
 * writes the form back. The order matters, because the last step repeats none of the checks.
 * Whether the record is initial or current decides if a pitcher's last readiness is shown and from
 * which day an injury is counted, so both conversions must treat the kind alike.
 */
#include "league/model/player_status_edit.h"

#include "data/player.h"
#include "league/model/number_text.h"
#include "platform/message_box.h"
#include "season/condition_model.h"

namespace kt {
namespace {

constexpr std::size_t kMaxFieldName = 31;

// Empty reads as 0, as the dialog compares the two readiness edits.
long NumberOr0(const std::string& text) {
  // The result of the read must be tested, not just `v`: a text such as "12x" can leave 12 in it,
  // yet has to count as 0.
  long v = 0;
  return ReadWholeNumber(text, v) ? v : 0;
}

// Narrowing drops high bits silently, so values must fit 16 bits beforehand. The checked edits lie
// between -10 and 1000; an available day also depends on the current day passed in.
std::int16_t Word(long v) { return static_cast<std::int16_t>(v); }

// Days remaining are counted from day 0 for an initial record, whose
// available day is the injury's length.
int CountFrom(const TPlayerStatusRec& rec, int currentDay) {
  return rec.kind == skInitial ? 0 : currentDay;
}

}  // namespace

TRatingRangeValidator::TRatingRangeValidator(std::string fieldName, long minimum, long maximum)
    : fieldName_(fieldName.substr(0, kMaxFieldName)), min_(minimum), max_(maximum) {}

bool TRatingRangeValidator::IsValid(const std::string& text) const {
  long v = 0;
  // Both ends belong to the range: for 33 to 39, " 39 " passes and "40" does not.
  return ReadWholeNumber(text, v) && v >= min_ && v <= max_;
}

std::string TRatingRangeValidator::ErrorText() const {
  return "The value specified for \"" + fieldName_ +
         "\" is out of range.  Please respecify a value in the range " + std::to_string(min_) +
         " to " + std::to_string(max_) + ".";
}

void TRatingRangeValidator::Error() const { MessageBox(ErrorText(), "Error !", mbOk | mbIconStop); }

TRatingRangeValidator MaxReadinessRange(int role) {
  if (role == prStarter || role == prSpotStarter)
    return TRatingRangeValidator("Max. Readiness Rating", 33, 39);
  // Every role other than the two starter roles lands here, so the caller must pass a pitcher's
  // role for the range to mean anything.
  return TRatingRangeValidator("Max. Readiness Rating", 10, 18);
}
TRatingRangeValidator LastReadinessRange() {
  return TRatingRangeValidator("Last Readiness Rating", -10, 39);
}
TRatingRangeValidator PlayRatingRange() { return TRatingRangeValidator("Play Rating", 1, 1000); }
TRatingRangeValidator SeasonFactorRange() { return TRatingRangeValidator("Season Factor", 1, 100); }
TRatingRangeValidator DaysRemainingRange() {
  return TRatingRangeValidator("Days Remaining", 1, 1000);
}

const std::vector<std::uint8_t>& RolesFor(bool pitcher) {
  // The position in this list is what a form stores as its role index. It is not the role's
  // number, so reordering the list changes what an index held by a form means. The lists are
  // static, which keeps the returned reference valid.
  static const std::vector<std::uint8_t> kPitchers{prStarter, prSpotStarter, prLongReliever,
                                                   prShortReliever, prStopper};
  static const std::vector<std::uint8_t> kOthers{prRegular, prUtility, prPlatoon, prPartTime};
  return pitcher ? kPitchers : kOthers;
}

std::string RoleName(int role) {
  static const char* const kNames[] = {"None",    "Starter", "Spot Starter", "Long Reliever",
                                       "Stopper", "Short Reliever", "Regular", "Utility",
                                       "Platoon", "Part Time"};
  // The table needs a text for each role below kRoleCount; a new role must be added to both.
  return role >= 0 && role < kRoleCount ? kNames[role] : "";
}

TStatusEditForm StatusEditFormOf(const TPlayer& player, const TPlayerStatusRec& rec,
                                 int currentDay) {
  TStatusEditForm f;
  // The player's position decides, not the role in the record. If the two disagree, no entry
  // matches below, roleIndex stays -1, and the check asks for a role.
  f.pitcher = player.Record().position == 1;
  f.kind = rec.kind;
  const std::vector<std::uint8_t>& roles = RolesFor(f.pitcher);
  for (std::size_t i = 0; i < roles.size(); ++i)
    if (roles[i] == rec.role) f.roleIndex = static_cast<int>(i);
  if (f.pitcher) {
    f.first = std::to_string(rec.maxReadiness);
    f.secondShown = rec.kind != skInitial;
    if (f.secondShown) f.second = std::to_string(rec.lastReadiness);
  } else {
    f.first = std::to_string(rec.playRating);
    f.second = std::to_string(rec.seasonFactor);
  }
  f.injured = rec.injuryKind != ikNone;
  // Filled in for a healthy player too; the check and the write look at it only while `injured` is
  // set.
  f.days = std::to_string(DaysUntilAvailable(CountFrom(rec, currentDay), rec));
  return f;
}

TStatusEditRefusal CheckStatusEdit(const TStatusEditForm& f) {
  const std::vector<std::uint8_t>& roles = RolesFor(f.pitcher);
  if (f.roleIndex < 0 || f.roleIndex >= static_cast<int>(roles.size()))
    return {kStatusRoleCombo, "Please choose the player's role.", "ERROR!"};
  const int role = roles[f.roleIndex];
  auto refuse = [](const TRatingRangeValidator& v, int control) {
    return TStatusEditRefusal{control, v.ErrorText(), "Error !"};
  };
  // The range follows the role chosen in the form, not the one in the record: changing a Starter
  // with 35 to Stopper makes 35 fail against 10 to 18.
  const TRatingRangeValidator first = f.pitcher ? MaxReadinessRange(role) : PlayRatingRange();
  if (!first.IsValid(f.first)) return refuse(first, kStatusFirstEdit);
  if (f.secondShown) {
    const TRatingRangeValidator second = f.pitcher ? LastReadinessRange() : SeasonFactorRange();
    if (!second.IsValid(f.second)) return refuse(second, kStatusSecondEdit);
  }
  if (f.injured && !DaysRemainingRange().IsValid(f.days))
    return refuse(DaysRemainingRange(), kStatusDaysEdit);
  // Both texts have passed their ranges by now, so NumberOr0 cannot hide a bad one as 0. Equal
  // values pass; 36 against a maximum of 35 is refused.
  if (f.pitcher && f.secondShown && NumberOr0(f.second) > NumberOr0(f.first)) {
    return {kStatusSecondEdit,
            "The \"Last Readiness Rating\" must be less or equal to the \"Max. Readiness "
            "rating\".",
            "ERROR!"};
  }
  return {};
}

void ApplyStatusEdit(const TStatusEditForm& f, int currentDay, TPlayerStatusRec& rec) {
  // Relies on the index having passed CheckStatusEdit; -1 would read outside the list.
  rec.role = RolesFor(f.pitcher)[f.roleIndex];
  if (f.pitcher) {
    rec.maxReadiness = Word(NumberOr0(f.first));
    // An initial record has no edit for last readiness, so the pitcher starts at his maximum.
    rec.lastReadiness = f.kind == skInitial ? rec.maxReadiness : Word(NumberOr0(f.second));
  } else {
    rec.playRating = Word(NumberOr0(f.first));
    rec.seasonFactor = Word(NumberOr0(f.second));
  }
  if (f.injured) {
    const long days = NumberOr0(f.days);
    rec.injuryKind = ikInjured;
    rec.injuryLength = Word(days);
    // With 5 days entered on day 40, a current record becomes available on day 45, while an
    // initial one stores 5 because it counts from day 0.
    rec.availableDay = Word(f.kind == skInitial ? days : currentDay + days);
  } else {
    rec.injuryKind = ikNone;
    rec.injuryLength = 0;
    rec.availableDay = -1;
  }
}

}  // namespace kt
