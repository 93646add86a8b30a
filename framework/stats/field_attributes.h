#pragma once
// FieldAttributes: what leader boards know about the statistic fields 1 to
// 272 beyond their values: qualification category, statistic group, title
// words, boards and the companion field that breaks ties.

#include <cstdint>
#include <string_view>

namespace kt {

// Pair of words put before the long caption in a leader list's title: the
// first for a list from the highest value down, the second from the lowest up.
enum TTitleWords : std::uint8_t {
  twMostFewest = 0,
  twMostLeast = 1,
  twHighestLowest = 2,
  twBestWorst = 3,
};

// Which leader boards may offer the statistic.
enum TLeaderBoards : std::uint8_t {
  lbPlayersAndTeams = 0,
  lbPlayers = 1,
  lbTeams = 2,
  lbNeither = 3,
};

// Direction of the companion field as second sort key.
enum TCompanionOrder : std::uint8_t {
  coOpposite = 0,    // opposite to the list's direction
  coDescending = 1,  // highest first
  coSame = 2,        // the list's own direction
  coAscending = 3,   // lowest first
};

// Statistic groups.
enum TStatGroup : std::uint8_t {
  sgNone = 0, sgBatting = 1, sgBaseRunning = 2, sgFielding = 3, sgPitching = 4,
  sgStarting = 5, sgRelief = 6, sgTeam = 7,
};

// The seven-byte attribute record of one field: four bytes, the companion
// field id (u16, little-endian, unaligned) and its order.
struct TFieldAttributes {
  std::uint8_t category = 0;        // qualification rule 1..19, 0 none
  std::uint8_t group = 0;           // TStatGroup
  std::uint8_t titleWords = 0;      // TTitleWords
  std::uint8_t boards = 0;          // TLeaderBoards
  std::uint8_t companionBytes[2] = {0, 0};
  std::uint8_t companionOrder = 0;  // TCompanionOrder

  // The field shown beside the statistic and sorted by among equal leaders;
  // 0 none.
  std::uint16_t Companion() const {
    return static_cast<std::uint16_t>(companionBytes[0] | (companionBytes[1] << 8));
  }
  void SetCompanion(std::uint16_t id) {
    companionBytes[0] = static_cast<std::uint8_t>(id & 0xFF);
    companionBytes[1] = static_cast<std::uint8_t>(id >> 8);
  }
};
static_assert(sizeof(TFieldAttributes) == 7);

inline constexpr int kAttributedFields = 272;

// Fills the table from resources/fields/field_attributes.txt; also done on
// first use.
void InitFieldAttributes();

// The attributes of field `id`; ids outside 1..272 read as all 0.
const TFieldAttributes& FieldAttributes(int id);

// "Most", "Fewest", "Highest"...: the title word of `words` for a list that
// runs from the highest value down (`highestFirst`) or from the lowest up.
std::string_view TitleWord(std::uint8_t words, bool highestFirst);

}  // namespace kt
