/*
 * Finds a window by class name in this process or in another program of the same user, reads its
 * title, brings it forward, and lets a starting program claim its class. Windows of this process
 * are looked up in a map; others are reached over a local socket named after the class, with
 * one-line requests and answers. Claims are locked files in the same private directory, so a
 * program can be noticed before its window listens. Checking and claiming happen under one start
 * lock, and the claim then lasts as long as its object.
 */
#include "platform/qt/window_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QVariant>

#include "platform/qt/ansi_text.h"
#include "platform/qt/window.h"

namespace kt {
namespace {

// Caps answer lines, unfinished requests and the titles kept in claim files.
constexpr qint64 kMaxLine = 512;

// Folds case so that "Editor" and "EDITOR" give the same map key, socket and claim file. The cast
// is needed because toupper is undefined for negative char values.
std::string Key(std::string_view name) {
  std::string k(name);
  for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

// Class names become file names: letters, digits, '_' and '-' only.
bool IsPlainClassName(std::string_view name) {
  // With no dot or slash allowed, a name stays inside the directory and cannot collide with
  // "start.lock" or a ".claim" file.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// The pointers are not owned; the registration that added an entry erases it.
std::map<std::string, TWindow*>& LocalWindows() {
  static std::map<std::string, TWindow*> windows;
  return windows;
}

std::optional<QString> SocketPath(std::string_view className) {
  if (!IsPlainClassName(className)) return std::nullopt;
  auto dir = WindowRegistryDir();
  if (!dir) return std::nullopt;
  return QString::fromStdString((*dir / Key(className)).string());
}

// One request, one answer line; nullopt when nobody answers.
std::optional<std::string> Ask(const QString& path, const char* request) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(500)) return std::nullopt;
  socket.write(request);
  socket.write("\n");
  if (!socket.waitForBytesWritten(1000)) return std::nullopt;
  QByteArray line;
  while (!line.contains('\n')) {
    if (line.size() > kMaxLine) return std::nullopt;
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(1000)) return std::nullopt;
    // Reads at most one byte past the limit: with 500 bytes held it takes up to 13, and 513
    // without a newline end the loop above. The count never reaches zero.
    line += socket.read(kMaxLine + 1 - line.size());
  }
  line.truncate(line.indexOf('\n'));
  return line.toStdString();
}

// Someone listens on the socket (a file left by a program that ended refuses).
bool IsLive(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  return socket.waitForConnected(500);
}

std::optional<std::string> ClaimPath(std::string_view className) {
  if (!IsPlainClassName(className)) return std::nullopt;
  auto dir = WindowRegistryDir();
  if (!dir) return std::nullopt;
  return (*dir / (Key(className) + ".claim")).string();
}

int OpenLockFile(const std::string& path) {
  // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock;
  // O_NOFOLLOW refuses a symbolic link.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// The start lock, waited for at most a few seconds (a program stopped while
// holding it must not stop the others for ever); -1 when not taken.
int TakeStartLock() {
  auto dir = WindowRegistryDir();
  if (!dir) return -1;
  int fd = OpenLockFile((*dir / "start.lock").string());
  if (fd < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls without blocking, since a blocking flock could not keep the deadline. Only a busy lock
  // or an interrupted call is tried again.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fd;
}

std::string ReadTitle(int fd) {
  char buffer[kMaxLine];
  ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The title of the claim on `className` when a program holds it.
std::optional<std::string> HeldClaim(std::string_view className) {
  auto path = ClaimPath(className);
  if (!path) return std::nullopt;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> title;
  // The lock marks a claim, not the file, which stays behind when its program ends. A refused
  // shared lock means a holder; a granted one means a leftover, and closing the descriptor gives
  // it back.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) title = ReadTitle(fd);
  ::close(fd);
  return title;
}

}  // namespace

// Closing the descriptor releases the lock and so ends the claim.
TInstanceClaim::~TInstanceClaim() {
  if (fd_ >= 0) ::close(fd_);
}

TInstanceCheck ClaimUnlessRunning(std::string_view ownClass, std::string_view title,
                                  const std::vector<std::string>& excluded) {
  TInstanceCheck answer;
  // Held across the check and the claim, so two programs starting together cannot both find
  // nothing. If it is not taken, the check goes on without it.
  const int start = TakeStartLock();
  for (const std::string& windowClass : excluded) {
    std::optional<std::string> claimTitle = HeldClaim(windowClass);
    std::optional<TFoundWindow> found = FindWindow(windowClass);
    // A program that has its claim but no answering window yet is reported by the claim's title,
    // with no local window.
    if (!found && claimTitle) found = TFoundWindow{windowClass, *claimTitle, nullptr};
    if (found) {
      if (found->title.empty() && claimTitle) found->title = *claimTitle;
      answer.found = std::move(found);
      break;
    }
  }
  if (!answer.found) {
    if (auto path = ClaimPath(ownClass)) {
      int fd = OpenLockFile(*path);
      // Both found and claim stay empty when this lock is refused, which can happen if ownClass is
      // not among the excluded classes.
      if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::string text(title.substr(0, kMaxLine));
        // Emptied only once the lock is held, so a holder's title is not wiped, and before
        // writing, because "Notes" over "Notebook" would leave "Notesook". On success the claim
        // object takes over the descriptor.
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) >= 0)
          answer.claim = std::make_unique<TInstanceClaim>(fd);
        else
          ::close(fd);
      } else if (fd >= 0) {
        ::close(fd);
      }
    }
  }
  // Released last, when the new claim is already visible to the next program.
  if (start >= 0) ::close(start);
  return answer;
}

