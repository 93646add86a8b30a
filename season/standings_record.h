#pragma once
// TStandingsRecord: the standings columns of one entry of the standings
// list as fields: won-lost, percentage, games behind, and breakdowns of the
// team's season from the schedule's results (last ten, home, away, one-run,
// extra innings, against each division and each opponent) and counts of
// its scheduled home and away games. Three flags choose which tallies are
// made. The entry must outlive the record.

#include <cstdint>
#include <memory>

#include "framework/stats/field_request.h"
#include "platform/collection.h"

namespace kt {

class TGame;
class TGameResult;
class TSchedule;
class TStandingsEntry;
class TTeam;

// One opponent (a division or a team) and two counts: losses and wins in
// the result lists, away and home games in the scheduled lists.
struct TOpponentTally {
  std::int16_t id = 0;
  std::uint16_t counts[2] = {0, 0};
};

// Tallies by id, ascending as unsigned values.
class TStandingsTallyList : public TSortedCollection<TOpponentTally, std::uint16_t> {
 public:
  TStandingsTallyList(int limit, int delta) : TSortedCollection(limit, delta, true) {}
  int Compare(const std::uint16_t& a, const std::uint16_t& b) const override {
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  std::uint16_t KeyOf(const TOpponentTally* item) const override {
    return static_cast<std::uint16_t>(item->id);
  }
  // nullptr when the id has no tally.
  TOpponentTally* Find(std::int16_t id) const;
  // The tally of the id, made with zero counts when missing.
  TOpponentTally& Tally(std::int16_t id);
};

class TStandingsRecord : public TFieldSource {
 public:
  // A won-lost pair: index 0 losses, 1 wins.
  using TPair = std::uint16_t[2];

  // tallyResults: won-lost, percentage, games behind and the result
  // breakdowns; byOpponent: results by opponent; countScheduled: scheduled
  // home and away games (then the whole season is visited, else the days up
  // to the current one). Only a team entry is tallied.
  TStandingsRecord(const TStandingsEntry* entry, TSchedule* schedule, bool tallyResults,
                   bool byOpponent, bool countScheduled);

  // Answers by field id: 463, 385-398 and the blank 449; other ids leave the
  // value as it was.
  void GetField(TFieldValue& value, const TFieldRequest& request) override;

  std::uint16_t Wins() const { return wins_; }
  std::uint16_t Losses() const { return losses_; }
  const TStandingsTallyList* ResultsByDivision() const { return byDivision_.get(); }
  const TStandingsTallyList* ResultsByOpponent() const { return byOpponent_.get(); }
  const TStandingsTallyList* ScheduledByDivision() const { return scheduledByDivision_.get(); }
  const TStandingsTallyList* ScheduledByOpponent() const { return scheduledByOpponent_.get(); }
  std::uint16_t ScheduledAway() const { return scheduledAway_; }
  std::uint16_t ScheduledHome() const { return scheduledHome_; }

 protected:
  virtual TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetWins(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetLosses(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetPercentage(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetGamesBehind(TFieldValue& value, const TFieldRequest& request);
  // 389-393: last ten, home, away, one-run, extra innings.
  virtual TValueStatus GetPairText(int id, TFieldValue& value, const TFieldRequest& request);
  // 394-397: against the division or team whose id is the parameter.
  virtual TValueStatus GetAgainst(int id, TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetScheduledTotal(TFieldValue& value, const TFieldRequest& request);

 private:
  void TallyGame(TGame& game, bool isVisitor);
  void TallyResult(const TGameResult* result, bool isVisitor, std::int16_t opponentId,
                   std::int16_t opponentDivision);
  TTeam* FindOpponent(std::int16_t id);

  const TStandingsEntry* entry_ = nullptr;
  bool hasSchedule_;  // the schedule is read only while the record is made
  TTeam* team_ = nullptr;
  TTeam* lastOpponent_ = nullptr;
  std::uint16_t wins_ = 0;
  std::uint16_t losses_ = 0;
  double pct_ = 0.0;
  double gb_ = 0.0;
  TPair lastTen_ = {0, 0};
  TPair home_ = {0, 0};
  TPair away_ = {0, 0};
  TPair oneRun_ = {0, 0};
  TPair extraInnings_ = {0, 0};
  int resultsCounted_ = 0;
  std::unique_ptr<TStandingsTallyList> byDivision_;
  std::unique_ptr<TStandingsTallyList> byOpponent_;
  std::unique_ptr<TStandingsTallyList> scheduledByDivision_;
  std::unique_ptr<TStandingsTallyList> scheduledByOpponent_;
  std::uint16_t scheduledAway_ = 0;
  std::uint16_t scheduledHome_ = 0;
  bool tallyResults_;
  bool tallyByOpponent_;
  bool countScheduled_;
};

}  // namespace kt
