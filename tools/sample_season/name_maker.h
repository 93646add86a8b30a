#pragma once
// Invented names for the sample season: players, cities and nicknames are
// put together from syllable tables and a small invented word list, so no
// real person or club is named. Each kind of name is handed out once.

#include <set>
#include <string>

#include "tools/sample_season/sample_random.h"

namespace kt {

class TNameMaker {
 public:
  explicit TNameMaker(TSampleRandom& random) : random_(random) {}

  // Last and first name (each at most 15 characters); the pair is unique.
  void PersonName(std::string& lastName, std::string& firstName);
  // A city of at most 15 characters whose first three letters are unique.
  std::string City();
  // A nickname of at most 13 characters, unique.
  std::string Nickname();

 private:
  TSampleRandom& random_;
  std::set<std::string> persons_;
  std::set<std::string> cityKeys_;
  std::set<std::string> nicknames_;
};

}  // namespace kt
