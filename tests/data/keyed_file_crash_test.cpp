// Crash tests: a writer is stopped (a forked child ends at once, its last
// write torn in half) or fails at every write point of its flushes, and the
// reopened files must be whole: exactly the state before a flush or after it,
// the indexes sound and in step with the data file.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/keyed_file.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "tests/data/btree_check.h"
#include "tests/support/stopped_child.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A record: +0 id (i32), +4 generation (i32), +8 name (8 bytes, zero-
// terminated), +16 filler. Index 0: id, unique. Index 1: name, duplicates.
constexpr std::uint16_t kRecSize = 40;

class TCrashFile : public TKeyedFile {
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t) override {
    const auto* r = static_cast<const std::uint8_t*>(rec);
    if (indexNo == 0) std::memcpy(key, r, 4);
    if (indexNo == 1) std::memcpy(key, r + 8, 8);
    return indexNo == 0 || indexNo == 1;
  }
};

using State = std::map<std::int32_t, Bytes>;  // id -> record

Bytes MakeRecord(std::int32_t id, std::int32_t generation, std::mt19937& rng) {
  Bytes b(kRecSize, 0);
  StoreI32(b.data(), id);
  StoreI32(b.data() + 4, generation);
  std::uniform_int_distribution<int> letter(0, 3);
  for (int i = 0; i < 3; ++i) b[8 + i] = static_cast<std::uint8_t>("WXYZ"[letter(rng)]);
  for (int i = 16; i < kRecSize; ++i) b[i] = static_cast<std::uint8_t>(id * 7 + generation + i);
  return b;
}

void OpenCrashFile(TCrashFile& f, const fs::path& path, bool create) {
  f.Open(path.string(), kRecSize,
         create ? TRawFile::kCreate | TRawFile::kReadWrite : TRawFile::kReadWrite, true, false, 2);
  if (create) {
    TKeyDescriptor byId, byName;
    byId.fields.push_back({ktLongint, 0, 4});
    byName.fields.push_back({ktText, 0, 8});
    f.AddIndex(byId, 4, false);
    f.AddIndex(byName, 6, true);
  }
}

// One generation of changes: adds, rewrites and deletes, applied to the model
// and, when given, to the file. The choices depend only on the model.
bool ApplyGeneration(int generation, State& model, TCrashFile* f) {
  std::mt19937 rng(1000 + generation);
  bool ok = true;
  auto pickId = [&] {
    std::uniform_int_distribution<std::size_t> d(0, model.size() - 1);
    return std::next(model.begin(), static_cast<long>(d(rng)))->first;
  };
  for (int i = 0; i < 120; ++i) {
    int what = generation == 0 ? 0 : i % 4;
    if (what <= 1) {
      std::int32_t id = generation * 1000 + i;
      Bytes rec = MakeRecord(id, generation, rng);
      model[id] = rec;
      if (f) ok = f->Add(rec.data(), kRecSize) && ok;
    } else if (what == 2) {
      std::int32_t id = pickId();
      Bytes rec = model[id];
      StoreI32(rec.data() + 4, generation);
      rec[20] = static_cast<std::uint8_t>(generation);
      model[id] = rec;
      if (f) {
        Bytes key(4), old(kRecSize);
        StoreI32(key.data(), id);
        std::int32_t recNo = 0;
        ok = f->Find(0, key.data(), recNo, old.data(), kRecSize) == TKeyedFile::kfFound &&
             f->Update(recNo, rec.data(), kRecSize) && ok;
      }
    } else {
      std::int32_t id = pickId();
      Bytes rec = model[id];
      model.erase(id);
      if (f) {
        Bytes key(4), old(kRecSize);
        StoreI32(key.data(), id);
        std::int32_t recNo = 0;
        ok = f->Find(0, key.data(), recNo, old.data(), kRecSize) == TKeyedFile::kfFound &&
             f->Delete(recNo, rec.data(), kRecSize) && ok;
      }
    }
  }
  return ok;
}

