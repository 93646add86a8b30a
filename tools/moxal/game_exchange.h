#pragma once
// The payloads the game program exchanges with the league program's game
// server (service KTPennwick), as object streams:
//
//   RqListAuto / RqListManual (reply)  text; game list (object 1240) or 0
//   PkRequestGame                      the claimed game (object 1241)
//   RqAuthorizeGame (reply)            rules (object 1220); name, title and
//                                      date texts; then home and visiting
//                                      side, each: team (the organization's
//                                      stored form, team id), manager
//                                      (object 1500 or 0), lineup (object
//                                      1001 or 0), statuses (count, objects
//                                      1602 or 0)
//   PkUpdateScore                      score header (70 bytes); for a final,
//                                      the boxscore (object 1600)
//   PkBoxscore (UnscheduledGame)       score header; the boxscore
//
// Score header (70 bytes, little-endian): +0 4 and +4 10 bytes of the game
// program (zero here); +14 visiting team id (i16); +16 home team id (i16);
// +18 the 51-byte game result; +69 flag: 1 when a boxscore follows.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/lineup.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"

namespace kt::moxal {

struct TScoreHeader {
  static constexpr std::size_t kSize = 70;
  std::array<std::uint8_t, 14> gameProgram{};
  std::int16_t visitorId = 0;
  std::int16_t homeId = 0;
  TGameResultRec result;
  std::uint8_t flag = 0;

  std::string Bytes() const;
  // False when fewer than 70 bytes are given.
  static bool FromBytes(std::string_view data, TScoreHeader& out);
};

struct TGameListReply {
  std::string text;
  std::unique_ptr<TGameList> list;  // nullptr: no list (stop)
};

struct TServedSide {
  TBoxscoreTeamRef team;
  bool hasManager = false;
  std::uint8_t managerUse = 0;
  std::unique_ptr<TLineup> lineup;
  std::unique_ptr<TPlayerGameStatusList> statuses;  // nullptr or empty: none served
};

struct TAuthorization {
  std::unique_ptr<TRules> rules;
  std::string name, title, dateText;
  TServedSide home, visitor;
};

// False with a message when the data is not what the server sends.
bool DecodeGameListReply(std::string_view data, TGameListReply& out, std::string& error);
bool DecodeAuthorization(std::string_view data, TAuthorization& out, std::string& error);

std::string GameRequestBytes(const TGameListItem& item);
// The header, then the boxscore's stream when one is given.
std::string ScoreUpdateBytes(const TScoreHeader& header, const TBoxscore* boxscore);

}  // namespace kt::moxal
