/*
 * Draws into images at a chosen resolution instead of into a window. RenderPrintout gives each
 * page of a printout a new image context and collects the pictures, which SavePngPages can write
 * to disk. TQtInfoDC reports the size of a whole device while its own image is a single pixel.
 */
#include "platform/qt/qt_image_dc.h"

#include <algorithm>

namespace kt {

namespace {

QImage MakeImage(TSize size, int dpi) {
  // A null image cannot be painted on, so each side is at least one pixel.
  QImage image(std::max(1, size.cx), std::max(1, size.cy), QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  return image;
}

}  // namespace

detail::TImageHolder::TImageHolder(TSize size, int dpi) : image(MakeImage(size, dpi)), painter(&image) {}

// The holder has to be constructed before TQtDC, whose constructor already sets the font on the
// painter.
TQtImageDC::TQtImageDC(TSize size, int dpi, const TFontSpec& font)
    : detail::TImageHolder(size, dpi), TQtDC(&painter, font) {}

// Ends painting before the image is handed out; nothing may be drawn through the context
// afterwards.
QImage TQtImageDC::TakeImage() {
  if (!ended_) {
    painter.end();
    ended_ = true;
  }
  return image;
}

TQtInfoDC::TQtInfoDC(TSize deviceSize, int dpi, bool printer, const TFontSpec& font)
    : TQtImageDC({1, 1}, dpi, font), deviceSize_(deviceSize), printer_(printer) {}

int TQtInfoDC::GetDeviceCaps(int index) const {
  switch (index) {
    case dcHorzRes: return deviceSize_.cx;
    case dcVertRes: return deviceSize_.cy;
    case dcTechnology: return printer_ ? dtRasPrinter : dtRasDisplay;
    default: return TQtImageDC::GetDeviceCaps(index);
  }
}

std::vector<QImage> RenderPrintout(TPrintout& printout, TSize pageSize, int dpi) {
  std::vector<QImage> pages;
  printout.BeginPrinting();
  for (int page = 1; printout.HasNextPage(page); ++page) {
    TQtImageDC dc(pageSize, dpi);
    printout.PrintPage(dc, page, pageSize, TRect{0, 0, pageSize.cx, pageSize.cy}, 0, true);
    pages.push_back(dc.TakeImage());
  }
  printout.EndPrinting();
  return pages;
}

bool SavePngPages(const std::vector<QImage>& images, const std::filesystem::path& base) {
  for (std::size_t i = 0; i < images.size(); ++i) {
    std::filesystem::path path = base;
    // A single page keeps the plain name; two pages with base out become out-1.png and out-2.png.
    if (images.size() > 1) path += "-" + std::to_string(i + 1);
    path += ".png";
    if (!images[i].save(QString::fromStdString(path.string()), "PNG")) return false;
  }
  return true;
}

}  // namespace kt
