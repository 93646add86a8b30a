/*
 * Exercises the value record that statistics are passed around in: a status, a kind, a number of
 * decimals and the contents. Small builders make operands of a given status and kind, and tables
 * of cases then run them through combining, comparing, arithmetic, grading and display. Much of
 * what is checked concerns the status, which decides whether a result counts as good and how it is
 * shown. Good means valid or highlighted; the number of a failed result is mostly left unchecked.
 */
#include "framework/stats/field_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

constexpr TValueStatus E = vsEmpty, H = vsHighlighted, U = vsUndefined, I = vsInvalid,
                       V = vsValid, C = vsCaption;
// The tests below use these enumerators as row and column indexes into six by six tables, so their
// values have to stay within 0 to 5.
constexpr TValueStatus kAll[] = {E, H, U, I, V, C};

TFieldValue Int(TValueStatus s, std::int32_t n) {
  TFieldValue v;
  v.SetIntValue(s, n);
  return v;
}

TFieldValue Real(TValueStatus s, int decimals, double x) {
  TFieldValue v;
  v.SetRealValue(s, decimals, x);
  return v;
}

// InitEmptyText comes first to make the value a text; the Store methods tested at the end for
// numbers leave the kind as it is.
TFieldValue Text(TValueStatus s, std::string_view t) {
  TFieldValue v;
  v.InitEmptyText();
  v.StoreTextValue(s, t);
  return v;
}

// Collects the statuses of several inputs. Order and repeats make no difference, as a status is
// either in the set or not.
TStatusSet Set(std::initializer_list<TValueStatus> statuses) {
  TStatusSet s;
  for (TValueStatus st : statuses) s.Include(st);
  return s;
}

// The text needs 128 bytes, 127 characters and the closing NUL, which leaves one byte each for
// status, kind and decimals.
TEST(FieldValue, RecordIs131Bytes) { EXPECT_EQ(sizeof(TFieldValue), 131u); }

// Highlighting survives a valid partner, and empty wins over both. Undefined, invalid or caption
// on either side gives invalid, even next to empty.
TEST(FieldValue, CombineStatusFollowsTheTable) {
  // Row: status of a, column: status of b, as the combining table gives it.
  const TValueStatus expected[6][6] = {
      {E, E, I, I, E, I}, {E, H, I, I, H, I}, {I, I, I, I, I, I},
      {I, I, I, I, I, I}, {E, H, I, I, V, I}, {I, I, I, I, I, I},
  };
  for (TValueStatus a : kAll) {
    for (TValueStatus b : kAll) {
      TValueStatus got = V;
      bool ok = CombineStatus(got, Int(a, 1), Int(b, 1));
      SCOPED_TRACE(testing::Message() << "a=" << int(a) << " b=" << int(b));
      EXPECT_EQ(got, expected[a][b]);
      // The return value tells whether the combined status is good: highlighted with valid gives
      // highlighted and true, valid with empty gives empty and false.
      EXPECT_EQ(ok, got == H || got == V);
    }
  }
}

// An answer of 1 from the table does not turn round when the operands are swapped: empty against
// valid and valid against empty both give 1.
TEST(FieldValue, CompareOrderTableDecidesBeforeContents) {
  // 'n' entries compare contents (3 before 5 gives -1); the others answer 1.
  const char* table[6] = {"111111", "1n11n1", "1111n1", "111111", "1nn1nn", "1111nn"};
  for (TValueStatus a : kAll) {
    for (TValueStatus b : kAll) {
      int expected = table[a][b] == 'n' ? -1 : 1;
      SCOPED_TRACE(testing::Message() << "a=" << int(a) << " b=" << int(b));
      EXPECT_EQ(Int(a, 3).CompareValues(Int(b, 5)), expected);
    }
  }
}

struct CompareCase {
  const char* name;
  TFieldValue a, b;
  int sign;  // sign of the result
};

// Integers and reals compare by number, so 1 comes after 0.5. A text against a number gives a
// positive result whichever comes first.
TEST(FieldValue, CompareContents) {
  const std::vector<CompareCase> cases = {
      {"integers 3 and 5", Int(V, 3), Int(V, 5), -1},
      {"equal integers", Int(V, 4), Int(V, 4), 0},
      {"real 0.250 after integer 0", Real(V, 3, 0.25), Int(V, 0), 1},
      {"integer 1 after real 0.5", Int(V, 1), Real(V, 1, 0.5), 1},
      {"valid against empty", Int(V, 1), Int(E, 9), 1},
      {"empty against valid", Int(E, 9), Int(V, 1), 1},
      {"texts ignore case", Text(V, "smith"), Text(V, "SMITH"), 0},
      {"text order", Text(V, "Adams"), Text(V, "baker"), -1},
      {"prefix sorts first", Text(V, "Smith"), Text(V, "Smithers"), -1},
      {"text against number", Text(V, "A"), Int(V, 1), 1},
      {"number against text", Int(V, 1), Text(V, "A"), 1},
  };
  for (const auto& c : cases) {
    int r = c.a.CompareValues(c.b);
    // Reduces the result to -1, 0 or 1, so a case fixes the sign of a comparison and not its size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.name;
  }
}

