#pragma once
// One entry of the lineup being edited: player, fielding position, batting
// slot, and whether another entry took its position. (The stored slot of a
// lineup is kt::TLineupSlot in data/lineup.h; this is the editor's.)

#include <cstdint>

namespace kt {
class TPlayer;
}

namespace kt::draft {

// Position codes: 0 none, 1 P, 2 C, 3 1B, 4 2B, 5 3B, 6 SS, 7 LF, 8 CF, 9 RF, 10 DH.
inline constexpr int kPitcher = 1;
inline constexpr int kDesignatedHitter = 10;

class TLineupSlot {
 public:
  TLineupSlot(TPlayer* player, int position, int slot)
      : player(player), position(static_cast<std::int16_t>(position)),
        slot(static_cast<std::int16_t>(slot)) {}
  virtual ~TLineupSlot() = default;

  TPlayer* player = nullptr;  // not owned
  std::int16_t position = 0;
  std::int16_t slot = 0;  // 1..9 batting, 10 the pitcher who does not bat
  bool conflict = false;
};

// "P", "C", "1B", ... "DH" for codes 1..10; "" for any other code.
const char* PositionAbbreviation(int position);

}  // namespace kt::draft
