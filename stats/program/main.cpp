// TALLIVEN, the statistics program.

#include <memory>

#include "platform/journal.h"
#include "platform/qt/application.h"
#include "stats/stats_main_window.h"
#include "stats/stats_units.h"

namespace {

class TStatsApp : public kt::TApplication {
 public:
  TStatsApp(int& argc, char** argv) : TApplication("TALLIVEN", argc, argv) {}
  void InitMainWindow() override {
    auto frame = std::make_unique<kt::TStatsMainWindow>();
    if (frame->Preferences().startMaximized) nCmdShow = kt::SW_SHOWMAXIMIZED;
    SetMainWindow(std::move(frame));
    LoadAccelerators("JQAcceleratorTable");
  }
};

}  // namespace

int main(int argc, char** argv) {
  // It only reads: the league program may be writing the same folders.
  kt::SetJournalReader(true);
  kt::StatsUnitsInit();
  TStatsApp app(argc, argv);
  kt::InstallQuitAfterHook();
  return app.Run();
}
