/*
 * Gives report documents a sorted roster as a plain vector and a uniform title.
 */
#include "draft/model/report_support.h"

#include <algorithm>
#include <cctype>

#include "data/data_disk.h"
#include "data/player_list.h"
#include "data/team.h"

namespace kt {

std::vector<TPlayer*> SortedRoster(TTeam& team, std::uint16_t mask) {
  TPlayerList list(30, skPositionRating, skName);
  team.FilterRoster(mask, list);
  std::vector<TPlayer*> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.At(i));
  // Empties the list before it is destroyed, so that it no longer holds the players being
  // returned.
  list.DeleteAll();
  return out;
}

std::string ReportTitle(const TDataDisk& disk, const std::string& name, const char* suffix,
                        std::size_t maxLength) {
  std::string title = disk.DirName() + " - " + name;
  std::transform(title.begin(), title.end(), title.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The cut comes last, so an overlong title loses its suffix first.
  return (title + suffix).substr(0, maxLength);
}

}  // namespace kt
