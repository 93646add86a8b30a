/*
 * Checks font settings in both directions: text is parsed into font fields, and a font is measured
 * on a device and written back as text. Sizes are points in the text and negative pixel heights in
 * the fields, so the results depend on the device resolution, here 96 dpi for the screen and 300
 * for the printer. The fixture installs a fixed device provider that has no printer until a test
 * adds one, which lets the same calls be checked with and without something to measure on.
 * Descriptions, length limits, point arithmetic and device capabilities are checked as well.
 */
#include "data/fonts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fixed_dc.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// Default font fields as the parser starts from them.
TLogFont Start() {
  TLogFont lf;
  // A field that the parser refuses keeps these values, so -11 or 400 in a result can mean that
  // the field was left alone.
  lf.height = -11;
  lf.weight = 400;
  return lf;
}

struct ParseCase {
  const char* name;
  const char* text;
  std::string face;
  int height;
  int weight;
  bool italic, underline, strikeOut;
};

class ParseFontSettingTest : public ::testing::TestWithParam<ParseCase> {};

// Commas separate the fields, and the position of a field decides what it may hold: face, size,
// weight, then styles. At 96 dpi, 10 points are 10 x 96 / 72 = 13.3, giving height -13, and 12
// points give -16.
TEST_P(ParseFontSettingTest, TakesOnlyFieldsInRange) {
  const ParseCase& c = GetParam();
  TFixedDC screen({640, 480}, 96);
  TLogFont lf = Start();
  ParseFontSetting(lf, c.text, &screen);
  EXPECT_EQ(lf.faceName, c.face);
  EXPECT_EQ(lf.height, c.height);
  EXPECT_EQ(lf.weight, c.weight);
  EXPECT_EQ(lf.italic != 0, c.italic);
  EXPECT_EQ(lf.underline != 0, c.underline);
  EXPECT_EQ(lf.strikeOut != 0, c.strikeOut);
}

// The first usable value in a field wins: "\"A\" \"B\",10 20,700 100" gives face A, 10 points and
// weight 700. Values of the wrong kind or out of range change nothing. The case names become test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFontSettingTest,
    ::testing::Values(
        ParseCase{"FaceSizeWeight", "\"Arial\",10,700", "Arial", -13, 700, false, false, false},
        ParseCase{"AllStyles", "\"Times New Roman\",12,400,Italic,Underline,StrikeOut",
                  "Times New Roman", -16, 400, true, true, true},
        ParseCase{"StyleWordsAnyCase", "\"A\",8,400,iTaLiC,STRIKEOUT", "A", -11, 400, true, false,
                  true},
        ParseCase{"SizeZeroKeepsHeight", "\"A\",0,400", "A", -11, 400, false, false, false},
        ParseCase{"Size300KeepsHeight", "\"A\",300,400", "A", -11, 400, false, false, false},
        ParseCase{"Weight1000Kept400", "\"A\",10,1000", "A", -13, 400, false, false, false},
        ParseCase{"WeightZeroTaken", "\"A\",10,0", "A", -13, 0, false, false, false},
        ParseCase{"SecondValueInFieldIgnored", "\"A\" \"B\",10 20,700 100", "A", -13, 700, false,
                  false, false},
        ParseCase{"StyleInWeightFieldIgnored", "\"A\",10,Italic", "A", -13, 400, false, false,
                  false},
        ParseCase{"NumberInStyleFieldIgnored", "\"A\",10,700,5", "A", -13, 700, false, false,
                  false},
        ParseCase{"TwoStylesInOneFieldTakeFirst", "\"A\",10,700,Italic Underline", "A", -13, 700,
                  true, false, false},
        ParseCase{"UnquotedFaceIgnored", "Arial,10,700", "", -13, 700, false, false, false},
        ParseCase{"HugeNumberOutOfRange", "\"A\",99999999999999999999,99999999999999", "A", -11,
                  400, false, false, false},
        ParseCase{"FaceCutTo31", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\",10",
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -13, 400, false, false, false},
        ParseCase{"Empty", "", "", -11, 400, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseFontSetting, WithoutDeviceSizeGivesDefaultHeight) {
  TLogFont lf = Start();
  ParseFontSetting(lf, "\"A\",10,700", nullptr);
  // The size is in range but cannot be converted without a device, so the height becomes 0 and
  // does not stay at -11. The weight needs no device and is still taken.
  EXPECT_EQ(lf.height, 0);
  EXPECT_EQ(lf.weight, 700);
}

class FontSettingTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    devices_.printerName = "LaserJet";
    SetDevices(&devices_);
  }
  void TearDown() override {
    // The provider is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    SetDevices(nullptr);
    TempDirTest::TearDown();
  }
  // A printer needs both parts: a device that exists, and a device line in WIN.INI whose name
  // matches it.
  void AddPrinter() {
    devices_.hasPrinter = true;
    ASSERT_TRUE(WritePrivateProfileString("windows", "device", "LaserJet,HPPCL,LPT1:", "WIN.INI"));
  }
  std::string Stored(const char* key) {
    return GetPrivateProfileString("DRAFT", key, "", 255, "KT_BB.INI");
  }

  TFixedDeviceProvider devices_;
};

