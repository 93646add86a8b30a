#pragma once
// Where DDE services listen: a directory only the user can open.
//
// $KT_DDE_DIR when set (tests point it at a fresh directory), else
// $XDG_RUNTIME_DIR/ktbb-dde, else /tmp/ktbb-dde-<uid>. The directory is made
// with mode 0700 when missing; an existing one must be a real directory (not a
// symbolic link) owned by the user with no group or other permissions, or it
// is refused.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kt::dde {

// The directory that would be used, without making or checking it.
std::filesystem::path DdeDirectoryPath();

// Makes and checks the directory; empty path (and `error` set) when refused.
std::filesystem::path OpenDdeDirectory(std::string* error = nullptr);

// The socket file name of a service: its name in lower case (service names
// compare without regard to case). Empty when the name is not a plain name
// (1 to 64 letters, digits, '_', '-' or '.', not starting with '.').
std::string SocketNameOf(std::string_view service);

// The user and process on the other end of a connected local socket.
// False when they cannot be read.
bool PeerCredentials(int fd, uid_t* uid, pid_t* pid);

}  // namespace kt::dde
