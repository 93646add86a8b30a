#pragma once
// Where data disks live: the install directory and the shared INI file
// that registers them. Kept apart so that the data disk unit needs no INI
// headers.

#include <string>
#include <string_view>

namespace kt {

// "<install dir><name><extension>", the install directory ending in '/'.
std::string DiskInstallPath(std::string_view name = {}, std::string_view extension = {});
// "KT_BB.INI".
const char* DiskIniFileName();

}  // namespace kt
