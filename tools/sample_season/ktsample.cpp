// ktsample: writes the sample season's data-disk source directory.
//   ktsample --out DIR [--seed N] [--year YYYY] [--computer-managers]

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/sample_season/sample_season.h"

namespace {

void Usage() {
  std::fprintf(stderr, "usage: ktsample --out DIR [--seed N] [--year YYYY] [--computer-managers]\n"
                       "  --seed N     the season made from seed N (default 1)\n"
                       "  --year YYYY  the season year, 1901..2099 (default 1994)\n"
                       "  --computer-managers\n"
                       "               every team managed by the computer (MGR00001.DCT),\n"
                       "               and a manager for manual play (MGR00002.DCT)\n");
}

// The end test refuses trailing characters: from_chars alone would read 12 out of "12x" and report
// success. Empty text and values too large for T fail through ec.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Returns 0 when the season is written or help was asked for, 1 when writing fails and 2 for bad
// arguments.
int main(int argc, char** argv) {
  kt::TSampleOptions options;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A value option standing last on the line matches no branch below and so ends in the usage
    // text.
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], options.seed)) {
        std::fprintf(stderr, "ktsample: bad seed %s\n", argv[i]);
        return 2;
      }
    } else if (arg == "--year" && hasValue) {
      unsigned year = 0;
      // Read into an unsigned and checked before the cast to 16 bits, which would otherwise wrap:
      // 67530 would pass as 1994.
      if (!ParseNumber(argv[++i], year) || year < 1901 || year > 2099) {
        std::fprintf(stderr, "ktsample: the year must be 1901..2099\n");
        return 2;
      }
      options.year = static_cast<std::uint16_t>(year);
    } else if (arg == "--computer-managers") {
      options.computerManagers = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      Usage();
      return 2;
    }
  }
  if (out.empty()) {
    Usage();
    return 2;
  }
  const kt::TSampleSeason season = kt::MakeSampleSeason(options);
  std::string error;
  if (!kt::WriteSampleSeason(season, out, error)) {
    std::fprintf(stderr, "ktsample: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
