#pragma once
// The current selection of a program: an installed data disk and one node
// of an organization on it (the organization, a league, a division or a
// team), and for a single game a visiting and a home team. The data disk
// and organization are kept in section COMMON of the shared INI file
// between runs. Nothing is owned.

#include <string_view>

namespace kt {

class TDataDisk;
class TOrgNode;
class TOrganization;
class TTeam;

class TSelection {
 public:
  TDataDisk* dataDisk = nullptr;
  TOrgNode* item = nullptr;
  TTeam* visitingTeam = nullptr;
  TTeam* homeTeam = nullptr;

  TDataDisk* DataDisk() const { return dataDisk; }
  // The item's organization; nullptr without an item.
  TOrganization* Organization() const;
  // The item when it is a team.
  TTeam* Team() const;

  // nullptr changes nothing. Otherwise the item becomes the live instance of
  // `node` (a node of a private organization copy is replaced by the live
  // one) and the data disk its organization's; both nullptr when there is none.
  void SetItem(TOrgNode* node);
  // Before `node` is deleted: an item that is the node or lies below it
  // becomes the node's parent (nullptr for an organization).
  void Validate(const TOrgNode* node);

  // Keys DefaultDataDisk and DefaultOrganization, "<number>,<name>".
  void LoadFromIni(std::string_view iniFile, const char* section);
  void SaveToIni(std::string_view iniFile, const char* section) const;
};

}  // namespace kt
