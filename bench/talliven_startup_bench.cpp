// Start-up of the statistics program: the process started until its main
// window is up and the event loop runs (it leaves at once, KT_QUIT_AFTER_MS=0),
// with fresh settings, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_TallivenStartUp(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path settings = fs::temp_directory_path() / ("kt-talliven-bench-" + std::to_string(::getpid()));
  fs::create_directories(settings);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "KT_QUIT_AFTER_MS=0",
                                  "KT_WINDIR=" + settings.string()};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("KT_", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = KT_TALLIVEN_EXE;
  char* argv[] = {exe.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start talliven");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("talliven did not end well");
      break;
    }
  }
  std::error_code ec;
  fs::remove_all(settings, ec);
}
BENCHMARK(BM_TallivenStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
