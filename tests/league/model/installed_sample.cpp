/*
 * Writes a generated season into the source directory, lets the disk installer examine it and
 * installs it if it is found installable; a failure before that returns a result with the error
 * set.
 */
#include "tests/league/model/installed_sample.h"

#include "data/ini_settings.h"

namespace kt::test {

TInstallResult InstallSampleSeason(const TSampleOptions& options, const std::filesystem::path& sourceDir) {
  TInstallResult failed;
  if (!WriteSampleSeason(MakeSampleSeason(options), sourceDir, failed.error)) return failed;
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(sourceDir);
  if (source.status != TSourceStatus::kInstallable) {
    failed.error = sourceDir.string() + " cannot be installed";
    return failed;
  }
  return installer.Install(source.name, source.title);
}

}  // namespace kt::test
