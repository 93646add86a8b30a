#include "draft/halvic_window.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "draft/progress_window.h"
#include "tests/draft/lineup_window_test_util.h"

namespace kt {
namespace {

using HalvicWindowTest = test::LineupWindowTest;

TEST_F(HalvicWindowTest, TheOptimizerRatesAndSavesBattingOrders) {
  TLineupEdit* w = Open();
  FillNine(w);
  w->SendCommand(cm_HalvicOptimizer);
  test::ProcessEvents();
  THalvicWindow* h = Child<THalvicWindow>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetCaption(), Disk()->DirName() + " - Boston Halvic Optimizer");
  EXPECT_TRUE(h->Ready());
  EXPECT_EQ(h->Rows(), 9);
  EXPECT_TRUE(h->Calc().At(9).frozen);  // the pitcher batting ninth
  EXPECT_FALSE(h->Calc().At(1).frozen);
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_FALSE(h->UpdateMenuState(cm_SaveOrder + 1, text, 63, check, wanted));

  // Swapping two batters rates the order again at once.
  h->SelectPlace(1);
  h->SwapWithSlot(2);
  double r = 0;
  for (int i = 1; i <= 9; ++i) r += h->Calc().Scores()[i][i];
  EXPECT_DOUBLE_EQ(h->Calc().CurrentRating(), r);
  EXPECT_EQ(h->Calc().At(1).player->Number(), 2);

  ClearMessageBoxes();
  h->SendCommand(cm_Optimize);
  test::ProcessEvents();
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages().back().caption, "RESULTS");
  EXPECT_EQ(ShownMessages().back().text.substr(0, 35), "Potential Batting Orders   :  40320");
  ASSERT_NE(h->BestOrder(1), nullptr);
  EXPECT_TRUE(h->UpdateMenuState(cm_SaveOrder + 1, text, 63, check, wanted));
  EXPECT_EQ(text.substr(0, 14), "&1 First Best\t");
  if (h->Calc().BestRatings()[0] > 0) {
    EXPECT_EQ(h->BestOrder(1)->Count(), 9);
    EXPECT_EQ(h->BestOrder(1)->At(8)->player->Number(), 7);  // frozen
  }

  test::AnswerInput({"Best"});
  h->SendCommand(cm_SaveOrder + 1);
  test::ProcessEvents();
  TLineup* best = team->Lineups()->LineupOf("Best");
  ASSERT_NE(best, nullptr);
  if (h->Calc().BestRatings()[0] > 0) EXPECT_EQ(best->Slot(9).player, 7);
  EXPECT_EQ(w->LineupsList()->GetCount(), team->Lineups()->Count());

  // Dropping one of its batters closes the window.
  PlayerTeamMessage m{team, Disk()->PlayerByNumber(3)};
  frame->BroadcastToChildren(wm_RosterChanged, rcDropped, ToLParam(&m));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<THalvicWindow>(), 0);
}

// A close asked for while a calculation runs (the window manager's close,
// which the progress window's look at the queue lets through) asks to cancel;
// the window stays until the command that runs the calculation is done with
// it, and closes then. The command runs in the message loop, as in the
// program, and the loop ends when the window is gone.
struct CloseCase {
  const char* name;
  bool markov;     // the lineup editor's Markov calculation, else the optimizer's search
  bool closeMain;  // the main window, else the calculating window
  int answer;      // to the question whether to stop the calculation
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseDuringCalculationTest : public test::LineupWindowTest,
                                   public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringCalculationTest, TheWindowClosesOnceTheCalculationEnds) {
  const CloseCase& c = GetParam();
  TLineupEdit* editor = Open();
  FillNine(editor);
  test::AnswerInput({"Regular"});
  editor->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();
  TDataChildWindow* calculating = editor;
  if (!c.markov) {
    editor->SendCommand(cm_HalvicOptimizer);
    test::ProcessEvents();
    calculating = Child<THalvicWindow>();
    ASSERT_NE(calculating, nullptr);
  }
  QPointer<QWidget> closed = c.closeMain ? frame->FrameWidget() : calculating->FrameWidget();
  QPointer<QWidget> calculatingWidget = calculating->FrameWidget();
  ClearMessageBoxes();
  SetNextAnswer(c.answer);
  bool aliveAfterCommand = false, shuttingDown = true, stopped = false;
  QTimer::singleShot(0, [&] {
    // Runs at the progress window's first look at the queue.
    QTimer::singleShot(0, closed.data(), [closed] { closed->close(); });
    calculating->SendCommand(c.markov ? cm_MarkovCalculation : cm_Optimize);
    aliveAfterCommand = !calculatingWidget.isNull();
    if (!aliveAfterCommand) return;
    shuttingDown = calculating->IsShuttingDown();
    stopped = c.markov ? !editor->CurrentLineup()->HasRating()
                       : static_cast<THalvicWindow*>(calculating)->BestOrder(1) == nullptr;
  });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (closed.isNull()) QCoreApplication::exit(0);
  });
  watch.start(5);
  QTimer::singleShot(5000, &watch, [] { QCoreApplication::exit(1); });
  const int loop = QApplication::exec();
  watch.stop();
  test::ProcessEvents();  // the closed windows go
  if (c.closeMain) frame = nullptr;

  EXPECT_TRUE(aliveAfterCommand) << "destroyed while the calculation ran";
  EXPECT_FALSE(shuttingDown);
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages()[0].text, c.markov ? "Cancel Markov Calculation ?" : "Exit Halvic Calculation ?");
  EXPECT_EQ(stopped, c.answer == idYes);
  EXPECT_EQ(loop, 0) << "the close was not done after the calculation";
  EXPECT_TRUE(closed.isNull());
  EXPECT_TRUE(calculatingWidget.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDuringCalculationTest,
    ::testing::Values(CloseCase{"OptimizerWindowStopped", false, false, idYes},
                      CloseCase{"MainWindowDuringTheSearchGoingOn", false, true, idNo},
                      CloseCase{"LineupEditorDuringMarkovStopped", true, false, idYes},
                      CloseCase{"MainWindowDuringMarkovGoingOn", true, true, idNo}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kt
