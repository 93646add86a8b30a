#pragma once
// Game rules: the 31-byte rule block the game program plays under, and the
// rules object that carries it with the three texts that say whose rules
// they are (organization, league, division or one game).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stream.h"

namespace kt {

inline constexpr std::uint16_t kRegRules = 1220;

// Skill levels: milliseconds per decision.
inline constexpr std::uint16_t kSkillAmateur = 20000;
inline constexpr std::uint16_t kSkillSemiPro = 15000;
inline constexpr std::uint16_t kSkillProfessional = 10000;

// The rule block as stored in streams, ORG.DAT records and the game-program
// exchange. Unknown values are kept as they are.
struct TRuleBlock {
  static constexpr std::size_t kSize = 31;
  std::array<std::uint8_t, kSize> bytes{};

  static TRuleBlock FromBytes(const std::uint8_t* p);
  void ToBytes(std::uint8_t* p) const;

  std::uint16_t SkillLevel() const;
  void SetSkillLevel(std::uint16_t ms);
  std::uint8_t DesignatedHitter() const { return bytes[2]; }
  void SetDesignatedHitter(std::uint8_t v) { bytes[2] = v; }
  std::uint8_t SeasonSegment() const { return bytes[3]; }
  void SetSeasonSegment(std::uint8_t v) { bytes[3] = v; }
  std::uint8_t InjuryRules() const { return bytes[4]; }
  void SetInjuryRules(std::uint8_t v) { bytes[4] = v; }
  std::uint16_t GamesPerTeam() const;
  void SetGamesPerTeam(std::uint16_t v);
  std::uint8_t PauseBits() const { return bytes[7]; }
  void SetPauseBits(std::uint8_t v) { bytes[7] = v; }
  std::uint8_t IntentionalWalkBasesFull() const { return bytes[8]; }
  void SetIntentionalWalkBasesFull(std::uint8_t v) { bytes[8] = v; }
  std::uint8_t SacrificeWithTwoOuts() const { return bytes[9]; }
  void SetSacrificeWithTwoOuts(std::uint8_t v) { bytes[9] = v; }
  std::uint8_t ExitDuringGame() const { return bytes[10]; }
  void SetExitDuringGame(std::uint8_t v) { bytes[10] = v; }

  friend bool operator==(const TRuleBlock&, const TRuleBlock&) = default;
};

// Stored form (1220): the 31-byte rule block only; the texts are not stored.
class TRules : public TObject {
 public:
  // "System Default Rules": skill level 20000 and exiting allowed, the rest 0.
  static std::unique_ptr<TRules> InitDefault();
  TRules() = default;
  TRules(const TRules& other) = default;
  TRules& operator=(const TRules&) = delete;
  ~TRules() override = default;

  // Named "(Unidentified)", no title or date text.
  static std::unique_ptr<TRules> Load(TStream& s);
  void Store(TStream& s) const override;
  virtual std::unique_ptr<TRules> Clone() const { return std::make_unique<TRules>(*this); }

  // Each text replaced by the given one (nullopt: none).
  void SetNames(std::optional<std::string> name, std::optional<std::string> title,
                std::optional<std::string> dateText);
  const std::optional<std::string>& Name() const { return name_; }
  const std::optional<std::string>& Title() const { return title_; }
  const std::optional<std::string>& DateText() const { return dateText_; }

  // "Game Preference Rules": the game program's BASEBALL keys of KT_BB.INI
  // read over the present values.
  void LoadPreferences();

  TRuleBlock& Block() { return block_; }
  const TRuleBlock& Block() const { return block_; }

 private:
  std::optional<std::string> name_;
  std::optional<std::string> title_;
  std::optional<std::string> dateText_;
  TRuleBlock block_;
};

// Registers TRules under 1220.
void RulesUnitInit();

}  // namespace kt