// Reads the file back and checks it through and through; "" when it is whole,
// with the state found in `out`.
std::string ReadWhole(const fs::path& path, State& out) {
  out.clear();
  std::size_t records = 0;
  {
    TCrashFile f;
    OpenCrashFile(f, path, false);
    if (f.Status() != 0) return "open: status " + std::to_string(f.Status());
    if (!f.HasIndex(0) || !f.HasIndex(1)) return "an index is missing";
    Bytes key(4, 0), rec(kRecSize);
    StoreI32(key.data(), INT32_MIN);
    std::int32_t recNo = 0;
    std::uint8_t code = f.FindFrom(0, key.data(), recNo, rec.data(), kRecSize);
    while (code == TKeyedFile::kfFollowing || code == TKeyedFile::kfFound) {
      if (LoadI32(key.data()) != LoadI32(rec.data())) return "index 0 names another record";
      if (!out.emplace(LoadI32(rec.data()), rec).second) return "id twice";
      code = f.Next(0, key.data(), recNo, rec.data(), kRecSize);
    }
    if (code != TKeyedFile::kfNoMore) return "walk of index 0 ended with " + std::to_string(code);
    // Index 1 holds the same records, each under its own name.
    std::multiset<std::int32_t> byName;
    Bytes name(8, 0);
    code = f.FindFrom(1, name.data(), recNo, rec.data(), kRecSize);
    while (code == TKeyedFile::kfFollowing || code == TKeyedFile::kfFound) {
      if (std::memcmp(name.data(), rec.data() + 8, 8) != 0) return "index 1 names another record";
      byName.insert(LoadI32(rec.data()));
      code = f.Next(1, name.data(), recNo, rec.data(), kRecSize);
    }
    std::multiset<std::int32_t> ids;
    for (const auto& [id, r] : out) ids.insert(id);
    if (byName != ids) return "index 1 and index 0 differ";
    records = out.size();
    f.Done();
  }
  for (const char* ext : {".I00", ".I01"}) {
    TIndexFileState x;
    BTreeOpen(x, fs::path(path).replace_extension(ext).string(), TRawFile::kRead, false);
    std::string problem;
    if (x.file.error) {
      problem = "open error " + std::to_string(x.file.error);
    } else {
      test::BTreeChecker checker(x);
      problem = checker.Check();
      if (problem.empty() && checker.Entries() != records)
        problem = "holds " + std::to_string(checker.Entries()) + " entries";
    }
    BTreeFree(x);
    if (!problem.empty()) return std::string(ext) + ": " + problem;
  }
  // Every data record is live or on the free chain.
  TRecordFileState d;
  RecordFileOpen(d, path.string(), TRawFile::kRead, false, false);
  std::string problem;
  if (d.error || static_cast<std::size_t>(d.recordCount - 1 - d.header.freeCount) != records)
    problem = "data file: " + std::to_string(d.recordCount) + " records, " +
              std::to_string(d.header.freeCount) + " free, " + std::to_string(records) + " live";
  std::int32_t n = d.header.freeHead, steps = 0;
  while (problem.empty() && n != -1) {
    std::uint8_t link[4];
    if (n < 1 || n >= d.recordCount || ++steps > d.header.freeCount ||
        RecordFileRead(d, n, link, 4) != 4)
      problem = "data file: bad free chain";
    else
      n = LoadI32(link);
  }
  if (problem.empty() && steps != d.header.freeCount) problem = "data file: short free chain";
  RecordFileClose(d);
  return problem;
}

int MatchState(const State& found, const std::vector<State>& states) {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (found == states[i]) return static_cast<int>(i);
  }
  return -1;
}