TEST_F(FontSettingTest, MissingKeyGivesDefaultFont) {
  TLogFont lf = ReadFontSetting(false, "KT_BB.INI", "DRAFT", "Font");
  TLogFont expected;
  // Integer division makes this -11.
  expected.height = -(460 / 40);
  expected.weight = 400;
  expected.quality = 1;
  EXPECT_EQ(lf, expected);
  // With no printer to measure on, the print font falls back to the same default.
  EXPECT_EQ(DefaultPrintFont(), expected);
}

TEST_F(FontSettingTest, ScreenFontWrittenAsIniTextAndReadBack) {
  TLogFont lf = DefaultScreenFont();
  lf.faceName = "Arial";
  lf.height = -13;
  lf.weight = 700;
  lf.italic = 1;
  lf.strikeOut = 1;
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "Font", lf, false));
  // 13 pixels at 96 dpi are 9.75 points, rounded to 10. Reading converts 10 points to 13.3 pixels,
  // so the height comes back as -13 and the round trip is stable.
  EXPECT_EQ(Stored("Font"), "\"Arial\",10,700,Italic,StrikeOut");

  TLogFont back = ReadFontSetting(false, "KT_BB.INI", "DRAFT", "Font");
  EXPECT_EQ(back.faceName, "Arial");
  EXPECT_EQ(back.height, -13);
  EXPECT_EQ(back.weight, 700);
  EXPECT_EQ(back.italic, 1);
  EXPECT_EQ(back.underline, 0);
  EXPECT_EQ(back.strikeOut, 1);
  // The quality is not part of the text; it comes from the default font that reading starts with.
  EXPECT_EQ(back.quality, 1);
}

TEST_F(FontSettingTest, EmptyFaceStoredAsTheRealisedFace) {
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "Font", DefaultScreenFont(), false));
  // -11 pixels at 96 dpi: Round(11 x 72 / 96) = 8 points.
  EXPECT_EQ(Stored("Font"), "\"System\",8,400");
}

TEST_F(FontSettingTest, PrintFontMeasuredOnTheDefaultPrinter) {
  AddPrinter();
  TLogFont lf = DefaultPrintFont();
  lf.faceName = "Courier";
  // 42 x 72 / 300 = 10.08, stored as 10. On the way back 10 x 300 / 72 = 41.7 becomes 42 again,
  // provided the printer's resolution is used and not the screen's.
  lf.height = -42;  // 10 points at 300 dpi
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "PrintFont", lf, true));
  EXPECT_EQ(Stored("PrintFont"), "\"Courier\",10,400");
  TLogFont back = ReadFontSetting(true, "KT_BB.INI", "DRAFT", "PrintFont");
  EXPECT_EQ(back.height, -42);
  EXPECT_EQ(back.faceName, "Courier");
}

