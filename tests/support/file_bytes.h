#pragma once
// Whole files as bytes, for tests that look at what was written.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kt::test {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kt::test
