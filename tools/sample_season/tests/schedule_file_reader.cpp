/*
 * Parses a schedule stream strictly front to back and accepts only the form the tests expect.
 * After the schedule number come a settings block, the teams with three lineup lists each, and the
 * games. Registration numbers stand between the parts, so a misread length soon shows up as a
 * wrong number. On failure the reason is in why, and out may already hold the parts read before
 * it.
 */
#include "tools/sample_season/tests/schedule_file_reader.h"

#include "platform/binary.h"

namespace kt::test {
namespace {

// The reader has moved past the two bytes by the time the message is built, hence the - 2 to
// report where the number begins.
bool Expect(ByteReader& r, std::uint16_t number, std::string& why, const char* what) {
  const std::uint16_t got = r.ReadU16();
  if (r.Ok() && got == number) return true;
  why = std::string("expected ") + what + " " + std::to_string(number) + ", got " + std::to_string(got) +
        " at " + std::to_string(r.Pos() - 2);
  return false;
}

// After the collection number come count, limit and a third word that is read and ignored: 01 00
// 0A 00 0A 00 means one lineup and a limit of 10.
bool ReadLineups(ByteReader& r, std::vector<TScheduleLineup>& out, std::string& why) {
  if (!Expect(r, 1002, why, "lineup collection")) return false;
  const int count = r.ReadI16();
  const int limit = r.ReadI16();
  r.ReadI16();
  if (count < 0 || limit < count) {
    why = "bad collection count";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!Expect(r, 1001, why, "lineup")) return false;
    TScheduleLineup lineup;
    lineup.name = r.ReadText();
    if (r.ReadI16() != -1 || r.ReadU8() != 0) {
      why = "lineup id or installed flag";
      return false;
    }
    for (auto& slot : lineup.slots) {
      slot.player = r.ReadU16();
      slot.position = r.ReadU8();
    }
    if (r.ReadU16() != 0 || r.ReadU8() != 0) {
      why = "lineup extras or rating";
      return false;
    }
    r.Skip(6);
    out.push_back(lineup);
  }
  return r.Ok();
}

bool ReadSlotPart(ByteReader& r, std::int16_t& number, std::string& why) {
  number = r.ReadI16();
  for (int i = 0; i < 4; ++i)
    if (r.ReadU16() != 0) {
      why = "an override is stored";
      return false;
    }
  return r.Ok();
}

}  // namespace

bool ReadScheduleFile(std::string_view bytes, TReadSchedule& out, std::string& why) {
  ByteReader r(bytes);
  if (!Expect(r, 1230, why, "schedule")) return false;
  std::uint8_t settings[31];
  // The 31 bytes are taken as one block and picked apart by offset: 04 04 CA 07 is the date, 02 00
  // at offset 4 a season of two days.
  r.Read(settings, sizeof settings);
  out.startDate = TDate::FromBytes(settings);
  out.seasonLength = LoadU16(settings + 4);
  out.gamesPerTeam = LoadU16(settings + 7);
  out.roleBaseGames = LoadU16(settings + 12);
  for (int i = 14; i < 31; ++i)
    if (settings[i] != 0) {
      why = "reserved settings bytes";
      return false;
    }
  out.currentDay = r.ReadI16();
  if (!Expect(r, 1231, why, "team schedule list")) return false;
  const int teamCount = r.ReadI16();
  r.ReadI16();
  r.ReadI16();
  for (int i = 0; i < teamCount; ++i) {
    if (!Expect(r, 1232, why, "team schedule")) return false;
    TReadTeamSchedule team;
    team.teamId = r.ReadU16();
    if (r.ReadU16() != 0) {
      why = "a manager is stored";
      return false;
    }
    if (!ReadLineups(r, team.rotation, why) || !ReadLineups(r, team.vsRight, why) ||
        !ReadLineups(r, team.vsLeft, why))
      return false;
    out.teams.push_back(team);
  }
  if (r.ReadU8() != 0) {
    why = "duplicates flag";
    return false;
  }
  const std::uint16_t gameCount = r.ReadU16();
  for (int i = 0; i < gameCount; ++i) {
    TReadGame game;
    game.day = r.ReadI16();
    // The visitor's number is stored before the home team's. The || chain keeps the reads in file
    // order and stops at the first mismatch.
    if (!Expect(r, 1235, why, "game reference") || !ReadSlotPart(r, game.visitorNumber, why) ||
        !Expect(r, 1234, why, "game") || !ReadSlotPart(r, game.homeNumber, why))
      return false;
    game.homeId = r.ReadU16();
    game.visitorId = r.ReadU16();
    game.kind = r.ReadU8();
    for (int k = 0; k < 4; ++k)
      if (r.ReadU16() != 0) {
        why = "rules or results are stored";
        return false;
      }
    out.games.push_back(game);
  }
  if (!r.Ok() || r.Remaining() != 0) {
    why = "file ends early or has trailing bytes";
    return false;
  }
  return true;
}

}  // namespace kt::test