TEST_F(FontSettingTest, WithoutPrinterNoPrintFontIsWritten) {
  // No device= line: no printer context, nothing to measure on.
  EXPECT_EQ(PrinterIC(), nullptr);
  TLogFont lf = DefaultPrintFont();
  lf.faceName = "Courier";
  lf.weight = 700;
  // Having nothing to measure on is not reported as a failure: the call returns true and leaves
  // the key alone.
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "PrintFont", lf, true));
  EXPECT_EQ(Stored("PrintFont"), "");
  // A stored setting stays as it was.
  ASSERT_TRUE(WritePrivateProfileString("DRAFT", "PrintFont", "\"Arial\",9,400", "KT_BB.INI"));
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "PrintFont", lf, true));
  EXPECT_EQ(Stored("PrintFont"), "\"Arial\",9,400");
}

TEST_F(FontSettingTest, DefaultPrintFontIsNinePointsOnThePrinter) {
  AddPrinter();
  const TLogFont lf = DefaultPrintFont();
  // 37.5 rounds away from zero to 38.
  EXPECT_EQ(lf.height, -38);  // -Round(90 x 300 / 720)
  EXPECT_EQ(lf.weight, 400);
  EXPECT_EQ(lf.faceName, "");
  // A missing key gives it, and it is written back with its size.
  const TLogFont read = ReadFontSetting(true, "KT_BB.INI", "DRAFT", "PrintFont");
  EXPECT_EQ(read.height, -38);
  ASSERT_TRUE(WriteFontSetting("KT_BB.INI", "DRAFT", "PrintFont", read, true));
  // Only the end of the text is checked, because the empty face is replaced by whatever name the
  // device reports. 38 x 72 / 300 = 9.1 gives the 9.
  EXPECT_NE(Stored("PrintFont").find(",9,400"), std::string::npos) << Stored("PrintFont");
}

TEST_F(FontSettingTest, PrinterICFollowsWinIniDevice) {
  devices_.hasPrinter = true;
  ASSERT_TRUE(WritePrivateProfileString("windows", "device", "Other,PS,LPT2:", "WIN.INI"));
  // A printer exists, but the device line names a different one, so no context is created.
  EXPECT_EQ(PrinterIC(), nullptr);
  AddPrinter();
  std::unique_ptr<TDC> ic = PrinterIC();
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(ic->GetDeviceCaps(dcLogPixelsY), 300);
  EXPECT_EQ(ic->GetDeviceCaps(dcTechnology), dtRasPrinter);
}

TEST_F(FontSettingTest, PointSizeNeedsAFont) {
  TLogFont lf;
  TTextMetrics tm;
  EXPECT_EQ(FontPointSize(nullptr, lf, tm, false), 0);
  TFontSpec font = CreateFontIndirect(Start());
  // The font is valid, but measuring for print needs a printer context, and without one the size
  // is 0.
  EXPECT_EQ(FontPointSize(&font, lf, tm, true), 0);  // no printer
  EXPECT_EQ(FontPointSize(&font, lf, tm, false), 8);
  // The font fields are also an output: the measured face name replaces the empty one.
  EXPECT_EQ(lf.faceName, "System");
}

TEST_F(FontSettingTest, DescriptionOfFont) {
  TLogFont lf = DefaultScreenFont();
  lf.faceName = "Arial";
  lf.height = -13;
  lf.weight = 700;
  lf.italic = 1;
  // The weight becomes a word: 700 reads Bold, 300 Light, and 400 adds nothing.
  EXPECT_EQ(FontDescription(lf, false), "Arial Bold Italic 10p");
  lf.weight = 300;
  lf.italic = 0;
  lf.underline = 1;
  EXPECT_EQ(FontDescription(lf, false), "Arial Light Underline 10p");
  lf.weight = 400;
  lf.underline = 0;
  EXPECT_EQ(FontDescription(lf, false), "Arial 10p");
  // Nothing to measure on: face and height.
  lf.height = -5;
  // The second argument asks for the printer, which is absent here, so the pixel height without
  // its sign stands in for the point size.
  EXPECT_EQ(FontDescription(lf, true), "Arial  5h ");
}

