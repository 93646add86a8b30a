/*
 * Builds a player list as one table whose columns depend on the sort key. The constructor stores
 * its arguments and calls Build at once, which adds the caption row, a row per player and then a
 * column per id from ColumnFields. The list and the organization are kept as plain pointers, and
 * later calls of Build and GetTitle read them again, so both must outlive the report.
 */
#include "draft/model/player_list_report.h"

#include <cctype>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "framework/report/report_colors.h"
#include "framework/report/report_table.h"
#include "framework/report/table_line.h"
#include "framework/stats/field_request.h"
#include "framework/stats/player_stat_row.h"

namespace kt {

// Keys are grouped as in ColumnSetOfKey, but the fields are chosen separately. Each set starts
// with 463, which Build heads "Player Name"; an unknown key gives a table without columns.
std::vector<int> TPlayerListReport::ColumnFields(std::uint8_t key) {
  switch (key) {
    case 1: case 13: return {463, 313, 314, 287, 301, 317, 291, 275, 281};
    case 2: case 3: case 4: case 9: return {463, 313, 314, 287, 301, 3, 26, 27, 28, 30};
    case 5: case 6: return {463, 313, 314, 287, 301, 3, 33, 21};
    case 7: case 8: return {463, 313, 291, 273, 274, 281, 101, 124};
    case 14: case 15: return {463, 313, 314, 287, 301, 302, 303, 49, 50, 52};
    default: return {};
  }
}

TPlayerListReport::TPlayerListReport(const TPlayerList* players, TOrganization* org,
                                     std::uint8_t sortKey)
    : TReport("Player Report", 10, 10, bsNone, ReportPalette().white, 0, 5, 2, 1),
      players_(players),
      sortKey_(sortKey),
      org_(org) {
  // Called from a constructor, this runs the Build of this class even if a derived class overrides
  // it.
  Build();
}

std::string TPlayerListReport::GetTitle(std::size_t maxLength) {
  if (!org_) return TReport::GetTitle(maxLength);
  std::string head;
  if (org_->DataDisk()) head = org_->DataDisk()->DirName() + " - ";
  head += org_->NameString(0) + " - ";
  // Only the disk and organization names are upper-cased; the words added below keep their case.
  // An overlong title loses its end.
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string title = head + " Player List";
  if (title.size() > maxLength) title.resize(maxLength);
  return title;
}

void TPlayerListReport::Build() {
  // Without a list the report stays empty.
  if (!players_) return;
  std::vector<int> fields = ColumnFields(sortKey_);
  const auto& pal = ReportPalette();
  auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                              players_->Count() + 1,
                                              static_cast<int>(fields.size()), false);
  TLineStyle caption;
  caption.precedence = true;
  caption.textColor = pal.red;
  caption.bkMode = bmOpaque;
  table->AddRow(new TCaptionSource(false),
                std::make_unique<TTableColumn>(table.get(), 1.0, 0, 1, caption));
  TLineStyle row;
  row.textColor = pal.black;
  row.bkMode = bmTransparent;
  for (int i = 0; i < players_->Count(); ++i) {
    const TPlayer* p = players_->At(i);
    // A null entry still gets a row, so the row count matches the list.
    table->AddRow(new TPlayerStatRow(sdDataDisk, 0, 0, 0.0, p, p ? p->Stats() : nullptr, nullptr,
                                     nullptr, nullptr),
                  std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, row));
  }
  for (std::size_t c = 0; c < fields.size(); ++c) {
    TLineStyle s;
    // Name and position go left, the figures right. Only the fifth column gets a width other than
    // 0.
    s.horzAlign = c < 2 ? 0 : 2;  // left, right
    if (c == 0) s.headerText = "Player Name";
    table->AddColumn(TFieldRequest(sdNone, fields[c]),
                     std::make_unique<TTableColumn>(table.get(), 1.0, c == 4 ? 5 : 0, 0, s));
  }
  Insert(std::move(table));
}

}  // namespace kt
