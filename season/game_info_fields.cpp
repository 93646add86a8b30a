/*
 * Turns one game, as seen by one team, into field values chosen by a numeric field id. GetField
 * sends the id to the team name, to a numbered column or to a blank, and a column is written into
 * the caller's value, whose status is returned. The constructor copies the result but keeps the
 * team pointer, so the team must outlive the object. An unplayed game has no result and fills just
 * the columns built from the date.
 */
#include "season/game_info_fields.h"

#include "data/player.h"
#include "data/team.h"

namespace kt {

std::string PitcherNameText(const TPlayer& player, std::size_t size) {
  const TPlayerRec& r = player.Record();
  std::string text = r.firstName.substr(0, 1) + ". " + r.lastName;
  if (text.size() > size) text.resize(size);
  return text;
}

TGameInfoFields::TGameInfoFields(const TGameResultRec* result, TTeam* team, int side,
                                 std::int16_t teamGameNumber, const TDate& date)
    : TFieldSource(sdNone),
      team_(team),
      side_(side),
      teamGameNumber_(teamGameNumber),
      date_(date) {
  if (result) result_ = *result;
}

int TGameInfoFields::GameScore(const TResultSide& s) {
  // Innings count whole: 14 outs give 4 innings and no bonus, 15 give 5 and a bonus of 2. An
  // earned run is in both run totals and so costs 4 points, an unearned one 2. With 27 outs, 10
  // strikeouts, 2 walks, 4 hits and 1 earned run the score is 50 + 27 + 10 + 10 - 2 - 12 = 83.
  const int outs = s.starterOuts;
  const int innings = outs / 3;
  const int bonus = innings > 4 ? 2 * (innings - 4) : 0;
  return 50 + outs + bonus + s.starterStrikeouts - s.starterWalks -
         2 * (s.starterHits + s.starterRuns + s.starterEarnedRuns);
}

void TGameInfoFields::GetField(TFieldValue& value, const TFieldRequest& request) {
  const int id = request.fieldId;
  if (id == 463)
    GetIdentity(value, request);
  else if (id >= 401 && id <= 415)
    GetColumn(id, value, request);
  else if (id == 449)
    GetBlank(value, request);
}

TValueStatus TGameInfoFields::GetIdentity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_) value.StoreTextValue(vsValid, team_->NameString(TTeam::tnCityAndNickname4));
  return value.status;
}

// Uses team_ without a test, so callers check it first. An empty answer lets each caller choose
// its own fallback text.
std::optional<std::string> TGameInfoFields::PitcherName(std::uint16_t number) const {
  const int index = team_->RosterIndex(number);
  TPlayer* player = index >= 0 ? team_->RosterPlayer(index) : nullptr;
  if (player == nullptr) return std::nullopt;
  return PitcherNameText(*player, TFieldValue::kMaxText);
}

std::optional<std::string> TGameInfoFields::TypeSuffix() const {
  if (!result_) return std::nullopt;
  if (result_->Kind() == gkNight) return std::string(" (N)");
  if (result_->Kind() == gkDoubleheader) return std::string(result_->GameOfDay() == 2 ? " (2)" : " (1)");
  return std::nullopt;
}

TValueStatus TGameInfoFields::GetColumn(int id, TFieldValue& value, const TFieldRequest&) {
  // These ids must match the cases below that call number(). The others start as empty text, which
  // is what stays when a case has nothing to show.
  const bool numeric = id == 401 || id == 403 || id == 404 || id == 405 || id == 406 || id == 411;
  if (numeric)
    value.ClearValue();
  else
    value.InitEmptyText();
  auto text = [&](const std::string& t) { value.StoreTextValue(vsValid, t); };
  auto number = [&](std::int32_t n) { value.StoreIntValue(vsValid, n); };

  // Columns of the game's date alone.
  if (id == 412) {
    text(FormatDateLong(date_, false));
    return value.status;
  }
  // The visitor's row shows the date here, the home row the elapsed time further down. Only the
  // latter needs a result, so this half comes before the result test.
  if (id == 410 && side_ == 1) {
    text(FormatDateShort(date_) + TypeSuffix().value_or(""));
    return value.status;
  }
  if (!result_) return value.status;
  const TGameResultRec& r = *result_;
  const bool winningSide = HasSide() && r.WinnerSide() == side_;

  switch (id) {
    case 401:
      number(r.GameOfDay() + teamGameNumber_);
      break;
    case 402:
      if (auto t = TypeSuffix()) text(*t);
      break;
    case 403:
      if (HasSide()) number(r.Side(side_).runs);
      break;
    case 404:
      if (HasSide()) number(r.Side(side_).hits);
      break;
    case 405:
      if (HasSide()) number(r.Side(side_).errors);
      break;
    case 406:
      if (side_ == 1 && r.Innings() != 9) number(r.Innings());
      break;
    case 407:
      if (HasSide() && team_) text(PitcherName(r.Side(side_).starter).value_or("Not Recorded"));
      break;
    case 408:
      if (HasSide() && team_) {
        // The number is looked up on the row's own roster, so each row names its own side's
        // pitcher.
        if (winningSide)
          text("W, " + PitcherName(r.WinningPitcher()).value_or("Not Recorded"));
        else
          text("L, " + PitcherName(r.LosingPitcher()).value_or("Not Recorded"));
      }
      break;
    case 409:
      if (HasSide() && team_ && winningSide) text(PitcherName(r.SavingPitcher()).value_or("None"));
      break;
    case 410:
      if (side_ == 2) text(ElapsedText(r.StartDate(), r.StartTime(), r.EndDate(), r.EndTime()));
      break;
    case 411:
      if (HasSide()) number(GameScore(r.Side(side_)));
      break;
    case 413:
      text(ElapsedText(r.StartDate(), r.StartTime(), r.EndDate(), r.EndTime()));
      break;
    case 414:
      if (r.Kind() == gkDay)
        text("Day Game");
      else if (r.Kind() == gkNight)
        text("Night Game");
      else if (r.Kind() == gkDoubleheader)
        text(r.GameOfDay() == 2 ? "2nd Game of DoubleHeader" : "1st Game of DoubleHeader");
      break;
    case 415:
      if (IsFinalStatus(r.Status())) text(FinalStatusText(r.Status()));
      break;
    default:
      break;
  }
  return value.status;
}

}  // namespace kt
