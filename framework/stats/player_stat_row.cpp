#include "framework/stats/player_stat_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_stats.h"
#include "data/str_utils.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"
#include "season/game_player_status.h"
#include "season/player_totals.h"

namespace kt {
namespace {

// ---- Counting fields --------------------------------------------------------

// Where the data-disk answer comes from: nothing, a highlighted 0, or a
// byte or word of the NSTAT.DAT or PSTAT.DAT record.
enum TDiskRule : std::uint8_t { dkNone, dkHl, dkNByte, dkNWord, dkPByte, dkPWord };
// Which block of the season totals: starting is pitching minus relief.
enum TBlock : std::uint8_t { bkNone, bkOffense, bkDefense, bkPitching, bkStarting, bkRelief };
// How the game line answers: a sum of line bytes, 1 for a set flag, 1 for a
// batting-order slot 1-9, 1 for a position 1-9, 1 when started or entered,
// or a highlighted 0.
enum TGameRule : std::uint8_t { gmNone, gmBytes, gmFlag, gmSlot, gmPosition, gmPitched, gmHl };

struct TCounterField {
  std::uint16_t id = 0;
  TDiskRule disk = dkNone;
  std::uint8_t diskOffset = 0;
  TBlock block = bkNone;
  std::array<std::int8_t, 4> season{-1, -1, -1, -1};
  TGameRule game = gmNone;
  std::array<std::uint8_t, 4> gameBytes{};  // 0 ends the list
  std::uint16_t flagMask = 0;                // line flag word (bytes 4-5)
  bool seasonGame = false;
  bool needsPlayer = false;                 // OPLYD
  bool catcherRule = false;                 // PB, OSB, OCS
};

struct TDiskSource {
  TDiskRule rule;
  std::uint8_t offset;
};
constexpr TDiskSource NW(int o) { return {dkNWord, static_cast<std::uint8_t>(o)}; }
constexpr TDiskSource NB(int o) { return {dkNByte, static_cast<std::uint8_t>(o)}; }
constexpr TDiskSource PW(int o) { return {dkPWord, static_cast<std::uint8_t>(o)}; }
constexpr TDiskSource PB(int o) { return {dkPByte, static_cast<std::uint8_t>(o)}; }
constexpr TDiskSource HL{dkHl, 0};
constexpr TDiskSource NO{dkNone, 0};

struct TGameSource {
  TGameRule rule;
  std::array<std::uint8_t, 4> bytes;
  std::uint16_t mask;
};
constexpr TGameSource L(int a, int b = 0, int c = 0, int d = 0) {
  return {gmBytes,
          {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
           static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)},
          0};
}
constexpr TGameSource F(std::uint16_t mask) { return {gmFlag, {}, mask}; }
constexpr TGameSource GSLOT{gmSlot, {}, 0};
constexpr TGameSource GPOS{gmPosition, {}, 0};
constexpr TGameSource GPIT{gmPitched, {}, 0};
constexpr TGameSource GHL{gmHl, {}, 0};
constexpr TGameSource GNO{gmNone, {}, 0};

using TCounters = std::array<std::int8_t, 4>;
constexpr TCounters C(int a, int b = -1, int c = -1, int d = -1) {
  return {static_cast<std::int8_t>(a), static_cast<std::int8_t>(b), static_cast<std::int8_t>(c),
          static_cast<std::int8_t>(d)};
}

TCounterField Row(int id, TDiskSource disk, TBlock block, TCounters season, TGameSource game,
                  bool seasonGame = false) {
  TCounterField f;
  f.id = static_cast<std::uint16_t>(id);
  f.disk = disk.rule;
  f.diskOffset = disk.offset;
  f.block = block;
  f.season = season;
  f.game = game.rule;
  f.gameBytes = game.bytes;
  f.flagMask = game.mask;
  f.seasonGame = seasonGame;
  return f;
}

constexpr bool SG = true;

std::vector<TCounterField> CounterFields() {
  const TBlock O = bkOffense, D = bkDefense, P = bkPitching, S = bkStarting, R = bkRelief;
  std::vector<TCounterField> t = {
      // Batting and base running.
      Row(1, NW(2), O, C(0), GSLOT),
      Row(2, HL, O, C(1), F(lfStarted)),
      Row(3, NW(4), O, C(4), L(9), SG),
      Row(4, NW(8), O, C(20, 21, 22, 23), L(25, 26, 27, 28), SG),
      Row(5, NW(6), O, C(5), L(10)),
      Row(6, NB(18), O, C(21), L(26), SG),
      Row(7, NB(19), O, C(22), L(27), SG),
      Row(8, NB(20), O, C(23), L(28), SG),
      Row(9, NW(10), O, C(6), L(11)),
      Row(10, NW(14), O, C(15), L(20)),
      Row(11, NW(12), O, C(16), L(21), SG),
      Row(12, NB(22), O, C(18), L(23), SG),
      Row(13, NB(21), O, C(7), L(12)),
      Row(14, HL, O, C(17), L(22)),
      Row(15, HL, O, C(8), L(13)),
      Row(20, HL, O, C(28), L(33)),
      Row(23, HL, O, C(19), L(24)),
      Row(25, HL, O, C(27), L(32)),
      Row(49, NW(16), O, C(9, 10, 11), L(14, 15, 16)),
      Row(50, NB(23), O, C(12, 13, 14), L(17, 18, 19)),
      // Fielding.
      Row(65, HL, D, C(2), L(40)),
      Row(67, NW(24), D, C(0), GPOS),
      Row(68, HL, D, C(1), F(lfStarted)),
      Row(69, NW(26), D, C(3), L(41)),
      Row(70, NW(28), D, C(4), L(42)),
      Row(71, NB(30), D, C(5), L(43)),
      Row(72, HL, D, C(6), L(44)),
      Row(73, HL, D, C(7), GHL),
      Row(76, HL, D, C(8), L(46)),
      Row(77, HL, D, C(9, 10, 11), L(47, 48, 49)),
      Row(78, HL, D, C(12, 13, 14), L(50, 51, 52)),
      // Pitching, all roles.
      Row(102, PB(16), P, C(0), GPIT),
      Row(97, PB(12), P, C(1), F(lfWin)),
      Row(98, PB(13), P, C(2), F(lfLoss)),
      Row(146, PB(14), P, C(31), F(lfSave)),
      Row(100, PW(0), P, C(3), L(60), SG),
      Row(103, PW(2), P, C(14, 15, 16, 17), L(71, 72, 73, 74)),
      Row(104, HL, P, C(15), L(72)),
      Row(105, HL, P, C(16), L(73)),
      Row(106, PW(4), P, C(4), L(61)),
      Row(107, PW(6), P, C(5), L(62), SG),
      Row(108, PB(17), P, C(17), L(74)),
      Row(109, PW(8), P, C(7), L(64)),
      Row(110, PW(10), P, C(6), L(63)),
      Row(111, PB(18), P, C(12), L(69)),
      Row(112, PB(19), P, C(11), L(68)),
      Row(113, PB(20), P, C(13), L(70)),
      Row(114, HL, P, C(18), L(75)),
      Row(115, HL, P, C(8), L(65)),
      Row(116, HL, P, C(9), L(66)),
      Row(117, HL, P, C(10), L(67)),
      Row(118, HL, P, C(22, 23, 24), L(79, 80, 81)),
      Row(119, HL, P, C(19, 20, 21), L(76, 77, 78)),
      Row(139, HL, P, C(26), F(lfCompleteGame)),
      Row(140, HL, P, C(27), F(lfShutout)),
      Row(141, HL, P, C(28), F(lfQualityStart)),
      Row(142, HL, P, C(29), L(82)),
      Row(147, HL, P, C(30), F(lfGameFinished)),
      Row(148, HL, P, C(33), F(lfBlownSave)),
      Row(149, HL, P, C(32), F(lfHold)),
      Row(150, HL, P, C(35), L(58)),
      Row(151, HL, P, C(36), L(59)),
      Row(152, HL, P, C(34), F(lfSaveOpportunity)),
      // Starting pitching: games started answers three sources.
      Row(166, PB(15), S, C(0), F(lfStarted)),
  };
  // Starting (pitching minus relief) and relief counters: season only.
  const std::array<std::pair<int, TCounters>, 20> starting = {{
      {161, C(1)}, {162, C(2)}, {164, C(3)}, {167, C(14, 15, 16, 17)}, {168, C(15)},
      {169, C(16)}, {170, C(4)}, {171, C(5)}, {172, C(17)}, {173, C(7)}, {174, C(6)},
      {175, C(12)}, {176, C(11)}, {177, C(13)}, {178, C(18)}, {179, C(8)}, {180, C(9)},
      {181, C(10)}, {182, C(22, 23, 24)}, {183, C(19, 20, 21)},
  }};
  for (const auto& [id, counters] : starting) t.push_back(Row(id, NO, S, counters, GNO));
  const std::array<std::pair<int, TCounters>, 21> relief = {{
      {214, C(0)}, {209, C(1)}, {210, C(2)}, {212, C(3)}, {215, C(14, 15, 16, 17)},
      {216, C(15)}, {217, C(16)}, {218, C(4)}, {219, C(5)}, {220, C(17)}, {221, C(7)},
      {222, C(6)}, {223, C(12)}, {224, C(11)}, {225, C(13)}, {226, C(18)}, {227, C(8)},
      {228, C(9)}, {229, C(10)}, {230, C(22, 23, 24)}, {231, C(19, 20, 21)},
  }};
  for (const auto& [id, counters] : relief) t.push_back(Row(id, NO, R, counters, GNO));
  for (TCounterField& f : t) {
    f.needsPlayer = f.id == 65;
    f.catcherRule = f.id == 76 || f.id == 77 || f.id == 78;
  }
  return t;
}

// Counting field of each id, nullptr for the others.
const std::array<const TCounterField*, kMaxFieldId + 1>& CounterTable() {
  static const std::vector<TCounterField> fields = CounterFields();
  static const std::array<const TCounterField*, kMaxFieldId + 1> table = [] {
    std::array<const TCounterField*, kMaxFieldId + 1> t{};
    for (const TCounterField& f : fields) t[f.id] = &f;
    return t;
  }();
  return table;
}

std::int32_t Sum(const std::int32_t* counters, const TCounters& which) {
  std::uint32_t s = 0;  // 32-bit, wrapping as the counters do
  for (std::int8_t i : which)
    if (i >= 0) s += static_cast<std::uint32_t>(counters[i]);
  return static_cast<std::int32_t>(s);
}

std::int32_t SeasonSum(const TPlayerTotals& t, TBlock block, const TCounters& which) {
  switch (block) {
    case bkOffense:
      return Sum(t.batting.c.data(), which);
    case bkDefense:
      return Sum(t.fielding.c.data(), which);
    case bkPitching:
      return Sum(t.pitching.c.data(), which);
    case bkRelief:
      return Sum(t.relief.c.data(), which);
    case bkStarting:
      return static_cast<std::int32_t>(
          static_cast<std::uint32_t>(Sum(t.pitching.c.data(), which)) -
          static_cast<std::uint32_t>(Sum(t.relief.c.data(), which)));
    case bkNone:
      break;
  }
  return 0;
}

std::int32_t LineSum(const TPlayerLineRec& line, const std::array<std::uint8_t, 4>& bytes) {
  std::int32_t s = 0;
  for (std::uint8_t b : bytes)
    if (b != 0) s += line.At(b);
  return s;
}

std::uint16_t Word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool PlayedCatcher(const TPlayerLine* line) {
  std::uint16_t set = 0;
  TPositionList list;
  PositionsPlayed(true, set, list, line);
  return (set & (1u << 2)) != 0;
}

// ---- Texts -----------------------------------------------------------------

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Initial(const std::string& firstName) {
  return firstName.empty() ? std::string() : firstName.substr(0, 1);
}

// Texts by code; nullptr outside the table.
template <std::size_t N>
const char* CodeText(const std::array<const char*, N>& table, int code, int first = 0) {
  int i = code - first;
  return i >= 0 && i < static_cast<int>(N) ? table[static_cast<std::size_t>(i)] : nullptr;
}

constexpr std::array<const char*, 3> kHandLetters = {"R", "L", "B"};
constexpr std::array<const char*, 7> kRatingPositions = {"P", "C", "1B", "2B", "3B", "SS", "OF"};
constexpr std::array<const char*, 10> kGamePositions = {"P",  "C",  "1B", "2B", "3B",
                                                        "SS", "LF", "CF", "RF", "DH"};
constexpr std::array<const char*, 10> kPositionNames = {
    "Pitcher",   "Catcher",    "Firstbase",    "Secondbase",  "Thirdbase",
    "Shortstop", "Left Field", "Center Field", "Right Field", "Designated Hitter"};
constexpr std::array<const char*, 4> kPlatoonTypes = {"SA", "PL", "PR", "PB"};
constexpr std::array<const char*, 9> kStealAllowances = {"A", "B", "C", "D", "E",
                                                         "F", "G", "R", "N"};
constexpr std::array<const char*, 10> kRoles = {
    "None",    "Starter", "Spot Starter", "Long Reliever", "Stopper",
    "Short Reliever", "Regular", "Utility", "Platoon", "Part Time"};
constexpr std::array<const char*, 7> kFatigue = {"Rested",   "Ready",     "Tired", "Worn Out",
                                                 "Itchy",    "Available", "Bushed"};
constexpr std::array<const char*, 7> kFatigueLetters = {" ", " ", "T", "W", "I", " ", "B"};
constexpr std::array<const char*, 5> kInjuryKinds = {" ", "Injured", "Personal", "Medical",
                                                     "Accident"};
constexpr std::array<int, 9> kPositionSort = {9, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<int, 10> kRoleSort = {9, 4, 3, 2, 0, 1, 5, 6, 7, 8};

// " +2", " -1", " +0": the catcher's throw as the rating cards write it.
std::string ThrowText(int t) { return (t >= 0 ? " +" : " ") + IntToText(t); }

TValueStatus Text(TFieldValue& value, std::string_view text) {
  value.StoreTextValue(vsValid, text);
  return value.status;
}

TValueStatus Int(TFieldValue& value, std::int32_t n) {
  value.StoreIntValue(vsValid, n);
  return value.status;
}

bool IsCountingRange(int id) { return id <= 252; }
bool IsRatingField(int id) { return (id >= 273 && id <= 327) || id == 328; }
bool IsGameLineField(int id) { return id >= 344 && id <= 349; }
bool IsStatusField(int id) { return id >= 422 && id <= 442; }
bool IsClubField(int id) { return id == 371 || id == 363 || id == 372; }

}  // namespace

TPlayerStatRow::TPlayerStatRow(TSourceOfData defaultSource, std::int8_t position,
                               std::uint8_t flag, double referenceNumber, const TPlayer* player,
                               const TPlayerStats* diskStats, const TPlayerTotals* seasonTotals,
                               const TPlayerLine* gameLine, const TPlayerGameStatus* gameStatus,
                               std::int8_t identityLayout, std::int8_t nameLayout)
    : TStatSource(defaultSource, position, flag, referenceNumber),
      player_(player),
      diskStats_(diskStats),
      seasonTotals_(seasonTotals),
      gameLine_(gameLine),
      gameStatus_(gameStatus),
      identityLayout_(identityLayout),
      nameLayout_(nameLayout),
      eligiblePositions_(player ? player->PositionFlags() : 0) {}

TValueStatus TPlayerStatRow::GetRawField(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  if (id == 99 || id == 163 || id == 211) return WonLostText(id, value, request);
  if (IsCountingRange(id)) return CountingField(id, value, request);
  if (IsRatingField(id)) return RatingField(id, value, request);
  if (IsGameLineField(id)) return GameLineField(id, value, request);
  if (IsStatusField(id)) return StatusField(id, value, request);
  if (IsClubField(id)) return ClubField(id, value, request);
  if (id == 450) {
    value.InitEmptyText();
    const int p = Position();
    if (p >= 1 && p <= 3) {
      static constexpr std::array<const char*, 3> kBases = {"1st", "2nd", "3rd"};
      Text(value, kBases[static_cast<std::size_t>(p - 1)]);
    }
    return value.status;
  }
  return TStatSource::GetRawField(id, value, request);
}

TValueStatus TPlayerStatRow::CountingField(int id, TFieldValue& value,
                                           const TFieldRequest& request) {
  value.ClearValue();
  const TCounterField* f = CounterTable()[static_cast<std::size_t>(id)];
  if (f == nullptr) return value.status;
  if (f->catcherRule) return CatcherField(id, value, request);

  switch (request.sourceOfData) {
    case sdDataDisk: {
      if (diskStats_ == nullptr || (f->needsPlayer && player_ == nullptr)) break;
      std::array<std::uint8_t, 32> bytes{};
      switch (f->disk) {
        case dkNone:
          break;
        case dkHl:
          value.StoreIntValue(vsHighlighted, 0);
          break;
        case dkNByte:
        case dkNWord:
          diskStats_->Batting().ToBytes(bytes.data());
          Int(value, f->disk == dkNByte ? bytes[f->diskOffset] : Word(&bytes[f->diskOffset]));
          break;
        case dkPByte:
        case dkPWord:
          diskStats_->Pitching().ToBytes(bytes.data());
          Int(value, f->disk == dkPByte ? bytes[f->diskOffset] : Word(&bytes[f->diskOffset]));
          break;
      }
      break;
    }
    case sdSeason:
      if (seasonTotals_ == nullptr || (f->needsPlayer && player_ == nullptr)) break;
      Int(value, SeasonSum(*seasonTotals_, f->block, f->season));
      break;
    case sdGame: {
      if (gameLine_ == nullptr) break;
      const TPlayerLineRec& line = gameLine_->Rec();
      switch (f->game) {
        case gmNone:
          break;
        case gmBytes:
          Int(value, LineSum(line, f->gameBytes));
          break;
        case gmFlag:
          if (line.Flags() & f->flagMask) Int(value, 1);
          break;
        case gmSlot:
          if (line.Slot() >= 1 && line.Slot() <= 9) Int(value, 1);
          break;
        case gmPosition:
          if (line.Position() >= 1 && line.Position() <= 9) Int(value, 1);
          break;
        case gmPitched:
          if (line.Flags() & (lfStarted | lfEntered)) Int(value, 1);
          break;
        case gmHl:
          value.StoreIntValue(vsHighlighted, 0);
          break;
      }
      break;
    }
    case sdSeasonGame:
      if (!f->seasonGame || seasonTotals_ == nullptr || gameLine_ == nullptr) break;
      Int(value, static_cast<std::int32_t>(
                     static_cast<std::uint32_t>(SeasonSum(*seasonTotals_, f->block, f->season)) +
                     static_cast<std::uint32_t>(LineSum(gameLine_->Rec(), f->gameBytes))));
      break;
    default:
      break;
  }
  return value.status;
}

TValueStatus TPlayerStatRow::CatcherField(int id, TFieldValue& value,
                                          const TFieldRequest& request) {
  const TCounterField& f = *CounterTable()[static_cast<std::size_t>(id)];
  const bool catcher = (eligiblePositions_ & (1u << 2)) != 0;
  switch (request.sourceOfData) {
    case sdDataDisk:
      if (diskStats_ && player_ && catcher) value.StoreIntValue(vsHighlighted, 0);
      break;
    case sdSeason: {
      if (seasonTotals_ == nullptr || player_ == nullptr) break;
      const std::int32_t sum = SeasonSum(*seasonTotals_, f.block, f.season);
      const bool answered = Flag() ? (catcher || sum > 0) : (Position() == 2 || Position() == 0);
      if (answered) Int(value, sum);
      break;
    }
    case sdGame:
      if (gameLine_ == nullptr) break;
      if (PlayedCatcher(gameLine_) || Position() == 2)
        Int(value, LineSum(gameLine_->Rec(), f.gameBytes));
      break;
    default:
      break;
  }
  return value.status;
}

TValueStatus TPlayerStatRow::WonLostText(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  value.InitEmptyText();
  auto pair = [&](std::int32_t w, std::int32_t l) {
    FormatPair(value, static_cast<std::int16_t>(w), static_cast<std::int16_t>(l));
  };
  switch (request.sourceOfData) {
    case sdDataDisk:
      if (id == 99 && diskStats_) pair(diskStats_->Pitching().wins, diskStats_->Pitching().losses);
      break;
    case sdSeason:
      if (seasonTotals_ == nullptr) break;
      {
        const auto& p = seasonTotals_->pitching.c;
        const auto& r = seasonTotals_->relief.c;
        const int w = TPitchingTotals::kWins, l = TPitchingTotals::kLosses;
        if (id == 99) pair(p[w], p[l]);
        if (id == 163) pair(p[w] - r[w], p[l] - r[l]);
        if (id == 211) pair(r[w], r[l]);
      }
      break;
    case sdGame:
      if (id == 99 && gameLine_) {
        const std::uint16_t flags = gameLine_->Rec().Flags();
        pair((flags & lfWin) ? 1 : 0, (flags & lfLoss) ? 1 : 0);
      }
      break;
    default:
      break;
  }
  return value.status;
}

TValueStatus TPlayerStatRow::GetSource(TFieldValue& value, const TFieldRequest& request) {
  value.InitEmptyText();
  switch (request.sourceOfData) {
    case sdRatings:
      if (player_) Text(value, "Ratings");
      break;
    case sdDataDisk:
      if (player_ && diskStats_ && player_->DataDisk()) Text(value, player_->DataDisk()->DirName());
      break;
    case sdSeason:
      if (seasonTotals_) Text(value, "Season");
      break;
    case sdGame:
      if (gameLine_) Text(value, "Game");
      break;
    default:
      break;
  }
  return value.status;
}

TValueStatus TPlayerStatRow::GetIdentity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (player_ == nullptr) return value.status;
  const std::string& last = player_->Record().lastName;
  const std::string& first = player_->Record().firstName;
  std::string text;
  switch (identityLayout_) {
    case 0:
      break;
    case 1:
    case 5:
      text = last;
      break;
    case 2:
      text = "Totals";
      break;
    case 3:
      text = Upper(first);
      break;
    case 4:
      text = first;
      break;
    case 6:
      text = Upper(first) + " " + last;
      break;
    case 7:
      text = Lower(first + " " + last);
      break;
    case 8:
      text = first + " " + last;
      break;
    case 9:
      text = Initial(first) + ". " + last;
      break;
    case 10:
      text = last + ", " + Initial(first) + ".";
      break;
    case 11:
      text = last + ", " + first;
      break;
    default:
      value.StoreTextValue(vsInvalid, "");
      return value.status;
  }
  return Text(value, text);
}

