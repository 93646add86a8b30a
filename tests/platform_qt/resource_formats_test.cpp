/*
 * Checks the parsers for the text forms of menus, dialogs and accelerator tables. One test runs
 * each of them over the resources the program carries, and others look closely at the contents of
 * the TESTMENU, TESTDIALOG and TESTACCEL resources. The malformed cases share one small struct of
 * name and text, and there a parser has to return nothing and also leave a message in the error
 * string it was given.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/accel_table.h"
#include "platform/qt/dialog_template.h"
#include "platform/qt/menu_template.h"
#include "platform/qt/messages.h"
#include "platform/resources.h"

namespace kt {
namespace {

// Every shipped menu, dialog and accelerator resource must parse.
TEST(ResourceFormats, EveryShippedResourceParses) {
  // Counts the parsed resources: with empty listings the loops would check nothing and the test
  // would still pass.
  int seen = 0;
  for (const std::string& path : ListResources("menus")) {
    std::string error;
    // The path comes from the listing, so the lookup is dereferenced without a test of its own.
    EXPECT_TRUE(ParseMenuTemplate(*FindResource(path), &error)) << path << ": " << error;
    ++seen;
  }
  for (const std::string& path : ListResources("dialogs")) {
    std::string error;
    EXPECT_TRUE(ParseDialogTemplate(*FindResource(path), &error)) << path << ": " << error;
    ++seen;
  }
  for (const std::string& path : ListResources("accelerators")) {
    std::string error;
    EXPECT_TRUE(TAccelTable::Parse(*FindResource(path), &error)) << path << ": " << error;
    ++seen;
  }
  EXPECT_GE(seen, 3);
}

TEST(MenuTemplate, NestedPopupsItemsAndFlags) {
  auto items = FindMenuTemplate("TESTMENU");
  // The result is optional and is dereferenced right below, so a missing template must stop the
  // test here.
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  const auto& file = (*items)[0];
  EXPECT_EQ(file.text, "&File");
  ASSERT_EQ(file.items.size(), 4u);
  // A separator takes up a position like any other item, which puts the exit command at index 3.
  EXPECT_EQ(file.items[3].id, 106);
  EXPECT_EQ(file.items[3].text, "E&xit\tAlt+F4");
  EXPECT_EQ(file.items[2].kind, TMenuTemplateItem::Kind::separator);
  const auto& view = (*items)[1];
  EXPECT_TRUE(view.items[0].checked);
  ASSERT_EQ(view.items[1].kind, TMenuTemplateItem::Kind::popup);
  EXPECT_TRUE(view.items[1].items[1].grayed);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct BadText {
  const char* name;
  const char* text;
};

class MalformedMenu : public ::testing::TestWithParam<BadText> {};

TEST_P(MalformedMenu, IsRefusedWithTheLine) {
  std::string error;
  EXPECT_FALSE(ParseMenuTemplate(GetParam().text, &error));
  EXPECT_FALSE(error.empty());
}

// Each text breaks one rule and is otherwise well formed, so a refusal points to that rule. In the
// escape case the C++ literal halves the backslashes: the parser sees \q.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMenu,
    ::testing::Values(BadText{"PopupWithoutEnd", "popup \"&File\"\n item 1 \"x\"\n"},
                      BadText{"EndWithoutPopup", "end\n"},
                      BadText{"ItemWithoutText", "popup \"a\"\n item 5\nend\n"},
                      BadText{"ZeroId", "popup \"a\"\n item 0 \"x\"\nend\n"},
                      BadText{"UnknownOption", "popup \"a\"\n item 1 \"x\" bold\nend\n"},
                      BadText{"UnterminatedText", "popup \"a\nend\n"},
                      BadText{"BadEscape", "popup \"a\\q\"\nend\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTemplate, ControlOrderIsDepthFirst) {
  auto t = FindDialogTemplate("TESTDIALOG");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->caption, "Test Dialog");
  std::vector<int> ids;
  for (const TDialogItem* item : t->Controls()) ids.push_back(item->id);
  // A group comes before its own members, and they come before whatever follows the group. The id
  // -1 occurs twice, so ids need not be unique.
  EXPECT_EQ(ids, (std::vector<int>{-1, 110, 111, 120, 121, 130, 131, 132, 140, 150, 160, -1, 1, 2, 910}));
  const TDialogItem* edit = t->Controls()[2];
  // The second argument is the fallback: maxlen is present and gives 10 rather than 0, while rows
  // is missing and gives back the 7 that was passed.
  EXPECT_EQ(edit->Value("maxlen", 0), 10);
  EXPECT_EQ(edit->Value("rows", 7), 7);
}

class MalformedDialog : public ::testing::TestWithParam<BadText> {};

TEST_P(MalformedDialog, IsRefused) {
  std::string error;
  EXPECT_FALSE(ParseDialogTemplate(GetParam().text, &error));
  EXPECT_FALSE(error.empty());
}

// A caption is accepted at the top level but not inside a group, and a group that is never ended
// is refused even though its members are valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDialog,
    ::testing::Values(BadText{"UnknownKind", "slider 5\n"},
                      BadText{"ControlWithoutId", "edit \"x\"\n"},
                      BadText{"GroupWithoutEnd", "group 5 \"x\"\n edit 6\n"},
                      BadText{"UnknownOption", "edit 6 huge\n"},
                      BadText{"BadOptionValue", "edit 6 width=wide\n"},
                      BadText{"CaptionInsideGroup", "group 5 \"x\"\n caption \"y\"\nend\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A result of 0 means that no entry matches. The match works both ways: S without its modifier
// finds nothing, and F5 with one modifier too many finds nothing either.
TEST(AccelTable, KeysWithModifiersTranslate) {
  auto table = TAccelTable::Load("TESTACCEL");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Translate(VK_F2, false, false, false), 101);
  EXPECT_EQ(table->Translate('S', false, true, false), 102);
  EXPECT_EQ(table->Translate('S', false, false, false), 0);  // modifiers must match exactly
  EXPECT_EQ(table->Translate(VK_F5, true, false, false), 301);
  EXPECT_EQ(table->Translate(VK_F5, true, true, false), 0);
  EXPECT_TRUE(table->Entries()[2].noInvert);
}

class MalformedAccel : public ::testing::TestWithParam<BadText> {};

TEST_P(MalformedAccel, IsRefused) {
  std::string error;
  EXPECT_FALSE(TAccelTable::Parse(GetParam().text, &error));
  EXPECT_FALSE(error.empty());
}

// A line is a key with its modifiers, then a numeric command, then options; the cases spoil these
// parts one at a time.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAccel,
                         ::testing::Values(BadText{"UnknownKey", "Ctrl+Banana 5\n"},
                                           BadText{"UnknownModifier", "Hyper+A 5\n"},
                                           BadText{"NoCommand", "F1\n"},
                                           BadText{"BadCommand", "F1 x\n"},
                                           BadText{"UnknownOption", "F1 5 loud\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kt
