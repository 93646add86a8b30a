#pragma once
// A collection of players in insertion order that owns them or only refers
// to them (they then belong to another collection, normally the disk's).
//
// Stored form (written directly, not as a stream object):
//   count (u16), then per item the tag 1400 and a stored player, or the tag
//   0 for a nil item. A stored player: the disk's directory name as a text
//   (u16 length, bytes), then the player number (u16).

#include <cstdint>
#include <memory>

#include "data/player.h"
#include "platform/collection.h"

namespace kt {

class TPlayerCollection : public TCollection<TPlayer> {
 public:
  // Delta max(10, limit / 10).
  TPlayerCollection(int limit, bool ownsItems);

  // An owning collection of players read with their current PLAYERS.DAT
  // records (the stream's disk); a tag other than 1400 or 0 is a get error
  // with the tag as information and gives a nil item. nullptr when the
  // count cannot be read.
  static std::unique_ptr<TPlayerCollection> Load(TStream& s);
  void Store(TStream& s) const override;
};

// The first player of `players` with that number; nil items are skipped.
TPlayer* FindPlayerInList(const TCollection<TPlayer>* players, std::uint16_t number);

}  // namespace kt
