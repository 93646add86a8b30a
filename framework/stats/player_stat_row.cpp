/*
 * Answers field requests for one player from the source the request names: his disk statistics,
 * his season totals, a game line, or season and game added together. GetRawField picks a handler
 * by id range. Counting fields are driven by a table that tells, for each id, where its number
 * lies in each source, so a new counter is mostly a new table row. The handlers shown first set an
 * empty value and overwrite it only when the row holds the data needed, which makes a missing
 * source come out as empty and not as zero.
 */
#include "framework/stats/player_stat_row.h"

#include <algorithm>
#include <array>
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
#include "framework/stats/player_stat_row_text.h"
#include "season/boxscore.h"
#include "season/player_totals.h"

namespace kt {
namespace {

using namespace stat_row_text;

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

// One id's recipe for all sources. CountingField reads only the part that belongs to the requested
// source.
struct TCounterField {
  std::uint16_t id = 0;
  TDiskRule disk = dkNone;
  std::uint8_t diskOffset = 0;
  TBlock block = bkNone;
  // Unused places hold -1, because 0 is a real counter index. The game bytes below use 0 for the
  // same purpose, so byte 0 of a line cannot be summed.
  std::array<std::int8_t, 4> season{-1, -1, -1, -1};
  TGameRule game = gmNone;
  std::array<std::uint8_t, 4> gameBytes{};  // 0 ends the list
  std::uint16_t flagMask = 0;                // line flag word (bytes 4-5)
  // Only rows with this set answer sdSeasonGame.
  bool seasonGame = false;
  bool needsPlayer = false;                 // OPLYD
  bool catcherRule = false;                 // PB, OSB, OCS
};

struct TDiskSource {
  TDiskRule rule;
  std::uint8_t offset;
};
// The short helpers keep the table to one line per field. The first letter picks the batting (N)
// or pitching (P) record, the second a word or a byte at the given offset.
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
// Up to four line bytes to add up; the ones not given stay 0 and are skipped by LineSum.
constexpr TGameSource L(int a, int b = 0, int c = 0, int d = 0) {
  return {gmBytes,
          {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
           static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)},
          0};
}
// The field answers 1 when the line's flag word has a bit of the mask set.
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

// Leaves needsPlayer and catcherRule false; CounterFields sets them by id after the table is
// built.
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

// Reading a row: field 4 is the word at offset 8 of the batting record, or the sum of offense
// counters 20 to 23, or the sum of line bytes 25 to 28, and it may be added over season and game.
// In the batting rows that sum line bytes, each byte number is the counter index plus 5, which
// helps when checking an entry.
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
  // These ids have no disk or game source, so only sdSeason answers them. A relief id is the
  // matching starting id plus 48, with the same counters: 161 and 209 both use counter 1.
  for (const auto& [id, counters] : starting) t.push_back(Row(id, NO, S, counters, GNO));
  const std::array<std::pair<int, TCounters>, 21> relief = {{
      {214, C(0)}, {209, C(1)}, {210, C(2)}, {212, C(3)}, {215, C(14, 15, 16, 17)},
      {216, C(15)}, {217, C(16)}, {218, C(4)}, {219, C(5)}, {220, C(17)}, {221, C(7)},
      {222, C(6)}, {223, C(12)}, {224, C(11)}, {225, C(13)}, {226, C(18)}, {227, C(8)},
      {228, C(9)}, {229, C(10)}, {230, C(22, 23, 24)}, {231, C(19, 20, 21)},
  }};
  for (const auto& [id, counters] : relief) t.push_back(Row(id, NO, R, counters, GNO));
  // Set in one pass because Row has no parameters for these two rules.
  for (TCounterField& f : t) {
    f.needsPlayer = f.id == 65;
    f.catcherRule = f.id == 76 || f.id == 77 || f.id == 78;
  }
  return t;
}

// Counting field of each id, nullptr for the others.
const std::array<const TCounterField*, kMaxFieldId + 1>& CounterTable() {
  // The lookup table below points into this vector, so the vector has to be built first, live as
  // long and never change afterwards.
  static const std::vector<TCounterField> fields = CounterFields();
  static const std::array<const TCounterField*, kMaxFieldId + 1> table = [] {
    std::array<const TCounterField*, kMaxFieldId + 1> t{};
    // Ids must be unique and not above kMaxFieldId: a second row with the same id would replace
    // the first without notice.
    for (const TCounterField& f : fields) t[f.id] = &f;
    return t;
  }();
  return table;
}

// Adds the listed counters and skips the -1 places. Unsigned arithmetic makes an overflow wrap,
// where signed addition would be undefined.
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
      // Starting figures are not stored but derived: 30 games in all with 12 in relief leave 18
      // starts.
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

