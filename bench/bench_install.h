/*
 * Builds a throwaway league environment in its constructor and tears it down in its destructor.
 * The order matters: the environment variables are pointed at the new folder first, then the disk
 * list is dropped, and only then are settings written, the season generated and installed, and its
 * organization copied. Code running later in the same process finds the result through those
 * variables and the saved defaults, not only through the accessors.
 */
#pragma once
// A fresh settings folder for a league benchmark: the generated season
// installed, a playable copy of its first organization made the default
// one (COMMON's DefaultDataDisk and DefaultOrganization), the DDE and
// runtime folders private. Removed with the object.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "platform/profile.h"
#include "tools/sample_season/sample_season.h"

namespace kt::bench {

class TBenchInstall {
 public:
  TBenchInstall(const std::string& prefix, const TSampleOptions& options) {
    namespace fs = std::filesystem;
    // mkdtemp rewrites the X's in place, so after the call this string holds the real folder name.
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    for (const char* d : {"windows", "install", "dde", "runtime"}) fs::create_directories(root_ / d);
    fs::permissions(root_ / "dde", fs::perms::owner_all);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    setenv("KT_WINDIR", (root_ / "windows").c_str(), 1);
    setenv("KT_DDE_DIR", (root_ / "dde").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
    FreeDataDisks();
    WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (root_ / "install").c_str(), kIniFileName);
    std::string error;
    if (!WriteSampleSeason(MakeSampleSeason(options), root_ / "sample", error)) throw std::runtime_error(error);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the installer runs.
    std::ofstream(root_ / "install" / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(root_ / "sample");
    const TInstallResult installed = installer.Install(source.name, source.title);
    if (!installed.ok) throw std::runtime_error(installed.error);
    disk_ = DataDisks()->Search(installed.number);
    TOrgCopyOptions copy;
    copy.copySchedule = copy.copyRules = copy.copyLineupsAndManagers = true;
    served_ = CopyFrom(*disk_->Organizations()->Search(1), copy);
    if (!served_) throw std::runtime_error("the organization cannot be copied");
    // Saved so that the copy survives FreeDataDisks(): PlayInstall frees the disks and lets the
    // program load them again.
    disk_->SaveChanges();
    // Number, comma, directory name: disk 12 in ABC gives "12,ABC".
    const std::string diskText = std::to_string(disk_->Number()) + "," + disk_->DirName();
    const std::string orgText = std::to_string(served_->Number()) + ",x";
    WriteIniString(ini::kCommon, ini::kDefaultDataDisk, diskText.c_str());
    WriteIniString(ini::kCommon, ini::kDefaultOrganization, orgText.c_str());
  }
  ~TBenchInstall() {
    FreeDataDisks();
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder a second time.
  TBenchInstall(const TBenchInstall&) = delete;
  TBenchInstall& operator=(const TBenchInstall&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  TDataDisk* Disk() const { return disk_; }
  TOrganization* Served() const { return served_; }

 private:
  std::filesystem::path root_;
  TDataDisk* disk_ = nullptr;
  TOrganization* served_ = nullptr;
};

}  // namespace kt::bench
