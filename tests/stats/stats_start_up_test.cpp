// TALLIVEN's start-up as its main runs it: the Install Data Disk dialog
// recognises a season source afterwards.

#include <gtest/gtest.h>

#include "stats/stats_units.h"
#include "tests/framework/install_dialog_probe.h"

namespace kt {
namespace {

using StatsInstallSourceTest = test::InstallSourceTest;

TEST_F(StatsInstallSourceTest, AfterTheProgramsStartUpTheDialogRecognisesAGeneratedSource) {
  StatsUnitsInit();
  EXPECT_EQ(StatusShownFor(Source()), " Installable");
}

}  // namespace
}  // namespace kt
