// Every test binary makes a runtime directory of its own in the temporary
// directory; it is gone however the binary ends.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace kt {
namespace {

namespace fs = std::filesystem;

struct EndCase {
  const char* how;
  int exitCode;  // when it ends normally; -1: any but 0 (a sanitizer's report)
  int signal;    // when a signal ends it (0: none)
  bool started = false;  // started by a test binary, which owns the directory
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.how; }

// Runs the child binary with its temporary directory in `tmp`; its wait
// status, or -1 when it could not be started or did not end in time.
// With `starter`, it runs as if started by a test binary whose runtime
// directory that is.
int RunChild(const std::string& how, const fs::path& tmp, const fs::path& note, const fs::path& starter) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("TMPDIR=", 0) != 0 && v.rfind("KT_END=", 0) != 0 &&
        v.rfind("KT_RUNTIME_NOTE=", 0) != 0 && v.rfind("KT_TEST_RUNTIME=", 0) != 0)
      env.push_back(v);
  }
  if (!starter.empty()) env.push_back("KT_TEST_RUNTIME=" + starter.string());
  env.push_back("TMPDIR=" + tmp.string());
  env.push_back("KT_END=" + how);
  env.push_back("KT_RUNTIME_NOTE=" + note.string());
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = KT_RUNTIME_DIR_CHILD;
  std::string quiet = "--gtest_brief=1";
  char* argv[] = {program.data(), quiet.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  for (int i = 0; i < 6000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

class RuntimeDirTest : public test::TempDirTest,
                       public ::testing::WithParamInterface<EndCase> {};

TEST_P(RuntimeDirTest, IsRemovedHoweverTheBinaryEnds) {
  const EndCase& c = GetParam();
  const fs::path tmp = dir() / "tmp";
  fs::create_directories(tmp);
  const fs::path note = dir() / "runtime.txt";
  const fs::path starter = c.started ? dir() / "starter" : fs::path();
  if (c.started) fs::create_directories(starter);
  const int status = RunChild(c.how, tmp, note, starter);
  ASSERT_NE(status, -1);
  if (c.exitCode < 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  } else if (c.signal != 0) {
    // A sanitizer reports a fault and ends with an exit code instead.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ||
                (c.signal == SIGSEGV && WIFEXITED(status) && WEXITSTATUS(status) != 0))
        << status;
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
  }
  // The child did make its directory, and it is gone.
  std::string runtime;
  std::getline(std::ifstream(note), runtime);
  if (c.started)
    EXPECT_EQ(fs::path(runtime), starter);
  else
    EXPECT_EQ(fs::path(runtime).parent_path(), tmp);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp)) left.push_back(e.path().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

const EndCase kEndings[] = {
    {"pass", 0, 0},        {"exit", 5, 0},         {"fork", 0, 0},
    {"abort", 0, SIGABRT}, {"segv", 0, SIGSEGV},   {"term", 0, SIGTERM},
    {"kill", 0, SIGKILL, true},  // a client in a second process, killed by its starter
#if defined(__SANITIZE_ADDRESS__)
    {"overflow", -1, 0},
#endif
};

INSTANTIATE_TEST_SUITE_P(Endings, RuntimeDirTest, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.how); });

}  // namespace
}  // namespace kt
