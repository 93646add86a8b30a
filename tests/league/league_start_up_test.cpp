// CORVA's start-up as its main runs it: the Install Data Disk dialog
// recognises a season source afterwards.

#include <gtest/gtest.h>

#include "league/league_units.h"
#include "tests/framework/install_dialog_probe.h"

namespace kt {
namespace {

using LeagueInstallSourceTest = test::InstallSourceTest;

TEST_F(LeagueInstallSourceTest, AfterTheProgramsStartUpTheDialogRecognisesAGeneratedSource) {
  LeagueUnitsInit();
  EXPECT_EQ(StatusShownFor(Source()), " Installable");
}

}  // namespace
}  // namespace kt
