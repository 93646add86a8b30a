#pragma once
// Shared pieces of the league DDE tests: a fresh DDE directory per test,
// waiting in the event loop, hex texts of payloads.

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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

inline std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

inline std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// KT_DDE_DIR points into a fresh temporary directory.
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
