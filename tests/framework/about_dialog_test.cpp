#include <string>
#include <vector>

#include <QLabel>

#include <gtest/gtest.h>

#include "framework/about_dialog.h"
#include "platform/qt/dialog_template.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

TEST(FrameworkDialogTemplates, EveryTemplateParsesWithTheControlsTheCodeUses) {
  struct Case {
    const char* name;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"MDIPREFERENCES", {100, 105, 110, 115, 120, 130, 140, 150, 170, 180, 190, 1, 2, 899, 910}},
      {"INPUTDIALOG2", {110, 111, 120, 121, 1, 2, 910}},
      {"INPUTDIALOG3", {110, 111, 120, 121, 130, 131}},
      {"GENERICABOUT", {100, 110, 300, 310, 311, 312, 400, 401, 402, 403, 404, 405, 510, 511, 512, 513, 1}},
      {"SELECTDATADISK", {110, 111, 120, 121, 200, 210, 220, 230, 240, 300, 430, 910}},
      {"SELECTTEAM", {130, 132, 300}},
      {"SELECTTEAMS", {131, 132, 135, 136, 410}},
      {"LOADNEWDD", {210, 310, 110, 120, 220, 1, 2, 910}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = FindDialogTemplate(c.name);
    ASSERT_TRUE(t.has_value());
    std::vector<int> found;
    for (const TDialogItem* item : t->Controls()) found.push_back(item->id);
    for (int id : c.ids) EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << id;
  }
}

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
  info.colors = 0;
  info.paletteColors = 0;
  EXPECT_EQ(DisplayTexts(info, 24).colors, "16777216");
}

TEST(AboutDialog, CaptionAndFigures) {
  struct Case {
    const char* product;
    const char* caption;
  };
  for (const Case& c : {Case{"Talliven", "About Talliven"}, Case{"", "About "}}) {
    TAboutDialog dialog(nullptr, c.product, "Version 1.00", "TALLIVEN");
    std::string caption, version, used;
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
    EXPECT_GE(blocks, 1u);
    EXPECT_FALSE(used.empty());
  }
  EXPECT_GT(GetFreeSpace(0), 0u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(GetFreeSystemResources(i), 0);
    EXPECT_LE(GetFreeSystemResources(i), 100);
  }
}

}  // namespace
}  // namespace kt
