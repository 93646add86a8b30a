/*
 * Checks message boxes both when the answer is set beforehand and when a real box is clicked. Show
 * returns only after the box is answered, so the click is queued first and runs inside the box's
 * own event loop. The preset answer and the record belong to the class and not to an object, which
 * is why each test clears them at its start.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/qt_message_box.h"

namespace kt {
namespace {

TEST(QtMessageBox, PreAnsweredBoxIsRecordedNotShown) {
  TQtMessageBox::Clear();
  TQtMessageBox::SetNextAnswer(idNo);
  EXPECT_EQ(TQtMessageBox::Show("Save it?", "Confirm", mbYesNoCancel | mbIconQuestion), idNo);
  ASSERT_EQ(TQtMessageBox::Shown().size(), 1u);
  EXPECT_EQ(TQtMessageBox::Shown()[0].caption, "Confirm");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtMessageBox, ButtonsOfTheFlagsAnswer) {
  struct Case {
    const char* name;
    unsigned flags;
    const char* click;
    int expected;
  };
  const std::vector<Case> cases = {
      {"Ok", mbOk, "Ok", idOk},
      {"Cancel of OkCancel", mbOkCancel, "Cancel", idCancel},
      {"No of YesNo", mbYesNo | mbIconExclamation, "No", idNo},
      {"Yes of YesNoCancel", mbYesNoCancel, "Yes", idYes},
      {"Cancel of YesNoCancel", mbYesNoCancel, "Cancel", idCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQtMessageBox::Clear();
    std::string text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text().toStdString();
      // The lookup goes by the widget's object name, not by its label, so the names used in the
      // table must stay set on the buttons.
      auto* button = box->findChild<QPushButton*>(c.click);
      ASSERT_NE(button, nullptr);
      button->click();
    });
    EXPECT_EQ(TQtMessageBox::Show("Report Not Printed!\rPage Size not defined", "Error", c.flags), c.expected);
    // The carriage return in the message must reach the box as a line feed.
    EXPECT_EQ(text, "Report Not Printed!\nPage Size not defined");
  }
}

}  // namespace
}  // namespace kt
