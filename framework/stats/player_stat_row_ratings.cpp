// The rating fields of a player row: the ratings record as numbers and as
// the texts of the rating cards.

#include <array>
#include <string>

#include "data/player.h"
#include "data/str_utils.h"
#include "framework/stats/player_stat_row.h"
#include "framework/stats/player_stat_row_text.h"

namespace kt {
namespace {

using namespace stat_row_text;

constexpr std::array<const char*, 3> kHandLetters = {"R", "L", "B"};
// Entry p - 1 belongs to rating position p. The ratings know one outfield entry, 7, which serves
// the game positions 7 to 9 as well.
constexpr std::array<const char*, 7> kRatingPositions = {"P", "C", "1B", "2B", "3B", "SS", "OF"};
constexpr std::array<const char*, 4> kPlatoonTypes = {"SA", "PL", "PR", "PB"};
constexpr std::array<const char*, 9> kStealAllowances = {"A", "B", "C", "D", "E",
                                                         "F", "G", "R", "N"};
// Sort rank of positions 1 to 9: the catcher comes first with 1, the other fielders follow in
// order, and the pitcher goes last with 9.
constexpr std::array<int, 9> kPositionSort = {9, 1, 2, 3, 4, 5, 6, 7, 8};

// " +2", " -1", " +0": the catcher's throw as the rating cards write it.
std::string ThrowText(int t) { return (t >= 0 ? " +" : " ") + IntToText(t); }

}  // namespace

// Sets the kind of the value first, then lets the switch fill it in. A case that stores nothing
// therefore means the player has no such rating, and the caller sees the initial state. Fields
// composed of other fields ask for them through AskField with the same request.
TValueStatus TPlayerStatRow::RatingField(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  // Kinds: texts start as empty texts, numbers as cleared values.
  const bool textField = (id >= 275 && id <= 287 && id != 276 && id != 277) || id == 291 ||
                         id == 294 || id == 296 || id == 302 || id == 304 ||
                         (id >= 306 && id <= 307) || (id >= 312 && id <= 313) ||
                         (id >= 315 && id <= 318) || id == 323 || id == 326;
  // The list above must agree with the cases that call Text; an id missing there would start as a
  // cleared number.
  if (textField) {
    value.InitEmptyText();
  } else if (id == 300) {
    value.InitEmptyReal(2);
  } else {
    value.ClearValue();
  }
  const bool handField = id == 288 || id == 289 || id == 290 || id == 292 || id == 293;
  // Without a player the handedness flags still answer 0, as they do for a player of another hand;
  // the remaining fields stay empty.
  if (player_ == nullptr) {
    if (handField) Int(value, 0);
    return value.status;
  }
  if (id == 328) return value.status;  // not a player row's field

  const TPlayerRec& r = player_->Record();
  const int sg = r.startGrade, rg = r.reliefGrade;
  const int catcherRating = r.FieldingAt(2);
  // Two positions are in play: this one is the row's, which may go up to the single outfield
  // spots, while primary is the one in the ratings record.
  const int position = Position();
  const int primary = r.position;
  const std::uint8_t symbols = r.symbols;
  auto hand = [](int code) {
    const char* t = CodeText(kHandLetters, code);
    return std::string(t ? t : "");
  };

  switch (id) {
    case 273:
      // A grade of 0 means the player has none, so the field stays cleared instead of showing 0.
      // The same test governs the durabilities.
      if (sg != 0) Int(value, sg);
      break;
    case 274:
      if (rg != 0) Int(value, rg);
      break;
    case 275: {
      std::string t;
      if (sg != 0) t = IntToText(sg, 2);
      if (rg != 0) t += (sg != 0 ? "/" : "") + IntToText(rg);
      Text(value, t);
      break;
    }
    case 276:
      if (sg != 0) Int(value, r.startDurability);
      break;
    case 277:
      if (rg != 0) Int(value, r.reliefDurability);
      break;
    case 278: {
      // The grades, not the durabilities, decide which halves appear. Durabilities 7 and 2 give
      // "7/2" with both grades, and "2" without a slash for a pure reliever.
      std::string t;
      if (sg != 0) t = IntToText(r.startDurability);
      if (sg != 0 && rg != 0) t += "/";
      if (rg != 0) t += IntToText(r.reliefDurability);
      Text(value, t);
      break;
    }
    case 323:
      Text(value, rg != 0 ? "*" : "");
      break;
    case 279: {
      std::string t;
      if (symbols & 0x40) t += "X";
      if (symbols & 0x20) t += "Y";
      Text(value, t);
      break;
    }
    case 280: {
      std::string t;
      if (symbols & 0x80) t += "W";
      if (symbols & 0x10) t += "Z";
      Text(value, t);
      break;
    }
    case 281: {
      // Joins the letters that 279 and 280 show separately, in alphabetical order: symbols 0xC0
      // give "X" in 279, "W" in 280 and "WX" here.
      std::string t;
      if (symbols & 0x80) t += "W";
      if (symbols & 0x40) t += "X";
      if (symbols & 0x20) t += "Y";
      if (symbols & 0x10) t += "Z";
      Text(value, t);
      break;
    }
    case 282: {
      std::string t;
      // At most one letter is shown, and the order of the tests decides which: symbols 0x03 give
      // "L", not "M".
      if (symbols & 0x02)
        t = "L";
      else if (symbols & 0x01)
        t = "M";
      else if (symbols & 0x04)
        t = "G";
      else if (symbols & 0x08)
        t = "H";
      Text(value, t);
      break;
    }
    case 283:
      Text(value, "+" + IntToText(r.moveToFirst));
      break;
    case 284:
      Text(value, IntToText(r.wildPitch));
      break;
    case 285:
      Text(value, (r.pitchMarks & 0x80) ? "0" : "");
      break;
    case 286:
      Text(value, (r.pitchMarks & 0x40) ? "0" : "");
      break;
    case 287:
      Text(value, hand(r.bats));
      break;
    case 288:
      // Compares the letter rather than the code, so a code without a letter gives 0 in all of the
      // batting flags.
      Int(value, hand(r.bats) == "L" ? 1 : 0);
      break;
    case 289:
      Int(value, hand(r.bats) == "R" ? 1 : 0);
      break;
    case 290:
      Int(value, hand(r.bats) == "B" ? 1 : 0);
      break;
    case 291:
      Text(value, hand(r.throws));
      break;
    case 292:
      Int(value, hand(r.throws) == "L" ? 1 : 0);
      break;
    case 293:
      Int(value, hand(r.throws) == "R" ? 1 : 0);
      break;
    case 294:
      if (const char* t = CodeText(kPlatoonTypes, r.platoonType)) Text(value, t);
      break;
    case 295:
      Int(value, r.platoonValue);
      break;
    case 296: {
      TFieldValue type, pl;
      AskField(294, type, request);
      AskField(295, pl, request);
      // Type and value are written without a gap: "PL" and 3 give "PL3".
      Text(value, std::string(type.TextValue()) + IntToText(pl.IntValue()));
      break;
    }
    case 297:
      // 297 and 298 split the platoon value by batting side. A "B" hitter gets 0 in both, so the
      // value is found only in 295.
      Int(value, hand(r.bats) == "L" ? r.platoonValue : 0);
      break;
    case 298:
      Int(value, hand(r.bats) == "R" ? r.platoonValue : 0);
      break;
    case 299:
      Int(value, player_->CountResult31());
      break;
    case 300: {
      std::array<int, 37> c{};
      // Results outside 0 to 36 are skipped, which keeps the index inside the 37 counters.
      for (std::int8_t k : r.cardResults)
        if (k >= 0 && k <= 36) ++c[static_cast<std::size_t>(k)];
      // Weighted count of the results 24 to 29. Two of 24 and one each of 26, 27 and 28 give 2 +
      // 0.25 + 0.5 + 0.33 = 3.08.
      value.StoreRealValue(vsValid,
                           c[24] + c[25] + 0.25 * c[26] + 0.5 * c[27] + 0.33 * (c[28] + c[29]));
      break;
    }
    case 301:
      Int(value, r.speed);
      break;
    case 302:
      if (const char* t = CodeText(kStealAllowances, r.stealAllowance)) Text(value, t);
      break;
    case 327:
      // The bare code behind the letter of 302, answered even when no letter exists for it.
      Int(value, r.stealAllowance);
      break;
    case 303:
      Int(value, r.stealSuccess);
      break;
    case 304: {
      TFieldValue allowance, success;
      AskField(302, allowance, request);
      AskField(303, success, request);
      std::string t(allowance.TextValue());
      // Pads the success number to two digits, so "C" and 7 give "C07" and "C" and 11 give "C11".
      if (success.IntValue() < 10) t += "0";
      Text(value, t + IntToText(success.IntValue()));
      break;
    }
    case 305:
      Int(value, r.injury);
      break;
    case 306: {
      // The request's parameter chooses the position. One outside 1 to 7, or one the player is not
      // rated at, shows a dash.
      const int p = request.parameter;
      if (p >= 1 && p <= 7 && r.FieldingAt(p) > 0)
        Text(value, IntToText(r.FieldingAt(p)));
      else
        Text(value, "-");
      break;
    }
    case 307:
      // ThrowText brings its own leading blank and sign: rating 8 with throw 2 gives "8 +2", with
      // throw -1 "8 -1".
      Text(value, catcherRating > 0 ? IntToText(catcherRating) + ThrowText(r.catcherThrow) : "-");
      break;
    case 308:
      if (primary != 1) Int(value, r.arm);
      break;
    case 309:
      // 309 and 310 divide the arm between positions 1 to 6 and the outfield by the row's
      // position, while 308 looks only at the primary one and leaves out pitchers.
      if (position >= 1 && position <= 6) Int(value, r.arm);
      break;
    case 310:
      if (position >= 7 && position <= 9) Int(value, r.arm);
      break;
    case 311:
      if (catcherRating > 0) Int(value, r.passedBall);
      break;
    case 312:
      if (primary == request.parameter) Text(value, "*");
      break;
    case 313:
      if (primary >= 1 && primary <= 7) {
        // Drops the primary position's bit and bit 8; whatever remains earns the plus. With
        // primary 3 and positions 3 and 4 the flags 0x18 leave 0x10, giving "1B+". Position 8
        // alone never adds it.
        const std::uint16_t others =
            eligiblePositions_ & static_cast<std::uint16_t>(~((1u << primary) | (1u << 8)));
        Text(value, std::string(kRatingPositions[static_cast<std::size_t>(primary - 1)]) +
                        (others != 0 ? "+" : ""));
      } else {
        Text(value, "-");
      }
      break;
    case 314:
      if (r.FieldingAt(primary) > 0) Int(value, r.FieldingAt(primary));
      break;
    case 315:
      if (r.FieldingAt(primary) > 0) {
        std::string t = std::string(kRatingPositions[static_cast<std::size_t>(primary - 1)]) +
                        IntToText(r.FieldingAt(primary));
        // Only a primary catcher carries his throw: "C8 +2" against "2B8".
        if (primary == 2) t += ThrowText(r.catcherThrow);
        Text(value, t);
      } else {
        Text(value, "-");
      }
      break;
    case 316: {
      std::string t;
      for (int p = 1; p <= 7; ++p) {
        // The primary position is left to 315; here follow the others with a rating above 0, such
        // as "1B3, OF2". With none the text is empty, not a dash.
        if (p == primary || r.FieldingAt(p) <= 0) continue;
        if (!t.empty()) t += ", ";
        t += std::string(kRatingPositions[static_cast<std::size_t>(p - 1)]) +
             IntToText(r.FieldingAt(p));
      }
      Text(value, t);
      break;
    }
    case 317:
      Text(value, catcherRating > 0 ? ThrowText(r.catcherThrow) : "");
      break;
    case 318:
      if (const char* t = CodeText(kGamePositions, position, 1)) Text(value, t);
      break;
    case 319:
      if (position >= 1 && position <= 6) Int(value, r.FieldingAt(position));
      // Left, center and right field all read the one outfield rating: position 8 uses
      // FieldingAt(7). Position 10 matches neither range and stays cleared.
      if (position >= 7 && position <= 9) Int(value, r.FieldingAt(7));
      break;
    case 320:
      if (position >= 1 && position <= 6) Int(value, r.FieldingAt(position));
      break;
    case 321:
      if (position >= 7 && position <= 9) Int(value, r.FieldingAt(7));
      break;
    case 322:
      if (position >= 1 && position <= 9)
        Int(value, kPositionSort[static_cast<std::size_t>(position - 1)]);
      break;
    case 324:
    case 325:
      // One number for sorting by both grades: 12 and 8 give 1208, a start grade of 12 alone 1200.
      // A relief grade of 8 alone counts 800 in 324, level with a starter of 8, but only 8 in 325,
      // which ranks pure relievers below anyone with a start grade.
      if (sg > 0 && rg == 0)
        Int(value, sg * 100);
      else if (sg == 0 && rg > 0)
        Int(value, id == 324 ? rg * 100 : rg);
      else
        Int(value, sg * 100 + rg);
      break;
    case 326:
      Text(value, "N/A");
      break;
    default:
      break;
  }
  return value.status;
}

}  // namespace kt
