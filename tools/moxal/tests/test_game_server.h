#pragma once
// A small game server for the tests, in the manner of the league program's:
// service KTPennwick on one DDE instance, topics "Games" and
// "UnscheduledGame", serving one organization's schedule. It lists the
// current day's unplayed games (whatever their play mode), binds a claimed
// game to its conversation, authorizes it with rules, teams, lineups and
// statuses, stores running and final scores, keeps and applies the final
// boxscore and moves the day on. It records what it received.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/dde_instance.h"
#include "season/game.h"
#include "season/schedule_game_list.h"

namespace kt {
class TOrganization;
class TLineup;
}  // namespace kt

namespace kt::moxal::test {

struct TReceivedScore {
  std::int16_t homeId = 0;
  std::int16_t day = 0;
  std::int16_t gameOfDay = 0;
  TGameResultRec result;
  bool final = false;
  std::string boxscore;  // the stream after the header, for a final
};

class TTestGameServer {
 public:
  explicit TTestGameServer(TOrganization& org);
  ~TTestGameServer();

  // The lineup served for a team (none: no lineup is sent).
  void SetLineup(std::int16_t teamId, std::unique_ptr<TLineup> lineup);
  // Claims are ignored, so every authorization is refused.
  bool refuseClaims = false;
  // So many pokes are answered busy before the server takes them.
  int busyPokes = 0;
  bool designatedHitter = true;

  dde::Instance& Instance() { return *dde_; }
  const std::vector<TReceivedScore>& Scores() const { return scores_; }
  const std::vector<std::string>& Unscheduled() const { return unscheduled_; }
  // Problems the server found in what it received.
  const std::vector<std::string>& Problems() const { return problems_; }
  int Conversations() const { return static_cast<int>(claims_.size()); }

 private:
  std::uint32_t Callback(std::uint16_t type, dde::Hconv conv, dde::Hsz topic, dde::Hsz item,
                         dde::Hdata data);
  dde::Hdata ListGames(dde::Hsz item);
  dde::Hdata Authorize(dde::Hconv conv, dde::Hsz item);
  void Claim(dde::Hconv conv, const std::string& data);
  void UpdateScore(dde::Hconv conv, const std::string& data);

  TOrganization& org_;
  std::unique_ptr<dde::Instance> dde_;
  std::map<dde::Hconv, std::unique_ptr<TGameListItem>> claims_;
  std::map<std::int16_t, std::unique_ptr<TLineup>> lineups_;
  std::vector<TReceivedScore> scores_;
  std::vector<std::string> unscheduled_;
  std::vector<std::string> problems_;
};

}  // namespace kt::moxal::test
