// Game result record (51 bytes, little-endian):
//   +0 status  +1 kind  +2 game of the day  +3 innings  +4 game program's state
//   +5 visiting side (12)  +17 home side (12)
//   +29 winning pitcher (u16)  +31 losing pitcher (u16)  +33 save (u16)
//   +35 start date (4)  +39 start time (4)  +43 end date (4)  +47 end time (4)
// Side block: +0 runs (u16) +2 hits +3 errors +4 starter (u16) +6 starter's
//   outs +7 hits +8 runs +9 earned runs +10 walks +11 strikeouts.
//
// Stored objects:
//   TGameSlot (1233)   number (i16), manager 1, lineup 1, manager 2, lineup 2
//   TGame (1234)       slot fields, home id (i16), visitor id (i16), kind (u8),
//                      rules 1, result 1, rules 2, result 2
//   TGameRef (1235)    slot fields, the game (object)
//   TGameResult (1236) kind, status (3 as 1), applied, aux presence [+12],
//                      record presence [+51], reserved 0

#include "season/game.h"

#include <cstring>

#include "platform/binary.h"
#include "platform/fatal.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// Games of the day are numbered from 1 but kept in two-element arrays at g - 1, so this test comes
// before the variable indexing below: g = 0 would reach element -1 and g = 3 the element past the
// end.
bool ValidGame(int g) { return g == 1 || g == 2; }

// Works on its own copy, so the caller's string keeps its length: 70 characters with max 63 come
// back as the first 63, while 63 or fewer come back unchanged.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

const char* FinalStatusText(int status) {
  switch (status) {
    case gsRegulation: return "Regulation Game";
    case gsSuspended: return "Non-Regulation, Suspended with Score Tied";
    case gsShortened: return "Regulation Game, Shortened by Rain";
    case gsForfeited: return "Regulation Game, Forfeited";
    case gsRainOut: return "Non-Regulation, Rain Out";
    case gsDecidedByForfeit: return "Non-Regulation, Decisive by Forfeit";
    default: return "";
  }
}

// ---- TGameResultRec ----

TGameResultRec TGameResultRec::FromBytes(const std::uint8_t* p) {
  // Copies exactly 51 bytes, so the caller must have that many at p. No field is checked here;
  // CheckReportedResult does that for the status, the kind and the game of the day.
  TGameResultRec rec;
  std::memcpy(rec.bytes.data(), p, kSize);
  return rec;
}

void TGameResultRec::ToBytes(std::uint8_t* p) const { std::memcpy(p, bytes.data(), kSize); }

TResultSide TGameResultRec::Side(int side) const {
  // The home block starts at 17 because the visitors' 12 bytes begin at 5. A side other than 1 is
  // taken as home; there is no range check.
  const std::uint8_t* p = &bytes[side == 1 ? 5 : 17];
  TResultSide b;
  b.runs = LoadU16(p);
  b.hits = p[2];
  b.errors = p[3];
  b.starter = LoadU16(p + 4);
  b.starterOuts = p[6];
  b.starterHits = p[7];
  b.starterRuns = p[8];
  b.starterEarnedRuns = p[9];
  b.starterWalks = p[10];
  b.starterStrikeouts = p[11];
  return b;
}

// Writes the same offsets that Side reads, so a block set here reads back equal. The other side
// and the header bytes stay as they are.
void TGameResultRec::SetSide(int side, const TResultSide& b) {
  std::uint8_t* p = &bytes[side == 1 ? 5 : 17];
  StoreU16(p, b.runs);
  p[2] = b.hits;
  p[3] = b.errors;
  StoreU16(p + 4, b.starter);
  p[6] = b.starterOuts;
  p[7] = b.starterHits;
  p[8] = b.starterRuns;
  p[9] = b.starterEarnedRuns;
  p[10] = b.starterWalks;
  p[11] = b.starterStrikeouts;
}

std::uint16_t TGameResultRec::WinningPitcher() const { return LoadU16(&bytes[29]); }
std::uint16_t TGameResultRec::LosingPitcher() const { return LoadU16(&bytes[31]); }
std::uint16_t TGameResultRec::SavingPitcher() const { return LoadU16(&bytes[33]); }

