// Stream forms:
//   TPlayerList (1100):      count (u16), key codes 1..4 (u8 each), then count
//                            player numbers (u16; 0 for a nil item)
//   TNamedPlayerList (1101): name as a text (u16 length, bytes), id (i16),
//                            then the list as a stream object (1100 and its
//                            form, or the word 0 for none)
//   TRosterList (direct):    count (u16), then per number: tag 1400 (u16),
//                            the disk's directory name as a text, number (u16)
// PLYRSORT.DAT holds one stream object: a named list (210) of 1101 items.

#include "data/player_list.h"

#include <algorithm>
#include <cctype>

#include "data/data_disk.h"
#include "platform/fatal.h"

namespace kt {

namespace {

constexpr std::size_t kNameKeyMax = 35;

// The key joins both names, so equal last names are ordered by first name. Names read from
// PLAYERS.DAT have at most 15 characters each, giving 31 with the blank, so only longer names set
// in memory reach the cut.
std::string NameKey(const TPlayerRec& r) {
  std::string name = r.lastName + " " + r.firstName;
  if (name.size() > kNameKeyMax) name.resize(kNameKeyMax);
  return name;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // result is undefined.
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text is the beginning of the other, the shorter goes first: "Lee" before "Leeds".
  return a.size() < b.size() ? -1 : 1;
}

// Compares instead of subtracting, so the same template serves unsigned numbers, where a
// difference would wrap, and doubles, where a small difference would be cut to 0.
template <class V>
int Ascending(V a, V b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

template <class V>
int Descending(V a, V b) {
  if (a == b) return 0;
  return a > b ? -1 : 1;
}

// R, then B, then L; a stored hand outside 0..2 after all three.
int HandRank(std::int8_t hand) {
  switch (hand) {
    case 0: return 0;  // R
    case 2: return 1;  // B
    case 1: return 2;  // L
    default: return 3;
  }
}

// Position group by position code; an unknown code after every group.
int PositionGroup(int code) {
  if (code == 0) return 0;
  if (code >= 2 && code <= 7) return code;
  // Pitchers are moved behind the fielders: code 1 becomes group 8 and code 8 becomes group 9,
  // both after group 7.
  if (code == 1) return 8;
  if (code == 8) return 9;
  return 10;
}

// The rating at the group's position.
int GroupRating(const TPlayer& p, int code) {
  const TPlayerRec& r = p.Record();
  if (code == 1) return r.startGrade;
  if (code >= 2 && code <= 7) return r.FieldingAt(code);
  if (code == 8) return r.reliefGrade;
  return 0;
}

// A statistic of a player without statistics is 0.
template <class F>
double StatOf(const TPlayer& p, F figure) {
  // The first comparison by a statistic may make the player fetch his statistics; he keeps them,
  // so the later comparisons of a sort reuse them.
  const TPlayerStats* stats = p.Stats();
  return stats ? figure(*stats) : 0.0;
}

}  // namespace

// A negative result puts `a` before `b`. A 0 means only that this key can't separate them, and
// ComparePlayers then goes on to the next key.
int ComparePlayersByKey(const TPlayer& a, const TPlayer& b, std::uint8_t key) {
  const TPlayerRec& ra = a.Record();
  const TPlayerRec& rb = b.Record();
  switch (key) {
    case skName:
      return CompareNoCase(NameKey(ra), NameKey(rb));
    case skBattingAverage:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.BattingAverage(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.BattingAverage(); }));
    case skSlugging:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.Slugging(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.Slugging(); }));
    case skOnBase:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.OnBase(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.OnBase(); }));
    case skRunsCreatedPer27:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.RunsCreatedPer27(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.RunsCreatedPer27(); }));
    case skRunsCreated:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.RunsCreated(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.RunsCreated(); }));
    case skEarnedRunAverage:
      // Since the lowest figure leads here, a player without statistics counts 0 and comes to the
      // front, while under the descending keys his 0 falls behind every positive figure.
      return Ascending(StatOf(a, [](const TPlayerStats& s) { return s.EarnedRunAverage(); }),
                       StatOf(b, [](const TPlayerStats& s) { return s.EarnedRunAverage(); }));
    case skOutsPitched:
      return Descending(
          StatOf(a, [](const TPlayerStats& s) { return double(s.Pitching().outsPitched); }),
          StatOf(b, [](const TPlayerStats& s) { return double(s.Pitching().outsPitched); }));
    case skIsolatedPower:
      return Descending(StatOf(a, [](const TPlayerStats& s) { return s.IsolatedPower(); }),
                        StatOf(b, [](const TPlayerStats& s) { return s.IsolatedPower(); }));
    case skBats:
      return Ascending(HandRank(ra.bats), HandRank(rb.bats));
    case skThrows:
      return Ascending(HandRank(ra.throws), HandRank(rb.throws));
    case skPositionGroup:
      return Ascending(PositionGroup(a.PositionCode()), PositionGroup(b.PositionCode()));
    case skPositionRating: {
      const int ca = a.PositionCode();
      const int cb = b.PositionCode();
      int c = Ascending(PositionGroup(ca), PositionGroup(cb));
      // Ratings are compared only within one group, where both come from the same kind of field.
      // Two players of code 6 rated 8 and 5 give -1, so the 8 goes first; a 5 of an earlier group
      // still precedes both.
      return c != 0 ? c : Descending(GroupRating(a, ca), GroupRating(b, cb));
    }
    case skSpeed:
      return Descending(ra.speed, rb.speed);
    case skStealing: {
      int c = Ascending(ra.stealAllowance, rb.stealAllowance);
      // The success figure matters only when the allowances are equal; otherwise the smaller
      // allowance goes first whatever the success.
      return c != 0 ? c : Descending(ra.stealSuccess, rb.stealSuccess);
    }
    default:
      // An unused key slot holds 0 and ties here, so it has no effect on the order.
      return 0;
  }
}

