#pragma once
// TFieldValue: the fixed-size value that answers a field request: a number or
// a text with a status that says whether and how it may be shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

enum TValueStatus : std::uint8_t {
  vsEmpty = 0,        // no value; shows nothing
  vsHighlighted = 1,  // valid, drawn in the column's alternate colours
  vsUndefined = 2,    // not computable (zero denominator)
  vsInvalid = 3,      // out of range, missing grade
  vsValid = 4,
  vsCaption = 5,      // a caption text from a caption source
};

enum TValueKind : std::uint8_t { vkInteger = 0, vkReal = 1, vkText = 2 };

// A set of statuses, bit n for status n. Formulas collect the statuses of
// their operands in one set and finish their result with it.
class TStatusSet {
 public:
  // Empty, undefined, invalid and caption (and the unused bits 6, 7).
  static constexpr std::uint8_t kBadMask = 0xED;

  constexpr TStatusSet() = default;
  constexpr explicit TStatusSet(std::uint8_t bits) : bits_(bits) {}

  constexpr void Include(TValueStatus s) { bits_ |= static_cast<std::uint8_t>(1u << s); }
  constexpr bool Contains(TValueStatus s) const { return (bits_ >> s) & 1u; }
  constexpr bool HasBad() const { return (bits_ & kBadMask) != 0; }
  constexpr std::uint8_t Bits() const { return bits_; }

 private:
  std::uint8_t bits_ = 0;
};

// The 131-byte value record: status, decimals, kind, then 128 bytes holding
// a signed 32-bit integer, a real or a zero-terminated text of at most 127
// characters, by kind. Only the part that belongs to the kind is meaningful.
// Reals are kept as doubles; Real48 is only a file and stream format.
struct TFieldValue {
  static constexpr std::size_t kMaxText = 127;

  TValueStatus status = vsEmpty;
  std::uint8_t decimals = 0;  // decimals a real shows; 0 for integers and texts
  TValueKind kind = vkInteger;
  char value[128] = {};

  // Setting a value.
  void InitIntValue();                 // valid integer 0
  void InitRealValue();                // valid real 0.0, 0 decimals
  void ClearValue();                   // empty integer 0
  void InitEmptyReal(int decimals);    // empty real 0.0 with the decimals
  void InitEmptyText();                // empty text ""
  void SetIntValue(TValueStatus s, std::int32_t n);
  void SetRealValue(TValueStatus s, int decimals, double x);
  // Status and number or text only; decimals and kind unchanged.
  void StoreIntValue(TValueStatus s, std::int32_t n);
  void StoreRealValue(TValueStatus s, double x);
  void StoreTextValue(TValueStatus s, std::string_view text);  // cut to 127

  // The contents as stored (whatever the kind says).
  std::int32_t IntValue() const;
  double RealValue() const;
  std::string_view TextValue() const;
  // The number: the real, or the integer as a real.
  double Number() const { return kind == vkReal ? RealValue() : IntValue(); }

  // This = a + b, this = a / b. The operands are copied first, so this may be
  // one of them.
  void AddValues(TFieldValue a, TFieldValue b);
  void DivideValues(TFieldValue a, TFieldValue b);

  // Positive when this sorts after `other`, negative before, 0 equal.
  int CompareValues(const TFieldValue& other) const;

  // Finishing a formula from its operands' statuses. Each sets the status
  // and, on success, the number; none sets kind or decimals.
  TValueStatus MakeRatioValue(TStatusSet s, double numerator, double denominator,
                              bool checkNegative);
  TValueStatus MakeIntValue(TStatusSet s, std::int32_t n, bool checkNegative);
  TValueStatus MakeRealValue(TStatusSet s, double x, bool checkNegative);

  // Replaces the value by the word of the interval its number falls in:
  // bounds[0] <= x <= bounds[1] gives words[0], bounds[i-1] < x <= bounds[i]
  // gives words[i-1]. With `withNumber` the word reads "(x) word". No
  // interval: an empty invalid text.
  void GradeValue(const std::array<double, 6>& bounds,
                  const std::array<std::string_view, 5>& words, bool withNumber);

  // The text a report cell draws: nothing when empty, the number or text
  // when it may be shown, "-" for an undefined real, otherwise "Oops".
  std::string DisplayText() const;
};

static_assert(sizeof(TFieldValue) == 131);

// Combined status of a and b (table by status); false when it is empty or
// invalid.
bool CombineStatus(TValueStatus& status, const TFieldValue& a, const TFieldValue& b);

// A real as values show it: with its decimals, and one that rounds to zero
// (negative zero among them) without a sign.
std::string ShownRealText(double x, int decimals);

}  // namespace kt
