#pragma once
// An organization's season: the settings chosen in the schedule options,
// the current day and one TTeamSchedule per team. Every game lies in the
// day lists of both its teams (the home team holds the TGame, the visitor a
// TGameRef). The schedule is stored whole as SCHEDULE.ORG in the
// organization directory.
//
// The schedule knows its organization only as a TScheduleOwner and speaks
// of teams by node id. Applying a finished game and the player status file
// belong to other units, which install TScheduleHooks.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/lineup.h"
#include "platform/collection.h"
#include "platform/stream.h"
#include "season/boxscore_files.h"
#include "season/date_time.h"
#include "season/game.h"

namespace kt {

class TBoxscore;
class TFileTransaction;
class TGameList;
class TManagerFile;
class TRules;
class TSchedule;
class TScheduleOwner;

inline constexpr std::uint16_t kRegSchedule = 1230;
inline constexpr std::uint16_t kRegTeamScheduleList = 1231;
inline constexpr std::uint16_t kRegTeamSchedule = 1232;

// Boxscore file names carry the day in three digits.
inline constexpr std::int16_t kLastScheduleDay = 999;

// A list of lineups of a team schedule (rotation, lineups against right-
// or left-handed starters), stored as a copied collection of lineups.
using TLineupCollection = TCopiedCollection;

// Season segments.
inline constexpr std::uint8_t kSegmentRegular = 0;

// The 31-byte settings block:
//   +0 start date (4)  +4 season length in days (u16)  +6 segment
//   +7 games per team (u16)  +9 injury and fatigue rules  +10 pause bits
//   +11 inter-league play  +12 role base games (u16)  +14 17 reserved
struct TScheduleSettings {
  static constexpr std::size_t kSize = 31;
  std::array<std::uint8_t, kSize> bytes{};

  // Start date today, games per team and role base games 162, the rest 0.
  static TScheduleSettings Defaults();

  TDate StartDate() const { return TDate::FromBytes(&bytes[0]); }
  void SetStartDate(const TDate& date) { date.ToBytes(&bytes[0]); }
  std::uint16_t SeasonLength() const;
  void SetSeasonLength(std::uint16_t days);
  std::uint8_t Segment() const { return bytes[6]; }
  void SetSegment(std::uint8_t v) { bytes[6] = v; }
  std::uint16_t GamesPerTeam() const;
  void SetGamesPerTeam(std::uint16_t v);
  std::uint8_t InjuryRules() const { return bytes[9]; }
  void SetInjuryRules(std::uint8_t v) { bytes[9] = v; }
  std::uint8_t PauseBits() const { return bytes[10]; }
  void SetPauseBits(std::uint8_t v) { bytes[10] = v; }
  bool InterLeague() const { return bytes[11] != 0; }
  void SetInterLeague(bool v) { bytes[11] = v ? 1 : 0; }
  std::uint16_t RoleBaseGames() const;
  void SetRoleBaseGames(std::uint16_t v);

  friend bool operator==(const TScheduleSettings&, const TScheduleSettings&) = default;
};

// Stored form (1232): team id (i16); manager, rotation, lineups against
// right-handed starters, lineups against left-handed starters (objects).
// The day list is not stored; the schedule rebuilds it.
class TTeamSchedule : public TObject {
 public:
  explicit TTeamSchedule(std::int16_t teamId);
  ~TTeamSchedule() override;
  TTeamSchedule(const TTeamSchedule&) = delete;
  TTeamSchedule& operator=(const TTeamSchedule&) = delete;

  static std::unique_ptr<TTeamSchedule> Load(TStream& s);
  void Store(TStream& s) const override;

  std::int16_t TeamId() const { return teamId_; }
  // Days in the day list (used or not).
  int DayCount() const { return static_cast<int>(days_.size()); }

  TGameSlot* EntryAt(int day) const;
  TGame* GameAt(bool& isReference, std::int16_t& gameNumber, int day) const;
  // The entry's manager override of game g, else the team's manager.
  const TManagerFile* ManagerFor(int day, int g) const;
  const TObject* LineupOverride(int day, int g) const;
  // Rotation item (g + game number - 1) mod count.
  TObject* StarterFor(int day, int g) const;
  // By the opposing starter's throwing hand (0 right, 1 left, 2 both).
  TObject* LineupFor(int hand, int day, int g) const;
  std::uint8_t GameStatus(int day, int g) const;
  void SetGameStatus(int day, int g, std::uint8_t status);
  TGameResult* GameResult(int day, int g) const;

