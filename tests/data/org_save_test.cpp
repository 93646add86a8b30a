// Organizations written and read back: ORG.DAT and ORG.I00, the team files,
// the organization's own record, deletion, and saves cut short.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/org_dat_file.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "platform/raw_file.h"
#include "season/schedule.h"
#include "tests/support/org_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/stopped_child.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::OrgTest;
using test::SmallOrganization;

// What a reader sees of an organization: every node's record and parent,
// every roster and every lineup list's stored form.
std::map<std::string, std::string> Snapshot(TOrganization& org) {
  // Flattens an organization into a map, so that two states can be compared with one ==. Nodes are
  // keyed by id without their type, which works because leagues, divisions and teams take their
  // ids from one range: in the fixture 3 is a division and 5 a team.
  std::map<std::string, std::string> snap;
  snap["org"] = std::string(reinterpret_cast<const char*>(org.Record().Bytes()), TOrgNodeRec::kSize);
  for (int type : {ntLeague, ntDivision, ntTeam}) {
    TNodeList* nodes = org.ChildrenOf(type);
    for (TOrgNode* node : *nodes) {
      const std::string key = std::to_string(node->Id());
      snap["rec " + key] =
          std::string(reinterpret_cast<const char*>(node->Record().Bytes()), TOrgNodeRec::kSize);
      // Leagues and divisions have no roster or lineups, so their record is all there is to add.
      if (type != ntTeam) continue;
      auto* team = static_cast<TTeam*>(node);
      std::string roster;
      // The comma keeps numbers apart: without it players 1 and 23 would read the same as 12 and
      // 3.
      for (std::uint16_t n : *team->Roster()) roster += std::to_string(n) + ",";
      snap["roster " + key] = roster;
      TMemoryStream s;
      s.Put(team->Lineups());
      snap["lineups " + key] = s.Data();
    }
  }
  return snap;
}

class OrgSaveTest : public OrgTest {
 protected:
  // The change the save tests write: a player moved, a team added, a flag set.
  void Change(TOrganization& org) {
    // Needs the fixture's ids: teams 5 and 6 and division 4. It must give the same result each
    // time it runs on the saved organization, because PrepareSave takes newSnap from one run and
    // the tests compare it with the files written after another.
    bool inLineup = false;
    org.TeamById(5)->RemovePlayer(Disk().PlayerByNumber(3), inLineup);
    org.TeamById(6)->AddPlayer(Disk().PlayerByNumber(9));
    org.AddTeam(org.FindNode(nmDivision, 4), "Angels", "Anaheim", "");
    org.SetFlags(ofStatistics);
  }
  struct SaveCase {
    std::uint16_t number = 0;
    std::map<std::string, std::string> oldSnap, newSnap;  // before and after Change
    fs::path backup;  // the saved organization before Change
  };
  // A saved organization, what it reads as before and after Change (left
  // unsaved), and a copy of its folder.
  SaveCase PrepareSave() {
    SaveCase c;
    c.number = BuildAndSave().org->Number();
    // oldSnap is taken from what the files give back, not from the objects that were built in
    // memory.
    Reload();
    c.oldSnap = Snapshot(*FindOrg(c.number));
    Change(*FindOrg(c.number));
    c.newSnap = Snapshot(*FindOrg(c.number));
    // Drops the unsaved Change, so the copy below holds the organization as oldSnap describes it.
    Reload();
    c.backup = dir() / "backup";
    // With default options fs::copy creates the target folder and copies the files directly inside
    // it, without going into subfolders.
    fs::copy(OrgDir(c.number), c.backup);
    return c;
  }
};