void TGameResultRec::SetPitchers(std::uint16_t winner, std::uint16_t loser, std::uint16_t save) {
  StoreU16(&bytes[29], winner);
  StoreU16(&bytes[31], loser);
  StoreU16(&bytes[33], save);
}

void TGameResultRec::SetStart(const TDate& date, const TTime& time) {
  date.ToBytes(&bytes[35]);
  time.ToBytes(&bytes[39]);
}

void TGameResultRec::SetEnd(const TDate& date, const TTime& time) {
  date.ToBytes(&bytes[43]);
  time.ToBytes(&bytes[47]);
}

// A tie also answers 2: with 3 runs each, 3 < 3 is false. The answer therefore names a winner only
// when the runs differ.
int TGameResultRec::WinnerSide() const { return Side(2).runs < Side(1).runs ? 1 : 2; }

// The tests run in order and the first that fails supplies the message; error is left untouched
// when the record passes.
bool CheckReportedResult(const TGameResultRec& rec, std::string& error) {
  if (rec.Status() < gsInProgress || rec.Status() > gsReset) {
    error = "game result with status " + std::to_string(rec.Status());
    return false;
  }
  if (rec.Kind() < gkDay || rec.Kind() > gkDoubleheader) {
    error = "game result of kind " + std::to_string(rec.Kind());
    return false;
  }
  // Game 2 needs kind 3. A record of kind 1 with game 2 is refused, as is a game number of 0 or 3
  // with whatever kind.
  if (rec.GameOfDay() != 1 && !(rec.GameOfDay() == 2 && rec.Kind() == gkDoubleheader)) {
    error = "game result for game " + std::to_string(rec.GameOfDay()) + " of the day";
    return false;
  }
  return true;
}

bool TakeScoreUpdate(TGameResultRec& rec, std::uint8_t kind, int g, bool final, std::string& error) {
  const std::uint8_t s = rec.Status();
  // Status 10 is let through first because it fits both sorts of update. Otherwise a final update
  // with status 3 is refused, and so is a running one with status 4. A refused record keeps the
  // kind and game it came with.
  if (s != gsReset && (final ? !IsFinalStatus(s) : s != gsInProgress)) {
    error = std::string(final ? "final" : "running") + " score with status " + std::to_string(s);
    return false;
  }
  rec.SetKind(kind);
  rec.SetGameOfDay(static_cast<std::uint8_t>(g));
  return true;
}

// ---- TGameResult ----

std::unique_ptr<TGameResult> TGameResult::Load(TStream& s) {
  // The reads must follow the order of the writes in Store, since the stream form carries no field
  // names.
  auto result = std::make_unique<TGameResult>(s.ReadU8());
  result->status_ = s.ReadU8();
  result->applied_ = s.ReadU8() != 0;
  const std::uint8_t hasAux = s.ReadU8();
  // The error is set only on a stream that is still good, so an earlier failure is not replaced by
  // this one. A presence byte of 2 reads no block, and the load ends in nullptr below.
  if (s.Ok() && hasAux > 1) s.Error(stReadError, dosReadFault);
  if (hasAux == 1) {
    TAuxBlock aux{};
    s.Read(aux.data(), aux.size());
    result->aux_ = aux;
  }
  const std::uint8_t hasRec = s.ReadU8();
  if (s.Ok() && hasRec > 1) s.Error(stReadError, dosReadFault);
  if (hasRec == 1) {
    TGameResultRec rec;
    s.Read(rec.bytes.data(), rec.bytes.size());
    result->rec_ = rec;
  }
  const std::uint8_t reserved = s.ReadU8();
  // Tested before the reserved byte, so that a failed read ends as nullptr and not as run-time
  // error 255 over a byte that was never read.
  if (!s.Ok()) return nullptr;
  if (reserved != 0) RunError(255, "stored game result with a reserved reference");
  return result;
}

void TGameResult::Store(TStream& s) const {
  s.WriteU8(kind_);
  // A game in progress is saved as unplayed, so after a reload it is open to be played again. The
  // object in memory keeps status 3.
  s.WriteU8(status_ == gsInProgress ? gsUnplayed : status_);
  s.WriteU8(applied_ ? 1 : 0);
  s.WriteU8(aux_ ? 1 : 0);
  if (aux_) s.Write(aux_->data(), aux_->size());
  // Must agree with the status written above: a running score is left out, as a record would not
  // belong to a game stored as unplayed.
  const bool withRec = rec_ && status_ != gsInProgress;
  s.WriteU8(withRec ? 1 : 0);
  if (withRec) s.Write(rec_->bytes.data(), rec_->bytes.size());
  s.WriteU8(0);
}

