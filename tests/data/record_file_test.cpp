/*
 * Tests a file of fixed-size records in which record 0 is the header: head of the free chain,
 * number of free records and record size. One state object carries the open file through its
 * calls, and an error left in it makes later reads and adds do nothing. The file is used without a
 * cache, with write-through and with write-back, where changes reach it at a flush. Checks range
 * from exact bytes to damaged headers, forced write failures and random operations compared with a
 * map.
 */
#include "data/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/journal.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Patch(const std::filesystem::path& p, std::size_t at, const Bytes& bytes) {
  // Opening for input as well as output keeps the old contents; output alone would truncate the
  // file.
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Record(std::uint16_t size, std::uint8_t fill) { return Bytes(size, fill); }

// The three ways a record file can be used.
struct Mode {
  const char* name;
  bool cacheOn;
  bool writeThrough;
};
const Mode kModes[] = {{"NoCache", false, false},
                       {"WriteThrough", true, true},
                       {"WriteBack", true, false}};

class RecordFileTest : public test::TempDirTest {
 protected:
  void TearDown() override {
    f_.error = 1;  // whatever a test left, closing must not end the program
    RecordFileClose(f_);
    test::TempDirTest::TearDown();
  }
  std::string Path() const { return (dir() / "R.DAT").string(); }
  void Create(std::uint16_t r, bool cacheOn = false, bool writeThrough = false) {
    RecordFileCreate(f_, Path(), TRawFile::kReadWrite, cacheOn, writeThrough, r);
  }
  // Closing first makes the header and the record count come from the file again. In write-back
  // mode the caller must have flushed, or the close ends in a fatal error.
  void Reopen(bool cacheOn = false, bool writeThrough = false) {
    RecordFileClose(f_);
    RecordFileOpen(f_, Path(), TRawFile::kReadWrite, cacheOn, writeThrough);
  }
  // Needs an open file, as the size comes from the header. The result stays -1 if the add assigns
  // no number.
  std::int32_t AddFilled(std::uint8_t fill) {
    Bytes r = Record(f_.header.recordSize, fill);
    std::int32_t n = -1;
    RecordFileAdd(f_, n, r.data(), static_cast<std::uint16_t>(r.size()));
    return n;
  }
  TRecordFileState f_;
};

TEST_F(RecordFileTest, NewFileIsOneHeaderRecord) {
  Create(208);
  ASSERT_EQ(f_.error, 0);
  EXPECT_EQ(f_.recordCount, 1);
  Bytes b = FileBytes(Path());
  ASSERT_EQ(b.size(), 208u);
  // A head of -1 marks an empty free chain. The header fields take 4 + 4 + 2 = 10 bytes, and 198
  // zeros fill the record up to 208.
  EXPECT_EQ(LoadI32(b.data()), -1);
  EXPECT_EQ(LoadI32(b.data() + 4), 0);
  EXPECT_EQ(LoadU16(b.data() + 8), 208);
  EXPECT_EQ(Bytes(b.begin() + 10, b.end()), Bytes(198, 0));
}

TEST_F(RecordFileTest, BadRecordSizeOpensNoFile) {
  struct Case {
    std::uint16_t size;
    std::uint16_t error;
  };
  // The header fields need 10 bytes, so 9 is too small, and 65535 has an error of its own. The
  // size must be refused before a file is made.
  for (Case c : {Case{9, rfRecordSizeTooSmall}, Case{0, rfRecordSizeTooSmall},
                 Case{65535, rfNoRecordSize}}) {
    SCOPED_TRACE(c.size);
    Create(c.size);
    EXPECT_EQ(f_.error, c.error);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    RecordFileClose(f_);
  }
}

