// BRAVELTO's main window as its start-up makes it and its exit saves it.

#include <memory>

#include <gtest/gtest.h>

#include "draft/draft_app.h"
#include "tests/support/placement_round_trip.h"
#include "tests/support/print_font_at_start.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using DraftStartUpTest = test::TempDirTest;

TEST_F(DraftStartUpTest, MainWindowPlacementRoundTripsThroughStartAndExit) {
  DraftUnitInit();
  test::ExpectPlacementRoundTrips(ini::kDraft, [] { return std::make_unique<TDraftApp>(); });
}

TEST_F(DraftStartUpTest, PrintFontIsMeasuredOnlyWhenFirstAskedFor) {
  DraftUnitInit();
  test::ExpectPrintFontMeasuredOnlyWhenAsked(ini::kDraft, [] { return std::make_unique<TDraftApp>(); });
}

}  // namespace
}  // namespace kt
