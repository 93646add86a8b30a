// Boxscore stream (little-endian; "object" = u16 registration number and
// fields, 0 for none):
//   TBoxscore (1600)        first byte (u8); rules (object 1220); last half
//                           (u16); innings (object 50: count, limit, delta
//                           (i16 each), items 1605); visiting side (1601);
//                           home side (1601)
//   TBoxscoreSide (1601)    word (u16); team: disk directory name (u16
//                           length, bytes), organization number (u16),
//                           team id (i16); players: count (u16), per player
//                           tag 1400 + directory name (text) + number (u16),
//                           or tag 0; statuses: count (u16), objects 1602
//                           or 0; team line (object 1603)
//   TBoxscoreTeamLine (1603) 15 bytes; player lines (object 50 of 1604)
//   TPlayerLine (1604)      previous line (object 1604 or 0); sequence (i16);
//                           presence (u8); 88 bytes when presence is 1
//   TInningLine (1605)      20 bytes
//
// Player line (88 bytes, counters unsigned bytes):
//   +0 u16, +2 u16 game program's words (-1 in a line without data)
//   +4 flags (started, pinch hitter, pinch runner, entered, W, L, S, hold)
//   +5 flags (blown save, save opportunity, CG, GF, shutout, quality start)
//   +6 batting slot (i8)  +7 2 spare
//   +9 AB +10 R +11 RBI +12 SH +13 SF +14 SB (3) +17 CS (3) +20 K +21 BB
//   +22 IBB +23 HBP +24 GIDP +25 1B +26 2B +27 3B +28 HR +29 3 more
//   +32 LOB +33 grand slams +34 5 spare
//   +39 position (i8) +40 outs in the field +41 PO +42 A +43 E +44 DP +45 TP
//   +46 PB +47 SB against (3) +50 CS by fielder (3) +53 5 spare
//   +58 inherited runners +59 inherited scored +60 outs pitched +61 R +62 ER
//   +63 K +64 BB +65 IBB +66 SH +67 SF +68 WP +69 HB +70 BK +71 1B +72 2B
//   +73 3B +74 HR +75 batters faced +76 pickoffs (3) +79 SB against (3)
//   +82 offensive support +83 5 spare

#include "season/boxscore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "data/data_disk.h"
#include "data/open_files.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// Boxscore files are a few kilobytes; anything near this is not one.
constexpr std::int64_t kMaxBoxscoreFile = 4 << 20;

// Null for any other kind of stream. Sides and boxscores need this type, since it carries the
// owner and the boxscore being loaded.
TBoxscoreStream* AsBoxscoreStream(TStream& s) { return dynamic_cast<TBoxscoreStream*>(&s); }

// Fails the stream for bad content. Only a TBoxscoreStream can keep the text; other streams just
// get the error code.
void Refuse(TStream& s, const std::string& problem) {
  if (TBoxscoreStream* bs = AsBoxscoreStream(s)) {
    bs->Refuse(problem);
  } else {
    s.Error(stReadError, dosReadFault);
  }
}

}  // namespace

// ---- TPlayerLineRec ----

TPlayerLineRec TPlayerLineRec::Blank() {
  TPlayerLineRec rec;
  StoreI16(&rec.bytes[0], -1);
  StoreI16(&rec.bytes[2], -1);
  return rec;
}

// Bytes +4 and +5 are read as one word, so the flags of +4 are the low eight bits and those of +5
// the high eight.
std::uint16_t TPlayerLineRec::Flags() const { return LoadU16(&bytes[4]); }
void TPlayerLineRec::SetFlags(std::uint16_t flags) { StoreU16(&bytes[4], flags); }

// ---- TPlayerLine ----

TPlayerLine::~TPlayerLine() {
  // Long chains are freed without recursion.
  std::unique_ptr<TPlayerLine> p = std::move(previous_);
  while (p) p = std::move(p->previous_);
}

// Reads a line together with its history: the previous line comes first in the stream and loads
// its own previous line in turn, until a 0 object ends the chain.
std::unique_ptr<TPlayerLine> TPlayerLine::Load(TStream& s) {
  auto line = std::make_unique<TPlayerLine>();
  line->previous_ = GetObjectOf<TPlayerLine>(s, kRegPlayerLine);
  line->sequence_ = s.ReadI16();
  const std::uint8_t present = s.ReadU8();
  // Ok is tested first so that a stream that has already failed is not also reported as holding a
  // bad presence byte.
  if (s.Ok() && present > 1) Refuse(s, "player line with presence byte " + std::to_string(present));
  if (present == 1) s.Read(line->rec_.bytes.data(), TPlayerLineRec::kSize);
  if (!s.Ok()) return nullptr;
  return line;
}