void TGameResult::SetStatus(std::uint8_t status) {
  // These statuses mean that nothing has been played, so a record kept from before would be stale.
  // Status 3 does not come this way and keeps its record for the running score.
  if (status == gsUnplayed || status == gsWaiting || status == gsReset) {
    rec_.reset();
    status_ = status == gsReset ? gsUnplayed : status;
    return;
  }
  status_ = status;
  // The state byte is cleared only in a record already held; one handed to SetResultRec after this
  // call keeps its own state byte.
  if (IsFinalStatus(status) && rec_) rec_->SetState(0);
}

// ---- TGameSlot ----

TGameSlot::TGameSlot() = default;

// A deep copy, as each slot owns its overrides. The lineup is known here only as a TObject, so it
// is copied through its stream form; a lineup whose copy fails becomes nullptr, the same as none
// chosen.
TGameSlot::TGameSlot(const TGameSlot& other) : TObject(other), gameNumber_(other.gameNumber_) {
  for (int i = 0; i < 2; ++i) {
    if (other.managers_[i]) managers_[i] = other.managers_[i]->Clone();
    lineups_[i] = CloneStoredObject(other.lineups_[i].get());
  }
}

TGameSlot::~TGameSlot() = default;

// Shared by the Load functions of the slot and both derived classes, which call it before reading
// their own fields. Manager and lineup alternate by game, matching StoreSlotFields.
bool TGameSlot::LoadSlotFields(TStream& s) {
  gameNumber_ = s.ReadI16();
  managers_[0] = s.Get<TManagerFile>();
  lineups_[0] = s.Get();
  managers_[1] = s.Get<TManagerFile>();
  lineups_[1] = s.Get();
  return s.Ok();
}

void TGameSlot::StoreSlotFields(TStream& s) const {
  s.WriteI16(gameNumber_);
  s.Put(managers_[0].get());
  s.Put(lineups_[0].get());
  s.Put(managers_[1].get());
  s.Put(lineups_[1].get());
}

std::unique_ptr<TGameSlot> TGameSlot::Load(TStream& s) {
  auto slot = std::make_unique<TGameSlot>();
  if (!slot->LoadSlotFields(s)) return nullptr;
  return slot;
}

void TGameSlot::Store(TStream& s) const { StoreSlotFields(s); }

// Either a manager or a lineup is enough to count as an override.
bool TGameSlot::HasOverride(int g) const {
  if (!ValidGame(g)) return false;
  return managers_[g - 1] != nullptr || lineups_[g - 1] != nullptr;
}

// Both objects are taken by value, so the caller gives them up even when g is invalid; they are
// then freed on return.
void TGameSlot::SetOverrides(int g, std::unique_ptr<TManagerFile> manager,
                             std::unique_ptr<TObject> lineup) {
  if (!ValidGame(g)) return;
  managers_[g - 1] = std::move(manager);
  lineups_[g - 1] = std::move(lineup);
}

const TManagerFile* TGameSlot::ManagerOverride(int g) const {
  return ValidGame(g) ? managers_[g - 1].get() : nullptr;
}

const TObject* TGameSlot::LineupOverride(int g) const {
  return ValidGame(g) ? lineups_[g - 1].get() : nullptr;
}

// A plain slot can be loaded and stored but has no game behind it. These bodies have no return
// statement and depend on RunError not coming back.
TGame* TGameSlot::GetGame(bool&, std::int16_t&) { RunError(211, "TGameSlot::GetGame"); }
std::uint8_t TGameSlot::GetStatus(int) const { RunError(211, "TGameSlot::GetStatus"); }
void TGameSlot::SetStatus(int, std::uint8_t) { RunError(211, "TGameSlot::SetStatus"); }
TGameResult* TGameSlot::GetResult(int) const { RunError(211, "TGameSlot::GetResult"); }
void TGameSlot::ClearResults() { RunError(211, "TGameSlot::ClearResults"); }
std::unique_ptr<TGameSlot> TGameSlot::Clone() const { RunError(211, "TGameSlot::Clone"); }

