#pragma once
// The MDI frame of the draft and statistics programs: it closes its children
// only with their consent and passes menu initialisation to the active child,
// so that each child answers for the items of the menu it put into the frame.

#include <string_view>

#include "platform/qt/mdi_frame.h"

class QWidget;

namespace kt {

// Stream registration numbers of the MDI window types.
inline constexpr int kMenuMDIChildStreamId = 10000;
inline constexpr int kClientMDIChildStreamId = 10001;
inline constexpr int kMenuMDIFrameStreamId = 10002;

class TMenuMDIFrame : public TMDIFrame {
 public:
  // `windowMenuPos`: the submenu of the frame's own menu that lists the children.
  TMenuMDIFrame(std::string_view title, std::string_view menuName, int windowMenuPos);

  // The window menu of the frame's own menu (nullptr without one).
  TMenu* FrameWindowMenu() const;

  // Every child that MayCloseChild admits is asked CanClose; one refusal
  // closes none. Otherwise every admitted child is closed.
  bool CloseChildren() override;
  virtual bool MayCloseChild(TWindow* child);
  // Closes `child` when it lies in the frame's MDI client and agrees.
  virtual void CloseChild(TWindow* child);
  // The first child (of the frame or of its client) whose widget is `handle`.
  virtual TWindow* ChildWithHandle(const QWidget* handle) const;

  void WMInitMenu(TMessage& msg);
  void WMInitMenuPopup(TMessage& msg);

 private:
  int windowMenuPos_;
};

// Reserves the stream numbers of the three window types. Windows are not
// carried on streams here: a stream that holds one reads as a stream error.
void MDIFrameworkUnitInit();

}  // namespace kt
