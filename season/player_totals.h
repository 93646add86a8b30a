#pragma once
// A player's season totals within one node of an organization (the
// organization, a league, a division or a team), read from the statistics
// files: batting, fielding at the positions of a mask, pitching of a role
// and, apart, relief pitching.

#include <cstdint>

#include "platform/stream.h"
#include "season/stat_files_records.h"

namespace kt {

class TOrganization;
class TOrgNode;
class TPlayer;

class TPlayerTotals : public TObject {
 public:
  // positionMask: bit n selects position n. role: 0 both roles, 1 starting
  // only, 2 relieving only, 3 no pitching. Unless keepOpen, the statistics
  // files are closed after each block read (callers that build many totals
  // keep them open and close them with TStatFiles::CloseAll). A missing
  // player or node leaves every block zero.
  TPlayerTotals(const TPlayer* player, const TOrgNode* node, bool wantOffense,
                std::uint16_t positionMask, std::uint8_t role, bool wantRelief, bool keepOpen);

  TOrganization* Organization() const { return org_; }
  const TPlayer* Player() const { return player_; }

  // Set when at least one record was added into the block.
  bool offenseLoaded = false;
  bool defenseLoaded = false;
  bool pitchingLoaded = false;
  bool reliefLoaded = false;

  TOffenseTotals batting;
  TDefenseTotals fielding;
  TPitchingTotals pitching;
  TPitchingTotals relief;

 private:
  TOrganization* org_ = nullptr;
  const TPlayer* player_ = nullptr;
};

}  // namespace kt