// Low byte first, whatever the machine's own byte order: the bytes 0x2C, 0x01 give 300.
std::uint16_t Word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// PositionsPlayed fills a set in which bit n stands for position n, so bit 2 is the catcher. The
// list is filled only because the call requires it.
bool PlayedCatcher(const TPlayerLine* line) {
  std::uint16_t set = 0;
  TPositionList list;
  PositionsPlayed(true, set, list, line);
  return (set & (1u << 2)) != 0;
}

// Wider than the table: ids in this range without a counter, such as 26, reach CountingField and
// come back as an empty integer.
bool IsCountingRange(int id) { return id <= 252; }
bool IsRatingField(int id) { return (id >= 273 && id <= 327) || id == 328; }
bool IsGameLineField(int id) { return id >= 344 && id <= 349; }
bool IsStatusField(int id) { return id >= 422 && id <= 442; }
bool IsClubField(int id) { return id == 371 || id == 363 || id == 372; }

}  // namespace

// The position flags are read once here. A row without a player gets 0, so the catcher test in
// CatcherField fails for it.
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
  // Must come before the range test below, because these three won-lost texts lie inside the
  // counting range.
  if (id == 99 || id == 163 || id == 211) return WonLostText(id, value, request);
  if (IsCountingRange(id)) return CountingField(id, value, request);
  if (IsRatingField(id)) return RatingField(id, value, request);
  if (IsGameLineField(id)) return GameLineField(id, value, request);
  if (IsStatusField(id)) return StatusField(id, value, request);
  if (IsClubField(id)) return ClubField(id, value, request);
  if (id == 450) {
    value.InitEmptyText();
    const int p = Position();
    // Positions 1 to 3 index the base names from 0; any other position leaves the empty text.
    if (p >= 1 && p <= 3) {
      static constexpr std::array<const char*, 3> kBases = {"1st", "2nd", "3rd"};
      Text(value, kBases[static_cast<std::size_t>(p - 1)]);
    }
    return value.status;
  }
  return TStatSource::GetRawField(id, value, request);
}

// Looks the id up in the table, then reads the one source requested. An empty integer 0 is set
// first, and each break without a store leaves it as the answer.
TValueStatus TPlayerStatRow::CountingField(int id, TFieldValue& value,
                                           const TFieldRequest& request) {
  value.ClearValue();
  const TCounterField* f = CounterTable()[static_cast<std::size_t>(id)];
  if (f == nullptr) return value.status;
  // These fields depend on whether the player catches, so they skip the general source switch.
  if (f->catcherRule) return CatcherField(id, value, request);

  switch (request.sourceOfData) {
    case sdDataDisk: {
      // Field 65 also needs the player himself here and for the season, though not for the game
      // source.
      if (diskStats_ == nullptr || (f->needsPlayer && player_ == nullptr)) break;
      std::array<std::uint8_t, 32> bytes{};
      switch (f->disk) {
        case dkNone:
          break;
        case dkHl:
          // The disk record has no number for such a field. The highlighted status is not among
          // the bad ones in TStatusSet::kBadMask, so a formula can still calculate with the 0.
          value.StoreIntValue(vsHighlighted, 0);
          break;
        case dkNByte:
        case dkNWord:
          // The record is turned into its byte layout so that the table's offsets apply. A word at
          // offset 8 takes bytes 8 and 9; the largest batting offset in the table is 30, within
          // the 32 bytes.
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
          // A sum of 0 is stored as a number, whereas the flag, slot and position rules below
          // leave the value empty when their test fails.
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
          // Either flag is enough, so a starter and a pitcher who came in later both count one
          // game.
          if (line.Flags() & (lfStarted | lfEntered)) Int(value, 1);
          break;
        case gmHl:
          value.StoreIntValue(vsHighlighted, 0);
          break;
      }
      break;
    }
    case sdSeasonGame:
      // Both sources must be present; with one missing the value stays empty and shows no partial
      // sum. A season count of 40 and 2 in the game give 42. The game part is always read from
      // gameBytes, so a row marked SG has to list line bytes.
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

// Answers fields 76 to 78, which are shown only where catching is relevant. CountingField has
// already cleared the value and made sure that the id has a table row, so the lookup can be
// dereferenced.
TValueStatus TPlayerStatRow::CatcherField(int id, TFieldValue& value,
                                          const TFieldRequest& request) {
  const TCounterField& f = *CounterTable()[static_cast<std::size_t>(id)];
  const bool catcher = (eligiblePositions_ & (1u << 2)) != 0;
  switch (request.sourceOfData) {
    case sdDataDisk:
      // The disk record has no such counts, so an eligible catcher gets a highlighted 0 and any
      // other player nothing.
      if (diskStats_ && player_ && catcher) value.StoreIntValue(vsHighlighted, 0);
      break;
    case sdSeason: {
      if (seasonTotals_ == nullptr || player_ == nullptr) break;
      const std::int32_t sum = SeasonSum(*seasonTotals_, f.block, f.season);
      // With the flag set, eligibility or a sum above 0 decides; without it, only the position of
      // the row does. A player not eligible as catcher with a sum of 3, in a row for position 5,
      // is answered with the flag and stays empty without it.
      const bool answered = Flag() ? (catcher || sum > 0) : (Position() == 2 || Position() == 0);
      if (answered) Int(value, sum);
      break;
    }
    case sdGame:
      if (gameLine_ == nullptr) break;
      // Catching at some point in the game is enough, as is a row that stands for position 2.
      if (PlayedCatcher(gameLine_) || Position() == 2)
        Int(value, LineSum(gameLine_->Rec(), f.gameBytes));
      break;
    default:
      break;
  }
  return value.status;
}

// Writes wins and losses as one text for all pitching (99), starting (163) or relief (211). Disk
// and game data know no split by role, so they answer only 99.
TValueStatus TPlayerStatRow::WonLostText(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  value.InitEmptyText();
  // Both numbers are narrowed to 16 bits before they are formatted.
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
        // Starting is pitching minus relief: 12 wins and 8 losses with 2 and 1 in relief leave 10
        // and 7.
        if (id == 163) pair(p[w] - r[w], p[l] - r[l]);
        if (id == 211) pair(r[w], r[l]);
      }
      break;
    case sdGame:
      if (id == 99 && gameLine_) {
        const std::uint16_t flags = gameLine_->Rec().Flags();
        // A game without a decision is still formatted, as the pair 0 and 0, while the single win
        // and loss fields (97 and 98) stay empty for it.
        pair((flags & lfWin) ? 1 : 0, (flags & lfLoss) ? 1 : 0);
      }
      break;
    default:
      break;
  }
  return value.status;
}

