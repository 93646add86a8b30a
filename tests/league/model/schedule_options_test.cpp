// The schedule settings as the options dialog's fields: the first edit
// that fails is named, and the form round-trips the settings.

#include <array>

#include <gtest/gtest.h>

#include "league/model/schedule_options.h"
#include "season/date_time.h"
#include "season/schedule.h"

namespace kt {
namespace {

// One filling of the dialog's edits; failed is the number of the edit expected to be reported, or
// 0 when the form is accepted.
struct OptionsCase {
  const char* name;
  const char* date;
  const char* games;
  const char* roleBase;
  int failed;
};

TEST(ScheduleOptions, TheFirstEditThatFailsIsNamed) {
  // The last case has three bad edits and reports the date, which shows that the date is checked
  // before the others. For the role base, 80 is the accepted neighbour of the refused 79.
  const OptionsCase cases[] = {
      {"all good", "4/4/1994", "162", "80", 0},
      {"no games", "4/4/1994", "0", "162", 310},
      {"games not a number", "4/4/1994", "1x2", "162", 310},
      {"games empty", "4/4/1994", "", "162", 310},
      {"role base 79", "4/4/1994", "162", "79", 401},
      {"bad date first", "13/40/1994", "0", "79", 101},
  };
  for (const OptionsCase& c : cases) {
    TScheduleOptionsForm f;
    f.startDate = c.date;
    f.gamesPerTeam = c.games;
    f.roleBaseGames = c.roleBase;
    TScheduleOptionsValues v;
    EXPECT_EQ(CheckScheduleOptions(f, v), c.failed) << c.name;
  }
}

TEST(ScheduleOptions, FormAndSettingsRoundTrip) {
  TScheduleSettings s = TScheduleSettings::Defaults();
  s.SetStartDate(MakeDate(4, 4, 1994));
  s.SetSeasonLength(180);
  s.SetSegment(3);
  s.SetInjuryRules(2);
  // The bits 0x08 and 0x20 each tick one of the five boxes, while 0x01 has no box and so cannot
  // survive the form.
  s.SetPauseBits(0x08 | 0x20 | 0x01);
  const TScheduleOptionsForm f = FormOf(s);
  EXPECT_EQ(f.startDate, "4/4/1994");
  EXPECT_EQ(f.seasonLength, "180");
  EXPECT_EQ(f.pause, (std::array<bool, 5>{false, true, false, false, true}));
  TScheduleOptionsValues v;
  ASSERT_EQ(CheckScheduleOptions(f, v), 0);
  // Starting from a copy of s keeps the settings that the form does not carry. Once the pause bits
  // are put back, the whole objects can be compared.
  TScheduleSettings back = s;
  ApplyScheduleOptions(f, v, back);
  EXPECT_EQ(back.PauseBits(), 0x28) << "rebuilt from the five boxes";
  back.SetPauseBits(s.PauseBits());
  EXPECT_EQ(back, s);
}

}  // namespace
}  // namespace kt
