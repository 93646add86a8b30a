/*
 * Exercises keyed record files: a data file whose records are found and walked in order through
 * numbered index files beside it. TPeopleFile takes the keys out of a test record in GetKey, while
 * its descriptors say how those key bytes compare, so the two have to agree byte for byte. The
 * fixture creates or reopens PEOPLE.DAT in the test's folder, adds records and reads ids back
 * through an index. Close is what makes buffered changes last and the file stays usable after it;
 * Done ends the session, and after adds it must follow a Close. The last test makes the same calls
 * on TOrgDatFile, whose ids sort as unsigned words.
 */
#include "data/keyed_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/org_dat_file.h"
#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record: +0 id (i32), +4 name (12 bytes, zero-terminated), +16 team (u16),
// +18 payload. Index 0: id, unique. Index 1: name (no case) and team, with
// duplicates.
constexpr std::uint16_t kRecSize = 32;

// The readable form of one record; Encode turns it into the bytes that the file stores and that
// GetKey reads, so the offsets in both must change together.
struct Person {
  std::int32_t id;
  std::string name;
  std::uint16_t team;
  std::uint8_t payload = 0;

  Bytes Encode() const {
    // Zero filling ends a short name with zeros and gives bytes 19 to 31 a fixed value. Names that
    // differ only in case then give equal keys, with no stray bytes behind the text.
    Bytes b(kRecSize, 0);
    StoreI32(b.data(), id);
    // Copies 11 bytes at most: the name field runs from +4 to +15, so byte 15 stays zero even for
    // a longer name.
    std::memcpy(b.data() + 4, name.data(), std::min<std::size_t>(name.size(), 11));
    StoreU16(b.data() + 16, team);
    b[18] = payload;
    return b;
  }
};

// The keyed file under test. The base class leaves it to GetKey to say which bytes of a record
// form the key of each index.
class TPeopleFile : public TKeyedFile {
 public:
  static TKeyDescriptor ById() {
    TKeyDescriptor d;
    d.fields.push_back({ktLongint, 0, 4});
    return d;
  }
  // The parts are compared in this order, name before team. Their sizes add up to a 14-byte key,
  // which GetKey has to fill exactly.
  static TKeyDescriptor ByName() {
    TKeyDescriptor d;
    d.fields.push_back({ktTextNoCase, 0, 12});
    d.fields.push_back({ktWord, 0, 2});
    return d;
  }
  // When false, GetKey gives no key for index 1, so a record can be added without an entry there.
  bool answersSecondIndex = true;

 protected:
  // Copies raw record bytes without converting them, so the key buffer needs room for 4 bytes
  // (index 0) or 14 bytes (index 1). Returning false means that the record has no key for that
  // index.
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t) override {
    const auto* r = static_cast<const std::uint8_t*>(rec);
    if (indexNo == 0) {
      std::memcpy(key, r, 4);
      return true;
    }
    if (indexNo == 1 && answersSecondIndex) {
      std::memcpy(key, r + 4, 12);
      // The team goes right behind the full 12-byte name, whatever the length of the text, because
      // the descriptor gives the name a fixed width.
      std::memcpy(static_cast<std::uint8_t*>(key) + 12, r + 16, 2);
      return true;
    }
    return false;
  }
};

// Stores the id with the same StoreI32 as Encode, so a search key matches the key bytes copied
// from a record.
Bytes IdKey(std::int32_t id) {
  Bytes k(4);
  StoreI32(k.data(), id);
  return k;
}

class KeyedFileTest : public test::TempDirTest {
 protected:
  std::string Path() const { return (dir() / "PEOPLE.DAT").string(); }

