/*
 * Maps a field id to a virtual operation and computes the derived statistics from the row's own
 * answers. GetField and AskField look the id up in one shared table and call the operation on the
 * row, so overrides take effect. Raw operations end in GetRawField, while derived ones end in
 * Derive, which asks for the operands through AskField and may come back to itself when an operand
 * is derived too. Position, flag and reference number affect only a few special formulas.
 */
#include "framework/stats/stat_source.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "framework/stats/field_formula.h"
#include "platform/fatal.h"

namespace kt {
namespace {

// Field ids of the operands that the special formulas ask.
namespace fid {
// These ids must stay equal to the ids in KT_STAT_FIELD_OPERATIONS, because AskField uses them as
// table indexes.
constexpr int kPutOuts = 69, kErrors = 71, kOppCaughtStealing = 78, kHitsAllowed = 103,
              kHomeRunsAllowed = 108, kWalksAllowed = 109, kStrikeoutsPitching = 110,
              kHitBatsmen = 111, kBattersFaced = 114, kDoublePlaysTeam = 259,
              kTriplePlaysTeam = 260, kOutfieldAssistsTeam = 261;
constexpr int kOutsPlayed = 65, kGamesFielding = 67, kSuccessfulChances = 74;
constexpr int kOutsPitched = 100, kEarnedRunAverage = 124;
}  // namespace fid

// Drops the fraction, so -2.7 gives -2. NaN becomes 0 and larger magnitudes stop at the int32
// limits, since casting such doubles directly is undefined behaviour.
std::int32_t ToInt32(double x) {
  if (!(x == x)) return 0;
  double t = std::trunc(x);
  t = std::clamp(t, -2147483648.0, 2147483647.0);
  return static_cast<std::int32_t>(t);
}

TFieldMethodTable BuildFieldMethodTable() {
  TFieldMethodTable t{};
// The pointers refer to virtual members, so one table serves every row type and a call still
// reaches the descendant's override. Ids that are not listed keep the nullptr from the
// initializer.
#define KT_BIND_FIELD_OPERATION(id, name) t[id] = &TStatSource::Get##name;
  KT_STAT_FIELD_OPERATIONS(KT_BIND_FIELD_OPERATION, KT_BIND_FIELD_OPERATION)
#undef KT_BIND_FIELD_OPERATION
  t[449] = &TStatSource::GetBlank;

  // The formula table and the derived operations must name the same ids.
  std::set<int> derived;
#define KT_NOTE_DERIVED(id, name) derived.insert(id);
#define KT_IGNORE_RAW(id, name)
  KT_STAT_FIELD_OPERATIONS(KT_IGNORE_RAW, KT_NOTE_DERIVED)
#undef KT_NOTE_DERIVED
#undef KT_IGNORE_RAW
  std::vector<int> formulas = DerivedFieldIds();
  // Comparing sets ignores order and catches a mismatch either way: a formula without an operation
  // or a derived operation without a formula.
  if (std::set<int>(formulas.begin(), formulas.end()) != derived)
    Fatal(255, "The derived fields table does not match the derived field operations");
  return t;
}

}  // namespace

const TFieldMethodTable& FieldMethodTable() {
  static const TFieldMethodTable table = BuildFieldMethodTable();
  return table;
}

// Forces the build, so a mismatch between formulas and operations stops the program here and not
// at the first field request.
void InitStatFieldTable() { (void)FieldMethodTable(); }

TStatSource::TStatSource(TSourceOfData defaultSource, std::int8_t position, std::uint8_t flag,
                         double referenceNumber)
    : TFieldSource(defaultSource),
      position_(position),
      flag_(flag),
      referenceNumber_(referenceNumber) {}

TStatSource::~TStatSource() = default;

void TStatSource::GetField(TFieldValue& value, const TFieldRequest& request) {
  if (request.fieldId > kMaxFieldId) return;
  TFieldMethod method = FieldMethodTable()[request.fieldId];
  if (method) (this->*method)(value, request);
}

// The operation is chosen by id, not by request.fieldId. During a derived calculation the request
// still carries the derived field's id, so operand code must not rely on it.
TValueStatus TStatSource::AskField(int id, TFieldValue& value, const TFieldRequest& request) {
  TFieldMethod method = id >= 0 && id <= kMaxFieldId ? FieldMethodTable()[id] : nullptr;
  if (!method) {
    value.ClearValue();
    return value.status;
  }
  (this->*method)(value, request);
  return value.status;
}

TValueStatus TStatSource::GetRawField(int, TFieldValue& value, const TFieldRequest&) {
  value.ClearValue();
  return value.status;
}

// Passes the id as a constant, so one GetRawField override can tell the raw fields apart.
#define KT_RAW_FIELD_BODY(id, name)                                                       \
  TValueStatus TStatSource::Get##name(TFieldValue& value, const TFieldRequest& request) { \
    return GetRawField(id, value, request);                                               \
  }
