#pragma once
// One Qt application object (QCoreApplication or QApplication) for the whole
// run of a test program, made before the first test and destroyed after the
// last. Windows go to the offscreen platform unless QT_QPA_PLATFORM says.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace kt::test {

template <class App>
class QtEnvironment : public ::testing::Environment {
 public:
  // `name` is the program's argv[0].
  explicit QtEnvironment(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    argv_[0] = name_.data();
    app_ = std::make_unique<App>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::string name_;
  int argc_ = 1;  // Qt keeps references to argc and argv
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<App> app_;
};

}  // namespace kt::test
