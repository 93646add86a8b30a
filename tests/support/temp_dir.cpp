/*
 * Gives each test a directory tree of its own. The fixture creates the settings folder before it
 * points KT_WINDIR there, and teardown unsets the variable before the tree is deleted.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <string>

#include "platform/message_box.h"

namespace kt::test {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) saved_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (saved_)
    setenv(name_, saved_->c_str(), 1);
  else
    unsetenv(name_);
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kt-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the path is taken from the buffer afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDirTest::SetUp() {
  tmp_ = std::make_unique<TempDir>();
  std::filesystem::create_directories(winDir());
  setenv("KT_WINDIR", winDir().c_str(), 1);
  ClearMessageBoxes();
}

void TempDirTest::TearDown() {
  unsetenv("KT_WINDIR");
  tmp_.reset();
}

}  // namespace kt::test
