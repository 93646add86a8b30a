#pragma once
// A named lineup: ten slots of player number and fielding position (the
// batting order of nine, and a tenth slot for the pitcher who does not bat
// under the designated-hitter rule), extra players kept with it, a flag that
// protects the lineups installed with the data disk, and a run rating.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/named_list.h"

namespace kt {

inline constexpr std::uint16_t kRegLineup = 1001;
inline constexpr int kLineupSlots = 10;
// The name of a lineup made without one.
inline constexpr const char* kTempLineupName = "$temp";

// Position codes: 1 P, 2 C, 3 1B, 4 2B, 5 3B, 6 SS, 7 LF, 8 CF, 9 RF, 10 DH.
struct TLineupSlot {
  std::uint16_t player = 0;
  std::uint8_t position = 0;
  bool operator==(const TLineupSlot&) const = default;
};

// Stored form (1001): the named object's (name as a text, id), installed
// (u8), 10 slots of player (u16) and position (u8), extra count n (u16),
// n player numbers (u16), rating present (u8), rating (Real48).
class TLineup : public TNamedObject {
 public:
  // Named "$temp" when no name is given; not installed, all slots empty.
  explicit TLineup(std::string_view name = kTempLineupName);
  // The named object's copy, then the other's flag, slots, extras, rating.
  TLineup(const TLineup& other);
  ~TLineup() override;

  static std::unique_ptr<TLineup> Load(TStream& s);
  void Store(TStream& s) const override;
  virtual std::unique_ptr<TLineup> Clone() const { return std::make_unique<TLineup>(*this); }

  // The name is "$temp", letter case ignored.
  bool IsTemporary() const;

  bool IsInstalled() const { return installed_; }
  void SetInstalled(bool installed) { installed_ = installed; }

  // REQUIRES: 1 <= slot <= 10 (else run-time error 201).
  const TLineupSlot& Slot(int slot) const;
  // Empties the slot unless the lineup is installed.
  void ClearSlot(int slot);
  // Sets the slot unless the lineup is installed.
  void SetSlot(int slot, std::uint16_t player, std::uint8_t position);
  // The first slot 1..10 holding the player; 0 for none or player 0.
  int SlotOfPlayer(std::uint16_t player) const;

  const std::vector<std::uint16_t>& Extras() const { return extras_; }
  bool HasExtra(std::uint16_t player) const;
  // Appends a player that is not 0 and not listed yet.
  void AddExtra(std::uint16_t player);
  // Replaces the extra players unless the lineup is installed.
  void SetExtras(const std::vector<std::uint16_t>& players);

  bool HasRating() const { return hasRating_; }
  double Rating() const { return rating_; }
  void SetRating(double rating) {
    hasRating_ = true;
    rating_ = rating;
  }

 private:
  bool installed_ = false;
  std::array<TLineupSlot, kLineupSlots> slots_{};
  std::vector<std::uint16_t> extras_;
  bool hasRating_ = false;
  double rating_ = 0.0;
};

// A plain collection of lineups whose copy clones its items (1002; the
// collection's stream form).
class TCopiedCollection : public TCollection<TLineup> {
 public:
  TCopiedCollection(int limit = 10, int delta = 10) : TCollection(limit, delta, true) {}
  // The other's limit and delta with a clone of each item (nil stays nil).
  explicit TCopiedCollection(const TCopiedCollection& other);
  virtual std::unique_ptr<TCopiedCollection> Clone() const {
    return std::make_unique<TCopiedCollection>(*this);
  }
  static std::unique_ptr<TCopiedCollection> Load(TStream& s);
};

inline constexpr std::uint16_t kRegCopiedCollection = 1002;

}  // namespace kt
