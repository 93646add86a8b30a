#pragma once
// The player lists of the draft windows without the windows: the search
// record of a new list and the list built from it, sorting by a key, the
// column set shown per sort key and the texts of a row, finding a player by
// name and stepping to the next letter or position group.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/collection.h"

namespace kt {

class TDataDisk;
class TNodeList;
class TOrganization;
class TPlayer;
class TPlayerList;

// The criteria of a new player list. Position code c (1 starter, 2 C ..
// 7 OF, 8 reliever) is bit c of the sets.
struct TPlayerSearch {
  std::uint16_t primary = 0;
  std::uint16_t secondary = 0;
  std::uint8_t sortOrder = 1;   // 13 VORN order, 1 alphabetic, else kept ("Last Sort")
  std::uint8_t affiliation = 0; // 0 all players, 1 unaffiliated only
  std::int16_t leagueIndex = -1;
  TNodeList* leagues = nullptr;  // the organization's leagues while the dialog runs
};

// The position code of search box k (0..7): 1, 8, then 2..7.
int SearchBoxCode(int box);

// The disk's players in the primary codes (meeting the secondary set when it
// is not empty), sorted by (sort order, name); with "Unaffiliated" players
// on a team of the chosen league (any team without one) are dropped; with
// "All Players" and a chosen league only players on a team of it are kept.
std::unique_ptr<TPlayerList> BuildSearchList(TDataDisk& disk, TOrganization* org,
                                             const TPlayerSearch& search);

// A new list of `source`'s players sorted by (key, second): second is the
// name unless key is a hand key (10, 11), which keeps `currentKey` second.
std::unique_ptr<TPlayerList> SortPlayers(const TCollection<TPlayer>* source, std::uint8_t key,
                                         std::uint8_t currentKey);

// Column sets: 0 ratings (keys 1, 13), 1 batting (2, 3, 4, 9), 2 runs (5, 6),
// 3 pitching (7, 8), 4 running (14, 15); -1 for a key that keeps the set.
int ColumnSetOfKey(std::uint8_t key);
// A column of a set: its heading's field caption (0 none), right-aligned or
// not, its width in characters.
struct TPlayerColumn {
  std::uint16_t fieldId = 0;
  bool right = false;
  std::uint16_t width = 0;
};
std::vector<TPlayerColumn> ColumnSet(int set);

// The texts of a row in the column set (15 columns; column 0 the name,
// columns 13 and 14 left to the team abbreviations).
std::array<std::string, 15> PlayerRowTexts(const TPlayer& player, int set);
// "Last, First".
std::string PlayerListName(const TPlayer& player);
// "P", "C", "1B" .. "OF" for codes 1..7.
std::string PositionAbbrev(int position);
const char* HandLetter(int hand);
// The grades text and relief mark of a pitcher.
std::string GradesText(const TPlayer& player);
std::string ReliefMark(const TPlayer& player);

// Find Player: the first row whose last name starts with `text` (case
// ignored); before that, the row before the first name that sorts after the
// text (row 0 for the first); the last row when none qualifies.
int FindPlayerRow(const TCollection<TPlayer>& players, const std::string& text);
// The first later row whose last name starts with a greater letter; the last row without one.
int NextLetterRow(const TCollection<TPlayer>& players, int selected);
// The first later row of a greater position group; row 0 without one.
int NextPositionRow(const TCollection<TPlayer>& players, int selected);

}  // namespace kt