TEST_F(OrgSaveTest, SavedOrganizationReadsBackTheSame) {
  SmallOrganization s = BuildAndSave();
  const std::uint16_t number = s.org->Number();
  const auto before = Snapshot(*s.org);
  EXPECT_FALSE(s.org->IsModified());
  EXPECT_FALSE(Disk().IsChanged());

  const fs::path dir = OrgDir(number);
  for (const char* name : {"ORG.DAT", "ORG.I00", "T00005RS.ORG", "T00005LU.ORG", "T00006RS.ORG",
                           "T00007RS.ORG", "T00008RS.ORG"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  // ORG.NEW must be gone once a save has finished.
  EXPECT_FALSE(fs::exists(dir / "ORG.NEW"));

  Reload();
  TOrganization* org = FindOrg(number);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Record().Name(), "Fixture Baseball");
  EXPECT_EQ(Snapshot(*org), before);

  TTeam* boston = org->TeamById(5);
  ASSERT_NE(boston, nullptr);
  EXPECT_EQ(boston->Division()->Record().Name(), "East");
  EXPECT_EQ(boston->League()->Record().Name(), "American League");
  // Team 8 hangs directly under league 2, so it has a league but no division.
  EXPECT_EQ(org->TeamById(8)->Division(), nullptr);
  EXPECT_EQ(org->TeamById(8)->League()->Id(), 2);
  // The lookup ignores case: "regular" here and "Regular" in the next test both find the lineup.
  TLineup* regular = boston->Lineups()->LineupOf("regular");
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->Slot(10), (TLineupSlot{7, 1}));
  EXPECT_EQ(regular->Extras(), std::vector<std::uint16_t>{4});
  EXPECT_DOUBLE_EQ(regular->Rating(), 4.25);
  std::uint16_t wins = 0, losses = 0;
  boston->WonLost(wins, losses);
  EXPECT_EQ(wins, 10);
  EXPECT_EQ(losses, 5);
}

TEST_F(OrgSaveTest, ChangesAreWrittenAtTheNextSave) {
  const std::uint16_t number = BuildAndSave().org->Number();
  Reload();
  TOrganization* org = FindOrg(number);
  TTeam* boston = org->TeamById(5);
  bool inLineup = false;
  // inLineup is an output: it tells the caller that player 2 also stood in a lineup. After the
  // reload below he is off the roster and slot 2 of the regular lineup is empty.
  boston->RemovePlayer(Disk().PlayerByNumber(2), inLineup);
  EXPECT_TRUE(inLineup);
  org->TeamById(7)->AddPlayer(Disk().PlayerByNumber(9));
  // nullopt leaves a name as it was, which is why the team reads "New York Giants" after the
  // reload although just the nickname was given.
  org->TeamById(6)->SetNames("Giants", std::nullopt, std::nullopt);
  org->TeamById(8)->Delete();
  TTeam* buffalo = org->AddTeam(org->FindNode(nmLeague, 2), "Blues", "Buffalo", "");
  ASSERT_NE(buffalo, nullptr);
  EXPECT_EQ(buffalo->Id(), 8);  // the largest id left is 7
  // Chicago's files wait for the save; the new team 8 does not take them.
  EXPECT_TRUE(fs::exists(OrgDir(number) / "T00008RS.ORG"));
  EXPECT_TRUE(buffalo->RosterEmpty());
  EXPECT_EQ(buffalo->Lineups()->Count(), 0);
  buffalo->AddPlayer(Disk().PlayerByNumber(10));
  org->AddLeague("Federal League", "", "FL");
  // Taken before the save, so the comparison after Reload covers all the edits above, including
  // the reused id 8 and the new league.
  const auto before = Snapshot(*org);
  Disk().SaveChanges();

  Reload();
  org = FindOrg(number);
  EXPECT_EQ(Snapshot(*org), before);
  EXPECT_EQ(org->TeamById(5)->RosterIndex(2), -1);
  EXPECT_EQ(org->TeamById(5)->Lineups()->LineupOf("Regular")->Slot(2), TLineupSlot{});
  EXPECT_EQ(org->TeamById(6)->NameString(TTeam::tnCityAndNickname), "New York Giants");
  EXPECT_EQ(org->TeamById(8)->Record().SecondName(), "Buffalo");
  EXPECT_EQ(org->CountOf(ntLeague), 3);
}

// Reads the id from the first two bytes of each record, low byte first, after skipping one
// record's length at the start of the file. The bytes go through uint8_t so that no sign spreads
// into the other half: EF FF gives 0xFFEF, which as int16_t is -17.
std::vector<std::int16_t> IdsInFileOrder(const std::string& dat) {
  std::vector<std::int16_t> ids;
  for (std::size_t at = TOrgNodeRec::kSize; at + 1 < dat.size(); at += TOrgNodeRec::kSize)
    ids.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(dat[at]) |
                                            (static_cast<std::uint8_t>(dat[at + 1]) << 8)));
  return ids;
}

