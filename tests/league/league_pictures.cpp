/*
 * Repaints a window and saves its frame into the folder named by KT_SCREENSHOT_DIR, running
 * pending events before the grab so the picture is current.
 */
#include "tests/league/league_pictures.h"

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "platform/qt/window.h"
#include "tests/support/qt_test_util.h"

namespace kt::test {

void SavePicture(TWindow& window, const std::string& name) {
  const char* dir = std::getenv("KT_SCREENSHOT_DIR");
  QWidget* frame = window.FrameWidget();
  if (dir == nullptr || frame == nullptr) return;
  window.Invalidate();
  ProcessEvents();
  frame->grab().save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
}

}  // namespace kt::test
