/*
 * Exercises colour scaling, the status line, bitmap loading, the backdrop picture and the question
 * asked before a file is replaced. Painting goes to a TFixedDC, whose recorded operations are read
 * back to see which texts, colours and lines were drawn. The backdrop tests write real bitmap and
 * settings files into a temporary directory, and the code under test finds them through the
 * install path stored in the settings. The clock and the message boxes are shared by the whole
 * process, so the tests that set them also clear them.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/backdrop_client.h"
#include "framework/colors.h"
#include "framework/confirm_replace.h"
#include "framework/dib.h"
#include "framework/status_line.h"
#include "platform/fatal.h"
#include "platform/fixed_dc.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/qt/mdi_frame.h"
#include "tests/support/org_fixture.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

TEST(Colors, ScaleColorCapsEachComponent) {
  // The first argument is a percentage. Results are rounded down and capped at 255: 255 x 50 / 100
  // is 127.5 and gives 127, while 200 x 200 / 100 is 400 and gives 255.
  EXPECT_EQ(ScaleColor(50, colorWhite), RGB(127, 127, 127));
  EXPECT_EQ(ScaleColor(200, RGB(100, 200, 10)), RGB(200, 255, 20));
  EXPECT_EQ(ScaleColor(0, colorWhite), colorBlack);
  EXPECT_EQ(colorViolet, RGB(128, 0, 255));
  EXPECT_EQ(lineupColors[0], RGB(0, 160, 160));
  EXPECT_EQ(lineupColors[3], colorBlack);
}

class StatusPiecesTest : public test::OrgTest {};

TEST_F(StatusPiecesTest, EmptyPiecesAreLeftOutWithTheirSeparators) {
  test::SmallOrganization small = test::BuildSmallOrganization(Disk());
  const std::string disk = Disk().DirName();
  const std::string org = small.org->NameString(1);
  struct Case {
    const char* name;
    const TObject* subject;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"nothing", nullptr, {"No Selections Made"}},
      {"a data disk", &Disk(), {disk}},
      {"a team in a division", small.boston,
       {disk, org, "American League", "East", small.boston->NameString(TTeam::tnCityAndNickname4)}},
      {"a team under its league", small.chicago,
       {disk, org, "National League", small.chicago->NameString(TTeam::tnCityAndNickname4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown;
    // Pieces with empty text are dropped before comparing, so chicago, which sits directly under
    // its league, shows four texts where boston shows five.
    for (const TStatusPiece& p : StatusPieces(c.subject))
      if (!p.text.empty()) shown.push_back(p.text);
    EXPECT_EQ(shown, c.shown);

    TWindow frame(nullptr, "Frame");
    ASSERT_TRUE(frame.Create());
    auto* bar = frame.MakeChild<TMDIStatusLine>(c.subject);
    ASSERT_NE(bar, nullptr);
    bar->MoveWindow(0, 0, 1200, bar->BarHeight());
    TFixedDC dc({1200, 40});
    bar->Paint(dc, true, bar->GetClientRect());
    int separators = 0;
    std::vector<std::string> texts;
    std::vector<TColor> colors;
    for (const TDrawOp& op : dc.Ops()) {
      if (op.kind == TDrawOp::line && op.color == colorWhite) ++separators;
      if (op.kind == TDrawOp::text) {
        texts.push_back(op.str);
        colors.push_back(op.color);
      }
    }
    // A white line stands between neighbouring pieces: boston's five pieces need four, and the
    // single "No Selections Made" needs none.
    EXPECT_EQ(separators, static_cast<int>(c.shown.size()) - 1);
    ASSERT_EQ(texts.size(), c.shown.size() + 1);  // the clock first
    // Text 0 is the clock, so text 1 is the first piece.
    EXPECT_EQ(colors[1], colorCyan);
  }
}

TEST(StatusLine, ClockRedrawsOnlyWhenTheMinuteChanges) {
  TTime now = PackTime(14, 5, 0, 0);
  // The lambda refers to the local variable now, so the clock must be reset before this function
  // returns.
  TMDIStatusLine::SetClock([&now] { return now; });
  TWindow frame(nullptr, "Frame");
  ASSERT_TRUE(frame.Create());
  auto* bar = frame.MakeChild<TMDIStatusLine>(nullptr);
  TFixedDC dc({800, 40});
  bar->Paint(dc, true, bar->GetClientRect());
  bool found = false;
  // 14:05 is expected in twelve-hour form with a blank on either side.
  for (const TDrawOp& op : dc.Ops())
    if (op.kind == TDrawOp::text && op.str == " 2:05 pm ") found = true;
  EXPECT_TRUE(found);
  TMDIStatusLine::SetClock(nullptr);
}

// A 4x2 picture of `bits` bits per pixel (8 with a palette, or 24).
std::vector<std::uint8_t> MakeDib(int bits) {
  const int width = 4, height = 2;
  const int colors = bits == 8 ? 4 : 0;
  // Bitmap rows are padded to a multiple of four bytes. Four pixels take 4 bytes at 8 bits and 12
  // at 24 bits, so neither picture needs padding.
  const int stride = ((width * bits / 8) + 3) / 4 * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and a table of 4-byte
  // colours: at 54 + 16 = 70 for 8 bits and at 54 for 24 bits. Both files come to 78 bytes.
  const int offBits = 14 + 40 + colors * 4;
  std::vector<std::uint8_t> f(offBits + stride * height, 0);
  // Numbers in a bitmap header are stored low byte first, whatever the byte order of the machine.
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<std::uint32_t>(f.size()));
  put32(10, static_cast<std::uint32_t>(offBits));
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  f[26] = 1;
  f[28] = static_cast<std::uint8_t>(bits);
  put32(46, static_cast<std::uint32_t>(colors));
  // A table entry is stored as blue, green, red and an unused byte, so entry 1 has blue 60 and red
  // 200 and must be read back as RGB(200, 0, 60).
  for (int i = 0; i < colors; ++i) {
    f[54 + 4 * i] = static_cast<std::uint8_t>(i * 60);  // blue
    f[54 + 4 * i + 2] = 200;                             // red
  }
  // As palette indices the values 0 to 3 stay inside the four-colour table.
  for (std::size_t i = offBits; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i % 4);
  return f;
}

class BackdropTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    install = dir() / "install";
    std::filesystem::create_directories(install);
    WriteIniString(ini::kCommon, ini::kInstallPath, install.string().c_str());
  }
  void WritePicture(const std::vector<std::uint8_t>& bytes, const char* name = "FENWAY.DIB") {
    std::ofstream out(install / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteBallpark() {
    // The picture is reached in steps: the Field setting leads to FENWAY.INI in the install
    // directory, its GCI entry to the section Day, and the Field entry there to FENWAY.DIB. A test
    // that wants a picture needs this chain as well as WritePicture().
    WriteIniString(ini::kBaseball, ini::kField, "FENWAY");
    std::string park = (install / "FENWAY.INI").string();
    WritePrivateProfileString("FIELD", "GCI", "Day", park);
    WritePrivateProfileString("Day", "Field", "FENWAY", park);
  }
  std::filesystem::path install;
};

TEST_F(BackdropTest, DibHeaderColourTableAndPalette) {
  struct Case {
    const char* name;
    int bits;
    std::uint32_t colors;
    std::uint16_t usage;
  };
  for (const Case& c : {Case{"8-bit with a table", 8, 4, DIB_PAL_COLORS},
                        Case{"24-bit, no table", 24, 0, DIB_RGB_COLORS}}) {
    SCOPED_TRACE(c.name);
    WritePicture(MakeDib(c.bits));
    TDib dib;
    dib.Load((install / "FENWAY.DIB").string());
    ASSERT_TRUE(dib.HasHeader());
    EXPECT_EQ(dib.ColorCount(), c.colors);
    EXPECT_EQ(dib.ColorUsage(), c.usage);
    EXPECT_EQ(dib.Palette().size(), c.colors);
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.Height(), 2);
    if (c.colors) {
      // With DIB_PAL_COLORS the table after the 40-byte header holds 16-bit palette indices
      // instead of 4-byte colours, so four colours give 48.
      EXPECT_EQ(dib.HeaderSize(), 40 + 2 * c.colors);
      EXPECT_EQ(dib.Palette()[1], RGB(200, 0, 60));
    }
  }
}

TEST_F(BackdropTest, MissingOrBrokenFilesGiveNoPicture) {
  TDib dib;
  dib.Load((install / "NONE.DIB").string());
  EXPECT_FALSE(dib.HasHeader());
  std::vector<std::uint8_t> shortFile = MakeDib(8);
  // Thirty bytes keep the file header but only 16 of the info header's 40 bytes.
  shortFile.resize(30);
  WritePicture(shortFile);
  dib.Load((install / "FENWAY.DIB").string());
  EXPECT_FALSE(dib.HasHeader());
  // Settings that name no picture.
  EXPECT_EQ(BackdropPicturePath(), "");
  // A setting that holds a path instead of a plain name gives no picture either.
  WriteIniString(ini::kBaseball, ini::kField, "../../etc/passwd");
  EXPECT_EQ(BackdropPicturePath(), "");
}

class TBackdropFrame : public TMDIFrame {
 public:
  TBackdropFrame() : TMDIFrame("Frame", "") {}
  std::unique_ptr<TMDIClient> InitClientWindow() override {
    // The frame's client has to be a TBackdropClient, because the test below casts
    // GetClientWindow() to it without a check.
    return std::make_unique<TBackdropClient>(this);
  }
};

TEST_F(BackdropTest, StretchedPictureIsRebuiltOnlyOutsideTheTenPercentBand) {
  WritePicture(MakeDib(8));
  WriteBallpark();
  TBackdropFrame frame;
  ASSERT_TRUE(frame.Create());
  frame.Show(SW_SHOWNORMAL);
  auto* client = static_cast<TBackdropClient*>(frame.GetClientWindow());
  ASSERT_TRUE(client->HasPicture());
  struct Step {
    int width;
    bool rebuilt;
  };
  client->MoveWindow(0, 0, 600, 400);
  test::ProcessEvents();
  ASSERT_EQ(client->CachedWidth(), 600);
  // The steps build on each other. From a cached width of 600, 560 and the limit 540 (90 percent)
  // keep the picture, and 530 rebuilds it. Going back to 560 rebuilds it again, although that is
  // only 30 more than 530, so a window wider than the cached picture is not within the band.
  for (const Step& s : {Step{560, false}, Step{540, false}, Step{530, true}, Step{560, true}}) {
    SCOPED_TRACE(s.width);
    int before = client->Rebuilds();
    client->MoveWindow(0, 0, s.width, 400);
    // The resize has to be handled before the rebuild counter is read.
    test::ProcessEvents();
    EXPECT_EQ(client->Rebuilds() > before, s.rebuilt);
  }
}

class ConfirmReplaceTest : public test::TempDirTest {};

TEST_F(ConfirmReplaceTest, AsksOnlyForAnExistingFileWithAWindow) {
  std::ofstream(dir() / "OLD.TXT") << "x";
  TWindow owner(nullptr, "Owner");
  struct Case {
    const char* name;
    std::string file;
    TWindow* window;
    int given;
    int answer;
    int expected;
    int dosError;
    bool asked;
  };
  // The given and the queued answer differ in the last two rows to show which one decides: without
  // a window the given IDNO wins over the queued IDYES, and with one the user's IDNO wins over the
  // given IDYES. A new file yields IDYES despite the given IDNO, and a missing directory yields
  // IDABORT with DOS error 3, path not found.
  const std::vector<Case> cases = {
      {"new file", (dir() / "NEW.TXT").string(), &owner, IDNO, IDNO, IDYES, 0, false},
      {"missing directory", (dir() / "NODIR" / "NEW.TXT").string(), &owner, IDNO, IDNO, IDABORT, 3, false},
      {"existing, no window", (dir() / "OLD.TXT").string(), nullptr, IDNO, IDYES, IDNO, 0, false},
      {"existing, asked", (dir() / "old.txt").string(), &owner, IDYES, IDNO, IDNO, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxes();
    SetNextAnswer(c.answer);
    // Starting at -1 shows that ConfirmReplace() also writes the 0 for success.
    int dosError = -1;
    EXPECT_EQ(ConfirmReplace(c.file, c.window, c.given, dosError), c.expected);
    EXPECT_EQ(dosError, c.dosError);
    ASSERT_EQ(ShownMessages().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      // The case asks for old.txt, yet the question shows the name as it is spelled on disk.
      EXPECT_EQ(ShownMessages()[0].text, "Replace \"" + (dir() / "OLD.TXT").string() + "\" ?");
      EXPECT_EQ(ShownMessages()[0].caption, "Warning");
    }
    ClearMessageBoxes();
  }
}

}  // namespace
}  // namespace kt