TOrgNodeRec NodeRec(std::int16_t id, std::int16_t parent, std::int16_t ordinal, std::uint8_t type,
                    const char* name) {
  TOrgNodeRec rec;
  rec.SetId(id);
  rec.SetParentId(parent);
  rec.SetOrdinal(ordinal);
  rec.SetNodeType(type);
  rec.SetName(name);
  return rec;
}

// An ORG.DAT as an installation writes it: leagues -(j + 1), divisions
// -(j + 16), teams by their source record.
TEST_F(OrgSaveTest, InstalledIdsLoadAndAreWrittenBySignedId) {
  fs::create_directories(OrgDir(3));
  {
    TOrgDatFile file;
    file.Create((OrgDir(3) / "ORG.DAT").string());
    ASSERT_EQ(file.Status(), 0);
    // The records are out of order on purpose: team 9 comes before its division -17, and that
    // division after its league -2. Loading must therefore not expect a parent to be read before
    // its children.
    const TOrgNodeRec recs[] = {
        NodeRec(-1, 0, 1, ntOrganization, "Installed"), NodeRec(9, -17, 2, ntTeam, "Nine"),
        NodeRec(-2, -1, 1, ntLeague, "First"),          NodeRec(-3, -1, 2, ntLeague, "Second"),
        NodeRec(-17, -2, 1, ntDivision, "Only"),        NodeRec(4, -3, 1, ntTeam, "Four"),
    };
    for (const TOrgNodeRec& rec : recs) ASSERT_TRUE(file.Add(rec.Bytes(), TOrgNodeRec::kSize));
    file.Close();
    file.Done();
  }
  TOrganization* org = FindOrg(3);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Record().Name(), "Installed");
  EXPECT_EQ(org->CountOf(ntLeague), 2);
  EXPECT_EQ(org->TeamById(9)->League()->Id(), -2);
  EXPECT_EQ(org->TeamById(4)->Division(), nullptr);
  std::int16_t highest = 0;
  // The next id is one past the largest in use, 9 + 1 = 10; the negative installed ids do not get
  // in the way.
  EXPECT_EQ(org->NextNodeId(highest, ntTeam), 10);
  EXPECT_EQ(highest, 2);
  // The folder made by hand counts as organization 3, so the next free number is 4.
  EXPECT_EQ(Disk().NextOrganizationNumber(), 4);

  // Nothing was edited, so this mark is what gives the save something to write.
  org->MarkModified();
  Disk().SaveChanges();
  // The organization's own record leads, then the nodes follow by signed id. Compared as unsigned
  // numbers, -17 would be 65519 and come after 4 and 9.
  const std::vector<std::int16_t> expected = {-1, -17, -3, -2, 4, 9};
  EXPECT_EQ(IdsInFileOrder(test::ReadFileBytes(OrgDir(3) / "ORG.DAT")), expected);
}

TEST_F(OrgSaveTest, RosterFileHoldsTaggedPlayersInNumberOrder) {
  const std::uint16_t number = BuildAndSave().org->Number();
  const std::string bytes = test::ReadFileBytes(OrgDir(number) / "T00006RS.ORG");
  // count 3, then per player: tag 1400, "S87" as a text, the number.
  std::string expected("\x03\x00", 2);
  // The explicit length 7 is needed because the literal holds a zero byte, where a plain C string
  // would end. The number follows as two bytes, low byte first.
  for (char n : {'\x03', '\x04', '\x08'})
    expected += std::string("\x78\x05\x03\x00S87", 7) + n + '\0';
  EXPECT_EQ(bytes, expected);
  // An empty roster still gets a file, holding just the count 0.
  EXPECT_EQ(test::ReadFileBytes(OrgDir(number) / "T00007RS.ORG"), std::string("\0\0", 2));
}

TEST_F(OrgSaveTest, OwnRecordIsSavedWhenTheNodesWereNeverRead) {
  const std::uint16_t number = BuildAndSave().org->Number();
  Reload();
  TOrganization* org = FindOrg(number);
  // Finding an organization reads its own record but not its nodes. Changing flags and names must
  // not load them either, as the second check shows.
  ASSERT_FALSE(org->NodesLoaded());
  org->SetFlags(ofStatistics | ofInjuryManagement);
  org->SetNames("Renamed Baseball", std::nullopt, std::nullopt);
  ASSERT_FALSE(org->NodesLoaded());
  // The node lists are not in memory here, so the save has to carry the stored nodes over; writing
  // what is loaded would lose the four teams.
  Disk().SaveChanges();

  Reload();
  org = FindOrg(number);
  EXPECT_EQ(org->Record().Name(), "Renamed Baseball");
  EXPECT_TRUE(org->HasStatistics());
  EXPECT_TRUE(org->UsesInjuryManagement());
  EXPECT_EQ(org->CountOf(ntTeam), 4);  // the nodes are still there
}

