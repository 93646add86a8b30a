/*
 * Exchanges the menu shown in an MDI frame as children gain and lose activation, and keeps a
 * fixed-size child wrapped round one client window. The activation handler picks either the
 * child's menu or the frame's own and sends it to the MDI client. The client-carrying child adds
 * to this: its constructor registers the handlers, SetupWindow derives the outer size from the
 * client, and WMSize holds the window to that size afterwards. Its activation and focus handlers
 * set the keyboard handler first and then the focus, relying on the control that RememberFocus
 * stored last.
 */
#include "framework/menu_mdi_child.h"

#include <QApplication>

#include "framework/menu_mdi_frame.h"
#include "platform/qt/application.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/menu.h"

namespace kt {

TMenuMDIChild::TMenuMDIChild(TMDIFrame* parent, std::string_view title, std::unique_ptr<TMenu> menu,
                             int windowMenuPos)
    : TMDIChild(parent, title), menu_(std::move(menu)), windowMenuPos_(windowMenuPos) {
  // The submenu is borrowed from menu_, so it is valid only as long as menu_ is.
  if (menu_) windowSubmenu_ = menu_->GetSubMenu(windowMenuPos_);
  OnMessage(WM_MDIACTIVATE, &TMenuMDIChild::WMMDIActivate);
}

TMenuMDIChild::TMenuMDIChild(TMDIFrame* parent, std::string_view title, std::string_view menuName,
                             int windowMenuPos)
    : TMenuMDIChild(parent, title, menuName.empty() ? nullptr : TMenu::Load(menuName),
                    windowMenuPos) {}

// The comparison with menu_ matters: a menu that another child has put into the frame since then
// stays.
TMenuMDIChild::~TMenuMDIChild() {
  // The frame must not keep showing a menu that goes with this child.
  if (TMDIFrame* frame = Frame(); frame && menu_ && frame->GetMenu() == menu_.get())
    frame->SetMenu(frame->Attr.menu);
}

void TMenuMDIChild::WMMDIActivate(TMessage& msg) {
  TMDIFrame* frame = Frame();
  TMenu* menu = nullptr;
  TMenu* windowMenu = nullptr;
  if (msg.wParam) {
    menu = menu_.get();
    windowMenu = windowSubmenu_;
    SetFocus();
  } else if (frame) {
    menu = frame->Attr.menu;
    if (auto* menuFrame = dynamic_cast<TMenuMDIFrame*>(frame)) windowMenu = menuFrame->FrameWindowMenu();
  }
  // The test is on `menu` alone, so `windowMenu` may still go out as nullptr, as when the frame is
  // not a TMenuMDIFrame.
  if (menu && frame && frame->GetClientWindow()) {
    frame->GetClientWindow()->SendMessage(WM_MDISETMENU, ToWParam(menu), ToLParam(windowMenu));
    frame->DrawMenuBar();
  }
  msg.result = 0;
}

// ---- TClientMDIChild

TClientMDIChild::TClientMDIChild(TMDIFrame* parent, std::string_view title,
                                 std::unique_ptr<TMenu> menu, int windowMenuPos,
                                 std::unique_ptr<TWindow> client)
    : TMenuMDIChild(parent, title, std::move(menu), windowMenuPos) {
  // A fixed size: no maximize box, no sizing frame.
  Attr.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  // AdoptChild takes the ownership; client_ is a plain pointer to the adopted window.
  if (client) {
    client->Attr.style |= WS_CHILD | WS_VISIBLE;
    client_ = AdoptChild(std::move(client));
  }
  // WMMDIActivateClient calls WMMDIActivate itself, so the menu exchange is kept under this
  // registration.
  OnMessage(WM_MDIACTIVATE, &TClientMDIChild::WMMDIActivateClient);
  OnMessage(WM_ACTIVATE, &TClientMDIChild::WMActivate);
  OnMessage(WM_SETFOCUS, &TClientMDIChild::WMSetFocus);
  OnMessage(WM_INITMENU, &TClientMDIChild::WMInitMenu);
  OnMessage(WM_INITMENUPOPUP, &TClientMDIChild::WMInitMenuPopupClient);
  OnMessage(WM_SYSCOMMAND, &TClientMDIChild::WMSysCommand);
  OnMessage(WM_SIZE, &TClientMDIChild::WMSize);
}

// The application would otherwise hold a pointer to a client that goes with this child.
TClientMDIChild::~TClientMDIChild() {
  if (TApplication* app = GetApplication(); app && client_ && app->KBHandler() == client_)
    app->SetKBHandler(nullptr);
}

// The QPointer turns null when the control's token is destroyed, so focus_ is never handed out
// after its window is gone.
TWindow* TClientMDIChild::RememberedFocus() const { return focusAlive_ ? focus_ : nullptr; }

void TClientMDIChild::SetupWindow() {
  TMenuMDIChild::SetupWindow();
  if (!client_) return;
  // The toolkit moves the focus to the next child before this one hears it
  // is deactivated; remember the client's control whenever it takes the focus.
  QObject::connect(qApp, &QApplication::focusChanged, LifetimeToken(),
                   [this](QWidget*, QWidget*) { RememberFocus(); });
  client_->SetFocus();
  TRect window = GetWindowRect();
  TRect clientArea = GetClientRect();
  // With a window 210 high and a client area 180 high, the frame takes 30; a client 300 high then
  // gives Attr.h = 330.
  nonClientHeight_ = window.Height() - clientArea.Height();
  int nonClientWidth = window.Width() - clientArea.Width();
  TRect inner = client_->GetClientRect();
  // The client's own size, as the frame around it needs it.
  Attr.w = inner.Width() + nonClientWidth;
  Attr.h = inner.Height() + nonClientHeight_;
  SetWindowPos(0, 0, Attr.w, Attr.h, SWP_NOMOVE | SWP_NOZORDER);
}

void TClientMDIChild::KeyboardHandler() {
  if (TApplication* app = GetApplication()) app->SetKBHandler(IsIconic() ? nullptr : client_);
}

// The walk starts at the parent, so only controls inside the client are stored, not the client
// itself. Focus anywhere else leaves the earlier memory as it is.
void TClientMDIChild::RememberFocus() {
  TWindow* focused = GetFocus();
  for (TWindow* w = focused ? focused->Parent() : nullptr; w; w = w->Parent()) {
    if (w == client_) {
      focus_ = focused;
      focusAlive_ = focused->LifetimeToken();
      return;
    }
  }
}

void TClientMDIChild::Focus(WPARAM activating) {
  if (IsIconic() || !client_) return;
  if (!activating) {
    RememberFocus();
    return;
  }
  if (TWindow* remembered = RememberedFocus()) remembered->SetFocus();
  else client_->SetFocus();
}

// WMMDIActivate puts the focus on the child itself when activating, so Focus must come after it to
// pass the focus on to the control.
void TClientMDIChild::WMMDIActivateClient(TMessage& msg) {
  WMMDIActivate(msg);
  KeyboardHandler();
  Focus(msg.wParam);
}

void TClientMDIChild::WMActivate(TMessage& msg) {
  KeyboardHandler();
  Focus(msg.wParam);
  DefWndProc(msg);
}

void TClientMDIChild::WMSetFocus(TMessage& msg) {
  KeyboardHandler();
  Focus(1);
  msg.result = 0;
}

void TClientMDIChild::GreySizeItems(TMenu* systemMenu) {
  if (!systemMenu) return;
  for (int id : {SC_MAXIMIZE, SC_SIZE}) {
    int pos = systemMenu->FindItem(id);
    if (pos >= 0) systemMenu->EnableItem(pos, false);
  }
}

void TClientMDIChild::WMInitMenu(TMessage& msg) {
  RememberFocus();
  GreySizeItems(GetSystemMenu());
  DefWndProc(msg);
}

void TClientMDIChild::WMInitMenuPopupClient(TMessage& msg) {
  TWindow::WMInitMenuPopup(msg);
  // The system menu opens without WM_INITMENU here; grey its items now.
  if (HiWord(static_cast<std::uintptr_t>(msg.lParam)) != 0) {
    RememberFocus();
    GreySizeItems(msg.WParamAs<TMenu>());
  }
}

void TClientMDIChild::WMSysCommand(TMessage& msg) {
  RememberFocus();
  // The low four bits of a system command are used internally by the system: 0xF008 has to compare
  // as 0xF000.
  int command = static_cast<int>(msg.wParam & 0xFFF0);
  if (command == SC_MAXIMIZE || command == SC_SIZE) {
    // Returning before DefWndProc keeps the default maximizing or sizing from starting.
    msg.result = 1;
    return;
  }
  DefWndProc(msg);
}

void TClientMDIChild::WMSize(TMessage& msg) {
  // The size is corrected only when it differs, so a WM_SIZE caused by SetWindowPos finds the
  // right size and does not set it again. Attr.w and Attr.h must therefore change before any
  // deliberate resize.
  if (static_cast<int>(msg.wParam) == SIZE_RESTORED && IsCreated() && Attr.w > 0 && Attr.h > 0) {
    TRect r = GetWindowRect();
    if (r.Width() != Attr.w || r.Height() != Attr.h)
      SetWindowPos(0, 0, Attr.w, Attr.h, SWP_NOMOVE | SWP_NOZORDER);
    if (client_) {
      TRect inner = GetClientRect();
      client_->MoveWindow(0, 0, inner.Width(), inner.Height(), true);
    }
    UpdateWindow();
  }
  DefWndProc(msg);
}

}  // namespace kt
