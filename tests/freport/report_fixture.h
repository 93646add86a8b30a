#pragma once
// Helpers of the report tests: a fixed-metrics font, an item of a chosen
// height, a row source answering from a table of values, and a text dump of
// a laid-out report.

#include <map>
#include <memory>
#include <string>

#include "framework/report/report.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/field_request.h"
#include "platform/fixed_dc.h"

namespace kt::test {

// On a 96-dpi fixed device: tmHeight 12, external leading 1 (lines of 13),
// average character width 5.
inline TFontSpec ReportFont() {
  TFontSpec font;
  font.height = -10;
  return font;
}

// A report whose items the test inserts.
class TTestReport : public TReport {
 public:
  explicit TTestReport(std::string_view title = "Test Report", int headerLines = 0,
                       int footerLines = 0, int leftMargin = 0)
      : TReport(title, 0, 0, bsDefault, 0, 0, leftMargin, headerLines, footerLines) {}
  void Build() override {}
  void FreeAllForTest() { FreeAll(); }
};

// An item of a fixed height (splittable when asked; splitting always fits).
class TBox : public TReportItem {
 public:
  TBox(TReport* report, TItemKind kind, int height, bool splittable = false)
      : TReportItem(report, TLogBrush{bsNone, 0, 0}, crNone, kind, splittable), height_(height) {}
  void Measure(TDC&) override { rect_ = {0, 0, 10, height_}; }
  void Place(int x, int y, int width, int, int) override { rect_ = {x, y, x + width, y + height_}; }
  int GetWidth() override { return 10; }
  int GetHeight(int) override { return height_; }
  bool SplitAtPage(int&, int, int) override { return true; }
  bool Draw(TDC&, const TRect&) override { return true; }
  void DrawPage(TDC&, int) override {}

 private:
  int height_;
};

// Answers field ids from a table; every other field is empty. Remembers the
// source of data it was last asked for.
class TMapSource : public TFieldSource {
 public:
  explicit TMapSource(TSourceOfData defaultSource = sdNone) : TFieldSource(defaultSource) {}
  TMapSource& Int(int id, int value, TValueStatus status = vsValid);
  TMapSource& Real(int id, double value, int decimals, TValueStatus status = vsValid);
  TMapSource& Text(int id, const std::string& text, TValueStatus status = vsValid);
  void GetField(TFieldValue& value, const TFieldRequest& request) override;
  TSourceOfData lastAsked = sdNone;

 private:
  std::map<int, TFieldValue> values_;
};

// A column or row style with the given text colour, alignment and header.
TLineStyle Style(TColor text, std::uint8_t horzAlign = haLeft, std::string header = {},
                 bool precedence = false);

// Lines, one per table element: items in order with kind, rectangle and
// pages; text items with their text; tables with every row (extent, pages,
// repeat flag) and each present cell's text and colours.
std::string DumpReport(const TReport& report);

}  // namespace kt::test
