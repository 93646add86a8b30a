// TALLIVEN, the statistics program.

#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QTimer>

#include "platform/qt/application.h"
#include "platform/qt/mdi_frame.h"

namespace {

class TStatsMainWindow : public kt::TMDIFrame {
 public:
  TStatsMainWindow() : TMDIFrame("Tallowin", {}) {}
  std::string GetClassName() const override { return "KTTallowin"; }
};

class TStatsApp : public kt::TApplication {
 public:
  TStatsApp(int& argc, char** argv) : TApplication("TALLIVEN", argc, argv) {}
  void InitMainWindow() override { SetMainWindow(std::make_unique<TStatsMainWindow>()); }
};

}  // namespace

int main(int argc, char** argv) {
  TStatsApp app(argc, argv);
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] { QCoreApplication::quit(); });
  return app.Run();
}
