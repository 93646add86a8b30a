#pragma once
// Player lists sorted by up to four sort keys, the named player lists a data
// disk keeps in PLYRSORT.DAT, and a team's roster of player numbers.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/named_list.h"
#include "data/player.h"
#include "platform/collection.h"

namespace kt {

class TDataDisk;

inline constexpr std::uint16_t kRegPlayerList = 1100;
inline constexpr std::uint16_t kRegNamedPlayerList = 1101;

// Sort key codes; 0 and codes above 15 compare nothing.
enum TSortKey : std::uint8_t {
  skNone = 0,
  skName = 1,              // last name + " " + first name, ascending, case ignored
  skBattingAverage = 2,    // descending
  skSlugging = 3,          // descending
  skOnBase = 4,            // descending
  skRunsCreatedPer27 = 5,  // descending
  skRunsCreated = 6,       // descending
  skEarnedRunAverage = 7,  // ascending
  skOutsPitched = 8,       // descending
  skIsolatedPower = 9,     // descending
  skBats = 10,             // R, B, L
  skThrows = 11,           // R, B, L
  skPositionGroup = 12,    // C, 1B, 2B, 3B, SS, OF, starters, relievers
  skPositionRating = 13,   // group, then the rating at the group's position, descending
  skSpeed = 14,            // descending
  skStealing = 15,         // allowance A first, then success descending
};
inline constexpr int kSortKeyCount = 4;
using TSortKeys = std::array<std::uint8_t, kSortKeyCount>;

// -1, 0 or 1 by one sort key (nil players not allowed). Keys 2..9 read the
// players' statistics; a player without them counts 0.
int ComparePlayersByKey(const TPlayer& a, const TPlayer& b, std::uint8_t key);
// By the keys in turn, then by number; a nil player sorts after every player.
int ComparePlayers(const TPlayer* a, const TPlayer* b, const TSortKeys& keys);

// Players (referred to, never owned) kept sorted by the list's keys. An
// item that compares equal to one in the list (the same player, or a second
// nil) is not inserted.
//
// Stored form (1100): count (u16), the four key codes (4 bytes), then count
// player numbers (u16, 0 for nil), in list order.
class TPlayerList : public TSortedCollection<TPlayer, const TPlayer*> {
 public:
  // Delta max(10, limit / 10).
  TPlayerList(int limit, const TSortKeys& keys);
  TPlayerList(int limit, std::uint8_t key1, std::uint8_t key2 = 0, std::uint8_t key3 = 0,
              std::uint8_t key4 = 0)
      : TPlayerList(limit, TSortKeys{key1, key2, key3, key4}) {}
  ~TPlayerList() override;

  // The other's keys and items in the same order (shared, not re-sorted).
  static std::unique_ptr<TPlayerList> InitCopy(const TPlayerList& other);
  virtual std::unique_ptr<TPlayerList> Clone() const;

  // REQUIRES: a data disk stream (else run-time error 1). Each number
  // becomes the disk's player (nil for 0 or a number beyond the players) in
  // sorted place. nullptr when the stream fails.
  static std::unique_ptr<TPlayerList> Load(TStream& s);
  void Store(TStream& s) const override;

  const TSortKeys& Keys() const { return keys_; }
  int Compare(const TPlayer* const& a, const TPlayer* const& b) const override;

 private:
  TPlayerList(int limit, int delta, const TSortKeys& keys);

  TSortKeys keys_;
};

// A named player list (1101): the named object's stored form, then the held
// list as a stream object (0 for none).
class TNamedPlayerList : public TNamedObject {
 public:
  // Takes the list.
  TNamedPlayerList(std::string_view name, std::unique_ptr<TPlayerList> list);
  ~TNamedPlayerList() override;

  static std::unique_ptr<TNamedPlayerList> Load(TStream& s);
  void Store(TStream& s) const override;

  TPlayerList* List() const { return list_.get(); }
  // The disk of the first player; nullptr without players.
  TDataDisk* DataDisk() const;
  int Count() const { return list_ ? list_->Count() : 0; }
  std::unique_ptr<TPlayerList> CloneList() const { return list_ ? list_->Clone() : nullptr; }
  // Holds a clone of `list` (none for nullptr).
  void SetList(const TPlayerList* list);

 private:
  std::unique_ptr<TPlayerList> list_;
};

// A team's roster: player numbers, ascending, each once.
//
// Stored form (written directly): count (u16), then per number the tag 1400
// and a stored player: the stream's data disk's directory name as a text
// (u16 length, bytes), then the number (u16).
class TRosterList {
 public:
  TRosterList(int limit, int delta) : limit_(limit), delta_(delta) {}
  virtual ~TRosterList() = default;

  virtual std::unique_ptr<TRosterList> Clone() const;
  // Numbers by value, ascending.
  virtual int Compare(std::uint16_t a, std::uint16_t b) const;

  // The disk comes from the stream; stored directory names are ignored.
  // A tag other than 1400 or 0 is a get error with the tag as information.
  static std::unique_ptr<TRosterList> Load(TStream& s);
  // Run-time error 251 on a stream bound to no data disk.
  void Store(TStream& s) const;

  int Count() const { return static_cast<int>(numbers_.size()); }
  int Limit() const { return limit_; }
  int Delta() const { return delta_; }
  // REQUIRES: 0 <= index < Count() (else run-time error 213).
  std::uint16_t At(int index) const;
  // True with the index of the number, or false with its insertion place.
  bool Search(std::uint16_t number, int& index) const;
  int IndexOf(std::uint16_t number) const;
  // False when the number is present already.
  bool Insert(std::uint16_t number);
  // False when the number is absent.
  bool Delete(std::uint16_t number);
  void AtDelete(int index);
  void DeleteAll() { numbers_.clear(); }

  auto begin() const { return numbers_.begin(); }
  auto end() const { return numbers_.end(); }

 private:
  std::vector<std::uint16_t> numbers_;
  int limit_;
  int delta_;
};

// Registers 1100 and 1101.
void PlayerListUnitInit();

}  // namespace kt
