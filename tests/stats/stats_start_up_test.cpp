// TALLIVEN's start-up as its main runs it: the Install Data Disk dialog
// recognises a season source afterwards, and the main window's placement
// comes back from an exit unchanged.

#include <memory>

#include <gtest/gtest.h>

#include "platform/qt/application.h"
#include "stats/stats_main_window.h"
#include "stats/stats_units.h"
#include "tests/framework/install_dialog_probe.h"
#include "tests/support/placement_round_trip.h"
#include "tests/support/print_font_at_start.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using StatsInstallSourceTest = test::InstallSourceTest;

TEST_F(StatsInstallSourceTest, AfterTheProgramsStartUpTheDialogRecognisesAGeneratedSource) {
  StatsUnitsInit();
  EXPECT_EQ(StatusShownFor(Source()), " Installable");
}

// The application as the program's main makes it.
class TStatsApp : public TApplication {
 public:
  TStatsApp() : TApplication("TALLIVEN") {}
  void InitMainWindow() override {
    auto frame = std::make_unique<TStatsMainWindow>();
    if (frame->Preferences().startMaximized) nCmdShow = SW_SHOWMAXIMIZED;
    SetMainWindow(std::move(frame));
    LoadAccelerators("JQAcceleratorTable");
  }
};

using StatsStartUpTest = test::TempDirTest;

TEST_F(StatsStartUpTest, MainWindowPlacementRoundTripsThroughStartAndExit) {
  StatsUnitsInit();
  test::ExpectPlacementRoundTrips(kStatsSection, [] { return std::make_unique<TStatsApp>(); });
}

TEST_F(StatsStartUpTest, PrintFontIsMeasuredOnlyWhenFirstAskedFor) {
  StatsUnitsInit();
  test::ExpectPrintFontMeasuredOnlyWhenAsked(kStatsSection, [] { return std::make_unique<TStatsApp>(); });
}

}  // namespace
}  // namespace kt