TEST(FontSettingText, CutKeepsQuotes) {
  TLogFont lf;
  lf.faceName = std::string(31, 'F');
  TTextMetrics tm;
  tm.weight = 400;
  tm.italic = true;
  tm.underlined = true;
  tm.struckOut = true;
  std::string text = FontSettingText(kFontSettingSize, lf, 12, tm);
  // The quoted face takes 33 characters, ",12,400" 7, ",Italic" 7 and ",Underline" 10, which makes
  // 57. Six more fill the 63 that are available, so the last style word is cut to "Strik".
  EXPECT_EQ(text, "\"" + std::string(31, 'F') + "\",12,400,Italic,Underline,Strik");
  EXPECT_EQ(text.size(), kFontSettingSize - 1);
  // The size includes room for a terminator, so 9 characters remain. The face is shortened to 7 so
  // that both quotes fit and the name stays readable as a quoted token.
  EXPECT_EQ(FontSettingText(10, lf, 12, tm), "\"FFFFFFF\"");
}

TEST(PointArithmetic, TenthsAndHeights) {
  TFixedDC dc({100, 100}, 96);
  EXPECT_EQ(HeightToTenthPoints(dc, 13), 98);  // 97.5 rounds away from zero
  EXPECT_EQ(TenthPointsToHeight(dc, 100), -13);
  // A device that reports 0 dots per inch gives 0 both ways, so neither conversion divides by it.
  TFixedDC none({100, 100}, 0);
  EXPECT_EQ(HeightToTenthPoints(none, 13), 0);
  EXPECT_EQ(TenthPointsToHeight(none, 100), 0);
}

TEST(DeviceCapsText, PaletteDisplay) {
  TFixedDC dc({1024, 768}, 96);
  dc.SetDeviceCaps(dcBitsPixel, 8);
  dc.SetDeviceCaps(dcPlanes, 1);
  dc.SetDeviceCaps(dcColorRes, 18);
  dc.SetDeviceCaps(dcRasterCaps, rcBitBlt | rcPalette | rcStretchBlt | rcDiBitmap);
  TDeviceCapsInfo info = DeviceCapsText(&dc);
  EXPECT_EQ(info.technology, "Raster Display");
  EXPECT_EQ(info.horzRes, 1024);
  EXPECT_EQ(info.vertRes, 768);
  // 8 bits on 1 plane give 1 shl 8 = 256 colors. The palette size comes from the color resolution
  // instead, 1 shl 18.
  EXPECT_EQ(info.colors, 256);
  EXPECT_EQ(info.paletteColors, 1u << 18);
  // Of the raster flags set above, only the two copying ones are listed here; the bitmap flag is
  // reported in its own field.
  EXPECT_EQ(info.raster, "BLT,STR");
  EXPECT_EQ(info.bitmap, "BMP");
}

TEST(DeviceCapsText, TrueColourAndUnknownTechnology) {
  TFixedDC dc({800, 600}, 96);
  dc.SetDeviceCaps(dcBitsPixel, 24);
  dc.SetDeviceCaps(dcTechnology, 9);
  dc.SetDeviceCaps(dcRasterCaps, 0);
  TDeviceCapsInfo info = DeviceCapsText(&dc);
  EXPECT_EQ(info.technology, "(Unknown)");
  EXPECT_EQ(info.colors, 0);  // 1 shl 24 does not fit 16 bits
  // The palette flag is not set, so no palette size is reported.
  EXPECT_EQ(info.paletteColors, 0u);
  EXPECT_EQ(info.raster, "");

  // A null context gives a result with zero numbers and empty texts, not the "(Unknown)" used for
  // a technology that is not recognized.
  TDeviceCapsInfo none = DeviceCapsText(nullptr);
  EXPECT_EQ(none.horzRes, 0);
  EXPECT_EQ(none.technology, "");
}

}  // namespace
}  // namespace kt