void CopyFiles(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

using test::RunStoppedChild;

class KeyedFileCrashTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    base_ = dir() / "base";
    fs::create_directories(base_);
    states_.resize(3);
    ApplyGeneration(0, states_[0], nullptr);
    states_[1] = states_[0];
    ApplyGeneration(1, states_[1], nullptr);
    states_[2] = states_[1];
    ApplyGeneration(2, states_[2], nullptr);
    TCrashFile f;
    OpenCrashFile(f, base_ / "CRASH.DAT", true);
    State scratch;
    ASSERT_TRUE(ApplyGeneration(0, scratch, &f));
    f.Close();
    ASSERT_EQ(f.Status(), 0);
    f.Done();
  }

  // Two flushes: generation 1, then generation 2.
  static bool Writer(const fs::path& path) {
    State model;
    ApplyGeneration(0, model, nullptr);
    TCrashFile f;
    OpenCrashFile(f, path, false);
    bool ok = f.Status() == 0;
    for (int g = 1; g <= 2 && ok; ++g) {
      ok = ApplyGeneration(g, model, &f);
      f.Close();
      ok = ok && f.Status() == 0;
    }
    if (ok) f.Done();
    return ok;
  }

  fs::path base_;
  std::vector<State> states_;
};

TEST_F(KeyedFileCrashTest, WriterStoppedAtEveryWritePointLeavesWholeFiles) {
  const fs::path run = dir() / "run";
  CopyFiles(base_, run);
  ClearFaultPlan();
  ASSERT_TRUE(Writer(run / "CRASH.DAT"));
  const std::int64_t points = WritePointCount();
  ASSERT_GT(points, 10);
  {
    State found;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", found), "");
    ASSERT_EQ(MatchState(found, states_), 2);
  }
  std::set<int> seen;
  for (std::int64_t k = 1; k <= points + 1; ++k) {
    SCOPED_TRACE("stopped at write point " + std::to_string(k) + " of " + std::to_string(points));
    CopyFiles(base_, run);
    int rc = RunStoppedChild(k, [&] { return Writer(run / "CRASH.DAT"); });
    ASSERT_EQ(rc, k <= points ? TFaultPlan::kStopExitCode : 0);
    State found;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", found), "");
    int state = MatchState(found, states_);
    ASSERT_GE(state, 0) << "a state that no flush left";
    seen.insert(state);
    EXPECT_FALSE(fs::exists(run / kJournalFileName));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(KeyedFileCrashTest, FailedWritesLeaveTheStateBeforeOrAfterTheFlush) {
  const fs::path run = dir() / "run";
  for (std::int64_t n = 1;; ++n) {
    SCOPED_TRACE("failing from write point " + std::to_string(n));
    CopyFiles(base_, run);
    State model = states_[0];
    TCrashFile f;
    OpenCrashFile(f, run / "CRASH.DAT", false);
    ASSERT_TRUE(ApplyGeneration(1, model, &f));
    TFaultPlan plan;
    plan.failAt = n;
    plan.failAfter = true;
    SetFaultPlan(plan);
    f.Close();
    std::int64_t used = WritePointCount();
    ClearFaultPlan();
    bool ok = f.Status() == 0;
    f.Done();
    State found;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", found), "");
    int state = MatchState(found, states_);
    if (ok && n > used) {
      EXPECT_EQ(state, 1);
      break;
    }
    EXPECT_TRUE(state == 0 || state == 1) << state;
    ASSERT_LT(n, 500);
  }
}

// Two keyed files and a file replaced whole, committed as one.
TEST_F(KeyedFileCrashTest, GroupCommitLandsAllOrNothing) {
  fs::copy_file(base_ / "CRASH.DAT", base_ / "OTHER.DAT");
  fs::copy_file(base_ / "CRASH.I00", base_ / "OTHER.I00");
  fs::copy_file(base_ / "CRASH.I01", base_ / "OTHER.I01");
  std::ofstream(base_ / "GEN.TXT") << "0";
  const fs::path run = dir() / "run";

  auto writer = [&run] {
    State a, b;
    ApplyGeneration(0, a, nullptr);
    b = a;
    TCrashFile fa, fb;
    OpenCrashFile(fa, run / "CRASH.DAT", false);
    OpenCrashFile(fb, run / "OTHER.DAT", false);
    bool ok = fa.Status() == 0 && fb.Status() == 0;
    for (int g = 1; g <= 2 && ok; ++g) {
      ok = ApplyGeneration(g, a, &fa) && ApplyGeneration(g, b, &fb);
      std::ofstream(run / "GEN.NEW") << g;
      TFileTransaction txn(run.string());
      ok = ok && fa.FlushInto(txn) && fb.FlushInto(txn);
      txn.ReplaceFile((run / "GEN.TXT").string(), (run / "GEN.NEW").string());
      ok = ok && txn.Commit() == 0;
    }
    if (ok) {
      fa.Done();
      fb.Done();
    }
    return ok;
  };

  CopyFiles(base_, run);
  ClearFaultPlan();
  ASSERT_TRUE(writer());
  const std::int64_t points = WritePointCount();
  std::set<int> seen;
  for (std::int64_t k = 1; k <= points + 1; ++k) {
    SCOPED_TRACE("stopped at write point " + std::to_string(k) + " of " + std::to_string(points));
    CopyFiles(base_, run);
    ASSERT_EQ(RunStoppedChild(k, writer), k <= points ? TFaultPlan::kStopExitCode : 0);
    State a, b;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", a), "");  // recovers the folder
    ASSERT_EQ(ReadWhole(run / "OTHER.DAT", b), "");
    int gen = -1;
    std::ifstream(run / "GEN.TXT") >> gen;
    ASSERT_EQ(MatchState(a, states_), gen);
    ASSERT_EQ(MatchState(b, states_), gen);
    seen.insert(gen);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(KeyedFileCrashTest, ExplicitRecoveryCompletesADurableCommit) {
  const fs::path run = dir() / "run";
  CopyFiles(base_, run);
  // Stop right after the journal is on the disk: at the first write in place.
  std::int64_t stopAt = 0;
  {
    ClearFaultPlan();
    TCrashFile f;
    OpenCrashFile(f, run / "CRASH.DAT", false);
    State model = states_[0];
    ApplyGeneration(1, model, &f);
    TFileTransaction txn(run.string());
    ASSERT_TRUE(f.FlushInto(txn));
    std::int64_t before = WritePointCount();
    ASSERT_EQ(txn.Commit(), 0);
    // create, write, sync of the journal and the folder flush come first
    stopAt = before + 5;
    f.Done();
    // Forget this process's live log: the child's new journal can take the
    // same inode, size and checksum and would pass for it.
    ASSERT_EQ(CheckpointJournal(run.string()), 0);
  }
  CopyFiles(base_, run);
  ASSERT_EQ(RunStoppedChild(stopAt, [&] {
              TCrashFile f;
              OpenCrashFile(f, run / "CRASH.DAT", false);
              State model = states_[0];
              ApplyGeneration(1, model, &f);
              f.Close();
              return true;
            }),
            TFaultPlan::kStopExitCode);
  ASSERT_TRUE(fs::exists(run / kJournalFileName));
  EXPECT_EQ(RecoverJournal(run.string()), 0);
  EXPECT_FALSE(fs::exists(run / kJournalFileName));
  TRecordFileState d;  // read without the keyed file, which would recover too
  RecordFileOpen(d, (run / "CRASH.DAT").string(), TRawFile::kRead, false, false);
  EXPECT_GT(d.recordCount - 1 - d.header.freeCount, static_cast<std::int32_t>(states_[0].size()));
  RecordFileClose(d);
  State found;
  ASSERT_EQ(ReadWhole(run / "CRASH.DAT", found), "");
  EXPECT_EQ(MatchState(found, states_), 1);
}

TEST_F(KeyedFileCrashTest, DamagedJournalIsDropped) {
  const fs::path run = dir() / "run";
  CopyFiles(base_, run);
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {{"empty", ""},
                        {"header only", std::string("KTJRNL01\x01\0\0\0\0\0\0\0", 16)},
                        {"garbage", std::string(300, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(run / kJournalFileName, std::ios::binary) << c.contents;
    EXPECT_EQ(RecoverJournal(run.string()), 0);
    EXPECT_FALSE(fs::exists(run / kJournalFileName));
    State found;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", found), "");
    EXPECT_EQ(MatchState(found, states_), 0);
  }
}

// A commit stopped by a full disk past its durable point keeps its journal;
// recovery completes it from the staged file, and fails (keeping the
// journal) when the staged file is gone instead of counting it as done.
TEST_F(KeyedFileCrashTest, RecoveryNeedsTheStagedFileOfADurableCommit) {
  const fs::path run = dir() / "run";
  fs::create_directories(run);
  auto read = [](const fs::path& p) {
    std::string s;
    std::ifstream(p) >> s;
    return s;
  };
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "staged file lost" : "staged file kept");
    bool found = false;
    for (std::int64_t n = 1; n < 20 && !found; ++n) {
      std::ofstream(run / "TARGET.TXT", std::ios::trunc) << "old";
      std::ofstream(run / "NEW.TXT", std::ios::trunc) << "new";
      TFileTransaction txn(run.string());
      txn.ReplaceFile((run / "TARGET.TXT").string(), (run / "NEW.TXT").string());
      SetFaultPlan(TFaultPlan{n, true, 0, {}});
      const std::uint16_t code = txn.Commit();
      ClearFaultPlan();
      if (code == 0 || !txn.Durable()) {
        ASSERT_EQ(RecoverJournal(run.string()), 0);
        continue;
      }
      found = true;
      ASSERT_TRUE(fs::exists(run / kJournalFileName));
      if (lost) fs::remove(run / "NEW.TXT");
      EXPECT_EQ(RecoverJournal(run.string()) != 0, lost);
      EXPECT_EQ(fs::exists(run / kJournalFileName), lost);
      EXPECT_EQ(read(run / "TARGET.TXT"), lost ? "old" : "new");
      fs::remove(run / kJournalFileName);
    }
    EXPECT_TRUE(found);
  }
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Commits of page writes are frames appended to one live log, written in
// place and flushed at a checkpoint. A writer stopped at any write point of
// three such commits to two files and the checkpoint leaves both files at
// the same generation once the folder is recovered; finished, at the last.
TEST_F(KeyedFileCrashTest, AppendedFramesLandInOrderAndTogether) {
  const fs::path run = dir() / "log";
  auto writer = [&run] {
    for (int g = 1; g <= 3; ++g) {
      TFileTransaction txn(run.string());
      // Generation g as text, longer or shorter than before.
      txn.WriteWhole((run / "A.DAT").string(), std::string(static_cast<std::size_t>(g % 2 ? 5000 : 3), 'a' + g));
      txn.WriteWhole((run / "B.DAT").string(), std::string(static_cast<std::size_t>(g), 'a' + g));
      if (txn.Commit() != 0) return false;
    }
    return CheckpointJournal(run.string()) == 0 && !fs::exists(run / kJournalFileName);
  };
  auto generation = [&run]() {
    const std::string a = ReadText(run / "A.DAT"), b = ReadText(run / "B.DAT");
    if (a == "a" && b == "a") return 0;
    for (int g = 1; g <= 3; ++g) {
      if (a == std::string(static_cast<std::size_t>(g % 2 ? 5000 : 3), 'a' + g) &&
          b == std::string(static_cast<std::size_t>(g), 'a' + g))
        return g;
    }
    return -1;
  };
  std::set<int> seen;
  for (std::int64_t k = 1; k < 200; ++k) {
    SCOPED_TRACE("stopped at write point " + std::to_string(k));
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "A.DAT") << "a";
    std::ofstream(run / "B.DAT") << "a";
    const int code = RunStoppedChild(k, writer);
    ASSERT_EQ(RecoverJournal(run.string()), 0);
    EXPECT_FALSE(fs::exists(run / kJournalFileName));
    const int g = generation();
    ASSERT_GE(g, 0);
    seen.insert(g);
    if (code == 0) {
      EXPECT_EQ(g, 3);
      break;
    }
    ASSERT_EQ(code, TFaultPlan::kStopExitCode);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// The live log stays open between commits. A journal put in its place
// meanwhile (the same bytes in another file) is the one the next frame must
// reach: a writer that then stops leaves both frames on the disk.
TEST_F(KeyedFileCrashTest, NextFrameGoesToTheJournalNowInPlace) {
  const fs::path run = dir() / "kept";
  fs::create_directories(run);
  std::ofstream(run / "A.DAT") << "a";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto commit = [&](const char* text) {
      TFileTransaction txn(run.string());
      txn.WriteWhole((run / "A.DAT").string(), text);
      return txn.Commit() == 0;
    };
    bool ok = commit("one");
    std::error_code ec;
    fs::copy_file(run / kJournalFileName, run / "copy", ec);
    fs::rename(run / "copy", run / kJournalFileName, ec);
    ok = ok && !ec && commit("two");
    _exit(ok ? 0 : 1);  // no exit handlers: the live log stays as a crash leaves it
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ofstream(run / "A.DAT") << "zzz";  // in-place writes lost with the crash
  ASSERT_EQ(RecoverJournal(run.string()), 0);
  EXPECT_EQ(ReadText(run / "A.DAT"), "two");
}

// A file replaced whole outside a transaction after a log frame wrote it:
// the frame is never replayed over the new file, whatever point the writer
// stopped at (a writer that ends leaves its log behind as well).
TEST_F(KeyedFileCrashTest, ReplacedFileIsNeverOverwrittenByAnOlderFrame) {
  const fs::path run = dir() / "replace";
  auto writer = [&run] {
    TFileTransaction txn(run.string());
    txn.WriteWhole((run / "F.DAT").string(), "frame");
    if (txn.Commit() != 0) return false;
    return !ReplaceFileAtomically(run / "F.DAT", "whole new");
  };
  bool finished = false;
  for (std::int64_t k = 1; k < 100 && !finished; ++k) {
    SCOPED_TRACE("stopped at write point " + std::to_string(k));
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "F.DAT") << "old";
    const int code = RunStoppedChild(k, writer);
    finished = code == 0;
    ASSERT_EQ(RecoverJournal(run.string()), 0);
    const std::string found = ReadText(run / "F.DAT");
    if (finished) {
      EXPECT_EQ(found, "whole new");
    } else {
      EXPECT_TRUE(found == "old" || found == "frame" || found == "whole new") << found;
    }
  }
  EXPECT_TRUE(finished);
}

// With the record caches held to their smallest, clean records are let go
// between operations while changed ones wait for their flush: generations
// of adds, rewrites and deletes land as the model says.
TEST_F(KeyedFileCrashTest, SmallRecordCachesKeepEveryChange) {
  const fs::path run = dir() / "small";
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "small caches" : "default caches");
    CopyFiles(base_, run);
    TCrashFile f;
    OpenCrashFile(f, run / "CRASH.DAT", false);
    if (small) f.SetCacheLimit(0);
    State model;
    ApplyGeneration(0, model, nullptr);
    for (int g = 1; g <= 2; ++g) {
      ASSERT_TRUE(ApplyGeneration(g, model, &f));
      f.Close();
      ASSERT_EQ(f.Status(), 0);
    }
    // Every record read back through the index.
    Bytes key(4), rec(kRecSize);
    std::int32_t recNo = 0;
    StoreI32(key.data(), INT32_MIN);
    std::size_t found = 0;
    for (std::uint8_t code = f.FindFrom(0, key.data(), recNo, rec.data(), kRecSize);
         code == TKeyedFile::kfFollowing || code == TKeyedFile::kfFound;
         code = f.Next(0, key.data(), recNo, rec.data(), kRecSize)) {
      ASSERT_EQ(model.at(LoadI32(rec.data())), rec);
      ++found;
    }
    EXPECT_EQ(found, model.size());
    f.Done();
    State onDisk;
    ASSERT_EQ(ReadWhole(run / "CRASH.DAT", onDisk), "");
    EXPECT_EQ(onDisk, model);
  }
}

}  // namespace
}  // namespace kt