TEST_F(RecordFileTest, FreedRecordsAreReusedLastFirst) {
  Create(16);
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(AddFilled(static_cast<std::uint8_t>(i)), i);
  std::vector<std::int32_t> counts{f_.header.freeCount};
  // Freed records form a chain whose newest entry is the head: after 5 and then 9 it runs 9 -> 5,
  // and allocation takes them in that order. With the chain empty the file grows to record 11, and
  // the count of 12 includes the header.
  RecordFileFree(f_, 5);
  counts.push_back(f_.header.freeCount);
  RecordFileFree(f_, 9);
  counts.push_back(f_.header.freeCount);
  std::int32_t a, b;
  RecordFileAllocate(f_, a);
  counts.push_back(f_.header.freeCount);
  RecordFileAllocate(f_, b);
  counts.push_back(f_.header.freeCount);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 1, 2, 1, 0}));
  std::int32_t c;
  RecordFileAllocate(f_, c);
  EXPECT_EQ(c, 11);
  EXPECT_EQ(f_.recordCount, 12);
  RecordFileWrite(f_, a, Record(16, 1).data(), 16);
  RecordFileWrite(f_, b, Record(16, 1).data(), 16);
  RecordFileWrite(f_, c, Record(16, 1).data(), 16);
  EXPECT_EQ(f_.error, 0);
}

TEST_F(RecordFileTest, RecordsSurviveReopenInEveryMode) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.name);
    Create(32, m.cacheOn, m.writeThrough);
    for (int i = 1; i <= 20; ++i) AddFilled(static_cast<std::uint8_t>(i));
    // The order 7, 3 leaves 3 as the head of the chain, which must still be so after the reopen.
    RecordFileFree(f_, 7);
    RecordFileFree(f_, 3);
    RecordFileWrite(f_, 12, Record(32, 0xEE).data(), 32);
    RecordFileFlush(f_);
    ASSERT_EQ(f_.error, 0);
    Reopen(m.cacheOn, m.writeThrough);
    ASSERT_EQ(f_.error, 0);
    EXPECT_EQ(f_.recordCount, 21);
    EXPECT_EQ(f_.header.freeHead, 3);
    EXPECT_EQ(f_.header.freeCount, 2);
    Bytes got(32);
    EXPECT_EQ(RecordFileRead(f_, 12, got.data(), 32), 32);
    EXPECT_EQ(got, Record(32, 0xEE));
    EXPECT_EQ(RecordFileRead(f_, 20, got.data(), 32), 32);
    EXPECT_EQ(got, Record(32, 20));
    EXPECT_EQ(RecordFileRead(f_, 21, got.data(), 32), 0);  // past the end: nothing, no error
    EXPECT_EQ(f_.error, 0);
    std::int32_t n;
    RecordFileAllocate(f_, n);
    EXPECT_EQ(n, 3);
    RecordFileAllocate(f_, n);
    EXPECT_EQ(n, 7);
    RecordFileWrite(f_, 3, got.data(), 32);
    RecordFileWrite(f_, 7, got.data(), 32);
    RecordFileFlush(f_);
    RecordFileClose(f_);
  }
}

TEST_F(RecordFileTest, WriteBackFileClosedWithoutFlushEndsTheProgram) {
  Create(16, true, false);
  AddFilled(1);
  try {
    // The added record exists in the cache alone, so the close raises 253 rather than lose it
    // silently. An error already in the state prevents this, which TearDown relies on.
    RecordFileClose(f_);
    FAIL() << "no run-time error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 253);
  }
  Create(16, true, false);
  AddFilled(1);
  EXPECT_EQ(std::filesystem::file_size(Path()), 16u);  // still only in the cache
  RecordFileFlush(f_);
  EXPECT_EQ(std::filesystem::file_size(Path()), 32u);
  EXPECT_NO_THROW(RecordFileClose(f_));
}

TEST_F(RecordFileTest, ShortlyWrittenCachedRecordDeliversItsValidBytes) {
  Create(16, true, false);
  AddFilled(7);
  // The cached record now has 4 valid bytes, no longer the 16 of the add, so a read for 16 returns
  // 4.
  RecordFileWrite(f_, 1, "\x01\x02\x03\x04", 4);
  Bytes got(16, 0);
  EXPECT_EQ(RecordFileRead(f_, 1, got.data(), 16), 4);
  RecordFileFlush(f_);
}

