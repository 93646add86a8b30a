#pragma once
// Device contexts over images: drawing report pages into a QImage (saved as
// PNG), and information contexts that measure like a device of a given
// size and resolution without drawing anywhere.

#include <filesystem>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "platform/draw_ext.h"
#include "platform/qt/qt_dc.h"

namespace kt {

namespace detail {
struct TImageHolder {
  TImageHolder(TSize size, int dpi);
  QImage image;
  QPainter painter;
};
}  // namespace detail

class TQtImageDC : private detail::TImageHolder, public TQtDC {
 public:
  // A white image of `size` pixels at `dpi` pixels per inch.
  TQtImageDC(TSize size, int dpi, const TFontSpec& font = {});

  // Ends drawing and gives the picture; the context draws no more.
  QImage TakeImage();

 private:
  bool ended_ = false;
};

// Measures like a device of `deviceSize` at `dpi` (a printer when
// `printer`); what is drawn on it goes nowhere.
class TQtInfoDC : public TQtImageDC {
 public:
  TQtInfoDC(TSize deviceSize, int dpi, bool printer, const TFontSpec& font = {});
  int GetDeviceCaps(int index) const override;

 private:
  TSize deviceSize_;
  bool printer_;
};

// Draws every page of `printout` into an image of `pageSize` at `dpi`, one
// band per page. REQUIRES: whatever the printout prints was measured on a
// context of the same size and resolution (a TQtInfoDC).
std::vector<QImage> RenderPrintout(TPrintout& printout, TSize pageSize, int dpi);

// Saves `images` as base.png for one image, base-1.png, base-2.png, ... for
// more; false when one cannot be written.
bool SavePngPages(const std::vector<QImage>& images, const std::filesystem::path& base);

}  // namespace kt
