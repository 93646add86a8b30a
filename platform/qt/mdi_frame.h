#pragma once
// The MDI frame: a top-level window whose client area holds the MDI client
// (and whatever else the program puts beside it, such as a status line).
// Commands from its menu bar and the accelerators go to the active child
// first and reach the frame when the child has no handler for them.

#include <memory>
#include <string_view>

#include "platform/qt/mdi_client.h"
#include "platform/qt/window.h"

namespace kt {

class TMDIFrame : public TWindow {
 public:
  // menuName: the frame's own menu resource (empty: none).
  TMDIFrame(std::string_view title, std::string_view menuName);

  bool Create() override;
  // Makes the client window; descendants may make their own kind.
  virtual std::unique_ptr<TMDIClient> InitClientWindow();
  TMDIClient* GetClientWindow() const { return client_; }
  TWindow* GetActiveChild() const { return client_ ? client_->ActiveChild() : nullptr; }

  // Every MDI child is asked CanClose; only when all agree are they all closed.
  virtual bool CloseChildren();

  // WM_COMMAND: notifications as any window; commands to the active child, then here.
  void WMCommand(TMessage& msg);
  // WM_SIZE: the client fills the frame's client area.
  void WMSize(TMessage& msg);
  void PreparePopup(TMenu* popup) override;
  std::string GetClassName() const override { return "KTMDIFrame"; }

 private:
  TMDIClient* client_ = nullptr;
};

}  // namespace kt
