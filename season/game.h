#pragma once
// Scheduled games. The home team's day list holds the TGame, the visiting
// team's a TGameRef to it; both are TGameSlots, which carry what belongs to
// one side: its game number and per game of the day a manager and a lineup
// chosen for that game only. A game holds per game of the day its rules and
// its TGameResult, which holds the status and the reported result record.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/stream.h"
#include "season/date_time.h"

namespace kt {

class TManagerFile;
class TRules;
class TSchedule;

inline constexpr std::uint16_t kRegGameSlot = 1233;
inline constexpr std::uint16_t kRegGame = 1234;
inline constexpr std::uint16_t kRegGameRef = 1235;
inline constexpr std::uint16_t kRegGameResult = 1236;

// TGameStatus codes.
inline constexpr std::uint8_t gsNone = 0;        // no such game
inline constexpr std::uint8_t gsUnplayed = 1;
inline constexpr std::uint8_t gsWaiting = 2;     // game 2 while game 1 is not final
inline constexpr std::uint8_t gsInProgress = 3;
inline constexpr std::uint8_t gsRegulation = 4;
inline constexpr std::uint8_t gsSuspended = 5;
inline constexpr std::uint8_t gsShortened = 6;
inline constexpr std::uint8_t gsForfeited = 7;
inline constexpr std::uint8_t gsRainOut = 8;
inline constexpr std::uint8_t gsDecidedByForfeit = 9;
inline constexpr std::uint8_t gsReset = 10;  // handed back unfinished; stored as 1

constexpr bool IsFinalStatus(int s) { return s >= gsRegulation && s <= gsDecidedByForfeit; }
constexpr bool CountsForWonLost(int s) {
  return s == gsRegulation || s == gsShortened || s == gsForfeited || s == gsDecidedByForfeit;
}
constexpr bool CountsForStatistics(int s) {
  return s == gsRegulation || s == gsShortened || s == gsForfeited;
}
// The text shown for a final status; empty for the others.
const char* FinalStatusText(int status);

// TGameKind codes.
inline constexpr std::uint8_t gkDay = 1;
inline constexpr std::uint8_t gkNight = 2;
inline constexpr std::uint8_t gkDoubleheader = 3;

// One side of a result record (12 bytes).
struct TResultSide {
  std::uint16_t runs = 0;
  std::uint8_t hits = 0;
  std::uint8_t errors = 0;
  std::uint16_t starter = 0;  // player number
  std::uint8_t starterOuts = 0;
  std::uint8_t starterHits = 0;
  std::uint8_t starterRuns = 0;
  std::uint8_t starterEarnedRuns = 0;
  std::uint8_t starterWalks = 0;
  std::uint8_t starterStrikeouts = 0;
};

// The 51-byte result the game program reports; kept as its bytes, so that
// the game program's own bytes pass through unchanged.
struct TGameResultRec {
  static constexpr std::size_t kSize = 51;
  std::array<std::uint8_t, kSize> bytes{};

  static TGameResultRec FromBytes(const std::uint8_t* p);
  void ToBytes(std::uint8_t* p) const;

  std::uint8_t Status() const { return bytes[0]; }
  void SetStatus(std::uint8_t s) { bytes[0] = s; }
  std::uint8_t Kind() const { return bytes[1]; }
  void SetKind(std::uint8_t k) { bytes[1] = k; }
  std::uint8_t GameOfDay() const { return bytes[2]; }
  void SetGameOfDay(std::uint8_t g) { bytes[2] = g; }
  std::uint8_t Innings() const { return bytes[3]; }
  void SetInnings(std::uint8_t n) { bytes[3] = n; }
  std::uint8_t State() const { return bytes[4]; }
  void SetState(std::uint8_t v) { bytes[4] = v; }
  // side 1 visiting, 2 home.
  TResultSide Side(int side) const;
  void SetSide(int side, const TResultSide& block);
  std::uint16_t WinningPitcher() const;
  std::uint16_t LosingPitcher() const;
  std::uint16_t SavingPitcher() const;
  void SetPitchers(std::uint16_t winner, std::uint16_t loser, std::uint16_t save);
  TDate StartDate() const { return TDate::FromBytes(&bytes[35]); }
  TTime StartTime() const { return TTime::FromBytes(&bytes[39]); }
  TDate EndDate() const { return TDate::FromBytes(&bytes[43]); }
  TTime EndTime() const { return TTime::FromBytes(&bytes[47]); }
  void SetStart(const TDate& date, const TTime& time);
  void SetEnd(const TDate& date, const TTime& time);
  // 1 when the home side has fewer runs than the visitors, else 2.
  int WinnerSide() const;

