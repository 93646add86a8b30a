// Editing one player's status: every number against its range with the
// refusal's text, and the form written back by the record's kind.

#include <string>

#include <gtest/gtest.h>

#include "league/model/player_status_edit.h"
#include "season/condition_model.h"
#include "season/player_status_rec.h"
#include "tests/league/model/pitcher_status_rec.h"

namespace kt {
namespace {

using test::PitcherRec;

// Tests the two halves of editing a player's status through a form of text fields. CheckStatusEdit
// turns the form into a refusal, made of a control number and a text, with control 0 when the form
// is accepted. ApplyStatusEdit writes a form into a record, and the result depends on the record's
// kind, on the day passed in and on whether the form is for a pitcher. The cases of the first test
// are rows of this type; the second reuses one form and one record from step to step, so its order
// matters.
struct EditCase {
  const char* name;
  bool pitcher;
  int roleIndex;
  const char* first;
  const char* second;
  bool injured;
  const char* days;
  int control;          // 0: accepted
  const char* message;  // part of the refusal
};

TEST(PlayerStatusEdit, EveryNumberIsCheckedAgainstItsRange) {
  // A pitcher's first range follows the role: 33 to 39 for index 0 or 1, 10 to 18 for index 2.
  // Text that is no number, such as "3x", gets the same range refusal. A last readiness of 36 lies
  // within -10 to 39 but is still refused against a maximum of 35, so there are two checks on it.
  const EditCase cases[] = {
      {"starter at its bounds", true, 0, "39", "-10", false, "", 0, ""},
      {"starter to long reliever keeping 35", true, 2, "35", "10", false, "", 302,
       "\"Max. Readiness Rating\" is out of range.  Please respecify a value in the range 10 to 18."},
      {"spot starter below 33", true, 1, "32", "10", false, "", 302, "range 33 to 39"},
      {"last readiness below -10", true, 0, "35", "-11", false, "", 312, "range -10 to 39"},
      {"last readiness above max", true, 0, "35", "36", false, "", 312,
       "The \"Last Readiness Rating\" must be less or equal to the \"Max. Readiness rating\"."},
      {"readiness not a number", true, 0, "3x", "10", false, "", 302, "range 33 to 39"},
      {"no role chosen", true, -1, "35", "10", false, "", 201, "role"},
      {"batter at its bounds", false, 3, "1000", "100", true, "1000", 0, ""},
      {"play rating 0", false, 0, "0", "50", false, "", 302, "\"Play Rating\""},
      {"play rating past the edit", false, 0, "99999", "50", false, "", 302, "1 to 1000"},
      {"season factor 101", false, 0, "500", "101", false, "", 312, "\"Season Factor\""},
      {"injured for 0 days", false, 0, "500", "50", true, "0", 402, "\"Days Remaining\""},
      {"injured for 1001 days", false, 0, "500", "50", true, "1001", 402, "1 to 1000"},
      {"days ignored while available", false, 0, "500", "50", false, "0", 0, ""},
  };
  for (const EditCase& c : cases) {
    TStatusEditForm f;
    f.pitcher = c.pitcher;
    f.kind = skCurrent;
    f.roleIndex = c.roleIndex;
    f.first = c.first;
    f.second = c.second;
    f.injured = c.injured;
    f.days = c.days;
    const TStatusEditRefusal r = CheckStatusEdit(f);
    EXPECT_EQ(r.control, c.control) << c.name;
    // An accepted row has an empty message, which find locates in any text, so such a row rests on
    // the control check alone.
    EXPECT_NE(r.text.find(c.message), std::string::npos) << c.name << ": " << r.text;
  }
}

TEST(PlayerStatusEdit, WritingBackFollowsTheRecordKind) {
  TStatusEditForm f;
  f.pitcher = true;
  f.kind = skInitial;
  f.roleIndex = 3;  // Short Reliever
  f.first = "14";
  // With the second field not shown, the last readiness is taken from the first field, here 14.
  f.secondShown = false;
  f.injured = true;
  f.days = "12";
  TPlayerStatusRec initial = PitcherRec(skInitial);
  ApplyStatusEdit(f, 40, initial);
  EXPECT_EQ(initial.role, prShortReliever);
  EXPECT_EQ(initial.maxReadiness, 14);
  EXPECT_EQ(initial.lastReadiness, 14) << "an initial record's last readiness is its max";
  EXPECT_EQ(initial.injuryKind, ikInjured);
  EXPECT_EQ(initial.injuryLength, 12);
  EXPECT_EQ(initial.availableDay, 12);

  // For a current record the injury runs from the day passed in: 40 plus 12 days gives 52. The
  // initial record above got 12, without the 40.
  f.kind = skCurrent;
  f.secondShown = true;
  f.second = "9";
  TPlayerStatusRec current = PitcherRec(skCurrent);
  // Starts with another injury kind to show that the form's injured flag replaces it.
  current.injuryKind = ikMedical;
  ApplyStatusEdit(f, 40, current);
  EXPECT_EQ(current.lastReadiness, 9);
  EXPECT_EQ(current.injuryKind, ikInjured);
  EXPECT_EQ(current.availableDay, 52);

  // The days field still holds "12", yet the length goes to 0 and the available day to -1: the
  // days count only while injured is set.
  f.injured = false;
  ApplyStatusEdit(f, 40, current);
  EXPECT_EQ(current.injuryKind, ikNone);
  EXPECT_EQ(current.injuryLength, 0);
  EXPECT_EQ(current.availableDay, -1);

  // This form leaves the pitcher flag at its default, so role index 2 gives a platoon role and the
  // two numbers land in play rating and season factor, although the record was made as a
  // pitcher's.
  TStatusEditForm batter;
  batter.roleIndex = 2;
  batter.first = "700";
  batter.second = "80";
  ApplyStatusEdit(batter, 0, current);
  EXPECT_EQ(current.role, prPlatoon);
  EXPECT_EQ(current.playRating, 700);
  EXPECT_EQ(current.seasonFactor, 80);
}

}  // namespace
}  // namespace kt
