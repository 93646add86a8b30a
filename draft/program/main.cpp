// BRAVELTO, the draft program.

#include "draft/draft_app.h"
#include "platform/qt/application.h"

// The hook goes in after the application object exists, before Run starts.
int main(int argc, char** argv) {
  kt::DraftUnitInit();
  kt::TDraftApp app(argc, argv);
  kt::InstallQuitAfterHook();
  return app.Run();
}
