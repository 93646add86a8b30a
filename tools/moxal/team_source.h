#pragma once
// Where the game program finds a served team's players: the team's roster
// (the order the league program sends the players' statuses in) with each
// player's ratings and real-season statistics.

#include <string>

#include "season/boxscore.h"
#include "tools/moxal/sim_team.h"

namespace kt::moxal {

class TTeamSource {
 public:
  virtual ~TTeamSource() = default;
  // Fills the team's reference, name and players (no statuses, no lineup).
  // False with a message when the team cannot be found.
  virtual bool LoadTeam(const TBoxscoreTeamRef& ref, TSimTeam& team, std::string& error) = 0;
};

// The installed data disks of KT_BB.INI and their organizations' files.
// The data disk is found by its directory name among the installed ones,
// never by a path made from the name.
class TDataDiskTeamSource : public TTeamSource {
 public:
  bool LoadTeam(const TBoxscoreTeamRef& ref, TSimTeam& team, std::string& error) override;
};

}  // namespace kt::moxal
