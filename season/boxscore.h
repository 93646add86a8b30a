#pragma once
// A game's boxscore as the game program reports it: the rules, the line
// score by innings and per side the team, its players, their game statuses,
// the team line and one player line per stint. The league program stores
// the stream as the game's boxscore file and loads it to apply and show the
// game; the stand-in game program and the tests build and write one.
//
// Loading needs a TBoxscoreStream. Boxscores that come from outside are
// parsed whole from memory (ParseBoxscore) and checked before anything is
// kept: the three per-player lists must run in parallel and the teams and
// players must belong to the organization.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_collection.h"
#include "platform/collection.h"
#include "platform/stream.h"
#include "season/game_player_status.h"

namespace kt {

class TBoxscore;
class TBoxscoreSide;
class TRules;
class TScheduleOwner;

inline constexpr std::uint16_t kRegBoxscore = 1600;
inline constexpr std::uint16_t kRegBoxscoreSide = 1601;
inline constexpr std::uint16_t kRegBoxscoreTeamLine = 1603;
inline constexpr std::uint16_t kRegPlayerLine = 1604;
inline constexpr std::uint16_t kRegInningLine = 1605;

// Player line flags (the 16-bit word at offset 4).
inline constexpr std::uint16_t lfStarted = 0x0001;
inline constexpr std::uint16_t lfPinchHitter = 0x0002;
inline constexpr std::uint16_t lfPinchRunner = 0x0004;
inline constexpr std::uint16_t lfEntered = 0x0008;
inline constexpr std::uint16_t lfWin = 0x0010;
inline constexpr std::uint16_t lfLoss = 0x0020;
inline constexpr std::uint16_t lfSave = 0x0040;
inline constexpr std::uint16_t lfHold = 0x0080;
inline constexpr std::uint16_t lfBlownSave = 0x0100;
inline constexpr std::uint16_t lfSaveOpportunity = 0x0200;
inline constexpr std::uint16_t lfCompleteGame = 0x0400;
inline constexpr std::uint16_t lfGameFinished = 0x0800;
inline constexpr std::uint16_t lfShutout = 0x1000;
inline constexpr std::uint16_t lfQualityStart = 0x2000;

// One player's line (88 bytes); its counters are his totals in the game up
// to the end of this stint. Offsets of the named counters are below; the
// source file gives the whole layout.
struct TPlayerLineRec {
  static constexpr std::size_t kSize = 88;
  // Counter offsets.
  enum : std::uint8_t {
    kAtBats = 9, kRuns = 10, kRunsBattedIn = 11, kSacrificeHits = 12, kSacrificeFlies = 13,
    kStolenBases = 14, kCaughtStealing = 17, kStrikeouts = 20, kWalks = 21,
    kIntentionalWalks = 22, kHitByPitch = 23, kGroundedIntoDP = 24, kSingles = 25,
    kDoubles = 26, kTriples = 27, kHomeRuns = 28, kLeftOnBase = 32, kGrandSlams = 33,
    kOutsPlayed = 40, kPutouts = 41, kAssists = 42, kErrors = 43, kDoublePlays = 44,
    kTriplePlays = 45, kPassedBalls = 46, kInheritedRunners = 58, kInheritedScored = 59,
    kOutsPitched = 60, kRunsAllowed = 61, kEarnedRuns = 62, kPitchingStrikeouts = 63,
    kPitchingWalks = 64, kHitsSinglesAllowed = 71, kHomeRunsAllowed = 74, kBattersFaced = 75,
    kOffensiveSupport = 82
  };
  std::array<std::uint8_t, kSize> bytes{};

  // A line stored without data: all zero, the first two words -1.
  static TPlayerLineRec Blank();

  std::uint16_t Flags() const;
  void SetFlags(std::uint16_t flags);
  std::int8_t Slot() const { return static_cast<std::int8_t>(bytes[6]); }
  void SetSlot(std::int8_t slot) { bytes[6] = static_cast<std::uint8_t>(slot); }
  std::int8_t Position() const { return static_cast<std::int8_t>(bytes[39]); }
  void SetPosition(std::int8_t p) { bytes[39] = static_cast<std::uint8_t>(p); }
  std::uint8_t At(std::size_t offset) const { return bytes[offset]; }
  void Set(std::size_t offset, std::uint8_t v) { bytes[offset] = v; }
  // Neither in the batting order nor at a position.
  bool IsEmpty() const { return Slot() <= 0 && Position() <= 0; }

