#include "draft/lineup_unit.h"

#include "draft/draft_main_window.h"
#include "draft/halvic_dialogs.h"

namespace kt {

void LineupUnitInit() {
  TDraftMainWindow::RegisterHalvicDialog(&RunHalvicSettingsDialog);
}

}  // namespace kt