TEST_F(RecordFileTest, ReadBeyondTheRecordSizeIsStickyError) {
  Create(16);
  AddFilled(1);
  Bytes got(17);
  // 17 bytes do not fit a record of 16. The error stays in the state: the proper read that follows
  // returns 0, and the add leaves the count at the header plus one record.
  EXPECT_EQ(RecordFileRead(f_, 1, got.data(), 17), 0);
  EXPECT_EQ(f_.error, rfShortRecord);
  EXPECT_EQ(RecordFileRead(f_, 1, got.data(), 16), 0);
  std::int32_t n = 0;
  RecordFileAdd(f_, n, got.data(), 16);
  EXPECT_EQ(f_.recordCount, 2);
}

TEST_F(RecordFileTest, FreeingOutsideTheFileOrTwiceLeavesTheChainAlone) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> frees;  // the last one is refused
  };
  // With records 1 to 5, number 6 is the first past the end. The second 3 meets itself at the head
  // of the chain; in 2, 4, 2 the chain is 4 -> 2, so the repeated 2 is found by following the
  // links.
  const Case cases[] = {
      {"record 0, the header", {0}},
      {"negative", {-1}},
      {"past the end", {6}},
      {"twice in a row", {3, 3}},
      {"twice through the chain", {2, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Create(16, true, false);
    for (int i = 1; i <= 5; ++i) AddFilled(static_cast<std::uint8_t>(i));
    RecordFileFlush(f_);
    for (std::size_t i = 0; i + 1 < c.frees.size(); ++i) RecordFileFree(f_, c.frees[i]);
    ASSERT_EQ(f_.error, 0);
    TRecordFileHeader before = f_.header;
    EXPECT_FALSE(RecordFileCanFree(f_, c.frees.back()));
    // Cleared so that the code seen next comes from RecordFileFree itself and not from the query
    // before it.
    f_.error = 0;
    RecordFileFree(f_, c.frees.back());
    EXPECT_EQ(f_.error, rfBadRecordNumber);
    EXPECT_EQ(f_.header, before);
    RecordFileClose(f_);
  }
}

TEST_F(RecordFileTest, FreeChainOfAReopenedFileIsChecked) {
  Create(16);
  for (int i = 1; i <= 5; ++i) AddFilled(1);
  RecordFileFree(f_, 2);
  RecordFileFree(f_, 4);
  Reopen();
  RecordFileFree(f_, 2);  // freed before the reopen
  EXPECT_EQ(f_.error, rfBadRecordNumber);
  // A chain that loops: record 4 -> 2 -> 4.
  Reopen();
  // The bytes are a little-endian link to 4. Record 5 is not in the loop, so a search without a
  // limit would never end; an error is expected instead.
  RecordFileWrite(f_, 2, "\x04\x00\x00\x00", 4);
  RecordFileFree(f_, 5);
  EXPECT_EQ(f_.error, rfBadRecordNumber);
}

TEST_F(RecordFileTest, DamagedHeaderIsAClearError) {
  struct Case {
    const char* name;
    std::size_t at;
    Bytes bytes;
    std::uint16_t error;
  };
  // Offset 0 holds the free head and offset 8 the record size. With 4 records, 50 lies past the
  // end, and 0 would hand out the header itself as a free record.
  const Case cases[] = {
      {"record size zero", 8, {0, 0}, rfBadHeader},
      {"record size below ten", 8, {9, 0}, rfBadHeader},
      {"record size 65535", 8, {0xFF, 0xFF}, rfBadHeader},
      {"free head past the end", 0, {50, 0, 0, 0}, rfBadHeader},
      {"free head the header", 0, {0, 0, 0, 0}, rfBadHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Create(16);
    for (int i = 1; i <= 3; ++i) AddFilled(1);
    RecordFileClose(f_);
    Patch(Path(), c.at, c.bytes);
    RecordFileOpen(f_, Path(), TRawFile::kReadWrite, true, false);
    EXPECT_EQ(f_.error, c.error);
    RecordFileClose(f_);
  }
  std::ofstream(Path(), std::ios::binary | std::ios::trunc) << "short";
  RecordFileOpen(f_, Path(), TRawFile::kReadWrite, false, false);
  EXPECT_EQ(f_.error, rfShortRecord);
  RecordFileClose(f_);
  RecordFileOpen(f_, (dir() / "MISSING.DAT").string(), TRawFile::kRead, false, false);
  EXPECT_EQ(f_.error, rfIOError);
}

TEST_F(RecordFileTest, NameIsFoundWithoutRegardToCase) {
  Create(16);
  AddFilled(3);
  RecordFileClose(f_);
  // R.DAT has to be found as r.dat even where the file system tells the two apart.
  RecordFileOpen(f_, (dir() / "r.dat").string(), TRawFile::kRead, false, false);
  EXPECT_EQ(f_.error, 0);
  EXPECT_EQ(f_.recordCount, 2);
}

TEST_F(RecordFileTest, RecordAddedAndFreedBeforeAFlushStaysCounted) {
  // Only the 4-byte link of the last record is written; the record count
  // read back from the file size must still include it.
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.name);
    Create(16, m.cacheOn, m.writeThrough);
    AddFilled(1);
    std::int32_t n;
    // Record 2 gets no contents, just its link. With that the data ends at 32 + 4 = 36 bytes, and
    // 36 / 16 rounded down would lose the record and leave the free head pointing past the end.
    RecordFileAllocate(f_, n);
    RecordFileFree(f_, n);
    RecordFileFlush(f_);
    Reopen(m.cacheOn, m.writeThrough);
    ASSERT_EQ(f_.error, 0);
    EXPECT_EQ(f_.recordCount, 3);
    RecordFileAllocate(f_, n);
    EXPECT_EQ(n, 2);
    std::int32_t fresh;
    RecordFileAllocate(f_, fresh);
    EXPECT_EQ(fresh, 3);
    RecordFileWrite(f_, n, Record(16, 2).data(), 16);
    RecordFileWrite(f_, fresh, Record(16, 3).data(), 16);
    RecordFileFlush(f_);
    RecordFileClose(f_);
  }
}

