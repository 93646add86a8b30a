// LRECS record, 458 bytes, little-endian; a short string field is a length
// byte followed by its capacity in bytes (zero padded):
//   0    u8   flags (0: no organization)
//   1    u8   league count (0..2)
//   2    u8   division count (0..6)
//   3    u8   team count (0..30)
//   4    26   organization name, short string of up to 25
//   30   2 x 22  league names, short strings of up to 21
//   74   6 x 24  divisions: name (22: short string of up to 21), league number
//                (i8), one unused byte (written as 0, not read)
//   218  30 x 8  teams: TRECS record number (u16, from 1), league number (i8),
//                division number (i8), wins (u16), losses (u16)
//
// TRECS record, 262 bytes:
//   0    16   city, short string of up to 15
//   16   14   nickname, short string of up to 13
//   30   26 x 2  roster: player numbers (u16; 0 empty), places 1..26
//   82   5 x 36  lineups: name (16: short string of up to 15; empty = none),
//                then 10 slots of roster place (u8) and position code (u8)

#include "data/install_records.h"

#include <span>
#include <vector>

#include "platform/binary.h"

namespace kt {

TLrecsRecord TLrecsRecord::FromBytes(const std::uint8_t* bytes) {
  ByteReader r(std::span<const std::uint8_t>(bytes, kSize));
  TLrecsRecord rec;
  rec.flags = r.ReadU8();
  rec.leagueCount = r.ReadU8();
  rec.divisionCount = r.ReadU8();
  rec.teamCount = r.ReadU8();
  rec.name = r.ReadShortStringField(25);
  for (std::string& league : rec.leagueNames) league = r.ReadShortStringField(21);
  for (Division& d : rec.divisions) {
    d.name = r.ReadShortStringField(21);
    d.leagueNumber = r.ReadI8();
    r.Skip(1);
  }
  for (Team& t : rec.teams) {
    t.recordNumber = r.ReadU16();
    t.leagueNumber = r.ReadI8();
    t.divisionNumber = r.ReadI8();
    t.wins = r.ReadU16();
    t.losses = r.ReadU16();
  }
  return rec;
}

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> Finish(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, N> out{};
  for (std::size_t i = 0; i < N && i < bytes.size(); ++i) out[i] = bytes[i];
  return out;
}

}  // namespace

std::array<std::uint8_t, TLrecsRecord::kSize> TLrecsRecord::ToBytes() const {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  w.WriteU8(flags);
  w.WriteU8(leagueCount);
  w.WriteU8(divisionCount);
  w.WriteU8(teamCount);
  w.WriteShortStringField(name, 25);
  for (const std::string& league : leagueNames) w.WriteShortStringField(league, 21);
  for (const Division& d : divisions) {
    w.WriteShortStringField(d.name, 21);
    w.WriteI8(d.leagueNumber);
    w.WriteU8(0);
  }
  for (const Team& t : teams) {
    w.WriteU16(t.recordNumber);
    w.WriteI8(t.leagueNumber);
    w.WriteI8(t.divisionNumber);
    w.WriteU16(t.wins);
    w.WriteU16(t.losses);
  }
  return Finish<kSize>(bytes);
}

TTrecsRecord TTrecsRecord::FromBytes(const std::uint8_t* bytes) {
  ByteReader r(std::span<const std::uint8_t>(bytes, kSize));
  TTrecsRecord rec;
  rec.city = r.ReadShortStringField(15);
  rec.nickname = r.ReadShortStringField(13);
  for (std::uint16_t& number : rec.roster) number = r.ReadU16();
  for (Lineup& lineup : rec.lineups) {
    lineup.name = r.ReadShortStringField(15);
    for (Slot& slot : lineup.slots) {
      slot.rosterPlace = r.ReadU8();
      slot.position = r.ReadU8();
    }
  }
  return rec;
}

std::array<std::uint8_t, TTrecsRecord::kSize> TTrecsRecord::ToBytes() const {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  w.WriteShortStringField(city, 15);
  w.WriteShortStringField(nickname, 13);
  for (std::uint16_t number : roster) w.WriteU16(number);
  for (const Lineup& lineup : lineups) {
    w.WriteShortStringField(lineup.name, 15);
    for (const Slot& slot : lineup.slots) {
      w.WriteU8(slot.rosterPlace);
      w.WriteU8(slot.position);
    }
  }
  return Finish<kSize>(bytes);
}

}  // namespace kt