  friend bool operator==(const TPlayerLineRec&, const TPlayerLineRec&) = default;
};

// Stored form (1604): previous line (object 1604 or 0); sequence (i16);
// presence (u8, 1 when not empty); the 88 bytes when present.
class TPlayerLine : public TObject {
 public:
  TPlayerLine() : rec_(TPlayerLineRec::Blank()) {}
  TPlayerLine(std::int16_t sequence, const TPlayerLineRec& rec) : sequence_(sequence), rec_(rec) {}
  // Same sequence and record, no previous line.
  TPlayerLine(const TPlayerLine& other) : TObject(other), sequence_(other.sequence_), rec_(other.rec_) {}
  TPlayerLine& operator=(const TPlayerLine&) = delete;
  ~TPlayerLine() override;

  static std::unique_ptr<TPlayerLine> Load(TStream& s);
  void Store(TStream& s) const override;
  std::unique_ptr<TPlayerLine> Clone() const { return std::make_unique<TPlayerLine>(*this); }

  const TPlayerLine* Previous() const { return previous_.get(); }
  void SetPrevious(std::unique_ptr<TPlayerLine> previous) { previous_ = std::move(previous); }
  std::int16_t Sequence() const { return sequence_; }
  const TPlayerLineRec& Rec() const { return rec_; }
  TPlayerLineRec& Rec() { return rec_; }

 private:
  std::unique_ptr<TPlayerLine> previous_;
  std::int16_t sequence_ = 0;
  TPlayerLineRec rec_;
};

// Stored form (1605): 20 bytes, the visiting side's 10-byte block, then the
// home side's; +0 runs, +3 left on base.
class TInningLine : public TObject {
 public:
  static constexpr std::size_t kSize = 20;
  std::array<std::uint8_t, kSize> bytes{};

  static std::unique_ptr<TInningLine> Load(TStream& s);
  void Store(TStream& s) const override;
  // side 1 visiting, 2 home.
  std::uint8_t Runs(int side) const { return bytes[side == 1 ? 0 : 10]; }
  void SetRuns(int side, std::uint8_t runs) { bytes[side == 1 ? 0 : 10] = runs; }
  std::uint8_t LeftOnBase(int side) const { return bytes[side == 1 ? 3 : 13]; }
  void SetLeftOnBase(int side, std::uint8_t n) { bytes[side == 1 ? 3 : 13] = n; }
};

// Stored form (1603): the 15-byte team line (+0 runs, +2 hits, +4 errors
// (u16 each), +6 double plays, +7 triple plays, +8 outfield assists, +9 left
// on base, +10 five bytes of the game program); the player lines (a plain
// collection of TPlayerLine, registration number 50).
class TBoxscoreTeamLine : public TObject {
 public:
  static constexpr std::size_t kSize = 15;

  TBoxscoreTeamLine();
  ~TBoxscoreTeamLine() override;
  static std::unique_ptr<TBoxscoreTeamLine> Load(TStream& s);
  void Store(TStream& s) const override;

  std::array<std::uint8_t, kSize> bytes{};
  std::uint16_t Runs() const;
  std::uint16_t Hits() const;
  std::uint16_t Errors() const;
  void SetTotals(std::uint16_t runs, std::uint16_t hits, std::uint16_t errors);
  std::uint8_t DoublePlays() const { return bytes[6]; }
  std::uint8_t TriplePlays() const { return bytes[7]; }
  std::uint8_t OutfieldAssists() const { return bytes[8]; }
  std::uint8_t LeftOnBase() const { return bytes[9]; }

  // Never nullptr.
  TCollection<TPlayerLine>& Lines() { return *lines_; }
  const TCollection<TPlayerLine>& Lines() const { return *lines_; }

