#pragma once
// Editing one player's status record (the "Edit Player Status" dialog
// without its windows): the ranges each number must lie in, the form the
// dialog shows, its checks in the dialog's order, and writing it back.
// Every value written stays within what the record's fields hold.

#include <cstdint>
#include <string>
#include <vector>

#include "season/player_status_rec.h"

namespace kt {

class TPlayer;

// A number's range check with the range message of the dialog.
class TRatingRangeValidator {
 public:
  TRatingRangeValidator(std::string fieldName, long minimum, long maximum);

  // A whole number (blanks around it allowed) within the range.
  bool IsValid(const std::string& text) const;
  // "The value specified for "<field>" is out of range.  Please respecify a
  // value in the range <min> to <max>."
  std::string ErrorText() const;
  // Shows ErrorText (caption "Error !").
  void Error() const;

  const std::string& FieldName() const { return fieldName_; }
  long Min() const { return min_; }
  long Max() const { return max_; }

 private:
  std::string fieldName_;  // at most 31 characters
  long min_;
  long max_;
};

// The ranges of the record's numbers.
TRatingRangeValidator MaxReadinessRange(int role);  // Starter, Spot Starter 33-39; relievers 10-18
TRatingRangeValidator LastReadinessRange();         // -10 to 39
TRatingRangeValidator PlayRatingRange();            // 1 to 1000
TRatingRangeValidator SeasonFactorRange();          // 1 to 100
TRatingRangeValidator DaysRemainingRange();         // 1 to 1000

// The roles a pitcher (Starter, Spot Starter, Long Reliever, Short
// Reliever, Stopper) or another player (Regular, Utility, Platoon, Part
// Time) may have, in the combo box's order.
const std::vector<std::uint8_t>& RolesFor(bool pitcher);
// "None", "Starter", ... for roles 0 to 9; "" for others.
std::string RoleName(int role);

struct TStatusEditForm {
  bool pitcher = false;   // primary position P
  std::uint8_t kind = skInitial;
  int roleIndex = -1;     // index into RolesFor(pitcher); -1 none
  std::string first;      // max readiness, or play rating
  std::string second;     // last readiness (current records), or season factor
  bool secondShown = true;
  bool injured = false;
  std::string days;       // days remaining
};

// The form of the record on `currentDay`.
TStatusEditForm StatusEditFormOf(const TPlayer& player, const TPlayerStatusRec& rec,
                                 int currentDay);

struct TStatusEditRefusal {
  int control = 0;      // the control that takes the focus (0: the form passes)
  std::string text;
  std::string caption;
};
// The checks of OK in order: a role chosen, the first number against the
// chosen role's range, the second, the days while injured, then a
// pitcher's last readiness not above his max readiness.
TStatusEditRefusal CheckStatusEdit(const TStatusEditForm& form);

// Writes a form that passes CheckStatusEdit into the record.
void ApplyStatusEdit(const TStatusEditForm& form, int currentDay, TPlayerStatusRec& rec);

// Control ids of the edit dialog that the checks name.
inline constexpr int kStatusRoleCombo = 201;
inline constexpr int kStatusFirstEdit = 302;
inline constexpr int kStatusSecondEdit = 312;
inline constexpr int kStatusDaysEdit = 402;

}  // namespace kt