// ---- TGame ----

TGame::TGame(std::int16_t homeId, std::int16_t visitorId, std::uint8_t kind)
    : homeId_(homeId), visitorId_(visitorId), kind_(kind) {}

// The results are left out on purpose, so the copy starts with its first game unplayed. The kind
// copied is the field, not what KindOf would answer from a result.
TGame::TGame(const TGame& other)
    : TGameSlot(other), homeId_(other.homeId_), visitorId_(other.visitorId_), kind_(other.kind_) {
  for (int i = 0; i < 2; ++i)
    if (other.rules_[i]) rules_[i] = other.rules_[i]->Clone();
}

TGame::~TGame() = default;

std::unique_ptr<TGame> TGame::Load(TStream& s) {
  // The zeros only satisfy the constructor; the reads below replace them.
  auto game = std::make_unique<TGame>(0, 0, 0);
  if (!game->LoadSlotFields(s)) return nullptr;
  game->homeId_ = s.ReadI16();
  game->visitorId_ = s.ReadI16();
  game->kind_ = s.ReadU8();
  game->rules_[0] = s.Get<TRules>();
  game->results_[0] = s.Get<TGameResult>();
  game->rules_[1] = s.Get<TRules>();
  game->results_[1] = s.Get<TGameResult>();
  if (!s.Ok()) return nullptr;
  return game;
}

void TGame::Store(TStream& s) const {
  StoreSlotFields(s);
  s.WriteI16(homeId_);
  s.WriteI16(visitorId_);
  s.WriteU8(kind_);
  s.Put(rules_[0].get());
  s.Put(results_[0].get());
  s.Put(rules_[1].get());
  s.Put(results_[1].get());
}

// A kind recorded with a result outranks the field, and game 1's result outranks game 2's. With
// field 1 and a first result of kind 2 the answer is 2.
std::uint8_t TGame::KindOf() const {
  if (results_[0]) return results_[0]->Kind();
  if (results_[1]) return results_[1]->Kind();
  return kind_;
}

TGame* TGame::GetGame(bool& isReference, std::int16_t& gameNumber) {
  isReference = false;
  gameNumber = GameNumber();
  return this;
}

// Game 2 exists only when the kind field says doubleheader, and it waits until game 1 is final,
// whatever its own result holds. With game 1 at status 3, game 2 answers 2; once game 1 is at 4
// and game 2 has no result yet, it answers 1.
std::uint8_t TGame::GetStatus(int g) const {
  if (g == 1) return results_[0] ? results_[0]->Status() : gsUnplayed;
  if (g != 2 || kind_ != gkDoubleheader) return gsNone;
  if (!IsFinalStatus(GetStatus(1))) return gsWaiting;
  return results_[1] ? results_[1]->Status() : gsUnplayed;
}

// Creates the result on first use, with the kind known so far. The call for game 2 at the end
// cannot repeat itself, because that branch needs g to be 1.
void TGame::SetStatus(int g, std::uint8_t status) {
  if (!ValidGame(g)) return;
  if (!results_[g - 1]) results_[g - 1] = std::make_unique<TGameResult>(KindOf());
  results_[g - 1]->SetStatus(status);
  // A suspended, shortened or rained-out first game rains out the second.
  if (kind_ == gkDoubleheader && g == 1 &&
      (status == gsSuspended || status == gsShortened || status == gsRainOut))
    SetStatus(2, gsRainOut);
}

TGameResult* TGame::GetResult(int g) const {
  return ValidGame(g) ? results_[g - 1].get() : nullptr;
}

void TGame::ClearResults() {
  // Must come before the resets: KindOf reads the kind from the results, and once they are gone a
  // kind recorded only there would be lost.
  kind_ = KindOf();
  results_[0].reset();
  results_[1].reset();
}

std::unique_ptr<TGameSlot> TGame::Clone() const { return std::make_unique<TGame>(*this); }

// The caller keeps its own object; later changes to it do not reach this game.
void TGame::SetRules(int g, const TRules* rules) {
  if (!ValidGame(g)) return;
  rules_[g - 1] = rules ? rules->Clone() : nullptr;
}

TRules* TGame::OwnRules(int g) const { return ValidGame(g) ? rules_[g - 1].get() : nullptr; }

