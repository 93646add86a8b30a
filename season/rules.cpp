// Rule block (31 bytes, little-endian):
//   +0 skill level (u16, ms per decision)   +2 designated hitter
//   +3 season segment   +4 injury and fatigue rules   +5 games per team (u16)
//   +7 pause bits   +8 intentional walk with bases full
//   +9 sacrifice with two outs   +10 exiting during the game   +11 20 reserved
// Stored TRules (1220): the 31 bytes.

#include "season/rules.h"

#include <cstring>

#include "data/ini_settings.h"
#include "platform/binary.h"

namespace kt {

// Keeps the 31-byte rule block and the texts around it, filling the block from defaults, a stream
// or the ini file. Stored bytes are copied unchecked in both directions, so values without an
// accessor survive a load and a store. The three texts live outside the block, which is why
// InitDefault, Load and LoadPreferences each put a name in place themselves.
TRuleBlock TRuleBlock::FromBytes(const std::uint8_t* p) {
  TRuleBlock block;
  std::memcpy(block.bytes.data(), p, kSize);
  return block;
}

void TRuleBlock::ToBytes(std::uint8_t* p) const { std::memcpy(p, bytes.data(), kSize); }

std::uint16_t TRuleBlock::SkillLevel() const { return LoadU16(&bytes[0]); }
void TRuleBlock::SetSkillLevel(std::uint16_t ms) { StoreU16(&bytes[0], ms); }
std::uint16_t TRuleBlock::GamesPerTeam() const { return LoadU16(&bytes[5]); }
void TRuleBlock::SetGamesPerTeam(std::uint16_t v) { StoreU16(&bytes[5], v); }

std::unique_ptr<TRules> TRules::InitDefault() {
  auto rules = std::make_unique<TRules>();
  rules->name_ = "System Default Rules";
  rules->block_.SetSkillLevel(kSkillAmateur);
  rules->block_.SetExitDuringGame(1);
  return rules;
}

std::unique_ptr<TRules> TRules::Load(TStream& s) {
  auto rules = std::make_unique<TRules>();
  rules->name_ = "(Unidentified)";
  s.Read(rules->block_.bytes.data(), TRuleBlock::kSize);
  // A failed read gives null, so a block that is only partly filled never reaches the caller.
  if (!s.Ok()) return nullptr;
  return rules;
}

void TRules::Store(TStream& s) const { s.Write(block_.bytes.data(), TRuleBlock::kSize); }

void TRules::SetNames(std::optional<std::string> name, std::optional<std::string> title,
                      std::optional<std::string> dateText) {
  name_ = std::move(name);
  title_ = std::move(title);
  dateText_ = std::move(dateText);
}

void TRules::LoadPreferences() {
  SetNames("Game Preference Rules", std::nullopt, std::nullopt);
  // The present level goes in as the fallback value. Season segment, injury rules, games per team
  // and pause bits are left alone by this method.
  block_.SetSkillLevel(ReadIniWord(ini::kBaseball, ini::kSkillLevel, block_.SkillLevel()));
  // Reduces a switch to 0 or 1: a present byte of 3 goes in as true and, if true comes back, is
  // stored as 1.
  auto onOff = [](const char* key, std::uint8_t current) -> std::uint8_t {
    return ReadIniOnOff(ini::kBaseball, key, current != 0) ? 1 : 0;
  };
  block_.SetDesignatedHitter(onOff(ini::kDHAllowed, block_.DesignatedHitter()));
  block_.SetIntentionalWalkBasesFull(
      onOff(ini::kIWWithBasesFull, block_.IntentionalWalkBasesFull()));
  block_.SetSacrificeWithTwoOuts(onOff(ini::kSACWith2Outs, block_.SacrificeWithTwoOuts()));
  block_.SetExitDuringGame(onOff(ini::kExitDuringGame, block_.ExitDuringGame()));
}

void RulesUnitInit() { RegisterType<TRules>(kRegRules); }

}  // namespace kt