#define KT_DERIVED_FIELD_BODY(id, name)                                                   \
  TValueStatus TStatSource::Get##name(TFieldValue& value, const TFieldRequest& request) { \
    return Derive(id, value, request);                                                    \
  }
KT_STAT_FIELD_OPERATIONS(KT_RAW_FIELD_BODY, KT_DERIVED_FIELD_BODY)
#undef KT_RAW_FIELD_BODY
#undef KT_DERIVED_FIELD_BODY

TValueStatus TStatSource::Derive(int id, TFieldValue& value, const TFieldRequest& request) {
  const TFieldFormula* f = FindFieldFormula(id);
  if (!f) {
    value.ClearValue();
    return value.status;
  }
  // The copy lets operands be asked with parameter 0 without touching the caller's request.
  TFieldRequest operandRequest = request;
  if (f->zeroParameter) operandRequest.parameter = 0;

  switch (f->special) {
    case TFieldFormula::fsRange:
      return Range(*f, value, operandRequest);
    case TFieldFormula::fsDefensiveEfficiency:
      return DefensiveEfficiency(*f, value, operandRequest);
    case TFieldFormula::fsEarnedRunsPrevented:
      return EarnedRunsPrevented(*f, value, operandRequest);
    case TFieldFormula::fsRowNumber:
      value.SetIntValue(vsValid, ToInt32(referenceNumber_));
      return value.status;
    case TFieldFormula::fsNone:
      break;
  }

  // Each operand is asked once through the row's own operation.
  TStatusSet statuses;
  std::vector<double> numbers;
  numbers.reserve(f->Operands().size());
  bool realOperand = false;
  int operandDecimals = 0;
  // An operand that is itself derived runs Derive again, so formulas must not depend on each other
  // in a circle. Text operands count as 0, but their status is still collected.
  for (int operand : f->Operands()) {
    TFieldValue v;
    AskField(operand, v, operandRequest);
    statuses.Include(v.status);
    numbers.push_back(v.kind == vkText ? 0.0 : v.Number());
    if (v.kind == vkReal) {
      realOperand = true;
      operandDecimals = std::max<int>(operandDecimals, v.decimals);
    }
  }

  double numerator, denominator;
  if (f->isReal) {
    value.InitEmptyReal(f->decimals);
    f->Evaluate(numbers, false, numerator, denominator);
    return value.MakeRatioValue(statuses, numerator, denominator, f->checkNegative);
  }
  // The result takes the largest number of decimals among the real operands: 1 and 2 give 2.
  if (realOperand) {
    // A group's averages answer reals; the count derived from them is one too.
    value.InitEmptyReal(operandDecimals);
    f->Evaluate(numbers, false, numerator, denominator);
    return value.MakeRatioValue(statuses, numerator, denominator, f->checkNegative);
  }
  // With whole-number operands only the numerator is used, and it is cut to an int32.
  value.ClearValue();
  f->Evaluate(numbers, true, numerator, denominator);
  return value.MakeIntValue(statuses, ToInt32(numerator), f->checkNegative);
}