std::optional<std::filesystem::path> WindowRegistryDir() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) return std::nullopt;
  std::filesystem::path dir = std::filesystem::path(base.toStdString()) / "ktbb-windows";
  ::mkdir(dir.c_str(), 0700);
  // The result of mkdir is not needed, as the directory often exists already; what counts is what
  // is there now. lstat does not follow a link, so a link fails the directory test.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return std::nullopt;
  // Access for group or others is removed: mode 0755 leaves 055 under the mask and is reset to
  // 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return std::nullopt;
  return dir;
}

// The window must outlive the registration, since the map and the socket handlers keep plain
// pointers to it.
TWindowRegistration::TWindowRegistration(TWindow* window, std::string className)
    : window_(window), className_(std::move(className)) {
  auto path = SocketPath(className_);
  if (!path) return;
  auto& locals = LocalWindows();
  // The first window of a class keeps the entry; later ones leave local_ unset.
  if (!locals.count(Key(className_))) {
    locals[Key(className_)] = window_;
    local_ = true;
  }
  // A socket left behind by a program that ended is taken over; a live one is not.
  if (std::filesystem::exists(path->toStdString())) {
    // Leaves the registration without a server, so IsListening is false, though the local entry
    // still works.
    if (IsLive(*path)) return;
    QLocalServer::removeServer(*path);
  }
  server_ = std::make_unique<QLocalServer>();
  // Has to be set before listen, which creates the socket with these permissions.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(*path)) {
    server_.reset();
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    // One signal may stand for several waiting connections, so all are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        // A request can arrive in pieces: "TI" is kept in the property until "TLE\n" completes it.
        QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
        if (!pending.contains('\n')) {
          if (pending.size() > kMaxLine) socket->disconnectFromServer();
          else socket->setProperty("pending", pending);
          return;
        }
        QByteArray request = pending.left(pending.indexOf('\n')).trimmed();
        socket->setProperty("pending", QByteArray());
        if (request == "TITLE") {
          // The wire carries UTF-8. 511 bytes plus the newline make 512, the most Ask accepts
          // before giving up; newlines inside the title become spaces because a newline ends the
          // answer.
          QByteArray title = FromAnsi(window_->GetCaption()).toUtf8().left(kMaxLine - 1);
          title.replace('\n', ' ');
          socket->write(title + "\n");
        } else if (request == "ACTIVATE") {
          window_->Show(1);
          window_->Activate();
          socket->write("OK\n");
        } else {
          socket->disconnectFromServer();
          return;
        }
        socket->flush();
      });
    }
  });
}

TWindowRegistration::~TWindowRegistration() {
  // Only the registration that made the entry removes it, or another window of the class would be
  // lost.
  if (local_) LocalWindows().erase(Key(className_));
  if (server_) server_->close();
}

bool TWindowRegistration::IsListening() const { return server_ && server_->isListening(); }

// Uses the window directly when it is in this process, so the result must not outlive that window.
// Otherwise it is true only if the other program answers "OK"; a program known just by its claim
// gives false.
bool TFoundWindow::Activate() const {
  if (local) {
    local->Show(1);
    local->Activate();
    return true;
  }
  auto path = SocketPath(className);
  if (!path) return false;
  auto answer = Ask(*path, "ACTIVATE");
  return answer && *answer == "OK";
}

std::optional<TFoundWindow> FindWindow(std::string_view className) {
  auto& locals = LocalWindows();
  auto it = locals.find(Key(className));
  // A window being shut down no longer counts as found here, and the search moves on to the
  // socket.
  if (it != locals.end() && !it->second->IsShuttingDown())
    return TFoundWindow{std::string(className), it->second->GetCaption(), it->second};
  return detail::FindWindowBySocket(className);
}

namespace detail {

std::optional<TFoundWindow> FindWindowBySocket(std::string_view className) {
  auto path = SocketPath(className);
  if (!path) return std::nullopt;
  auto title = Ask(*path, "TITLE");
  // An empty title still counts as found; only a missing answer does not. The null local pointer
  // makes Activate use the socket.
  if (!title) return std::nullopt;
  return TFoundWindow{std::string(className), ToAnsi(QString::fromUtf8(title->c_str())), nullptr};
}

}  // namespace detail
}  // namespace kt