struct ArithmeticCase {
  const char* name;
  TFieldValue a, b;
  TValueStatus status;
  TValueKind kind;
  int decimals;
  double number;  // checked when the status is good
};

// Kind and decimals are checked for failed results too, since those keep a defined kind. Number()
// lets integer and real results share one expected double.
void ExpectValue(const TFieldValue& v, const ArithmeticCase& c) {
  EXPECT_EQ(v.status, c.status) << c.name;
  EXPECT_EQ(v.kind, c.kind) << c.name;
  EXPECT_EQ(v.decimals, c.decimals) << c.name;
  if (c.status == V || c.status == H) {
    EXPECT_DOUBLE_EQ(v.Number(), c.number) << c.name;
  }
}

// The sum is real as soon as one operand is, with the larger number of decimals: 1.5 with one and
// 0.25 with two give 1.75 with two. Any operand that is not good makes the sum empty, whether it
// was undefined, invalid or a caption.
TEST(FieldValue, AddValues) {
  const std::vector<ArithmeticCase> cases = {
      {"integers", Int(V, 7), Int(V, 2), V, vkInteger, 0, 9},
      {"real with 3 decimals plus integer", Real(V, 3, 0.25), Int(V, 2), V, vkReal, 3, 2.25},
      {"larger decimals win", Real(V, 1, 1.5), Real(V, 2, 0.25), V, vkReal, 2, 1.75},
      {"highlighted plus valid", Int(H, 1), Int(V, 2), H, vkInteger, 0, 3},
      {"empty operand", Int(V, 1), Int(E, 2), E, vkInteger, 0, 0},
      {"undefined operand gives empty", Int(V, 1), Real(U, 1, 0), E, vkInteger, 0, 0},
      {"invalid operand gives empty", Int(I, 1), Int(V, 2), E, vkInteger, 0, 0},
      {"caption operand gives empty", Int(V, 1), Int(C, 2), E, vkInteger, 0, 0},
      {"text operand", Text(V, "x"), Int(V, 1), E, vkText, 0, 0},
  };
  for (const auto& c : cases) {
    TFieldValue v;
    // The failed cases depend on this start: the vkInteger and 0 decimals they expect are the
    // target's own, even where an operand was a real with 1 decimal. A text operand is the
    // exception and turns the kind to text.
    v.InitIntValue();
    v.AddValues(c.a, c.b);
    ExpectValue(v, c);
  }
}

// A quotient of good operands is real with at least 1 decimal, so 7 / 2 gives 3.5. A zero divisor
// gives undefined but still sets kind and decimals, whereas an empty divisor leaves the target's
// kind alone.
TEST(FieldValue, DivideValues) {
  const std::vector<ArithmeticCase> cases = {
      {"integers give a real with 1 decimal", Int(V, 7), Int(V, 2), V, vkReal, 1, 3.5},
      {"integer by zero", Int(V, 7), Int(V, 0), U, vkReal, 1, 0},
      {"real by integer", Real(V, 3, 0.75), Int(V, 3), V, vkReal, 3, 0.25},
      {"real by zero real", Real(V, 2, 1.0), Real(V, 2, 0.0), U, vkReal, 2, 0},
      {"highlighted", Int(H, 1), Int(V, 4), H, vkReal, 1, 0.25},
      {"empty divisor", Int(V, 1), Int(E, 4), E, vkInteger, 0, 0},
      {"text", Int(V, 1), Text(V, "x"), E, vkText, 0, 0},
  };
  for (const auto& c : cases) {
    TFieldValue v;
    v.InitIntValue();
    v.DivideValues(c.a, c.b);
    ExpectValue(v, c);
  }
}

// Running totals add into themselves. Both operands must be read before the target is written;
// clearing it first would lose the 5 that is added twice here.
TEST(FieldValue, TargetMayBeAnOperand) {
  TFieldValue sum = Int(V, 5);
  sum.AddValues(sum, sum);
  EXPECT_EQ(sum.IntValue(), 10);
  TFieldValue q = Int(V, 9);
  q.DivideValues(q, Int(V, 2));
  EXPECT_DOUBLE_EQ(q.RealValue(), 4.5);
}

