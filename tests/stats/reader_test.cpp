// The readers beside a writer: ktreport, which reads the season as the
// statistics program does, changes no byte of a folder that holds the league
// program's live log or a journal left by a crash (nor of a read-only one),
// and prints the committed state; a report reads one committed state while
// games are committed beside it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/selection.h"
#include "platform/journal.h"
#include "platform/profile.h"
#include "platform/qt/application.h"
#include "stats/stat_report_window.h"
#include "stats/stats_main_window.h"
#include "stats/model/team_totals.h"
#include "stats/stats_units.h"
#include "tests/framework/framework_test_util.h"
#include "tests/stats/played_season.h"
#include "tests/support/file_bytes.h"
#include "tools/ktreport/report_text.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Every file and folder below a root: its bytes (files) and its time of change.
struct TEntryState {
  std::string bytes;
  fs::file_time_type changed;
  bool operator==(const TEntryState&) const = default;
};
using TTreeState = std::map<std::string, TEntryState>;

TTreeState TreeState(const fs::path& root) {
  TTreeState state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    TEntryState& s = state[fs::relative(entry.path(), root).string()];
    s.changed = fs::last_write_time(entry.path());
    if (entry.is_regular_file()) s.bytes = test::ReadFileBytes(entry.path());
  }
  return state;
}

// What differs between two states, one name a line.
std::string Differences(const TTreeState& a, const TTreeState& b) {
  std::string out;
  for (const auto& [name, s] : a) {
    auto it = b.find(name);
    if (it == b.end()) out += name + " removed\n";
    else if (!(it->second == s)) out += name + " changed\n";
  }
  for (const auto& [name, s] : b)
    if (!a.count(name)) out += name + " added\n";
  return out;
}

struct TRun {
  int status = -1;
  std::string out, err;
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes the write permission from a folder and its files, or gives it back.
void SetWritable(const fs::path& folder, bool writable) {
  const fs::perms perms = writable ? fs::perms::owner_write
                                   : fs::perms::owner_write | fs::perms::group_write |
                                         fs::perms::others_write;
  const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
  std::error_code ec;
  fs::permissions(folder, perms, how, ec);
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) fs::permissions(entry.path(), perms, how, ec);
}

std::string ReadAll(const fs::path& path) {
  return fs::exists(path) ? test::ReadFileBytes(path) : std::string();
}

// The account a reader without the right to write runs as, when the test
// runs as root (whom no permission stops).
constexpr uid_t kOtherAccount = 65534;

// Runs ktreport with the test's settings (`otherAccount`: as an account that
// may not write the season, when the test is root); killed after a minute.
TRun RunKtreport(const fs::path& scratch, bool otherAccount = false) {
  const fs::path out = scratch / "ktreport.out", err = scratch / "ktreport.err";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (otherAccount && ::geteuid() == 0 &&
        (::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0))
      _exit(126);
    char* argv[] = {const_cast<char*>(KT_KTREPORT_EXE), nullptr};
    ::execv(KT_KTREPORT_EXE, argv);
    _exit(127);
  }
  TRun run;
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(5000);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// Every team line of a standings report as won, lost and the won and lost of
// its home and away games; none when the text has no such line.
struct TTeamLine {
  int won, lost, homeWon, homeLost, awayWon, awayLost;
  std::string line, team;
};
std::vector<TTeamLine> TeamLines(const std::string& text) {
  // name, W, L, Pct, GB, last ten, home, away
  const std::regex row(R"(\s(\d+)\s+(\d+)\s+\S+\s+\S+\s+\d+-\s*\d+\s+(\d+)-\s*(\d+)\s+(\d+)-\s*(\d+))");
  std::vector<TTeamLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                     std::stoi(m[5]), std::stoi(m[6]), line,
                     std::regex_replace(m.prefix().str(), std::regex(R"(^\s+|\s+$)"), "")});
  }
  return lines;
}

// Lines whose won-lost is not what their home and away games add up to.
std::string MixedLines(const std::string& text) {
  std::string mixed;
  for (const TTeamLine& t : TeamLines(text))
    if (t.won != t.homeWon + t.awayWon || t.lost != t.homeLost + t.awayLost)
      mixed += t.line + "\n";
  return mixed;
}

