#pragma once
// The game program's side of the conversation with the league program's
// game server (service KTPennwick, topics "Games" and "UnscheduledGame").
//
// Automatic play: ask "RqListAuto"; no list means stop, an empty list means
// ask again later (bounded); otherwise claim a game ("PkRequestGame"), ask
// for it ("RqAuthorizeGame"), play it, send the score after every half
// inning and then the final score with the boxscore ("PkUpdateScore"), and
// ask again. A game the server refuses is reported and left to others; a
// game that cannot be played (its teams are not found, a side cannot field
// nine players) is handed back (status 10) and not taken again in this run.
// Manual play asks "RqListManual" and plays its first game. Every boxscore
// is checked against the invariants before it is sent.
//
// Every transaction waits at most the options' timeout. Messages go to the
// two streams given: progress to `log`, failures and refusals to `err`.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dde/dde_instance.h"
#include "season/schedule_game_list.h"
#include "tools/moxal/moxal_options.h"
#include "tools/moxal/team_source.h"

namespace kt::moxal {

inline constexpr const char* kServiceName = "KTPennwick";

// Exit codes of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the conversation broke or gave up waiting
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoServer = 3;
inline constexpr int kExitFatal = 4;  // a fatal error, such as a damaged file

class TMoxalClient {
 public:
  // REQUIRES: `instance` lives as long as the client; its callback need not
  // do anything for a client.
  TMoxalClient(dde::Instance& instance, TTeamSource& teams, const TMoxalOptions& options,
               std::ostream& log, std::ostream& err);
  ~TMoxalClient();
  TMoxalClient(const TMoxalClient&) = delete;
  TMoxalClient& operator=(const TMoxalClient&) = delete;

  // Runs the options' mode to its end; answers an exit code.
  int Run();

  int Played() const { return played_; }
  int Refused() const { return refused_; }
  int HandedBack() const { return handedBack_; }

 private:
  enum class TOutcome { played, refused, handedBack, failed };

  int RunScheduled(bool automatic);
  int RunUnscheduled();
  bool Connect(const char* topic);
  TOutcome PlayScheduled(const TGameListItem& item);
  bool HandBack(const TGameListItem& item, const std::string& why);
  bool Request(const char* item, std::string& data, bool quietNotProcessed = false);
  bool Poke(const char* item, const std::string& data);
  void Pause(std::uint32_t ms);
  std::uint64_t SeedFor(const TGameListItem& item) const;
  std::string Describe(const TGameListItem& item) const;

  dde::Instance& dde_;
  TTeamSource& teams_;
  TMoxalOptions options_;
  std::ostream& log_;
  std::ostream& err_;
  std::uint64_t runSeed_;
  dde::Hconv conv_ = 0;
  std::uint16_t lastError_ = 0;  // of the last failed request
  int played_ = 0;
  int refused_ = 0;
  int handedBack_ = 0;
};

}  // namespace kt::moxal
