#pragma once
// TTeamTotals: the season statistics of a team, or of every team of a
// division, league or organization, summed from the organization's
// TeamOfP.DAT (team, offense, pitching and relief blocks) and TeamDef.DAT
// (fielding at the positions of a mask).

#include <array>
#include <cstdint>

#include "season/stat_files_records.h"

namespace kt {

class TOrganization;
class TOrgNode;

// Position masks: bit p stands for position code p (1 pitcher .. 9 right field).
inline constexpr std::uint16_t kAllPositionsMask = 1022;
inline constexpr std::uint16_t kOutfieldMask = 896;

class TTeamTotals {
 public:
  // role: 0 both pitching roles, 1 starting only, 2 relieving only, 3 no
  // pitching. The relief block is never summed for role 2. A nil node sums
  // nothing. Unless keepOpen, the statistics files are closed afterwards.
  TTeamTotals(const TOrgNode* node, bool wantTeamBlock, bool wantOffense,
              std::uint16_t positionMask, std::uint8_t role, bool wantRelief, bool keepOpen);

  TOrganization* Organization() const { return org_; }
  const TOrgNode* Node() const { return node_; }
  std::uint16_t PositionMask() const { return positionMask_; }

  bool teamBlockLoaded = false;
  bool offenseLoaded = false;
  bool defenseLoaded = false;
  bool pitchingLoaded = false;
  bool reliefLoaded = false;
  TTeamGameTotals teamBlock;
  TOffenseTotals offense;
  TDefenseTotals defense;
  TPitchingTotals pitching;
  TPitchingTotals relief;

 private:
  void SumOffense(bool wantTeamBlock, bool wantOffense, std::uint8_t role, bool wantRelief,
                  bool keepOpen);
  void SumDefense(bool keepOpen);

  TOrganization* org_ = nullptr;
  const TOrgNode* node_ = nullptr;
  std::uint16_t positionMask_ = 0;
};

}  // namespace kt
