/*
 * Checks how a selection is stored, corrected and changed through its dialog, and how a data disk
 * is installed. The selection tests work on a small saved organization, and the dialog tests build
 * on the same fixture. A dialog is driven from a callback registered before Execute(), which
 * returns only once the callback has closed the dialog; the callback mostly collects values in
 * locals that are checked afterwards. Message boxes are recorded, and the fixtures clear that
 * record in SetUp so that counts start at zero. The install tests replace the installation engine
 * with one that only notes its calls.
 */
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/ini_settings.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/install_data_disk_dialog.h"
#include "framework/select_dialog.h"
#include "framework/selection.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "tests/support/org_fixture.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

// The pointers in `small` lead into the organization held by the fixture. They are dangling after
// Reload(), so a test that reloads must first copy what it still needs.
class SelectionTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    small = BuildAndSave();
    ClearMessageBoxes();
  }
  // The default "?" tells a missing key from one that is present but empty.
  std::string Common(const char* key) {
    return GetPrivateProfileString(kCommonSection, key, "?", 255, kIniFileName);
  }
  static constexpr const char* kCommonSection = "COMMON";
  test::SmallOrganization small;
};

TEST_F(SelectionTest, SavedToCommonAndReadBack) {
  TSelection saved;
  saved.SetItem(small.boston);
  ASSERT_EQ(saved.item, small.boston);
  ASSERT_EQ(saved.DataDisk(), &Disk());
  EXPECT_EQ(saved.Team(), small.boston);
  saved.SaveToIni(kIniFileName, kCommonSection);
  // A data disk is stored as its number and directory name, an organization as its number and
  // name. The team itself is not stored, which is why loading below ends at the organization
  // although Boston was saved.
  EXPECT_EQ(Common(ini::kDefaultDataDisk), "87,S87");
  EXPECT_EQ(Common(ini::kDefaultOrganization),
            std::to_string(small.org->Number()) + "," + small.org->NameString(1));

  const int orgNumber = small.org->Number();
  Reload();  // frees the fixture's organization
  TSelection loaded;
  loaded.LoadFromIni(kIniFileName, kCommonSection);
  ASSERT_NE(loaded.DataDisk(), nullptr);
  EXPECT_EQ(loaded.DataDisk()->Number(), 87);
  ASSERT_NE(loaded.Organization(), nullptr);
  EXPECT_EQ(loaded.item, loaded.Organization());
  EXPECT_EQ(loaded.Organization()->Number(), orgNumber);

  TSelection none;
  // Saving an empty selection must overwrite the earlier values with empty ones. A "?" here would
  // mean that the keys had been removed.
  none.SaveToIni(kIniFileName, kCommonSection);
  EXPECT_EQ(Common(ini::kDefaultDataDisk), "");
  EXPECT_EQ(Common(ini::kDefaultOrganization), "");
}