  // A new write-back file with both indexes.
  void CreatePeople(TPeopleFile& f, int indexCount = 2, int indexesMade = 2) {
    f.Open(Path(), kRecSize, TRawFile::kCreate | TRawFile::kReadWrite, true, false, indexCount);
    ASSERT_EQ(f.Status(), 0);
    TKeyDescriptor a = TPeopleFile::ById(), b = TPeopleFile::ByName();
    // AddIndex answers the number of the new index, so the order of the two calls fixes id as 0
    // and name as 1. Passing an indexesMade below indexCount leaves slots without an index. The
    // ASSERT macros leave this helper only, not the test that called it.
    if (indexesMade > 0) {
      ASSERT_EQ(f.AddIndex(a, 4, false), 0);
    }
    if (indexesMade > 1) {
      ASSERT_EQ(f.AddIndex(b, 4, true), 1);
    }
  }
  void OpenPeople(TPeopleFile& f, int indexCount = 2) {
    f.Open(Path(), kRecSize, TRawFile::kReadWrite, true, false, indexCount);
  }
  void AddAll(TPeopleFile& f, const std::vector<Person>& people) {
    // The temporary from Encode lives until the whole expression ends, so its bytes stay valid
    // throughout the Add call.
    for (const Person& p : people) ASSERT_TRUE(f.Add(p.Encode().data(), kRecSize)) << p.id;
  }
  // Ids in the order of index 0, or of index 1 when byName.
  std::vector<std::int32_t> Ids(TPeopleFile& f, int indexNo) {
    std::vector<std::int32_t> ids;
    // A zero key is low enough to start index 1, since zero bytes sort ahead of any name. Ids are
    // signed, so index 0 needs INT32_MIN instead: starting from 0 would skip negative ids.
    Bytes key(f.KeySize(indexNo), 0), rec(kRecSize);
    if (indexNo == 0) key = IdKey(INT32_MIN);
    std::int32_t recNo = 0;
    std::uint8_t code = f.FindFrom(indexNo, key.data(), recNo, rec.data(), kRecSize);
    // FindFrom answers kfFollowing when the start key itself is not in the index, which is the
    // usual case here, and kfFound when it is. Key and recNo go back into Next as the last call
    // left them.
    while (code == TKeyedFile::kfFollowing || code == TKeyedFile::kfFound) {
      ids.push_back(LoadI32(rec.data()));
      code = f.Next(indexNo, key.data(), recNo, rec.data(), kRecSize);
    }
    // Tells a walk that reached its end from one that broke off with an error. It is an EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(code, TKeyedFile::kfNoMore);
    return ids;
  }
  // Answers -1 when the id is not found, a value that no record number here takes.
  std::int32_t RecNoOf(TPeopleFile& f, std::int32_t id) {
    Bytes key = IdKey(id), rec(kRecSize);
    std::int32_t recNo = 0;
    return f.Find(0, key.data(), recNo, rec.data(), kRecSize) == TKeyedFile::kfFound ? recNo : -1;
  }

  // Added in this order, they get record numbers 1 to 5. The ids are out of order so that index 0
  // has something to sort, and "alou" and "ALOU", both of team 1, give equal keys in index 1.
  const std::vector<Person> people_ = {
      {30, "Cobb", 2}, {10, "alou", 1}, {20, "Banks", 1}, {40, "ALOU", 1}, {50, "Aaron", 3}};
};

