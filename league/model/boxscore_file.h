#pragma once
// Reading a game's boxscore for the boxscore window without ending the
// program: a file that is missing, cut short or damaged is answered with a
// message that names it, so the window shows the message and no page.

#include <cstdint>
#include <memory>
#include <string>

#include "season/game.h"

namespace kt {

class TBoxscore;
class TSchedule;

// The boxscore of game g (1 or 2) of `teamId`'s game on `day`, checked
// against the schedule's organization; nullptr with `error` set
// ("Boxscore file <path> ...") when there is none or it does not parse.
std::unique_ptr<TBoxscore> ReadScheduledBoxscore(const TSchedule& schedule, std::int16_t teamId,
                                                 int day, int g, std::string& error);

// The boxscore of an unscheduled game file (GM<n>.BXS) with the result
// record of its score header; nullptr with `error` set when the file cannot
// be read, holds no boxscore or does not parse.
std::unique_ptr<TBoxscore> ReadUnscheduledBoxscore(const TSchedule& schedule,
                                                   const std::string& fileName,
                                                   TGameResultRec& result, std::string& error);

}  // namespace kt
