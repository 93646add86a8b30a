// The main window's preferences and the exclusion list in section DRAFT.

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "draft/draft_app.h"
#include "draft/draft_preferences.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// Checks what the draft program writes to its DRAFT section: the window preferences, and the
// exclusion list that GetExcludeList stores when the key is missing. The tests read the keys back
// through the ini functions.
class DraftPreferencesTest : public test::TempDirTest {};

TEST_F(DraftPreferencesTest, WithSaveOnExitOffOnlyThatKeyIsWritten) {
  TWindowPreferences prefs;
  prefs.saveOnExit = false;
  prefs.arrangement = waTiled;
  SaveDraftPreferences(prefs, {1, 2, 3, 4});
  EXPECT_EQ(ReadIniString(ini::kDraft, ini::kSaveOnExit, ""), "Off");
  // The default "none" comes back only if the key is absent, which tells a key never written from
  // one holding a value.
  EXPECT_EQ(ReadIniString(ini::kDraft, ini::kReportDisplay, "none"), "none");
  EXPECT_EQ(ReadIniString(ini::kDraft, ini::kOrgX, "none"), "none");
  prefs.saveOnExit = true;
  SaveDraftPreferences(prefs, {1, 2, 3, 4});
  EXPECT_EQ(ReadIniInt(ini::kDraft, ini::kReportDisplay, 0), 3);
  EXPECT_EQ(ReadIniInt(ini::kDraft, ini::kHeight, 0), 4);
}

TEST_F(DraftPreferencesTest, MissingExcludeListIsWrittenWithTheTwoClasses) {
  TDraftApp app;
  auto list = app.GetExcludeList();
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (TExcludeList{"KTPennwick", "KTDraft"}));
  EXPECT_EQ(ReadIniString(ini::kDraft, ini::kExcludeList, ""), "KTPennwick,KTDraft");
}

}  // namespace
}  // namespace kt
