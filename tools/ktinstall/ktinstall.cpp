// ktinstall: installs a data-disk source from the command line (see
// install_command.h).

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "season/season_units.h"
#include "tools/ktinstall/install_command.h"

int main(int argc, char** argv) {
  std::string out, err;
  int code = 1;
  try {
    kt::ModelUnitsInit();
    code = kt::RunInstallCommand(std::vector<std::string>(argv + 1, argv + argc), out, err);
  } catch (const kt::FatalError& e) {
    err += std::string("ktinstall: ") + e.what() + "\n";
    // A fatal error without a code must not exit with 0, which means success.
    code = e.code() ? e.code() : 1;
  }
  // Printed after the catch, so lines gathered before a fatal error still appear.
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return code;
}
