#pragma once
// The shared items of the data windows' menus: their texts and whether they
// are enabled, from the window's context (data disk, organization, team,
// player). No windows here.

#include <cstddef>
#include <string>

namespace kt {

class TDataDisk;
class TOrganization;
class TPlayer;
class TTeam;

struct TDataContext {
  TDataDisk* disk = nullptr;
  TOrganization* org = nullptr;
  TTeam* team = nullptr;
  TPlayer* player = nullptr;
};

// " " + last name + ", " + the first letter of the first name; empty for nil.
std::string PlayerMenuText(const TPlayer* player, std::size_t max = 63);

// The state of a shared item; `text` receives the item's text where the
// item names an object (cut to `max`). False for ids that are not shared.
bool DataMenuState(int command, const TDataContext& context, std::string& text, std::size_t max);

// The segment a copy of an organization starts in: the one after `segment`.
std::uint8_t NextSeasonSegment(std::uint8_t segment);

}  // namespace kt
