#pragma once
// The league program run as its own process on the playable league: corva
// started offscreen with "--play-days", which starts moxal, which plays the
// days' games over DDE; and the check of the files left against the
// boxscores kept (statuses, won-lost records, team statistics).

#include <QProcess>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/league/playable_league.h"

namespace kt {
class TBoxscore;
}

namespace kt::test {

class CorvaProcessTest : public PlayableLeagueTest {
 protected:
  void TearDown() override;

  void StartCorva(int days);
  // With these arguments in place of "--play-days".
  void StartCorvaWith(const QStringList& arguments);
  // Waits for corva to end by itself, with exit code 0.
  void FinishCorva();
  // Waits for corva to end by itself; its exit code, -1 when it did not end
  // or did not exit normally. `output` gets what it wrote.
  int CorvaEnded(std::string& output);
  // The final games on the stored schedule of the organization directory.
  int FinalGamesOnDisk();
  std::filesystem::path OrgDir() const;

  // Every game of the days before the current one is final, applied and has
  // its boxscore (handed to `each`); no later game is; won-lost records and
  // the team statistics are the sums of the boxscores. The disks are
  // reloaded first and left loaded.
  void ExpectSeasonMatchesBoxscores(int minDays, const std::function<void(const TBoxscore&)>& each = {});

  QProcess corva_;
};

}  // namespace kt::test