  // Places the entry on an empty day and renumbers; a day that holds an
  // entry, or a negative day, leaves everything as it was and frees the
  // entry. Answers whether it was placed.
  bool PutGame(int day, std::unique_ptr<TGameSlot> entry);
  void RemoveGame(int day);
  void Renumber(int day);
  int CountOpenFrom(int day) const;
  int DaysInUse() const;

  // Takes the four objects, freeing the present ones.
  void SetLists(std::unique_ptr<TManagerFile> manager, std::unique_ptr<TLineupCollection> rotation,
                std::unique_ptr<TLineupCollection> vsRight,
                std::unique_ptr<TLineupCollection> vsLeft);
  TManagerFile* Manager() const { return manager_.get(); }
  TLineupCollection* Rotation() const { return rotation_.get(); }
  TLineupCollection* LineupsVsRight() const { return vsRight_.get(); }
  TLineupCollection* LineupsVsLeft() const { return vsLeft_.get(); }

  void ClearAllResults();
  // Items that name a team lineup are replaced by a fresh clone of it.
  void ResolveLists(const TScheduleOwner& owner);

 private:
  std::int16_t teamId_;
  std::unique_ptr<TManagerFile> manager_;
  std::unique_ptr<TLineupCollection> rotation_;
  std::unique_ptr<TLineupCollection> vsRight_;
  std::unique_ptr<TLineupCollection> vsLeft_;
  std::vector<std::unique_ptr<TGameSlot>> days_;
};

// Stored form (1231): a sorted collection of team schedules by team id.
class TTeamScheduleList : public TSortedCollection<TTeamSchedule, std::int16_t> {
 public:
  TTeamScheduleList() : TSortedCollection(30, 10, true) {}
  int Compare(const std::int16_t& a, const std::int16_t& b) const override {
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  std::int16_t KeyOf(const TTeamSchedule* item) const override { return item->TeamId(); }
  TTeamSchedule* Find(std::int16_t teamId) const;

  static std::unique_ptr<TTeamScheduleList> Load(TStream& s);
};

// A stream that knows the schedule owner, for loading a stored schedule.
class TScheduleOwnerBinding {
 public:
  virtual ~TScheduleOwnerBinding() = default;
  virtual TScheduleOwner* BoundScheduleOwner() const = 0;
};

// Services of other season units; every hook may be left unset.
struct TScheduleHooks {
  // Applies a finished game (its boxscore) to the season.
  void (*applyResult)(TSchedule& schedule, std::int16_t homeTeamId, std::int16_t day,
                      int g) = nullptr;
  // Player status file: flush it, delete its current records, make sure it
  // exists, queue its files for removal.
  void (*flushStatusFile)(TSchedule& schedule) = nullptr;
  void (*resetStatusFile)(TSchedule& schedule) = nullptr;
  void (*openStatusFile)(TSchedule& schedule) = nullptr;
  void (*deleteStatusFiles)(TSchedule& schedule) = nullptr;
};
void SetScheduleHooks(const TScheduleHooks& hooks);
const TScheduleHooks& ScheduleHooks();

// Stored form (1230) = SCHEDULE.ORG: the settings (31 bytes); current day
// (i16); the team schedules (object, 1231); game count n (u16); n times the
// day (i16) and the visitor's TGameRef (object) carrying the TGame.
class TSchedule : public TObject {
 public:
  static constexpr char kFileName[] = "SCHEDULE.ORG";

  explicit TSchedule(TScheduleOwner* owner);
  ~TSchedule() override;
  TSchedule(const TSchedule&) = delete;
  TSchedule& operator=(const TSchedule&) = delete;

  // REQUIRES: a stream bound to a schedule owner (else the load fails).
  static std::unique_ptr<TSchedule> Load(TStream& s);
  void Store(TStream& s) const override;

