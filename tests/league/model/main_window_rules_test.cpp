// The main window's own rules on the sample season, whose teams are all
// played by hand: the status panel's notice.

#include <string>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "league/model/game_serving.h"
#include "league/model/main_window_rules.h"
#include "season/schedule.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

class MainWindowRulesTest : public test::SampleLeagueTest {
 protected:
  void SetUp() override {
    SampleLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    // The sample comes protected; the window's own organizations do not.
    Org()->ClearFlags(ofProtected);
  }
  TSchedule& Schedule() { return *Org()->Schedule(); }
};

TEST_F(MainWindowRulesTest, PanelNoticeTakesStopThenNoticeThenManualNote) {
  const std::string manual = ManualGamesOnlyNote(Org(), &Schedule(), false);
  ASSERT_FALSE(manual.empty()) << "the sample's day has only manual games";
  struct Case {
    const char* name;
    const char* stopReason;
    const char* notice;
    int conversations;
    std::string expected;
  };
  const Case cases[] = {
      {"stopped over a notice", "a final could not be kept", "busy", 0, "Stopped: not saved"},
      {"stopped over the manual note", "a final could not be kept", "", 0, "Stopped: not saved"},
      {"notice over the manual note", "", "busy", 0, "busy"},
      {"the manual note alone", "", "", 0, manual},
      {"no manual note while serving", "", "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanelState state;
    state.org = Org();
    state.schedule = &Schedule();
    state.conversations = c.conversations;
    state.unscheduled = 3;
    state.shutdownMode = smEndOfDay;
    state.gameProgram = "MOXAL ended";
    state.stopReason = c.stopReason;
    state.notice = c.notice;
    const TCalendarStatus status = PanelStatus(state);
    EXPECT_EQ(status.notice, c.expected);
    EXPECT_EQ(status.conversations, c.conversations);
    EXPECT_EQ(status.unscheduled, 3);
    EXPECT_EQ(status.shutdownMode, smEndOfDay);
    EXPECT_EQ(status.gameProgram, "MOXAL ended");
  }
}

TEST(PanelStatusTest, NoOrganizationHasNoManualNote) {
  EXPECT_EQ(PanelStatus({}).notice, "");
}

}  // namespace
}  // namespace kt