void TPlayerLine::Store(TStream& s) const {
  s.Put(previous_.get());
  s.WriteI16(sequence_);
  // An empty record is stored as the single byte 0 instead of 1 and 88 bytes; Load then leaves the
  // record as constructed.
  if (rec_.IsEmpty()) {
    s.WriteU8(0);
  } else {
    s.WriteU8(1);
    s.Write(rec_.bytes.data(), TPlayerLineRec::kSize);
  }
}

// ---- TInningLine ----

std::unique_ptr<TInningLine> TInningLine::Load(TStream& s) {
  auto inning = std::make_unique<TInningLine>();
  s.Read(inning->bytes.data(), kSize);
  if (!s.Ok()) return nullptr;
  return inning;
}

void TInningLine::Store(TStream& s) const { s.Write(bytes.data(), kSize); }

// ---- TBoxscoreTeamLine ----

TBoxscoreTeamLine::TBoxscoreTeamLine()
    : lines_(std::make_unique<TCollection<TPlayerLine>>(30, 10, true)) {}

TBoxscoreTeamLine::~TBoxscoreTeamLine() = default;

std::uint16_t TBoxscoreTeamLine::Runs() const { return LoadU16(&bytes[0]); }
std::uint16_t TBoxscoreTeamLine::Hits() const { return LoadU16(&bytes[2]); }
std::uint16_t TBoxscoreTeamLine::Errors() const { return LoadU16(&bytes[4]); }

// The totals fill the first six bytes as three words, runs, hits, errors; the rest of the 15 bytes
// is left as it was.
void TBoxscoreTeamLine::SetTotals(std::uint16_t runs, std::uint16_t hits, std::uint16_t errors) {
  StoreU16(&bytes[0], runs);
  StoreU16(&bytes[2], hits);
  StoreU16(&bytes[4], errors);
}

std::unique_ptr<TBoxscoreTeamLine> TBoxscoreTeamLine::Load(TStream& s) {
  auto line = std::make_unique<TBoxscoreTeamLine>();
  s.Read(line->bytes.data(), kSize);
  std::unique_ptr<TCollection<TPlayerLine>> lines = GetCollectionOf<TPlayerLine>(s, kRegPlayerLine);
  if (!s.Ok()) return nullptr;
  // A stored 0 in place of the collection keeps the empty one from the constructor, so lines_ is
  // not replaced by null.
  if (lines) line->lines_ = std::move(lines);
  return line;
}

void TBoxscoreTeamLine::Store(TStream& s) const {
  s.Write(bytes.data(), kSize);
  PutPlainCollection(s, lines_.get());
}

// ---- TLineRef ----

TPlayer* TLineRef::Player() const {
  // line_ is one index into four parallel lists of the side: players, references, statuses and
  // lines. Each accessor checks it against its own list.
  if (side_ == nullptr || line_ >= side_->Players().Count()) return nullptr;
  return side_->Players().At(line_);
}

std::uint16_t TLineRef::PlayerNumber() const {
  if (side_ == nullptr || line_ >= side_->PlayerRefs().size()) return 0;
  const TBoxscorePlayerRef& ref = side_->PlayerRefs()[line_];
  // Number 0 stands for no player, whether the reference is out of range or was stored with tag 0.
  return ref.present ? ref.number : 0;
}

TPlayerGameStatus* TLineRef::Status() const {
  // A side may be stored with no statuses at all, so this can be null for a line that has a
  // player.
  if (side_ == nullptr || line_ >= side_->Statuses().Count()) return nullptr;
  return side_->Statuses().At(line_);
}

TPlayerLine* TLineRef::Line() const {
  if (side_ == nullptr || line_ >= side_->TeamLine().Lines().Count()) return nullptr;
  return side_->TeamLine().Lines().At(line_);
}

// ---- TBoxscoreSide ----

