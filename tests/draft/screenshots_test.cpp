// Pictures of the draft windows for looking at them (only with
// KT_SCREENSHOT_DIR set; the test is skipped otherwise).

#include <cstdlib>

#include <QPixmap>

#include "data/division.h"
#include "data/league.h"
#include "data/team.h"
#include "draft/organization_window.h"
#include "draft/player_list_edit.h"
#include "draft/team_roster_window.h"
#include "tests/draft/draft_test_util.h"

namespace kt {
namespace {

// Adds nothing to the base fixture, which supplies the frame, the disk and the command helpers;
// the separate name lets the pictures be run by a filter.
class ScreenshotTest : public test::DraftWindowTest {};

// Builds a small organization, then opens its windows one after another without closing any, so
// later pictures also contain the earlier windows.
TEST_F(ScreenshotTest, DraftWindows) {
  const char* out = std::getenv("KT_SCREENSHOT_DIR");
  if (!out) GTEST_SKIP() << "KT_SCREENSHOT_DIR not set";
  TOrganization* org = Disk()->NewOrganization("Draft League", "DL");
  TLeague* al = org->AddLeague("American", "", "AL");
  auto* east = org->AddDivision(al, "East", "", "E");
  TTeam* boston = org->AddTeam(east, "Sox", "Boston", "BOS");
  org->AddTeam(east, "Knights", "New York", "NYK");
  TLeague* nl = org->AddLeague("National", "", "NL");
  org->AddTeam(nl, "Cubs", "Chicago", "CHI");
  for (int n = 1; n <= 20; ++n) boston->AddPlayer(Disk()->PlayerByNumber(static_cast<std::uint16_t>(n)));
  boston->SetWonLost(10, 5);
  // Pending events run first, so the layout and painting caused by the last message are done
  // before the frame is grabbed.
  auto shot = [&](const char* name) {
    test::ProcessEvents();
    frame->FrameWidget()->grab().save(QString("%1/%2.png").arg(out, name));
  };
  frame->SendMessage(wm_OpenDataDisk, 0, ToLParam(Disk()));
  shot("1_datadisk");
  frame->SendMessage(wm_OpenOrganization, 0, ToLParam(org));
  shot("2_organization");
  frame->SendMessage(wm_ViewPlayers, 0, ToLParam(org));
  shot("3_viewplayers");
  frame->SendMessage(wm_OpenTeamRoster, 0, ToLParam(boston));
  shot("4_roster");
  Command(cm_Tile);
  shot("5_tiled");
  // Has to be called before the command that opens the dialog, since the command does not return
  // while the dialog is up. The inner lambda runs after this one has returned, so it copies out
  // and name instead of referring to them.
  auto dialogShot = [&](const char* name) {
    test::WhenDialogOpens([out, name](QDialog* dlg) {
      test::ProcessEvents();
      dlg->grab().save(QString("%1/%2.png").arg(out, name));
      test::ClickButton(dlg, 2);
    });
  };
  auto* players = Child<TPlayerListEdit>();
  dialogShot("6_search");
  players->SendCommand(cm_NewList);
  dialogShot("7_copy");
  players->SendCommand(cm_CopyOrganization);
  test::ProcessEvents();
}

// The installed sample season (KT_SAMPLE_WINDIR: its settings directory).
TEST_F(ScreenshotTest, SampleSeason) {
  const char* out = std::getenv("KT_SCREENSHOT_DIR");
  const char* sample = std::getenv("KT_SAMPLE_WINDIR");
  if (!out || !sample) GTEST_SKIP() << "KT_SCREENSHOT_DIR or KT_SAMPLE_WINDIR not set";
  // Must come before Restart, which brings the program up again on the directory named here; the 1
  // replaces a value already set.
  setenv("KT_WINDIR", sample, 1);
  Restart();
  // The counts are asserted before At(0) and At(Count() - 1), which need at least one entry.
  ASSERT_GT(DataDisks()->Count(), 0);
  TDataDisk* disk = DataDisks()->At(0);
  ASSERT_GT(disk->Organizations()->Count(), 0);
  // The last organization: the played copy when there is one.
  TOrganization* org = disk->Organizations()->At(disk->Organizations()->Count() - 1);
  auto teams = org->ListOf(ntTeam);
  ASSERT_TRUE(teams);
  auto shot = [&](const char* name) {
    test::ProcessEvents();
    frame->FrameWidget()->grab().save(QString("%1/%2.png").arg(out, name));
  };
  frame->SendMessage(wm_OpenDataDisk, 0, ToLParam(disk));
  frame->SendMessage(wm_OpenOrganization, 0, ToLParam(org));
  shot("s1_organization");
  frame->SendMessage(wm_ViewPlayers, 0, ToLParam(org));
  // Sorted before the picture, so the list is shown in sorted order.
  Child<TPlayerListEdit>()->SendCommand(cm_SortFirst);
  shot("s2_viewplayers");
  frame->SendMessage(wm_OpenTeamRoster, 0, ToLParam(teams->At(0)));
  shot("s3_roster");
  Command(cm_Cascade);
  shot("s4_cascaded");
  CloseFrame();  // nothing of the sample is changed or saved
}

}  // namespace
}  // namespace kt
