// Stored lineup (1001), little-endian:
//   name     text: u16 length L, L bytes (L = 0 for none)
//   id       i16
//   installed u8
//   slots    10 x (player u16, position u8)          30 bytes
//   extras   count n (u16), then n player numbers (u16)
//   rating present u8, rating Real48 (6 bytes)
// A lineup without extra players takes 40 bytes after its name and id.
//
// Copied collection (1002): the plain collection's form (count, limit,
// delta as i16, then each item as a stream object, 0 for nil).

#include "data/lineup.h"

#include "platform/fatal.h"
#include "platform/files.h"

namespace kt {

TLineup::TLineup(std::string_view name) : TNamedObject(name) {}

TLineup::TLineup(const TLineup& other)
    : TNamedObject(other),
      installed_(other.installed_),
      slots_(other.slots_),
      extras_(other.extras_),
      hasRating_(other.hasRating_),
      rating_(other.rating_) {}

TLineup::~TLineup() = default;

std::unique_ptr<TLineup> TLineup::Load(TStream& s) {
  auto lineup = std::make_unique<TLineup>(std::string_view());
  lineup->LoadFields(s);
  lineup->installed_ = s.ReadU8() != 0;
  for (TLineupSlot& slot : lineup->slots_) {
    slot.player = s.ReadU16();
    slot.position = s.ReadU8();
  }
  const std::uint16_t count = s.ReadU16();
  if (!s.Ok()) return nullptr;
  lineup->extras_.reserve(count);
  for (std::uint16_t i = 0; i < count && s.Ok(); ++i) lineup->extras_.push_back(s.ReadU16());
  lineup->hasRating_ = s.ReadU8() != 0;
  lineup->rating_ = s.ReadReal48();
  if (!s.Ok()) return nullptr;
  return lineup;
}

void TLineup::Store(TStream& s) const {
  TNamedObject::Store(s);
  s.WriteU8(installed_ ? 1 : 0);
  for (const TLineupSlot& slot : slots_) {
    s.WriteU16(slot.player);
    s.WriteU8(slot.position);
  }
  if (extras_.size() > 0xFFFF) {
    s.Error(stPutError, 0);
    return;
  }
  s.WriteU16(static_cast<std::uint16_t>(extras_.size()));
  for (std::uint16_t player : extras_) s.WriteU16(player);
  s.WriteU8(hasRating_ ? 1 : 0);
  s.WriteReal48(rating_);
}

bool TLineup::IsTemporary() const { return HasName() && SameNameNoCase(Name(), kTempLineupName); }

const TLineupSlot& TLineup::Slot(int slot) const {
  if (slot < 1 || slot > kLineupSlots) RunError(201, "lineup slot out of range");
  return slots_[slot - 1];
}

void TLineup::ClearSlot(int slot) {
  if (slot < 1 || slot > kLineupSlots) RunError(201, "lineup slot out of range");
  if (installed_) return;
  slots_[slot - 1] = TLineupSlot{};
}

void TLineup::SetSlot(int slot, std::uint16_t player, std::uint8_t position) {
  if (slot < 1 || slot > kLineupSlots) RunError(201, "lineup slot out of range");
  if (installed_) return;
  slots_[slot - 1] = TLineupSlot{player, position};
}

int TLineup::SlotOfPlayer(std::uint16_t player) const {
  if (player == 0) return 0;
  for (int i = 0; i < kLineupSlots; ++i)
    if (slots_[i].player == player) return i + 1;
  return 0;
}

bool TLineup::HasExtra(std::uint16_t player) const {
  for (std::uint16_t extra : extras_)
    if (extra == player) return true;
  return false;
}

void TLineup::AddExtra(std::uint16_t player) {
  if (player != 0 && !HasExtra(player)) extras_.push_back(player);
}

void TLineup::SetExtras(const std::vector<std::uint16_t>& players) {
  if (installed_) return;
  extras_.clear();
  for (std::uint16_t p : players) AddExtra(p);
}

// TCopiedCollection ---------------------------------------------------------------

TCopiedCollection::TCopiedCollection(const TCopiedCollection& other)
    : TCollection(other.Limit(), other.Delta(), true) {
  for (TLineup* item : other) AtInsert(Count(), item ? item->Clone().release() : nullptr);
}

std::unique_ptr<TCopiedCollection> TCopiedCollection::Load(TStream& s) {
  auto c = std::make_unique<TCopiedCollection>(0, 0);
  if (!c->LoadItems(s)) return nullptr;
  return c;
}

}  // namespace kt
