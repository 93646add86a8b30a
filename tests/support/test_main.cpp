#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A runtime directory of the test process's own: windows found by class and
  // DDE services of a suite program running elsewhere (or of a test running
  // beside this one) must not be seen. Child programs inherit it.
  std::string runtime = (std::filesystem::temp_directory_path() / "kt-run-XXXXXX").string();
  const bool own = ::mkdtemp(runtime.data()) != nullptr;
  if (own) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  if (own) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