  friend bool operator==(const TGameResultRec&, const TGameResultRec&) = default;
};

// Checks a record reported by the game program: status 3 to 10, kind 1 to
// 3, game of the day 1 or 2 (2 only for a doubleheader). False with a
// message saying what is wrong.
bool CheckReportedResult(const TGameResultRec& rec, std::string& error);

// Takes the record of a score update for a claimed game: kind and game of
// the day become the claim's (`kind`, `g`), whatever was sent. False with a
// message when the status does not fit the update: a running score carries
// 3 or 10, a final one 4 to 9 or 10 (10 hands the game back).
bool TakeScoreUpdate(TGameResultRec& rec, std::uint8_t kind, int g, bool final, std::string& error);

// Stored form (1236): kind (u8); status (u8, 3 written as 1); applied (u8);
// aux presence (u8 0/1) [+ 12 bytes]; record presence (u8 0/1) [+ 51 bytes,
// only when present and the status is not 3]; reserved (u8, 0).
class TGameResult : public TObject {
 public:
  static constexpr std::size_t kAuxSize = 12;
  using TAuxBlock = std::array<std::uint8_t, kAuxSize>;

  explicit TGameResult(std::uint8_t kind) : kind_(kind) {}
  TGameResult(const TGameResult&) = default;
  TGameResult& operator=(const TGameResult&) = delete;

  // A reserved byte other than 0 is run-time error 255; a presence byte
  // other than 0 or 1 is a read error (100).
  static std::unique_ptr<TGameResult> Load(TStream& s);
  void Store(TStream& s) const override;

  std::uint8_t Kind() const { return kind_; }
  std::uint8_t Status() const { return status_; }
  // 1, 2 and 10 drop the record, and 10 is kept as 1; a final status clears
  // the record's state byte.
  void SetStatus(std::uint8_t status);
  bool Applied() const { return applied_; }
  void SetApplied(bool applied) { applied_ = applied; }
  const TGameResultRec* ResultRec() const { return rec_ ? &*rec_ : nullptr; }
  void SetResultRec(const TGameResultRec& rec) { rec_ = rec; }
  const std::optional<TAuxBlock>& Aux() const { return aux_; }
  void SetAux(std::optional<TAuxBlock> aux) { aux_ = aux; }

 private:
  std::uint8_t kind_;
  std::uint8_t status_ = gsUnplayed;
  bool applied_ = false;
  std::optional<TAuxBlock> aux_;
  std::optional<TGameResultRec> rec_;
};

class TGame;

// Stored form (1233): game number (i16); manager of game 1, lineup of game
// 1, manager of game 2, lineup of game 2 (objects, 0 for none).
// The game operations are abstract here: run-time error 211.
class TGameSlot : public TObject {
 public:
  TGameSlot();
  TGameSlot(const TGameSlot& other);  // overrides cloned
  TGameSlot& operator=(const TGameSlot&) = delete;
  ~TGameSlot() override;

  static std::unique_ptr<TGameSlot> Load(TStream& s);
  void Store(TStream& s) const override;

  std::int16_t GameNumber() const { return gameNumber_; }
  void SetGameNumber(std::int16_t number) { gameNumber_ = number; }
  // g is 1 or 2; other values answer false / nullptr and change nothing.
  bool HasOverride(int g) const;
  // Takes both (nullptr allowed), freeing the present ones.
  void SetOverrides(int g, std::unique_ptr<TManagerFile> manager, std::unique_ptr<TObject> lineup);
  const TManagerFile* ManagerOverride(int g) const;
  const TObject* LineupOverride(int g) const;

