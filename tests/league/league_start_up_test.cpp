// CORVA's start-up as its main runs it: the Install Data Disk dialog
// recognises a season source afterwards, and the main window's placement
// comes back from an exit unchanged.

#include <memory>

#include <gtest/gtest.h>

#include "league/league_app.h"
#include "league/league_units.h"
#include "tests/framework/install_dialog_probe.h"
#include "tests/support/placement_round_trip.h"
#include "tests/support/print_font_at_start.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using LeagueInstallSourceTest = test::InstallSourceTest;

TEST_F(LeagueInstallSourceTest, AfterTheProgramsStartUpTheDialogRecognisesAGeneratedSource) {
  LeagueUnitsInit();
  EXPECT_EQ(StatusShownFor(Source()), " Installable");
}

using LeagueStartUpTest = test::TempDirTest;

TEST_F(LeagueStartUpTest, MainWindowPlacementRoundTripsThroughStartAndExit) {
  LeagueUnitsInit();
  test::ExpectPlacementRoundTrips(ini::kPennwick, [] { return std::make_unique<TLeagueApp>(); });
}

TEST_F(LeagueStartUpTest, PrintFontIsMeasuredOnlyWhenFirstAskedFor) {
  LeagueUnitsInit();
  test::ExpectPrintFontMeasuredOnlyWhenAsked(ini::kPennwick,
                                             [] { return std::make_unique<TLeagueApp>(); });
}

}  // namespace
}  // namespace kt
