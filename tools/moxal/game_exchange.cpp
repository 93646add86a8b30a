/*
 * Converts between the byte payloads exchanged with the game server and the structs used here.
 * Fields are read strictly in wire order, and the stream keeps its error state, so several reads
 * can be followed by one test of Ok. The decoders return false with a message that includes the
 * stream's status; the encoders return the finished bytes.
 */
#include "tools/moxal/game_exchange.h"

#include "data/lineup.h"
#include "season/manager_file.h"

namespace kt::moxal {

// The order of the writes is the layout: 14 program bytes, two 2-byte team ids, the 51-byte result
// and the flag make 70.
std::string TScoreHeader::Bytes() const {
  TMemoryStream s;
  s.Write(gameProgram.data(), gameProgram.size());
  s.WriteI16(visitorId);
  s.WriteI16(homeId);
  s.Write(result.bytes.data(), TGameResultRec::kSize);
  s.WriteU8(flag);
  return s.TakeData();
}

// Longer input is accepted and only the first 70 bytes are read, so a header can be taken from
// data in which a boxscore follows.
bool TScoreHeader::FromBytes(std::string_view data, TScoreHeader& out) {
  if (data.size() < kSize) return false;
  TMemoryStream s(data.substr(0, kSize));
  s.Read(out.gameProgram.data(), out.gameProgram.size());
  out.visitorId = s.ReadI16();
  out.homeId = s.ReadI16();
  s.Read(out.result.bytes.data(), TGameResultRec::kSize);
  out.flag = s.ReadU8();
  return s.Ok();
}

namespace {

std::string Problem(TStream& s, const char* what) {
  return std::string(what) + " (stream status " + std::to_string(s.Status()) + ", information " +
         std::to_string(s.ErrorInfo()) + ")";
}

// A manager travels as its stored form; the game program needs only its use.
bool ReadManager(TStream& s, TServedSide& side) {
  const std::uint16_t number = s.ReadU16();
  if (!s.Ok()) return false;
  // Number 0 is a valid answer, no manager, and leaves hasManager false.
  if (number == 0) return true;
  if (number != kRegManagerFile) {
    s.Error(stGetError, number);
    return false;
  }
  // The unused fields still have to be read, as each one moves the stream towards the use byte and
  // the lineup behind it.
  s.ReadText();     // directory name
  s.ReadU16();      // data disk number
  s.ReadBytes(6);   // id
  s.ReadU8();       // directory flag
  side.managerUse = s.ReadU8();
  side.hasManager = s.Ok();
  return s.Ok();
}

bool ReadSide(TStream& s, TServedSide& side) {
  side.team.diskName = s.ReadText();
  side.team.orgNumber = s.ReadU16();
  side.team.teamId = s.ReadI16();
  if (!s.Ok() || !ReadManager(s, side)) return false;
  side.lineup = GetObjectOf<TLineup>(s, kRegLineup);
  // A missing lineup is allowed, so the stream state and not the pointer tells whether reading
  // failed.
  if (!s.Ok()) return false;
  side.statuses = TPlayerGameStatusList::Load(s);
  return s.Ok();
}

}  // namespace

bool DecodeGameListReply(std::string_view data, TGameListReply& out, std::string& error) {
  TMemoryStream s(data);
  // Set before the first read, so that the object types are limited for the whole reply.
  s.AcceptOnly({kRegGameList, kRegGameListItem});
  out.text = s.ReadText();
  out.list = GetObjectOf<TGameList>(s, kRegGameList);
  if (!s.Ok()) {
    error = Problem(s, "the game list does not read");
    return false;
  }
  return true;
}

bool DecodeAuthorization(std::string_view data, TAuthorization& out, std::string& error) {
  TMemoryStream s(data);
  // The manager is read by hand (ReadManager).
  s.AcceptOnly({kRegRules, kRegLineup, kRegPlayerGameStatus});
  out.rules = GetObjectOf<TRules>(s, kRegRules);
  out.name = s.ReadText();
  out.title = s.ReadText();
  out.dateText = s.ReadText();
  // A clean stream with no rules object gets its own message, because the stream status would show
  // no error to report.
  if (s.Ok() && !out.rules) {
    error = "the game authorization carries no rules";
    return false;
  }
  // The home side comes first on the wire, unlike the score header, which puts the visitor first.
  // Swapping the calls would exchange the teams.
  if (!s.Ok() || !ReadSide(s, out.home) || !ReadSide(s, out.visitor)) {
    error = Problem(s, "the game authorization does not read");
    return false;
  }
  return true;
}

std::string GameRequestBytes(const TGameListItem& item) {
  TMemoryStream s;
  s.Put(&item);
  return s.TakeData();
}

std::string ScoreUpdateBytes(const TScoreHeader& header, const TBoxscore* boxscore) {
  std::string out = header.Bytes();
  if (boxscore != nullptr) out += BoxscoreBytes(*boxscore);
  return out;
}

}  // namespace kt::moxal
