/*
 * Feeds argument lists to the command-line parser and checks the options it fills or, for a
 * refused line, the error text. A table drives most of it, with fresh options for each row so that
 * nothing carries over. A last parse looks at the teams of an unscheduled game, for which the
 * table has no columns.
 */
#include "tools/moxal/moxal_options.h"

#include <gtest/gtest.h>

namespace kt::moxal {
namespace {

TEST(MoxalOptionsTest, CommandLines) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // When false, only the error is compared; the mode, voices and seed of such a row are mere
    // fillers.
    bool ok;
    TPlayMode mode;
    int voices;
    // Empty means that no seed was given, which is not the same as a seed of 0.
    std::optional<std::uint64_t> seed;
    // A part of the message is enough, since it is searched for and not compared whole.
    const char* error;
  };
  const std::vector<Case> cases = {
      {"automatic play", {"PlayAuto", "NoIntro", "NoLogo"}, true, TPlayMode::automatic, 0, {}, ""},
      {"manual play with two voices", {"PlayManual", "Voice", "VOICE"}, true, TPlayMode::manual, 2, {}, ""},
      {"words in any case", {"playauto", "nointro", "NOLOGO"}, true, TPlayMode::automatic, 0, {}, ""},
      {"a seed", {"PlayAuto", "--seed", "42"}, true, TPlayMode::automatic, 0, 42u, ""},
      {"an unscheduled game", {"--unscheduled", "S94", "1", "3", "4"}, true, TPlayMode::unscheduled, 0, {}, ""},
      {"no play mode", {"NoIntro"}, false, TPlayMode::automatic, 0, {}, "no play mode"},
      {"nothing at all", {}, false, TPlayMode::automatic, 0, {}, "no play mode"},
      {"an unknown word", {"PlayAuto", "Fast"}, false, TPlayMode::automatic, 0, {}, "unknown argument \"Fast\""},
      {"a seed that is no number", {"PlayAuto", "--seed", "x1"}, false, TPlayMode::automatic, 0, {}, "--seed"},
      {"a seed missing", {"PlayAuto", "--seed"}, false, TPlayMode::automatic, 0, {}, "--seed"},
      {"an unscheduled game without its teams", {"--unscheduled", "S94", "1", "3"}, false,
       TPlayMode::automatic, 0, {}, "--unscheduled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMoxalOptions options;
    std::string error;
    ASSERT_EQ(ParseCommandLine(c.args, options, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.voices, c.voices);
    EXPECT_EQ(options.seed, c.seed);
  }
  TMoxalOptions options;
  std::string error;
  // Organization 2, visitor 3 and home 4 all differ, so swapped arguments would show.
  ASSERT_TRUE(ParseCommandLine({"--unscheduled", "S94", "2", "3", "4"}, options, error));
  EXPECT_EQ(options.unscheduledVisitor.teamId, 3);
  EXPECT_EQ(options.unscheduledHome.teamId, 4);
  EXPECT_EQ(options.unscheduledHome.orgNumber, 2);
  EXPECT_EQ(options.unscheduledHome.diskName, "S94");
}

}  // namespace
}  // namespace kt::moxal
