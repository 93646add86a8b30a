// Start-up of the three programs against a bare Qt Widgets window program
// built with the same flags (bench/bare_window): each process started, on
// the offscreen platform with a fresh settings folder, until its main window
// is up and the event loop runs (KT_QUIT_AFTER_MS=0: it says so through
// KT_UP_FD and leaves at once). The four are started in turn, round after
// round, so that the machine's load falls on all alike.
//
// Counters: the median ms to the first window of each program and its ratio
// to the bare window (`<program>/bare`); `<program>_end_ms`, the median ms
// until the process has ended (its exit steps included).
//
// KT_STARTUP_EXTRA="name=path,..." adds programs to the rounds (say, builds
// of the programs from before a change, for before and after in one run).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Times {
  double up = 0, end = 0;  // ms
};

struct Program {
  std::string name;
  std::string exe;
  std::vector<double> up, end;
};

// Runs `exe` once with fresh settings under `root`.
Times StartOnce(const std::string& exe, const fs::path& root, int round) {
  int up[2];
  if (::pipe(up) != 0) throw std::runtime_error("no pipe");
  ::fcntl(up[0], F_SETFD, FD_CLOEXEC);
  const fs::path settings = root / ("s" + std::to_string(round));
  const fs::path runtime = root / ("r" + std::to_string(round));
  fs::create_directories(settings);
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "KT_QUIT_AFTER_MS=0",
                                  "KT_UP_FD=" + std::to_string(up[1]), "KT_WINDIR=" + settings.string(), "XDG_RUNTIME_DIR=" + runtime.string()};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("KT_", 0) != 0 &&
        entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = exe;
  char* argv[] = {path.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
  ::close(up[1]);
  if (spawned != 0) {
    ::close(up[0]);
    throw std::runtime_error("cannot start " + exe);
  }
  Times t;
  // The byte, or end of file when the process ends without its window.
  char byte = 0;
  const bool said = ::read(up[0], &byte, 1) == 1;
  t.up = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ::close(up[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  t.end = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!said || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(exe + " did not end well");
  std::error_code ec;
  fs::remove_all(settings, ec);
  fs::remove_all(runtime, ec);
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_StartUpToFirstWindow(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  std::vector<Program> programs = {
      {"bare", KT_BARE_WINDOW_EXE, {}, {}},
      {"bravelto", KT_BRAVELTO_EXE, {}, {}},
      {"corva", KT_CORVA_EXE, {}, {}},
      {"talliven", KT_TALLIVEN_EXE, {}, {}},
  };
  if (const char* extra = std::getenv("KT_STARTUP_EXTRA")) {
    const std::string list = extra;
    for (std::size_t pos = 0; pos < list.size();) {
      std::size_t end = list.find(',', pos);
      if (end == std::string::npos) end = list.size();
      const std::string item = list.substr(pos, end - pos);
      const std::size_t eq = item.find('=');
      if (eq != std::string::npos) programs.push_back({item.substr(0, eq), item.substr(eq + 1), {}, {}});
      pos = end + 1;
    }
  }
  const fs::path root = fs::temp_directory_path() / ("kt-startup-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    try {
      for (Program& p : programs) StartOnce(p.exe, root, -1);  // warm the page cache
      for (int r = 0; r < rounds; ++r)
        for (Program& p : programs) {
          const Times t = StartOnce(p.exe, root, r);
          p.up.push_back(t.up);
          p.end.push_back(t.end);
        }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  if (programs[0].up.empty()) return;
  const double bare = Median(programs[0].up);
  for (const Program& p : programs) {
    const double ms = Median(p.up);
    state.counters[p.name + "_ms"] = ms;
    state.counters[p.name + "_end_ms"] = Median(p.end);
    if (&p != &programs[0]) state.counters[p.name + "/bare"] = ms / bare;
  }
}
BENCHMARK(BM_StartUpToFirstWindow)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
