// SCHEDULE.ORG: one stream object, little-endian. "object" = registration
// number (u16) and fields, u16 0 for none; a collection = count, limit and
// delta (i16 each), then its items as objects (a sorted collection adds a
// duplicates byte).
//
//   u16 1230 schedule
//     31   settings: start date (day u8, month u8, year u16), season length
//          u16, segment u8, games per team u16, injury rules u8, pause bits
//          u8, inter-league u8, role base games u16, 17 reserved zeros
//     i16  current day
//     u16 1231 team schedule list (sorted by team id): collection of
//          u16 1232 team schedule: team id u16, manager object (0),
//               rotation, lineups against right-handed starters, lineups
//               against left-handed starters: each u16 1002 collection of
//               u16 1001 lineup: name (u16 length, bytes), id i16, installed
//               u8, 10 x (player u16, position u8), extra count u16 (0),
//               rating present u8, rating Real48
//          then the duplicates byte (0)
//     u16  game count n
//     n x  day i16, then u16 1235 visitor's entry: game number i16, four
//          override objects (0), then u16 1234 game: game number i16 (home
//          team's), four override objects (0), home id u16, visitor id u16,
//          kind u8, rules 1, result 1, rules 2, result 2 (objects, 0)
//   Games come team schedule by team schedule in ascending team id, each
//   team's days ascending, from the visiting team's entry.

#include "tools/sample_season/schedule_file_writer.h"

#include <algorithm>
#include <map>

#include "platform/binary.h"

namespace kt {
namespace {

constexpr std::uint16_t kScheduleType = 1230;
constexpr std::uint16_t kTeamScheduleListType = 1231;
constexpr std::uint16_t kTeamScheduleType = 1232;
constexpr std::uint16_t kGameType = 1234;
constexpr std::uint16_t kGameRefType = 1235;
constexpr std::uint16_t kCopiedCollectionType = 1002;
constexpr std::uint16_t kLineupType = 1001;

// The class library's limit after inserting `count` items.
std::int16_t GrownLimit(int initial, int delta, std::size_t count) {
  int limit = initial;
  while (static_cast<std::size_t>(limit) < count) limit += delta;
  return static_cast<std::int16_t>(limit);
}

void WriteLineup(ByteWriter& w, const TScheduleLineup& lineup) {
  w.WriteU16(kLineupType);
  w.WriteText(lineup.name);
  w.WriteI16(-1);  // a copy belongs to no named list
  w.WriteU8(0);
  for (const TScheduleLineup::Slot& slot : lineup.slots) {
    w.WriteU16(slot.player);
    w.WriteU8(slot.position);
  }
  w.WriteU16(0);
  w.WriteU8(0);
  w.WriteZeros(6);
}

void WriteLineups(ByteWriter& w, const std::vector<TScheduleLineup>& lineups) {
  w.WriteU16(kCopiedCollectionType);
  w.WriteI16(static_cast<std::int16_t>(lineups.size()));
  w.WriteI16(GrownLimit(10, 10, lineups.size()));
  w.WriteI16(10);
  for (const TScheduleLineup& lineup : lineups) WriteLineup(w, lineup);
}

void WriteSlotPart(ByteWriter& w, std::int16_t gameNumber) {
  w.WriteI16(gameNumber);
  for (int i = 0; i < 4; ++i) w.WriteU16(0);
}

}  // namespace

std::string ScheduleFileBytes(const TScheduleFileData& data) {
  std::vector<const TTeamScheduleData*> teams;
  for (const TTeamScheduleData& t : data.teams) teams.push_back(&t);
  std::sort(teams.begin(), teams.end(),
            [](const TTeamScheduleData* a, const TTeamScheduleData* b) { return a->teamId < b->teamId; });

  // Each team's games by day, and its game numbers (a doubleheader takes two).
  std::map<std::uint16_t, std::map<std::int16_t, const TScheduledGame*>> byTeam;
  for (const TScheduledGame& g : data.games) {
    byTeam[g.homeId][g.day] = &g;
    byTeam[g.visitorId][g.day] = &g;
  }
  std::map<std::pair<std::uint16_t, std::int16_t>, std::int16_t> numbers;
  for (const auto& [team, days] : byTeam) {
    std::int16_t next = 0;
    for (const auto& [day, game] : days) {
      numbers[{team, day}] = next;
      next = static_cast<std::int16_t>(next + (game->kind == 3 ? 2 : 1));
    }
  }

  std::string out;
  ByteWriter w(out);
  w.WriteU16(kScheduleType);
  const TRecordBytes4 start = data.startDate.ToBytes();
  w.Write(start.data(), start.size());
  w.WriteU16(data.seasonLength);
  w.WriteU8(data.segment);
  w.WriteU16(data.gamesPerTeam);
  w.WriteU8(data.injuryRules);
  w.WriteU8(data.pauseBits);
  w.WriteU8(data.interLeague);
  w.WriteU16(data.roleBaseGames);
  w.WriteZeros(17);
  w.WriteI16(data.currentDay);

  w.WriteU16(kTeamScheduleListType);
  w.WriteI16(static_cast<std::int16_t>(teams.size()));
  w.WriteI16(GrownLimit(30, 10, teams.size()));
  w.WriteI16(10);
  for (const TTeamScheduleData* t : teams) {
    w.WriteU16(kTeamScheduleType);
    w.WriteU16(t->teamId);
    if (t->computerManager.empty()) {
      w.WriteU16(0);  // no manager
    } else {
      // 1500: directory (text, empty: the install directory), data disk
      // (u16, 0), id (6 bytes), directory flag (u8), use (u8, 1 computer).
      w.WriteU16(1500);
      w.WriteU16(0);
      w.WriteU16(0);
      std::string id = t->computerManager.substr(0, 5);
      id.resize(6, '\0');
      w.Write(id.data(), id.size());
      w.WriteU8(0);
      w.WriteU8(1);
    }
    WriteLineups(w, t->rotation);
    WriteLineups(w, t->lineupsVsRight);
    WriteLineups(w, t->lineupsVsLeft);
  }
  w.WriteU8(0);

  std::uint16_t count = 0;
  std::string games;
  ByteWriter g(games);
  for (const TTeamScheduleData* t : teams) {
    auto days = byTeam.find(t->teamId);
    if (days == byTeam.end()) continue;
    for (const auto& [day, game] : days->second) {
      if (game->visitorId != t->teamId) continue;
      g.WriteI16(day);
      g.WriteU16(kGameRefType);
      WriteSlotPart(g, numbers[{game->visitorId, day}]);
      g.WriteU16(kGameType);
      WriteSlotPart(g, numbers[{game->homeId, day}]);
      g.WriteU16(game->homeId);
      g.WriteU16(game->visitorId);
      g.WriteU8(game->kind);
      for (int i = 0; i < 4; ++i) g.WriteU16(0);
      ++count;
    }
  }
  w.WriteU16(count);
  w.WriteBytes(games);
  return out;
}

}  // namespace kt
