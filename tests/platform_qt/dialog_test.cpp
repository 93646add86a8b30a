/*
 * Drives dialogs built from templates as a user would and checks what they return and what they
 * copy to and from the caller's record. Execute blocks until the dialog ends, so the user's
 * actions are queued beforehand and run inside its modal loop. The record fills the controls at
 * the start and is written back on OK, while the other ways of ending leave it as it was. The last
 * test covers list rows that the parent window measures and paints.
 */
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/dialog.h"
#include "platform/qt/qt_dc.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

// Runs `act` on the modal dialog once it is up (as the user would).
void WhenDialogOpens(std::function<void(QDialog*)> act) {
  // Must be called before Execute: the zero timer waits for an event loop, and the one that serves
  // it is the dialog's own. The action is copied into the timer, so a temporary may be passed.
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

template <class W>
W* Find(QDialog* dlg, int id) {
  // Controls carry their template id in the object name, 111 being id111. A wrong id or widget
  // type gives null as well as a failed expectation.
  auto* w = dlg->findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

// Entries are matched to controls by position, not by id, so their order and types must follow the
// template: edit 111, checks 120 and 121, radios 131 and 132, list 140, combo 150, and a text. The
// list holds its items and the selected indexes, the combo its items and the current text.
TTransferRecord SampleRecord() {
  return {std::string("Pennwick"), BF_CHECKED, BF_GRAYED, BF_UNCHECKED, BF_CHECKED,
          TListBoxData{{"Alpha", "Beta", "Gamma"}, {0, 2}},
          TComboBoxData{{"Day", "Night"}, "Night"},
          std::string("Shown")};
}

TEST(DialogTransfer, RecordRoundTripsThroughTheControlsInTemplateOrder) {
  TWindow owner(nullptr, "Owner");
  ASSERT_TRUE(owner.Create());
  TDialog dialog(&owner, "TESTDIALOG");
  TTransferRecord record = SampleRecord();
  // The dialog keeps a pointer, so the record must live until Execute has returned.
  dialog.TransferBuffer = &record;
  std::vector<std::string> seen;
  WhenDialogOpens([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Test Dialog");
    seen.push_back(Find<QLineEdit>(dlg, 111)->text().toStdString());
    seen.push_back(Find<QCheckBox>(dlg, 121)->checkState() == Qt::PartiallyChecked ? "grayed" : "?");
    seen.push_back(Find<QRadioButton>(dlg, 132)->isChecked() ? "right" : "?");
    seen.push_back(std::to_string(Find<QListWidget>(dlg, 140)->selectedItems().size()));
    seen.push_back(Find<QComboBox>(dlg, 150)->currentText().toStdString());
    Find<QLineEdit>(dlg, 111)->setText("Selvane Draft League");  // longer than maxlen=10
    Find<QCheckBox>(dlg, 120)->click();
    Find<QRadioButton>(dlg, 131)->click();
    Find<QListWidget>(dlg, 140)->item(1)->setSelected(true);
    Find<QComboBox>(dlg, 150)->setCurrentIndex(0);
    // Button 1 is OK. The controls' state is taken over now, so each change above has to come
    // before this click.
    Find<QPushButton>(dlg, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Pennwick", "grayed", "right", "2", "Night"}));
  ASSERT_EQ(record.size(), 8u);
  // The 20 characters typed were cut to the limit of 10.
  EXPECT_EQ(std::get<std::string>(record[0]), "Selvane Dr");
  EXPECT_EQ(std::get<int>(record[1]), BF_UNCHECKED);
  EXPECT_EQ(std::get<int>(record[2]), BF_GRAYED);
  EXPECT_EQ(std::get<int>(record[3]), BF_CHECKED);
  // Choosing radio 131 cleared 132 without a click on it, since the two belong to one group.
  EXPECT_EQ(std::get<int>(record[4]), BF_UNCHECKED);
  // Beta was added to the selection already there, so the list allows several rows and reports
  // their indexes in ascending order.
  EXPECT_EQ(std::get<TListBoxData>(record[5]), (TListBoxData{{"Alpha", "Beta", "Gamma"}, {0, 1, 2}}));
  EXPECT_EQ(std::get<TComboBoxData>(record[6]), (TComboBoxData{{"Day", "Night"}, "Day"}));
  EXPECT_EQ(std::get<std::string>(record[7]), "Shown");
}

TEST(DialogTransfer, CancelAndEscapeLeaveTheRecordAlone) {
  struct Case {
    const char* name;
    std::function<void(QDialog*)> end;
  };
  const std::vector<Case> cases = {
      {"Cancel button", [](QDialog* d) { Find<QPushButton>(d, 2)->click(); }},
      {"Escape", [](QDialog* d) { test::PressKey(Find<QLineEdit>(d, 111), Qt::Key_Escape); }},
      {"close box", [](QDialog* d) { d->close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDialog dialog(nullptr, "TESTDIALOG");
    TTransferRecord record = SampleRecord();
    dialog.TransferBuffer = &record;
    WhenDialogOpens([&](QDialog* d) {
      // Changes a control first, so that a transfer made by mistake would show in the record.
      Find<QLineEdit>(d, 111)->setText("Changed");
      c.end(d);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(std::get<std::string>(record[0]), "Pennwick");
  }
}

// A dialog whose CanClose refuses an empty name keeps running.
class TNameDialog : public TDialog {
 public:
  TNameDialog() : TDialog(nullptr, "TESTDIALOG") { name = Bind<TEdit>(111, 10); }
  // Asked on each OK. A false result stops the dialog from ending, and the counter lets the test
  // see that both clicks came through here.
  bool CanClose() override {
    ++asked;
    return !name->GetText().empty();
  }
  TEdit* name;
  int asked = 0;
};

TEST(DialogTransfer, RefusedOkKeepsTheDialogOpen) {
  TNameDialog dialog;
  bool openAfterRefusal = false;
  WhenDialogOpens([&](QDialog* d) {
    Find<QPushButton>(d, 1)->click();
    // The click is handled before it returns, so the refusal has already happened and visibility
    // can be read at once.
    openAfterRefusal = d->isVisible();
    Find<QLineEdit>(d, 111)->setText("Corva");
    Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(dialog.asked, 2);
}

// A dialog keeps its template's size: the window manager gets no sizing
// frame (nor, where it follows the hints, a maximise box) for it.
TEST(DialogFrame, TheSizeOfTheTemplateIsFixed) {
  TDialog dialog(nullptr, "TESTDIALOG");
  QSize min, max, shown;
  WhenDialogOpens([&](QDialog* dlg) {
    min = dlg->minimumSize();
    max = dlg->maximumSize();
    shown = dlg->size();
    Find<QPushButton>(dlg, 2)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_FALSE(shown.isEmpty());
  // Equal minimum and maximum sizes are what makes the dialog fixed; the check for an empty size
  // keeps three zero sizes from passing.
  EXPECT_EQ(min, shown);
  EXPECT_EQ(max, shown);
}

TEST(DialogTransfer, MissingTemplateDoesNotRun) {
  TDialog dialog(nullptr, "NOSUCHDIALOG");
  // The result differs from both IDOK and IDCANCEL, so a caller can tell a missing template from a
  // user's answer.
  EXPECT_EQ(dialog.Execute(), -1);
}

// Owner-drawn list rows are measured and drawn by the list's parent.
class TOwnerDrawWindow : public TWindow {
 public:
  TOwnerDrawWindow() : TWindow(nullptr, "Rows") {
    list = MakeChild<TListBox>(222, 0, 0, 300, 200);
    // The styles are set before the window is created. Sorting is switched off so that row numbers
    // follow the order in which items are added.
    list->Attr.style |= LBS_OWNERDRAWFIXED;
    list->Attr.style &= ~LBS_SORT;
    OnMessage(WM_MEASUREITEM, [this](TMessage& m) {
      m.LParamAs<TMeasureItemStruct>()->itemHeight = 23;
      ++measured;
    });
    OnMessage(WM_DRAWITEM, [this](TMessage& m) {
      auto* dis = m.LParamAs<TDrawItemStruct>();
      // The values are copied out because the structure belongs to the message being handled,
      // while the test looks at them later.
      drawn.push_back({dis->itemId, dis->itemData, (dis->itemState & ODS_SELECTED) != 0,
                       dis->rcItem.Height()});
      dis->dc->FillRect(dis->rcItem, RGB(255, 255, 192));
      dis->dc->TextOut(dis->rcItem.left, dis->rcItem.top, "row");
    });
  }
  struct Drawn {
    int row;
    std::intptr_t data;
    bool selected;
    int height;
  };
  TListBox* list;
  int measured = 0;
  std::vector<Drawn> drawn;
};

TEST(OwnerDrawList, ParentMeasuresOnceAndDrawsEachRow) {
  TOwnerDrawWindow w;
  ASSERT_TRUE(w.Create());
  w.Show(SW_SHOWNORMAL);
  w.MoveWindow(0, 0, 320, 240);
  w.list->AddItemData(1001);
  w.list->AddItemData(1002);
  w.list->SetSelIndex(1);
  QWidget* viewport = w.list->listWidget()->viewport();
  viewport->repaint();
  test::ProcessEvents();
  // Painting may take several rounds of the event loop, and a row may be drawn more than once, so
  // the test waits for at least two drawings and does not expect an exact number.
  ASSERT_TRUE(test::WaitUntil([&] { return w.drawn.size() >= 2; }));
  // All rows share one height in this style, so a single question serves both.
  EXPECT_EQ(w.measured, 1);
  bool sawSelected = false, sawPlain = false;
  for (const auto& d : w.drawn) {
    EXPECT_EQ(d.height, 23);
    if (d.row == 1) {
      EXPECT_EQ(d.data, 1002);
      // Collected over all drawings, since row 1 may also have been painted without its selection.
      sawSelected = sawSelected || d.selected;
    } else {
      EXPECT_EQ(d.data, 1001);
      sawPlain = sawPlain || !d.selected;
    }
  }
  EXPECT_TRUE(sawSelected && sawPlain);
}

}  // namespace
}  // namespace kt
