/*
 * Keeps the list of MDI children with their subwindows and translates the toolkit's idea of the
 * current subwindow into activation messages. Children register through AddChild and leave through
 * RemoveChild; both the toolkit's signal and direct calls end in SyncActive, which compares the
 * area's current subwindow with active_ and reports a difference. The window menu's list is
 * rebuilt from the same children, and a chosen entry is mapped back by its position.
 */
#include "platform/qt/mdi_client.h"

#include <algorithm>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "platform/qt/mdi_frame.h"
#include "platform/qt/menu.h"
#include "platform/qt/window_widget.h"

namespace kt {

TMDIClient::TMDIClient(TMDIFrame* frame) : TWindow(frame), frame_(frame) {
  Attr.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  OnMessage(WM_MDISETMENU, &TMDIClient::WMMDISetMenu);
  OnMessage(WM_MDIGETACTIVE, [this](TMessage& m) { m.result = ToLParam(active_); });
}

TMDIClient::~TMDIClient() {
  // Cut off first, so that a late activation signal cannot run SyncActive while the client is
  // being taken down.
  if (QMdiArea* area = Area()) QObject::disconnect(area, nullptr, LifetimeToken(), nullptr);
  subs_.clear();
  active_ = nullptr;
}

QWidget* TMDIClient::CreateWidget(QWidget* parentWidget) {
  auto* area = new detail::TMdiAreaWidget(this, parentWidget);
  area->setHorizontalScrollBarPolicy((Attr.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy((Attr.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
  QObject::connect(area, &QMdiArea::subWindowActivated, LifetimeToken(), [this] { SyncActive(); });
  return area;
}

bool TMDIClient::PlaceWidget() {
  if (!TWindow::PlaceWidget()) return false;
  if (QWidget* p = Widget()->parentWidget()) Widget()->setGeometry(0, 0, p->width(), p->height());
  return true;
}

QMdiArea* TMDIClient::Area() const { return qobject_cast<QMdiArea*>(Widget()); }

// A child that is shutting down counts as none, so SyncActive does not make it the active one.
TWindow* TMDIClient::ChildOf(QMdiSubWindow* sub) const {
  if (!sub) return nullptr;
  for (const auto& [w, s] : subs_)
    if (s == sub && !w->IsShuttingDown()) return w;
  return nullptr;
}

std::vector<TWindow*> TMDIClient::MdiChildren() const {
  std::vector<TWindow*> out;
  for (const auto& [w, s] : subs_)
    if (!w->IsShuttingDown()) out.push_back(w);
  return out;
}

void TMDIClient::SyncActive() {
  QMdiArea* area = Area();
  TWindow* now = area ? ChildOf(area->currentSubWindow()) : nullptr;
  // Makes repeated calls harmless: the signal and a direct call may both report the same change.
  if (now == active_) return;
  TWindow* old = active_;
  // Set before the messages go out, so that a handler asking for the active child gets the new
  // one.
  active_ = now;
  if (old) old->SendMessage(WM_MDIACTIVATE, 0, ToLParam(now));
  // The old child's handler may have changed the activation again; the message to `now` would then
  // be out of date and is skipped.
  if (now && active_ == now) now->SendMessage(WM_MDIACTIVATE, 1, ToLParam(old));
}

void TMDIClient::AddChild(TWindow* child, QMdiSubWindow* sub) {
  // Listed before the area learns of the subwindow, because an activation signal during adding or
  // showing must find the child in subs_.
  subs_.emplace_back(child, sub);
  Area()->addSubWindow(sub);
  sub->show();
}

void TMDIClient::ActivateChild(TWindow* child) {
  for (const auto& [w, sub] : subs_)
    if (w == child && sub) Area()->setActiveSubWindow(sub);
  SyncActive();
}

void TMDIClient::RemoveChild(TWindow* child) {
  QMdiArea* area = Area();
  QMdiSubWindow* sub = nullptr;
  for (const auto& [w, s] : subs_)
    if (w == child) sub = s;
  // The next child takes over, as when the user closes one.
  if (area && active_ == child && MdiChildren().size() > 1) {
    // The list still holds the child here, so SyncActive can tell it which window takes over.
    area->activateNextSubWindow();
    SyncActive();
  }
  for (auto it = subs_.begin(); it != subs_.end(); ++it)
    if (it->first == child) {
      subs_.erase(it);
      break;
    }
  // The entry is already erased, so signals during the removal no longer lead to this child. The
  // area gives up the subwindow without deleting it.
  if (area && sub) area->removeSubWindow(sub);
  // Still active means no other child took over, so it has not yet been told that it lost
  // activation.
  if (active_ == child) {
    active_ = nullptr;
    child->SendMessage(WM_MDIACTIVATE, 0, 0);
  }
  SyncActive();
}

void TMDIClient::CascadeChildren() {
  QMdiArea* area = Area();
  if (!area) return;
  // Each window one title bar lower and to the right of the one before,
  // all of the size that lets the last one reach the lower right corner
  // (the toolkit's own cascade shrinks windows without a size hint).
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible() && !sub->isMinimized()) windows.push_back(sub);
  if (windows.empty()) return;
  const int step = std::max(area->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
  const int n = static_cast<int>(windows.size());
  const QSize room = area->viewport()->size();
  // With three windows, a step of 24 and room for 800 by 600, each is 752 by 552, and the last, at
  // 48,48, ends at 800,600. Half the room is the lower limit, so a long cascade runs past the
  // edge.
  const int w = std::max(room.width() - step * (n - 1), room.width() / 2);
  const int h = std::max(room.height() - step * (n - 1), room.height() / 2);
  for (int i = 0; i < n; ++i) {
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    windows[i]->setGeometry(i * step, i * step, w, h);
    windows[i]->raise();
  }
}

void TMDIClient::TileChildren() {
  if (QMdiArea* area = Area()) area->tileSubWindows();
}

void TMDIClient::ArrangeIcons() {
  QMdiArea* area = Area();
  if (!area) return;
  int x = 0;
  for (const auto& [w, sub] : subs_) {
    if (!sub || !sub->isMinimized()) continue;
    sub->move(x, area->viewport()->height() - sub->height());
    x += sub->width();
  }
}

void TMDIClient::RefreshWindowList() {
  if (!windowMenu_) return;
  TMenu* m = windowMenu_;
  int first = m->GetItemCount();
  while (first > 0 && m->GetItemId(first - 1) >= kMdiFirstChildId) --first;
  // Noted before the entries go: only a list put there earlier has a separator of its own, and a
  // separator ending the program's menu must stay.
  bool hadList = first < m->GetItemCount();
  while (m->GetItemCount() > first) m->RemoveItem(m->GetItemCount() - 1);
  if (hadList && first > 0 && m->GetItemId(first - 1) == 0) m->RemoveItem(first - 1);
  auto children = MdiChildren();
  if (children.empty()) return;
  m->AppendSeparator();
  for (std::size_t i = 0; i < children.size(); ++i) {
    int id = kMdiFirstChildId + static_cast<int>(i);
    m->AppendItem(id, "&" + std::to_string(i + 1) + " " + children[i]->GetCaption());
    if (children[i] == active_) m->CheckItem(m->GetItemCount() - 1, true);
  }
}

void TMDIClient::ActivateListed(int id) {
  auto children = MdiChildren();
  // The position in MdiChildren, as RefreshWindowList numbered it: 0xFF02 is the third child. An
  // id past the end does nothing.
  std::size_t i = static_cast<std::size_t>(id - kMdiFirstChildId);
  if (id >= kMdiFirstChildId && i < children.size()) children[i]->Activate();
}

void TMDIClient::WMMDISetMenu(TMessage& msg) {
  auto* bar = msg.WParamAs<TMenu>();
  auto* windowMenu = msg.LParamAs<TMenu>();
  // The previous menu is the answer, so it is read before SetMenu replaces it. A null menu in
  // either parameter leaves that setting as it was.
  msg.result = ToLParam(frame_->GetMenu());
  if (bar) frame_->SetMenu(bar);
  if (windowMenu) windowMenu_ = windowMenu;
}

}  // namespace kt
