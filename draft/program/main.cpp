// BRAVELTO, the draft program.

#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QTimer>

#include "platform/qt/application.h"
#include "platform/qt/mdi_frame.h"

namespace {

class TDraftMainWindow : public kt::TMDIFrame {
 public:
  TDraftMainWindow() : TMDIFrame("Selvane", {}) {}
  std::string GetClassName() const override { return "KTDraft"; }
};

class TDraftApp : public kt::TApplication {
 public:
  TDraftApp(int& argc, char** argv) : TApplication(" Draft ", argc, argv) {}
  void InitMainWindow() override { SetMainWindow(std::make_unique<TDraftMainWindow>()); }
};

}  // namespace

int main(int argc, char** argv) {
  TDraftApp app(argc, argv);
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] { QCoreApplication::quit(); });
  return app.Run();
}
