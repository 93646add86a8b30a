#pragma once
// A strip of column headings above an owner-drawn list. Headings are field
// captions; columns are laid out in character units of the strip's font.
// Also the owner-drawn list the rows go into and the colour scheme they
// are painted with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/control.h"

namespace kt {

// Column alignments.
inline constexpr std::uint16_t caLeft = 0;
inline constexpr std::uint16_t caRight = 2;

struct TColumnDef {
  std::uint16_t fieldId = 0;  // heading caption; 0 for none
  std::uint16_t align = caLeft;
  std::uint16_t width = 0;    // characters
};

struct TColumnCell {
  std::optional<std::string> heading;
  bool fixed = false;
  int x = 0;
  int width = 0;  // characters
  std::uint16_t align = caLeft;
};

class TColumnHeader : public TWindow {
 public:
  static constexpr int kMaxColumns = 20;

  // Columns 0..lastIndex of `defs` (at most 20 are kept).
  TColumnHeader(TWindow* parent, int id, TColor textColor, TColor background,
                const std::vector<TColumnDef>& defs, int lastIndex);

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void WMSetFont(TMessage& msg);

  void SetColumnX(int index, int x);
  void SetColumnWidth(int index, int pixels);
  void SetColumnText(int index, std::string_view text);
  void SetColumns(const std::vector<TColumnDef>& defs, int lastIndex);
  // Measures the font (on the window, or on `dc`) and lays out from column 0.
  void UpdateMetrics();
  void UpdateMetrics(TDC& dc);

  void Layout(int firstColumn);
  int LayoutColumn(TColumnCell& cell, int x, int charWidth);
  int FixColumn(TColumnCell& cell, int x, int charWidth);

  int ColumnX(int cell) const;
  std::uint16_t ColumnAlign(int cell) const;
  int ColumnCount() const { return count_; }
  const TColumnCell& Cell(int index) const { return cells_[index]; }
  int CharWidth() const { return charWidth_; }
  int CharHeight() const { return charHeight_; }

 private:
  void LoadCells(const std::vector<TColumnDef>& defs, int lastIndex);
  bool ValidIndex(int index) const { return index >= 0 && index < count_; }

  int charWidth_ = 0;
  int charHeight_ = 0;
  std::optional<TFontSpec> font_;
  TColor textColor_;
  TColor background_;
  int count_ = 0;
  std::array<TColumnCell, kMaxColumns + 1> cells_{};
};

// The list box the framework's list windows draw their rows into: owner
// drawn with a fixed line height, not sorted, keys offered to the parent.
class TOwnerDrawList : public TListBox {
 public:
  TOwnerDrawList(TWindow* parent, int id, int x, int y, int w, int h);
  void WMSize(TMessage& msg);
};

// The colours and brushes a list window paints with; the program's main
// window fills them.
struct TColorScheme {
  std::array<TColor, 3> colors{};
  std::array<std::optional<TColor>, 9> brushes{};
};

}  // namespace kt
