// CORVA, the league program.

#include "league/league_app.h"
#include "league/league_units.h"
#include "platform/qt/application.h"

int main(int argc, char** argv) {
  // Runs before the application object is built, so its constructor finds the units initialised.
  kt::LeagueUnitsInit();
  kt::TLeagueApp app(argc, argv);
  kt::InstallQuitAfterHook();
  return app.Run();
}
