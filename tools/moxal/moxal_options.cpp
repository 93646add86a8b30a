/*
 * Turns the argument words into TMoxalOptions in one pass from left to right. Options with values
 * consume the words after them, and Number decides whether such a word is acceptable. The first
 * bad word stops the pass, so after a false answer `options` may be partly filled.
 */
#include "tools/moxal/moxal_options.h"

#include <charconv>

#include "platform/files.h"

namespace kt::moxal {

namespace {

// The whole text has to be a number that fits T: "12x", an empty word and 70000 for a 16-bit type
// are all refused.
template <class T>
bool Number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, TMoxalOptions& options,
                      std::string& error) {
  bool haveMode = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (SameNameNoCase(a, "PlayAuto") || SameNameNoCase(a, "PlayManual")) {
      options.mode = SameNameNoCase(a, "PlayAuto") ? TPlayMode::automatic : TPlayMode::manual;
      haveMode = true;
    } else if (SameNameNoCase(a, "NoIntro")) {
      options.noIntro = true;
    } else if (SameNameNoCase(a, "NoLogo")) {
      options.noLogo = true;
    } else if (SameNameNoCase(a, "Voice")) {
      ++options.voices;
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      if (i + 1 >= args.size() || !Number(args[i + 1], seed)) {
        error = "--seed needs a number";
        return false;
      }
      options.seed = seed;
      ++i;
    } else if (a == "--unscheduled") {
      std::uint16_t org = 0;
      std::int16_t visitor = 0, home = 0;
      // Four words must follow; with the option at index 0 that takes at least five arguments.
      if (i + 4 >= args.size() || args[i + 1].empty() || !Number(args[i + 2], org) ||
          !Number(args[i + 3], visitor) || !Number(args[i + 4], home)) {
        error = "--unscheduled needs a data disk, an organization number and two team ids";
        return false;
      }
      options.unscheduledVisitor = {args[i + 1], org, visitor};
      options.unscheduledHome = {args[i + 1], org, home};
      options.mode = TPlayMode::unscheduled;
      haveMode = true;
      // Steps over the four values; the loop's own increment then moves to the next option.
      i += 4;
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // The mode defaults to automatic, so a missing word would go unnoticed without this flag.
  if (!haveMode) {
    error = "no play mode: PlayAuto, PlayManual or --unscheduled";
    return false;
  }
  return true;
}

}  // namespace kt::moxal