TEST_F(OrgSaveTest, NewOrganizationWithoutNodesIsKept) {
  TOrganization* org = Disk().NewOrganization("Empty Loop", "");
  ASSERT_NE(org, nullptr);
  const std::uint16_t number = org->Number();
  // The abbreviation is made from the initials of the name.
  EXPECT_EQ(org->Record().Abbreviation(), "EL");
  Disk().SaveChanges();
  Reload();
  org = FindOrg(number);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Record().Name(), "Empty Loop");
  // An organization without nodes answers a count of 0 and a null list, so a caller of ListOf has
  // to check before using it.
  for (int type : {ntLeague, ntDivision, ntTeam}) {
    EXPECT_EQ(org->CountOf(type), 0);
    EXPECT_EQ(org->ListOf(type), nullptr);
  }
}

TEST_F(OrgSaveTest, NewOrganizationLeavesAStrayDirectoryAlone) {
  // ORG00001 without ORG.DAT is no organization, but holds a stray roster.
  fs::create_directories(OrgDir(1));
  // A roster with one player: count 1, tag 1400, disk "S87", number 2. That is 2 + 2 + 5 + 2 = 11
  // bytes, the size checked at the end.
  test::DiskFixture::WriteBytes(OrgDir(1) / "T00001RS.ORG", std::string("\x01\x00\x78\x05\x03\x00S87\x02\x00", 11));
  TOrganization* org = Disk().NewOrganization("Fresh", "");
  ASSERT_NE(org, nullptr);
  // Number 1 must be passed over although no organization is there. The first team gets id 1, and
  // in that folder it would pick up the stray T00001RS.ORG as its roster.
  EXPECT_NE(org->Number(), 1);
  TTeam* team = org->AddTeam(nullptr, "Firsts", "Anytown", "");
  ASSERT_EQ(team->Id(), 1);
  EXPECT_TRUE(team->RosterEmpty());
  Disk().SaveChanges();
  EXPECT_EQ(test::ReadFileBytes(OrgDir(1) / "T00001RS.ORG").size(), 11u);
}

TEST_F(OrgSaveTest, FailedLineupWriteIsReportedAndKeepsTheOldFiles) {
  const std::uint16_t number = BuildAndSave().org->Number();
  const std::string oldLineups = test::ReadFileBytes(OrgDir(number) / "T00005LU.ORG");
  const std::string oldDat = test::ReadFileBytes(OrgDir(number) / "ORG.DAT");
  Reload();
  TOrganization* org = FindOrg(number);
  TTeam* boston = org->TeamById(5);
  // A name too long for its stream form makes the write fail.
  boston->Lineups()->Add(std::make_unique<TLineup>(std::string(70000, 'x')));
  // Changes the team's record too, so ORG.DAT is also due to be written. That it stays the same
  // shows that the failed lineup write stops the save before ORG.DAT is replaced.
  boston->SetNames("Changed", std::nullopt, std::nullopt);
  EXPECT_THROW(Disk().SaveChanges(), FatalError);
  EXPECT_EQ(test::ReadFileBytes(OrgDir(number) / "T00005LU.ORG"), oldLineups);
  EXPECT_EQ(test::ReadFileBytes(OrgDir(number) / "ORG.DAT"), oldDat);
}

