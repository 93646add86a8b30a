/*
 * Starts the configured help viewer as a separate process, or tells the user that the help file
 * was not found. The same message appears whether the viewer is not configured, the file is absent
 * or the process fails to start.
 */
#include "platform/qt/help.h"

#include <filesystem>

#include <QProcess>
#include <QStringList>

#include "platform/message_box.h"
#include "platform/qt/ansi_text.h"

namespace kt {

bool WinHelp(TWindow*, const std::string& helpFile, THelpCommand command, unsigned long context) {
  // Nothing is kept running from here, so quit has nothing to do and counts as success.
  if (command == THelpCommand::quit) return true;
  std::error_code ec;
  bool exists = std::filesystem::is_regular_file(helpFile, ec);
  const char* viewer = std::getenv("KT_HELP_VIEWER");
  if (viewer && *viewer && exists) {
    QStringList args{FromAnsi(helpFile)};
    switch (command) {
      case THelpCommand::context:
        // The number is passed in decimal: context 0x10 arrives as "16".
        args << QStringLiteral("context") << QString::number(context);
        break;
      case THelpCommand::index: args << QStringLiteral("index"); break;
      case THelpCommand::helpOnHelp: args << QStringLiteral("helponhelp"); break;
      case THelpCommand::quit: break;
    }
    if (QProcess::startDetached(QString::fromLocal8Bit(viewer), args)) return true;
  }
  std::string name = std::filesystem::path(helpFile).filename().string();
  MessageBox("The help file " + name + " was not found.", "Help", mbOk | mbIconExclamation);
  return false;
}

}  // namespace kt
