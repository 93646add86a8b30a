/*
 * Supplies the report tests with a row source that answers from a map and with a text dump of a
 * laid-out report. The source is filled through chained setters and read back through GetField
 * while the table makes its cells. The dump walks items, then rows, then cells, so a whole layout
 * can be compared as one string.
 */
#include "tests/freport/report_fixture.h"

#include <cstdio>
#include <sstream>

namespace kt::test {

// Setting an id again replaces its value, whatever type it had, as the three setters share one
// map.
TMapSource& TMapSource::Int(int id, int value, TValueStatus status) {
  TFieldValue v;
  v.SetIntValue(status, value);
  values_[id] = v;
  return *this;
}

TMapSource& TMapSource::Real(int id, double value, int decimals, TValueStatus status) {
  TFieldValue v;
  v.SetRealValue(status, decimals, value);
  values_[id] = v;
  return *this;
}

TMapSource& TMapSource::Text(int id, const std::string& text, TValueStatus status) {
  TFieldValue v;
  v.InitEmptyText();
  v.StoreTextValue(status, text);
  values_[id] = v;
  return *this;
}

void TMapSource::GetField(TFieldValue& value, const TFieldRequest& request) {
  // Noted before the lookup, so a request for an unknown field is remembered too.
  lastAsked = request.sourceOfData;
  auto it = values_.find(request.fieldId);
  if (it == values_.end()) value.InitEmptyText();
  else value = it->second;
}

// Fields not named here keep their TLineStyle defaults. The highlighted colour is one of them, so
// a test that needs it sets it afterwards.
TLineStyle Style(TColor text, std::uint8_t horzAlign, std::string header, bool precedence) {
  TLineStyle s;
  s.textColor = text;
  s.horzAlign = horzAlign;
  s.headerText = std::move(header);
  s.precedence = precedence;
  return s;
}

namespace {

std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

std::string RectText(const TRect& r) {
  std::ostringstream os;
  os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
  return os.str();
}

const char* KindName(TItemKind kind) {
  switch (kind) {
    case ikNewPage: return "new-page";
    case ikKeepTogether: return "keep";
    // Kinds without a case of their own are dumped as "flow" as well.
    default: return "flow";
  }
}

}  // namespace

std::string DumpReport(const TReport& report) {
  std::ostringstream os;
  os << "report \"" << report.Title() << "\" size " << report.Size().cx << "x" << report.Size().cy
     << "\n";
  for (int i = 0; i < report.Count(); ++i) {
    const TReportItem* item = report.At(i);
    if (!item) {
      os << "- nil\n";
      continue;
    }
    os << "- " << KindName(item->Kind()) << " " << RectText(item->Rect()) << " pages "
       << item->FirstPage() << "-" << item->LastPage();
    if (auto* text = dynamic_cast<const TReportText*>(item)) {
      os << " text \"" << text->Text() << "\"\n";
      continue;
    }
    auto* table = dynamic_cast<const TReportTable*>(item);
    // Items that are neither text nor table, such as TBox, end with their rectangle and pages.
    if (!table) {
      os << "\n";
      continue;
    }
    os << " table " << table->Rows().Count() << "x" << table->ColumnCount() << "\n";
    for (int r = 0; r < table->Rows().Count(); ++r) {
      const TTableLine* row = table->Rows().At(r);
      os << "  row " << r << " y " << row->Position() << " h " << row->Extent();
      // Any non-zero flag prints as "repeat", not just the value 1.
      if (row->Flags()) os << " repeat";
      if (row->Paginated()) os << " pages " << row->FirstPage() << "-" << row->LastPage();
      os << "\n";
      const TCellGrid* grid = table->Grid();
      // A table without a grid prints its rows alone. The row and column counts must agree with
      // the grid's size, as TCellGrid ends with a fatal error on an index out of range.
      for (int c = 0; grid && c < table->ColumnCount(); ++c) {
        const auto* cell = dynamic_cast<const TCellLayout*>(grid->Cell(r, c));
        // Skips both empty slots and cells of another class, since the cast gives null for either.
        if (!cell) continue;
        os << "    " << c << " ";
        if (cell->Empty()) {
          os << "empty\n";
          continue;
        }
        os << "\"" << cell->Text() << "\" " << Hex(cell->TextColor()) << " on "
           << Hex(cell->BkColor()) << (cell->BkMode() == bmOpaque ? " opaque" : "") << "\n";
      }
    }
  }
  return os.str();
}

}  // namespace kt::test
