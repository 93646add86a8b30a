#pragma once
// The texts that several groups of a player row's fields write: letters
// and names by code, case changes and the stores of a text or number
// answer. Internal to the player_stat_row*.cpp files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/stats/field_value.h"

namespace kt::stat_row_text {

inline std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

inline std::string Initial(const std::string& firstName) {
  return firstName.empty() ? std::string() : firstName.substr(0, 1);
}

// Texts by code; nullptr outside the table.
template <std::size_t N>
const char* CodeText(const std::array<const char*, N>& table, int code, int first = 0) {
  int i = code - first;
  return i >= 0 && i < static_cast<int>(N) ? table[static_cast<std::size_t>(i)] : nullptr;
}

inline constexpr std::array<const char*, 10> kGamePositions = {"P",  "C",  "1B", "2B", "3B",
                                                               "SS", "LF", "CF", "RF", "DH"};

inline TValueStatus Text(TFieldValue& value, std::string_view text) {
  value.StoreTextValue(vsValid, text);
  return value.status;
}

inline TValueStatus Int(TFieldValue& value, std::int32_t n) {
  value.StoreIntValue(vsValid, n);
  return value.status;
}

}  // namespace kt::stat_row_text
