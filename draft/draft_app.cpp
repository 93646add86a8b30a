/*
 * Starts the units of the draft program and makes its main window, unless the check for running
 * programs forbids it.
 */
#include "draft/draft_app.h"

#include "data/organization.h"
#include "draft/draft_main_window.h"
#include "draft/lineup_unit.h"
#include "framework/colors.h"
#include "framework/data_disk_installer.h"
#include "framework/menu_mdi_frame.h"
#include "framework/report/report_colors.h"
#include "season/season_units.h"

namespace kt {

void DraftUnitInit() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so that a repeated or nested call returns at once.
  done = true;
  ModelUnitsInit();
  OrganizationUnitInit();
  ColorsUnitInit();
  MDIFrameworkUnitInit();
  ReportUnitInit();
  LineupUnitInit();
  UseDataDiskInstaller();
}

void TDraftApp::InitMainWindow() {
  if (!CheckNotRunning(kDraftWindowClass, kDraftProductTitle)) return;
  SetMainWindow(std::make_unique<TDraftMainWindow>(Title()));
}

std::optional<TExcludeList> TDraftApp::GetExcludeList() {
  // A list in the settings wins; the default is written only when none is found.
  if (auto list = ReadExcludeList(ini::kDraft)) return list;
  TExcludeList list{"KTPennwick", "KTDraft"};
  WriteExcludeList(ini::kDraft, &list);
  return list;
}

}  // namespace kt
