/*
 * Creates the MDI client as the frame's first child, keeps it as large as the client area and
 * passes commands on. A command is offered to the active child, then to the frame, and last to the
 * default handling.
 */
#include "platform/qt/mdi_frame.h"

namespace kt {

TMDIFrame::TMDIFrame(std::string_view title, std::string_view menuName) : TWindow(nullptr, title) {
  Attr.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (!menuName.empty()) AssignMenu(menuName);
  OnMessage(WM_COMMAND, &TMDIFrame::WMCommand);
  OnMessage(WM_SIZE, &TMDIFrame::WMSize);
}

bool TMDIFrame::Create() {
  if (!client_) {
    // Called here and not in the constructor, where an override in a descendant would not be
    // reached yet.
    auto client = InitClientWindow();
    if (!client) return false;
    client_ = client.get();
    AdoptChildAt(0, std::move(client));
  }
  return TWindow::Create();
}

std::unique_ptr<TMDIClient> TMDIFrame::InitClientWindow() { return std::make_unique<TMDIClient>(this); }

bool TMDIFrame::CloseChildren() {
  if (!client_) return true;
  // A copy of the list, so children may leave the client's own list while they are being shut
  // down.
  auto children = client_->MdiChildren();
  for (TWindow* child : children)
    if (!child->CanClose()) return false;
  for (TWindow* child : children) child->ShutDownWindow();
  return true;
}

void TMDIFrame::WMCommand(TMessage& msg) {
  if (msg.Control()) {
    TWindow::WMCommand(msg);
    return;
  }
  // Ids from kMdiFirstChildId up belong to the window list and never reach the children's
  // handlers.
  if (msg.Id() >= kMdiFirstChildId && client_) {
    client_->ActivateListed(msg.Id());
    return;
  }
  if (TWindow* child = GetActiveChild(); child && child->DispatchCommand(msg)) return;
  if (!DispatchCommand(msg)) DefWndProc(msg);
}

void TMDIFrame::WMSize(TMessage& msg) {
  if (client_ && client_->IsCreated()) {
    TRect r = GetClientRect();
    client_->MoveWindow(0, 0, r.Width(), r.Height());
  }
  msg.result = 0;
}

void TMDIFrame::PreparePopup(TMenu* popup) {
  if (client_ && popup == client_->WindowMenu()) client_->RefreshWindowList();
}

}  // namespace kt