 private:
  std::unique_ptr<TCollection<TPlayerLine>> lines_;
};

// A side's team in its stored form: the organization's (the data disk's
// directory name and the organization number), then the team id.
struct TBoxscoreTeamRef {
  std::string diskName;
  std::uint16_t orgNumber = 0;
  std::int16_t teamId = 0;
};

// A stored player of a side: present (tag 1400) or an empty entry (tag 0).
struct TBoxscorePlayerRef {
  bool present = false;
  std::string diskName;
  std::uint16_t number = 0;
};

// One player line of a side: the index into the side's three parallel lists.
class TLineRef {
 public:
  TLineRef(const TBoxscoreSide* side, std::uint8_t line) : side_(side), line_(line) {}
  const TBoxscoreSide* Side() const { return side_; }
  std::uint8_t LineNumber() const { return line_; }
  // nullptr when the entry is missing.
  TPlayer* Player() const;
  std::uint16_t PlayerNumber() const;
  TPlayerGameStatus* Status() const;
  TPlayerLine* Line() const;

 private:
  const TBoxscoreSide* side_;
  std::uint8_t line_;
};

// Stored form (1601): a word of the game program (u16); the team's stored
// form; the players (count u16, per player tag 1400, the disk's directory
// name as a text and the number, or tag 0); the statuses (count u16, objects
// 1602 or 0); the team line (object 1603).
// The side keeps the refs of the lines in the batting order (slot, then
// sequence, then the higher position first) and in the index order
// (sequence first); lines outside the batting order have none.
class TBoxscoreSide : public TObject {
 public:
  static constexpr int kMaxLines = 256;

  explicit TBoxscoreSide(TBoxscoreTeamRef team);
  ~TBoxscoreSide() override;
  TBoxscoreSide(const TBoxscoreSide&) = delete;
  TBoxscoreSide& operator=(const TBoxscoreSide&) = delete;

  static std::unique_ptr<TBoxscoreSide> Load(TStream& s);
  void Store(TStream& s) const override;

  // Adds a player with his line and status (nullptr allowed) to the end of
  // the three lists; `player` may be nullptr (resolved later or unknown).
  void AddPlayer(const TBoxscorePlayerRef& ref, std::unique_ptr<TPlayer> player,
                 std::unique_ptr<TPlayerGameStatus> status, std::unique_ptr<TPlayerLine> line);
  void BuildIndex();

  TBoxscore* Boxscore() const { return boxscore_; }
  void SetBoxscore(TBoxscore* boxscore) { boxscore_ = boxscore; }
  std::uint16_t Word() const { return word_; }
  void SetWord(std::uint16_t w) { word_ = w; }
  const TBoxscoreTeamRef& Team() const { return team_; }
  std::int16_t TeamId() const { return team_.teamId; }
  const std::vector<TBoxscorePlayerRef>& PlayerRefs() const { return playerRefs_; }
  const TPlayerCollection& Players() const { return *players_; }
  const TPlayerGameStatusList& Statuses() const { return *statuses_; }
  TBoxscoreTeamLine& TeamLine() { return *teamLine_; }
  const TBoxscoreTeamLine& TeamLine() const { return *teamLine_; }

  // The batting order and the index.
  int Count() const { return static_cast<int>(order_.size()); }
  const TLineRef& At(int i) const { return order_.at(static_cast<std::size_t>(i)); }
  const std::vector<TLineRef>& Order() const { return order_; }
  const std::vector<TLineRef>& Index() const { return index_; }

  static int CompareOrder(const TLineRef& a, const TLineRef& b);
  static int CompareIndex(const TLineRef& a, const TLineRef& b);

 private:
  TBoxscore* boxscore_ = nullptr;
  std::uint16_t word_ = 0;
  TBoxscoreTeamRef team_;
  std::vector<TBoxscorePlayerRef> playerRefs_;
  std::unique_ptr<TPlayerCollection> players_;
  std::unique_ptr<TPlayerGameStatusList> statuses_;
  std::unique_ptr<TBoxscoreTeamLine> teamLine_;
  std::vector<TLineRef> order_;
  std::vector<TLineRef> index_;
};

// Stored form (1600): first byte (u8); rules (object 1220); last half
// (u16); innings (plain collection 50 of TInningLine, or 0); visiting side
// (object 1601); home side (object 1601).
class TBoxscore : public TObject {
 public:
  TBoxscore();
  ~TBoxscore() override;
  TBoxscore(const TBoxscore&) = delete;
  TBoxscore& operator=(const TBoxscore&) = delete;

