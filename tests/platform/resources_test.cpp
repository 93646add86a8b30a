/*
 * Checks that string table text is parsed into id and text pairs and that the built-in tables and
 * resources can be looked up.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

namespace kt {
namespace {

TEST(StringTable, ParsesIdsTextsAndEscapes) {
  // Three lines yield no row: the # comment, the line without a tab and the one without an id. The
  // \r before a newline is dropped.
  auto rows = ParseStringTable("# c\n10\tten\n11\t\nbad line\n12\ta\\tb\\\\c\\xe9\r\n\t13\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::pair<int, std::string>{10, "ten"}));
  EXPECT_EQ(rows[1], (std::pair<int, std::string>{11, ""}));
  EXPECT_EQ(rows[2], (std::pair<int, std::string>{12, "a\tb\\c\xe9"}));
}

TEST(StringTable, EmbeddedTablesAreFound) {
  EXPECT_EQ(FindString(990001), "plain");
  EXPECT_EQ(FindString(990002), "");
  EXPECT_EQ(LoadString(990003), "tab\there \xe9");
  EXPECT_FALSE(FindString(999999).has_value());
  EXPECT_TRUE(FindResource("STRINGS/test.str").has_value());
}

}  // namespace
}  // namespace kt