// Names a source only when the row holds data for it, so the text also tells whether a request to
// that source can be answered. The disk shows its directory name; sdSeasonGame has no name and
// stays empty.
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
  // Applies to every layout, so even the fixed text "Totals" of layout 2 needs a player.
  if (player_ == nullptr) return value.status;
  const std::string& last = player_->Record().lastName;
  const std::string& first = player_->Record().firstName;
  std::string text;
  // The constructor's layout number picks the form of the name. For the names First and Last,
  // layout 8 gives "First Last" and layout 11 gives "Last, First".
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
      // An unknown layout is marked invalid, which sets it apart from layout 0, whose text is
      // empty on purpose.
      value.StoreTextValue(vsInvalid, "");
      return value.status;
  }
  return Text(value, text);
}

// ---- Club ----------------------------------------------------------------------

TValueStatus TPlayerStatRow::ClubField(int id, TFieldValue& value,
                                       const TFieldRequest& request) {
  value.InitEmptyText();
  // The club is looked up only for the season source, through the organization the season totals
  // belong to.
  if (request.sourceOfData != sdSeason || seasonTotals_ == nullptr) return value.status;
  TOrganization* org = seasonTotals_->Organization();
  const TPlayer* player = seasonTotals_->Player();
  if (org == nullptr || player == nullptr) return value.status;
  // The list belongs to this call and is released on return, so results are copied into the value
  // as text. A null list counts as no teams.
  std::unique_ptr<TNodeList> teams = org->TeamsOfPlayer(player);
  const int count = teams ? teams->Count() : 0;
  // Set only when the player is on exactly one team; the cases below use it to tell one team from
  // none or several.
  TOrgNode* team = count == 1 ? teams->At(0) : nullptr;
  switch (id) {
    case 371:
      // One team gives its abbreviation, three teams give "3 T", and no team leaves the text
      // empty.
      if (team)
        Text(value, team->AbbrevString());
      else if (count >= 2)
        Text(value, IntToText(count) + " T");
      break;
    case 363:
      // A team without a league gives an empty text, and so do several teams, since no single
      // league can be named.
      if (team)
        Text(value, team->League() ? team->League()->AbbrevString() : std::string());
      else if (count >= 2)
        Text(value, "");
      break;
    case 372:
      // Unlike the two fields above, this one has a word for no team. Two teams read "2 Tms".
      if (count == 0) {
        Text(value, "None");
      } else if (team) {
        // Stays empty for a team without a league; the text is then the team's abbreviation and a
        // trailing space.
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