  // The owner's SCHEDULE.ORG, or a new schedule when the file or its
  // directory is missing. Other read errors end the program through
  // ReportFileError.
  static std::unique_ptr<TSchedule> Attach(TScheduleOwner& owner);
  // Whether `data` reads as a stored schedule (the bytes of a SCHEDULE.ORG)
  // for `owner`'s teams. Nothing is reported and the program goes on, also
  // when a loader meets a value it does not accept.
  static bool IsStoredForm(std::string_view data, TScheduleOwner& owner);
  // Flushes the status file; when modified, writes what changed in
  // SCHEDULE.ORG in one journaled commit (a failure ends the program
  // through ReportFileError).
  void Save();
  // Adds what changed in SCHEDULE.ORG since it was last written to `txn`:
  // the stored bytes of the games that changed, or, after other changes,
  // the pages of the whole stored form that differ from the file; and the
  // boxscores held. Once `txn` commits they count as written and the
  // schedule is not modified.
  // False when the stored form cannot be made.
  bool StageInto(TFileTransaction& txn);
  // The status file's pending changes written (the status unit's hook).
  void FlushStatusFile();
  // The stored form of the schedule.
  std::string StoredForm() const;

  TScheduleOwner* Owner() const { return owner_; }
  const TScheduleSettings& Settings() const { return settings_; }
  // The date of a day of the season; a zero date when the start date is
  // not a date or the day lies too far from it.
  TDate DateOfDay(int day) const;
  std::int16_t CurrentDay() const { return currentDay_; }
  bool IsModified() const { return modified_; }
  void Changed();
  // The status, result or applied flag of the game of `teamId` on `day`
  // changed (nothing else of the schedule).
  void GameChanged(std::int16_t teamId, int day);
  void ClearModified() { modified_ = false; }
  const TTeamScheduleList& TeamSchedules() const { return *teams_; }

  // The player status file, kept for the status unit.
  TObject* StatusFileObject() const { return statusFile_.get(); }
  void SetStatusFileObject(std::unique_ptr<TObject> file) { statusFile_ = std::move(file); }

  // Lookup ------------------------------------------------------------
  // Created empty when missing; nullptr for id 0.
  TTeamSchedule* TeamSchedule(std::int16_t teamId);
  TTeamSchedule* FindTeamSchedule(std::int16_t teamId) const;
  TGameSlot* EntryFor(std::int16_t teamId, int day) const;
  TGame* GameFor(bool& isReference, std::int16_t& gameNumber, std::int16_t teamId, int day) const;
  TGame* GameSides(TTeamSchedule*& home, TTeamSchedule*& visitor, std::int16_t teamId,
                   int day) const;
  bool OpponentOn(bool& isAway, std::int16_t& gameNumber, std::int16_t& opponentId,
                  std::int16_t& opponentGameNumber, std::uint8_t& kind, std::int16_t teamId,
                  int day) const;

  // Game state ----------------------------------------------------------
  std::uint8_t GameStatus(std::int16_t teamId, int day, int g) const;
  void SetGameStatus(std::int16_t teamId, int day, int g, std::uint8_t status);
  TGameResult* GameResult(std::int16_t teamId, int day, int g) const;
  void SetGameRules(std::int16_t teamId, int day, int g, const TRules* rules);
  void SetSideOverride(std::int16_t teamId, int day, int g, std::unique_ptr<TManagerFile> manager,
                       std::unique_ptr<TObject> lineup);
  void SetTeamLists(std::int16_t teamId, std::unique_ptr<TManagerFile> manager,
                    std::unique_ptr<TLineupCollection> rotation,
                    std::unique_ptr<TLineupCollection> vsRight,
                    std::unique_ptr<TLineupCollection> vsLeft);
  const TManagerFile* ManagerFor(std::int16_t teamId, int day, int g) const;
  // 1 manual, 2 automatic; 0 when the game or a team schedule is missing.
  int PlayMode(std::int16_t teamId, int day, int g) const;

  // Lists and counts ------------------------------------------------------
  // Teams without an entry that day; limited to the teams within `nodeId`
  // (when not 0) unless inter-league play is allowed.
  std::vector<std::int16_t> TeamsWithoutGame(int day, std::int16_t nodeId) const;
  bool DayComplete() const;
  int OpenGameCount() const;
  int LastDay() const;
  void NextDay();
  // The day's games whose status bit is in the status mask and whose play
  // mode bit is in the mode mask, each game seen from its home team.
  std::unique_ptr<TGameList> GamesOfDay(int day, std::uint16_t statusMask,
                                        std::uint8_t modeMask) const;
  int CountGamesOfDay(int day, std::uint16_t statusMask, std::uint8_t modeMask) const;

