#pragma once
// The line styles the statistics reports share: caption rows, plain and
// coloured rows, figure and name columns, on the light-yellow report
// background.

#include <memory>
#include <string_view>

#include "framework/report/report_colors.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"

namespace kt {

inline constexpr TLogBrush kNoBrush{bsNone, 0, 0};
TLogBrush LightYellowBrush();

// Column headings in black over a black line, repeated on every page.
std::unique_ptr<TTableColumn> CaptionRowLine(const void* owner, double sizeFactor = 1.0);
// A row in the columns' colours; with `colour` not crDefault the row's
// colour wins over the columns'.
std::unique_ptr<TTableColumn> RowLine(const void* owner, TColor colour = crDefault,
                                      double sizeFactor = 1.0);
// A total row: black with a black line above.
std::unique_ptr<TTableColumn> TotalRowLine(const void* owner);
// A blank line `sizeFactor` lines high.
std::unique_ptr<TTableColumn> SpacerRowLine(const void* owner, double sizeFactor,
                                            std::uint8_t flags = 0);
// A column of `width` characters (0 widest cell, negative automatic group).
std::unique_ptr<TTableColumn> ColumnLine(const void* owner, int width, TColor colour,
                                         std::uint8_t horzAlign,
                                         std::string_view headerText = {});

}  // namespace kt
