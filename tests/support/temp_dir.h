#pragma once
// A fresh temporary directory per test; the settings directory points into it.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kt::test {

// Sets an environment variable for its lifetime, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Fixture: a temp dir with KT_WINDIR set to its "windows" subfolder.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir() const { return tmp_->path(); }
  std::filesystem::path winDir() const { return tmp_->path() / "windows"; }

 private:
  std::unique_ptr<TempDir> tmp_;
};

}  // namespace kt::test
