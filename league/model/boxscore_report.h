#pragma once
// TBoxscoreReport: one game from its stored boxscore: the line score by
// innings with runs, hits, errors, men left on base, double and triple
// plays; per team a heading, a batting and a pitching table with totals and
// notes on ejected and injured players; last the game data (type, date,
// status, elapsed time) from the game's result record.
//
// TLineScoreFields answers the fields of one side's line-score row;
// TGameTotalsRow adds a field up over every player line of one side.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/report/report.h"
#include "framework/stats/group_stats.h"
#include "season/date_time.h"
#include "season/game.h"

namespace kt {

class TBoxscore;
class TBoxscoreSide;
class TTeam;

// The organization's team a side of the boxscore names (its data disk by
// directory name, the organization by number, the team by id); nullptr when
// the side is missing or any of them is not found.
TTeam* BoxscoreTeam(const TBoxscore& boxscore, int side);

class TBoxscoreReport : public TReport {
 public:
  // `boxscore` may be nullptr (an empty report); with `ownsBoxscore` the
  // report frees it. Game numbers count from 0 in each team's season, -1
  // for a game outside the schedule.
  TBoxscoreReport(TBoxscore* boxscore, bool ownsBoxscore, const TGameResultRec& result,
                  const TDate& gameDate, bool resultKnown, std::int16_t visitorGameNumber,
                  std::int16_t homeGameNumber);
  ~TBoxscoreReport() override;

  // A copy on the same boxscore that never frees it: it must not outlive
  // this report.
  std::unique_ptr<TReport> Clone() override;
  void Rebuild() override;
  void Build() override;
  // "<visitor> at <home>"; the report title without a boxscore.
  std::string GetTitle(std::size_t maxLength) override;

  TBoxscore* Boxscore() const { return boxscore_; }

 private:
  void BuildLineScore();
  void BuildSide(int side, std::int16_t& lastSlot);
  void BuildNotes(const TBoxscoreSide& side);
  void BuildGameData();

  TBoxscore* boxscore_;
  bool ownsBoxscore_;
  TGameResultRec result_;
  TDate gameDate_;
  bool resultKnown_;
  std::int16_t visitorGameNumber_;
  std::int16_t homeGameNumber_;
};

// One side's row of the line score: 463 the team's name, 337 the runs of
// the inning given as the parameter (or a blank), 338-343 the team line's
// runs, hits, errors, left on base, double and triple plays, 449 a blank.
class TLineScoreFields : public TFieldSource {
 public:
  // REQUIRES: boxscore not nullptr. side 1 visitor, 2 home.
  TLineScoreFields(const TBoxscore* boxscore, int side);
  void GetField(TFieldValue& value, const TFieldRequest& request) override;

 private:
  void InningRuns(TFieldValue& value, int inning) const;

  const TBoxscore* boxscore_;
  int side_;
};

// The totals row of a side's batting and pitching tables: every counting
// field summed over the side's player lines; the name column reads
// "Totals", the number and position columns stay empty.
class TGameTotalsRow : public TGroupStats {
 public:
  // `side` is not owned and may be nullptr (every answer empty).
  TGameTotalsRow(TSourceOfData source, const TBoxscoreSide* side, std::uint8_t flag);
  TValueStatus AggregateField(TFieldValue& value, TSourceOfData source, int id,
                              std::int16_t parameter) override;

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request) override;

 private:
  const TBoxscoreSide* side_;
};

}  // namespace kt
