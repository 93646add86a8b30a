/*
 * Decides whether a player's season totals show enough playing time for a leader board.
 * TPlayerStatRow::Qualifies looks up the category of a field and passes it with the totals to
 * QualifiesInCategory, which either asks for a non-zero count or compares a scaled count with the
 * team's games. Innings are compared in their decimal notation, rounded to Real48 precision.
 */
#include "framework/stats/leader_qualification.h"

#include "framework/stats/field_attributes.h"
#include "framework/stats/player_stat_row.h"
#include "platform/real48.h"
#include "season/player_totals.h"

namespace kt {
namespace {

double AsReal48(double x) { return Real48::FromDouble(x).ToDouble(); }

}  // namespace

// The tenths digit is the count of left-over outs, not a fraction: 161 outs give 53 + 2 / 10 =
// 53.2.
double InningsNotation(std::int32_t outs) { return AsReal48(outs / 3 + (outs % 3) / 10.0); }

bool QualifiesInCategory(int category, const TPlayerTotals& t, std::int32_t teamGames,
                         int position) {
  using O = TOffenseTotals;
  using D = TDefenseTotals;
  using P = TPitchingTotals;
  const auto& b = t.batting.c;
  const auto& f = t.fielding.c;
  const auto& p = t.pitching.c;
  const auto& r = t.relief.c;
  // Integer sums and products are 32-bit, wrapping like the counters.
  auto add = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
  };
  auto sub = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
  };
  auto mul = [](std::int32_t x, std::int32_t k) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(k));
  };
  // Needed because with 0 team games every count of 0 or more would reach the threshold.
  const bool games = teamGames != 0;

  switch (category) {
    case 1:
    case 2: {
      const std::int32_t pa =
          add(add(add(add(b[O::kAtBats], b[O::kWalks]), b[O::kHitByPitch]), b[O::kSacrificeHits]),
              b[O::kSacrificeFlies]);
      if (pa == 0) return false;
      // With 162 team games, 502 / 3.1 is about 161.9 and falls short, while 503 qualifies.
      return category == 1 || (games && pa / 3.1 >= teamGames);
    }
    case 3:
    case 4: {
      std::int32_t attempts = 0;
      for (int i = 0; i < 3; ++i)
        attempts = add(attempts, add(b[O::kStolenBases + i], b[O::kCaughtStealing + i]));
      if (attempts == 0) return false;
      // With 162 team games, 21 attempts give 168 and qualify; 20 give 160 and do not.
      return category == 3 || (games && mul(attempts, 8) >= teamGames);
    }
    case 5:
      return f[D::kOutsPlayed] != 0;
    case 6:
      // For 162 team games a pitcher needs 33 putouts and assists (165), a fielder 1800 outs
      // played (about 162.02).
      if (position == 1) return games && mul(add(f[D::kPutouts], f[D::kAssists]), 5) >= teamGames;
      if (position >= 2 && position <= 9) return games && f[D::kOutsPlayed] / 11.11 >= teamGames;
      return true;
    case 7:
      return p[P::kGames] != 0;
    case 8:
      return games && mul(add(p[P::kWins], p[P::kLosses]), 9) >= teamGames;
    case 9:
      // Since teamGames is whole, the notation reaches it only with full innings: 486 outs give
      // 162.0, 485 give 161.2.
      return p[P::kGames] != 0 && games && InningsNotation(p[P::kOutsPitched]) >= teamGames;
    case 10: {
      const std::int32_t op = p[P::kOutsPitched];
      return p[P::kGames] != 0 && games && add(op, op % 3) >= teamGames;
    }
    case 11:
      return sub(p[P::kGames], r[P::kGames]) != 0;
    case 12: {
      const std::int32_t decisions =
          sub(add(p[P::kWins], p[P::kLosses]), add(r[P::kWins], r[P::kLosses]));
      return games && mul(decisions, 9) >= teamGames;
    }
    case 13: {
      // Each total is converted before subtracting, so a borrow shows in the fraction: 21 outs
      // less 1 in relief give 7.0 - 0.1 = 6.9, where 20 outs would read 6.2.
      const double startingIp =
          AsReal48(InningsNotation(p[P::kOutsPitched]) - InningsNotation(r[P::kOutsPitched]));
      return p[P::kGames] != 0 && games && startingIp >= teamGames;
    }
    case 14:
      return r[P::kGames] != 0;
    case 15:
      return games && mul(add(r[P::kWins], r[P::kLosses]), 27) >= teamGames;
    case 16: {
      const std::int32_t op = r[P::kOutsPitched];
      return r[P::kGames] != 0 && games && add(op, op % 3) >= teamGames;
    }
    case 17:
      return games && mul(p[P::kSaveOpportunities], 8) >= teamGames;
    case 18:
      return games && p[P::kInheritedRunners] * 6.5 >= teamGames;
    case 19:
      return games && p[P::kGamesFinished] * 4.5 >= teamGames;
    default:
      return true;
  }
}

bool TPlayerStatRow::Qualifies(int fieldId, std::int32_t teamGames, int position) const {
  // Without season totals the answer is false even for categories that otherwise qualify everyone.
  if (SeasonTotals() == nullptr) return false;
  return QualifiesInCategory(FieldAttributes(fieldId).category, *SeasonTotals(), teamGames,
                             position);
}

}  // namespace kt
