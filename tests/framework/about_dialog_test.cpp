/*
 * Checks the dialog templates against a table of expected controls, the About dialog's texts and
 * layout, and the icon reader against Qt's own XPM reader. The About dialog is modal, so a test
 * first registers a callback with WhenDialogOpens and then calls Execute. The callback copies what
 * it needs into locals and rejects the dialog, which lets Execute return; the checks on those
 * copies follow.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "framework/about_dialog.h"
#include "platform/qt/dialog_template.h"
#include "platform/qt/icon_resource.h"
#include "platform/resources.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

// The templates hold the controls the dialogs name: kind, id, text and the
// options the code relies on (sorted drop-down lists, an owner-drawn list,
// right-aligned headings).
TEST(FrameworkDialogTemplates, ControlsHaveTheKindsIdsAndTextsTheDialogsUse) {
  using K = TDialogItem::Kind;
  // One control a template must contain. Options may be left out, and then none are checked.
  struct Control {
    K kind;
    int id;
    const char* text;
    std::vector<const char*> options = {};
  };
  struct Case {
    const char* name;
    const char* caption;
    std::vector<Control> controls;
  };
  // The button row shared by most of the templates below. GENERICABOUT has just an OK button, and
  // LOADNEWDD uses the same ids with texts of its own.
  const std::vector<Control> okCancelHelp = {
      {K::defButton, 1, "&OK"}, {K::button, 2, "&Cancel"}, {K::button, 910, "&Help"}};
  // Shared by the three selection dialogs: two sorted drop-down lists, the owner-drawn list and
  // its headings, of which the ones over figures are right-aligned.
  const std::vector<Control> selectCommon = {
      {K::comboBox, 111, "", {"dropdownlist", "sort"}},
      {K::comboBox, 121, "", {"dropdownlist", "sort"}},
      {K::staticText, 200, "Name"},
      {K::staticText, 210, "W", {"right"}},
      {K::staticText, 220, "L", {"right"}},
      {K::staticText, 230, "PCT", {"right"}},
      {K::staticText, 240, "GB", {"right"}},
      {K::listBox, 300, "", {"ownerdraw"}},
      {K::button, 430, "&Install Data Disk"}};
  // Takes the first list by value and appends to that copy, so the shared lists stay unchanged.
  // Nested calls join a dialog's own controls, selectCommon and okCancelHelp; the order does not
  // matter, as each control is searched for from the start.
  auto with = [](std::vector<Control> a, const std::vector<Control>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The check runs one way: a control listed here must be in the template, while an extra one in
  // the template is not reported.
  const std::vector<Case> cases = {
      {"MDIPREFERENCES", "Window Preferences",
       with({{K::group, -1, "&Screen Font"},
             {K::staticText, 100, ""},
             {K::button, 110, "Set"},
             {K::group, -1, "&Printer Font"},
             {K::staticText, 105, ""},
             {K::button, 115, "Set"},
             {K::group, -1, "&Application"},
             {K::check, 190, "Display Backdrop"},
             {K::check, 170, "Start Application Maximized"},
             {K::check, 180, "Save Settings On Exit"},
             {K::group, -1, "&Display Windows"},
             {K::radio, 120, "Standard"},
             {K::radio, 130, "Cascaded"},
             {K::radio, 140, "Tiled"},
             {K::radio, 150, "Full Screen"},
             {K::button, 899, "&Reset"}},
            okCancelHelp)},
      {"INPUTDIALOG2", "Name Object",
       with({{K::group, 111, "Object Name &1"},
             {K::edit, 110, ""},
             {K::group, 121, "Object Name &2"},
             {K::edit, 120, ""}},
            okCancelHelp)},
      {"INPUTDIALOG3", "Name Object",
       with({{K::group, 111, "Object Name &1"},
             {K::edit, 110, ""},
             {K::group, 121, "Object Name &2"},
             {K::edit, 120, ""},
             {K::group, 131, "Object Name &3"},
             {K::edit, 130, ""}},
            okCancelHelp)},
      {"GENERICABOUT", "About Product",
       {{K::staticText, 100, "Product Name", {"center"}},
        {K::staticText, 110, "Version #.#", {"center"}},
        {K::icon, 200, "KTLOGO"},
        {K::staticText, -1, "Memory Free"},
        {K::staticText, -1, "Global Allocated"},
        {K::staticText, -1, "  Blocks"},
        {K::staticText, -1, "  Unused"},
        {K::staticText, -1, "  Used"},
        {K::staticText, -1, "Available Resources"},
        {K::staticText, -1, "  GDI Resources"},
        {K::staticText, -1, "  User Resources"},
        {K::staticText, -1, "Display Version"},
        {K::staticText, -1, "  Technology"},
        {K::staticText, -1, "  Resolution"},
        {K::staticText, -1, "  Colors"},
        {K::staticText, -1, "Bit Map Features"},
        {K::staticText, -1, "DIB Features"},
        {K::staticText, -1, "Bytes"},
        {K::staticText, -1, "Free"},
        {K::staticText, 300, "99,999,999", {"right"}},
        {K::staticText, 510, "99,999,999", {"right"}},
        {K::staticText, 511, "999", {"right"}},
        {K::staticText, 512, "99,999,999", {"right"}},
        {K::staticText, 513, "99,999,999", {"right"}},
        {K::staticText, 310, "100 %", {"right"}},
        {K::staticText, 311, "100 %", {"right"}},
        {K::staticText, 312, "100 %", {"right"}},
        {K::staticText, 400, "00.00", {"right"}},
        {K::staticText, 401, "", {"right"}},
        {K::staticText, 402, "1024x768", {"right"}},
        {K::staticText, 403, "256", {"right"}},
        {K::staticText, 404, ""},
        {K::staticText, 405, ""},
        {K::defButton, 1, "&OK"}}},
      {"SELECTDATADISK", "Select Data Disk",
       with(with({{K::group, 110, "Selected Data Disk"}, {K::group, 120, "Organizations"}},
                 selectCommon),
            okCancelHelp)},
      {"SELECTTEAM", "Select Team",
       with(with({{K::group, 110, "Current Data Disk"},
                  {K::group, 120, "Current Organization"},
                  {K::group, 130, "Selected Team"},
                  {K::staticText, 132, ""}},
                 selectCommon),
            okCancelHelp)},
      {"SELECTTEAMS", "Select Teams",
       with(with({{K::group, 110, "Current Data Disk"},
                  {K::group, 120, "Current Organization"},
                  {K::group, 130, "Selected Teams"},
                  {K::radio, 131, "&Visiting"},
                  {K::staticText, 132, ""},
                  {K::radio, 135, "Ho&me"},
                  {K::staticText, 136, ""},
                  {K::button, 410, "Cl&ear"}},
                 selectCommon),
            okCancelHelp)},
      {"LOADNEWDD", "Install Data Disk",
       {{K::group, -1, "Current Path"},
        {K::staticText, 210, ""},
        {K::group, -1, "1. Select Path To Data Disk"},
        {K::listBox, 310, ""},
        {K::group, -1, "2. Enter Directory Name, if required (NOT grayed)"},
        {K::edit, 110, ""},
        {K::group, -1, "3. Enter Description, if allowed (NOT grayed)"},
        {K::edit, 120, ""},
        {K::group, -1, "Status"},
        {K::staticText, 220, ""},
        {K::defButton, 1, "4. Begin &Install"},
        {K::button, 2, "&Close"},
        {K::button, 910, "&Help"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Asserted before use, so a missing template ends the test instead of dereferencing an empty
    // optional.
    auto t = FindDialogTemplate(c.name);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->caption, c.caption);
    const std::vector<const TDialogItem*> items = t->Controls();
    for (const Control& want : c.controls) {
      SCOPED_TRACE(std::to_string(want.id) + " \"" + want.text + "\"");
      // The id alone does not identify a control, because -1 is used many times: MDIPREFERENCES
      // has four groups with that id, told apart by their texts. The kind matters too, so an OK
      // button that is not the default button does not match.
      auto it = std::find_if(items.begin(), items.end(), [&](const TDialogItem* item) {
        return item->kind == want.kind && item->id == want.id && item->text == want.text;
      });
      // An assert rather than an expectation, since the next line dereferences the iterator.
      ASSERT_NE(it, items.end());
      for (const char* option : want.options) EXPECT_TRUE((*it)->Has(option)) << option;
    }
  }
}

// The driver version is shown as hundredths, padded with blanks on the left: 778 gives "  7.78".
// The colour text has three forms: the plain count, count and palette joined by a slash, and a
// count worked out from the second argument.
TEST(AboutDialog, DisplayTexts) {
  TDeviceCapsInfo info;
  info.driverVersion = 778;
  info.technology = "Raster Display";
  info.horzRes = 1024;
  info.vertRes = 768;
  info.colors = 16;
  info.raster = "BLT,64+";
  TDisplayTexts t = DisplayTexts(info, 4);
  EXPECT_EQ(t.version, "  7.78");
  EXPECT_EQ(t.resolution, "1024x768");
  EXPECT_EQ(t.colors, "16");
  info.colors = 256;
  info.paletteColors = 262144;
  EXPECT_EQ(DisplayTexts(info, 8).colors, "256/262144");
  // Both counts are cleared because info carries over from the call above. With no count given,
  // the 24 bits decide: 2 to the power 24 is 16777216.
  info.colors = 0;
  info.paletteColors = 0;
  EXPECT_EQ(DisplayTexts(info, 24).colors, "16777216");
}

TEST(AboutDialog, CaptionAndFigures) {
  struct Case {
    const char* product;
    const char* caption;
  };
  // An empty product name leaves the caption as "About " with its trailing blank.
  for (const Case& c : {Case{"Talliven", "About Talliven"}, Case{"", "About "}}) {
    TAboutDialog dialog(nullptr, c.product, "Version 1.00", "TALLIVEN");
    std::string caption, version, used;
    // Registered before Execute, which blocks until the dialog closes. The texts are copied into
    // strings, so the checks do not depend on the labels after that.
    test::WhenDialogOpens([&](QDialog* d) {
      caption = d->windowTitle().toStdString();
      version = test::Find<QLabel>(d, 110)->text().toStdString();
      used = test::Find<QLabel>(d, 513)->text().toStdString();
      d->reject();
    });
    dialog.Execute();
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(version, "Version 1.00");
    std::uint32_t blocks = 0, allocated = 0, free = 0;
    GetHeapBlockStats(blocks, allocated, free);
    // Memory figures change from run to run, so these checks set bounds or ask for some text
    // instead of comparing exact values.
    EXPECT_GE(blocks, 1u);
    EXPECT_FALSE(used.empty());
  }
  EXPECT_GT(GetFreeSpace(0), 0u);
  // Indexes 0 to 2 must each give a percentage, with 0 and 100 both allowed.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(GetFreeSystemResources(i), 0);
    EXPECT_LE(GetFreeSystemResources(i), 100);
  }
}

// Every text shows whole, with the figures the dialog fills in.
TEST(AboutDialog, NoTextIsCut) {
  TAboutDialog dialog(nullptr, "Bravelto", "Version 1.00", "BRAVELTO");
  std::vector<std::string> cut;
  int texts = 0;
  test::WhenDialogOpens([&](QDialog* d) {
    // Lets the layout settle, so the widths measured below are the final ones.
    test::ProcessEvents();
    for (QLabel* label : d->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      ++texts;
      // A label narrower than its size hint cannot show its whole text. The text is collected
      // instead of failing here, so one run names all the labels that are cut.
      if (label->width() < label->sizeHint().width()) cut.push_back(label->text().toStdString());
    }
    d->reject();
  });
  dialog.Execute();
  // The table above lists 32 static texts for GENERICABOUT, so more than 30 means nearly all were
  // measured and the empty list of cut texts says something.
  EXPECT_GT(texts, 30);
  EXPECT_EQ(cut, std::vector<std::string>{});
}

// Icons are read from their strings; the pixels are those of the file read
// by the toolkit's image reader.
TEST(IconResources, EveryShippedIconReadsAsItsFile) {
  const std::vector<std::string> icons = ListResources("icons");
  ASSERT_FALSE(icons.empty());
  for (const std::string& path : icons) {
    // The path comes from the listing, so the lookup is dereferenced directly.
    const std::string_view data = *FindResource(path);
    const QImage file = QImage::fromData(reinterpret_cast<const uchar*>(data.data()),
                                         static_cast<int>(data.size()), "XPM");
    ASSERT_FALSE(file.isNull()) << path;
    // Strips the directory and the extension; the 5 stands for the slash and the four characters
    // of ".xpm". For "icons/KTLOGO.xpm" the slash is at 5 and the length is 16, so 16 - 5 - 5 = 6
    // characters are taken from position 6: "KTLOGO".
    const std::string name = path.substr(path.find('/') + 1, path.size() - path.find('/') - 5);
    const QImage read = IconResource(name).toImage().convertToFormat(QImage::Format_ARGB32);
    // The expected image takes the same way through QPixmap as the icon does, and both end in one
    // format, so a conversion on that way cannot count as a difference.
    const QImage expected = QPixmap::fromImage(file).toImage().convertToFormat(QImage::Format_ARGB32);
    // The loop walks both images with the coordinates of one, so the sizes must agree first.
    ASSERT_EQ(read.size(), expected.size()) << path;
    // Counting gives one failure per icon with the number of wrong pixels, not one failure per
    // pixel.
    int differ = 0;
    for (int y = 0; y < read.height(); ++y)
      for (int x = 0; x < read.width(); ++x) differ += read.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differ, 0) << path;
  }
}

TEST(AboutDialog, ShowsTheProgramsLogo) {
  const QPixmap logo = IconResource(kProgramIcon);
  ASSERT_FALSE(logo.isNull()) << "icons/KTLOGO.xpm";
  EXPECT_EQ(logo.size(), QSize(32, 32));
  // An unknown name gives a null pixmap, which the caller can test for.
  EXPECT_TRUE(IconResource("NOSUCHICON").isNull());

  TAboutDialog dialog(nullptr, "Bravelto", "Version 1.00", "BRAVELTO");
  std::string text;
  QImage shown;
  test::WhenDialogOpens([&](QDialog* d) {
    auto* icon = test::Find<QLabel>(d, 200);
    text = icon->text().toStdString();
    shown = icon->pixmap().toImage();
    // Saving does not create directories, so the path is made first.
    QDir().mkpath("/tmp/kt-screens");
    d->grab().save("/tmp/kt-screens/about-dialog.png");
    d->reject();
  });
  dialog.Execute();
  // The template's icon control has the resource name as its text; the label must show the picture
  // and not that name.
  EXPECT_EQ(text, "") << "the logo's name is not shown";
  ASSERT_FALSE(shown.isNull());
  // QImage equality also compares the pixel format, so both sides are converted to the same one.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), logo.toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace kt