TEST_F(OrgSaveTest, DamagedIndexIsReportedWithItsPath) {
  struct Case {
    const char* name;
    std::string bytes;  // the whole ORG.I00
  };
  // Record size 10: the index header ends inside its descriptor.
  std::string tooShort(20, '\0');
  tooShort.replace(0, 4, "\xFF\xFF\xFF\xFF", 4);
  tooShort[8] = 10;
  tooShort[10] = 50;
  tooShort[13] = 2;
  tooShort[19] = 1;
  // Bytes 8 and 9 give the record size, low byte first. The first file has size 10 and 20 bytes,
  // so a second record is there but is too short. The second has size 0x01FA = 506 and exactly 10
  // + 496 = 506 bytes, so the file ends where the index header should begin.
  const Case cases[] = {
      {"header record too short for the descriptor", tooShort},
      {"no index header", std::string("\xFF\xFF\xFF\xFF\0\0\0\0\xFA\x01", 10) + std::string(496, '\0')},
  };
  const std::uint16_t number = BuildAndSave().org->Number();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the organization loaded by the previous case, so that FindOrg has to open the damaged
    // index.
    Reload();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before FindOrg reads it.
    std::ofstream(OrgDir(number) / "ORG.I00", std::ios::binary | std::ios::trunc) << c.bytes;
    try {
      TOrganization* org = FindOrg(number);
      // The damage may be reported when the organization is found or when its nodes are first
      // needed; either is accepted, and ADD_FAILURE is reached if neither throws.
      if (org != nullptr) org->TeamById(5);
      ADD_FAILURE() << "not reported";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), 1500);
      EXPECT_NE(std::string(e.what()).find("ORG.I00\"\rErrCode=1500"), std::string::npos) << e.what();
    }
  }
}

TEST_F(OrgSaveTest, DeletedOrganizationGoesAtTheDiskSave) {
  SmallOrganization s = BuildAndSave();
  const std::uint16_t number = s.org->Number();
  const fs::path dir = OrgDir(number);
  s.org->Delete();
  // Delete takes the organization out of reach at once, but its files stay until the disk is
  // saved.
  EXPECT_EQ(FindOrg(number), nullptr);
  EXPECT_TRUE(Disk().IsChanged());
  EXPECT_TRUE(fs::exists(dir / "ORG.DAT"));
  EXPECT_TRUE(fs::exists(dir / "T00005LU.ORG"));

  // Keeps the kind and the last part of the path, so the text does not depend on where the test
  // folder lies.
  std::vector<std::string> queued;
  for (const auto& entry : Disk().TempFiles())
    queued.push_back(std::to_string(entry->Kind()) + " " + fs::path(entry->Path()).filename().string());
  // The order is part of the check. The organization's folder comes last, because a folder can be
  // removed only when the entries before it have emptied it.
  const std::vector<std::string> expected = {
      "0 SCHEDULE.ORG", "1 T?????G?.???", "1 GM*.BXS",
      "0 T00005LU.ORG", "0 T00005RS.ORG", "0 T00006LU.ORG", "0 T00006RS.ORG",
      "0 T00007LU.ORG", "0 T00007RS.ORG", "0 T00008LU.ORG", "0 T00008RS.ORG",
      "1 *.*",          "2 ORG.NEW",      "1 ORG.*",        "2 ORG00001"};
  EXPECT_EQ(queued, expected);

  Disk().SaveChanges();
  EXPECT_FALSE(fs::exists(dir));
  Reload();
  EXPECT_EQ(FindOrg(number), nullptr);
}

TEST_F(OrgSaveTest, ScheduleIsAttachedSavedAndQueuedWithTheOrganization) {
  SmallOrganization s = BuildAndSave();
  const std::uint16_t number = s.org->Number();
  TSchedule* schedule = s.org->Schedule();
  ASSERT_NE(schedule, nullptr);
  // A second call must answer the same object, or games added through one pointer would be missing
  // from the other.
  EXPECT_EQ(s.org->Schedule(), schedule);
  ASSERT_TRUE(schedule->AddGame(0, 5, 6, 1));
  // A change to the schedule marks its organization as modified, which is how the next save comes
  // to write SCHEDULE.ORG.
  EXPECT_TRUE(s.org->IsModified());
  Disk().SaveChanges();
  EXPECT_TRUE(fs::exists(OrgDir(number) / "SCHEDULE.ORG"));

  Reload();
  TOrganization* org = FindOrg(number);
  EXPECT_EQ(org->Schedule()->OpenGameCount(), 1);
  // The organization has an unsaved change when it is deleted. The save must still remove the
  // folder and not write the organization back.
  org->SetFlags(ofStatistics);
  org->Delete();
  bool queued = false;
  for (const auto& entry : Disk().TempFiles())
    queued = queued || fs::path(entry->Path()).filename() == "SCHEDULE.ORG";
  EXPECT_TRUE(queued);
  Disk().SaveChanges();
  EXPECT_FALSE(fs::exists(OrgDir(number)));
}

