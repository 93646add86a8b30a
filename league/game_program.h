#pragma once
// The game programs this program started, watched until they end, so that
// the main window can say how each one ended. Their output goes where this
// program's goes. A game program still running when the watch is destroyed
// is left to finish, as one started detached would be.

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QProcess;

namespace kt {

struct TGameProgramEnd {
  bool normal = true;  // ended by itself with exit code 0
  std::string how;     // "exit code 3", "crashed"
};

class TGameProgramWatch {
 public:
  using EndHandler = std::function<void(const TGameProgramEnd&)>;

  // `onEnd` runs from the event loop once for every program that ends.
  explicit TGameProgramWatch(EndHandler onEnd);
  ~TGameProgramWatch();
  TGameProgramWatch(const TGameProgramWatch&) = delete;
  TGameProgramWatch& operator=(const TGameProgramWatch&) = delete;

  // False when `program` cannot be started.
  bool Start(const QString& program, const QStringList& arguments, const QString& directory);
  // Started and not yet ended.
  int Running() const { return static_cast<int>(running_.size()); }

 private:
  void Ended(QProcess* process);

  EndHandler onEnd_;
  std::vector<QProcess*> running_;
};

}  // namespace kt
