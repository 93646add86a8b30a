#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow main;
  main.setWindowTitle("TALLIVEN");
  main.resize(800, 600);
  main.show();
  // Test hook: leave the loop after the given time.
  if (const char* ms = std::getenv("KT_QUIT_AFTER_MS")) {
    QTimer::singleShot(std::atoi(ms), &app, &QApplication::quit);
  }
  return app.exec();
}