TBoxscoreSide::TBoxscoreSide(TBoxscoreTeamRef team)
    : team_(std::move(team)),
      players_(std::make_unique<TPlayerCollection>(30, true)),
      statuses_(std::make_unique<TPlayerGameStatusList>(30, 10)),
      teamLine_(std::make_unique<TBoxscoreTeamLine>()) {}

TBoxscoreSide::~TBoxscoreSide() = default;

// Adds one entry to each of the four parallel lists, so that index i means the same player in all
// of them. A null player or status still takes its place, while a null line becomes a new
// TPlayerLine because Load refuses a side with an empty line. order_ and index_ are not updated
// here; BuildIndex does that.
void TBoxscoreSide::AddPlayer(const TBoxscorePlayerRef& ref, std::unique_ptr<TPlayer> player,
                              std::unique_ptr<TPlayerGameStatus> status,
                              std::unique_ptr<TPlayerLine> line) {
  playerRefs_.push_back(ref);
  players_->Insert(player.release());
  statuses_->Insert(status.release());
  teamLine_->Lines().Insert(line ? line.release() : new TPlayerLine());
}

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The sort key of a line, copied out once per comparison so that both orders below work from the
// same three values.
struct LineKey {
  int slot;
  int sequence;
  int position;
};

LineKey KeyOf(const TLineRef& r) {
  const TPlayerLine* line = r.Line();
  // A reference without a line gets zeros, which sort ahead of any positive slot.
  if (line == nullptr) return {0, 0, 0};
  return {line->Rec().Slot(), line->Sequence(), line->Rec().Position()};
}

// Settles lines whose slot and sequence are already equal, so testing a.sequence is enough. A
// non-zero sequence makes them duplicates; with sequence 0, position decides, so position 9 comes
// before position 5.
int CompareTail(const LineKey& a, const LineKey& b) {
  if (a.sequence != 0) return 0;  // equal non-zero sequence
  return Sign(b.position - a.position);  // the higher position first
}

}  // namespace

// Batting order: slot first, then sequence, so everyone who held a slot stands together. A line
// with slot 1, sequence 9 comes before one with slot 5, sequence 2.
int TBoxscoreSide::CompareOrder(const TLineRef& a, const TLineRef& b) {
  const LineKey ka = KeyOf(a), kb = KeyOf(b);
  if (ka.slot != kb.slot) return Sign(ka.slot - kb.slot);
  if (ka.sequence != kb.sequence) return Sign(ka.sequence - kb.sequence);
  return CompareTail(ka, kb);
}

// The same keys with sequence first: here slot 5, sequence 2 comes before slot 1, sequence 9. Both
// functions return 0 for exactly the same pairs.
int TBoxscoreSide::CompareIndex(const TLineRef& a, const TLineRef& b) {
  const LineKey ka = KeyOf(a), kb = KeyOf(b);
  if (ka.sequence != kb.sequence) return Sign(ka.sequence - kb.sequence);
  if (ka.slot != kb.slot) return Sign(ka.slot - kb.slot);
  return CompareTail(ka, kb);
}

// Rebuilds both sorted views from the lines by binary search and insertion. They hold references
// to this side and an index, not copies of lines, so they go out of date when a line's slot,
// sequence or position changes and must then be built again.
void TBoxscoreSide::BuildIndex() {
  order_.clear();
  index_.clear();
  const int count = std::min(teamLine_->Lines().Count(), kMaxLines);
  for (int i = 0; i < count; ++i) {
    const TPlayerLine* line = teamLine_->Lines().At(i);
    // Lines without a batting slot are left out of both views, though they stay in the team line.
    if (line == nullptr || line->Rec().Slot() <= 0) continue;
    // The index is narrowed to a byte, so kMaxLines must not be raised above 256.
    const TLineRef ref(this, static_cast<std::uint8_t>(i));
    auto at = std::lower_bound(order_.begin(), order_.end(), ref, [](const TLineRef& a, const TLineRef& b) {
      return CompareOrder(a, b) < 0;
    });
    // Of two lines that compare equal, the one with the lower index stays and the later one is
    // skipped.
    if (at != order_.end() && CompareOrder(*at, ref) == 0) continue;
    order_.insert(at, ref);
    auto ix = std::lower_bound(index_.begin(), index_.end(), ref, [](const TLineRef& a, const TLineRef& b) {
      return CompareIndex(a, b) < 0;
    });
    if (ix != index_.end() && CompareIndex(*ix, ref) == 0) continue;
    index_.insert(ix, ref);
  }
}

