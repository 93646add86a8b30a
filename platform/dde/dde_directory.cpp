/*
 * Picks and checks the directory for DDE sockets, turns a service name into a socket file name,
 * and reads who is at the other end of a socket. OpenDdeDirectory takes its path from
 * DdeDirectoryPath, makes it when missing, then checks it.
 */
#include "platform/dde/dde_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::dde {

std::filesystem::path DdeDirectoryPath() {
  if (const char* dir = std::getenv("KT_DDE_DIR"); dir && *dir) return dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
    struct stat st;
    if (::stat(run, &st) == 0 && S_ISDIR(st.st_mode)) return std::filesystem::path(run) / "ktbb-dde";
  }
  return "/tmp/ktbb-dde-" + std::to_string(::geteuid());
}

std::filesystem::path OpenDdeDirectory(std::string* error) {
  const std::filesystem::path dir = DdeDirectoryPath();
  auto refuse = [&](const std::string& why) {
    if (error) *error = dir.string() + ": " + why;
    return std::filesystem::path();
  };
  // EEXIST is no failure here: whatever already stands at the path goes through the checks below.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return refuse(std::string("cannot be made: ") + std::strerror(errno));
  struct stat st;
  // lstat does not follow links, so a symbolic link fails the S_ISDIR test even when it points to
  // a directory.
  if (::lstat(dir.c_str(), &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return refuse("not a directory");
  if (st.st_uid != ::geteuid()) return refuse("owned by another user");
  // Mode 0750 leaves 050 and is refused; 0700 leaves 0.
  if ((st.st_mode & 077) != 0) return refuse("open to other users");
  return dir;
}

std::string SocketNameOf(std::string_view service) {
  // Refusing a leading dot also keeps out "." and "..", which name directories.
  if (service.empty() || service.size() > 64 || service[0] == '.') return {};
  std::string name;
  for (char c : service) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return {};
    name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return name;
}

bool PeerCredentials(int fd, uid_t* uid, pid_t* pid) {
  struct ucred cred;
  socklen_t len = sizeof cred;
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
    return false;
  if (uid) *uid = cred.uid;
  if (pid) *pid = cred.pid;
  return true;
}

}  // namespace kt::dde
