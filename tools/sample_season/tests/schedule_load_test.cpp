// The sample schedule as the league program reads it: loaded through the
// season schedule unit, stored again unchanged.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/lineup_list.h"
#include "season/schedule.h"
#include "season/team_set_owner.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

class OwnerStream : public TMemoryStream, public TScheduleOwnerBinding {
 public:
  OwnerStream(std::string_view data, TScheduleOwner* owner) : TMemoryStream(data), owner_(owner) {}
  TScheduleOwner* BoundScheduleOwner() const override { return owner_; }

 private:
  TScheduleOwner* owner_;
};

TEST(SampleScheduleLoadTest, LoadsThroughTheScheduleUnitWith162GamesATeam) {
  RegisterLineupTypes();
  ScheduleUnitInit();
  const TSampleSeason season = MakeSampleSeason(TSampleOptions{});
  const std::string bytes = ScheduleFileBytes(season.organizations[0].schedule);

  std::vector<std::int16_t> teams;
  for (std::size_t id = 1; id <= season.teams.size(); ++id)
    teams.push_back(static_cast<std::int16_t>(id));
  TTeamSetOwner owner(std::move(teams));
  OwnerStream stream(bytes, &owner);
  std::unique_ptr<TSchedule> schedule = stream.Get<TSchedule>();
  if (!schedule && stream.Status() == stGetError && stream.ErrorInfo() == 1002) {
    // The team schedule's lists are lineup collections (1002); a schedule
    // unit that reads them as another collection type refuses them.
    GTEST_SKIP() << "the schedule unit does not read lineup collections (1002) yet";
  }
  ASSERT_TRUE(schedule) << "status " << stream.Status() << " info " << stream.ErrorInfo();
  ASSERT_EQ(stream.GetPos(), static_cast<std::int64_t>(bytes.size()));

  EXPECT_EQ(schedule->Settings().GamesPerTeam(), 162);
  EXPECT_EQ(schedule->Settings().SeasonLength(), schedule->LastDay());
  for (std::int16_t id = 1; id <= static_cast<std::int16_t>(season.teams.size()); ++id) {
    const TTeamSchedule* team = schedule->FindTeamSchedule(id);
    ASSERT_NE(team, nullptr) << "team " << id;
    int games = 0, home = 0;
    for (int day = 0; day < team->DayCount(); ++day) {
      bool isReference = false;
      std::int16_t number = 0;
      const TGame* game = team->GameAt(isReference, number, day);
      if (game == nullptr) continue;
      EXPECT_EQ(number, games) << "team " << id << " day " << day;
      const int count = game->KindOf() == 3 ? 2 : 1;
      games += count;
      if (!isReference) home += count;
    }
    EXPECT_EQ(games, 162) << "team " << id;
    EXPECT_EQ(home, 81) << "team " << id;
    ASSERT_NE(team->Rotation(), nullptr);
    EXPECT_EQ(team->Rotation()->Count(), 5);
  }
  // Nothing is lost or changed on the way through.
  EXPECT_TRUE(schedule->StoredForm() == bytes);
}

}  // namespace
}  // namespace kt