// Reads one side in stored order, checking each part before the next relies on it. Owner checks
// come before the players, and the side gets its statuses and lines only after their counts agree.
// A failure returns null, which destroys whatever was read so far.
std::unique_ptr<TBoxscoreSide> TBoxscoreSide::Load(TStream& s) {
  TBoxscoreStream* bs = AsBoxscoreStream(s);
  if (bs == nullptr) return nullptr;
  const std::uint16_t word = s.ReadU16();
  TBoxscoreTeamRef team;
  team.diskName = s.ReadText();
  team.orgNumber = s.ReadU16();
  team.teamId = s.ReadI16();
  if (!s.Ok()) return nullptr;

  // The team must be one of the owner's; its players are the owner's disk's.
  const TScheduleOwner* owner = bs->Owner();
  TDataDisk* disk = nullptr;
  // Without an owner the team is accepted as stored. With an owner but no data disk, the
  // organization number and team are checked but not the disk name.
  if (owner != nullptr) {
    disk = owner->DataDisk();
    const bool sameOrg =
        team.orgNumber == owner->Number() &&
        (disk == nullptr || SameNameNoCase(team.diskName, disk->DirName()));
    if (!sameOrg || !owner->HasTeam(team.teamId)) {
      bs->Refuse("boxscore side names team " + std::to_string(team.teamId) +
                 ", which is not a team of the organization");
      return nullptr;
    }
  }

  auto side = std::make_unique<TBoxscoreSide>(team);
  // The boxscore is still being read at this point; TBoxscore::Load has registered it with the
  // stream.
  side->boxscore_ = bs->Loading();
  side->word_ = word;

  const std::uint16_t count = s.ReadU16();
  for (int i = 0; i < count && s.Ok(); ++i) {
    const std::uint16_t tag = s.ReadU16();
    if (!s.Ok()) break;
    TBoxscorePlayerRef ref;
    if (tag == kStoredPlayerTag) {
      ref.present = true;
      ref.diskName = s.ReadText();
      ref.number = s.ReadU16();
    } else if (tag != 0) {
      // The tag goes along as the info value, so Error can name the unexpected object in its
      // message.
      s.Error(stGetError, tag);
      break;
    }
    if (!s.Ok()) break;
    // Tested before the push, so exactly kMaxLines references are allowed and the next one is
    // refused, whatever the stored count claims.
    if (static_cast<int>(side->playerRefs_.size()) >= kMaxLines) {
      bs->Refuse("boxscore side with more than " + std::to_string(kMaxLines) + " players");
      break;
    }
    side->playerRefs_.push_back(ref);
  }
  if (!s.Ok()) return nullptr;

  std::unique_ptr<TPlayerGameStatusList> statuses = TPlayerGameStatusList::Load(s);
  std::unique_ptr<TBoxscoreTeamLine> teamLine = GetObjectOf<TBoxscoreTeamLine>(s, kRegBoxscoreTeamLine);
  if (!s.Ok()) return nullptr;
  if (!statuses || !teamLine) {
    bs->Refuse("boxscore side of team " + std::to_string(team.teamId) + " without its lines");
    return nullptr;
  }
  const int players = static_cast<int>(side->playerRefs_.size());
  // The lists are used by a common index, so 12 players need 12 lines and either 12 statuses or
  // none.
  if (teamLine->Lines().Count() != players ||
      (statuses->Count() != 0 && statuses->Count() != players)) {
    bs->Refuse("boxscore side of team " + std::to_string(team.teamId) + " has " +
               std::to_string(players) + " players, " + std::to_string(teamLine->Lines().Count()) +
               " lines and " + std::to_string(statuses->Count()) + " statuses");
    return nullptr;
  }
  for (const TPlayerLine* line : teamLine->Lines()) {
    if (line == nullptr) {
      bs->Refuse("boxscore side of team " + std::to_string(team.teamId) + " with an empty line");
      return nullptr;
    }
  }

  // Players with their current records, from the owner's disk.
  if (disk != nullptr) {
    for (const TBoxscorePlayerRef& ref : side->playerRefs_) {
      TPlayer* shared = ref.present ? disk->PlayerByNumber(ref.number) : nullptr;
      if (ref.present && shared == nullptr) {
        bs->Refuse("boxscore names player " + std::to_string(ref.number) +
                   ", who is not on the data disk");
        return nullptr;
      }
      // The side gets its own TPlayer made from the disk's current record, not the shared object.
      // An absent reference inserts null to keep later players at their index.
      side->players_->Insert(shared ? TPlayer::Init(disk, ref.number, shared->Record()).release()
                                    : static_cast<TPlayer*>(nullptr));
    }
  } else {
    // With no disk to look in, each reference still gets a null entry so that the lists stay the
    // same length.
    for (std::size_t i = 0; i < side->playerRefs_.size(); ++i)
      side->players_->Insert(static_cast<TPlayer*>(nullptr));
  }
  side->statuses_ = std::move(statuses);
  side->teamLine_ = std::move(teamLine);
  // Must follow the move of the team line, since the views are built from teamLine_.
  side->BuildIndex();
  return side;
}