  // REQUIRES: a TBoxscoreStream, else nullptr.
  static std::unique_ptr<TBoxscore> Load(TStream& s);
  void Store(TStream& s) const override;

  std::uint8_t FirstByte() const { return firstByte_; }
  void SetFirstByte(std::uint8_t b) { firstByte_ = b; }
  const TRules* Rules() const { return rules_.get(); }
  void SetRules(std::unique_ptr<TRules> rules);
  std::uint16_t LastHalf() const { return lastHalf_; }
  void SetLastHalf(std::uint16_t half) { lastHalf_ = half; }
  int InningCount() const { return innings_ ? innings_->Count() : 0; }
  const TCollection<TInningLine>* Innings() const { return innings_.get(); }
  void AddInning(std::unique_ptr<TInningLine> inning);
  // side 1 visiting, 2 home; nullptr when missing.
  TBoxscoreSide* Side(int side) const;
  void SetSide(int side, std::unique_ptr<TBoxscoreSide> s);
  // The team id of a side, 0 when the side is missing.
  std::int16_t TeamOf(int side) const;
  const TBoxscoreTeamLine* TeamLineOf(int side) const;

 private:
  std::uint8_t firstByte_ = 0;
  std::unique_ptr<TRules> rules_;
  std::uint16_t lastHalf_ = 0;
  std::unique_ptr<TCollection<TInningLine>> innings_;
  std::array<std::unique_ptr<TBoxscoreSide>, 2> sides_;
};

// The stream boxscores load from: bytes in memory, with the organization
// the teams and players must belong to (nullptr: no such checks, players
// stay unresolved). A file stream reads its file whole first and reports
// errors it does not tolerate through ReportFileError, as the
// organization's file streams do; a stream made from bytes only records
// them (Problem() says what was wrong).
class TBoxscoreStream : public TMemoryStream {
 public:
  TBoxscoreStream(std::string_view data, const TScheduleOwner* owner);
  // REQUIRES: check Ok() before use; a tolerated open error leaves the
  // stream in error and empty.
  TBoxscoreStream(const std::string& fileName, const TScheduleOwner* owner,
                  std::vector<int> tolerated);

  void Error(int code, int info) override;
  // Marks the data damaged (a read error, information 100) with a reason.
  void Refuse(const std::string& problem);
  const std::string& Problem() const { return problem_; }

  const TScheduleOwner* Owner() const { return owner_; }
  TBoxscore* Loading() const { return loading_; }
  void SetLoading(TBoxscore* boxscore) { loading_ = boxscore; }

 private:
  std::string fileName_;
  bool reports_ = false;
  std::vector<int> tolerated_;
  const TScheduleOwner* owner_;
  TBoxscore* loading_ = nullptr;
  std::string problem_;
};

// The boxscore object at the stream's position; only boxscore types are
// read from it.
std::unique_ptr<TBoxscore> ReadBoxscore(TBoxscoreStream& s);
// Parses a boxscore stream from outside whole and checks it; nullptr with
// `error` set when it is damaged or does not belong to the owner. Never
// ends the program.
std::unique_ptr<TBoxscore> ParseBoxscore(std::string_view data, const TScheduleOwner* owner,
                                         std::string& error);
// The stored form of a boxscore (as a typed object).
std::string BoxscoreBytes(const TBoxscore& boxscore);

// Positions a player's chain of lines played: a set (bit p for position p)
// and the list in the order played (at most ten).
struct TPositionList {
  std::uint16_t count = 0;
  std::array<std::uint8_t, 10> positions{};
};
void PositionsPlayed(bool first, std::uint16_t& set, TPositionList& list, const TPlayerLine* line);
// The position of the chain's first line when it started the game, else 0.
int StartingPosition(const TPlayerLine* line);
// 0 when the chain never pitched, 2 for a reliever, 1 for the starter; a
// pitching chain that neither started nor entered counts as 0.
int PitcherRole(const TPlayerLine* line);
// The figures of the line's own stint: the line minus its previous line.
TPlayerLineRec LineDelta(const TPlayerLine& line);

// Registers 1600 and 1601; then 1604, 1603 and 1605.
void BoxscoreUnitInit();
void BoxscoreLinesUnitInit();

}  // namespace kt