// Only the status tells that the sum failed: the 1.25 is still in the record, so a reader has to
// look at the status before the number.
TEST(FieldValue, FailedSumKeepsTheTargetsNumber) {
  TFieldValue v = Real(V, 2, 1.25);
  v.AddValues(v, Int(E, 1));
  EXPECT_EQ(v.status, E);
  EXPECT_EQ(v.kind, vkReal);
  EXPECT_DOUBLE_EQ(v.RealValue(), 1.25);
}

// The set holds the statuses of the inputs behind the ratio; check asks for a negative result to
// be rejected as invalid.
struct MakeCase {
  const char* name;
  TStatusSet set;
  double numerator, denominator;
  bool check;
  TValueStatus status;
};

// The statuses are weighed before the numbers: an empty input with denominator 0 stays empty,
// while valid input with denominator 0 becomes undefined. Undefined wins over empty, and empty
// wins over invalid, unlike in CombineStatus, where empty with invalid is invalid.
TEST(FieldValue, MakeRatioValue) {
  const std::vector<MakeCase> cases = {
      {"valid", Set({V}), 1, 4, true, V},
      {"zero denominator", Set({V}), 1, 0, true, U},
      {"valid and empty", Set({V, E}), 1, 4, true, E},
      {"empty and undefined", Set({E, U}), 1, 4, true, U},
      {"valid and caption", Set({V, C}), 1, 4, true, I},
      {"valid and invalid", Set({V, I}), 1, 4, true, I},
      {"empty and invalid", Set({E, I}), 1, 4, true, E},
      {"negative with check", Set({H, V}), -1, 4, true, I},
      {"negative without check", Set({H, V}), -1, 4, false, H},
      {"highlighted", Set({H, V}), 1, 4, true, H},
      {"empty with zero denominator", Set({E}), 1, 0, true, E},
  };
  for (const auto& c : cases) {
    TFieldValue v;
    v.InitEmptyReal(3);
    EXPECT_EQ(v.MakeRatioValue(c.set, c.numerator, c.denominator, c.check), c.status) << c.name;
    EXPECT_EQ(v.status, c.status) << c.name;
    if (c.status == V || c.status == H) {
      EXPECT_DOUBLE_EQ(v.RealValue(), c.numerator / c.denominator) << c.name;
    }
  }
}

// One value is reused throughout, so each call also has to replace the status left by the call
// before. -4 is valid without the check and invalid with it.
TEST(FieldValue, MakeIntAndRealValue) {
  TFieldValue v;
  v.ClearValue();
  EXPECT_EQ(v.MakeIntValue(Set({V}), -4, false), V);
  EXPECT_EQ(v.IntValue(), -4);
  EXPECT_EQ(v.MakeIntValue(Set({V}), -4, true), I);
  EXPECT_EQ(v.MakeIntValue(Set({V, H}), 3, true), H);
  EXPECT_EQ(v.MakeIntValue(Set({E, U}), 3, true), U);
  EXPECT_EQ(v.MakeIntValue(Set({E, C}), 3, true), E);
  EXPECT_EQ(v.MakeIntValue(Set({C}), 3, true), I);

  // Switches the value from integer to real with 1 decimal; the last two checks show that
  // MakeRealValue kept both, even after failing.
  v.InitEmptyReal(1);
  EXPECT_EQ(v.MakeRealValue(Set({V}), 2.5, true), V);
  EXPECT_DOUBLE_EQ(v.RealValue(), 2.5);
  EXPECT_EQ(v.MakeRealValue(Set({V}), -0.1, true), I);
  EXPECT_EQ(v.MakeRealValue(Set({V, U}), 1.0, true), U);
  EXPECT_EQ(v.kind, vkReal);
  EXPECT_EQ(v.decimals, 1);
}

struct GradeCase {
  const char* name;
  TFieldValue value;
  bool withNumber;
  TValueStatus status;
  const char* text;
};

