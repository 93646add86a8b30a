// The draft program's windows: start-up to the first shown main window, and
// opening the View Players window over a data disk of 840 players and of
// four times that many (the players read from PLAYERS.DAT each time).

#include <cstdlib>
#include <memory>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "draft/draft_app.h"
#include "draft/draft_main_window.h"
#include "draft/player_list_edit.h"
#include "platform/message_box.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// A settings directory with one data disk of `players` players.
struct TBenchDisk {
  explicit TBenchDisk(int players) {
    // The last argument 1 overwrites an inherited KT_WINDIR, so settings come from this temp
    // directory and not from the user's own.
    setenv("KT_WINDIR", (tmp.path() / "windows").c_str(), 1);
    std::filesystem::create_directories(tmp.path() / "windows");
    FreeDataDisks();
    fixture = std::make_unique<test::DiskFixture>(tmp.path() / "install");
    fixture->WritePlayers(test::GeneratedSquad(players));
  }
  ~TBenchDisk() {
    // The fixture goes first, then the disks; the directory under both is removed last, because
    // tmp is declared before fixture and members are destroyed in reverse order after this body.
    fixture.reset();
    FreeDataDisks();
  }
  test::TempDir tmp;
  std::unique_ptr<test::DiskFixture> fixture;
};

void BM_StartUpToShownMainWindow(benchmark::State& state) {
  TBenchDisk disk(840);
  TDraftApp app;
  for (auto _ : state) {
    auto frame = std::make_unique<TDraftMainWindow>("Selvane");
    frame->Create();
    frame->Show(SW_SHOWNORMAL);
    // Show may return before the widget is visible, so the timed part runs on until it is, and
    // then through the events still queued.
    test::WaitUntil([&] { return frame->FrameWidget()->isVisible(); });
    QApplication::processEvents();
    state.PauseTiming();
    // Closing the window is kept off the clock, and its leftover events are handled here so that
    // the next iteration does not pay for them.
    frame.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToShownMainWindow)->Unit(benchmark::kMillisecond);

void BM_OpenViewPlayers(benchmark::State& state) {
  TBenchDisk disk(static_cast<int>(state.range(0)));
  TDraftApp app;
  auto frame = std::make_unique<TDraftMainWindow>("Selvane");
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  frame->MoveWindow(0, 0, 1000, 700);
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    // Closes the list windows the previous iteration opened, before the disks they were opened
    // over are freed; the first iteration finds none.
    for (TWindow* child : frame->Children())
      if (dynamic_cast<TPlayerListEdit*>(child)) child->ShutDownWindow();
    QApplication::processEvents();
    FreeDataDisks();
    // The disk is looked up afresh after FreeDataDisks, since pointers from the previous round no
    // longer hold.
    TOrganization* org = DataDisks()->Search(disk.fixture->Number())->NewOrganization("Bench", "BE");
    state.ResumeTiming();
    frame->SendMessage(wm_ViewPlayers, 0, ToLParam(org));
    QApplication::processEvents();
  }
  frame.reset();
  QApplication::processEvents();
}
BENCHMARK(BM_OpenViewPlayers)->Arg(840)->Arg(4 * 840)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kt

int main(int argc, char** argv) {
  // The 0 keeps a platform already chosen in the environment. Qt picks its platform while
  // QApplication is constructed, so this has to come first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  kt::DraftUnitInit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kt::FreeDataDisks();
  return 0;
}