// Although const, this changes the rules object it returns, by setting its texts. The game still
// owns that object, so the pointer is good only until the rules are replaced or the game is freed.
TRules* TGame::RulesFor(int g, const TSchedule* schedule, std::int16_t day) const {
  if (!ValidGame(g)) return nullptr;
  TRules* rules = rules_[g - 1].get();
  // Resetting g makes the title match the rules really used: asking for game 2 of a doubleheader
  // without rules of its own gives a title ending in "Game 1".
  if (rules == nullptr && g == 2) {
    rules = rules_[0].get();
    g = 1;
  }
  // Without a schedule the rules come back with whatever texts they already carried.
  if (rules == nullptr || schedule == nullptr) return rules;
  const TScheduleOwner* owner = schedule->Owner();
  std::string name;
  std::string title;
  if (owner != nullptr) {
    name = owner->OrganizationName();
    title = owner->TeamCityAndNickname(visitorId_) + " at " + owner->TeamCityAndNickname(homeId_);
  }
  if (kind_ == gkDoubleheader) title += " Game " + std::to_string(g);
  // A stored start date that is not a date names no date.
  std::string dateText;
  const TDate date = schedule->DateOfDay(day);
  if (date.month != 0) AppendMonthDayYear(dateText, date, false, 64);
  // The texts go into the stored rules, so each call with a schedule overwrites those of the call
  // before.
  rules->SetNames(Cut(name, 63), Cut(title, 63), dateText);
  return rules;
}

// ---- TGameRef ----

TGameRef::~TGameRef() = default;

std::unique_ptr<TGameRef> TGameRef::Load(TStream& s) {
  auto ref = std::make_unique<TGameRef>(nullptr);
  if (!ref->LoadSlotFields(s)) return nullptr;
  // The loaded game has two pointers: loadedGame_ owns it and game_ only refers to it. After
  // TakeLoadedGame game_ still points there, so the new owner must keep the game alive or Bind
  // another one.
  ref->loadedGame_ = s.Get<TGame>();
  if (!s.Ok()) return nullptr;
  ref->game_ = ref->loadedGame_.get();
  return ref;
}

void TGameRef::Store(TStream& s) const {
  StoreSlotFields(s);
  // Puts the game as an object and not as an id, which is why Load gets a whole TGame back.
  s.Put(game_);
}

// The number is this side's own, from the reference's slot; the game's slot carries the home
// team's.
TGame* TGameRef::GetGame(bool& isReference, std::int16_t& gameNumber) {
  isReference = true;
  gameNumber = GameNumber();
  return game_;
}

// With no game bound the answer is gsNone, the same as for a game that does not exist.
std::uint8_t TGameRef::GetStatus(int g) const { return game_ ? game_->GetStatus(g) : gsNone; }

void TGameRef::SetStatus(int g, std::uint8_t status) {
  if (game_) game_->SetStatus(g, status);
}

TGameResult* TGameRef::GetResult(int g) const { return game_ ? game_->GetResult(g) : nullptr; }

void TGameRef::ClearResults() {
  if (game_) game_->ClearResults();
}

// The copy is unbound: it answers gsNone and ignores SetStatus until Bind gives it a game.
std::unique_ptr<TGameSlot> TGameRef::Clone() const { return std::make_unique<TGameRef>(*this); }

// ---- helpers ----

std::unique_ptr<TObject> CloneStoredObject(const TObject* obj) {
  if (obj == nullptr) return nullptr;
  TMemoryStream s;
  s.Put(obj);
  if (!s.Ok()) return nullptr;
  // Writing leaves the position at the end, so the stream must be rewound before the copy can be
  // read.
  s.Seek(0);
  std::unique_ptr<TObject> copy = s.Get();
  // The move is needed because the conditional would otherwise try to copy the unique_ptr. A copy
  // read with an error is freed here.
  return s.Ok() ? std::move(copy) : nullptr;
}

// Has to run before objects of these types go through a stream by type number, which includes the
// games and results nested inside other stored objects.
void GameUnitInit() {
  RegisterType<TGameSlot>(kRegGameSlot);
  RegisterType<TGame>(kRegGame);
  RegisterType<TGameRef>(kRegGameRef);
  RegisterType<TGameResult>(kRegGameResult);
}

}  // namespace kt
