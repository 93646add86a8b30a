/*
 * Checks the two progress windows and the cancelling of a search through them. Mouse and key input
 * is posted to the Qt queue and stays there until the next Update, so a passing case shows that
 * Update itself fetches waiting input and returns whether cancelling was asked for. The last test
 * lets a real calculation call the counter and follows the click through the question box to the
 * stopped search.
 */
#include "draft/progress_window.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "draft/model/halvic_calc.h"
#include "draft/model/markov_calc.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "tests/draft/model/calc_test_support.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

class ProgressWindowTest : public ::testing::Test {
 protected:
  // The poll interval is static and outlives a test, so TearDown puts 40 back for whatever runs
  // next.
  void SetUp() override { TProgressWindow::SetPollMs(0); }
  void TearDown() override { TProgressWindow::SetPollMs(40); }

  // The queue owns a posted event and deletes it after delivery. A press is posted without a
  // release, so the window has to react to the press alone.
  static void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                   QPointF(5, 5), button, button, Qt::NoModifier));
  }
  static void Key(QWidget* w, int key) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  }
};

// The shown count moves in tens: 1 and 9 leave "0", 10 shows "10", and 17 still shows "10".
TEST_F(ProgressWindowTest, TheHalvicCountShowsTheLastTenthStep) {
  THalvicCounter w(nullptr);
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.FrameWidget()->windowTitle().toStdString(), "Halvic Calculation");
  EXPECT_EQ(w.CountText()->GetText(), "0");
  for (int count : {1, 9}) EXPECT_FALSE(w.Update(count));
  EXPECT_EQ(w.CountText()->GetText(), "0");
  w.Update(10);
  w.Update(17);
  EXPECT_EQ(w.CountText()->GetText(), "10");
}

TEST_F(ProgressWindowTest, OnlyCancelOrTheCKeyAsksToCancel) {
  struct Case {
    const char* what;
    std::function<void(THalvicCounter&)> input;
    // What the first Update after the input must return.
    bool cancel;
  };
  const Case cases[] = {
      {"left click on Cancel", [](THalvicCounter& w) { Press(w.CancelButton()->Widget()); }, true},
      {"right click on Cancel",
       [](THalvicCounter& w) { Press(w.CancelButton()->Widget(), Qt::RightButton); }, false},
      {"click on the count", [](THalvicCounter& w) { Press(w.CountText()->Widget()); }, false},
      {"C key", [](THalvicCounter& w) { Key(w.Widget(), Qt::Key_C); }, true},
      {"another key", [](THalvicCounter& w) { Key(w.Widget(), Qt::Key_X); }, false},
      {"nothing", [](THalvicCounter&) {}, false},
  };
  for (const Case& c : cases) {
    // A fresh window for each case keeps a request left by one input from reaching the next.
    THalvicCounter w(nullptr);
    ASSERT_TRUE(w.Create());
    c.input(w);
    EXPECT_EQ(w.Update(1), c.cancel) << c.what;
    EXPECT_FALSE(w.Update(2)) << c.what << ": the request is taken once";
  }
}

TEST_F(ProgressWindowTest, TheMarkovBarGrowsThreePixelsAStep) {
  TMarkovCounter w(nullptr, "Primary");
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.FrameWidget()->windowTitle().toStdString(), "Markov Calculation");
  // Measured before the first Update, so BarRect is the whole track and not the filled part. The
  // count beside it is not held to tens: 33 shows as "33".
  EXPECT_EQ(w.BarRect().Width(), 300);
  EXPECT_EQ(w.BarRect().Height(), 20);
  w.Update(33);
  EXPECT_EQ(w.CountText()->GetText(), "33");
  EXPECT_EQ(w.Count(), 33);
}

// The bar lies between the centred title and the "Per Cent Done" line: it
// covers no text, so the red count never stands on the red bar.
TEST_F(ProgressWindowTest, TheMarkovBarCoversNoText) {
  TMarkovCounter w(nullptr, "Primary");
  ASSERT_TRUE(w.Create());
  w.Update(99);
  const TRect bar = w.BarRect();
  // Built from width and height, because QRect counts its right and bottom edges as inside the
  // rectangle.
  const QRect barRect(bar.left, bar.top, bar.Width(), bar.Height());
  int texts = 0;
  for (TWindow* child : w.Children()) {
    auto* text = dynamic_cast<TStatic*>(child);
    if (!text || !text->Widget()) continue;
    ++texts;
    auto* label = qobject_cast<QLabel*>(text->Widget());
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_FALSE(label->geometry().intersects(barRect));
    if (label->text().startsWith("Lineup: ")) {
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
  }
  // Keeps the loop from passing without having met a label.
  EXPECT_EQ(texts, 3);
  if (const char* out = std::getenv("KT_SCREENSHOT_DIR")) {
    test::ProcessEvents();
    w.FrameWidget()->grab().save(QString("%1/markov_progress.png").arg(out));
  }
}

TEST_F(ProgressWindowTest, ACancelClickDuringTheSearchAsksAndStops) {
  ClearMessageBoxes();
  SetNextAnswer(idYes);
  // Clicks as soon as the counter exists, before the first step, so the first look at the queue
  // finds the click and StepCount stays at 1. The cast holds because the owner is constructed with
  // halvic.
  struct ClickingOwner : TWindowCalcOwner {
    ClickingOwner() : TWindowCalcOwner(nullptr, halvic) {}
    std::unique_ptr<TProgressCounter> MakeCounter(std::string_view t) override {
      auto c = TWindowCalcOwner::MakeCounter(t);
      Press(static_cast<THalvicCounter*>(c.get())->CancelButton()->Widget());
      return c;
    }
  } owner;
  THalvicCalc calc(&owner);
  for (int s = 1; s <= 10; ++s) calc.Insert(std::make_unique<THalvicEntry>(nullptr, 0, false, s));
  calc.Optimize();
  EXPECT_TRUE(calc.Cancelled());
  EXPECT_EQ(calc.StepCount(), 1);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "Exit Halvic Calculation ?");
  ClearMessageBoxes();
}

}  // namespace
}  // namespace kt
