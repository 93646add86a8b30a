#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Set by the sanitizers' runtime only: called before a report ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The runtime directory and the process that made it; a forked child
// inherits both but must leave the directory to its parent.
char gRuntime[4096];
pid_t gOwner = 0;

// A directory entry as getdents64 delivers it.
struct TDirEntry {
  std::uint64_t ino;
  std::int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Removes `name` in directory `dirFd` and, for a directory, all it holds.
// System calls only: it also runs in a signal handler.
void RemoveTreeAt(int dirFd, const char* name, int depth) {
  if (unlinkat(dirFd, name, 0) == 0 || errno == ENOENT) return;
  if (depth < 16) {
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      // Entries removed while reading may hide others: read again until a
      // pass removes nothing.
      for (int pass = 0; pass < 8; ++pass) {
        bool removed = false;
        alignas(8) char buf[1024];
        lseek(fd, 0, SEEK_SET);
        for (;;) {
          const long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
          if (n <= 0) break;
          for (long at = 0; at < n;) {
            const auto* e = reinterpret_cast<const TDirEntry*>(buf + at);
            at += e->reclen;
            if (std::strcmp(e->name, ".") == 0 || std::strcmp(e->name, "..") == 0) continue;
            RemoveTreeAt(fd, e->name, depth + 1);
            removed = true;
          }
        }
        if (!removed) break;
      }
      close(fd);
    }
  }
  unlinkat(dirFd, name, AT_REMOVEDIR);
}

void RemoveRuntime() {
  if (gOwner == 0 || getpid() != gOwner) return;
  const int saved = errno;
  RemoveTreeAt(AT_FDCWD, gRuntime, 0);
  gOwner = 0;
  errno = saved;
}

constexpr int kFatalSignals[] = {SIGABRT, SIGBUS, SIGFPE,  SIGILL,  SIGSEGV,
                                 SIGTRAP, SIGSYS, SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction gPrevious[NSIG];

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  RemoveRuntime();
  // The previous handler (the sanitizer's, or the default) ends the process.
  sigaction(sig, &gPrevious[sig], nullptr);
  // A fault raised by the processor comes again when the handler returns;
  // a signal sent by a process is sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void RemoveRuntimeAtEnd() {
  std::atexit(RemoveRuntime);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(RemoveRuntime);
  // An alternate stack, so that a stack overflow still cleans up; a stack
  // set up already (by a sanitizer) is kept.
  static char altStack[64 * 1024];
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
  }
  for (int sig : kFatalSignals) {
    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &gPrevious[sig]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A runtime directory of the test process's own: windows found by class and
  // DDE services of a suite program running elsewhere (or of a test running
  // beside this one) must not be seen. Child programs inherit it. It goes
  // however the test ends: a return, exit(), a fatal signal or a sanitizer's
  // report.
  // A test binary started by another one (a client in a second process)
  // shares its starter's directory, which its starter removes: a child that
  // is killed cannot clean up.
  const char* inherited = std::getenv("KT_TEST_RUNTIME");
  std::error_code ec;
  if (inherited != nullptr && *inherited != '\0' && std::filesystem::is_directory(inherited, ec)) {
    ::setenv("XDG_RUNTIME_DIR", inherited, 1);
    return RUN_ALL_TESTS();
  }
  const std::string runtime = (std::filesystem::temp_directory_path() / "kt-run-XXXXXX").string();
  if (runtime.size() < sizeof gRuntime) {
    std::memcpy(gRuntime, runtime.c_str(), runtime.size() + 1);
    if (::mkdtemp(gRuntime) != nullptr) {
      ::setenv("XDG_RUNTIME_DIR", gRuntime, 1);
      ::setenv("KT_TEST_RUNTIME", gRuntime, 1);
      gOwner = getpid();
      RemoveRuntimeAtEnd();
    }
  }
  return RUN_ALL_TESTS();
}
