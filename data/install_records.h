#pragma once
// The league and team records of a data-disk source directory, as the
// installation reads them and the sample-season generator writes them:
// LRECS.<code> (one organization set-up per record) and TRECS.<code> (one
// team per record: names, roster places, lineups).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt {

struct TLrecsRecord {
  static constexpr std::size_t kSize = 458;
  static constexpr int kLeagues = 2;
  static constexpr int kDivisions = 6;
  static constexpr int kTeams = 30;

  struct Division {
    std::string name;             // short string's text, at most 21 characters
    std::int8_t leagueNumber = 0;  // 0 or less: none
  };
  struct Team {
    std::uint16_t recordNumber = 0;  // TRECS record, from 1
    std::int8_t leagueNumber = 0;    // 0 or less: none
    std::int8_t divisionNumber = 0;  // 0 or less: none
    std::uint16_t wins = 0;
    std::uint16_t losses = 0;
  };

  std::uint8_t flags = 0;  // 0: the record holds no organization
  std::uint8_t leagueCount = 0;
  std::uint8_t divisionCount = 0;
  std::uint8_t teamCount = 0;
  std::string name;  // at most 25 characters
  std::array<std::string, kLeagues> leagueNames{};
  std::array<Division, kDivisions> divisions{};
  std::array<Team, kTeams> teams{};

  // REQUIRES: bytes holds kSize bytes. A length byte above its field's
  // capacity is taken as the capacity.
  static TLrecsRecord FromBytes(const std::uint8_t* bytes);
  // Texts cut to their capacity, padding and unused bytes 0.
  std::array<std::uint8_t, kSize> ToBytes() const;
};

struct TTrecsRecord {
  static constexpr std::size_t kSize = 262;
  static constexpr int kRosterPlaces = 26;
  static constexpr int kLineups = 5;
  static constexpr int kSlots = 10;

  struct Slot {
    std::uint8_t rosterPlace = 0;  // 1..26; any other value leaves the slot empty
    std::uint8_t position = 0;     // fielding position code: 1 P .. 9 RF, 10 DH
  };
  struct Lineup {
    std::string name;  // at most 15 characters; empty: no lineup
    std::array<Slot, kSlots> slots{};
  };

  std::string city;      // at most 15 characters
  std::string nickname;  // at most 13 characters
  std::array<std::uint16_t, kRosterPlaces> roster{};  // player numbers, 0 empty
  std::array<Lineup, kLineups> lineups{};

  // REQUIRES: bytes holds kSize bytes.
  static TTrecsRecord FromBytes(const std::uint8_t* bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
};

}  // namespace kt