TEST_F(OrgSaveTest, StreamFormsNameDiskOrganizationAndTeam) {
  SmallOrganization s = BuildAndSave();
  TMemoryStream out;
  s.boston->Store(out);
  // The stored form is a reference, not the team's data: the disk name with its length, then
  // organization 1 and team 5 as two bytes each.
  EXPECT_EQ(out.Data(), std::string("\x03\x00S87\x01\x00\x05\x00", 9));

  TMemoryStream in(out.Data());
  std::unique_ptr<TTeam> team = TTeam::Load(in);
  ASSERT_NE(team, nullptr);
  // Load gives the team a separate organization object, so equality is checked by Compare and by
  // content, not by pointer.
  EXPECT_NE(team->Organization(), s.org);
  EXPECT_EQ(team->Compare(*s.boston), 0);
  EXPECT_EQ(team->Record(), s.boston->Record());
  EXPECT_EQ(team->Roster()->Count(), 4);
  try {
    team->SetWonLost(1, 1);  // the copy is read-only
    ADD_FAILURE();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 255);
  }

  // Hex 63 is team 99, which the organization does not have; below, 9 is an organization that does
  // not exist. Both give null, not an error.
  TMemoryStream missing(std::string("\x03\x00S87\x01\x00\x63\x00", 9));
  EXPECT_EQ(TTeam::Load(missing), nullptr);
  TMemoryStream noOrg(std::string("\x03\x00S87\x09\x00\x05\x00", 9));
  EXPECT_EQ(TTeam::Load(noOrg), nullptr);
}

// A stored team that cannot be read (its disk, organization or team is not
// there) is still read whole, so what follows it on the stream reads right.
TEST_F(OrgSaveTest, UnreadableStoredTeamIsReadWhole) {
  BuildAndSave();
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"unknown disk", std::string("\x03\x00X99\x01\x00\x05\x00", 9)},
      {"unknown organization", std::string("\x03\x00S87\x09\x00\x05\x00", 9)},
      {"unknown team", std::string("\x03\x00S87\x01\x00\x63\x00", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two bytes after the team hold 42. Had Load stopped after the unknown disk name, ReadU16
    // would return the organization number 1; had it stopped after the unknown organization, the
    // team id 5.
    TMemoryStream in(c.stored + std::string("\x2A\x00", 2));
    EXPECT_EQ(TTeam::Load(in), nullptr);
    EXPECT_EQ(in.ReadU16(), 42);
    EXPECT_TRUE(in.Ok());
  }
}

// Copies of nodes (read from a stream, cloned) lead back to the live node of
// the organization loaded on the live disk, and nowhere once it is gone.
TEST_F(OrgSaveTest, FindLoadedNodeAnswersTheLiveNode) {
  SmallOrganization s = BuildAndSave();
  TMemoryStream out;
  s.boston->Store(out);
  TMemoryStream in(out.Data());
  std::unique_ptr<TTeam> streamed = TTeam::Load(in);
  ASSERT_NE(streamed, nullptr);
  std::unique_ptr<TOrgNode> league = s.american->Clone();
  std::unique_ptr<TOrgNode> division = s.east->Clone();
  std::unique_ptr<TOrganization> org = s.org->CloneDeep();
  std::unique_ptr<TOrgNode> detached = s.boston->Clone();  // no organization
  // Checked before the table is built, because a null copy would turn its row into the "no node"
  // case.
  ASSERT_TRUE(league && division && org && detached);

  struct Case {
    const char* name;
    TOrgNode* copy;
    TOrgNode* live;
  };
  // The clones of league, division and organization still lead back to the live nodes, while a
  // cloned team has lost its organization and leads nowhere. A live node answers itself.
  const Case cases[] = {
      {"team read from a stream", streamed.get(), s.boston},
      {"league clone", league.get(), s.american},
      {"division clone", division.get(), s.east},
      {"organization clone", org.get(), s.org},
      {"live node", s.chicago, s.chicago},
      {"team without organization", detached.get(), nullptr},
      {"no node", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindLoadedNode(c.copy), c.live);
  }

  // The copies outlive the organization, so the search must look at what is loaded now and not
  // hand out a pointer remembered from before.
  s.org->Delete();
  EXPECT_EQ(FindLoadedNode(streamed.get()), nullptr);
  EXPECT_EQ(FindLoadedNode(league.get()), nullptr);
}