  // The game and this side's game number; isReference for a visitor's entry.
  virtual TGame* GetGame(bool& isReference, std::int16_t& gameNumber);
  virtual std::uint8_t GetStatus(int g) const;
  virtual void SetStatus(int g, std::uint8_t status);
  virtual TGameResult* GetResult(int g) const;
  virtual void ClearResults();
  virtual std::unique_ptr<TGameSlot> Clone() const;

 protected:
  bool LoadSlotFields(TStream& s);
  void StoreSlotFields(TStream& s) const;

 private:
  std::int16_t gameNumber_ = -1;
  std::array<std::unique_ptr<TManagerFile>, 2> managers_;
  std::array<std::unique_ptr<TObject>, 2> lineups_;
};

// Stored form (1234): the slot fields; home id (i16); visitor id (i16);
// kind (u8); rules 1 (object); result 1 (object); rules 2; result 2.
class TGame : public TGameSlot {
 public:
  TGame(std::int16_t homeId, std::int16_t visitorId, std::uint8_t kind);
  // Same ids, kind, number, cloned overrides and rules; no results.
  TGame(const TGame& other);
  ~TGame() override;

  static std::unique_ptr<TGame> Load(TStream& s);
  void Store(TStream& s) const override;

  std::int16_t HomeId() const { return homeId_; }
  std::int16_t VisitorId() const { return visitorId_; }
  // The kind field (a result may record another one, see KindOf).
  std::uint8_t KindField() const { return kind_; }
  bool IsDoubleheader() const { return kind_ == gkDoubleheader; }
  std::uint8_t KindOf() const;

  TGame* GetGame(bool& isReference, std::int16_t& gameNumber) override;
  std::uint8_t GetStatus(int g) const override;
  void SetStatus(int g, std::uint8_t status) override;
  TGameResult* GetResult(int g) const override;
  void ClearResults() override;
  std::unique_ptr<TGameSlot> Clone() const override;

  // A clone of `rules` replaces game g's rules (nullptr clears).
  void SetRules(int g, const TRules* rules);
  TRules* OwnRules(int g) const;
  // Game g's rules, else game 1's (then named for game 1); nullptr when
  // neither exists. With a schedule the three texts are set from the
  // organization, the two teams and the date of `day`.
  TRules* RulesFor(int g, const TSchedule* schedule, std::int16_t day) const;

 private:
  std::int16_t homeId_;
  std::int16_t visitorId_;
  std::uint8_t kind_;
  std::array<std::unique_ptr<TRules>, 2> rules_;
  std::array<std::unique_ptr<TGameResult>, 2> results_;
};

// Stored form (1235): the slot fields; the game (object).
// A reference forwards the game operations to its game, which the home
// team's day list owns. A freshly loaded reference holds the game it read
// until the schedule takes it (TakeLoadedGame).
class TGameRef : public TGameSlot {
 public:
  explicit TGameRef(TGame* game) : game_(game) {}
  // The slot part only; the copy refers to no game.
  TGameRef(const TGameRef& other) : TGameSlot(other) {}
  ~TGameRef() override;

  static std::unique_ptr<TGameRef> Load(TStream& s);
  void Store(TStream& s) const override;

  TGame* Game() const { return game_; }
  void Bind(TGame* game) { game_ = game; }
  std::unique_ptr<TGame> TakeLoadedGame() { return std::move(loadedGame_); }

  TGame* GetGame(bool& isReference, std::int16_t& gameNumber) override;
  std::uint8_t GetStatus(int g) const override;
  void SetStatus(int g, std::uint8_t status) override;
  TGameResult* GetResult(int g) const override;
  void ClearResults() override;
  std::unique_ptr<TGameSlot> Clone() const override;

 private:
  TGame* game_ = nullptr;
  std::unique_ptr<TGame> loadedGame_;
};

// A copy of a stored object made through its stream form (for lineups,
// whose type lives with the organization); nullptr when that fails.
std::unique_ptr<TObject> CloneStoredObject(const TObject* obj);

// Registers 1233 to 1236.
void GameUnitInit();

}  // namespace kt
