#pragma once
// MDI children that carry their own menu and put it into the frame while
// they are active (TMenuMDIChild), and the fixed-size child whose one client
// window fills it, like a dialog (TClientMDIChild).

#include <memory>
#include <string_view>

#include <QPointer>

#include "platform/qt/mdi_child.h"

namespace kt {

class TMenu;
class TMDIFrame;

class TMenuMDIChild : public TMDIChild {
 public:
  // `menu` (owned; nullptr for none) and the position of its submenu that
  // the frame uses as the "Window" menu.
  TMenuMDIChild(TMDIFrame* parent, std::string_view title, std::unique_ptr<TMenu> menu,
                int windowMenuPos);
  // The menu resource `menuName` (empty: none).
  TMenuMDIChild(TMDIFrame* parent, std::string_view title, std::string_view menuName,
                int windowMenuPos);
  ~TMenuMDIChild() override;

  TMenu* ChildMenu() const { return menu_.get(); }
  TMenu* WindowSubmenu() const { return windowSubmenu_; }
  int WindowMenuPos() const { return windowMenuPos_; }

  // Activated (wParam != 0): the child's menu and window submenu go into the
  // frame and the child takes the focus; deactivated: the frame's own menu
  // and window menu come back. A pair without a menu changes nothing.
  void WMMDIActivate(TMessage& msg);

 protected:
  std::unique_ptr<TMenu> menu_;
  TMenu* windowSubmenu_ = nullptr;
  int windowMenuPos_ = 0;
};

class TClientMDIChild : public TMenuMDIChild {
 public:
  // `client` becomes the child's one child window (owned through the child list).
  TClientMDIChild(TMDIFrame* parent, std::string_view title, std::unique_ptr<TMenu> menu,
                  int windowMenuPos, std::unique_ptr<TWindow> client);
  ~TClientMDIChild() override;

  TWindow* Client() const { return client_; }
  int NonClientHeight() const { return nonClientHeight_; }
  TWindow* RememberedFocus() const;

  void SetupWindow() override;

 protected:
  void WMMDIActivateClient(TMessage& msg);
  void WMActivate(TMessage& msg);
  void WMSetFocus(TMessage& msg);
  void WMInitMenu(TMessage& msg);
  void WMInitMenuPopupClient(TMessage& msg);
  void WMSysCommand(TMessage& msg);
  void WMSize(TMessage& msg);

  // Tab and arrow keys move between the client's controls while the child
  // is not iconic.
  void KeyboardHandler();
  void RememberFocus();
  // wParam 0: remember; otherwise the remembered control, or the client, gets the focus.
  void Focus(WPARAM activating);
  void GreySizeItems(TMenu* systemMenu);

 private:
  TWindow* client_ = nullptr;
  int nonClientHeight_ = 0;
  TWindow* focus_ = nullptr;
  QPointer<QObject> focusAlive_;  // the remembered window's lifetime token
};

}  // namespace kt