// ---- Ratings ----------------------------------------------------------------

TValueStatus TPlayerStatRow::RatingField(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  // Kinds: texts start as empty texts, numbers as cleared values.
  const bool textField = (id >= 275 && id <= 287 && id != 276 && id != 277) || id == 291 ||
                         id == 294 || id == 296 || id == 302 || id == 304 ||
                         (id >= 306 && id <= 307) || (id >= 312 && id <= 313) ||
                         (id >= 315 && id <= 318) || id == 323 || id == 326;
  if (textField) {
    value.InitEmptyText();
  } else if (id == 300) {
    value.InitEmptyReal(2);
  } else {
    value.ClearValue();
  }
  const bool handField = id == 288 || id == 289 || id == 290 || id == 292 || id == 293;
  if (player_ == nullptr) {
    if (handField) Int(value, 0);
    return value.status;
  }
  if (id == 328) return value.status;  // not a player row's field

  const TPlayerRec& r = player_->Record();
  const int sg = r.startGrade, rg = r.reliefGrade;
  const int catcherRating = r.FieldingAt(2);
  const int position = Position();
  const int primary = r.position;
  const std::uint8_t symbols = r.symbols;
  auto hand = [](int code) {
    const char* t = CodeText(kHandLetters, code);
    return std::string(t ? t : "");
  };

  switch (id) {
    case 273:
      if (sg != 0) Int(value, sg);
      break;
    case 274:
      if (rg != 0) Int(value, rg);
      break;
    case 275: {
      std::string t;
      if (sg != 0) t = IntToText(sg, 2);
      if (rg != 0) t += (sg != 0 ? "/" : "") + IntToText(rg);
      Text(value, t);
      break;
    }
    case 276:
      if (sg != 0) Int(value, r.startDurability);
      break;
    case 277:
      if (rg != 0) Int(value, r.reliefDurability);
      break;
    case 278: {
      std::string t;
      if (sg != 0) t = IntToText(r.startDurability);
      if (sg != 0 && rg != 0) t += "/";
      if (rg != 0) t += IntToText(r.reliefDurability);
      Text(value, t);
      break;
    }
    case 323:
      Text(value, rg != 0 ? "*" : "");
      break;
    case 279: {
      std::string t;
      if (symbols & 0x40) t += "X";
      if (symbols & 0x20) t += "Y";
      Text(value, t);
      break;
    }
    case 280: {
      std::string t;
      if (symbols & 0x80) t += "W";
      if (symbols & 0x10) t += "Z";
      Text(value, t);
      break;
    }
    case 281: {
      std::string t;
      if (symbols & 0x80) t += "W";
      if (symbols & 0x40) t += "X";
      if (symbols & 0x20) t += "Y";
      if (symbols & 0x10) t += "Z";
      Text(value, t);
      break;
    }
    case 282: {
      std::string t;
      if (symbols & 0x02)
        t = "L";
      else if (symbols & 0x01)
        t = "M";
      else if (symbols & 0x04)
        t = "G";
      else if (symbols & 0x08)
        t = "H";
      Text(value, t);
      break;
    }
    case 283:
      Text(value, "+" + IntToText(r.moveToFirst));
      break;
    case 284:
      Text(value, IntToText(r.wildPitch));
      break;
    case 285:
      Text(value, (r.pitchMarks & 0x80) ? "0" : "");
      break;
    case 286:
      Text(value, (r.pitchMarks & 0x40) ? "0" : "");
      break;
    case 287:
      Text(value, hand(r.bats));
      break;
    case 288:
      Int(value, hand(r.bats) == "L" ? 1 : 0);
      break;
    case 289:
      Int(value, hand(r.bats) == "R" ? 1 : 0);
      break;
    case 290:
      Int(value, hand(r.bats) == "B" ? 1 : 0);
      break;
    case 291:
      Text(value, hand(r.throws));
      break;
    case 292:
      Int(value, hand(r.throws) == "L" ? 1 : 0);
      break;
    case 293:
      Int(value, hand(r.throws) == "R" ? 1 : 0);
      break;
    case 294:
      if (const char* t = CodeText(kPlatoonTypes, r.platoonType)) Text(value, t);
      break;
    case 295:
      Int(value, r.platoonValue);
      break;
    case 296: {
      TFieldValue type, pl;
      AskField(294, type, request);
      AskField(295, pl, request);
      Text(value, std::string(type.TextValue()) + IntToText(pl.IntValue()));
      break;
    }
    case 297:
      Int(value, hand(r.bats) == "L" ? r.platoonValue : 0);
      break;
    case 298:
      Int(value, hand(r.bats) == "R" ? r.platoonValue : 0);
      break;
    case 299:
      Int(value, player_->CountResult31());
      break;
    case 300: {
      std::array<int, 37> c{};
      for (std::int8_t k : r.cardResults)
        if (k >= 0 && k <= 36) ++c[static_cast<std::size_t>(k)];
      value.StoreRealValue(vsValid,
                           c[24] + c[25] + 0.25 * c[26] + 0.5 * c[27] + 0.33 * (c[28] + c[29]));
      break;
    }
    case 301:
      Int(value, r.speed);
      break;
    case 302:
      if (const char* t = CodeText(kStealAllowances, r.stealAllowance)) Text(value, t);
      break;
    case 327:
      Int(value, r.stealAllowance);
      break;
    case 303:
      Int(value, r.stealSuccess);
      break;
    case 304: {
      TFieldValue allowance, success;
      AskField(302, allowance, request);
      AskField(303, success, request);
      std::string t(allowance.TextValue());
      if (success.IntValue() < 10) t += "0";
      Text(value, t + IntToText(success.IntValue()));
      break;
    }
    case 305:
      Int(value, r.injury);
      break;
    case 306: {
      const int p = request.parameter;
      if (p >= 1 && p <= 7 && r.FieldingAt(p) > 0)
        Text(value, IntToText(r.FieldingAt(p)));
      else
        Text(value, "-");
      break;
    }
    case 307:
      Text(value, catcherRating > 0 ? IntToText(catcherRating) + ThrowText(r.catcherThrow) : "-");
      break;
    case 308:
      if (primary != 1) Int(value, r.arm);
      break;
    case 309:
      if (position >= 1 && position <= 6) Int(value, r.arm);
      break;
    case 310:
      if (position >= 7 && position <= 9) Int(value, r.arm);
      break;
    case 311:
      if (catcherRating > 0) Int(value, r.passedBall);
      break;
    case 312:
      if (primary == request.parameter) Text(value, "*");
      break;
    case 313:
      if (primary >= 1 && primary <= 7) {
        const std::uint16_t others =
            eligiblePositions_ & static_cast<std::uint16_t>(~((1u << primary) | (1u << 8)));
        Text(value, std::string(kRatingPositions[static_cast<std::size_t>(primary - 1)]) +
                        (others != 0 ? "+" : ""));
      } else {
        Text(value, "-");
      }
      break;
    case 314:
      if (r.FieldingAt(primary) > 0) Int(value, r.FieldingAt(primary));
      break;
    case 315:
      if (r.FieldingAt(primary) > 0) {
        std::string t = std::string(kRatingPositions[static_cast<std::size_t>(primary - 1)]) +
                        IntToText(r.FieldingAt(primary));
        if (primary == 2) t += ThrowText(r.catcherThrow);
        Text(value, t);
      } else {
        Text(value, "-");
      }
      break;
    case 316: {
      std::string t;
      for (int p = 1; p <= 7; ++p) {
        if (p == primary || r.FieldingAt(p) <= 0) continue;
        if (!t.empty()) t += ", ";
        t += std::string(kRatingPositions[static_cast<std::size_t>(p - 1)]) +
             IntToText(r.FieldingAt(p));
      }
      Text(value, t);
      break;
    }
    case 317:
      Text(value, catcherRating > 0 ? ThrowText(r.catcherThrow) : "");
      break;
    case 318:
      if (const char* t = CodeText(kGamePositions, position, 1)) Text(value, t);
      break;
    case 319:
      if (position >= 1 && position <= 6) Int(value, r.FieldingAt(position));
      if (position >= 7 && position <= 9) Int(value, r.FieldingAt(7));
      break;
    case 320:
      if (position >= 1 && position <= 6) Int(value, r.FieldingAt(position));
      break;
    case 321:
      if (position >= 7 && position <= 9) Int(value, r.FieldingAt(7));
      break;
    case 322:
      if (position >= 1 && position <= 9)
        Int(value, kPositionSort[static_cast<std::size_t>(position - 1)]);
      break;
    case 324:
    case 325:
      if (sg > 0 && rg == 0)
        Int(value, sg * 100);
      else if (sg == 0 && rg > 0)
        Int(value, id == 324 ? rg * 100 : rg);
      else
        Int(value, sg * 100 + rg);
      break;
    case 326:
      Text(value, "N/A");
      break;
    default:
      break;
  }
  return value.status;
}

