#pragma once
// The MDI client that paints the ballpark picture behind the children,
// stretched to its size. The picture is named by key Field of section
// BASEBALL: that ballpark's INI file in the install directory names, in
// section FIELD key GCI, a section whose key Field names the DIB file.

#include <memory>
#include <string>

#include <QImage>

#include "framework/dib.h"
#include "platform/qt/mdi_client.h"

namespace kt {

// The picture file the INI settings name, or empty for none.
std::string BackdropPicturePath();

class TBackdropClient : public TMDIClient {
 public:
  explicit TBackdropClient(TMDIFrame* frame);
  ~TBackdropClient() override;

  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void WMSize(TMessage& msg);

  // Stretches the picture to the client size again, unless a copy is cached
  // and neither side grew nor shrank below nine tenths of the cached size.
  void RebuildBackdrop();

  bool HasPicture() const { return picturePresent_; }
  const TDib& Picture() const { return picture_; }
  int CachedWidth() const { return cachedWidth_; }
  int CachedHeight() const { return cachedHeight_; }
  bool HasCachedBitmap() const { return !cached_.isNull(); }
  int Rebuilds() const { return rebuilds_; }

 private:
  bool picturePresent_ = false;
  TDib picture_;
  QImage source_;
  int cachedWidth_ = -1;
  int cachedHeight_ = -1;
  QImage cached_;
  int rebuilds_ = 0;
};

}  // namespace kt
