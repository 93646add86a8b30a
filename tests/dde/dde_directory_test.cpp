/*
 * Tests where the DDE socket directory is looked for, which directories are turned down, and how a
 * service name becomes a socket file name. The directory tests steer the code through two
 * environment variables, which belong to the whole process, so the fixture records them before a
 * test and puts them back after it. A variable has to be set before the call under test, since the
 * tests expect a call to follow its present value.
 */
#include "platform/dde/dde_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kt::dde {
namespace {

namespace fs = std::filesystem;

class DdeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"KT_DDE_DIR", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so TearDown
      // knows whether to set or to unset it.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  test::TempDir tmp_;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DdeDirectoryTest, MadeForTheUserAlone) {
  const fs::path dir = tmp_.path() / "dde";
  setenv("KT_DDE_DIR", dir.c_str(), 1);
  ::umask(022);
  EXPECT_EQ(OpenDdeDirectory(), dir);
  struct stat st;
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  // A directory made with 0777 under the umask 022 would end up 0755; the test wants exactly 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(OpenDdeDirectory(), dir) << "an existing good directory is used again";
}

TEST_F(DdeDirectoryTest, RefusesWhatOthersCouldReach) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& p, const fs::path& base);
  };
  const std::vector<Case> cases = {
      {"group and others may enter", [](const fs::path& p, const fs::path&) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0755);
       }},
      {"others may write", [](const fs::path& p, const fs::path&) {
         // 0703 gives the group nothing, so a check of the group bits alone would let this one
         // through.
         fs::create_directory(p);
         ::chmod(p.c_str(), 0703);
       }},
      {"a symbolic link to a good directory", [](const fs::path& p, const fs::path& base) {
         // The target has mode 0700, so the link itself is the ground for refusing it.
         const fs::path target = base / "target";
         fs::create_directory(target);
         ::chmod(target.c_str(), 0700);
         fs::create_directory_symlink(target, p);
       }},
      {"a plain file", [](const fs::path& p, const fs::path&) { std::ofstream(p) << "x"; }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh base for each case, or the second "dde" would find the first one in its place.
    const fs::path base = tmp_.path() / std::to_string(n++);
    fs::create_directory(base);
    const fs::path dir = base / "dde";
    c.make(dir, base);
    setenv("KT_DDE_DIR", dir.c_str(), 1);
    std::string error;
    EXPECT_TRUE(OpenDdeDirectory(&error).empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(DdeDirectoryTest, RuntimeDirectoryThenTmp) {
  unsetenv("KT_DDE_DIR");
  setenv("XDG_RUNTIME_DIR", tmp_.path().c_str(), 1);
  EXPECT_EQ(DdeDirectoryPath(), tmp_.path() / "ktbb-dde");
  // A runtime directory that does not exist counts the same as an unset variable.
  setenv("XDG_RUNTIME_DIR", (tmp_.path() / "missing").c_str(), 1);
  EXPECT_EQ(DdeDirectoryPath(), fs::path("/tmp/ktbb-dde-" + std::to_string(::geteuid())));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DdeDirectoryPath(), fs::path("/tmp/ktbb-dde-" + std::to_string(::geteuid())));
}

TEST(DdeSocketName, PlainNamesOnly) {
  struct Case {
    const char* service;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"KTPennwick", "ktpennwick"},
      {"kt_Test-1.x", "kt_test-1.x"},
      {"", ""},
      {"..", ""},
      {".hidden", ""},
      {"a/b", ""},
      {"a b", ""},
      {"\xe9t\xe9", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SocketNameOf(c.service), c.expected) << c.service;
  // A long name is refused, not cut short: 65 letters give an empty result.
  EXPECT_EQ(SocketNameOf(std::string(65, 'a')), "");
}

}  // namespace
}  // namespace kt::dde