TEST_F(RecordFileTest, FailedFlushLeavesTheFileAsItWas) {
  Create(16, true, false);
  for (int i = 1; i <= 8; ++i) AddFilled(static_cast<std::uint8_t>(i));
  RecordFileFlush(f_);
  RecordFileClose(f_);
  const Bytes before = FileBytes(Path());
  // Fail the Nth write point and every later one, N = 1, 2, ... until the
  // flush gets through.
  for (std::int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    RecordFileOpen(f_, Path(), TRawFile::kReadWrite, true, false);
    for (int i = 1; i <= 8; ++i) RecordFileWrite(f_, i, Record(16, 0xA0).data(), 16);
    AddFilled(0xB0);
    TFaultPlan plan;
    // Writes after the chosen point fail too, as if the program had stopped there. The plan is
    // cleared before closing and recovery, which must work normally.
    plan.failAt = n;
    plan.failAfter = true;
    SetFaultPlan(plan);
    RecordFileFlush(f_);
    ClearFaultPlan();
    bool ok = f_.error == 0;
    RecordFileClose(f_);
    ASSERT_EQ(RecoverJournal(dir().string()), 0);
    Bytes now = FileBytes(Path());
    if (ok) {
      EXPECT_EQ(now.size(), 160u);
      EXPECT_EQ(Bytes(now.begin() + 16, now.begin() + 32), Record(16, 0xA0));
      break;
    }
    // After recovery the file must be the old or the new one, not a mixture. New means 160 bytes:
    // the header, 8 rewritten records and the added one at offset 144.
    if (now != before) {
      // Past the commit point the change is complete.
      ASSERT_EQ(now.size(), 160u);
      EXPECT_EQ(Bytes(now.begin() + 144, now.end()), Record(16, 0xB0));
    }
    // Start again from the old contents.
    std::ofstream(Path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
    ASSERT_LT(n, 100);
  }
}

// A changed record in the write-back cache that was never read survives the
// read-ahead of a neighbour: write 5, read 8, read 5, flush.
TEST_F(RecordFileTest, ReadAheadKeepsAChangedRecordThatWasNeverRead) {
  Create(16);
  for (int i = 1; i <= 10; ++i) AddFilled(static_cast<std::uint8_t>(i));
  // The reopen starts with an empty cache, so record 5 is written without having been read.
  // Reading 8 may load its neighbours from the file, where 5 is still old, and that must not
  // replace the changed copy. In the file record 5 starts at 5 * 16 = 80.
  Reopen(true, false);
  RecordFileWrite(f_, 5, Record(16, 0xE5).data(), 16);
  Bytes got(16);
  ASSERT_EQ(RecordFileRead(f_, 8, got.data(), 16), 16);
  EXPECT_EQ(got, Record(16, 8));
  ASSERT_EQ(RecordFileRead(f_, 5, got.data(), 16), 16);
  EXPECT_EQ(got, Record(16, 0xE5));
  RecordFileFlush(f_);
  ASSERT_EQ(f_.error, 0);
  const Bytes bytes = FileBytes(Path());
  EXPECT_EQ(Bytes(bytes.begin() + 80, bytes.begin() + 96), Record(16, 0xE5));
}

// Random writes (mostly of records never read), reads of their neighbours,
// adds, frees, flushes and reopens in every mode, against a map of what each
// record must hold. The read-ahead groups span many records, so reads land
// next to unflushed writes all the time.
TEST_F(RecordFileTest, MatchesAModelInEveryMode) {
  constexpr std::uint16_t kSize = 40;
  for (const Mode& m : kModes) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(m.name) + " seed " + std::to_string(seed));
      std::mt19937 rng(seed);
      auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      Create(kSize);
      std::map<std::int32_t, Bytes> model;  // live records
      for (int i = 1; i <= 900; ++i) model[AddFilled(static_cast<std::uint8_t>(i))] = Record(kSize, static_cast<std::uint8_t>(i));
      Reopen(m.cacheOn, m.writeThrough);
      // Picks a random live record. The map must not be empty, which holds because records are
      // freed only while more than 100 are live.
      auto live = [&] {
        auto it = model.begin();
        std::advance(it, roll(0, static_cast<int>(model.size()) - 1));
        return it;
      };
      for (int step = 0; step < 3000; ++step) {
        const int op = roll(0, 99);
        if (op < 40) {
          Bytes r = Record(kSize, static_cast<std::uint8_t>(roll(0, 255)));
          // The step number makes writes that follow closely on each other differ, so a stale copy
          // shows up.
          r[0] = static_cast<std::uint8_t>(step);
          auto it = live();
          RecordFileWrite(f_, it->first, r.data(), kSize);
          it->second = r;
        } else if (op < 85) {
          // A neighbour of a live record, or the record itself.
          auto it = live();
          // Clamping keeps the number off the header and inside the file. A freed neighbour is
          // absent from the map and has no contents to compare, so the live record is read
          // instead.
          std::int32_t n = std::clamp(it->first + roll(-3, 3), 1, f_.recordCount - 1);
          auto found = model.find(n);
          if (found == model.end()) n = it->first, found = it;
          Bytes got(kSize);
          ASSERT_EQ(RecordFileRead(f_, n, got.data(), kSize), kSize) << "step " << step;
          ASSERT_EQ(got, found->second) << "record " << n << " step " << step;
        } else if (op < 90) {
          Bytes r = Record(kSize, static_cast<std::uint8_t>(roll(0, 255)));
          std::int32_t n = -1;
          RecordFileAdd(f_, n, r.data(), kSize);
          // The add may reuse a freed number; its old entry was erased, so the map gets a fresh
          // one.
          model[n] = r;
        } else if (op < 95) {
          if (model.size() > 100) {
            auto it = live();
            RecordFileFree(f_, it->first);
            model.erase(it);
          }
        } else if (op < 99) {
          RecordFileFlush(f_);
        } else {
          // In write-back mode closing with changes pending would be a fatal error.
          RecordFileFlush(f_);
          Reopen(m.cacheOn, m.writeThrough);
        }
        ASSERT_EQ(f_.error, 0) << "step " << step;
      }
      RecordFileFlush(f_);
      // Opened without a cache, so the final comparison sees what is really in the file.
      Reopen();
      for (const auto& [n, bytes] : model) {
        Bytes got(kSize);
        ASSERT_EQ(RecordFileRead(f_, n, got.data(), kSize), kSize);
        ASSERT_EQ(got, bytes) << "record " << n << " on the disk";
      }
      RecordFileClose(f_);
    }
  }
}

}  // namespace
}  // namespace kt
