// ktinstall --source DIR [--install-path DIR]
//
// Installs the data-disk source in DIR into the install directory of the
// settings in KT_BB.INI, as the Install Data Disk dialog does. With
// --install-path, COMMON's InstallPath is set first when it is missing. A disk
// that is installed already is left as it is.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "platform/fatal.h"
#include "season/season_units.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ktinstall --source DIR [--install-path DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  std::string installPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) {
      source = argv[++i];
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

    kt::TDiskInstaller installer(kt::kIniFileName);
    const kt::TDataDiskSource& found = installer.Examine(source);
    switch (found.status) {
      case kt::TSourceStatus::kNoDataDisk:
        std::fprintf(stderr, "ktinstall: %s is no data-disk source\n", source.c_str());
        return 1;
      case kt::TSourceStatus::kInstalled:
        std::printf("%s (%s) is installed already\n", found.name.c_str(), found.title.c_str());
        return 0;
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
    return 0;
  } catch (const kt::FatalError& e) {
    std::fprintf(stderr, "ktinstall: %s\n", e.what());
    return e.code() ? e.code() : 1;
  }
}
