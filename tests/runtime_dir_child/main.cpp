// A test binary that ends as $KT_END says, run by the runtime directory
// test: "exit" calls exit(5), "abort" aborts, "segv", "term" and "kill"
// send the signal to itself, "overflow" reads past a heap block (for a sanitizer
// build only), "fork" lets a forked child end through exit() and then
// ends with 0 when its own runtime directory is still there (4 otherwise).
// It first writes its runtime directory to $KT_RUNTIME_NOTE and puts a
// folder with a file in it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RuntimeDirChild, EndsAsAsked) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  if (const char* note = std::getenv("KT_RUNTIME_NOTE")) {
    if (std::FILE* f = std::fopen(note, "w")) {
      std::fputs(runtime, f);
      std::fclose(f);
    }
  }
  std::filesystem::create_directories(std::filesystem::path(runtime) / "dde" / "service");
  std::ofstream(std::filesystem::path(runtime) / "dde" / "service" / "socket") << "x";
  const std::string how = std::getenv("KT_END") ? std::getenv("KT_END") : "";
  std::fflush(nullptr);
  if (how == "exit") std::exit(5);
  if (how == "abort") std::abort();
  if (how == "segv") kill(getpid(), SIGSEGV);
  if (how == "term") kill(getpid(), SIGTERM);
  if (how == "kill") kill(getpid(), SIGKILL);
  if (how == "overflow") {
    // Only run in a sanitizer build, which reports it and ends the process.
    std::vector<char> bytes(4);
    volatile std::size_t past = bytes.size();
    std::printf("%d\n", bytes.data()[past]);
  }
  if (how == "fork") {
    const pid_t pid = fork();
    if (pid == 0) std::exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    std::exit(std::filesystem::is_directory(runtime) ? 0 : 4);
  }
}

}  // namespace