// Writes the fields in the order in which Load reads them. Players are written from playerRefs_,
// not from the player objects, so a side loaded without a disk still stores its names and numbers.
void TBoxscoreSide::Store(TStream& s) const {
  s.WriteU16(word_);
  s.WriteText(team_.diskName);
  s.WriteU16(team_.orgNumber);
  s.WriteI16(team_.teamId);
  s.WriteU16(static_cast<std::uint16_t>(playerRefs_.size()));
  for (const TBoxscorePlayerRef& ref : playerRefs_) {
    if (!ref.present) {
      s.WriteU16(0);
      continue;
    }
    s.WriteU16(kStoredPlayerTag);
    s.WriteText(ref.diskName);
    s.WriteU16(ref.number);
  }
  statuses_->Store(s);
  s.Put(teamLine_.get());
}

// ---- TBoxscore ----

TBoxscore::TBoxscore() = default;
TBoxscore::~TBoxscore() = default;

void TBoxscore::SetRules(std::unique_ptr<TRules> rules) { rules_ = std::move(rules); }

void TBoxscore::AddInning(std::unique_ptr<TInningLine> inning) {
  // The collection is made on the first inning; until then innings_ is null and is stored that
  // way.
  if (!innings_) innings_ = std::make_unique<TCollection<TInningLine>>(10, 5, true);
  innings_->Insert(std::move(inning));
}

TBoxscoreSide* TBoxscore::Side(int side) const {
  return side == 1 || side == 2 ? sides_[side - 1].get() : nullptr;
}

// Takes over the side and points it back at this boxscore. A side number other than 1 or 2 is
// ignored, and the side passed in is then destroyed.
void TBoxscore::SetSide(int side, std::unique_ptr<TBoxscoreSide> s) {
  if (side != 1 && side != 2) return;
  if (s) s->SetBoxscore(this);
  sides_[side - 1] = std::move(s);
}

// A missing side gives 0, while TeamLineOf gives null for it.
std::int16_t TBoxscore::TeamOf(int side) const {
  const TBoxscoreSide* s = Side(side);
  return s ? s->TeamId() : 0;
}

const TBoxscoreTeamLine* TBoxscore::TeamLineOf(int side) const {
  const TBoxscoreSide* s = Side(side);
  return s ? &s->TeamLine() : nullptr;
}

std::unique_ptr<TBoxscore> TBoxscore::Load(TStream& s) {
  TBoxscoreStream* bs = AsBoxscoreStream(s);
  if (bs == nullptr) return nullptr;
  auto box = std::make_unique<TBoxscore>();
  // Sides find their boxscore through the stream's Loading pointer. The earlier value is put back
  // before the first return that follows the reads, so the stream does not keep a pointer to a
  // boxscore that a failed load destroys.
  TBoxscore* outer = bs->Loading();
  bs->SetLoading(box.get());
  box->firstByte_ = s.ReadU8();
  box->rules_ = GetObjectOf<TRules>(s, kRegRules);
  box->lastHalf_ = s.ReadU16();
  box->innings_ = GetCollectionOf<TInningLine>(s, kRegInningLine);
  box->sides_[0] = GetObjectOf<TBoxscoreSide>(s, kRegBoxscoreSide);
  box->sides_[1] = GetObjectOf<TBoxscoreSide>(s, kRegBoxscoreSide);
  bs->SetLoading(outer);
  if (!s.Ok()) return nullptr;
  // Rules and both sides are required, whereas the innings collection may be absent as a whole but
  // may not contain a null.
  if (!box->rules_ || !box->sides_[0] || !box->sides_[1]) {
    bs->Refuse("boxscore without its rules or one of its sides");
    return nullptr;
  }
  if (box->innings_) {
    for (const TInningLine* inning : *box->innings_) {
      if (inning == nullptr) {
        bs->Refuse("boxscore with an empty inning line");
        return nullptr;
      }
    }
  }
  for (auto& side : box->sides_) side->SetBoxscore(box.get());
  return box;
}

