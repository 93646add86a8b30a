/*
 * Starts game programs as child processes and reports how each one ended. A process enters
 * running_ only once it is known to have started; its finished signal then leads to Ended, which
 * takes it out of the list, tells a crash from an exit code, and calls the handler.
 */
#include "league/game_program.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace kt {

namespace {

constexpr int kStartTimeoutMs = 5000;

}  // namespace

TGameProgramWatch::TGameProgramWatch(EndHandler onEnd) : onEnd_(std::move(onEnd)) {}

TGameProgramWatch::~TGameProgramWatch() {
  // Deleting a running QProcess would kill it: it is let go instead.
  for (QProcess* p : running_) QObject::disconnect(p, nullptr, nullptr, nullptr);
}

bool TGameProgramWatch::Start(const QString& program, const QStringList& arguments,
                              const QString& directory) {
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setWorkingDirectory(directory);
  process->start(program, arguments);
  if (!process->waitForStarted(kStartTimeoutMs)) {
    delete process;
    return false;
  }
  running_.push_back(process);
  QObject::connect(process, &QProcess::finished, process, [this, process] { Ended(process); });
  return true;
}

void TGameProgramWatch::Ended(QProcess* process) {
  auto it = std::find(running_.begin(), running_.end(), process);
  if (it == running_.end()) return;
  running_.erase(it);
  TGameProgramEnd end;
  if (process->exitStatus() == QProcess::CrashExit) {
    end.normal = false;
    end.how = "crashed";
  } else {
    end.normal = process->exitCode() == 0;
    end.how = "exit code " + std::to_string(process->exitCode());
  }
  // The process is the sender of the signal being handled, so its deletion waits for the event
  // loop.
  process->deleteLater();
  if (onEnd_) onEnd_(end);
}

}  // namespace kt
