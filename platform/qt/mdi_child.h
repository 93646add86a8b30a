#pragma once
// An MDI child: a window inside the MDI client of its frame (its parent).
// Width and height CW_USEDEFAULT (or 0) take a default size in the client;
// positions are in the client's coordinates.

#include <string_view>

#include "platform/qt/window.h"

namespace kt {

class TMDIFrame;
class TMDIClient;

class TMDIChild : public TWindow {
 public:
  TMDIChild(TMDIFrame* parent, std::string_view title);

  bool Create() override;
  TMDIFrame* Frame() const;
  TMDIClient* Client() const;
  std::string GetClassName() const override { return "KTMDIChild"; }

 protected:
  bool PlaceWidget() override;
  void WindowClosing() override;
};

}  // namespace kt
