#pragma once
// The small fixture organization (tests/support/org_fixture.h) with its
// season types registered and its schedule attached, for the league
// program's dialog tests; and a screenshot of a dialog when
// KT_SCREENSHOT_DIR names a folder.

#include <cstdlib>
#include <string>

#include <QDialog>
#include <QPixmap>

#include "season/player_status_schedule.h"
#include "season/schedule.h"
#include "data/organization.h"
#include "tests/season/season_fixture.h"
#include "tests/support/org_fixture.h"

namespace kt::test {

class LeagueOrgTest : public OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    RegisterSeasonTypes();
    PlayerStatusUnitInit();
    small = BuildAndSave();
    schedule = small.org->Schedule();
    TScheduleSettings s = schedule->Settings();
    s.SetStartDate(MakeDate(4, 4, 1994));
    schedule->ApplySettings(s);
  }

  SmallOrganization small;
  TSchedule* schedule = nullptr;
};

inline void Screenshot(QDialog* dialog, const std::string& name) {
  const char* dir = std::getenv("KT_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == 0) return;
  dialog->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace kt::test
