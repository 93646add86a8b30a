// A reader of a journaled folder: whatever write point a writer stopped at
// (frames of a live log, a journal of replacements, a torn frame), within a
// read session it reads what a recovery would leave, and it writes nothing.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/journal.h"
#include "platform/raw_file.h"
#include "platform/stream.h"
#include "tests/support/stopped_child.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Every file of the folder: bytes and time of change, the folder's time too.
struct TEntry {
  std::string bytes;
  fs::file_time_type changed;
  bool operator==(const TEntry&) const = default;
};
std::map<std::string, TEntry> FolderState(const fs::path& dir) {
  std::map<std::string, TEntry> state;
  state["."] = {"", fs::last_write_time(dir)};
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    state[fs::relative(entry.path(), dir).string()] = {std::move(bytes),
                                                       fs::last_write_time(entry.path())};
  }
  return state;
}

// The files' contents as read through raw files; streams (roster and
// lineup files, the schedule) read the same.
std::map<std::string, std::string> ReadFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"A.DAT", "B.DAT", "C.TXT"}) {
    TRawFile f;
    if (f.Open((dir / name).string(), TRawFile::kRead) != 0) continue;
    std::string bytes(static_cast<std::size_t>(f.Size()), '\0');
    bytes.resize(static_cast<std::size_t>(f.ReadAt(0, bytes.data(), bytes.size())));
    TBufStream stream(dir / name, FileMode::Read, 16);
    EXPECT_EQ(stream.GetSize(), static_cast<std::int64_t>(bytes.size())) << name;
    EXPECT_EQ(stream.ReadBytes(bytes.size()), bytes) << name;
    EXPECT_TRUE(stream.Ok()) << name;
    files[name] = bytes;
  }
  return files;
}

class JournalReaderTest : public test::TempDirTest {
 protected:
  void TearDown() override {
    SetJournalReader(false);
    test::TempDirTest::TearDown();
  }
};

TEST_F(JournalReaderTest, ReadsWhatARecoveryLeavesAtEveryWritePointAndWritesNothing) {
  const fs::path run = dir() / "run";
  auto writer = [&run] {
    for (int g = 1; g <= 2; ++g) {  // two frames of the live log
      TFileTransaction txn(run.string());
      txn.WriteWhole((run / "A.DAT").string(), std::string(g == 1 ? 5000 : 7, 'a' + g));
      txn.WriteWhole((run / "B.DAT").string(), std::string(static_cast<std::size_t>(g), 'a' + g));
      if (txn.Commit() != 0) return false;
    }
    // A replacement with a page write: a journal of its own.
    std::ofstream(run / "C.NEW") << "replaced";
    TFileTransaction txn(run.string());
    txn.WriteWhole((run / "B.DAT").string(), "three");
    txn.ReplaceFile((run / "C.TXT").string(), (run / "C.NEW").string());
    return txn.Commit() == 0;
  };
  int journals = 0;
  bool finished = false;
  for (std::int64_t k = 1; k < 200 && !finished; ++k) {
    SCOPED_TRACE("stopped at write point " + std::to_string(k));
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "A.DAT") << "a";
    std::ofstream(run / "B.DAT") << "b";
    std::ofstream(run / "C.TXT") << "c";
    const int code = test::RunStoppedChild(k, writer);
    finished = code == 0;
    if (!finished) ASSERT_EQ(code, TFaultPlan::kStopExitCode);
    if (fs::exists(run / kJournalFileName)) ++journals;

    const auto before = FolderState(run);
    SetJournalReader(true);
    std::map<std::string, std::string> read;
    {
      TJournalReadSession session;
      ASSERT_EQ(RecoverJournal(run.string()), 0);
      EXPECT_EQ(session.Failure(), "");
      read = ReadFiles(run);
      // A reader commits nothing and checkpoints nothing.
      TFileTransaction txn(run.string());
      txn.WriteWhole((run / "A.DAT").string(), "reader");
      EXPECT_NE(txn.Commit(), 0);
      if (fs::exists(run / kJournalFileName)) EXPECT_NE(CheckpointJournal(run.string()), 0);
    }
    SetJournalReader(false);
    EXPECT_TRUE(FolderState(run) == before) << "the reader changed the folder";
    // A writer's recovery leaves what the reader read.
    ASSERT_EQ(RecoverJournal(run.string()), 0);
    EXPECT_FALSE(fs::exists(run / kJournalFileName));
    EXPECT_EQ(read, ReadFiles(run));
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(journals, 3);
}

// While a session holds a folder, a writer's commit waits for it.
TEST_F(JournalReaderTest, ASessionKeepsCommitsOutUntilItEnds) {
  const fs::path run = dir() / "run";
  fs::create_directories(run);
  std::ofstream(run / "A.DAT") << "a";
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();  // before the session: the child holds no lock of it
  if (pid == 0) {
    close(go[1]);
    pollfd p{go[0], POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, 60000) != 1 || read(go[0], &c, 1) != 1) _exit(2);
    TFileTransaction txn(run.string());
    txn.WriteWhole((run / "A.DAT").string(), "written");
    _exit(txn.Commit() == 0 ? 0 : 1);
  }
  close(go[0]);
  SetJournalReader(true);
  auto session = std::make_unique<TJournalReadSession>();
  ASSERT_EQ(RecoverJournal(run.string()), 0);
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  // The writer gets nowhere while the session lives...
  for (int i = 0; i < 20; ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0);
    usleep(10000);
  }
  EXPECT_EQ(ReadFiles(run)["A.DAT"], "a");
  // ...and commits once it ends.
  session.reset();
  SetJournalReader(false);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFiles(run)["A.DAT"], "written");
}

}  // namespace
}  // namespace kt
