/*
 * Cuts lines of text into tokens by running an automaton held in byte tables, and builds the
 * tables for font settings at compile time. Attach resets the position and loads the first
 * character. NextToken then follows transitions from state 0, remembers the last accepting
 * position, goes back to it and has NextChar load the character behind it. The two share line_,
 * column_, current_ and atEndOfLine_, which must describe the same position whenever a token
 * starts. A current_ of 0 there means the end of the text.
 */
#include "data/font_scanner.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/fatal.h"

namespace kt {

std::optional<std::string> TTextSource::TakeText() {
  std::optional<std::string> text = std::move(text_);
  // A moved-from optional still holds a value, so without this reset AtEnd would stay false.
  text_.reset();
  return text;
}

// Both counts must stay below 255 because states and classes are kept in bytes and 255 is kNone.
// With 30 states and 47 classes the accept table needs 60 bytes and the transition table 1410.
TScanner::TScanner(std::size_t stateCount, std::span<const std::uint8_t> classTable,
                   std::size_t classCount, std::span<const std::uint8_t> acceptTable,
                   std::span<const std::uint8_t> transitionTable)
    : stateCount_(stateCount),
      classCount_(classCount),
      classTable_(classTable.begin(), classTable.end()),
      acceptTable_(acceptTable.begin(), acceptTable.end()),
      transitionTable_(transitionTable.begin(), transitionTable.end()) {
  // Checked once here so that the scan itself can index without checks.
  bool ok = stateCount_ > 0 && stateCount_ < kNone && classCount_ < kNone &&
            classTable_.size() == 255 && acceptTable_.size() == 2 * stateCount_ &&
            transitionTable_.size() == stateCount_ * classCount_;
  for (std::uint8_t c : classTable_) ok = ok && (c == kNone || c < classCount_);
  for (std::uint8_t s : transitionTable_) ok = ok && (s == kNone || s < stateCount_);
  if (!ok) RunError(201, "scanner tables");
}

bool TScanner::CharAfterIsEnd() const {
  // A column_ of -1 gives 0 here, so an empty line counts as ended before its first character.
  return !line_ || static_cast<std::size_t>(column_ + 1) >= line_->size();
}

void TScanner::NextChar() {
  // A new line is taken once the current one has no further character. Empty lines are passed over
  // as long as the source has more.
  while (source_ && !source_->AtEnd() && (!line_ || CharAfterIsEnd())) {
    ++lineNumber_;
    line_ = source_->TakeText();
    // The increment below then lands on index 0.
    column_ = -1;
  }
  if (!line_) {
    current_ = 0;
    atEndOfLine_ = true;
    return;
  }
  ++column_;
  std::size_t index = static_cast<std::size_t>(column_);
  // Past the last character stays at the terminator.
  if (index > line_->size()) column_ = static_cast<int>(index = line_->size());
  // The unsigned cast keeps characters above 127 positive, as NextToken uses current_ - 1 as a
  // table index.
  current_ = index < line_->size() ? static_cast<std::uint8_t>((*line_)[index]) : 0;
  atEndOfLine_ = CharAfterIsEnd();
}

void TScanner::Attach(TTextSource* source, bool skipUnmatched) {
  source_ = source;
  skipUnmatched_ = skipUnmatched;
  lineNumber_ = 0;
  // Dropping the old line makes NextChar take one from the new source; the resets must therefore
  // come before that call.
  line_.reset();
  column_ = -1;
  current_ = 0;
  atEndOfLine_ = true;
  NextChar();
}

// Longest match: for "12,400" the digits lead to state 2 twice, moving acceptEnd to 0 and then 1.
// The comma has no transition from state 2, so the token is "12" and scanning resumes at column 2.
TToken TScanner::NextToken() {
  for (;;) {
    int kind = -1;
    int start = column_;
    int acceptEnd = -1;
    std::size_t state = 0;
    while (state != kNone && current_ != 0) {
      std::uint8_t cls = classTable_[current_ - 1];
      std::size_t next = kNone;
      if (cls != kNone) {
        next = transitionTable_[state * classCount_ + cls];
        if (next != kNone) {
          // The state being entered is tested before the scanner advances, so column_ is still
          // that of the character just matched.
          if (acceptTable_[2 * next] & 1) {
            kind = acceptTable_[2 * next + 1];
            acceptEnd = column_;
          }
          // At the last character the match stops without advancing. Otherwise it could run into
          // the next line, or current_ would become 0 and an unfinished word such as "Ita" would
          // pass for the end of the text.
          if (atEndOfLine_)
            next = kNone;
          else
            NextChar();
        }
      }
      state = next;
    }

    if (kind < 0 && current_ == 0) {
      TToken end;
      end.line = lineNumber_;
      end.column = column_;
      end.kind = kTokenEnd;
      return end;
    }

    bool make = true;
    if (kind < 0) {
      kind = kTokenUnmatched;
      // Exactly one character is given up, so the loop makes progress. "Ita," yields unmatched
      // "I", "t" and "a", then the comma.
      acceptEnd = start;
      make = !skipUnmatched_;
    }
    TToken token;
    if (make) {
      token.line = lineNumber_;
      token.column = start;
      token.length = static_cast<std::uint16_t>(acceptEnd - start + 1);
      token.kind = static_cast<std::uint8_t>(kind);
      // The text must be copied before NextChar below, which may replace line_.
      token.text = line_->substr(static_cast<std::size_t>(start), token.length);
    }
    // Resume right after the last accepted character.
    column_ = acceptEnd;
    NextChar();
    if (make) return token;
  }
}

namespace {

constexpr std::size_t kFontStates = 30;
constexpr std::size_t kFontClasses = 47;

// These values are columns of the transition table. Classes 17 to 44 go to the punctuation in
// MakeFontClasses, which is why kN and kD are 45 and 46.
constexpr std::uint8_t kComma = 0, kSemicolon = 1, kDigit = 2, kI = 3, kT = 4, kA = 5, kL = 6,
                       kC = 7, kS = 8, kR = 9, kK = 10, kE = 11, kO = 12, kU = 13,
                       kQuote = 14, kOtherLetter = 15, kBlank = 16, kN = 45, kD = 46;

constexpr std::array<std::uint8_t, 255> MakeFontClasses() {
  std::array<std::uint8_t, 255> classes{};
  for (auto& c : classes) c = TScanner::kNone;
  auto set = [&](char ch, std::uint8_t cls) {
    classes[static_cast<unsigned char>(ch) - 1] = cls;
  };
  // Letters first get the general class; the loop over the style letters then overwrites some of
  // them, so this order matters.
  for (char ch = 'A'; ch <= 'Z'; ++ch) {
    set(ch, kOtherLetter);
    set(static_cast<char>(ch - 'A' + 'a'), kOtherLetter);
  }
  constexpr std::pair<char, std::uint8_t> letters[] = {
      {'I', kI}, {'T', kT}, {'A', kA}, {'L', kL}, {'C', kC}, {'S', kS}, {'R', kR},
      {'K', kK}, {'E', kE}, {'O', kO}, {'U', kU}, {'N', kN}, {'D', kD}};
  for (auto [ch, cls] : letters) {
    set(ch, cls);
    set(static_cast<char>(ch - 'A' + 'a'), cls);
  }
  for (char ch = '0'; ch <= '9'; ++ch) set(ch, kDigit);
  set(',', kComma);
  set(';', kSemicolon);
  set('"', kQuote);
  set(' ', kBlank);
  // These characters start no token, but they need classes to be accepted between quotes.
  constexpr std::string_view punctuation = "[]{}~!@#$%^&*()_-+=:<>.?/|\\'";
  for (std::size_t i = 0; i < punctuation.size(); ++i)
    set(punctuation[i], static_cast<std::uint8_t>(17 + i));
  return classes;
}

constexpr std::array<std::uint8_t, kFontStates * kFontClasses> MakeFontTransitions() {
  std::array<std::uint8_t, kFontStates * kFontClasses> next{};
  for (auto& s : next) s = TScanner::kNone;
  auto on = [&](std::size_t from, std::uint8_t cls, std::uint8_t to) {
    next[from * kFontClasses + cls] = to;
  };
  on(0, kComma, 1);
  on(0, kSemicolon, 1);
  on(0, kDigit, 2);
  on(2, kDigit, 2);
  // A chain of states per style word: the word's letters and their states.
  auto word = [&](std::initializer_list<std::uint8_t> classes,
                  std::initializer_list<std::uint8_t> states) {
    std::uint8_t from = 0;
    auto cls = classes.begin();
    for (std::uint8_t to : states) {
      on(from, *cls++, to);
      from = to;
    }
  };
  word({kI, kT, kA, kL, kI, kC}, {3, 8, 12, 15, 18, 21});
  word({kS, kT, kR, kI, kK, kE, kO, kU, kT}, {4, 9, 13, 16, 19, 22, 24, 26, 28});
  word({kU, kN, kD, kE, kR, kL, kI, kN, kE}, {5, 10, 14, 17, 20, 23, 25, 27, 29});
  on(0, kQuote, 6);
  // State 6 holds on to every class until a closing quote leads to 11. Nothing leaves 11, so the
  // token ends there.
  for (std::uint8_t cls = 0; cls < kFontClasses; ++cls) on(6, cls, cls == kQuote ? 11 : 6);
  on(0, kBlank, 7);
  on(7, kBlank, 7);
  return next;
}

constexpr std::array<std::uint8_t, 2 * kFontStates> MakeFontAccepts() {
  std::array<std::uint8_t, 2 * kFontStates> accept{};
  // Entries are pairs: marking state 21 as kFontItalic sets accept[42] to 1 and accept[43] to 3.
  auto mark = [&](std::size_t state, std::uint8_t kind) {
    accept[2 * state] = 1;
    accept[2 * state + 1] = kind;
  };
  accept[1] = kFontBlanks;  // state 0: never entered again, kept as in the table
  mark(1, kFontSeparator);
  mark(2, kFontNumber);
  mark(21, kFontItalic);
  mark(28, kFontStrikeOut);
  mark(11, kFontQuoted);
  mark(29, kFontUnderline);
  mark(7, kFontBlanks);
  return accept;
}

constexpr auto kFontClassTable = MakeFontClasses();
constexpr auto kFontTransitions = MakeFontTransitions();
constexpr auto kFontAccepts = MakeFontAccepts();

}  // namespace

std::unique_ptr<TScanner> NewFontScanner() {
  return std::make_unique<TScanner>(kFontStates, kFontClassTable, kFontClasses, kFontAccepts,
                                    kFontTransitions);
}

}  // namespace kt
