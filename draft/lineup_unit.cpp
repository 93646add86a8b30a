/*
 * Gives the main window its optimizer settings dialog as a function pointer and then registers the
 * lineup, optimizer and report windows.
 */
#include "draft/lineup_unit.h"

#include "draft/draft_main_window.h"
#include "draft/draft_report_window.h"
#include "draft/halvic_dialogs.h"
#include "draft/halvic_window.h"
#include "draft/lineup_edit_window.h"

namespace kt {

void LineupUnitInit() {
  TDraftMainWindow::RegisterHalvicDialog(&RunHalvicSettingsDialog);
  RegisterLineupEditWindow();
  RegisterHalvicWindow();
  RegisterDraftReportWindows();
}

}  // namespace kt
