#pragma once
// For tests that run the DDE layer: waiting in the event loop, and a fixture
// whose KT_DDE_DIR points into a fresh temporary directory.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "tests/support/temp_dir.h"

namespace kt::test {

// Runs the event loop until `done` answers true; false after `ms`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  tick.start(2);
  loop.exec();
  return done();
}

class DdeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = std::make_unique<TempDir>();
    setenv("KT_DDE_DIR", ddeDir().c_str(), 1);
    ClearMessageBoxes();
  }
  void TearDown() override {
    unsetenv("KT_DDE_DIR");
    tmp_.reset();
  }
  std::filesystem::path ddeDir() const { return tmp_->path() / "dde"; }

 private:
  std::unique_ptr<TempDir> tmp_;
};

}  // namespace kt::test