  // Changes to the season -------------------------------------------------
  // Refused (false) for an unknown or equal team, a day outside 0..999, a
  // kind outside 1..3, or a team that already plays that day.
  bool AddGame(int day, std::int16_t homeId, std::int16_t visitorId, std::uint8_t kind);
  void DeleteGame(std::int16_t teamId, int day);
  void GetSettings(TScheduleSettings& settings) const { settings = settings_; }
  void ApplySettings(const TScheduleSettings& settings);
  void ResetToUnplayed();
  void DeleteFiles();
  void ApplyResult(std::int16_t homeTeamId, int day, int g);

  // Boxscores of scheduled games -------------------------------------------
  // "T<home id:5>G<g>.<day:3>" in the organization directory (a day above
  // 999 as 999); empty without directory or for an unknown team.
  std::string BoxscoreName(std::int16_t homeTeamId, int day, int g) const;
  bool HasBoxscore(std::int16_t teamId, int day, int g) const;
  // nullptr when there is no file; a damaged file ends the program through
  // ReportFileError.
  std::unique_ptr<TBoxscore> LoadBoxscore(std::int16_t teamId, int day, int g) const;
  // Keeps `data` (a boxscore stream as the game program sent it) as the
  // game's boxscore file once it parses whole and names the game's two
  // teams; otherwise nothing is written and `error` says why.
  bool SaveBoxscore(std::int16_t teamId, int day, int g, std::string_view data,
                    std::string& error);
  // As SaveBoxscore, but the file is written with the schedule's next
  // commit (StageInto: the apply of the game, or a save); until then
  // HasBoxscore and LoadBoxscore answer for it.
  bool HoldBoxscore(std::int16_t teamId, int day, int g, std::string_view data,
                    std::string& error);

  // The organization's unscheduled boxscores (GM<n>.BXS). Their count and
  // highest number are counted on first use and kept in step as files are
  // named, moved and deleted through this object; a loaded or new schedule
  // counts again.
  TUnscheduledBoxscores& Unscheduled() { return unscheduled_; }

 private:
  // Where a game's stored bytes lie in SCHEDULE.ORG: the visitor's
  // reference carrying the game.
  struct TStoredGame {
    const TGameRef* ref = nullptr;
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  // SCHEDULE.ORG as last read or written, and the file it was then.
  struct TStoredImage {
    bool valid = false;
    std::string bytes;
    std::vector<TStoredGame> games;  // in file order; empty: not known
    std::unordered_map<const TGame*, std::size_t> index;
    std::array<std::int64_t, 4> file{};  // device, inode, size, change time
  };

  void StoreParts(TStream& s, std::vector<TStoredGame>* games) const;
  void MarkGame(const TGameSlot* entry);
  // The bytes a patch of `image_` turns it into, with the writes into txn;
  // false when the games changed cannot be patched.
  bool Patch(TFileTransaction& txn, const std::string& path, TStoredImage& out) const;
  std::string BoxscoreDir() const;
  // The boxscore file name of the game once `data` parses whole and names
  // its two teams; empty, with `error` saying why, otherwise.
  std::string CheckedBoxscoreName(std::int16_t teamId, int day, int g, std::string_view data,
                                  std::string& error) const;

  TScheduleOwner* owner_;
  TScheduleSettings settings_;
  std::int16_t currentDay_ = 0;
  bool modified_ = false;
  std::unique_ptr<TTeamScheduleList> teams_;
  TUnscheduledBoxscores unscheduled_;
  std::unique_ptr<TObject> statusFile_;
  TStoredImage image_;
  std::set<const TGame*> changedGames_;
  bool dayChanged_ = false;
  bool restructured_ = true;  // changed beyond games and the day
  // Boxscore file names of scheduled games as spelled on the disk (by their
  // upper-case form), listed once per directory.
  mutable std::string boxscoreDir_;
  mutable std::string boxscoreResolvedDir_;
  mutable std::map<std::string, std::string> boxscoreNames_;
  // Boxscores to be written with the next commit, by file name.
  std::map<std::string, std::string> heldBoxscores_;
};

// Registers 1230 to 1236, 1240 and 1241 in that order.
void ScheduleUnitInit();

}  // namespace kt
