// The game fields of a player row: the player's boxscore line of one game
// and the player's status for a game.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/player.h"
#include "data/str_utils.h"
#include "framework/stats/player_stat_row.h"
#include "framework/stats/player_stat_row_text.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"
#include "season/game_player_status.h"

namespace kt {
namespace {

using namespace stat_row_text;

// Entry p - 1 belongs to position p, so position 1 is "Pitcher" and position 10, index 9, is
// "Designated Hitter". Field 346 subtracts the one itself and must check the range first.
constexpr std::array<const char*, 10> kPositionNames = {
    "Pitcher",   "Catcher",    "Firstbase",    "Secondbase",  "Thirdbase",
    "Shortstop", "Left Field", "Center Field", "Right Field", "Designated Hitter"};
constexpr std::array<const char*, 10> kRoles = {
    "None",    "Starter", "Spot Starter", "Long Reliever", "Stopper",
    "Short Reliever", "Regular", "Utility", "Platoon", "Part Time"};
constexpr std::array<const char*, 7> kFatigue = {"Rested",   "Ready",     "Tired", "Worn Out",
                                                 "Itchy",    "Available", "Bushed"};
// Runs parallel to kFatigue: the same fatigue code picks the word for field 423 and the letter for
// 424, so both tables must keep the same order and length. States without a mark of their own hold
// a blank, not an empty text.
constexpr std::array<const char*, 7> kFatigueLetters = {" ", " ", "T", "W", "I", " ", "B"};
constexpr std::array<const char*, 5> kInjuryKinds = {" ", "Injured", "Personal", "Medical",
                                                     "Accident"};
// Rank of each role for sorting, indexed by the same code as kRoles. In ascending order it puts
// Stopper (code 4, rank 0) first, then the short, long and spot roles, Starter (rank 4), the
// batting roles, and None (rank 9) last.
constexpr std::array<int, 10> kRoleSort = {9, 4, 3, 2, 0, 1, 5, 6, 7, 8};

}  // namespace

// ---- Game line ----------------------------------------------------------------

TValueStatus TPlayerStatRow::GameLineField(int id, TFieldValue& value,
                                           const TFieldRequest& request) {
  // The value gets its kind before any early return, so a row without a game line still answers a
  // number field as a number and a text field as a text. 344 is the only number here.
  if (id == 344)
    value.ClearValue();
  else
    value.InitEmptyText();
  // The line describes a single game, so it answers only when the request asks for the game
  // source; for another source the value stays as just initialised.
  if (request.sourceOfData != sdGame || gameLine_ == nullptr) return value.status;
  const TPlayerLineRec& line = gameLine_->Rec();
  const std::uint16_t flags = line.Flags();
  const int pos = line.Position();

  switch (id) {
    case 344:
      Int(value, line.At(6));
      break;
    case 345:
    case 346: {
      const auto& table = id == 345 ? kGamePositions : kPositionNames;
      if (pos >= 1 && pos <= 10) {
        Text(value, table[static_cast<std::size_t>(pos - 1)]);
      } else if (pos == 0) {
        // Position 0 means no fielding position, so the pinch flags name the role. The hitter flag
        // wins here when both are set, while field 348 tests the runner first.
        if (flags & lfPinchHitter)
          Text(value, id == 345 ? "PH" : "Pinch Hit");
        else if (flags & lfPinchRunner)
          Text(value, id == 345 ? "PR" : "Pinch Run");
        else
          Text(value, "");
      }
      break;
    }
    case 347: {
      if (player_ == nullptr) break;
      const TPlayerRec& r = player_->Record();
      const std::string name = Initial(r.firstName) + ". " + r.lastName;
      TFieldValue more;
      switch (nameLayout_) {
        case 0:
          Text(value, "");
          break;
        case 1:
          Text(value, name);
          break;
        case 5:
          // No separator is added, because the text of 349 brings its own leading comma when it is
          // not empty.
          AskField(349, more, request);
          Text(value, name + std::string(more.TextValue()));
          break;
        case 2:
          Text(value, "Totals");
          break;
        case 3:
        case 4:
          // Name, comma and the positions of 348 in lower case, so "PH" ends up as "ph". Layout 4
          // differs from 3 only by an indent of two blanks.
          AskField(348, more, request);
          Text(value, (nameLayout_ == 4 ? "  " : "") + name + ", " +
                          Lower(std::string(more.TextValue())));
          break;
        default:
          // A layout outside 0 to 5 is marked invalid instead of passing for an empty name.
          value.StoreTextValue(vsInvalid, "");
          break;
      }
      break;
    }
    case 348: {
      std::string t;
      if (flags & lfPinchRunner)
        t = "PR";
      else if (flags & lfPinchHitter)
        t = "PH";
      std::uint16_t set = 0;
      TPositionList list;
      PositionsPlayed(true, set, list, gameLine_);
      for (std::uint16_t i = 0; i < list.count; ++i) {
        const char* p = CodeText(kGamePositions, list.positions[i], 1);
        // A position without a text is skipped before the dash is added, so no doubled or trailing
        // dash appears. The pinch role, if any, comes first and is joined the same way.
        if (p == nullptr) continue;
        if (!t.empty()) t += "-";
        t += p;
      }
      Text(value, t);
      break;
    }
    case 349: {
      // Decides whether the text starts at all. The two bare bits open it too, although no word
      // below belongs to them.
      constexpr std::uint16_t kAny = lfWin | lfLoss | lfSave | lfHold | lfBlownSave |
                                     lfSaveOpportunity | 0x4000 | 0x8000;
      std::string t;
      if (flags & kAny) {
        // The words follow in fixed order, each with a trailing blank: a blown save and a win give
        // ",  BS W ".
        t = ",  ";
        if (flags & lfSaveOpportunity) t += "SOP ";
        if (flags & lfSave) t += "S ";
        if (flags & lfHold) t += "H ";
        if (flags & lfBlownSave) t += "BS ";
        if (flags & lfWin) t += "W ";
        if (flags & lfLoss) t += "L ";
      }
      Text(value, t);
      break;
    }
    default:
      break;
  }
  return value.status;
}

// ---- Player status -------------------------------------------------------------

TValueStatus TPlayerStatRow::StatusField(int id, TFieldValue& value, const TFieldRequest&) {
  // Must name each id whose case below stores a text; a new text field left out would start as a
  // cleared number when it has no answer.
  const bool textField = id == 422 || id == 423 || id == 424 || id == 425 || id == 432 ||
                         id == 433;
  if (textField)
    value.InitEmptyText();
  else
    value.ClearValue();
  if (gameStatus_ == nullptr) return value.status;
  // Without a summary only the role's sort rank is answered, as 0; the other fields keep their
  // initial state.
  if (!gameStatus_->hasSummary) {
    if (id == 426) Int(value, 0);
    return value.status;
  }
  const TConditionSummary s = TConditionSummary::Of(*gameStatus_);
  auto sbyte = [&](std::size_t n) { return static_cast<std::int8_t>(s.Byte(n)); };
  // Byte 21 tells how the bytes from 22 on are to be read: as words for a batter, as signed single
  // bytes otherwise. Cases that read them must test this first, since the same offsets hold
  // different data.
  const bool batter = s.Byte(21) == 0;
  const int role = s.Byte(0);
  const int fatigue = s.Byte(8);

  switch (id) {
    case 422:
      if (const char* t = CodeText(kRoles, role)) Text(value, t);
      break;
    case 423: {
      const char* t = CodeText(kFatigue, fatigue, 1);
      // An unknown fatigue code shows up as "Error" here and as "X" in 424, whereas an unknown
      // role or injury kind just leaves the text empty.
      Text(value, t ? t : "Error");
      break;
    }
    case 424: {
      const char* t = CodeText(kFatigueLetters, fatigue, 1);
      Text(value, t ? t : "X");
      break;
    }
    case 425:
      if (const char* t = CodeText(kInjuryKinds, s.Byte(5))) Text(value, t);
      break;
    case 426:
      if (role <= 9) Int(value, kRoleSort[static_cast<std::size_t>(role)]);
      break;
    case 430:
      Int(value, s.Word(1));
      break;
    case 433:
      // 32767 stands for no number and is written as a dash.
      Text(value, s.Word(3) == 32767 ? std::string("-") : IntToText(s.Word(3)));
      break;
    case 442:
      // Answered only when byte 5, the injury kind of field 425, is not zero.
      if (s.Byte(5) != 0) Int(value, s.Word(6));
      break;
    case 427:
      if (batter) Int(value, s.Word(22));
      break;
    case 428:
      if (batter) Int(value, s.Word(24));
      break;
    case 429:
      if (batter) Int(value, static_cast<std::int16_t>(s.Word(22) - s.Word(24)));
      break;
    case 431:
      if (batter) Int(value, s.Word(28));
      break;
    case 432:
      if (batter) {
        // The word counts tenths of a percent. Under the default rounding mode 285 becomes 28.5
        // and then "28%", while 295 becomes 29.5 and then "30%".
        const double percent = std::nearbyint(s.Word(28) / 10.0);  // half to even
        Text(value, IntToText(static_cast<std::int32_t>(percent)) + "%");
      }
      break;
    case 434:
      if (!batter && player_) Int(value, sbyte(27));
      break;
    case 435:
      if (!batter) Int(value, sbyte(22));
      break;
    case 436:
      if (!batter) Int(value, sbyte(24));
      break;
    case 437:
      if (!batter) Int(value, sbyte(23));
      break;
    case 438:
      if (!batter && player_) {
        // A start grade takes precedence and is adjusted by byte 23. A pure reliever gets seven
        // tenths of his adjusted relief grade, rounded down but at least 1: grade 9 with +2 gives
        // 77 / 10 = 7.
        const int sg = player_->Record().startGrade, rg = player_->Record().reliefGrade;
        if (sg != 0)
          Int(value, sg + sbyte(23));
        else if (rg != 0)
          Int(value, std::max(1, ((rg + sbyte(25)) * 7) / 10));
      }
      break;
    case 439:
      if (!batter) Int(value, sbyte(26));
      break;
    case 440:
      if (!batter) Int(value, sbyte(25));
      break;
    case 441:
      if (!batter && player_) {
        // The reverse preference of 438: the relief grade comes first and the start grade only
        // fills in for it. Both are adjusted by byte 25, without scaling. With neither grade the
        // value stays cleared.
        const int sg = player_->Record().startGrade, rg = player_->Record().reliefGrade;
        if (rg != 0)
          Int(value, rg + sbyte(25));
        else if (sg != 0)
          Int(value, sg + sbyte(25));
      }
      break;
    default:
      break;
  }
  return value.status;
}

}  // namespace kt
