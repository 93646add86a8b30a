/*
 * Runs the text and number helpers over tables of inputs and expected results: minimum and
 * maximum, blank handling, splitting and quoting of separated lists, number formatting and
 * abbreviations. Most tests loop over one table and name the failing row in the message. The field
 * readers take a view and move it past the field they return, so their tables check the remaining
 * text as well.
 */
#include "data/str_utils.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "season/date_time.h"

namespace kt {
namespace {

// 65535 is the telling value for words: read as a signed 16-bit number it would be -1 and would
// win the minimum.
TEST(MinMaxTest, CompareWithTheRightSignedness) {
  EXPECT_EQ(MinWord(65535, 1), 1);
  EXPECT_EQ(MaxWord(65535, 1), 65535);
  EXPECT_EQ(MinInt(-1, 1), -1);
  EXPECT_EQ(MaxInt(-1, 1), 1);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the smallest value
  // cannot be formed by negating it.
  EXPECT_EQ(MinLong(-2147483647 - 1, 0), -2147483647 - 1);
  EXPECT_EQ(MaxLong(70000, -70000), 70000);
  EXPECT_EQ(MinReal(0.5, -0.25), -0.25);
  EXPECT_EQ(MaxReal(0.5, -0.25), 0.5);
}

// -0.0 and 0.0 compare equal, so only the sign bit tells which argument came back: the first from
// MinReal, the second from MaxReal.
TEST(MinMaxTest, RealsOnEqualityPickFirstForMinAndSecondForMax) {
  EXPECT_TRUE(std::signbit(MinReal(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(MaxReal(-0.0, 0.0)));
}

struct BlankCase {
  const char* name;
  std::string (*fn)(std::string_view, std::size_t);
  const char* source;
  std::size_t limit;
  const char* expected;
};

// The limit counts characters of the result, not of the source: trimming "  abcdef" on the left
// with limit 3 gives "abc". Squeezing "New  York" to 4 would end in "New ", and the blank left at
// the cut is dropped as well, giving "New".
TEST(BlankHandlingTest, Table) {
  const std::vector<BlankCase> cases = {
      {"squeeze runs and ends", SqueezeBlanks, "   New  York ", 255, "New York"},
      {"squeeze empty", SqueezeBlanks, "", 255, ""},
      {"squeeze all blanks", SqueezeBlanks, "    ", 255, ""},
      {"squeeze no blanks", SqueezeBlanks, "Boston", 255, "Boston"},
      {"squeeze cut at limit", SqueezeBlanks, "New  York", 5, "New Y"},
      {"squeeze cut leaves blank dropped", SqueezeBlanks, "New  York", 4, "New"},
      {"remove all blanks", RemoveBlanks, " a b  c ", 255, "abc"},
      {"remove cut at limit", RemoveBlanks, " a b  c ", 2, "ab"},
      {"trim right", TrimRightCopy, "  ab  ", 255, "  ab"},
      {"trim right cut", TrimRightCopy, "abcdef  ", 3, "abc"},
      {"trim right all blank", TrimRightCopy, "   ", 255, ""},
      {"trim left", TrimLeftCopy, "  ab  ", 255, "ab  "},
      {"trim left cut", TrimLeftCopy, "  abcdef", 3, "abc"},
      {"pstr cut", PStrToPChar, "Chicago", 4, "Chic"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fn(c.source, c.limit), c.expected) << c.name;
  }
}

struct FieldCase {
  const char* name;
  const char* text;
  const char* defaultText;
  std::size_t limit;
  const char* field;
  const char* rest;
};

// The default stands in only for a field with nothing in it; a pair of empty quotes counts as a
// given, empty field. Quotes may open in mid field and hide separators, so x"a,b"y gives xa,by,
// but a quote without a partner is an ordinary character. The limit shortens the returned text
// only: the scan still runs to the separator, so "abcdef,g" cut at 3 leaves "g".
TEST(NextFieldTest, Table) {
  const std::vector<FieldCase> cases = {
      {"empty text gives default", "", "dflt", 255, "dflt", ""},
      {"leading separator gives default", ",b,c", "dflt", 255, "dflt", "b,c"},
      {"plain field", "abc,def", "", 255, "abc", "def"},
      {"last field", "def", "", 255, "def", ""},
      {"trailing separator", "abc,", "", 255, "abc", ""},
      {"quoted keeps separator", "\"a,b\",c", "", 255, "a,b", "c"},
      {"quoted mid field", "x\"a,b\"y,z", "", 255, "xa,by", "z"},
      {"empty quotes are no default", "\"\",z", "dflt", 255, "", "z"},
      {"lone quote is a character", "a\"b,c", "", 255, "a\"b", "c"},
      {"cut at limit, rest still found", "abcdef,g", "", 3, "abc", "g"},
      {"quoted part cut at limit", "\"abcdef\",g", "", 4, "abcd", "g"},
      {"default cut at limit", ",x", "(None)", 3, "(No", "x"},
      {"blanks are kept", " a ,b", "", 255, " a ", "b"},
  };
  for (const auto& c : cases) {
    std::string_view text = c.text;
    // This call moves the view forward, so the rest can be checked only after it.
    EXPECT_EQ(NextField(text, ',', c.defaultText, c.limit), c.field) << c.name;
    EXPECT_EQ(text, c.rest) << c.name;
  }
}

TEST(NextFieldTest, LoopSplitsAList) {
  // The nothing between the two commas becomes the default "-". The loop ends when the view is
  // empty, so a trailing separator would add no further field.
  std::string_view text = "\"Arial, Bold\",10,,x";
  std::vector<std::string> fields;
  while (!text.empty()) fields.push_back(NextField(text, ',', "-", 127));
  EXPECT_EQ(fields, (std::vector<std::string>{"Arial, Bold", "10", "-", "x"}));
}

struct IntFieldCase {
  const char* name;
  const char* text;
  std::uint16_t expected;
  const char* rest;
};

// The default 7 marks a field that is not a whole number from 0 to 65535; it replaces the field
// rather than clamping it, so 70000 gives 7. The separator is passed even then. Of a longer field
// only 31 characters count: in the last row the final 2 is the 32nd, so the value is 1.
TEST(NextIntFieldTest, Table) {
  const std::vector<IntFieldCase> cases = {
      {"number", "1994,x", 1994, "x"},
      {"zero", "0", 0, ""},
      {"largest word", "65535,", 65535, ""},
      {"minus one", "-1,x", 7, "x"},
      {"too large", "70000,x", 7, "x"},
      {"a word", "abc,x", 7, "x"},
      {"digits then letters", "12ab,x", 7, "x"},
      {"empty field", ",x", 7, "x"},
      {"empty text", "", 7, ""},
      {"blanks around", " 12 ,x", 12, "x"},
      {"only 31 characters read", "0000000000000000000000000000001", 1, ""},
      {"32nd character ignored", "00000000000000000000000000000012", 1, ""},
  };
  for (const auto& c : cases) {
    std::string_view text = c.text;
    EXPECT_EQ(NextIntField(text, ',', 7), c.expected) << c.name;
    EXPECT_EQ(text, c.rest) << c.name;
  }
}

// The limit includes both quotes: 5 leaves room for three letters, and 1 leaves a single quote.
TEST(QuoteTextTest, KeepsBothQuotesWithinTheLimit) {
  EXPECT_EQ(QuoteText("Arial"), "\"Arial\"");
  EXPECT_EQ(QuoteText(""), "\"\"");
  EXPECT_EQ(QuoteText("Arial", 5), "\"Ari\"");
  EXPECT_EQ(QuoteText("Arial", 1), "\"");
}

TEST(QuoteTextTest, RoundTripsThroughNextField) {
  std::string quoted = QuoteText("Times New Roman, Bold") + ",10";
  std::string_view text = quoted;
  EXPECT_EQ(NextField(text, ','), "Times New Roman, Bold");
  EXPECT_EQ(text, "10");
}

struct IntTextCase {
  std::int32_t value;
  int width;
  std::size_t limit;
  const char* expected;
};

// The width is a minimum, filled with blanks on the left, and never cuts digits. The limit is
// applied after padding and keeps the left part, so 7 at width 100 and limit 4 is four blanks
// without the digit.
TEST(IntToTextTest, Table) {
  const std::vector<IntTextCase> cases = {
      {5, 1, kNoLimit, "5"},        {5, 2, kNoLimit, " 5"},
      {-5, 3, kNoLimit, " -5"},     {12345, 2, kNoLimit, "12345"},
      {0, 0, kNoLimit, "0"},        {-2147483647 - 1, 1, kNoLimit, "-2147483648"},
      {12345, 1, 3, "123"},         {7, 100, 4, "    "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntToText(c.value, c.width, c.limit), c.expected)
        << c.value << " width " << c.width << " limit " << c.limit;
  }
  EXPECT_EQ(IntToText(7, 100).size(), 100u);
}

struct RealTextCase {
  const char* name;
  double value;
  int width;
  int decimals;
  const char* expected;
};

// Halves round away from zero, judged by the stored binary value: 10.125 is exact and gives 10.13,
// while 2.675 is stored slightly lower and gives 2.67. With decimals, a zero before the point
// turns into a blank unless padding already stands in front: 0.3333 with three decimals is " .333"
// at width 4 but " 0.333" at width 6. Rounding comes first, so 0.9996 becomes "1.000".
TEST(RealToTextTest, Table) {
  const std::vector<RealTextCase> cases = {
      {"average drops its zero", 0.3333, 4, 3, " .333"},
      {"one and a half", 1.5, 4, 3, "1.500"},
      {"negative below one", -0.25, 5, 2, " -.25"},
      {"padded keeps its zero", 0.3333, 6, 3, " 0.333"},
      {"width 1", 3.14159, 1, 2, "3.14"},
      {"zero", 0.0, 1, 3, " .000"},
      {"rounds", 0.9996, 1, 3, "1.000"},
      {"no decimals", 12.4, 1, 0, "12"},
      {"small negative without decimals keeps its digit", -0.3, 1, 0, "-0"},
      {"negative above one", -1.25, 1, 2, "-1.25"},
      {"a half goes up", 10.125, 1, 2, "10.13"},
      {"a half with one decimal", 6.25, 1, 1, "6.3"},
      {"a negative half goes down", -6.25, 1, 1, "-6.3"},
      {"a half without decimals", 2.5, 1, 0, "3"},
      {"a half below one", 0.0625, 1, 3, " .063"},
      {"a padded half", 0.5625, 5, 3, " .563"},
      {"a negative half below one", -0.125, 1, 2, " -.13"},
      {"just below a half stays below", 2.675, 1, 2, "2.67"},  // 2.67499999...
      {"just above a half goes up", 0.125000001, 1, 2, " .13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealToText(c.value, c.width, c.decimals), c.expected) << c.name;
  }
  EXPECT_EQ(RealToText(0.3333, 4, 3, 3), " .3");
}

struct AbbreviationCase {
  const char* name;
  const char* text;
  std::size_t limit;
  const char* expected;
};

// Several words give their initials, a single word its first letters. Three characters is the most
// even when the limit is 4, so "A Big Cold Day" gives "ABC".
TEST(MakeAbbreviationTest, Table) {
  const std::vector<AbbreviationCase> cases = {
      {"two words", "New York", 4, "NY"},
      {"one word", "Boston", 4, "Bos"},
      {"four words", "A Big Cold Day", 4, "ABC"},
      {"empty", "", 4, ""},
      {"all blanks", "   ", 4, ""},
      {"limit 2, one word", "Boston", 2, "Bo"},
      {"limit 1", "New York", 1, "N"},
      {"leading and double blanks", "  New   York", 3, "NY"},
      {"short one word", "Ab", 3, "Ab"},
      {"one word then blank", "Bo ", 3, "Bo"},
      {"limit 0", "Boston", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAbbreviation(c.text, c.limit), c.expected) << c.name;
  }
}

// The result depends on the clock, so only the upper bounds can be checked.
TEST(PackedTimeNowTest, GivesAValidTimeOfDay) {
  TTime t = PackedTimeNow();
  EXPECT_LE(t.hour, 23);
  EXPECT_LE(t.minute, 59);
  EXPECT_LE(t.second, 59);
  EXPECT_LE(t.hundredths, 99);
}

}  // namespace
}  // namespace kt
