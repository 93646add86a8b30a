#pragma once
// Help by context. No help files ship with the suite: a help file is opened
// only when a help viewer is configured (environment variable KT_HELP_VIEWER,
// a program started as "<viewer> <help file> <command> [<context>]") and the
// file exists; otherwise a message box says that the help file was not found.

#include <string>

namespace kt {

class TWindow;

enum class THelpCommand { context, index, helpOnHelp, quit };

// Opens `helpFile` (a path) at `context`. Answers whether a viewer was started.
bool WinHelp(TWindow* owner, const std::string& helpFile, THelpCommand command,
             unsigned long context = 0);

}  // namespace kt
