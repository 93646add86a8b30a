#pragma once
// The league and team records of a data disk's source directory: LRECS.<code>
// (one organization set-up per record) and TRECS.<code> (one team per record:
// names, roster places and installed lineups).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt {

struct TLeagueSourceRec {
  static constexpr std::size_t kSize = 458;
  static constexpr int kLeagues = 2;
  static constexpr int kDivisions = 6;
  static constexpr int kTeams = 30;

  struct Division {
    std::string name;             // at most 21 characters
    std::int8_t leagueNumber = 0;  // 0 or less: none
  };
  struct Team {
    std::uint16_t recordNumber = 0;  // TRECS record, from 1
    std::int8_t leagueNumber = 0;
    std::int8_t divisionNumber = 0;
    std::uint16_t wins = 0;
    std::uint16_t losses = 0;
  };

  std::uint8_t flags = 0;  // 0: no organization in this record
  std::uint8_t leagueCount = 0;
  std::uint8_t divisionCount = 0;
  std::uint8_t teamCount = 0;
  std::string name;  // at most 25 characters
  std::array<std::string, kLeagues> leagueNames{};  // at most 21 characters each
  std::array<Division, kDivisions> divisions{};
  std::array<Team, kTeams> teams{};

  std::array<std::uint8_t, kSize> ToBytes() const;
  static TLeagueSourceRec FromBytes(const std::uint8_t* bytes);
};

struct TTeamSourceRec {
  static constexpr std::size_t kSize = 262;
  static constexpr int kRosterPlaces = 26;
  static constexpr int kLineups = 5;
  static constexpr int kSlots = 10;

  struct Slot {
    std::uint8_t rosterPlace = 0;  // 1..26; anything else leaves the slot empty
    std::uint8_t position = 0;     // 1 P .. 9 RF, 10 DH
  };
  struct Lineup {
    std::string name;  // at most 15 characters; empty: no lineup
    std::array<Slot, kSlots> slots{};
  };

  std::string city;      // at most 15 characters
  std::string nickname;  // at most 13 characters
  std::array<std::uint16_t, kRosterPlaces> roster{};  // player numbers, 0 empty
  std::array<Lineup, kLineups> lineups{};

  std::array<std::uint8_t, kSize> ToBytes() const;
  static TTeamSourceRec FromBytes(const std::uint8_t* bytes);
};

}  // namespace kt
