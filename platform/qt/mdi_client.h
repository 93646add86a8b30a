#pragma once
// The MDI client: the area of an MDI frame that holds its children.
//
// Activation: when the active child changes, the child that loses it gets
// WM_MDIACTIVATE (0, the new child or 0) first, then the new one gets
// WM_MDIACTIVATE (1, the old child or 0). WM_MDISETMENU shows a menu bar in
// the frame and names the popup that lists the children ("Window" menu);
// WM_MDIGETACTIVE answers the active child.

#include "platform/qt/window.h"

#include <QMdiSubWindow>
#include <QPointer>

class QMdiArea;

namespace kt {

class TMDIFrame;

// Ids of the child list items added to the window menu.
inline constexpr int kMdiFirstChildId = 0xFF00;

class TMDIClient : public TWindow {
 public:
  explicit TMDIClient(TMDIFrame* frame);
  ~TMDIClient() override;

  TWindow* ActiveChild() const { return active_; }
  std::vector<TWindow*> MdiChildren() const;  // in creation order
  void CascadeChildren();
  void TileChildren();
  void ArrangeIcons();
  TMenu* WindowMenu() const { return windowMenu_; }
  // Lists the children at the end of the window menu.
  void RefreshWindowList();
  void ActivateListed(int id);

  QMdiArea* Area() const;
  std::string GetClassName() const override { return "MDIClient"; }

  // Used by MDI children.
  void AddChild(TWindow* child, QMdiSubWindow* sub);
  void ActivateChild(TWindow* child);
  void RemoveChild(TWindow* child);
  void SyncActive();

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  bool PlaceWidget() override;

 private:
  void WMMDISetMenu(TMessage& msg);
  TWindow* ChildOf(QMdiSubWindow* sub) const;

  TMDIFrame* frame_;
  TWindow* active_ = nullptr;
  TMenu* windowMenu_ = nullptr;
  std::vector<std::pair<TWindow*, QPointer<QMdiSubWindow>>> subs_;
};

}  // namespace kt
