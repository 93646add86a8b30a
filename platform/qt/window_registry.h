#pragma once
// Finding the main window of a running program by its class name (the
// single-instance rule). A registered main window listens on a local socket
// named after its class in a directory of the user's runtime directory that
// only the user can open; finding a window connects to it, reads its title
// and can ask it to come forward. Windows of this process are found directly.
//
// Protocol: one request line, "TITLE" or "ACTIVATE"; the answer is one line,
// the title (UTF-8) or "OK". Lines are at most 512 bytes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;

namespace kt {

class TWindow;

// The registry directory, made with mode 0700 when missing; nullopt when it
// cannot be made or belongs to someone else.
std::optional<std::filesystem::path> WindowRegistryDir();

// Registers `window` under its class name for as long as the object lives.
class TWindowRegistration {
 public:
  TWindowRegistration(TWindow* window, std::string className);
  ~TWindowRegistration();
  TWindowRegistration(const TWindowRegistration&) = delete;
  TWindowRegistration& operator=(const TWindowRegistration&) = delete;
  // False when another live window holds the name or the socket could not be made.
  bool IsListening() const;

 private:
  TWindow* window_;
  std::string className_;
  std::unique_ptr<QLocalServer> server_;
  bool local_ = false;
};

struct TFoundWindow {
  std::string className;
  std::string title;  // Windows-1252
  TWindow* local = nullptr;  // the window when it is in this process
  // Brings the window forward (shown normally) and activates it.
  bool Activate() const;
};

// The window registered under `className` (any letter case), or nullopt.
std::optional<TFoundWindow> FindWindow(std::string_view className);

// A program's claim on its main window's class, taken before that window
// exists and held until the claim is freed or the process ends: a lock on a
// file named after the class in the registry directory, holding the title.
class TInstanceClaim {
 public:
  explicit TInstanceClaim(int fd) : fd_(fd) {}
  ~TInstanceClaim();
  TInstanceClaim(const TInstanceClaim&) = delete;
  TInstanceClaim& operator=(const TInstanceClaim&) = delete;

 private:
  int fd_;
};

struct TInstanceCheck {
  std::unique_ptr<TInstanceClaim> claim;  // nullptr when refused (or nothing to lock)
  std::optional<TFoundWindow> found;      // the first running program of the list
};

// The first class of `excluded` whose window is registered or whose claim
// is held; when there is none, `ownClass` is claimed under `title`. Both
// steps run under one start lock of the registry directory, so of programs
// started at the same moment exactly one passes. A found window without a
// caption answers the title of its program's claim.
TInstanceCheck ClaimUnlessRunning(std::string_view ownClass, std::string_view title,
                                  const std::vector<std::string>& excluded);

namespace detail {
// Only through the socket (for tests that play another process from a thread).
std::optional<TFoundWindow> FindWindowBySocket(std::string_view className);
}  // namespace detail

}  // namespace kt
