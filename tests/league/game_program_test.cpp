// The watch over the game programs the league program starts: how each one
// ended, told once it has ended.

#include "league/game_program.h"

#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

TEST(GameProgramWatch, TellsHowEachProgramEnded) {
  // Only exit code 0 counts as normal. In the third script $$ is the shell's own process id, so it
  // aborts itself and ends by a signal.
  const struct {
    const char* script;
    bool normal;
    const char* how;
  } cases[] = {
      {"exit 0", true, "exit code 0"},
      {"exit 4", false, "exit code 4"},
      {"kill -ABRT $$", false, "crashed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<TGameProgramEnd> ends;
    // Declared after `ends`, so the watch is destroyed first and its callback never outlives the
    // vector.
    TGameProgramWatch watch([&](const TGameProgramEnd& end) { ends.push_back(end); });
    ASSERT_TRUE(watch.Start("/bin/sh", {"-c", c.script}, "."));
    EXPECT_EQ(watch.Running(), 1);
    ASSERT_TRUE(test::WaitFor([&] { return !ends.empty(); }, 10000));
    // Once the end has been told, the program no longer counts as running.
    EXPECT_EQ(watch.Running(), 0);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].normal, c.normal);
    EXPECT_EQ(ends[0].how, c.how);
  }
}

TEST(GameProgramWatch, AProgramThatCannotStartIsSaidAtOnce) {
  // A failed start is told by the return value alone; the callback is kept for programs that ran.
  TGameProgramWatch watch([](const TGameProgramEnd&) { ADD_FAILURE() << "nothing was started"; });
  EXPECT_FALSE(watch.Start("/nonexistent/moxal", {}, "."));
  EXPECT_EQ(watch.Running(), 0);
}

}  // namespace
}  // namespace kt
