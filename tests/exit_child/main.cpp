// A program that ends with a file still registered as open, run by the exit
// test: the settings directory is $KT_WINDIR, the exit code 3. Every box is
// answered at once and its text written to the output as "BOX[...]".

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/data_disk.h"
#include "data/lineup_list.h"
#include "data/open_files.h"
#include "data/player_stats.h"
#include "platform/qt/application.h"
#include "platform/qt/mdi_frame.h"
#include "season/season_units.h"
#include "tests/support/disk_fixture.h"

namespace {

class TExitApp : public kt::TApplication {
 public:
  TExitApp(int& argc, char** argv) : TApplication("EXITCHILD", argc, argv) {}
  void InitMainWindow() override { SetMainWindow(std::make_unique<kt::TMDIFrame>("Exit", "")); }
};

void AnswerBoxes() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return;
  QString text = box->text();
  text.replace('\n', '|');
  std::printf("BOX[%s]\n", text.toStdString().c_str());
  std::fflush(stdout);
  box->defaultButton()->click();
}

}  // namespace

int main(int argc, char** argv) {
  TExitApp app(argc, argv);
  // The data units start before the file registry's.
  kt::DataModelUnitInit();
  kt::ModelUnitsInit();
  const char* winDir = std::getenv("KT_WINDIR");
  if (!winDir) return 90;
  {
    kt::test::DiskFixture disk(std::filesystem::path(winDir) / "install");
    disk.WriteSampleSquad();
  }
  kt::TDataDisk* disk = kt::DataDisks()->Search(87);
  // Player 7 pitches: NSTAT.DAT and PSTAT.DAT are opened and stay open with the disk.
  if (!disk || !disk->PlayerStats(7)) return 91;
  kt::NoteFileOpened("LEFT.DAT");

  auto* answer = new QTimer(qApp);  // lives as long as the toolkit
  QObject::connect(answer, &QTimer::timeout, &AnswerBoxes);
  answer->start(10);
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  return app.Run() + 3;
}
