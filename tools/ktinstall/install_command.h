#pragma once
// The command ktinstall:
//
//   ktinstall --source DIR [--name NAME] [--title TITLE] [--install-path DIR]
//
// installs the data-disk source in DIR into the install directory of the
// settings in KT_BB.INI, as the Install Data Disk dialog does. A new disk is
// named NAME ("U-" and one to six letters or digits; default "U-" and the
// first six characters of DIR's name) and titled TITLE (default "<year>
// Season"), both checked as the dialog checks them; a registered disk keeps
// the name and title of its entry. With --install-path, COMMON's
// InstallPath is set first when it is missing. A disk that is installed
// already is left as it is.

#include <string>
#include <vector>

namespace kt {

// Runs the command on `args` (without the program name), writing what it
// prints as lines to `out` and `err`. Answers the exit code: 0 installed or
// installed already, 1 refused, 2 a usage error.
// REQUIRES: the model units are set up (ModelUnitsInit).
int RunInstallCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace kt
