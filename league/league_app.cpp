/*
 * Turns the command line into play settings and hands them to the main window. The constructor
 * stores playDays and playManual, and InitMainWindow reads them when it builds the window, so they
 * must be set before it runs; manual play wins when both are given. GetExcludeList stores a
 * default list when it finds none.
 */
#include "league/league_app.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>

#include "data/ini_settings.h"
#include "league/league_main_window.h"
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"

namespace kt {

TLeagueApp::TLeagueApp(int& argc, char** argv) : TGuardedApplication("CORVA", argc, argv) {
  playDays = PlayDaysArgument(argc, argv);
  playManual = PlayManualArgument(argc, argv);
  // Without a user nobody would close a box.
  if (playDays > 0 || playManual) SetMessageBoxHandler(&TQtMessageBox::Unattended);
}

TLeagueApp::TLeagueApp() : TGuardedApplication("CORVA") {}

void TLeagueApp::InitMainWindow() {
  if (!CheckNotRunning("KTPennwick", "Pennwick")) return;
  auto window = std::make_unique<TLeagueMainWindow>();
  if (playManual)
    window->SetManualPlay();
  else
    window->SetAutoPlay(playDays);
  SetMainWindow(std::move(window));
}

bool TLeagueApp::ProcessAppMsg(TMessage& msg) { return ProcessAccels(msg) || ProcessDlgMsg(msg); }

std::optional<TExcludeList> TLeagueApp::GetExcludeList() {
  std::optional<TExcludeList> list = ReadExcludeList(ini::kPennwick);
  if (list) return list;
  TExcludeList fresh{"KTPennwick", "KTDraft"};
  WriteExcludeList(ini::kPennwick, &fresh);
  return fresh;
}

int PlayDaysArgument(int argc, char** argv) {
  // The loop stops one short of the end because the option needs a value after it. "7x" gives 7;
  // "-3" and "abc" give 0.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--play-days") == 0) return std::max(0, std::atoi(argv[i + 1]));
  return 0;
}

bool PlayManualArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--play-manual") == 0) return true;
  return false;
}

}  // namespace kt