int ComparePlayers(const TPlayer* a, const TPlayer* b, const TSortKeys& keys) {
  if (a == nullptr) return b == nullptr ? 0 : 1;
  if (b == nullptr) return -1;
  for (std::uint8_t key : keys) {
    int c = ComparePlayersByKey(*a, *b, key);
    if (c != 0) return c;
  }
  // The number breaks the last tie, so two players with different numbers never compare equal,
  // even with the same name and figures. Without it the list would take the second one for a
  // duplicate and refuse him.
  return Ascending(a->Number(), b->Number());
}

// TPlayerList -------------------------------------------------------------------

TPlayerList::TPlayerList(int limit, const TSortKeys& keys)
    : TPlayerList(limit, std::max(10, limit / 10), keys) {}

TPlayerList::TPlayerList(int limit, int delta, const TSortKeys& keys)
    : TSortedCollection(limit, delta, false), keys_(keys) {}

// The list lets go of its players without owning them; they belong to the disk or another
// collection.
TPlayerList::~TPlayerList() { DeleteAll(); }

// Each player is appended at the end instead of going through Insert, so nothing is compared, no
// statistics are fetched and the order stays exactly the other's, even if a record has changed
// since it was sorted.
std::unique_ptr<TPlayerList> TPlayerList::InitCopy(const TPlayerList& other) {
  std::unique_ptr<TPlayerList> copy(new TPlayerList(other.Count(), other.Delta(), other.keys_));
  copy->SetDuplicates(other.Duplicates());
  for (TPlayer* player : other) copy->AtInsert(copy->Count(), player);
  return copy;
}

std::unique_ptr<TPlayerList> TPlayerList::Clone() const { return InitCopy(*this); }

// Connects the base class's sorting to this list's own keys. The keys are fixed at construction,
// because changing them under sorted items would leave the order wrong for later insertions.
int TPlayerList::Compare(const TPlayer* const& a, const TPlayer* const& b) const {
  return ComparePlayers(a, b, keys_);
}

std::unique_ptr<TPlayerList> TPlayerList::Load(TStream& s) {
  auto* diskStream = dynamic_cast<TDataDiskStream*>(&s);
  if (diskStream == nullptr) RunError(1, "player list on a stream that is not a data disk's");
  TDataDisk* disk = diskStream->BoundDataDisk();
  const std::uint16_t count = s.ReadU16();
  if (!s.Ok()) return nullptr;
  TSortKeys keys{};
  // The keys must be known before the first Insert, which uses them to find each player's place.
  for (auto& key : keys) key = s.ReadU8();
  auto list = std::make_unique<TPlayerList>(count, keys);
  for (int i = 0; i < count && s.Ok(); ++i) {
    const std::uint16_t number = s.ReadU16();
    TPlayer* player = s.Ok() ? disk->PlayerByNumber(number) : nullptr;
    // The stored order is not relied on: each player is sorted in anew. Items that compare equal
    // are dropped, so numbers 12, 12, 0, 0 give one player and one nil, fewer than the stored
    // count.
    list->Insert(player);
  }
  if (!s.Ok()) return nullptr;
  return list;
}

void TPlayerList::Store(TStream& s) const {
  s.WriteU16(static_cast<std::uint16_t>(Count()));
  for (std::uint8_t key : keys_) s.WriteU8(key);
  // A nil item is written as 0 and not left out, so the numbers that follow agree with the count.
  for (const TPlayer* player : *this) s.WriteU16(player ? player->Number() : 0);
}

// TNamedPlayerList -------------------------------------------------------------

TNamedPlayerList::TNamedPlayerList(std::string_view name, std::unique_ptr<TPlayerList> list)
    : TNamedObject(name), list_(std::move(list)) {}

TNamedPlayerList::~TNamedPlayerList() = default;

std::unique_ptr<TNamedPlayerList> TNamedPlayerList::Load(TStream& s) {
  auto named = std::make_unique<TNamedPlayerList>(std::string_view(), nullptr);
  named->LoadFields(s);
  // The list may be nullptr with the stream still good, which means that none was stored; only a
  // failed stream makes the whole load fail.
  named->list_ = s.Get<TPlayerList>();
  if (!s.Ok()) return nullptr;
  return named;
}

