#pragma once
// The small fixture organization (tests/support/org_fixture.h) with its
// season types registered and its schedule attached, for the league
// program's model and dialog tests.

#include "data/organization.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"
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

}  // namespace kt::test
