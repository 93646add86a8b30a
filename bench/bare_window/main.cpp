// The floor for the programs' start-up: a bare Qt Widgets main window,
// shown, with the programs' test hook (KT_QUIT_AFTER_MS, KT_UP_FD; see
// platform/qt/application.h) written out here.

#include <unistd.h>

#include <cstdlib>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare");
  window.resize(640, 480);
  window.show();
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS"))
    QTimer::singleShot(std::atoi(ms), [] {
      if (const char* fd = std::getenv("KT_UP_FD")) {
        const char up = 1;
        [[maybe_unused]] const ssize_t n = ::write(std::atoi(fd), &up, 1);
      }
      QCoreApplication::quit();
    });
  return app.exec();
}
