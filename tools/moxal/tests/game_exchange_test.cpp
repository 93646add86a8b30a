// The payloads read from the league program: only the types a payload may
// hold are read, whatever a crafted reply names.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "platform/stream.h"
#include "tools/moxal/game_exchange.h"
#include "tools/moxal/moxal_unit.h"

namespace kt::moxal {
namespace {

std::string Hex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    if (text[i] == ' ') {
      --i;
      continue;
    }
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  }
  return out;
}

class GameExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { MoxalUnitInit(); }
};

TEST_F(GameExchangeTest, GameListReplyReadsOnlyGameListTypes) {
  struct Case {
    const char* name;
    const char* hex;
    int info;  // the registration number refused
  };
  const std::vector<Case> cases = {
      {"a game result as an item", "0000 d804 0100 0100 0000 d404 0000 0000 0001", 1236},
      {"a player list as an item", "0000 d804 0100 0000 0000 4c04", 1100},
      {"a lineup as an item", "0000 d804 0100 0100 0000 e903 0000", 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGameListReply reply;
    std::string error;
    bool ok = true;
    EXPECT_NO_THROW(ok = DecodeGameListReply(Hex(c.hex), reply, error));
    EXPECT_FALSE(ok);
    EXPECT_EQ(reply.list, nullptr);
    EXPECT_NE(error.find("stream status -5, information " + std::to_string(c.info)), std::string::npos)
        << error;
  }
}

TEST_F(GameExchangeTest, GameListReplyOfTheServerReads) {
  // "Day 3", one game: home 2, visitor 5, day 3, kind 0, game 1 of the day,
  // game numbers 7 and 8, status 0; disk "S94", organization 1.
  const std::string bytes = Hex(
      "0500 4461792033 d804 0100 0a00 0a00 d904 0200 0500 0300 00000000 00 0100 0700 0800 00"
      "0300 533934 0100");
  TGameListReply reply;
  std::string error;
  ASSERT_TRUE(DecodeGameListReply(bytes, reply, error)) << error;
  EXPECT_EQ(reply.text, "Day 3");
  ASSERT_NE(reply.list, nullptr);
  ASSERT_EQ(reply.list->Count(), 1);
  EXPECT_EQ(reply.list->At(0)->homeId, 2);
  EXPECT_EQ(reply.list->At(0)->visitorId, 5);
  EXPECT_EQ(reply.list->At(0)->homeGameNumber, 8);
  EXPECT_EQ(reply.list->DiskName(), "S94");
  EXPECT_EQ(reply.list->OrganizationNumber(), 1);
}

}  // namespace
}  // namespace kt::moxal
