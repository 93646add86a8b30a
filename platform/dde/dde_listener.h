#pragma once
// A listening local socket that keeps listening: a failed accept (no free
// file descriptors, no memory) never closes it. When the program is out of
// descriptors, the waiting connection is taken with a descriptor held in
// reserve for that and closed at once, so the peer hears the refusal and the
// listener does not spin; if even that fails, accepting pauses briefly.

#include <functional>
#include <string>

#include <QObject>

class QSocketNotifier;

namespace kt::dde {

class Listener : public QObject {
 public:
  // `accepted` gets each connected descriptor (it owns it then).
  Listener(std::function<void(int fd)> accepted, QObject* parent);
  ~Listener() override;

  enum class Result { Listening, InUse, Failed };
  // Binds `path`. A socket file left by a program that ended is taken over;
  // one a live program listens on is InUse.
  Result Listen(const std::string& path);
  // Stops listening and removes the socket file.
  void Close();

 private:
  void OnReadable();
  void Pause();

  std::function<void(int)> accepted_;
  std::string path_;
  int fd_ = -1;
  int reserve_ = -1;  // spent on a connection that cannot be given a descriptor
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kt::dde