// A writer in a child process: the league program applying games.
class TWriter {
 public:
  ~TWriter() { Stop(); }
  // Starts `work` in the child; answers once it has called Ready() (or
  // ended), at most a minute later.
  bool Start(std::function<void(TWriter&)> work) {
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return false;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      ready_ = ready[1];
      hold_ = hold[0];
      SetJournalReader(false);
      work(*this);
      _exit(0);  // no exit handlers: a live log stays as a crash leaves it
    }
    ::close(ready[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    pollfd p{ready[0], POLLIN, 0};
    const bool ok = ::poll(&p, 1, 60000) == 1;
    ::close(ready[0]);
    return ok && pid_ > 0;
  }
  // In the child: tells the parent, then (holding) waits until it lets go,
  // a minute at most.
  void Ready(bool holding = true) {
    const char c = 1;
    (void)!::write(ready_, &c, 1);
    if (!holding) return;
    pollfd p{hold_, POLLIN, 0};
    ::poll(&p, 1, 60000);
  }
  // Lets the child end and waits for it.
  void Stop() {
    if (pid_ <= 0) return;
    ::close(hold_);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      ::usleep(5000);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1, hold_ = -1;
};

class ReaderTest : public test::PlayedSeasonTest {
 protected:
  void SetUp() override {
    test::PlayedSeasonTest::SetUp();
    if (HasFatalFailure()) return;
    // A playable copy, as the league program plays: not protected.
    Org()->ClearFlags(ofProtected);
    Org()->WriteOrgDat();
    // Its live log flushed into the files, as at the writer's exit.
    ASSERT_EQ(CheckpointJournal(Org()->DirPath()), 0);
    ASSERT_FALSE(fs::exists(fs::path(Org()->DirPath()) / kJournalFileName));
    TSelection selection;
    selection.item = Org();
    selection.dataDisk = Org()->DataDisk();
    selection.SaveToIni(kIniFileName, ini::kCommon);
    orgDir_ = fs::path(Org()->DirPath()).lexically_normal();
    if (orgDir_.filename().empty()) orgDir_ = orgDir_.parent_path();
  }
  void TearDown() override {
    SetWritable(orgDir_, true);
    test::PlayedSeasonTest::TearDown();
  }
  fs::path Install() const { return dir() / "install"; }
  fs::path Journal() const { return orgDir_ / kJournalFileName; }
  fs::path orgDir_;
};

TEST_F(ReaderTest, KtreportReadsTheCommittedStateOfAJournalAndWritesNothing) {
  const TRun before = RunKtreport(dir());
  ASSERT_EQ(before.status, 0) << before.err;
  ASSERT_FALSE(TeamLines(before.out).empty()) << before.out;
  const TTreeState beforeGames = TreeState(Install());

  // The league program applies two games and keeps running with its live log.
  TWriter writer;
  ASSERT_TRUE(writer.Start([this](TWriter& w) {
    test::PlayGames(*Org(), 2);
    w.Ready();
  }));
  ASSERT_TRUE(fs::exists(Journal()));

  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool otherAccount = false;
  };
  const Case cases[] = {
      {"the live log of a running writer", [] {}},
      {"a journal left by a writer that ended, its pages in place", [&] { writer.Stop(); }},
      {"a journal left by a crash before any page was in place",
       [&] {
         // The files as they were on the disk: the pages written in place
         // were not flushed.
         for (const auto& [name, s] : beforeGames) {
           const fs::path path = Install() / name;
           if (fs::is_regular_file(path)) WriteBytes(path, s.bytes);
         }
       }},
      {"the same in a folder the reader may not write",
       [&] {
         SetWritable(orgDir_, false);
         // Root writes anyway: the reader then runs as another account.
         fs::permissions(dir(), fs::perms::others_read | fs::perms::others_exec,
                         fs::perm_options::add);
       },
       true},
  };
  std::vector<std::string> outputs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    ASSERT_TRUE(fs::exists(Journal()));
    const TTreeState state = TreeState(Install());
    const TRun run = RunKtreport(dir(), c.otherAccount);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Differences(state, TreeState(Install())), "");
    EXPECT_EQ(MixedLines(run.out), "");
    outputs.push_back(run.out);
  }
  SetWritable(orgDir_, true);

  // The committed state: what a writer's recovery leaves.
  ASSERT_EQ(RecoverJournal(orgDir_.string()), 0);
  ASSERT_FALSE(fs::exists(Journal()));
  const TRun recovered = RunKtreport(dir());
  ASSERT_EQ(recovered.status, 0) << recovered.err;
  EXPECT_NE(recovered.out, before.out);
  for (const std::string& out : outputs) EXPECT_EQ(out, recovered.out);
}

