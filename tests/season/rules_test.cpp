/*
 * Checks the stored bytes of a set of rules and the way preferences from the ini file change it. A
 * default set goes through a memory stream and back, which keeps the rule block but not the name.
 * LoadPreferences is then run once without keys and once with keys written beforehand.
 */
#include "season/rules.h"

#include <string>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

TEST(RulesTest, DefaultsAndStoredForm) {
  RulesUnitInit();
  auto rules = TRules::InitDefault();
  EXPECT_EQ(rules->Name(), "System Default Rules");
  EXPECT_FALSE(rules->Title());
  rules->Block().SetGamesPerTeam(154);
  rules->Block().SetSkillLevel(12345);  // kept as it is
  TMemoryStream s;
  s.Put(rules.get());
  std::string expected(2 + 31, '\0');
  // The stored form opens with the type number, 0x04C4 low byte first, and 12345 follows the same
  // way: 0x3039 becomes 39 30.
  expected[0] = static_cast<char>(0xC4);
  expected[1] = 0x04;
  expected[2] = 0x39;
  expected[3] = 0x30;
  expected[7] = static_cast<char>(154);
  expected[12] = 1;  // exiting during the game
  EXPECT_EQ(s.Data(), expected);
  s.Seek(0);
  auto back = s.Get<TRules>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name(), "(Unidentified)");
  EXPECT_FALSE(back->DateText());
  EXPECT_EQ(back->Block(), rules->Block());
}

class RulesPreferencesTest : public test::TempDirTest {};

TEST_F(RulesPreferencesTest, MissingKeysKeepTheValues) {
  auto rules = TRules::InitDefault();
  // Differs from the default, so a load that fell back to defaults would show.
  rules->Block().SetDesignatedHitter(1);
  const TRuleBlock before = rules->Block();
  rules->LoadPreferences();
  EXPECT_EQ(rules->Block(), before);
  EXPECT_EQ(rules->Name(), "Game Preference Rules");
}

TEST_F(RulesPreferencesTest, GameProgramKeysAreRead) {
  WriteIniString(ini::kBaseball, ini::kSkillLevel, "10000");
  WriteIniString(ini::kBaseball, ini::kDHAllowed, "on");
  // Exiting during the game starts as 1, so the 0 below proves that the key was read.
  WriteIniString(ini::kBaseball, ini::kExitDuringGame, "Yes");
  WriteIniString(ini::kBaseball, ini::kSACWith2Outs, "On");
  auto rules = TRules::InitDefault();
  rules->LoadPreferences();
  EXPECT_EQ(rules->Block().SkillLevel(), kSkillProfessional);
  EXPECT_EQ(rules->Block().DesignatedHitter(), 1);
  EXPECT_EQ(rules->Block().ExitDuringGame(), 0) << "anything but On is off";
  EXPECT_EQ(rules->Block().SacrificeWithTwoOuts(), 1);
  EXPECT_EQ(rules->Block().IntentionalWalkBasesFull(), 0);
}

}  // namespace
}  // namespace kt
