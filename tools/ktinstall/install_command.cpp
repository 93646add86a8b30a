/*
 * Reads the options, sets the install path if the settings have none, then lets one TDiskInstaller
 * examine the source and install it. The settings must be written before the installer is made,
 * and Examine must come before Install, which is given only the name and title. Everything printed
 * is appended to the caller's strings.
 */
#include "tools/ktinstall/install_command.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "platform/message_box.h"

namespace kt {
namespace {

constexpr char kUsage[] =
    "usage: ktinstall --source DIR [--name NAME] [--title TITLE] [--install-path DIR]\n";

// A message of the suite's own as a line of text.
std::string AsLines(std::string_view text) { return TextWithLineFeeds(text) + "\n"; }

}  // namespace

int RunInstallCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string source;
  std::string installPath;
  std::optional<std::string> name;
  std::optional<std::string> title;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option in last place has no value and ends in the usage error, so a lone "--source"
    // answers 2.
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--source" && hasValue) {
      source = args[++i];
    } else if (args[i] == "--install-path" && hasValue) {
      installPath = args[++i];
    } else if (args[i] == "--name" && hasValue) {
      name = args[++i];
    } else if (args[i] == "--title" && hasValue) {
      title = args[++i];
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

  // A path already in the settings wins, and the option is then passed over without a message.
  if (!installPath.empty() && ReadIniString(ini::kCommon, ini::kInstallPath, "").empty()) {
    std::error_code ec;
    std::filesystem::create_directories(installPath, ec);
    std::string dir = std::filesystem::absolute(installPath, ec).string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    if (!WriteIniString(ini::kCommon, ini::kInstallPath, dir.c_str()))
      return fail("cannot write " + IniFilePath().string());
  }

  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& found = installer.Examine(source);
  switch (found.status) {
    case TSourceStatus::kNoDataDisk:
      return fail(source + " is no data-disk source");
    case TSourceStatus::kInstalled:
      out += AsLines(found.name + " (" + found.title + ") is installed already");
      return 0;
    case TSourceStatus::kInstallable:
      break;
  }
  // Only a notice: the install goes on, and the name printed at the end comes from the result.
  if (!found.NamesEditable() && (name || title))
    err += AsLines("ktinstall: " + source + " is a registered data disk: it keeps its name " +
                   found.name + " and its title \"" + found.title + "\"");
  const std::string diskName = name.value_or(found.name);
  const TInstallResult result = installer.Install(diskName, title.value_or(found.title));
  if (!result.ok) {
    // The hint is for a default name of the wrong form. A name given by the user, or a valid one
    // that is refused for another reason, gets the plain error. The \r becomes a line feed in
    // AsLines.
    if (found.NamesEditable() && !name &&
        CheckDiskName(NormalizeDiskName(diskName)) != TDiskNameCheck::kValid)
      return fail(result.error + "\rName the disk with --name.");
    return fail(result.error);
  }
  out += AsLines("installed " + result.name + " in " + result.diskDir.string() + " with " +
                 std::to_string(result.organizations) + " organization(s)");
  if (!result.note.empty()) out += AsLines(result.note);
  return 0;
}

}  // namespace kt
