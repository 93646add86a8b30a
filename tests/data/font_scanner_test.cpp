/*
 * Checks the scanner that splits a font setting into quoted names, numbers, separators, blanks and
 * style words. A text source hands over one line at a time, and the scanner returns the longest
 * token that matches, then goes on behind it. Where nothing matches it gives up a single character
 * and starts again at the next one, or drops that character in skip mode. The last test builds
 * scanners directly from small tables to show that inconsistent ones are refused.
 */
#include "data/font_scanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"

namespace kt {
namespace {

struct Tok {
  int kind;
  std::string text;
  friend bool operator==(const Tok&, const Tok&) = default;
};

// GoogleTest finds this operator by argument lookup and uses it to print tokens when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{" << t.kind << ", \"" << t.text << "\"}";
}

// Tokens up to and including the end token (bounded, in case the end never comes).
std::vector<Tok> Scan(const std::string& text, bool skip = false) {
  auto scanner = NewFontScanner();
  TTextSource source(text);
  // The scanner is given a pointer, so the source must live until the last NextToken call.
  scanner->Attach(&source, skip);
  std::vector<Tok> tokens;
  for (int i = 0; i < 1000; ++i) {
    TToken t = scanner->NextToken();
    // Checked on each token of each scan, since Tok does not keep the length.
    EXPECT_EQ(t.length, t.text.size());
    tokens.push_back({t.kind, t.text});
    if (t.kind == kTokenEnd) break;
  }
  return tokens;
}

const Tok kEnd{kTokenEnd, ""};
const Tok kSep{kFontSeparator, ","};
Tok Unmatched(const char* c) { return {kTokenUnmatched, c}; }

struct ScanCase {
  const char* name;
  std::string text;
  bool skip;
  std::vector<Tok> tokens;
};

TEST(FontScannerTest, Table) {
  // A longest match may have to back up. "Itali" runs through five states without reaching an
  // accepting one, so only "I" is given up and scanning restarts at "t". In "Ita1" the number is
  // found only by that rescan. In the quote broken by a high character, the closing quote mark is
  // later tried as the start of a new quote, never finds its end, and so comes out unmatched too.
  const std::vector<ScanCase> cases = {
      {"face, points, weight, italic", "\"Arial\",10,400,Italic", false,
       {{kFontQuoted, "\"Arial\""}, kSep, {kFontNumber, "10"}, kSep, {kFontNumber, "400"}, kSep,
        {kFontItalic, "Italic"}, kEnd}},
      {"all styles", "\"Times New Roman\",12,700,Italic,Underline,StrikeOut", false,
       {{kFontQuoted, "\"Times New Roman\""}, kSep, {kFontNumber, "12"}, kSep,
        {kFontNumber, "700"}, kSep, {kFontItalic, "Italic"}, kSep, {kFontUnderline, "Underline"},
        kSep, {kFontStrikeOut, "StrikeOut"}, kEnd}},
      {"style words in any case", "iTaLiC;UNDERLINE;strikeout", false,
       {{kFontItalic, "iTaLiC"}, {kFontSeparator, ";"}, {kFontUnderline, "UNDERLINE"},
        {kFontSeparator, ";"}, {kFontStrikeOut, "strikeout"}, kEnd}},
      {"quoted face keeps commas and punctuation", "\"A, b-c.(d)\"", false,
       {{kFontQuoted, "\"A, b-c.(d)\""}, kEnd}},
      {"two blanks are one token", "1  2", false,
       {{kFontNumber, "1"}, {kFontBlanks, "  "}, {kFontNumber, "2"}, kEnd}},
      {"empty text", "", false, {kEnd}},
      {"word cut short gives single characters", "Itali", false,
       {Unmatched("I"), Unmatched("t"), Unmatched("a"), Unmatched("l"), Unmatched("i"), kEnd}},
      {"style word then a letter", "Italics", false,
       {{kFontItalic, "Italic"}, Unmatched("s"), kEnd}},
      {"partial word rescanned after the failure", "Ita1", false,
       {Unmatched("I"), Unmatched("t"), Unmatched("a"), {kFontNumber, "1"}, kEnd}},
      {"character 128 or above ends a quote unaccepted", "\"Ar\xE9l\",1", false,
       {Unmatched("\""), Unmatched("A"), Unmatched("r"), Unmatched("\xE9"), Unmatched("l"),
        Unmatched("\""), kSep, {kFontNumber, "1"}, kEnd}},
      {"unterminated quote", "\"Ari", false,
       {Unmatched("\""), Unmatched("A"), Unmatched("r"), Unmatched("i"), kEnd}},
      {"empty quotes", "\"\"", false, {{kFontQuoted, "\"\""}, kEnd}},
      {"control character", "1\t2", false, {{kFontNumber, "1"}, Unmatched("\t"), {kFontNumber, "2"}, kEnd}},
      {"skip drops unmatched characters", "Bold,12,Italicx", true,
       {kSep, {kFontNumber, "12"}, kSep, {kFontItalic, "Italic"}, kEnd}},
      {"skip over a whole malformed text", "xyz`#", true, {kEnd}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text, c.skip), c.tokens) << c.name;
}

TEST(FontScannerTest, TokensCarryLineAndColumn) {
  auto scanner = NewFontScanner();
  TTextSource source("\"Arial\",10");
  scanner->Attach(&source, false);
  struct Where {
    int line, column, length;
  };
  // Lines count from 1 and columns from 0. The quoted name takes columns 0 to 6, the comma 7 and
  // the number 8 to 9. The end token stands behind the text at column 10 with length 0.
  const std::vector<Where> expected = {{1, 0, 7}, {1, 7, 1}, {1, 8, 2}, {1, 10, 0}};
  for (const auto& w : expected) {
    TToken t = scanner->NextToken();
    EXPECT_EQ(t.line, w.line);
    EXPECT_EQ(t.column, w.column);
    EXPECT_EQ(t.length, w.length);
  }
}

TEST(FontScannerTest, EndTokenRepeatsAndNoSourceEndsAtOnce) {
  auto scanner = NewFontScanner();
  TTextSource source("1");
  scanner->Attach(&source, false);
  EXPECT_EQ(scanner->NextToken().kind, kFontNumber);
  EXPECT_EQ(scanner->NextToken().kind, kTokenEnd);
  EXPECT_EQ(scanner->NextToken().kind, kTokenEnd);

  // Attaching again replaces the old source, and a null one behaves like an empty text.
  scanner->Attach(nullptr, false);
  EXPECT_EQ(scanner->NextToken().kind, kTokenEnd);
}

TEST(TextSourceTest, HandsItsTextOverOnce) {
  TTextSource source("abc");
  EXPECT_FALSE(source.AtEnd());
  EXPECT_EQ(source.TakeText(), "abc");
  EXPECT_TRUE(source.AtEnd());
  // An empty optional means that no text is left, which is different from an empty line.
  EXPECT_EQ(source.TakeText(), std::nullopt);
}

// Tokens never span lines: a source of several lines scans each in turn.
class LinesSource : public TTextSource {
 public:
  // The base class gets an empty text that is not used, because both of its reading methods are
  // overridden here.
  explicit LinesSource(std::vector<std::string> lines) : TTextSource(""), lines_(std::move(lines)) {}
  std::optional<std::string> TakeText() override {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
  }
  bool AtEnd() const override { return next_ >= lines_.size(); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

TEST(FontScannerTest, ScansLineByLine) {
  auto scanner = NewFontScanner();
  LinesSource source({"12", "", "Ital", "ic"});
  scanner->Attach(&source, false);
  std::vector<std::pair<int, std::string>> seen;
  for (TToken t = scanner->NextToken(); t.kind != kTokenEnd; t = scanner->NextToken())
    seen.emplace_back(t.line, t.text);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "12"}, {3, "I"}, {3, "t"}, {3, "a"}, {3, "l"}, {4, "i"}, {4, "c"}};
  EXPECT_EQ(seen, expected);
}

TEST(ScannerTablesTest, InconsistentTablesAreRefused) {
  // One entry for each character from 1 to 255, stored at the character code minus one, so 'a' is
  // at index 96. kNone marks a character that belongs to no class.
  std::vector<std::uint8_t> classes(255, TScanner::kNone);
  std::vector<std::uint8_t> accept = {0, 0, 1, 1};
  std::vector<std::uint8_t> transitions = {1, TScanner::kNone};  // 2 states x 1 class
  classes['a' - 1] = 0;
  EXPECT_NO_THROW(TScanner(2, classes, 1, accept, transitions));

  // With two states the valid targets are 0 and 1, so a transition to state 2 leads outside the
  // table.
  std::vector<std::uint8_t> badTransitions = {2, TScanner::kNone};
  EXPECT_THROW(TScanner(2, classes, 1, accept, badTransitions), FatalError);
  std::vector<std::uint8_t> badClasses = classes;
  // Only class 0 exists, so class 1 would index past the end of a transition row.
  badClasses['b' - 1] = 1;
  EXPECT_THROW(TScanner(2, badClasses, 1, accept, transitions), FatalError);
  // Three states with one class need three transitions, but the table holds two.
  EXPECT_THROW(TScanner(3, classes, 1, accept, transitions), FatalError);
}

}  // namespace
}  // namespace kt