TEST_F(KeyedFileTest, WithoutIndexSlotsEveryAddIsRefused) {
  TPeopleFile f;
  CreatePeople(f, 0, 0);
  EXPECT_FALSE(f.Add(people_[0].Encode().data(), kRecSize));
  // The refusal shows only in Add's answer; the file's status stays 0.
  EXPECT_EQ(f.Status(), 0);
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, RecordsComeBackInTheOrderOfEachIndex) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  EXPECT_EQ(Ids(f, 0), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  // Names without regard to case, then team; equal keys by record number.
  EXPECT_EQ(Ids(f, 1), (std::vector<std::int32_t>{50, 10, 40, 20, 30}));
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, FindAnswersNothingForAMissingIndex) {
  TPeopleFile f;
  // Three slots but two indexes: in the loop below, 2 is a slot that was left unused, 3 is just
  // past the slots, and -1 and 100 are far from any valid number.
  CreatePeople(f, 3, 2);
  AddAll(f, people_);
  Bytes key = IdKey(10), rec(kRecSize);
  std::int32_t recNo = 0;
  for (int indexNo : {-1, 2, 3, 100}) {
    SCOPED_TRACE(indexNo);
    EXPECT_EQ(f.Find(indexNo, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfError);
    EXPECT_EQ(f.FindFrom(indexNo, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfError);
    EXPECT_EQ(f.Next(indexNo, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfError);
  }
  // The same key still works on a real index, so the failed calls have neither changed it nor left
  // the file unusable.
  EXPECT_EQ(f.Find(0, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfFound);
  // An absent id gives kfNotFound, which callers can tell from the kfError of an absent index.
  key = IdKey(11);
  EXPECT_EQ(f.Find(0, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfNotFound);
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, FindFromStartsAtTheFirstKeyNotBelow) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  struct Case {
    const char* name;
    std::int32_t key;
    std::uint8_t code;
    std::int32_t id;
  };
  // The stored ids are 10 to 50 in steps of ten. A search for 31 therefore lands on 40, while 51
  // has no key at or above it and gives kfNoMore.
  const Case cases[] = {{"below every key", -5, TKeyedFile::kfFollowing, 10},
                        {"exact", 30, TKeyedFile::kfFound, 30},
                        {"between", 31, TKeyedFile::kfFollowing, 40},
                        {"above every key", 51, TKeyedFile::kfNoMore, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for every case because FindFrom overwrites the key with the one it found.
    Bytes key = IdKey(c.key), rec(kRecSize, 0);
    std::int32_t recNo = 0;
    EXPECT_EQ(f.FindFrom(0, key.data(), recNo, rec.data(), kRecSize), c.code);
    if (c.code != TKeyedFile::kfNoMore) {
      EXPECT_EQ(LoadI32(rec.data()), c.id);
      EXPECT_EQ(LoadI32(key.data()), c.id);  // the key found
    }
  }
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, UpdateRewritesARecordWhoseKeysStay) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  std::int32_t recNo = RecNoOf(f, 20);
  Person banks = people_[2];
  // The payload is at byte 18, outside both keys, so the indexes have nothing to change.
  banks.payload = 99;
  EXPECT_TRUE(f.Update(recNo, banks.Encode().data(), kRecSize));
  Bytes key = IdKey(20), rec(kRecSize);
  ASSERT_EQ(f.Find(0, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfFound);
  EXPECT_EQ(rec[18], 99);

  struct Case {
    const char* name;
    Person content;
    int code;
  };
  // Update checks the new content against the index entries of the record. Id 21 is in no index,
  // which ends in error 253; id 30 is there but belongs to record 1, not to this one, which ends
  // in 254.
  const Case cases[] = {{"a key that no index holds", {21, "Banks", 1}, 253},
                        {"the key of another record", {30, "Banks", 1}, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      f.Update(recNo, c.content.Encode().data(), kRecSize);
      // Reached only when Update returns normally.
      ADD_FAILURE() << "no run-time error";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, DeletedRecordNumberIsReusedByTheNextAdd) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  std::int32_t recNo = RecNoOf(f, 20);
  // Delete wants the record's content as well as its number, and the checks below show that the
  // entries of both indexes are gone.
  ASSERT_TRUE(f.Delete(recNo, people_[2].Encode().data(), kRecSize));
  EXPECT_EQ(RecNoOf(f, 20), -1);
  EXPECT_EQ(Ids(f, 1), (std::vector<std::int32_t>{50, 10, 40, 30}));
  ASSERT_TRUE(f.Add(Person{60, "Mays", 4}.Encode().data(), kRecSize));
  // The new record takes the freed number instead of lengthening the file.
  EXPECT_EQ(RecNoOf(f, 60), recNo);
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, AddThatCannotIndexItsKeyWritesNothing) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  // Five people plus one more record length: person records start at number 1, so the file holds 6
  // * 32 = 192 bytes.
  const std::int32_t count = 6;
  // The id is taken already: neither the data file nor the name index changes.
  EXPECT_FALSE(f.Add(Person{30, "Zimmer", 9}.Encode().data(), kRecSize));
  EXPECT_EQ(f.Status(), 0);
  EXPECT_EQ(Ids(f, 1), (std::vector<std::int32_t>{50, 10, 40, 20, 30}));
  f.Close();
  f.Done();
  EXPECT_EQ(std::filesystem::file_size(Path()), count * kRecSize);

  // An index whose file is gone cannot take the key either.
  std::filesystem::remove(dir() / "PEOPLE.I01");
  OpenPeople(f);
  // A missing index file does not make the open fail; HasIndex is how a caller learns of it.
  ASSERT_EQ(f.Status(), 0);
  EXPECT_FALSE(f.HasIndex(1));
  // GetKey still gives a key for index 1, and with no index to hold it the whole Add is refused.
  EXPECT_FALSE(f.Add(Person{70, "Ott", 5}.Encode().data(), kRecSize));
  // Now GetKey says the record has no name key, so the id index alone is enough. That id 70 is
  // still free shows that the refused Add left nothing in index 0.
  f.answersSecondIndex = false;
  EXPECT_TRUE(f.Add(Person{70, "Ott", 5}.Encode().data(), kRecSize));
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, DeletingARecordThatIsNotThereChangesNothing) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  // Sets the state that the end of the test comes back to. The file can still be searched and
  // changed after Close.
  f.Close();
  std::int32_t recNo = RecNoOf(f, 20);
  ASSERT_TRUE(f.Delete(recNo, people_[2].Encode().data(), kRecSize));
  // Again with the same number, now with the content of another record.
  EXPECT_FALSE(f.Delete(recNo, people_[0].Encode().data(), kRecSize));
  EXPECT_EQ(f.Status(), rfBadRecordNumber);
  // No Close comes before this Done, so the first delete is lost as well, although it succeeded.
  f.Done();
  OpenPeople(f);
  // The failed delete kept the last flush: record 20 is still there, so is 30.
  EXPECT_EQ(Ids(f, 0), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  // Number 0 lies below the first person record and is refused too.
  EXPECT_FALSE(f.Delete(0, people_[0].Encode().data(), kRecSize));
  f.Done();
}

TEST_F(KeyedFileTest, ReopenedFileFindsItsIndexesWithoutRegardToCase) {
  {
    TPeopleFile f;
    CreatePeople(f);
    AddAll(f, people_);
    f.Close();
    f.Done();
  }
  std::filesystem::rename(dir() / "PEOPLE.I01", dir() / "people.i01");
  // Two decoys with names close to an index file's: one has a letter in its number, the other a
  // further suffix. Neither may be opened in place of a real index.
  std::ofstream(dir() / "PEOPLE.I1X") << "not an index";
  std::ofstream(dir() / "PEOPLE.I00.BAK") << "not an index";
  TPeopleFile f;
  OpenPeople(f);
  ASSERT_EQ(f.Status(), 0);
  EXPECT_TRUE(f.HasIndex(0));
  EXPECT_TRUE(f.HasIndex(1));
  EXPECT_EQ(Ids(f, 0), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  EXPECT_EQ(Ids(f, 1), (std::vector<std::int32_t>{50, 10, 40, 20, 30}));
  // Only numbers below the index count are opened.
  f.Done();
  OpenPeople(f, 1);
  EXPECT_FALSE(f.HasIndex(1));
  f.Done();
}

// Index files in the names the format gives them are opened without a
// listing of the folder; another spelling of the base name costs one.
TEST_F(KeyedFileTest, IndexesInTheirOwnNamesAreOpenedWithoutListingTheFolder) {
  struct Case {
    const char* second;  // the second index renamed to
    bool listed;
  };
  const Case cases[] = {
      {"PEOPLE.I01", false}, {"PEOPLE.i01", false}, {"PEOPLE.I1", false},
      {"PEOPLE.i1", false},  {"people.I01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    // Starts with an empty folder, or an index file renamed in an earlier case would still be
    // there to be found.
    std::filesystem::remove_all(dir());
    std::filesystem::create_directories(dir());
    {
      TPeopleFile f;
      CreatePeople(f);
      AddAll(f, people_);
      f.Close();
      f.Done();
    }
    std::filesystem::rename(dir() / "PEOPLE.I01", dir() / c.second);
    // The counter is not reset between cases, so only its change across the open counts.
    const std::int64_t before = FolderListings();
    TPeopleFile f;
    OpenPeople(f);
    ASSERT_EQ(f.Status(), 0);
    EXPECT_EQ(FolderListings() != before, c.listed);
    ASSERT_TRUE(f.HasIndex(1));
    EXPECT_EQ(Ids(f, 1), (std::vector<std::int32_t>{50, 10, 40, 20, 30}));
    f.Done();
  }
}

TEST_F(KeyedFileTest, WalksOverTwoIndexesKeepTheirOwnPositions) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  // Each walk has its own key and record number. The record buffer can be shared because the id is
  // read out of it before the next call. The name key needs 12 + 2 = 14 bytes.
  Bytes k0 = IdKey(INT32_MIN), k1(14, 0), rec(kRecSize);
  std::int32_t r0 = 0, r1 = 0;
  std::vector<std::int32_t> a, b;
  f.FindFrom(0, k0.data(), r0, rec.data(), kRecSize);
  a.push_back(LoadI32(rec.data()));
  f.FindFrom(1, k1.data(), r1, rec.data(), kRecSize);
  b.push_back(LoadI32(rec.data()));
  // Takes turns between the indexes, so a position shared by both would upset at least one of the
  // two orders. Four steps after the first record cover all five.
  for (int i = 0; i < 4; ++i) {
    f.Next(0, k0.data(), r0, rec.data(), kRecSize);
    a.push_back(LoadI32(rec.data()));
    f.Next(1, k1.data(), r1, rec.data(), kRecSize);
    b.push_back(LoadI32(rec.data()));
  }
  EXPECT_EQ(a, (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  EXPECT_EQ(b, (std::vector<std::int32_t>{50, 10, 40, 20, 30}));
  f.Close();
  f.Done();
}

TEST_F(KeyedFileTest, DoneWithoutCloseAfterAddsEndsTheProgram) {
  TPeopleFile f;
  CreatePeople(f);
  AddAll(f, people_);
  try {
    // The added records were not flushed by a Close, and Done raises error 253 rather than
    // dropping them silently.
    f.Done();
    FAIL() << "no run-time error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 253);
  }
}

TEST_F(KeyedFileTest, DamagedFilesGiveClearErrors) {
  {
    TPeopleFile f;
    CreatePeople(f);
    AddAll(f, people_);
    f.Close();
    f.Done();
  }
  auto patch = [](const std::filesystem::path& p, std::size_t at, Bytes bytes) {
    // Opening for input as well as output keeps the existing contents; output alone would empty
    // the file.
    std::fstream s(p, std::ios::in | std::ios::out | std::ios::binary);
    s.seekp(static_cast<std::streamoff>(at));
    s.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const auto index0 = dir() / "PEOPLE.I00";
  // Index 0's header names a root beyond its file: the index is not opened.
  TPeopleFile f;
  {
    // The root's place depends on the record size of the index file, so the file is first opened
    // as a plain record file to read that size. The probe is closed before the patch writes to the
    // same file.
    TRecordFileState probe;
    RecordFileOpen(probe, index0.string(), TRawFile::kRead, false, false);
    const std::size_t rootAt = probe.header.recordSize + 5;
    RecordFileClose(probe);
    // Low byte first, these bytes make 127, far more records than an index over five people has.
    patch(index0, rootAt, {0x7F, 0, 0, 0});
  }
  OpenPeople(f);
  EXPECT_FALSE(f.HasIndex(0));
  Bytes key = IdKey(10), rec(kRecSize);
  std::int32_t recNo = 0;
  EXPECT_EQ(f.Find(0, key.data(), recNo, rec.data(), kRecSize), TKeyedFile::kfError);
  // The id key has no index to go to, so Add refuses the record just as it does when an index file
  // is missing.
  EXPECT_FALSE(f.Add(Person{80, "Rose", 1}.Encode().data(), kRecSize));
  f.Done();
  // The data file's record size is 0.
  patch(Path(), 8, {0, 0});
  OpenPeople(f);
  EXPECT_EQ(f.Status(), rfBadHeader);
  f.Done();
}

TEST_F(KeyedFileTest, ReadOnlyOpenAndCloseWriteNothing) {
  {
    TPeopleFile f;
    CreatePeople(f);
    AddAll(f, people_);
    f.Close();
    f.Done();
  }
  // Only the data file is made read-only. The index file could still be written, which is why its
  // time of last change is compared at the end.
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
  const auto time = std::filesystem::last_write_time(dir() / "PEOPLE.I00");
  TPeopleFile f;
  f.Open(Path(), kRecSize, TRawFile::kRead, true, false, 2);
  ASSERT_EQ(f.Status(), 0);
  EXPECT_EQ(Ids(f, 0).size(), 5u);
  f.Close();
  EXPECT_EQ(f.Status(), 0);
  f.Done();
  EXPECT_EQ(std::filesystem::last_write_time(dir() / "PEOPLE.I00"), time);
}

// The ids are signed 16-bit values in the record but are ordered by their bits as unsigned
// numbers: 5, then -16 as 65520, then -1 as 65535.
TEST_F(KeyedFileTest, OrganizationFileOrdersIdsAsUnsignedWords) {
  const std::string path = (dir() / "ORG.DAT").string();
  auto node = [](std::int16_t id) {
    Bytes b(kOrgNodeRecSize, 0);
    StoreI16(b.data(), id);
    return b;
  };
  {
    TOrgDatFile org;
    org.Create(path);
    ASSERT_EQ(org.Status(), 0);
    for (std::int16_t id : {-1, 5, -16}) ASSERT_TRUE(org.Add(node(id).data(), kOrgNodeRecSize));
    EXPECT_FALSE(org.Add(node(5).data(), kOrgNodeRecSize));
    org.Close();
    org.Done();
  }
  // Three nodes and the leading record make four; the refused second node 5 took no space.
  EXPECT_EQ(std::filesystem::file_size(path), 4u * kOrgNodeRecSize);
  EXPECT_EQ(std::filesystem::file_size(dir() / "ORG.I00") % 506, 0u);

  TOrgDatFile org;
  org.OpenRead(path);
  ASSERT_EQ(org.Status(), 0);
  std::vector<std::int16_t> ids;
  // As the ids compare as unsigned, a zero key is the lowest there is and the walk misses nothing.
  Bytes key(2, 0), rec(kOrgNodeRecSize);
  std::int32_t recNo = 0;
  std::uint8_t code = org.FindFrom(0, key.data(), recNo, rec.data(), kOrgNodeRecSize);
  while (code == TKeyedFile::kfFollowing || code == TKeyedFile::kfFound) {
    ids.push_back(LoadI16(rec.data()));
    code = org.Next(0, key.data(), recNo, rec.data(), kOrgNodeRecSize);
  }
  EXPECT_EQ(ids, (std::vector<std::int16_t>{5, -16, -1}));
  Bytes one(2);
  StoreI16(one.data(), -16);
  EXPECT_EQ(org.Find(0, one.data(), recNo, rec.data(), kOrgNodeRecSize), TKeyedFile::kfFound);
  // Node -16 was the third one added, and record numbers start at 1.
  EXPECT_EQ(recNo, 3);
  org.Done();
}

}  // namespace
}  // namespace kt
