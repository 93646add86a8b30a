// CORVA, the league program.

#include <cstdlib>

#include <QCoreApplication>
#include <QTimer>

#include "league/league_app.h"
#include "league/league_units.h"

int main(int argc, char** argv) {
  kt::LeagueUnitsInit();
  kt::TLeagueApp app(argc, argv);
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] { QCoreApplication::quit(); });
  return app.Run();
}
