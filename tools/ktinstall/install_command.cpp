#include "tools/ktinstall/install_command.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kt {
namespace {

constexpr char kUsage[] =
    "usage: ktinstall --source DIR [--name NAME] [--title TITLE] [--install-path DIR]\n"
    "                 [--copy-organization NAME]\n";

// A message of the suite's own as a line of text.
std::string AsLines(std::string_view text) { return TextWithLineFeeds(text) + "\n"; }

// Computer manager files (MGR*.DCT) of the source go to the install
// directory, where the schedule's managers are looked for; present ones stay.
void CopyManagerFiles(const std::string& source) {
  const std::filesystem::path install = InstallFilePath();
  for (const std::string& file : ListMatching(source, "MGR*.DCT", EntryKind::file)) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(source) / file, install / file,
                               std::filesystem::copy_options::skip_existing, ec);
  }
}

// A playable copy of the disk's first organization, remembered in COMMON.
bool CopyOrganization(const std::string& dirName, const std::string& name, std::string& out,
                      std::string& err) {
  TDataDisk* disk = nullptr;
  TDataDiskList* disks = DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i)
    if (SameNameNoCase(disks->At(i)->DirName(), dirName)) disk = disks->At(i);
  TOrganizationList* orgs = disk ? disk->Organizations() : nullptr;
  TOrganization* first = orgs ? orgs->Search(1) : nullptr;
  if (!first) {
    err += AsLines("ktinstall: the disk has no organization to copy");
    return false;
  }
  TOrganization* copy = nullptr;
  for (TOrganization* org : *orgs)
    if (org->NameString(0) == name) copy = org;
  if (!copy) {
    TOrgCopyOptions options;
    options.copySchedule = options.copyRules = options.copyLineupsAndManagers = true;
    copy = CopyFrom(*first, options);
    if (!copy) {
      err += AsLines("ktinstall: the organization cannot be copied");
      return false;
    }
    copy->SetNames(name, std::nullopt, std::nullopt);
    disk->SaveChanges();
    out += AsLines("copied organization " + std::to_string(copy->Number()) + " as \"" + name + "\"");
  }
  const std::string diskText = std::to_string(disk->Number()) + "," + disk->DirName();
  const std::string orgText = std::to_string(copy->Number()) + "," + name;
  return WriteIniString(ini::kCommon, ini::kDefaultDataDisk, diskText.c_str()) &&
         WriteIniString(ini::kCommon, ini::kDefaultOrganization, orgText.c_str());
}

}  // namespace

int RunInstallCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string source;
  std::string installPath;
  std::optional<std::string> name;
  std::optional<std::string> title;
  std::string copyName;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--source" && hasValue) {
      source = args[++i];
    } else if (args[i] == "--install-path" && hasValue) {
      installPath = args[++i];
    } else if (args[i] == "--name" && hasValue) {
      name = args[++i];
    } else if (args[i] == "--title" && hasValue) {
      title = args[++i];
    } else if (args[i] == "--copy-organization" && hasValue) {
      copyName = args[++i];
    } else {
      err += kUsage;
      return 2;
    }
  }
  if (source.empty()) {
    err += kUsage;
    return 2;
  }
  auto fail = [&err](std::string_view message) {
    err += AsLines("ktinstall: " + std::string(message));
    return 1;
  };

  if (!installPath.empty() && ReadIniString(ini::kCommon, ini::kInstallPath, "").empty()) {
    std::error_code ec;
    std::filesystem::create_directories(installPath, ec);
    std::string dir = std::filesystem::absolute(installPath, ec).string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    if (!WriteIniString(ini::kCommon, ini::kInstallPath, dir.c_str()))
      return fail("cannot write " + IniFilePath().string());
  }

  CopyManagerFiles(source);
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& found = installer.Examine(source);
  switch (found.status) {
    case TSourceStatus::kNoDataDisk:
      return fail(source + " is no data-disk source");
    case TSourceStatus::kInstalled:
      out += AsLines(found.name + " (" + found.title + ") is installed already");
      return copyName.empty() || CopyOrganization(found.name, copyName, out, err) ? 0 : 1;
    case TSourceStatus::kInstallable:
      break;
  }
  if (!found.NamesEditable() && (name || title))
    err += AsLines("ktinstall: " + source + " is a registered data disk: it keeps its name " +
                   found.name + " and its title \"" + found.title + "\"");
  const std::string diskName = name.value_or(found.name);
  const TInstallResult result = installer.Install(diskName, title.value_or(found.title));
  if (!result.ok) {
    if (found.NamesEditable() && !name &&
        CheckDiskName(NormalizeDiskName(diskName)) != TDiskNameCheck::kValid)
      return fail(result.error + "\rName the disk with --name.");
    return fail(result.error);
  }
  out += AsLines("installed " + result.name + " in " + result.diskDir.string() + " with " +
                 std::to_string(result.organizations) + " organization(s)");
  if (!result.note.empty()) out += AsLines(result.note);
  return copyName.empty() || CopyOrganization(result.name, copyName, out, err) ? 0 : 1;
}

}  // namespace kt