void TNamedPlayerList::Store(TStream& s) const {
  TNamedObject::Store(s);
  s.Put(list_.get());
}

TDataDisk* TNamedPlayerList::DataDisk() const {
  // Nil players sort last, so a nil at index 0 means that the list holds no player at all.
  if (!list_ || list_->Count() == 0 || list_->At(0) == nullptr) return nullptr;
  return list_->At(0)->DataDisk();
}

void TNamedPlayerList::SetList(const TPlayerList* list) {
  list_.reset();
  if (list != nullptr) list_ = list->Clone();
}

// TRosterList ------------------------------------------------------------------

std::unique_ptr<TRosterList> TRosterList::Clone() const {
  auto copy = std::make_unique<TRosterList>(limit_, delta_);
  // The numbers are already sorted and unique, so they are copied whole; the copy shares nothing
  // with this roster.
  copy->numbers_ = numbers_;
  return copy;
}

int TRosterList::Compare(std::uint16_t a, std::uint16_t b) const { return Ascending(a, b); }

std::unique_ptr<TRosterList> TRosterList::Load(TStream& s) {
  const std::uint16_t count = s.ReadU16();
  // A count of 40 gives a delta of 10, a count of 250 a delta of 25.
  auto roster = std::make_unique<TRosterList>(count, std::max(10, count / 10));
  for (int i = 0; i < count && s.Ok(); ++i) {
    const std::uint16_t tag = s.ReadU16();
    if (!s.Ok()) break;
    if (tag == kStoredPlayerTag) {
      // Only the number is wanted, so the record isn't reread from PLAYERS.DAT, and the temporary
      // player is dropped after his number is taken.
      std::unique_ptr<TPlayer> player = TPlayer::Load(s, false);
      if (player) roster->Insert(player->Number());
    } else if (tag != 0) {
      // Tag 0 needs no branch: nothing follows it in the stream, and it adds no number to the
      // roster.
      s.Error(stGetError, tag);
    }
  }
  // The roster is returned even after a stream failure, with the numbers gathered so far, so the
  // caller must look at the stream's state to know whether it is complete.
  return roster;
}

void TRosterList::Store(TStream& s) const {
  TDataDisk* disk = DataDiskOfStream(s, 251);
  if (disk == nullptr) RunError(251, "roster on a stream without a data disk");
  // Number 0 is no player and is not written; the count tells what follows.
  const auto stored = std::count_if(numbers_.begin(), numbers_.end(),
                                    [](std::uint16_t n) { return n != 0; });
  // For numbers 0, 4 and 9 the count is 2. It has to match what the loop below writes, or Load
  // would take the bytes after the roster for another item.
  s.WriteU16(static_cast<std::uint16_t>(stored));
  for (std::uint16_t number : numbers_) {
    if (number == 0) continue;
    // A blank player lets TPlayer::Store write the number in the stored form, so that form is
    // defined in one place and no record has to be read.
    auto blank = TPlayer::InitBlank(disk, number);
    s.WriteU16(kStoredPlayerTag);
    blank->Store(s);
  }
}

std::uint16_t TRosterList::At(int index) const {
  if (index < 0 || index >= Count()) RunError(213, "roster index");
  return numbers_[index];
}

// Binary search that relies on the ascending order kept by Insert. In 3, 7, 12 a search for 8
// passes 7 and 12 and ends with lo = 2, the place that keeps the order; an empty roster gives 0.
bool TRosterList::Search(std::uint16_t number, int& index) const {
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = Compare(numbers_[mid], number);
    if (c == 0) {
      index = mid;
      return true;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  index = lo;
  return false;
}

int TRosterList::IndexOf(std::uint16_t number) const {
  int index = 0;
  // After a failed search `index` is an insertion place and not a match, so -1 is returned in its
  // stead.
  return Search(number, index) ? index : -1;
}

bool TRosterList::Insert(std::uint16_t number) {
  int index = 0;
  if (Search(number, index)) return false;
  numbers_.insert(numbers_.begin() + index, number);
  // The vector manages its own memory; limit_ only records the nominal capacity. With limit and
  // delta both 10, the eleventh number raises the limit to 20, and a delta of 0 still adds 1.
  if (Count() > limit_) limit_ += std::max(delta_, 1);
  return true;
}

bool TRosterList::Delete(std::uint16_t number) {
  int index = 0;
  if (!Search(number, index)) return false;
  numbers_.erase(numbers_.begin() + index);
  return true;
}

// Later numbers move down by one, so a caller deleting several by index should go from the highest
// to the lowest.
void TRosterList::AtDelete(int index) {
  if (index < 0 || index >= Count()) RunError(213, "roster index");
  numbers_.erase(numbers_.begin() + index);
}

// Must run before lists of these types are read or written as stream objects, as TNamedPlayerList
// does with the list it holds.
void PlayerListUnitInit() {
  RegisterType<TPlayerList>(kRegPlayerList);
  RegisterType<TNamedPlayerList>(kRegNamedPlayerList);
}

}  // namespace kt