TEST_F(ReaderTest, KtreportSaysWhatItCouldNotRead) {
  // A journal that cannot be read (a folder in its place): the report names it.
  fs::create_directory(Journal());
  const TRun run = RunKtreport(dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(Journal().string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("no organization is remembered"), std::string::npos) << run.err;
}

TEST_F(ReaderTest, EveryStandingsReportReadsOneCommittedStateWhileGamesAreCommitted) {
  // The league program applies games one after another for a while.
  TWriter writer;
  ASSERT_TRUE(writer.Start([this](TWriter& w) {
    w.Ready(false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 60 && std::chrono::steady_clock::now() < end; ++i)
      test::PlayGames(*Org(), 1);
  }));
  for (int i = 0; i < 20; ++i) {
    const TRun run = RunKtreport(dir());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(TeamLines(run.out).empty());
    ASSERT_EQ(MixedLines(run.out), "") << "run " << i;
  }
}

// The statistics program's road: it reads the organization when it is
// chosen and makes a report later, with games committed in between.
class StatsReaderTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    if (HasFatalFailure()) return;
    SetJournalReader(true);  // as TALLIVEN's start
    StatsUnitsInit();
    app_ = std::make_unique<TApplication>("TALLIVEN");
    auto frame = std::make_unique<TStatsMainWindow>();
    frame_ = frame.get();
    app_->SetMainWindow(std::move(frame));
    ASSERT_TRUE(frame_->Create());
    frame_->Show(SW_SHOWNORMAL);
    test::ProcessEvents();
  }
  void TearDown() override {
    app_.reset();
    SetJournalReader(false);
    ReaderTest::TearDown();
  }
  std::unique_ptr<TApplication> app_;
  TStatsMainWindow* frame_ = nullptr;
};

TEST_F(StatsReaderTest, AReportMadeAfterGamesWereCommittedReadsThemWhole) {
  TOrganization* org = Org();
  TOrgNode* league = org->ListOf(ntLeague)->At(0);  // chosen: its nodes are read
  struct Case {
    const char* name;
    bool reportFirst;  // a report has read the schedule before the games
    TOrgNode* subject;
  };
  const Case cases[] = {{"nodes read, schedule not yet", false, org},
                        {"a report made before the games", true, league}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string first;
    if (c.reportFirst) {
      frame_->OpenReport(org, 1, 1);
      first = ReportAsText(*frame_->ReportWindows().back()->Report(), 0);
      ASSERT_EQ(MixedLines(first), "");
    }
    TWriter writer;
    ASSERT_TRUE(writer.Start([org](TWriter& w) {
      test::PlayGames(*org, 6);
      w.Ready();
    }));
    const TTreeState state = TreeState(Install());
    const std::size_t windows = frame_->ReportWindows().size();
    frame_->OpenReport(c.subject, 1, 1);
    ASSERT_EQ(frame_->ReportWindows().size(), windows + 1);
    const std::string text = ReportAsText(*frame_->ReportWindows().back()->Report(), 0);
    ASSERT_FALSE(TeamLines(text).empty()) << text;
    EXPECT_EQ(MixedLines(text), "");
    EXPECT_EQ(Differences(state, TreeState(Install())), "");
    if (c.reportFirst) {
      // The league's teams as the games left them.
      std::map<std::string, int> games;
      for (const TTeamLine& t : TeamLines(text)) games[t.team] += t.won + t.lost;
      for (const TTeamLine& t : TeamLines(first))
        if (games.count(t.team)) games[t.team] -= t.won + t.lost;
      int added = 0;
      for (const auto& [team, n] : games) added += n;
      EXPECT_GT(added, 0);
    }
  }
}

// Statistics files held open since an earlier read are read again with the
// season: the teams' games agree with their won-lost.
TEST_F(StatsReaderTest, StatisticsFilesHeldOpenAreReadAgainWithTheSeason) {
  TOrganization* org = Org();
  auto gamesAndDecisions = [org] {
    const TTeamTotals totals(org, true, false, 0, 3, false, true);
    int decisions = 0;
    const auto teams = org->ListOf(ntTeam);
    for (TOrgNode* node : *teams) {
      std::uint16_t won = 0, lost = 0;
      static_cast<TTeam*>(node)->WonLost(won, lost);
      decisions += won + lost;
    }
    return std::make_pair(totals.teamBlock.c[TTeamGameTotals::kGames], decisions);
  };
  std::pair<int, int> before;
  {
    TJournalReadSession session;
    ASSERT_TRUE(org->ReadSeasonAgain());
    before = gamesAndDecisions();
  }
  ASSERT_TRUE(org->HasStatFiles());
  TWriter writer;
  ASSERT_TRUE(writer.Start([org](TWriter& w) {
    test::PlayGames(*org, 6);
    w.Ready();
  }));
  TJournalReadSession session;
  ASSERT_TRUE(org->ReadSeasonAgain());
  const std::pair<int, int> after = gamesAndDecisions();
  EXPECT_GT(after.second, before.second);
  EXPECT_EQ(after.first, after.second);
}

}  // namespace
}  // namespace kt
