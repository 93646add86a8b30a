// Stored player: the disk's directory name as a text (u16 length L, then L
// bytes, L = 0 for none), then the player number (u16).

#include "data/player.h"

#include <algorithm>
#include <array>

#include "data/data_disk.h"
#include "data/player_collection.h"
#include "data/player_file.h"

namespace kt {

namespace {

// Defaults of FieldingRating for unrated positions 1..7.
constexpr std::array<int, 7> kDefaultRating = {1, 5, 2, 5, 3, 6, 1};

// Middle-infield bonus of a primary 2B by his 2B rating 5..9, of a primary
// SS by his SS rating 6..10; ratings beyond the tables take the nearer end.
constexpr std::array<int, 5> kSecondBaseBonus = {0, 1, 1, 2, 2};
constexpr std::array<int, 5> kShortstopBonus = {0, 0, 1, 2, 2};

// The clamp also covers a rating of 0: with firstRating 5 the index -5 becomes 0, so the bonus is
// 0. A rating of 8 gives index 3, which is 2 in kSecondBaseBonus.
int TableBonus(const std::array<int, 5>& table, int firstRating, int rating) {
  int i = std::clamp(rating - firstRating, 0, static_cast<int>(table.size()) - 1);
  return table[i];
}

// Readiness ceilings by durability 0..4.
constexpr std::array<std::int16_t, 5> kStartDurability = {39, 36, 35, 34, 33};
// Durability 0 and 4 hold the same value as kNotReady, so a reliever gets a real ceiling from 1 to
// 3 alone; NormalizeRecord keeps relievers in that range.
constexpr std::array<std::int16_t, 5> kReliefDurability = {-127, 18, 14, 10, -127};
constexpr std::int16_t kNotReady = -127;

// Unlike TableBonus, an index outside the table is not moved to the nearer end but yields
// kNotReady.
std::int16_t DurabilityFrom(const std::array<std::int16_t, 5>& table, int durability) {
  if (durability < 0 || durability >= static_cast<int>(table.size())) return kNotReady;
  return table[durability];
}

}  // namespace

std::unique_ptr<TPlayer> TPlayer::Init(TDataDisk* disk, std::uint16_t number,
                                       const TPlayerRec& record) {
  if (disk == nullptr) return nullptr;
  std::unique_ptr<TPlayer> player(new TPlayer(disk, number, record));
  player->NormalizeRecord();
  return player;
}

// The record stays blank and is not normalized; Reread can fill it later from the number.
std::unique_ptr<TPlayer> TPlayer::InitBlank(TDataDisk* disk, std::uint16_t number) {
  if (disk == nullptr) return nullptr;
  return std::unique_ptr<TPlayer>(new TPlayer(disk, number, TPlayerRec{}));
}

std::unique_ptr<TPlayer> TPlayer::Load(TStream& s, bool reread) {
  TDataDisk* disk = DataDiskOfStream(s, 250);
  // The stored directory name is passed over: the disk comes from the stream, not from the name.
  TDataDisk::SkipStored(s);
  // The number is read even without a disk, so the stream stays in step.
  std::uint16_t number = s.ReadU16();
  if (disk == nullptr || !s.Ok()) return nullptr;
  std::unique_ptr<TPlayer> player(new TPlayer(disk, number, TPlayerRec{}));
  // Without reread the player carries his number and a blank record.
  if (reread && !player->Reread()) return nullptr;
  return player;
}

void TPlayer::Store(TStream& s) const {
  if (disk_ != nullptr)
    disk_->Store(s);
  else
    s.WriteText({});
  s.WriteU16(number_);
}

TPlayer::~TPlayer() = default;

int TPlayer::Compare(const TPlayer& other) const {
  if (number_ < other.number_) return -1;
  return number_ > other.number_ ? 1 : 0;
}

// Fetched on first use and kept. A null result is not remembered, so the next call asks the disk
// again.
TPlayerStats* TPlayer::Stats() const {
  if (!stats_ && disk_ != nullptr) stats_ = disk_->PlayerStats(number_);
  return stats_.get();
}

// Records are numbered from 0 and players from 1, so player 1 is record 0. Statistics already
// fetched by Stats() are left alone.
bool TPlayer::Reread() {
  if (disk_ == nullptr) return false;
  auto file = TPlayerFile::OpenOrReport(disk_->FilePath("PLAYERS"), TPlayerRec::kSize);
  std::uint8_t bytes[TPlayerRec::kSize];
  // Player 0 asks for record -1, which no file holds: reported like any bad record.
  file->ReadOrReport(number_ - 1u, bytes);
  record_ = TPlayerRec::FromBytes(bytes);
  NormalizeRecord();
  return true;
}

void TPlayer::NormalizeRecord() {
  // A relief grade needs a durability that has a ceiling in kReliefDurability: 0 or 4 becomes 3,
  // for which DurabilityValue gives 10 instead of -127.
  if (record_.reliefGrade > 0 && (record_.reliefDurability < 1 || record_.reliefDurability > 3))
    record_.reliefDurability = 3;
  record_.catcherThrow = std::clamp<std::int8_t>(record_.catcherThrow, -4, 6);
  record_.passedBall = std::clamp<std::int8_t>(record_.passedBall, 0, 3);
}

// Bits 7 down to 4 of the symbols stand for W, X, Y and Z, each in its own column: 0xA0 gives "W Y
// ". A smaller max cuts columns off the right.
std::string TPlayer::MarkerText(std::size_t max) const {
  std::string text = "    ";
  const char letters[] = "WXYZ";
  for (int i = 0; i < 4; ++i)
    if (record_.symbols & (0x80 >> i)) text[i] = letters[i];
  return text.substr(0, std::min<std::size_t>(max, text.size()));
}

int TPlayer::CountResult31() const {
  return static_cast<int>(std::count(record_.cardResults.begin(), record_.cardResults.end(), 31));
}

// A primary pitcher without a start grade is reported as 8, the same number as the relief bit in
// PositionFlags.
int TPlayer::PositionCode() const {
  if (record_.position == 1 && record_.startGrade == 0) return 8;
  return record_.position;
}

// Bit n stands for position n. Bits 1 and 8 come from the pitching grades, not from fielding
// ratings, so a pitcher with both grades and no other position gives 0x102.
std::uint16_t TPlayer::PositionFlags() const {
  std::uint16_t flags = 0;
  if (record_.startGrade > 0) flags |= 1u << 1;
  for (int p = 2; p <= 7; ++p)
    if (record_.FieldingAt(p) > 0) flags |= static_cast<std::uint16_t>(1u << p);
  if (record_.reliefGrade > 0) flags |= 1u << 8;
  return flags;
}

int TPlayer::FieldingRating(int position) const {
  if (position == 10 || position < 1) return 0;
  // Positions above 7, other than 10, share the rating of 7.
  int p = std::min(position, 7);
  int rating = record_.FieldingAt(p);
  if (rating != 0) return rating;
  int value = kDefaultRating[p - 1];
  // An unrated 2B, 3B or SS gains from a primary middle infielder's own rating: a primary 2B rated
  // 8 there, asked about 6, gets 6 + 2 = 8.
  if (p >= 4 && p <= 6) {
    if (record_.position == 4) value += TableBonus(kSecondBaseBonus, 5, record_.FieldingAt(4));
    if (record_.position == 6) value += TableBonus(kShortstopBonus, 6, record_.FieldingAt(6));
  }
  return value;
}

// 0 is no pitching grade, 1 start, 2 relief, 3 both.
int TPlayer::PitcherClass() const {
  return (record_.startGrade > 0 ? 1 : 0) + (record_.reliefGrade > 0 ? 2 : 0);
}

int TPlayer::PitcherKind() const { return record_.position == 1 ? PitcherClass() : 0; }

std::int16_t TPlayer::DurabilityValue() const {
  switch (PitcherKind()) {
    case 0:
      return -32767;
    case 1:
      return DurabilityFrom(kStartDurability, record_.startDurability);
    // Kinds 2 and 3 both land here, so a pitcher with both grades is judged by his relief
    // durability.
    default:
      return DurabilityFrom(kReliefDurability, record_.reliefDurability);
  }
}

// TPlayerCollection ---------------------------------------------------------

TPlayerCollection::TPlayerCollection(int limit, bool ownsItems)
    : TCollection<TPlayer>(limit, std::max(10, limit / 10), ownsItems) {}

std::unique_ptr<TPlayerCollection> TPlayerCollection::Load(TStream& s) {
  const std::uint16_t count = s.ReadU16();
  if (!s.Ok()) return nullptr;
  auto players = std::make_unique<TPlayerCollection>(count, true);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t tag = s.ReadU16();
    std::unique_ptr<TPlayer> player;
    // A failed stream ends the loop, and the players read so far are still returned.
    if (!s.Ok()) break;
    if (tag == kStoredPlayerTag)
      player = TPlayer::Load(s, true);
    else if (tag != 0)
      s.Error(stGetError, tag);
    // Tag 0, an unknown tag or a failed load inserts a null entry, so users of the list must
    // expect nulls. The collection was created as owner and takes over the released player.
    players->Insert(player.release());
  }
  return players;
}

void TPlayerCollection::Store(TStream& s) const {
  s.WriteU16(static_cast<std::uint16_t>(Count()));
  for (const TPlayer* player : *this) {
    if (player == nullptr) {
      // A null entry is written as tag 0 so that the entries still match the count Load reads
      // first.
      s.WriteU16(0);
    } else {
      s.WriteU16(kStoredPlayerTag);
      player->Store(s);
    }
  }
}

// Linear search that steps over null entries and returns the first match; the list keeps
// ownership.
TPlayer* FindPlayerInList(const TCollection<TPlayer>* players, std::uint16_t number) {
  if (players == nullptr) return nullptr;
  return players->FirstThat([number](const TPlayer* p) { return p && p->Number() == number; });
}

}  // namespace kt
