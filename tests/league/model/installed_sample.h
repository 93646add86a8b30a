#pragma once
// A generated sample season written into a source directory and installed,
// as the league tests start from it.
//
// REQUIRES: COMMON's InstallPath names the install directory.

#include <filesystem>

#include "data/install_data_disk.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

// The installation's result; `ok` false (with the error) when the season
// cannot be written or installed.
TInstallResult InstallSampleSeason(const TSampleOptions& options, const std::filesystem::path& sourceDir);

}  // namespace kt::test