TValueStatus TStatSource::Range(const TFieldFormula& f, TFieldValue& value,
                                TFieldRequest request) {
  value.InitEmptyReal(f.decimals);
  bool fieldingPosition = position_ >= 4 && position_ <= 9;
  TStatusSet s;
  TFieldValue sc, other;
  switch (request.sourceOfData) {
    case sdDataDisk:
      // Without the flag, positions outside 4 to 9 keep the empty real set above.
      if (!fieldingPosition && !flag_) return value.status;
      s.Include(AskField(fid::kSuccessfulChances, sc, request));
      s.Include(AskField(fid::kGamesFielding, other, request));
      value.MakeRatioValue(s, sc.Number(), other.Number(), f.checkNegative);
      break;
    case sdSeason:
      // Position 0, all positions, is answered here as well, regardless of the flag.
      if (!fieldingPosition && position_ != 0) return value.status;
      s.Include(AskField(fid::kSuccessfulChances, sc, request));
      s.Include(AskField(fid::kOutsPlayed, other, request));
      // Scales to 27 outs, or nine innings: 300 chances in 1350 outs give 8100 / 1350 = 6.0.
      value.MakeRatioValue(s, 27.0 * sc.Number(), other.Number(), f.checkNegative);
      break;
    // Returns directly, so the flag does not highlight a game's value.
    case sdGame:
      s.Include(AskField(fid::kSuccessfulChances, sc, request));
      s.Include(AskField(fid::kGamesFielding, other, request));
      return value.MakeRatioValue(s, sc.Number(), other.Number(), f.checkNegative);
    default:
      return value.status;
  }
  // Replaces whatever status the ratio produced.
  if (flag_) value.status = vsHighlighted;
  return value.status;
}

TValueStatus TStatSource::DefensiveEfficiency(const TFieldFormula& f, TFieldValue& value,
                                              TFieldRequest request) {
  value.InitEmptyReal(f.decimals);
  TStatusSet s;
  auto ask = [&](int id) {
    TFieldValue v;
    s.Include(AskField(id, v, request));
    return v.Number();
  };
  double po = ask(fid::kPutOuts), e = ask(fid::kErrors), ocs = ask(fid::kOppCaughtStealing);
  double h = ask(fid::kHitsAllowed), hr = ask(fid::kHomeRunsAllowed);
  double bb = ask(fid::kWalksAllowed), so = ask(fid::kStrikeoutsPitching);
  double hb = ask(fid::kHitBatsmen), bf = ask(fid::kBattersFaced);
  double dp = ask(fid::kDoublePlaysTeam), tp = ask(fid::kTriplePlaysTeam);
  double ofAssists = ask(fid::kOutfieldAssistsTeam);

  // Estimates the same plays twice, from put-outs and from batters faced, and averages them. With
  // po 27, so 6, ocs 1, dp 1 the first is 19; with bf 38, bb 3, h 9, so 6, e 1 the second is
  // 19.29. The average is 19.145, and with hr 1 the result is 19.145 / 27.855, about 0.687.
  double fromPutOuts = po - so - ocs - ofAssists - dp - 2 * tp;
  double fromBatters = bf - bb - hb - h - so - 0.71 * e;
  double plays = (fromPutOuts + fromBatters) / 2;
  return value.MakeRatioValue(s, plays, plays + h - hr + 0.71 * e, f.checkNegative);
}

TValueStatus TStatSource::EarnedRunsPrevented(const TFieldFormula& f, TFieldValue& value,
                                              TFieldRequest request) {
  value.InitEmptyReal(f.decimals);
  TStatusSet s;
  TFieldValue era, op;
  // The offset moves both ids to the same pitching role: 64 turns 124 and 100 into 188 and 164,
  // the starting fields.
  s.Include(AskField(fid::kEarnedRunAverage + f.roleOffset, era, request));
  s.Include(AskField(fid::kOutsPitched + f.roleOffset, op, request));
  // Without a reference average the answer is a highlighted 0.0, whatever the operands' statuses.
  if (referenceNumber_ == -1.0) {
    value.StoreRealValue(vsHighlighted, 0.0);
    return value.status;
  }
  // Reference 4.50, average 3.50 and 540 outs give 1.00 * 540 / 27 = 20 runs; a pitcher above the
  // reference gives a negative numerator.
  return value.MakeRatioValue(s, (referenceNumber_ - era.Number()) * op.Number(), 27.0,
                              f.checkNegative);
}

}  // namespace kt