// ---- Game line ----------------------------------------------------------------

TValueStatus TPlayerStatRow::GameLineField(int id, TFieldValue& value,
                                           const TFieldRequest& request) {
  if (id == 344)
    value.ClearValue();
  else
    value.InitEmptyText();
  if (request.sourceOfData != sdGame || gameLine_ == nullptr) return value.status;
  const TPlayerLineRec& line = gameLine_->Rec();
  const std::uint16_t flags = line.Flags();
  const int pos = line.Position();

  switch (id) {
    case 344:
      Int(value, line.At(6));
      break;
    case 345:
    case 346: {
      const auto& table = id == 345 ? kGamePositions : kPositionNames;
      if (pos >= 1 && pos <= 10) {
        Text(value, table[static_cast<std::size_t>(pos - 1)]);
      } else if (pos == 0) {
        if (flags & lfPinchHitter)
          Text(value, id == 345 ? "PH" : "Pinch Hit");
        else if (flags & lfPinchRunner)
          Text(value, id == 345 ? "PR" : "Pinch Run");
        else
          Text(value, "");
      }
      break;
    }
    case 347: {
      if (player_ == nullptr) break;
      const TPlayerRec& r = player_->Record();
      const std::string name = Initial(r.firstName) + ". " + r.lastName;
      TFieldValue more;
      switch (nameLayout_) {
        case 0:
          Text(value, "");
          break;
        case 1:
          Text(value, name);
          break;
        case 5:
          AskField(349, more, request);
          Text(value, name + std::string(more.TextValue()));
          break;
        case 2:
          Text(value, "Totals");
          break;
        case 3:
        case 4:
          AskField(348, more, request);
          Text(value, (nameLayout_ == 4 ? "  " : "") + name + ", " +
                          Lower(std::string(more.TextValue())));
          break;
        default:
          value.StoreTextValue(vsInvalid, "");
          break;
      }
      break;
    }
    case 348: {
      std::string t;
      if (flags & lfPinchRunner)
        t = "PR";
      else if (flags & lfPinchHitter)
        t = "PH";
      std::uint16_t set = 0;
      TPositionList list;
      PositionsPlayed(true, set, list, gameLine_);
      for (std::uint16_t i = 0; i < list.count; ++i) {
        const char* p = CodeText(kGamePositions, list.positions[i], 1);
        if (p == nullptr) continue;
        if (!t.empty()) t += "-";
        t += p;
      }
      Text(value, t);
      break;
    }
    case 349: {
      constexpr std::uint16_t kAny = lfWin | lfLoss | lfSave | lfHold | lfBlownSave |
                                     lfSaveOpportunity | 0x4000 | 0x8000;
      std::string t;
      if (flags & kAny) {
        t = ",  ";
        if (flags & lfSaveOpportunity) t += "SOP ";
        if (flags & lfSave) t += "S ";
        if (flags & lfHold) t += "H ";
        if (flags & lfBlownSave) t += "BS ";
        if (flags & lfWin) t += "W ";
        if (flags & lfLoss) t += "L ";
      }
      Text(value, t);
      break;
    }
    default:
      break;
  }
  return value.status;
}