// Word i covers the numbers above bounds[i] up to and including bounds[i + 1]; the first interval
// also includes its lower bound. So 35 is "Bad", 35.5 and 40 are "Poor", and 40.5 and 50 are
// "Avg". Numbers outside give an invalid, empty text.
TEST(FieldValue, GradeValue) {
  // The zeros after 50 are unused places, not bounds, and pair with the empty words. 50 is
  // therefore the upper end, and 51 has no grade.
  const std::array<double, 6> bounds = {0, 35, 40, 50, 0, 0};
  const std::array<std::string_view, 5> words = {"Bad", "Poor", "Avg", "", ""};
  const std::vector<GradeCase> cases = {
      {"lowest interval with number", Int(V, 35), true, V, "(35) Bad"},
      {"real with 1 decimal", Real(V, 1, 35.5), true, V, "(35.5) Poor"},
      {"upper bound included", Int(V, 40), true, V, "(40) Poor"},
      {"just above a bound", Real(V, 1, 40.5), true, V, "(40.5) Avg"},
      {"the last used bound is included", Int(V, 50), true, V, "(50) Avg"},
      {"below the first bound", Int(V, -1), true, I, ""},
      {"above the last used bound", Int(V, 51), true, I, ""},
      {"without the number", Int(V, 35), false, V, "Bad"},
      {"a text reads as the first bound", Text(V, "x"), false, V, "Bad"},
      {"negative zero reads as zero", Real(V, 1, -0.0), true, V, "( .0) Bad"},
  };
  // Each case is copied because GradeValue turns the value itself into the text, and the table is
  // const.
  for (auto c : cases) {
    c.value.GradeValue(bounds, words, c.withNumber);
    EXPECT_EQ(c.value.kind, vkText) << c.name;
    EXPECT_EQ(c.value.status, c.status) << c.name;
    EXPECT_EQ(c.value.TextValue(), c.text) << c.name;
  }
}

struct TextCase {
  const char* name;
  TFieldValue value;
  const char* text;
};

// "Oops" marks a status that its kind cannot show. The kinds differ: an undefined real prints "-"
// but an undefined integer "Oops", and a caption status is good for a text alone.
TEST(FieldValue, DisplayText) {
  // A zero before the point becomes a space, so 0.250 keeps its width as " .250". The sign goes by
  // the rounded number: -0.04 with 1 decimal rounds to zero and loses it, while -0.05 rounds to
  // -0.1 and prints " -.1".
  const std::vector<TextCase> cases = {
      {"empty integer", Int(E, 5), ""},
      {"valid integer", Int(V, -12), "-12"},
      {"highlighted integer", Int(H, 0), "0"},
      {"undefined integer", Int(U, 1), "Oops"},
      {"invalid integer", Int(I, 1), "Oops"},
      {"caption integer", Int(C, 1), "Oops"},
      {"empty real", Real(E, 3, 1), ""},
      {"average drops its leading zero", Real(V, 3, 0.25), " .250"},
      {"real with 1 decimal", Real(V, 1, 123.14), "123.1"},
      {"real rounds", Real(V, 2, 9.799), "9.80"},
      {"real with no decimals", Real(H, 0, 7.0), "7"},
      {"negative zero", Real(V, 1, -0.0), " .0"},
      {"negative zero with 3 decimals", Real(V, 3, -0.0), " .000"},
      {"negative zero without decimals", Real(H, 0, -0.0), "0"},
      {"rounds to zero from below", Real(V, 1, -0.04), " .0"},
      {"rounds to zero from below without decimals", Real(V, 0, -0.3), "0"},
      {"a negative below one keeps its sign", Real(V, 2, -0.25), " -.25"},
      {"a negative half below one keeps its sign", Real(V, 1, -0.05), " -.1"},
      {"undefined real", Real(U, 3, 0), "-"},
      {"invalid real", Real(I, 3, 0), "Oops"},
      {"caption real", Real(C, 3, 0), "Oops"},
      {"valid text", Text(V, "Smith, J."), "Smith, J."},
      {"highlighted text", Text(H, "x"), "Oops"},
      {"undefined text", Text(U, "x"), "Oops"},
      {"caption text", Text(C, "AVG"), "AVG"},
      {"empty text", Text(E, "x"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.DisplayText(), c.text) << c.name;
}

// The cut leaves room for the terminator: of 200 characters 127 are kept, and the NUL takes the
// last byte.
TEST(FieldValue, TextIsCutTo127Characters) {
  TFieldValue v = Text(V, std::string(200, 'a'));
  EXPECT_EQ(v.TextValue().size(), 127u);
  EXPECT_EQ(v.value[127], '\0');
}

// The Store methods write status and contents but not kind or decimals, so a caller has to give
// the value its kind beforehand.
TEST(FieldValue, StoreKeepsKindAndDecimals) {
  TFieldValue v = Real(E, 3, 0);
  v.StoreRealValue(V, 0.5);
  EXPECT_EQ(v.decimals, 3);
  EXPECT_EQ(v.kind, vkReal);
  v.StoreIntValue(H, 2);  // the caller's business: the kind stays real
  EXPECT_EQ(v.kind, vkReal);
  EXPECT_EQ(v.status, H);
}

}  // namespace
}  // namespace kt
