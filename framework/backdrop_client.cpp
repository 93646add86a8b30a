/*
 * Paints a picture stretched over the MDI client area. The constructor follows the INI settings to
 * a file and decodes it once into source_; RebuildBackdrop scales that into cached_, and Paint
 * only copies from the cache. Window setup and each WM_SIZE ask for a rebuild, which is skipped
 * while the cached size is close enough. Without a usable picture nothing is scaled or drawn.
 */
#include "framework/backdrop_client.h"

#include <QPainter>

#include "data/ini_settings.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/wait_cursor.h"

namespace kt {
namespace {
constexpr std::size_t kNameMax = 15;
}  // namespace

std::string BackdropPicturePath() {
  std::string ballpark = ReadIniString(ini::kBaseball, ini::kField, "", kNameMax);
  // Names from the settings are file names, never paths.
  if (ballpark.empty() || !IsPlainName(ballpark + ".INI")) return {};
  std::string parkIni = InstallFilePath(ballpark, ".INI");
  std::string section = GetPrivateProfileString(ini::kFieldSection, ini::kGCI, "", kNameMax, parkIni);
  if (section.empty()) return {};
  std::string picture = GetPrivateProfileString(section.c_str(), ini::kField, "", kNameMax, parkIni);
  if (picture.empty() || !IsPlainName(picture + ".DIB")) return {};
  return InstallFilePath(picture, ".DIB");
}

TBackdropClient::TBackdropClient(TMDIFrame* frame) : TMDIClient(frame) {
  std::string path = BackdropPicturePath();
  if (!path.empty()) {
    std::filesystem::path resolved = ResolvePathNoCase(path);
    picture_.Load(resolved.string());
    picturePresent_ = picture_.HasHeader();
    if (picturePresent_) {
      std::vector<std::uint8_t> bmp = picture_.BmpFile();
      source_ = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
      // A header alone is not enough: a picture that can't be decoded counts as absent too.
      if (source_.isNull()) picturePresent_ = false;
    }
    if (!picturePresent_) picture_.Clear();
  }
  OnMessage(WM_SIZE, &TBackdropClient::WMSize);
}

TBackdropClient::~TBackdropClient() = default;

void TBackdropClient::GetWindowClass(TWindowClass& wc) {
  TMDIClient::GetWindowClass(wc);
  wc.style |= CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
}

void TBackdropClient::SetupWindow() {
  TMDIClient::SetupWindow();
  RebuildBackdrop();
}

void TBackdropClient::WMSize(TMessage& msg) {
  DefWndProc(msg);
  RebuildBackdrop();
}

void TBackdropClient::RebuildBackdrop() {
  if (!picturePresent_ || !IsCreated()) return;
  TRect r = GetClientRect();
  int w = r.Width();
  int h = r.Height();
  // With 1000 cached, sizes from 900 to 1000 keep the copy, while 899 or 1001 call for a new one.
  auto needs = [](int size, int cached) { return size > cached || size < cached * 9 / 10; };
  if (!cached_.isNull() && !needs(w, cachedWidth_) && !needs(h, cachedHeight_)) return;
  // An empty client area leaves the former copy in place.
  if (w <= 0 || h <= 0) return;
  TWaitCursor wait;
  // Scaling starts from source_, not the last copy, so repeated resizing doesn't add up losses.
  cached_ = source_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  cachedWidth_ = w;
  cachedHeight_ = h;
  ++rebuilds_;
  Invalidate(false);
}

void TBackdropClient::Paint(TDC& dc, bool, const TRect&) {
  if (cached_.isNull()) return;
  auto* qdc = dynamic_cast<TQtDC*>(&dc);
  if (!qdc || !qdc->qpainter()) return;
  TRect r = GetClientRect();
  // Drawn unscaled from the top left, so a copy larger than the client loses its right and bottom
  // edges.
  qdc->qpainter()->drawImage(QPoint(0, 0), cached_, QRect(0, 0, r.Width(), r.Height()));
}

}  // namespace kt
