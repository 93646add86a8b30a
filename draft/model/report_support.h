#pragma once
// What the draft program's report documents share.

#include <cstdint>
#include <string>
#include <vector>

namespace kt {

class TDataDisk;
class TPlayer;
class TTeam;

// The team's roster players whose position code has its bit in `mask`, by
// position group and rating, then by name.
std::vector<TPlayer*> SortedRoster(TTeam& team, std::uint16_t mask);

// disk directory name + " - " + `name`, upper-cased, then `suffix` as it is.
std::string ReportTitle(const TDataDisk& disk, const std::string& name, const char* suffix,
                        std::size_t maxLength);

}  // namespace kt