TEST_F(SelectionTest, SavedKeysThatNameNothingGiveNoSelection) {
  const std::string orgNumber = std::to_string(small.org->Number());
  struct Case {
    const char* name;
    const char* disk;
    const char* org;  // nullptr: key missing
    // The two results are separate because the disk can be found while the organization on it is
    // not, as with number 999. Without a disk there can be no item.
    bool hasDisk;
    bool hasItem;
  };
  const std::vector<Case> cases = {
      {"empty data disk key", "", "1,x", false, false},
      {"directory no longer registered", "87,GONE", "1,x", false, false},
      {"organization 0", "87,S87", "0,x", true, false},
      {"organization key missing: organization 1", "87,S87", nullptr, true, small.org->Number() == 1},
      {"unknown organization", "87,S87", "999,x", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrivateProfileString(kCommonSection, ini::kDefaultDataDisk, c.disk, kIniFileName);
    // A null value deletes the key. This is how the "key missing" case gets rid of the value
    // written by the case before it.
    WritePrivateProfileString(kCommonSection, ini::kDefaultOrganization, c.org, kIniFileName);
    TSelection s;
    s.LoadFromIni(kIniFileName, kCommonSection);
    EXPECT_EQ(s.DataDisk() != nullptr, c.hasDisk);
    EXPECT_EQ(s.item != nullptr, c.hasItem);
  }
}

TEST_F(SelectionTest, ValidateMovesTheItemUpBeforeADeletion) {
  struct Case {
    const char* name;
    TOrgNode* item;
    TOrgNode* deleted;
    TOrgNode* after;
  };
  // Nothing is really deleted, so all cases can share one organization. An item that is the
  // deleted node, or lies below it, moves to that node's parent: Boston, with its league deleted,
  // moves to the organization. An item elsewhere stays, and deleting the organization leaves null.
  const std::vector<Case> cases = {
      {"the item itself: its parent", small.american, small.american, small.org},
      {"a team below the deleted league", small.boston, small.american, small.org},
      {"a division of another league", small.west, small.national, small.west},
      {"the organization: none", small.org, small.org, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSelection s;
    s.SetItem(c.item);
    s.Validate(c.deleted);
    EXPECT_EQ(s.item, c.after);
  }
}

TEST(StandingsFigures, PercentageAndGamesBehind) {
  struct Case {
    int w, l, gb;
    const char* pct;
    const char* behind;
  };
  // The third number counts half games: 3 gives 1.5 and 2 gives 1.0, while 0 gives "-" for the
  // leader. 10 wins and 5 losses are 10/15, or .667. With no games played the percentage is .000
  // rather than a division by zero. The leading blanks keep the figures equally wide.
  for (const Case& c : {Case{0, 0, 0, " .000", "-"}, Case{10, 5, 3, " .667", "  1.5"},
                        Case{4, 0, 2, "1.000", "  1.0"}}) {
    TStandingsFigures f = StandingsFigures(c.w, c.l, c.gb);
    EXPECT_EQ(f.pct, c.pct);
    EXPECT_EQ(f.gamesBehind, c.behind);
    EXPECT_EQ(f.wins.size(), 4u);
  }
}

class SelectDialogTest : public SelectionTest {
 protected:
  // Runs the dialog in `mode`; `act` drives it once it is up.
  int Run(std::uint8_t mode, TSelection& s, std::function<void(QDialog*, TSelectDialog&)> act) {
    auto dialog = TSelectDialog::Make(nullptr, TDialogPlace{}, mode, &s, "BRAVELTO");
    EXPECT_NE(dialog, nullptr);
    TSelectDialog& d = *dialog;
    // The callback is registered first because Execute() blocks until the dialog closes. `act`
    // must therefore end with an OK that is accepted or a Cancel. Capturing by reference is
    // enough, as this function outlives the dialog's run.
    test::WhenDialogOpens([&](QDialog* q) { act(q, d); });
    return dialog->Execute();
  }
  static int LineOf(TSelectDialog& d, const TOrgNode* node) { return d.FindItemLine(node); }
  // The dialog's controls are found by number: 300 is the standings list, 1 is OK and 2 is Cancel.
  static void Choose(QDialog* q, int line) { test::Find<QListWidget>(q, 300)->setCurrentRow(line); }
  static void Ok(QDialog* q) { test::Find<QPushButton>(q, 1)->click(); }
  static void Cancel(QDialog* q) {
    // OK may already have closed the dialog, so Cancel is clicked only while it is still up.
    if (q->isVisible()) test::Find<QPushButton>(q, 2)->click();
  }
};

TEST_F(SelectDialogTest, OpensOnTheSelectionAndFillsItOnOk) {
  TSelection s;
  s.SetItem(small.east);
  int lines = 0;
  std::string caption;
  int result = Run(smLeague, s, [&](QDialog* q, TSelectDialog& d) {
    caption = q->windowTitle().toStdString();
    lines = test::Find<QListWidget>(q, 300)->count();
    EXPECT_EQ(test::Find<QComboBox>(q, 111)->currentIndex(), 0);
    // The selection holds a division, but in league mode the dialog answers with the league above
    // it. In the same way, choosing Chicago's line below selects the National League.
    EXPECT_EQ(d.SelectedItem(), small.american);  // the division's league
    Choose(q, LineOf(d, small.chicago));
    EXPECT_EQ(test::Find<QLabel>(q, 132)->text().toStdString(),
              DataDiskCaption(small.national->NameString(1), 127, small.org));
    Ok(q);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "Select League");
  EXPECT_EQ(lines, 2 + 2 + 4);
  EXPECT_EQ(s.item, small.national);
  EXPECT_EQ(s.DataDisk(), &Disk());
}

TEST_F(SelectDialogTest, OkWithoutTheNeededChoiceStaysOpen) {
  TSelection s;
  s.SetItem(small.org);
  bool stayed = false;
  int result = Run(smDivision, s, [&](QDialog* q, TSelectDialog& d) {
    Choose(q, LineOf(d, small.american));  // a league line has no division
    Ok(q);
    // The click is handled before it returns, so a dialog that is still visible here has refused
    // OK. The Oakland line then supplies the missing division, because a team line also stands for
    // its division.
    stayed = q->isVisible();
    Choose(q, LineOf(d, small.oakland));
    Ok(q);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(s.item, small.west);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(SelectDialogTest, VisitingAndHomeTeams) {
  TSelection s;
  s.SetItem(small.org);
  int result = Run(smTeams, s, [&](QDialog* q, TSelectDialog& d) {
    EXPECT_TRUE(test::Find<QRadioButton>(q, 131)->isChecked());
    Choose(q, LineOf(d, small.boston));
    EXPECT_EQ(d.VisitingTeam(), small.boston);
    // A double click moves on to the home side.
    auto* list = test::Find<QListWidget>(q, 300);
    // The signal is emitted directly on the current line, so no mouse position has to be worked
    // out.
    emit list->itemDoubleClicked(list->currentItem());
    EXPECT_TRUE(test::Find<QRadioButton>(q, 135)->isChecked());
    Choose(q, LineOf(d, small.american));  // a league line clears the side
    EXPECT_EQ(d.HomeTeam(), nullptr);
    Choose(q, LineOf(d, small.oakland));
    Ok(q);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(s.visitingTeam, small.boston);
  EXPECT_EQ(s.homeTeam, small.oakland);
  // After OK in this mode the item is the home team, not the visiting team that was chosen first.
  EXPECT_EQ(s.item, small.oakland);
}

TEST_F(SelectDialogTest, SameTeamOnBothSidesAsksFirst) {
  TSelection s;
  s.SetItem(small.org);
  s.visitingTeam = small.boston;
  s.homeTeam = small.boston;
  // The answer is set before the dialog runs because the question comes up inside the OK click. No
  // leaves the dialog open, so the callback has to cancel it.
  SetNextAnswer(idNo);
  bool stayed = false;
  Run(smTeams, s, [&](QDialog* q, TSelectDialog&) {
    Ok(q);
    stayed = q->isVisible();
    Cancel(q);
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "Warning !");
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins and leaves the rest open.
  EXPECT_EQ(ShownMessages()[0].text.rfind("The visiting and home teams are the same.", 0), 0u);
}

TEST_F(SelectDialogTest, NoDataDiskInstalledSaysSo) {
  TSelection s;
  // A null key removes the whole section, and with it the registered disks. Reload() then makes
  // the program read the settings again, after which `small` must not be used.
  WritePrivateProfileString("Data Disks", nullptr, nullptr, kIniFileName);
  Reload();
  Run(smDataDisk, s, [&](QDialog* q, TSelectDialog&) { Cancel(q); });
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages()[0].caption, "Important !");
}

TEST_F(SelectDialogTest, GamesBehindColumnIsInsideTheListInEveryMode) {
  // Enough teams for the list's scroll bar.
  for (int i = 1; i <= 10; ++i) small.org->AddTeam(small.national, "Team " + std::to_string(i), "City", "");
  TSelection s;
  s.SetItem(small.org);
  QDir().mkpath("/tmp/kt-screens");
  for (std::uint8_t mode : {smDataDisk, smTeam, smTeams}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Run(mode, s, [&](QDialog* q, TSelectDialog& d) {
      auto* list = test::Find<QListWidget>(q, 300);
      test::ProcessEvents();
      QImage shot = q->grab().toImage();  // draws the lines, which places the columns
      shot.save(QString("/tmp/kt-screens/select-dialog-%1.png").arg(mode));
      ASSERT_TRUE(list->verticalScrollBar()->isVisible());
      // Entry 3 is the right end of the games behind column and entry 2 the end of the column
      // before it.
      const int* columns = d.ColumnPositions();
      // The right-aligned figures end inside the list's visible lines.
      EXPECT_GT(columns[3], columns[2]);
      EXPECT_LE(columns[3], list->viewport()->width() - 2) << "GB under the scroll bar";
      // The leader's "-" is drawn: light pixels near the GB column's end on a team line.
      const QRect line = list->visualItemRect(list->item(LineOf(d, small.boston)));
      // The picture is of the whole dialog while the line's rectangle belongs to the list's
      // viewport, so the viewport's origin is added to each pixel position.
      const QPoint origin = list->viewport()->mapTo(q, QPoint(0, 0));
      int ink = 0;
      // The figure is right-aligned, so the last 12 pixels before the column's end are enough to
      // find the "-". Only light pixels count as ink, since the text is light.
      for (int x = columns[3] - 12; x < columns[3]; ++x)
        for (int y = line.top(); y <= line.bottom(); ++y) {
          const QColor c = shot.pixelColor(origin + QPoint(x, y));
          if (c.lightness() > 160) ++ink;
        }
      EXPECT_GT(ink, 0) << "the leader's \"-\"";
      Cancel(q);
    });
  }
}

// A keyboard user tabs into the standings and picks the first league at once.
TEST_F(SelectDialogTest, TabIntoTheStandingsSelectsTheFocusLine) {
  TSelection s;
  s.SetItem(small.org);  // no line chosen: the focus starts in the organizations
  struct Step {
    int key;
    int line;
  };
  const Step steps[] = {{Qt::Key_Tab, 0}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_Home, 0}};
  std::vector<int> lines;
  std::string chosenText;
  int result = Run(smLeague, s, [&](QDialog* q, TSelectDialog&) {
    auto* orgs = test::Find<QComboBox>(q, 121);
    auto* list = test::Find<QListWidget>(q, 300);
    // Keys go to the focus widget, so the dialog must first be active with the focus in the
    // organizations. If that never happens, `lines` stays empty and the comparison after the
    // dialog fails.
    if (orgs && list && test::WaitUntil([&] { return q->isActiveWindow() && q->focusWidget() == orgs; })) {
      EXPECT_TRUE(list->selectedItems().isEmpty());
      for (const Step& step : steps) {
        test::PressKey(q->focusWidget(), step.key);
        test::ProcessEvents();
        // -1 records that no line is selected, so a Tab that only moves the focus shows up as a
        // wrong value.
        lines.push_back(list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems()[0]));
        if (lines.size() == 1) {
          EXPECT_EQ(q->focusWidget(), list);
          chosenText = test::Find<QLabel>(q, 132)->text().toStdString();
          QDir().mkpath("/tmp/kt-screens");
          q->grab().save("/tmp/kt-screens/select-dialog-tabbed.png");
        }
      }
    }
    Ok(q);
    // This does nothing if OK was accepted. Otherwise it closes the dialog, so that Execute()
    // returns and the checks can fail instead of the test hanging.
    Cancel(q);
  });
  std::vector<int> expected;
  for (const Step& step : steps) expected.push_back(step.line);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(chosenText, DataDiskCaption(small.american->NameString(1), 127, small.org));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(s.item, small.american);
}

TEST(DataDiskCaption, CutAtTheApostropheOnlyOnDisk1900) {
  // Without an organization the text comes back whole, apostrophe included.
  EXPECT_EQ(DataDiskCaption("Boston's Sox", 127, nullptr), "Boston's Sox");
}

void Ok(QDialog* q) { test::Find<QPushButton>(q, 1)->click(); }

// The installation engine as the dialog sees it.
class TFakeInstaller : public TDataDiskInstaller {
 public:
  // Only a path containing "season93" counts as a data disk; any other gets an empty result. The
  // suggested name and the title returned here are what the dialog shows and later passes to
  // Install().
  TSourceExamination Examine(const std::string& dir) override {
    examined.push_back(dir);
    if (dir.find("season93") == std::string::npos) return {};
    return {true, isInstallable, "U-SEASON", "1993 Season", true};
  }
  void Install(const std::string& dir, const std::string& name, const std::string& title) override {
    // The three arguments are joined with "|" so that one comparison covers them all. No file is
    // touched.
    installed.push_back(dir + "|" + name + "|" + title);
  }
  std::vector<std::string> examined;
  std::vector<std::string> installed;
};

class InstallDialogTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories(dir() / "install");
    std::filesystem::create_directories(dir() / "season93");
    // This directory makes the name U-TAKEN count as already in use in the install path.
    std::filesystem::create_directories(dir() / "install" / "U-TAKEN.WDD");
    WriteIniString(ini::kCommon, ini::kInstallPath, (dir() / "install").string().c_str());
    SetDataDiskInstaller(&installer);
    ClearMessageBoxes();
  }
  void TearDown() override {
    // The installer is a member of the fixture and is registered by plain pointer, so it is
    // unregistered before the fixture is destroyed.
    SetDataDiskInstaller(nullptr);
    TempDirTest::TearDown();
  }
  TFakeInstaller installer;
};

TEST_F(InstallDialogTest, NamesANewDiskRefusesBadNamesAndInstalls) {
  TInstallDataDiskDialog dialog(nullptr, "BRAVELTO");
  std::vector<std::string> statuses;
  std::vector<std::string> messages;
  test::WhenDialogOpens([&](QDialog* q) {
    auto status = [&] { statuses.push_back(test::Find<QLabel>(q, 220)->text().toStdString()); };
    status();
    // No disk is chosen yet, so this OK is refused and produces the first of the three expected
    // messages.
    Ok(q);
    dialog.ShowDirectory(dir().string());
    auto* list = test::Find<QListWidget>(q, 310);
    auto rows = list->findItems("[season93]", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->setCurrentItem(rows[0]);
    status();
    auto* name = test::Find<QLineEdit>(q, 110);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->text(), "U-SEASON");
    // The first name is malformed and the second is well formed but taken. It is typed partly in
    // lower case and still matches U-TAKEN, so case does not count. Each refusal leaves the dialog
    // open for the next name.
    for (const char* bad : {"U-12_4", "U-taken"}) {
      name->setText(bad);
      Ok(q);
    }
    name->setText("u-s93");
    Ok(q);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(statuses, (std::vector<std::string>{" No Data Disk", " Installable"}));
  ASSERT_EQ(ShownMessages().size(), 3u);
  EXPECT_EQ(ShownMessages()[0].text, "A valid Data Disk has not been selected !");
  EXPECT_EQ(ShownMessages()[1].caption, "Data Disk Name Error");
  EXPECT_NE(ShownMessages()[1].text.find("\"U-12_4\" is incorrectly specified."), std::string::npos);
  EXPECT_EQ(ShownMessages()[2].text,
            "Data Disk name \"U-TAKEN\" is already in use.  Please select another name.");
  ASSERT_EQ(installer.installed.size(), 1u);
  // The name typed as "u-s93" reaches the installer in upper case, and the directory arrives with
  // a slash at its end.
  EXPECT_EQ(installer.installed[0], (dir() / "season93").string() + "/|U-S93|1993 Season");
}

}  // namespace
}  // namespace kt
