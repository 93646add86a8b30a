// BRAVELTO, the draft program.

#include <cstdlib>

#include <QCoreApplication>
#include <QTimer>

#include "draft/draft_app.h"

int main(int argc, char** argv) {
  kt::DraftUnitInit();
  kt::TDraftApp app(argc, argv);
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] { QCoreApplication::quit(); });
  return app.Run();
}
