// Pictures of the statistics program's windows and dialogs over a played
// season, for looking at them (only with KT_SCREENSHOT_DIR set; the test is
// skipped otherwise).

#include <cstdlib>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "framework/framework_messages.h"
#include "platform/qt/application.h"
#include "stats/leader_board_dialog.h"
#include "stats/model/report_params.h"
#include "stats/stats_main_window.h"
#include "tests/framework/framework_test_util.h"
#include "tests/stats/played_season.h"

namespace kt {
namespace {

// Drives the frame through its window messages and menu commands and saves PNG grabs of it and of
// two dialogs. No picture is compared with anything; what is asserted is that the frame can be
// created. The answer to a dialog is queued with WhenDialogOpens before the call that opens it,
// since the callback's button click is what ends the dialog.
class StatsScreenshotTest : public test::PlayedSeasonTest {};

TEST_F(StatsScreenshotTest, FrameReportsAndDialogs) {
  const char* out = std::getenv("KT_SCREENSHOT_DIR");
  // GTEST_SKIP returns from the test body, so the string below is never built from a null pointer.
  if (!out) GTEST_SKIP() << "KT_SCREENSHOT_DIR not set";
  const std::string dir = out;
  TApplication app("TALLIVEN");
  auto owned = std::make_unique<TStatsMainWindow>();
  // The raw pointer is taken before the frame moves into the application, which owns it for the
  // rest of the test.
  TStatsMainWindow* frame = owned.get();
  app.SetMainWindow(std::move(owned));
  ASSERT_TRUE(frame->Create());
  frame->Show(SW_SHOWNORMAL);
  test::ProcessEvents();
  auto shot = [&](const char* name) {
    // Pending events run first, so that outstanding layout and painting are in the picture.
    test::ProcessEvents();
    frame->FrameWidget()->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
  };
  shot("talliven-main");
  frame->SendMessage(wm_StatusSubject, 0, ToLParam(static_cast<const TObject*>(Org())));
  // Reports > Organization > Standard Reports: the dialog, then standings
  // and batting leaders shown.
  test::WhenDialogOpens([&](QDialog* q) {
    for (int box : {201, 209}) test::Find<QCheckBox>(q, box)->setChecked(true);
    test::ProcessEvents();
    // Grabbed between the ticks and the click: the picture shows both boxes ticked, and the click
    // then closes the dialog.
    q->grab().save(QString::fromStdString(dir + "/talliven-report-selection.png"));
    test::Find<QPushButton>(q, 1)->click();
  });
  frame->SendCommand(200);
  test::ProcessEvents();
  shot("talliven-reports");
  TLeaderBoardParams params;
  test::WhenDialogOpens([&](QDialog* q) {
    test::ProcessEvents();
    q->grab().save(QString::fromStdString(dir + "/talliven-leader-board.png"));
    test::Find<QPushButton>(q, 2)->click();
  });
  TLeaderBoardDialog dialog(frame, TDialogPlace{}, &params, false, "TALLIVEN");
  dialog.Execute();
}

}  // namespace
}  // namespace kt
