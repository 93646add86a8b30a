/*
 * Closes MDI children by agreement and routes menu initialisation to the active child. The closing
 * methods and the handle search take their windows from the MDI client's list, and the menu
 * handlers ask for the active child on each message. The unit's start-up function ties the three
 * stream numbers to a reader that fails.
 */
#include "framework/menu_mdi_frame.h"

#include <algorithm>

#include "platform/qt/mdi_client.h"
#include "platform/qt/menu.h"
#include "platform/stream.h"

namespace kt {

TMenuMDIFrame::TMenuMDIFrame(std::string_view title, std::string_view menuName, int windowMenuPos)
    : TMDIFrame(title, menuName), windowMenuPos_(windowMenuPos) {
  OnMessage(WM_INITMENU, &TMenuMDIFrame::WMInitMenu);
  OnMessage(WM_INITMENUPOPUP, &TMenuMDIFrame::WMInitMenuPopup);
}

TMenu* TMenuMDIFrame::FrameWindowMenu() const {
  return Attr.menu ? Attr.menu->GetSubMenu(windowMenuPos_) : nullptr;
}

bool TMenuMDIFrame::CloseChildren() {
  TMDIClient* client = GetClientWindow();
  if (!client) return true;
  // The admitted children are gathered first, so closing them does not disturb the list being
  // walked.
  std::vector<TWindow*> admitted;
  for (TWindow* child : client->MdiChildren())
    if (MayCloseChild(child)) admitted.push_back(child);
  // Asking and closing are separate passes: if the third child refuses, the first two are still
  // open.
  for (TWindow* child : admitted)
    if (!child->CanClose()) return false;
  for (TWindow* child : admitted) child->ShutDownWindow();
  return true;
}

bool TMenuMDIFrame::MayCloseChild(TWindow*) { return true; }

void TMenuMDIFrame::CloseChild(TWindow* child) {
  TMDIClient* client = GetClientWindow();
  if (!client || !child) return;
  auto children = client->MdiChildren();
  // `child` is only compared here, not followed, until it is found in the client's list.
  if (std::find(children.begin(), children.end(), child) == children.end()) return;
  if (child->CanClose()) child->ShutDownWindow();
}

TWindow* TMenuMDIFrame::ChildWithHandle(const QWidget* handle) const {
  if (!handle) return nullptr;
  for (TWindow* child : Children()) {
    // A child may be known by its own widget or by the frame widget round it, so both are
    // compared.
    if (child->Widget() == handle || child->FrameWidget() == handle) return child;
  }
  if (TMDIClient* client = GetClientWindow()) {
    for (TWindow* child : client->MdiChildren())
      if (child->Widget() == handle || child->FrameWidget() == handle) return child;
  }
  return nullptr;
}

void TMenuMDIFrame::WMInitMenu(TMessage& msg) {
  if (TWindow* child = GetActiveChild()) child->SendMessage(WM_INITMENU, msg.wParam, msg.lParam);
  msg.result = 0;
}

// Without an active child the frame falls back to the standard handling of the popup.
void TMenuMDIFrame::WMInitMenuPopup(TMessage& msg) {
  if (TWindow* child = GetActiveChild()) child->SendMessage(WM_INITMENUPOPUP, msg.wParam, msg.lParam);
  else TWindow::WMInitMenuPopup(msg);
  msg.result = 0;
}

namespace {
class TMenuMDIChildStored : public TObject {};
class TClientMDIChildStored : public TObject {};
class TMenuMDIFrameStored : public TObject {};

// The error goes on the stream as well, so the caller learns of the refusal from more than the
// nullptr.
std::unique_ptr<TObject> RefuseWindow(TStream& s) {
  s.Error(stReadError, dosReadFault);
  return nullptr;
}
}  // namespace

void MDIFrameworkUnitInit() {
  RegisterType(kMenuMDIChildStreamId, typeid(TMenuMDIChildStored), &RefuseWindow);
  RegisterType(kClientMDIChildStreamId, typeid(TClientMDIChildStored), &RefuseWindow);
  RegisterType(kMenuMDIFrameStreamId, typeid(TMenuMDIFrameStored), &RefuseWindow);
}

}  // namespace kt
