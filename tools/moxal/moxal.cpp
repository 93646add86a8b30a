// moxal: the stand-in game program. Started by the league program with
// "PlayAuto NoIntro NoLogo" or "PlayManual" (see moxal_options.h).

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/dde/dde_instance.h"
#include "platform/fatal.h"
#include "platform/message_box.h"
#include "tools/moxal/moxal_client.h"
#include "tools/moxal/moxal_options.h"
#include "tools/moxal/moxal_unit.h"
#include "tools/moxal/team_source.h"

namespace {

// No window to show a box in: what a box would say goes to the error stream.
int ReportOnStderr(const std::string& text, const std::string& caption, unsigned) {
  std::cerr << "moxal: " << caption << ": " << kt::TextWithLineFeeds(text) << std::endl;
  return kt::idOk;
}

// A fatal error (a damaged file) ends the program; the box said what it was.
[[noreturn]] void EndOnFatal(int, const std::string& message, const std::string& caption) {
  if (!caption.empty()) ReportOnStderr(message, caption, 0);
  std::exit(kt::moxal::kExitFatal);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kt::moxal;
  QCoreApplication app(argc, argv);
  kt::SetMessageBoxHandler(&ReportOnStderr);
  kt::SetFatalHandler(&EndOnFatal);
  std::vector<std::string> args(argv + 1, argv + argc);
  TMoxalOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::cerr << "moxal: " << error << "\n"
              << "usage: moxal PlayAuto|PlayManual [NoIntro] [NoLogo] [Voice]... [--seed N]\n"
              << "       moxal --unscheduled DISK ORG VISITOR HOME [--seed N]\n";
    return kExitUsage;
  }
  MoxalUnitInit();
  std::uint16_t ddeError = 0;
  std::unique_ptr<kt::dde::Instance> dde = kt::dde::Instance::Initialize(
      [](std::uint16_t, std::uint16_t, kt::dde::Hconv, kt::dde::Hsz, kt::dde::Hsz, kt::dde::Hdata,
         std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; },
      kt::dde::appcmdClientOnly, &ddeError);
  if (!dde) {
    std::cerr << "moxal: DDE cannot start (error " << ddeError << ")\n";
    return kExitNoServer;
  }
  TDataDiskTeamSource teams;
  TMoxalClient client(*dde, teams, options, std::cout, std::cerr);
  return client.Run();
}
