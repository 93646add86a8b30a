/*
 * Looks for an existing file by opening it read-only, and turns the outcome into a dialog answer
 * and a DOS error code.
 */
#include "framework/confirm_replace.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/qt/messages.h"
#include "platform/stream.h"

namespace kt {

int ConfirmReplace(const std::string& fileName, TWindow* window, int answerWithoutWindow,
                   int& dosError) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(fileName, ec);
  if (ec) full = fileName;
  full = ResolvePathNoCase(full.lexically_normal());
  int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int code = DosCodeFromErrno(errno, full);
    // Only a missing file counts as free to write. Any other failed open, such as a missing
    // directory or denied access, aborts with its code.
    if (code == dosFileNotFound) {
      dosError = 0;
      return IDYES;
    }
    dosError = code;
    return IDABORT;
  }
  ::close(fd);
  dosError = 0;
  if (!window) return answerWithoutWindow;
  return MessageBox("Replace \"" + full.string() + "\" ?", "Warning", mbYesNo | mbIconStop);
}

}  // namespace kt
