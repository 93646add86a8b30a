// ktinstall --source DIR [--install-path DIR] [--copy-organization NAME]
//
// Installs the data-disk source in DIR into the install directory of the
// settings in KT_BB.INI, as the Install Data Disk dialog does. With
// --install-path, COMMON's InstallPath is set first when it is missing. A disk
// that is installed already is left as it is. Computer manager files
// (MGR*.DCT) of the source are copied into the install directory.
//
// With --copy-organization, the disk's first organization (installed
// protected) is copied with its schedule, rules, lineups and managers into
// a new organization named NAME that the league program can play, and COMMON
// remembers it as the current data disk and organization. A copy of that
// name made before is remembered again, not made twice.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "platform/fatal.h"
#include "data/data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "platform/files.h"
#include "season/season_units.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ktinstall --source DIR [--install-path DIR] [--copy-organization NAME]\n");
  return 2;
}

// Computer manager files (MGR*.DCT) of the source go to the install
// directory, where the schedule's managers are looked for; present ones stay.
void CopyManagerFiles(const std::string& source) {
  const std::filesystem::path install = kt::InstallFilePath();
  for (const std::string& name : kt::ListMatching(source, "MGR*.DCT", kt::EntryKind::file)) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(source) / name, install / name,
                               std::filesystem::copy_options::skip_existing, ec);
  }
}

// A playable copy of the disk's first organization, remembered in COMMON.
bool CopyOrganization(const std::string& dirName, const std::string& name) {
  kt::TDataDisk* disk = nullptr;
  kt::TDataDiskList* disks = kt::DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i)
    if (kt::SameNameNoCase(disks->At(i)->DirName(), dirName)) disk = disks->At(i);
  kt::TOrganizationList* orgs = disk ? disk->Organizations() : nullptr;
  kt::TOrganization* source = orgs ? orgs->Search(1) : nullptr;
  if (!source) {
    std::fprintf(stderr, "ktinstall: the disk has no organization to copy\n");
    return false;
  }
  kt::TOrganization* copy = nullptr;
  for (kt::TOrganization* org : *orgs)
    if (org->NameString(0) == name) copy = org;
  if (!copy) {
    kt::TOrgCopyOptions options;
    options.copySchedule = options.copyRules = options.copyLineupsAndManagers = true;
    copy = kt::CopyFrom(*source, options);
    if (!copy) {
      std::fprintf(stderr, "ktinstall: the organization cannot be copied\n");
      return false;
    }
    copy->SetNames(name, std::nullopt, std::nullopt);
    disk->SaveChanges();
    std::printf("copied organization %u as \"%s\"\n", copy->Number(), name.c_str());
  }
  const std::string diskText = std::to_string(disk->Number()) + "," + disk->DirName();
  const std::string orgText = std::to_string(copy->Number()) + "," + name;
  return kt::WriteIniString(kt::ini::kCommon, kt::ini::kDefaultDataDisk, diskText.c_str()) &&
         kt::WriteIniString(kt::ini::kCommon, kt::ini::kDefaultOrganization, orgText.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  std::string installPath;
  std::string copyName;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) {
      source = argv[++i];
    } else if (std::strcmp(argv[i], "--copy-organization") == 0 && i + 1 < argc) {
      copyName = argv[++i];
    } else if (std::strcmp(argv[i], "--install-path") == 0 && i + 1 < argc) {
      installPath = argv[++i];
    } else {
      return Usage();
    }
  }
  if (source.empty()) return Usage();

  try {
    kt::ModelUnitsInit();

    if (!installPath.empty() &&
        kt::ReadIniString(kt::ini::kCommon, kt::ini::kInstallPath, "").empty()) {
      std::error_code ec;
      std::filesystem::create_directories(installPath, ec);
      std::string dir = std::filesystem::absolute(installPath).string();
      if (dir.back() != '/') dir += '/';
      if (!kt::WriteIniString(kt::ini::kCommon, kt::ini::kInstallPath, dir.c_str())) {
        std::fprintf(stderr, "ktinstall: cannot write %s\n", kt::IniFilePath().c_str());
        return 1;
      }
    }

    CopyManagerFiles(source);
    kt::TDiskInstaller installer(kt::kIniFileName);
    const kt::TDataDiskSource& found = installer.Examine(source);
    switch (found.status) {
      case kt::TSourceStatus::kNoDataDisk:
        std::fprintf(stderr, "ktinstall: %s is no data-disk source\n", source.c_str());
        return 1;
      case kt::TSourceStatus::kInstalled:
        std::printf("%s (%s) is installed already\n", found.name.c_str(), found.title.c_str());
        return copyName.empty() || CopyOrganization(found.name, copyName) ? 0 : 1;
      case kt::TSourceStatus::kInstallable:
        break;
    }
    kt::TInstallResult result = installer.Install(found.name, found.title);
    if (!result.ok) {
      std::fprintf(stderr, "ktinstall: %s\n", result.error.c_str());
      return 1;
    }
    std::printf("installed %s in %s with %d organization(s)\n", result.name.c_str(),
                result.diskDir.c_str(), result.organizations);
    return copyName.empty() || CopyOrganization(result.name, copyName) ? 0 : 1;
  } catch (const kt::FatalError& e) {
    std::fprintf(stderr, "ktinstall: %s\n", e.what());
    return e.code() ? e.code() : 1;
  }
}
