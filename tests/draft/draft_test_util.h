#pragma once
// The draft program's window tests: a fresh settings directory with a data
// disk of generated players, the draft units started, a main window made
// and shown offscreen, and helpers that answer the modal dialogs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "draft/draft_app.h"
#include "draft/draft_main_window.h"
#include "platform/message_box.h"
#include "tests/framework/framework_test_util.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt::test {

// Clicks the dialog's button `id`.
inline void ClickButton(QWidget* dlg, int id) {
  if (auto* b = Find<QPushButton>(dlg, id)) b->click();
}

// Fills the input dialog's edits (110, 120, 130) and presses OK.
inline void AnswerInput(std::vector<std::string> texts) {
  WhenDialogOpens([texts](QDialog* dlg) {
    const int ids[] = {110, 120, 130};
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (auto* e = Find<QLineEdit>(dlg, ids[i])) e->setText(QString::fromStdString(texts[i]));
    ClickButton(dlg, 1);
  });
}

class DraftWindowTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    DraftUnitInit();
    FreeDataDisks();
    disk_ = std::make_unique<DiskFixture>(dir() / "install");
    disk_->WritePlayers(GeneratedSquad(PlayerCount()));
    ClearMessageBoxes();
    app_ = std::make_unique<TDraftApp>();
    MakeFrame();
  }
  void TearDown() override {
    CloseFrame();
    app_.reset();
    disk_.reset();
    ClearMessageBoxes();
    TempDirTest::TearDown();
  }
  virtual int PlayerCount() const { return 120; }

  void MakeFrame() {
    auto made = std::make_unique<TDraftMainWindow>("Selvane");
    frame = made.get();
    app_->SetMainWindow(std::move(made));
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 1000, 700);
    ProcessEvents();
  }
  void CloseFrame() {
    if (frame) app_->ReleaseWindow(frame).reset();
    frame = nullptr;
    ProcessEvents();
  }
  // A new program run: windows and loaded disks gone, everything read again.
  void Restart() {
    CloseFrame();
    FreeDataDisks();
    MakeFrame();
  }
  TDataDisk* Disk() { return DataDisks()->Search(disk_->Number()); }

  void Command(int id) {
    frame->SendCommand(id);
    ProcessEvents();
  }
  template <class W>
  W* Child() const {
    for (TWindow* c : frame->Children())
      if (auto* w = dynamic_cast<W*>(c); w && !w->IsShuttingDown()) return w;
    return nullptr;
  }
  template <class W>
  int ChildCount() const {
    int n = 0;
    for (TWindow* c : frame->Children())
      if (auto* w = dynamic_cast<W*>(c); w && !w->IsShuttingDown()) ++n;
    return n;
  }

  std::unique_ptr<DiskFixture> disk_;
  std::unique_ptr<TDraftApp> app_;
  TDraftMainWindow* frame = nullptr;  // the application's main window
};

}  // namespace kt::test
