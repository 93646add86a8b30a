/*
 * Accepts local stream connections from the Qt event loop and hands each descriptor to a callback.
 * Listen drops any earlier socket, binds and listens, then creates a notifier whose activation
 * runs OnReadable, which accepts until the queue is empty. Pause switches that notifier off for a
 * moment, and Close undoes what Listen set up.
 */
#include "platform/dde/dde_listener.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kt::dde {
namespace {

constexpr int kBacklog = 16;
constexpr int kPauseMs = 100;  // accepting waits this long when even the reserve fails

int OpenReserve() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // One byte of sun_path must stay free for the terminating zero left by memset: with its 108
  // bytes on Linux, 107 is the longest path.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

// True when a program accepts connections on `addr`.
bool Live(const sockaddr_un& addr) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return true;  // cannot tell: leave the file alone
  const bool live = ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  const int err = errno;
  ::close(probe);
  // A refusal or a missing file shows that nobody listens; other errors, such as a full backlog,
  // count as live so that Listen does not unlink a socket in use.
  return live || (err != ECONNREFUSED && err != ENOENT);
}

}  // namespace

Listener::Listener(std::function<void(int)> accepted, QObject* parent)
    : QObject(parent), accepted_(std::move(accepted)) {}

Listener::~Listener() { Close(); }

Listener::Result Listener::Listen(const std::string& path) {
  Close();
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return Result::Failed;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Result::Failed;
  auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0; };
  if (!bindIt()) {
    if (errno != EADDRINUSE || Live(addr)) {
      const bool inUse = errno == EADDRINUSE;
      ::close(fd);
      return inUse ? Result::InUse : Result::Failed;
    }
    ::unlink(path.c_str());
    if (!bindIt()) {
      ::close(fd);
      return Result::Failed;
    }
  }
  if (::listen(fd, kBacklog) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return Result::Failed;
  }
  // Members are set after the last step that can fail, so after a failed Listen, Close has no path
  // to unlink.
  fd_ = fd;
  path_ = path;
  reserve_ = OpenReserve();
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
  return Result::Listening;
}

void Listener::Close() {
  if (notifier_) {
    notifier_->setEnabled(false);
    delete notifier_;
    notifier_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
    fd_ = -1;
  }
  if (reserve_ >= 0) {
    ::close(reserve_);
    reserve_ = -1;
  }
  path_.clear();
}

void Listener::OnReadable() {
  while (fd_ >= 0) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      accepted_(fd);  // may close this listener
      continue;
    }
    switch (errno) {
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
        continue;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        // (Linux answers EMFILE before it looks for a waiting connection.)
        if (reserve_ >= 0) {
          ::close(reserve_);
          const int refused = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
          // Kept now because the close and the reopening below may change errno.
          const int error = errno;
          if (refused >= 0) ::close(refused);
          // The refused connection is closed first, which frees the descriptor this open needs.
          reserve_ = OpenReserve();
          if (reserve_ >= 0 && refused >= 0) continue;
          if (reserve_ >= 0 && (error == EAGAIN || error == EWOULDBLOCK)) return;  // none waiting
        } else {
          reserve_ = OpenReserve();
        }
        // The waiting connection keeps the socket readable, so an enabled notifier would fire
        // again at once and spin.
        Pause();
        return;
      default:  // EAGAIN: nothing more waiting
        return;
    }
  }
}

void Listener::Pause() {
  if (!notifier_) return;
  notifier_->setEnabled(false);
  QTimer::singleShot(kPauseMs, this, [this] {
    // Close may have run during the wait, leaving no notifier to enable.
    if (notifier_) notifier_->setEnabled(true);
  });
}

}  // namespace kt::dde
