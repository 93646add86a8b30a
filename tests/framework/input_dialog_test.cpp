/*
 * Exercises the input dialog: the template it picks, how typed text is cleaned, how duplicate
 * names are handled and what OK stores. A request describes the caption and the fields, and the
 * dialog writes the accepted texts back into that same request. LineupRequest builds the usual
 * one-field request, and TypeAndOk plays the user: it prepares the answer to a message box, types,
 * presses OK and reports whether the dialog closed and which messages appeared.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "data/named_list.h"
#include "framework/input_dialog.h"
#include "platform/message_box.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

// Lineups "Regular" and "Spare"; "Opening Day" came with the data disk and
// may not be replaced.
class TLineupNames : public TNamedList {
 public:
  TLineupNames() : TNamedList(10, 10) {
    for (const char* name : {"Opening Day", "Regular", "Spare"}) Insert(new TNamedObject(name));
  }
  // A false answer marks an entry that may not be overwritten. The null test comes first because
  // the name is read through the pointer.
  bool IsValidItem(const TNamedObject* item) const override {
    return item && item->Name() != "Opening Day";
  }
};

// ownIndex is the entry being renamed, whose own name is no duplicate; -1 means that there is
// none. Without a list there are no names to collide with. The request keeps only the pointer, so
// the list must outlive it.
TInputRequest LineupRequest(const TNamedList* list, std::int16_t ownIndex, bool mayOverwrite) {
  TInputRequest r;
  r.caption = "Rename Lineup";
  r.noun = "lineup";
  r.fieldCount = 1;
  r.fields[0].text = "Regular";
  r.fields[0].maxLength = 15;
  r.fields[0].label = "Lineup &Name";
  r.fields[0].fieldNoun = "name";
  r.fields[0].required = true;
  r.fields[0].mayOverwrite = mayOverwrite;
  r.fields[0].ownIndex = ownIndex;
  r.fields[0].namedList = list;
  return r;
}

// Types `text` into edit 110 and presses OK; answers whether the dialog closed.
struct Outcome {
  bool closed;
  std::vector<ShownMessage> messages;
};

Outcome TypeAndOk(TInputRequest& request, const std::string& text, int answer = idYes) {
  ClearMessageBoxes();
  // The answer has to be set before the dialog runs, since the message box appears in the middle
  // of the click on OK.
  SetNextAnswer(answer);
  auto dialog = TInputDialog::Make(nullptr, nullptr, &request, 0);
  EXPECT_NE(dialog, nullptr);
  bool open = false;
  test::WhenDialogOpens([&](QDialog* d) {
    test::Find<QLineEdit>(d, 110)->setText(QString::fromStdString(text));
    test::Find<QPushButton>(d, 1)->click();
    // The click handles OK before it returns, so a dialog that is still visible has refused the
    // text. Cancel then closes it, as Execute would otherwise never return.
    open = d->isVisible();
    if (open) test::Find<QPushButton>(d, 2)->click();
  });
  int result = dialog->Execute();
  // Execute alone could not tell why the dialog ended, so both the result and `open` count. The
  // messages are copied out before the list is cleared for the next call.
  Outcome out{result == IDOK && !open, ShownMessages()};
  ClearMessageBoxes();
  return out;
}

TEST(InputDialog, OneFieldUsesTheTwoFieldTemplateWithTheSecondHidden) {
  TInputRequest r = LineupRequest(nullptr, -1, false);
  auto dialog = TInputDialog::Make(nullptr, nullptr, &r, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->TemplateName(), "INPUTDIALOG2");
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Rename Lineup");
    EXPECT_EQ(test::Find<QGroupBox>(d, 111)->title(), "Lineup &Name");
    // The second field's group and edit are still in the template with one field; the title is
    // emptied and the edit hidden.
    EXPECT_EQ(test::Find<QGroupBox>(d, 121)->title(), "");
    EXPECT_FALSE(test::Find<QLineEdit>(d, 120)->isVisible());
    EXPECT_EQ(test::Find<QLineEdit>(d, 110)->text(), "Regular");
    d->reject();
  });
  dialog->Execute();
  r.fieldCount = 3;
  // The template is chosen when the dialog is made, so changing the count and calling Make again
  // is enough. Above three fields Make returns null.
  EXPECT_EQ(TInputDialog::Make(nullptr, nullptr, &r, 0)->TemplateName(), "INPUTDIALOG3");
  r.fieldCount = 4;
  EXPECT_EQ(TInputDialog::Make(nullptr, nullptr, &r, 0), nullptr);
}

TEST(InputDialog, TextsAreCleanedAsTheFieldKeepsThem) {
  TInputField name;
  TInputField initials;
  initials.upperCase = true;
  // A run of spaces shrinks to one and those at the end go. An upper case field loses all its
  // spaces, so "p p  l" becomes "PPL".
  EXPECT_EQ(TInputDialog::CleanText(name, "Pennwick   Pilots  "), "Pennwick Pilots");
  EXPECT_EQ(TInputDialog::CleanText(initials, "p p  l"), "PPL");
}

TEST(InputDialog, DuplicateNamesAreRefusedOrOfferedForOverwriting) {
  TLineupNames list;
  // Looked up by name, so the test does not depend on the order in which the list keeps its
  // entries.
  const int regular = list.IndexOfName(std::string_view("Regular"));
  struct Case {
    const char* name;
    std::int16_t ownIndex;
    bool mayOverwrite;
    std::string typed;
    int answer;
    bool closed;
    std::string message;  // empty: none
    std::string caption;
  };
  // "spare" collides with "Spare", so letter case does not make a name unique. Overwriting is
  // offered only when the field allows it and the list calls the entry valid: "Opening Day" is
  // refused outright, although Yes stands ready as the answer. Three spaces are cleaned to an
  // empty text, which keeps the dialog open without a message. The messages put a space between
  // the name and the closing quote.
  const std::vector<Case> cases = {
      {"own name", static_cast<std::int16_t>(regular), false, "Regular", idYes, true, "", ""},
      {"a new name", static_cast<std::int16_t>(regular), false, "Road", idYes, true, "", ""},
      {"another lineup's name, no overwriting", static_cast<std::int16_t>(regular), false,
       "spare", idYes, false, "A unique lineup name is required.", "ERROR!"},
      {"another lineup's name, overwrite Yes", static_cast<std::int16_t>(regular), true, "Spare",
       idYes, true, "Lineup \"Spare \" already exists.  Do you wish to overwrite it?",
       "Confirm Overwrite"},
      {"another lineup's name, overwrite No", static_cast<std::int16_t>(regular), true, "Spare",
       idNo, false, "Lineup \"Spare \" already exists.  Do you wish to overwrite it?",
       "Confirm Overwrite"},
      {"a lineup that came with the disk", static_cast<std::int16_t>(regular), true,
       "Opening Day", idYes, false, "Lineup \"Opening Day \" CANNOT be overwritten.", "ERROR!"},
      {"empty required name: no message", static_cast<std::int16_t>(regular), true, "   ", idYes,
       false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TInputRequest r = LineupRequest(&list, c.ownIndex, c.mayOverwrite);
    Outcome out = TypeAndOk(r, c.typed, c.answer);
    EXPECT_EQ(out.closed, c.closed);
    if (c.message.empty()) {
      EXPECT_TRUE(out.messages.empty());
    } else {
      ASSERT_EQ(out.messages.size(), 1u);
      EXPECT_EQ(out.messages[0].text, c.message);
      EXPECT_EQ(out.messages[0].caption, c.caption);
    }
  }
}

TEST(InputDialog, PluralFormOfTheUniqueMessage) {
  TLineupNames list;
  // With -1 no entry is the request's own, so any name in the list counts as a duplicate.
  TInputRequest r = LineupRequest(&list, -1, false);
  r.noun = "team";
  r.fields[0].fieldNoun = "initials";
  // The plural flag changes the whole sentence: no article, "are" for "is", and no full stop.
  r.fields[0].plural = true;
  Outcome out = TypeAndOk(r, "Spare");
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].text, "Unique team initials are required");
}

TEST(InputDialog, OkStoresTheCleanedTexts) {
  TInputRequest r = LineupRequest(nullptr, -1, false);
  r.fieldCount = 2;
  // Raised from 15 because the text typed below has 21 characters before cleaning; cleaned, it has
  // exactly 15.
  r.fields[0].maxLength = 35;
  r.fields[1].label = "&Initials";
  r.fields[1].upperCase = true;
  r.fields[1].maxLength = 4;
  auto dialog = TInputDialog::Make(nullptr, nullptr, &r, 0);
  test::WhenDialogOpens([&](QDialog* d) {
    test::Find<QLineEdit>(d, 110)->setText("  Pennwick   Pilots  ");
    test::Find<QLineEdit>(d, 120)->setText("p p");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(dialog->Execute(), IDOK);
  // The spaces at the front are dropped as well, and the request holds the cleaned text, not what
  // was typed.
  EXPECT_EQ(r.fields[0].text, "Pennwick Pilots");
  EXPECT_EQ(r.fields[1].text, "PP");
}

}  // namespace
}  // namespace kt
