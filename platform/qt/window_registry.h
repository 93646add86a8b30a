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

namespace detail {
// Only through the socket (for tests that play another process from a thread).
std::optional<TFoundWindow> FindWindowBySocket(std::string_view className);
}  // namespace detail

}  // namespace kt