void TBoxscore::Store(TStream& s) const {
  s.WriteU8(firstByte_);
  s.Put(rules_.get());
  s.WriteU16(lastHalf_);
  PutPlainCollection(s, innings_.get());
  s.Put(sides_[0].get());
  s.Put(sides_[1].get());
}

// ---- TBoxscoreStream ----

TBoxscoreStream::TBoxscoreStream(std::string_view data, const TScheduleOwner* owner)
    : TMemoryStream(data), owner_(owner) {}

// Reads the whole file into the memory stream, so parsing later does no file access. On failure
// the object still exists but holds an error, which callers see through Ok and Problem.
TBoxscoreStream::TBoxscoreStream(const std::string& fileName, const TScheduleOwner* owner,
                                 std::vector<int> tolerated)
    : fileName_(fileName), reports_(true), tolerated_(std::move(tolerated)), owner_(owner) {
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (f == nullptr) {
    // errno is saved at once, before another call can overwrite it.
    const int err = errno;
    Error(stInitError, DosCodeFromErrno(err, fileName));
    return;
  }
  NoteFileOpened(fileName);
  std::string data;
  char chunk[8192];
  std::size_t n = 0;
  bool tooBig = false;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    data.append(chunk, n);
    // Checked after each chunk, so a huge file is given up at most 8192 bytes past the limit
    // rather than read to its end.
    if (static_cast<std::int64_t>(data.size()) > kMaxBoxscoreFile) {
      tooBig = true;
      break;
    }
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  NoteFileClosed(fileName);
  if (failed || tooBig) {
    Error(stReadError, dosReadFault);
    return;
  }
  // Write leaves the position at the end of the data, so the stream is wound back for reading.
  Write(data.data(), data.size());
  Seek(0);
}

// Keeps the text of the first problem and, for a stream opened from a file, reports the error
// unless its code is tolerated.
void TBoxscoreStream::Error(int code, int info) {
  TMemoryStream::Error(code, info);
  if (problem_.empty()) {
    problem_ = code == stGetError ? "unexpected object " + std::to_string(info) + " in the boxscore stream"
                                  : "the boxscore stream ends early or is damaged";
  }
  if (!reports_ || Ok()) return;
  // Only values from 0 to 255 can match the tolerated list. An unexpected object number such as
  // 1700 lies outside that range and is reported even if listed.
  if (info >= 0 && info <= 255 &&
      std::find(tolerated_.begin(), tolerated_.end(), info) != tolerated_.end())
    return;
  ReportFileError(fileName_, static_cast<std::uint16_t>(info));
}

void TBoxscoreStream::Refuse(const std::string& problem) {
  // A stream that has already failed keeps its first problem.
  if (!Ok()) return;
  // Stored before Error is called, which fills in its general text only when problem_ is empty.
  problem_ = problem;
  Error(stReadError, dosReadFault);
}

std::unique_ptr<TBoxscore> ReadBoxscore(TBoxscoreStream& s) {
  return GetObjectOf<TBoxscore>(s, kRegBoxscore);
}

// Returns the boxscore or null with the reason in error. A healthy stream can still yield null
// when it holds 0 where the object should be, hence the two messages.
std::unique_ptr<TBoxscore> ParseBoxscore(std::string_view data, const TScheduleOwner* owner,
                                         std::string& error) {
  error.clear();
  TBoxscoreStream s(data, owner);
  std::unique_ptr<TBoxscore> box = ReadBoxscore(s);
  if (s.Ok() && box) return box;
  error = s.Ok() ? "no boxscore in the stream" : s.Problem();
  return nullptr;
}