// Saves stopped at every write point: afterwards the organization reads as
// it was before the save or as it is after it, never as a mix or empty.
TEST_F(OrgSaveTest, SaveStoppedAnywhereLeavesTheOldOrTheNewOrganization) {
  const auto [number, oldSnap, newSnap, backup] = PrepareSave();
  bool completed = false;
  int sawOld = 0, sawNew = 0;
  // Each round stops the save one write point later, until a run gets through. The 400 is a bound
  // against an endless loop; reaching it leaves completed false and fails the test.
  for (std::int64_t stopAt = 1; stopAt < 400 && !completed; ++stopAt) {
    // The change and the save run in the child, so a stop there leaves this process alive to read
    // the files it left.
    const int rc = test::RunStoppedChild(stopAt, [&] {
      Change(*FindOrg(number));
      Disk().SaveChanges();
      return true;
    });
    // Any other exit code means the child failed for a reason of its own, and the round would say
    // nothing about the stop.
    ASSERT_TRUE(rc == 0 || rc == TFaultPlan::kStopExitCode) << "stop " << stopAt << " rc " << rc;
    completed = rc == 0;

    Reload();
    TOrganization* org = FindOrg(number);
    ASSERT_NE(org, nullptr) << "stop " << stopAt;
    const auto snap = Snapshot(*org);
    if (snap == oldSnap) {
      ++sawOld;
    } else {
      EXPECT_EQ(snap, newSnap) << "stop " << stopAt;
      ++sawNew;
    }
    // Lets go of the loaded organization before its folder is replaced by the backup for the next
    // round.
    Reload();
    fs::remove_all(OrgDir(number));
    fs::copy(backup, OrgDir(number));
  }
  EXPECT_TRUE(completed);
  // Both outcomes must turn up, which shows that the stops fell on either side of the point where
  // the new organization takes over.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// A failing write, or a full disk, at every write point of a save. A save
// that reports no error has landed; one that reports an error leaves the old
// organization or, past the durable point, the new one once a new run has
// recovered the files. Never a mix, never a save lost without a message.
TEST_F(OrgSaveTest, FailedWriteAtAnyPointOfASaveIsReportedOrLands) {
  const auto [number, oldSnap, newSnap, backup] = PrepareSave();

  for (const bool fullDisk : {false, true}) {
    bool completed = false;
    int reported = 0, landedAnyway = 0;
    for (std::int64_t n = 1; n < 400 && !completed; ++n) {
      SCOPED_TRACE(std::string(fullDisk ? "full disk" : "failing write") + " at " +
                   std::to_string(n));
      // The change is made before the plan is set, so the fault can strike nowhere but in the
      // save.
      Change(*FindOrg(number));
      SetFaultPlan(TFaultPlan{n, fullDisk, 0, {}});
      bool error = false;
      try {
        Disk().SaveChanges();
      } catch (const FatalError&) {
        error = true;
      }
      // Fewer write points than n means the fault never struck. If a save had 30 points, rounds 1
      // to 30 would each hit one and round 31 would end the loop, as 30 < 31. The count is read
      // before the plan is cleared.
      completed = WritePointCount() < n;
      // Recovery and reading after Reload must run without the fault, as in a new run of the
      // program.
      ClearFaultPlan();
      Reload();
      TOrganization* org = FindOrg(number);
      ASSERT_NE(org, nullptr);
      const auto snap = Snapshot(*org);
      if (!error) {
        // Without an error the new state is required even if the fault struck; finding the old one
        // would mean a save lost in silence.
        EXPECT_EQ(snap, newSnap);
      } else {
        ++reported;
        EXPECT_TRUE(snap == oldSnap || snap == newSnap);
        landedAnyway += snap == newSnap;
      }
      Reload();
      fs::remove_all(OrgDir(number));
      fs::copy(backup, OrgDir(number));
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(reported, 0);
    // On a full disk some errors must come after the durable point, where the save is reported as
    // failed and yet lands. For a single failing write this may happen but is not required.
    if (fullDisk) {
      EXPECT_GT(landedAnyway, 0);
    }
  }
}

}  // namespace
}  // namespace kt