// ---- Player status -------------------------------------------------------------

TValueStatus TPlayerStatRow::StatusField(int id, TFieldValue& value, const TFieldRequest&) {
  const bool textField = id == 422 || id == 423 || id == 424 || id == 425 || id == 432 ||
                         id == 433;
  if (textField)
    value.InitEmptyText();
  else
    value.ClearValue();
  if (gameStatus_ == nullptr) return value.status;
  if (!gameStatus_->hasSummary) {
    if (id == 426) Int(value, 0);
    return value.status;
  }
  const TConditionSummary s = TConditionSummary::Of(*gameStatus_);
  auto sbyte = [&](std::size_t n) { return static_cast<std::int8_t>(s.Byte(n)); };
  const bool batter = s.Byte(21) == 0;
  const int role = s.Byte(0);
  const int fatigue = s.Byte(8);

  switch (id) {
    case 422:
      if (const char* t = CodeText(kRoles, role)) Text(value, t);
      break;
    case 423: {
      const char* t = CodeText(kFatigue, fatigue, 1);
      Text(value, t ? t : "Error");
      break;
    }
    case 424: {
      const char* t = CodeText(kFatigueLetters, fatigue, 1);
      Text(value, t ? t : "X");
      break;
    }
    case 425:
      if (const char* t = CodeText(kInjuryKinds, s.Byte(5))) Text(value, t);
      break;
    case 426:
      if (role <= 9) Int(value, kRoleSort[static_cast<std::size_t>(role)]);
      break;
    case 430:
      Int(value, s.Word(1));
      break;
    case 433:
      Text(value, s.Word(3) == 32767 ? std::string("-") : IntToText(s.Word(3)));
      break;
    case 442:
      if (s.Byte(5) != 0) Int(value, s.Word(6));
      break;
    case 427:
      if (batter) Int(value, s.Word(22));
      break;
    case 428:
      if (batter) Int(value, s.Word(24));
      break;
    case 429:
      if (batter) Int(value, static_cast<std::int16_t>(s.Word(22) - s.Word(24)));
      break;
    case 431:
      if (batter) Int(value, s.Word(28));
      break;
    case 432:
      if (batter) {
        const double percent = std::nearbyint(s.Word(28) / 10.0);  // half to even
        Text(value, IntToText(static_cast<std::int32_t>(percent)) + "%");
      }
      break;
    case 434:
      if (!batter && player_) Int(value, sbyte(27));
      break;
    case 435:
      if (!batter) Int(value, sbyte(22));
      break;
    case 436:
      if (!batter) Int(value, sbyte(24));
      break;
    case 437:
      if (!batter) Int(value, sbyte(23));
      break;
    case 438:
      if (!batter && player_) {
        const int sg = player_->Record().startGrade, rg = player_->Record().reliefGrade;
        if (sg != 0)
          Int(value, sg + sbyte(23));
        else if (rg != 0)
          Int(value, std::max(1, ((rg + sbyte(25)) * 7) / 10));
      }
      break;
    case 439:
      if (!batter) Int(value, sbyte(26));
      break;
    case 440:
      if (!batter) Int(value, sbyte(25));
      break;
    case 441:
      if (!batter && player_) {
        const int sg = player_->Record().startGrade, rg = player_->Record().reliefGrade;
        if (rg != 0)
          Int(value, rg + sbyte(25));
        else if (sg != 0)
          Int(value, sg + sbyte(25));
      }
      break;
    default:
      break;
  }
  return value.status;
}