// Put writes the object in the form that ReadBoxscore expects, so the result can be passed to
// ParseBoxscore.
std::string BoxscoreBytes(const TBoxscore& boxscore) {
  TMemoryStream s;
  s.Put(&boxscore);
  return s.TakeData();
}

// ---- line helpers ----

void PositionsPlayed(bool first, std::uint16_t& set, TPositionList& list, const TPlayerLine* line) {
  // With first false, positions are added to those of earlier calls, so several lines can be
  // gathered into one set and list.
  if (first) {
    set = 0;
    list = TPositionList{};
  }
  // The chain from its first line on.
  std::vector<const TPlayerLine*> chain;
  for (const TPlayerLine* l = line; l != nullptr; l = l->Previous()) chain.push_back(l);
  // Previous links run from newest to oldest, so the chain is walked backwards to list positions
  // in the order played. Positions 6, 4, 6 give the list 6, 4 and the set 64 + 16 = 80.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int p = (*it)->Rec().Position();
    // The set has 16 bits, so positions above 15 cannot be held, and 0 or less means none.
    if (p <= 0 || p > 15 || (set & (1u << p))) continue;
    set = static_cast<std::uint16_t>(set | (1u << p));
    // When the list is full the bit has still been set, so the set can hold more positions than
    // the list.
    if (list.count < list.positions.size()) list.positions[list.count++] = static_cast<std::uint8_t>(p);
  }
}

int StartingPosition(const TPlayerLine* line) {
  if (line == nullptr) return 0;
  const TPlayerLine* firstLine = line;
  while (firstLine->Previous() != nullptr) firstLine = firstLine->Previous();
  // Only the oldest line of the chain tells where the player began; without lfStarted there the
  // answer is 0.
  return (firstLine->Rec().Flags() & lfStarted) ? firstLine->Rec().Position() : 0;
}

int PitcherRole(const TPlayerLine* line) {
  if (line == nullptr) return 0;
  bool pitched = false;
  // Position 1 is the pitcher. Any line in the chain will do, so a pitcher who later moved to
  // another position still counts.
  for (const TPlayerLine* l = line; l != nullptr && !pitched; l = l->Previous())
    pitched = l->Rec().Position() == 1;
  if (!pitched) return 0;
  const std::uint16_t flags = line->Rec().Flags();
  // Flags come from the newest line, and entered is tested before started, so a line with both
  // gives 2. A pitcher with neither flag gives 0, like someone who never pitched.
  if (flags & lfEntered) return 2;
  if (flags & lfStarted) return 1;
  return 0;
}

// Gives what a line adds to the one before it, as the counters run on along the chain. At-bats of
// 4 after 3 leave 1. The first line has nothing to subtract and is returned whole.
TPlayerLineRec LineDelta(const TPlayerLine& line) {
  TPlayerLineRec delta = line.Rec();
  const TPlayerLine* prev = line.Previous();
  if (prev == nullptr) return delta;
  // Flags are not counters: only those newly set since the previous line remain.
  delta.SetFlags(static_cast<std::uint16_t>(line.Rec().Flags() & ~prev->Rec().Flags()));
  auto subtract = [&](std::size_t from, std::size_t to) {
    // Bytes are subtracted modulo 256, so a counter that went from 250 past the end to 44 still
    // gives 50.
    for (std::size_t i = from; i <= to; ++i)
      delta.bytes[i] = static_cast<std::uint8_t>(line.Rec().bytes[i] - prev->Rec().bytes[i]);
  };
  // The three ranges are the batting, fielding and pitching counters. Bytes outside them, such as
  // the batting slot at +6 and the position at +39, keep the line's current values; a changed
  // record layout needs these bounds changed too.
  subtract(9, 33);
  subtract(40, 52);
  subtract(58, 82);
  return delta;
}

// Registers the outer types only. The lines inside them are registered by BoxscoreLinesUnitInit,
// so handling a whole boxscore needs both.
void BoxscoreUnitInit() {
  RegisterType<TBoxscore>(kRegBoxscore);
  RegisterType<TBoxscoreSide>(kRegBoxscoreSide);
}

void BoxscoreLinesUnitInit() {
  RegisterType<TPlayerLine>(kRegPlayerLine);
  RegisterType<TBoxscoreTeamLine>(kRegBoxscoreTeamLine);
  RegisterType<TInningLine>(kRegInningLine);
}

}  // namespace kt
