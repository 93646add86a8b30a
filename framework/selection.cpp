/*
 * Keeps the chosen disk and node in step with each other and carries them between runs as two INI
 * entries. Loading finds the disk first and then the organization on it, so a failed disk lookup
 * leaves both pointers null. Only the organization is stored, so a selected league, division or
 * team comes back as its organization.
 */
#include "framework/selection.h"

#include <string>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "platform/profile.h"

namespace kt {

TOrganization* TSelection::Organization() const { return item ? item->Organization() : nullptr; }

TTeam* TSelection::Team() const {
  return item && item->NodeType() == ntTeam ? static_cast<TTeam*>(item) : nullptr;
}

void TSelection::SetItem(TOrgNode* node) {
  if (!node) return;
  item = FindLoadedNode(node);
  TOrganization* org = item ? item->Organization() : nullptr;
  dataDisk = org ? org->DataDisk() : nullptr;
  if (!item) dataDisk = nullptr;
}

void TSelection::Validate(const TOrgNode* node) {
  if (!node || !item) return;
  if (node->Compare(*item) == 0 || TOrgNode::IsWithin(item, node)) item = node->Parent();
}

void TSelection::LoadFromIni(std::string_view iniFile, const char* section) {
  item = nullptr;
  dataDisk = nullptr;
  std::string saved = GetPrivateProfileString(section, ini::kDefaultDataDisk, "", 255, iniFile);
  std::string_view rest = saved;
  NextIntField(rest, ',', 0);
  std::string dirName = NextField(rest, ',');
  if (dirName.empty()) return;
  // The directory name leads to a temporary disk object, whose number finds the matching entry of
  // DataDisks(). dataDisk therefore never points at the probe, which is destroyed when this
  // statement ends.
  if (auto probe = TDataDisk::Init(dirName); probe && probe->LookupRegistryEntry()) {
    if (TDataDiskList* disks = DataDisks()) dataDisk = disks->Search(probe->Number());
  }
  if (!dataDisk) return;
  std::string savedOrg = GetPrivateProfileString(section, ini::kDefaultOrganization, "1", 255, iniFile);
  std::string_view orgRest = savedOrg;
  std::uint16_t number = NextIntField(orgRest, ',', 0);
  // Only the number counts: "3,Name" searches for 3. A 0 leaves item null but keeps the disk.
  if (number == 0) return;
  if (TOrganizationList* orgs = dataDisk->Organizations()) item = orgs->Search(number);
}

void TSelection::SaveToIni(std::string_view iniFile, const char* section) const {
  std::string disk;
  if (dataDisk) disk = std::to_string(dataDisk->Number()) + "," + dataDisk->DirName();
  WritePrivateProfileString(section, ini::kDefaultDataDisk, disk.c_str(), iniFile);
  std::string org;
  if (TOrganization* o = Organization()) org = std::to_string(o->Number()) + "," + o->NameString(1, 255);
  WritePrivateProfileString(section, ini::kDefaultOrganization, org.c_str(), iniFile);
}

}  // namespace kt