// ---- Club ----------------------------------------------------------------------

TValueStatus TPlayerStatRow::ClubField(int id, TFieldValue& value,
                                       const TFieldRequest& request) {
  value.InitEmptyText();
  if (request.sourceOfData != sdSeason || seasonTotals_ == nullptr) return value.status;
  TOrganization* org = seasonTotals_->Organization();
  const TPlayer* player = seasonTotals_->Player();
  if (org == nullptr || player == nullptr) return value.status;
  std::unique_ptr<TNodeList> teams = org->TeamsOfPlayer(player);
  const int count = teams ? teams->Count() : 0;
  TOrgNode* team = count == 1 ? teams->At(0) : nullptr;
  switch (id) {
    case 371:
      if (team)
        Text(value, team->AbbrevString());
      else if (count >= 2)
        Text(value, IntToText(count) + " T");
      break;
    case 363:
      if (team)
        Text(value, team->League() ? team->League()->AbbrevString() : std::string());
      else if (count >= 2)
        Text(value, "");
      break;
    case 372:
      if (count == 0) {
        Text(value, "None");
      } else if (team) {
        std::string league;
        if (TLeague* lg = team->League()) lg->AbbrevText(league, 7, 0);
        Text(value, team->AbbrevString() + " " + league);
      } else {
        Text(value, IntToText(count) + " Tms");
      }
      break;
    default:
      break;
  }
  return value.status;
}

}  // namespace kt
