#pragma once
// A program's main-window placement through its start and exit: the
// section's OrgX, OrgY, Width and Height are seeded, then the program is
// run `starts` times (its main window made and shown as the program makes
// it, then closed as the user closes it), and each run must write back
// what it read. A window manager's frame (offscreen: a thin one) must not
// be added at each start.

#include <QTimer>

#include <string>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "platform/qt/application.h"
#include "platform/qt/window.h"

namespace kt::test {

struct TPlacementValues {
  int x, y, width, height;
};

inline TPlacementValues ReadPlacementValues(const char* section) {
  return {ReadIniInt(section, ini::kOrgX, -1), ReadIniInt(section, ini::kOrgY, -1),
          ReadIniInt(section, ini::kWidth, -1), ReadIniInt(section, ini::kHeight, -1)};
}

// `makeApp` answers a new application of the program (a unique_ptr).
template <class MakeApp>
void ExpectPlacementRoundTrips(const char* section, MakeApp makeApp, int starts = 3) {
  const TPlacementValues seeded{30, 40, 520, 410};
  WriteIniInt(section, ini::kOrgX, seeded.x);
  WriteIniInt(section, ini::kOrgY, seeded.y);
  WriteIniInt(section, ini::kWidth, seeded.width);
  WriteIniInt(section, ini::kHeight, seeded.height);
  for (int start = 1; start <= starts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    auto app = makeApp();
    TApplication* running = app.get();
    QTimer::singleShot(0, [running] {
      if (TWindow* main = running->MainWindow()) main->CloseWindow();
    });
    EXPECT_EQ(app->Run(), 0);
    app.reset();
    const TPlacementValues saved = ReadPlacementValues(section);
    EXPECT_EQ(saved.x, seeded.x);
    EXPECT_EQ(saved.y, seeded.y);
    EXPECT_EQ(saved.width, seeded.width);
    EXPECT_EQ(saved.height, seeded.height);
  }
}

}  // namespace kt::test
