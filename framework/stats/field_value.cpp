#include "framework/stats/field_value.h"

#include <algorithm>
#include <cstring>

#include "data/str_utils.h"

// Layout of TFieldValue (131 bytes, no padding):
//   0  status    u8  TValueStatus
//   1  decimals  u8
//   2  kind      u8  TValueKind
//   3  value     128 bytes: integer (int32, host order) at 0..3, or a double
//                at 0..7, or a zero-terminated text of at most 127 bytes.

namespace kt {
namespace {

constexpr TValueStatus E = vsEmpty, H = vsHighlighted, U = vsUndefined, I = vsInvalid,
                       V = vsValid;

// Row: status of a, column: status of b.
constexpr TValueStatus kCombined[6][6] = {
    /* E */ {E, E, I, I, E, I},
    /* H */ {E, H, I, I, H, I},
    /* U */ {I, I, I, I, I, I},
    /* I */ {I, I, I, I, I, I},
    /* V */ {E, H, I, I, V, I},
    /* C */ {I, I, I, I, I, I},
};

// true: compare the contents; false: the left value sorts after (1).
constexpr bool kCompareContents[6][6] = {
    /* E */ {false, false, false, false, false, false},
    /* H */ {false, true, false, false, true, false},
    /* U */ {false, false, false, false, true, false},
    /* I */ {false, false, false, false, false, false},
    /* V */ {false, true, true, false, true, true},
    /* C */ {false, false, false, false, true, true},
};

bool KnownStatus(TValueStatus s) { return s <= vsCaption; }

unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Status of a formula result whose operands hold a bad status (or whose only
// fault is a zero denominator: nothing bad in `s`).
TValueStatus FailedStatus(TStatusSet s) {
  if (s.Contains(vsUndefined) || !s.HasBad()) return vsUndefined;
  if (s.Contains(vsEmpty)) return vsEmpty;
  return vsInvalid;
}

TValueStatus GoodStatus(TStatusSet s) {
  return s.Contains(vsHighlighted) ? vsHighlighted : vsValid;
}

// A real with its decimals; one that rounds to zero at them, negative zero
// among them, is written as zero, without a sign.
std::string RealText(double x, int decimals, std::size_t limit = kNoLimit) {
  std::string text = RealToText(x, 1, decimals);
  if (text.find('-') != std::string::npos && text.find_first_of("123456789") == std::string::npos)
    text = RealToText(0.0, 1, decimals);
  if (text.size() > limit) text.resize(limit);
  return text;
}

void StoreNumber(TFieldValue& v, TValueStatus s, std::int32_t n) { v.StoreIntValue(s, n); }
void StoreNumber(TFieldValue& v, TValueStatus s, double x) { v.StoreRealValue(s, x); }

// MakeIntValue and MakeRealValue: the failed status alone, or the number
// with the good status (invalid when negative and that is checked).
template <class T>
TValueStatus MakeNumber(TFieldValue& v, TStatusSet s, T x, bool checkNegative) {
  if (s.HasBad()) {
    v.status = FailedStatus(s);
    return v.status;
  }
  StoreNumber(v, GoodStatus(s), x);
  if (checkNegative && x < 0) v.status = vsInvalid;
  return v.status;
}

// The start of AddValues and DivideValues: a text operand makes an empty
// text, a combined status that is empty or invalid an empty value; false
// then. Otherwise `s` is the combined status.
bool TakeOperands(TFieldValue& v, TValueStatus& s, const TFieldValue& a, const TFieldValue& b) {
  if (a.kind == vkText || b.kind == vkText) {
    v.status = vsEmpty;
    v.kind = vkText;
    v.value[0] = '\0';
    return false;
  }
  if (!CombineStatus(s, a, b)) {
    v.status = vsEmpty;
    return false;
  }
  return true;
}

}  // namespace

void TFieldValue::InitIntValue() { SetIntValue(vsValid, 0); }

void TFieldValue::InitRealValue() { SetRealValue(vsValid, 0, 0.0); }

void TFieldValue::ClearValue() { SetIntValue(vsEmpty, 0); }

void TFieldValue::InitEmptyReal(int d) { SetRealValue(vsEmpty, d, 0.0); }

void TFieldValue::InitEmptyText() {
  status = vsEmpty;
  decimals = 0;
  kind = vkText;
  value[0] = '\0';
}

void TFieldValue::SetIntValue(TValueStatus s, std::int32_t n) {
  decimals = 0;
  kind = vkInteger;
  StoreIntValue(s, n);
}

void TFieldValue::SetRealValue(TValueStatus s, int d, double x) {
  decimals = static_cast<std::uint8_t>(d);
  kind = vkReal;
  StoreRealValue(s, x);
}

void TFieldValue::StoreIntValue(TValueStatus s, std::int32_t n) {
  status = s;
  std::memcpy(value, &n, sizeof n);
}

void TFieldValue::StoreRealValue(TValueStatus s, double x) {
  status = s;
  std::memcpy(value, &x, sizeof x);
}

void TFieldValue::StoreTextValue(TValueStatus s, std::string_view text) {
  status = s;
  std::size_t n = std::min(text.size(), kMaxText);
  std::memcpy(value, text.data(), n);
  value[n] = '\0';
}

std::int32_t TFieldValue::IntValue() const {
  std::int32_t n;
  std::memcpy(&n, value, sizeof n);
  return n;
}

double TFieldValue::RealValue() const {
  double x;
  std::memcpy(&x, value, sizeof x);
  return x;
}

std::string_view TFieldValue::TextValue() const {
  return std::string_view(value, strnlen(value, kMaxText));
}

bool CombineStatus(TValueStatus& status, const TFieldValue& a, const TFieldValue& b) {
  if (!KnownStatus(a.status) || !KnownStatus(b.status)) {
    status = vsInvalid;
  } else {
    status = kCombined[a.status][b.status];
  }
  return status != vsEmpty && status != vsInvalid;
}

void TFieldValue::AddValues(TFieldValue a, TFieldValue b) {
  TValueStatus s;
  if (!TakeOperands(*this, s, a, b)) return;
  if (a.kind == vkReal || b.kind == vkReal) {
    SetRealValue(s, std::max(a.decimals, b.decimals), a.Number() + b.Number());
  } else {
    // 32-bit sum without an overflow test: wraps as the counters do.
    SetIntValue(s, static_cast<std::int32_t>(static_cast<std::uint32_t>(a.IntValue()) +
                                             static_cast<std::uint32_t>(b.IntValue())));
  }
}

void TFieldValue::DivideValues(TFieldValue a, TFieldValue b) {
  TValueStatus s;
  if (!TakeOperands(*this, s, a, b)) return;
  int d = (a.kind == vkReal || b.kind == vkReal) ? std::max(a.decimals, b.decimals) : 1;
  decimals = static_cast<std::uint8_t>(d);
  kind = vkReal;
  double divisor = b.Number();
  if (divisor == 0.0) {
    status = vsUndefined;
    return;
  }
  StoreRealValue(s, a.Number() / divisor);
}

int TFieldValue::CompareValues(const TFieldValue& other) const {
  if (!KnownStatus(status) || !KnownStatus(other.status)) return 1;
  if (!kCompareContents[status][other.status]) return 1;
  bool myText = kind == vkText, otherText = other.kind == vkText;
  if (myText != otherText) return 1;
  if (myText) {
    std::string_view x = TextValue(), y = other.TextValue();
    for (std::size_t i = 0;; ++i) {
      unsigned char cx = i < x.size() ? UpperAscii(static_cast<unsigned char>(x[i])) : 0;
      unsigned char cy = i < y.size() ? UpperAscii(static_cast<unsigned char>(y[i])) : 0;
      if (cx != cy) return static_cast<int>(cx) - static_cast<int>(cy);
      if (cx == 0) return 0;
    }
  }
  if (kind == vkInteger && other.kind == vkInteger) {
    std::int32_t x = IntValue(), y = other.IntValue();
    return x > y ? 1 : (x < y ? -1 : 0);
  }
  double x = Number(), y = other.Number();
  return x > y ? 1 : (x < y ? -1 : 0);
}

TValueStatus TFieldValue::MakeRatioValue(TStatusSet s, double numerator, double denominator,
                                         bool checkNegative) {
  if (denominator == 0.0) {
    status = FailedStatus(s);
    return status;
  }
  return MakeNumber(*this, s, numerator / denominator, checkNegative);
}

TValueStatus TFieldValue::MakeIntValue(TStatusSet s, std::int32_t n, bool checkNegative) {
  return MakeNumber(*this, s, n, checkNegative);
}

TValueStatus TFieldValue::MakeRealValue(TStatusSet s, double x, bool checkNegative) {
  return MakeNumber(*this, s, x, checkNegative);
}

void TFieldValue::GradeValue(const std::array<double, 6>& bounds,
                             const std::array<std::string_view, 5>& words, bool withNumber) {
  double x = kind == vkText ? bounds[0] : Number();
  std::string prefix;
  if (withNumber) prefix = "(" + RealText(x, decimals) + ") ";
  kind = vkText;
  int hit = -1;
  if (bounds[0] <= x && x <= bounds[1]) {
    hit = 0;
  } else {
    for (int i = 2; i <= 5; ++i) {
      if (bounds[i - 1] < x && x <= bounds[i]) {
        hit = i - 1;
        break;
      }
    }
  }
  if (hit < 0) {
    StoreTextValue(vsInvalid, "");
    return;
  }
  StoreTextValue(vsValid, prefix + std::string(words[hit]));
}

std::string ShownRealText(double x, int decimals) { return RealText(x, decimals); }

std::string TFieldValue::DisplayText() const {
  switch (kind) {
    case vkInteger:
      if (status == vsEmpty) return {};
      if (status == vsHighlighted || status == vsValid)
        return IntToText(IntValue(), 1, kMaxText);
      return "Oops";
    case vkReal:
      if (status == vsEmpty) return {};
      if (status == vsHighlighted || status == vsValid)
        return RealText(RealValue(), decimals, kMaxText);
      if (status == vsUndefined) return "-";
      return "Oops";
    case vkText:
      if (status == vsEmpty) return {};
      if (status == vsValid || status == vsCaption) return std::string(TextValue());
      return "Oops";
  }
  return "Oops";
}

}  // namespace kt
