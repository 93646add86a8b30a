/*
 * Forwards install path building and the INI file's name to the INI settings unit.
 */
#include "data/data_disk_paths.h"

#include "data/ini_settings.h"

namespace kt {

std::string DiskInstallPath(std::string_view name, std::string_view extension) {
  return InstallFilePath(name, extension);
}

const char* DiskIniFileName() { return kIniFileName; }

}  // namespace kt
