#pragma once
// A table-driven scanner: cuts text into tokens by longest match over a
// deterministic automaton. NewFontScanner builds the one instance the suite
// uses, for font setting texts such as "Arial",10,400,Italic.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kt {

// Hands its text over once, as one line.
class TTextSource {
 public:
  explicit TTextSource(std::string text) : text_(std::move(text)) {}
  virtual ~TTextSource() = default;

  // The next line of text; nullopt once the text has been taken.
  virtual std::optional<std::string> TakeText();
  virtual bool AtEnd() const { return !text_.has_value(); }

 private:
  std::optional<std::string> text_;
};

inline constexpr std::uint8_t kTokenUnmatched = 0;  // one character that starts no token
inline constexpr std::uint8_t kTokenEnd = 255;

// Token kinds of the font scanner.
inline constexpr std::uint8_t kFontSeparator = 1;  // comma or semicolon
inline constexpr std::uint8_t kFontNumber = 2;     // unsigned decimal
inline constexpr std::uint8_t kFontItalic = 3;     // the style words, any letter case
inline constexpr std::uint8_t kFontStrikeOut = 4;
inline constexpr std::uint8_t kFontQuoted = 5;     // text in double quotes, quotes included
inline constexpr std::uint8_t kFontUnderline = 6;
inline constexpr std::uint8_t kFontBlanks = 7;     // a run of blanks

struct TToken {
  std::uint16_t line = 0;  // 1 for the first line
  int column = 0;          // 0-based index of the first character in its line
  std::uint16_t length = 0;
  std::uint8_t kind = kTokenEnd;
  std::string text;  // the token's characters; empty when length is 0
};

class TScanner {
 public:
  static constexpr std::uint8_t kNone = 255;

  // classTable: the class of characters 1..255 (255 bytes, kNone = no class).
  // acceptTable: 2 bytes per state, bit 0 of the first = accepting, the
  // second = token kind. transitionTable: stateCount x classCount next
  // states (kNone = none). The tables are copied; inconsistent sizes or
  // entries are run-time error 201.
  TScanner(std::size_t stateCount, std::span<const std::uint8_t> classTable,
           std::size_t classCount, std::span<const std::uint8_t> acceptTable,
           std::span<const std::uint8_t> transitionTable);
  virtual ~TScanner() = default;
  TScanner(const TScanner&) = delete;
  TScanner& operator=(const TScanner&) = delete;

  // Starts on `source` (not owned; nullptr scans nothing). With
  // `skipUnmatched`, characters that start no token are dropped instead of
  // coming back as kTokenUnmatched tokens.
  void Attach(TTextSource* source, bool skipUnmatched);

  // The next token; kTokenEnd at the end of the text, and again on every
  // later call.
  virtual TToken NextToken();

 private:
  void NextChar();
  bool CharAfterIsEnd() const;

  bool skipUnmatched_ = false;
  TTextSource* source_ = nullptr;
  std::uint16_t lineNumber_ = 0;
  std::optional<std::string> line_;
  int column_ = -1;
  std::uint8_t current_ = 0;
  bool atEndOfLine_ = true;

  std::size_t stateCount_;
  std::size_t classCount_;
  std::vector<std::uint8_t> classTable_;
  std::vector<std::uint8_t> acceptTable_;
  std::vector<std::uint8_t> transitionTable_;
};

// A scanner with the font setting tables (30 states, 47 classes).
std::unique_ptr<TScanner> NewFontScanner();

}  // namespace kt
