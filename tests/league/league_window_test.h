#pragma once
// The league program's main window offscreen on the playable league, with a
// script client for DDE and the enabling answer of one command.

#include <memory>
#include <string>

#include "league/league_app.h"
#include "league/league_main_window.h"
#include "tests/league/dde_script_client.h"
#include "tests/league/playable_league.h"
#include "tests/support/qt_test_util.h"

namespace kt::test {

class LeagueWindowTest : public PlayableLeagueTest {
 protected:
  void SetUp() override {
    PlayableLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    Reload();
    app_ = std::make_unique<TLeagueApp>();
  }
  void TearDown() override {
    client_.Kill();
    ProcessEvents();
    window_.reset();
    app_.reset();
    PlayableLeagueTest::TearDown();
  }
  void Open() {
    window_ = std::make_unique<TLeagueMainWindow>();
    ASSERT_TRUE(window_->Create());
    window_->Show(SW_SHOWNORMAL);
    window_->MoveWindow(0, 0, 1100, 700);
    ProcessEvents();
  }
  bool Enabled(int command) {
    std::string text;
    int check = 0;
    bool wanted = false;
    return window_->UpdateMenuState(command, text, 63, check, wanted);
  }

  std::unique_ptr<TLeagueApp> app_;
  std::unique_ptr<TLeagueMainWindow> window_;
  TScriptClient client_;
};

}  // namespace kt::test
