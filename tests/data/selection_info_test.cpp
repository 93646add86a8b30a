/*
 * Makes selection objects from different nodes of a small organization and checks the texts they
 * give for numbered fields. The fixture rebuilds that organization before each test. A test passes
 * a node to Init, and two static helpers turn the answers into plain strings, with one marker for
 * a value that is not valid, so a whole range of ids can be compared at once.
 */
#include "data/selection_info.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

class SelectionInfoTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    org = test::BuildSmallOrganization(Disk());
  }

  // Every field 353-371 and 463: its text, or "<empty>".
  static std::map<int, std::string> Fields(TSelectionInfo& info) {
    std::map<int, std::string> out;
    for (int id = 353; id <= 371; ++id) out[id] = Shown(info, id);
    out[463] = Shown(info, 463);
    return out;
  }
  static std::string Shown(TSelectionInfo& info, int id) {
    TFieldValue v;
    // Starts as an invalid integer, so a request that leaves the value alone fails the kind check
    // below instead of passing for an empty text.
    v.SetIntValue(vsInvalid, -1);
    info.GetField(v, TFieldRequest(sdNone, id, 0));
    EXPECT_EQ(v.kind, vkText) << id;
    return v.status == vsValid ? std::string(v.TextValue()) : "<empty>";
  }

  test::SmallOrganization org;
};

TEST_F(SelectionInfoTest, ATeamAnswersTheWholeChain) {
  auto info = TSelectionInfo::Init(org.boston);
  ASSERT_NE(info, nullptr);
  const std::string path = Disk().DirPath();
  std::map<int, std::string> expected = {
      {353, "S87"},        {354, path},
      {355, "Fixture Baseball"}, {356, "FB"},
      {357, "Available"},  {358, "American League"},
      {359, "AL"},         {360, "East"},
      {361, "E"},          {362, "American League"},
      {363, "AL"},         {364, "East"},
      {365, "E"},          {366, "Boston Sox(BOS)"},
      {367, "Boston Sox(BOS)"}, {368, "Boston Sox"},
      {369, "Boston"},     {370, "Sox"},
      {371, "BOS"},        {463, "Structure"},
  };
  EXPECT_EQ(Fields(*info), expected);
}

// Without a division, fields 360 and 361 are empty while 364 and 365 say "None"; for a team that
// has one, like Boston above, both pairs give the same texts.
TEST_F(SelectionInfoTest, ATeamWithoutDivisionAnswersNone) {
  auto info = TSelectionInfo::Init(org.chicago);
  ASSERT_NE(info, nullptr);
  auto f = Fields(*info);
  EXPECT_EQ(f[358], "National League");
  EXPECT_EQ(f[362], "National League");
  EXPECT_EQ(f[360], "<empty>");
  EXPECT_EQ(f[361], "<empty>");
  EXPECT_EQ(f[364], "None");
  EXPECT_EQ(f[365], "None");
}

TEST_F(SelectionInfoTest, ADivisionHasNoTeamFields) {
  auto info = TSelectionInfo::Init(org.west);
  ASSERT_NE(info, nullptr);
  auto f = Fields(*info);
  EXPECT_EQ(f[358], "American League");
  EXPECT_EQ(f[360], "West");
  EXPECT_EQ(f[355], "Fixture Baseball");
  EXPECT_EQ(f[353], "S87");
  for (int id = 362; id <= 371; ++id) EXPECT_EQ(f[id], "<empty>") << id;
}

TEST_F(SelectionInfoTest, ADataDiskAndAProtectedOrganization) {
  auto disk = TSelectionInfo::Init(&Disk());
  ASSERT_NE(disk, nullptr);
  auto f = Fields(*disk);
  EXPECT_EQ(f[353], "S87");
  EXPECT_EQ(f[355], "<empty>");
  EXPECT_EQ(f[463], "Structure");

  // The flag is set before Init. It turns field 357 from "Available" into "Not Permitted", while
  // field 353, which the disk answers too, still comes through.
  org.org->SetFlags(ofProtected);
  auto o = TSelectionInfo::Init(org.org);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Shown(*o, 357), "Not Permitted");
  EXPECT_EQ(Shown(*o, 358), "<empty>");
  EXPECT_EQ(Shown(*o, 353), "S87");
}

TEST_F(SelectionInfoTest, NoNodeAnswersNothingAndAnotherKindFails) {
  auto none = TSelectionInfo::Init(nullptr);
  ASSERT_NE(none, nullptr);
  // A null node still gives an object, whose fields are texts without a valid status; a player, by
  // contrast, makes Init return null.
  for (const auto& [id, text] : Fields(*none)) EXPECT_EQ(text, "<empty>") << id;
  EXPECT_FALSE(none->IsValid());
  EXPECT_EQ(TSelectionInfo::Init(Disk().PlayerByNumber(1)), nullptr);
  // Ids it does not answer leave the value alone.
  TFieldValue v;
  v.SetIntValue(vsValid, 5);
  none->GetField(v, TFieldRequest(sdNone, 26, 0));
  EXPECT_EQ(v.IntValue(), 5);
}

}  // namespace
}  // namespace kt
