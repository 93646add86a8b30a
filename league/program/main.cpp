// CORVA, the league program.

#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QTimer>

#include "platform/qt/application.h"
#include "platform/qt/window.h"

namespace {

class TLeagueMainWindow : public kt::TWindow {
 public:
  TLeagueMainWindow() : TWindow(nullptr, "Pennwick") {
    Attr.style = kt::WS_OVERLAPPEDWINDOW | kt::WS_CLIPCHILDREN;
  }
  std::string GetClassName() const override { return "KTPennwick"; }
};

class TLeagueApp : public kt::TApplication {
 public:
  TLeagueApp(int& argc, char** argv) : TApplication("CORVA", argc, argv) {}
  void InitMainWindow() override { SetMainWindow(std::make_unique<TLeagueMainWindow>()); }
};

}  // namespace

int main(int argc, char** argv) {
  TLeagueApp app(argc, argv);
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] { QCoreApplication::quit(); });
  return app.Run();
}
