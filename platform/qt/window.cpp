/*
 * Gives Qt widgets the life cycle and message handling of a Windows-style window. Create builds a
 * widget, places it in its parent or in a shell of its own, then lets SetupWindow create the
 * children, which need a created parent. Messages, sent at once or posted to the event loop, go
 * through WndProc to a bound handler or to DefWndProc; commands, painting and closing arrive this
 * way too. Closing asks CanClose first, then hides the window and puts off its deletion until the
 * event loop runs, because its own code may still be on the call stack. A parent owns its child
 * objects, and shuttingDown_ keeps late timers and posts from reaching a closing window.
 */
#include "platform/qt/window.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include "platform/qt/ansi_text.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/menu.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/window_widget.h"

namespace kt {
namespace {

constexpr int kMenuTextMax = 63;

// Windows shut down wait here until the event loop next runs.
std::vector<std::unique_ptr<TWindow>>& Graveyard() {
  static std::vector<std::unique_ptr<TWindow>> windows;
  return windows;
}

// Only the first window in an empty yard queues the clean-up; those buried before it runs go with
// it.
void Bury(std::unique_ptr<TWindow> window) {
  auto& yard = Graveyard();
  bool first = yard.empty();
  yard.push_back(std::move(window));
  if (first && QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          // The yard is emptied before the windows are destroyed, so one buried by a destructor
          // finds it empty and queues a clean-up of its own.
          auto dead = std::move(Graveyard());
          Graveyard().clear();
          dead.clear();
        },
        Qt::QueuedConnection);
  }
}

QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// Binds the standard messages as ordinary handlers, so a later OnMessage for the same number
// replaces them. postTarget_ is the receiver that queued posts and timers are tied to.
TWindow::TWindow(TWindow* parent, std::string_view title)
    : parent_(parent), postTarget_(std::make_unique<QObject>()) {
  Attr.title = std::string(title);
  if (parent) Attr.style = WS_CHILD | WS_VISIBLE;
  OnMessage(WM_COMMAND, [this](TMessage& m) { WMCommand(m); });
  OnMessage(WM_PAINT, [this](TMessage& m) { WMPaint(m); });
  OnMessage(WM_INITMENUPOPUP, [this](TMessage& m) { WMInitMenuPopup(m); });
  OnMessage(WM_CLOSE, [this](TMessage& m) { WMClose(m); });
}

// Timers stop first, and children go while this window's widgets still exist, since theirs may lie
// inside them. The system menu wraps a menu of the frame, so it goes before the frame. Dropping
// postTarget_ discards posts still waiting, which hold a pointer to this object.
TWindow::~TWindow() {
  shuttingDown_ = true;
  timers_.clear();
  children_.clear();
  systemMenu_.reset();
  DestroyWidgets();
  postTarget_.reset();
}

TApplication* TWindow::GetApplication() const { return TApplication::Current(); }

TWindow* TWindow::TopWindow() {
  TWindow* w = this;
  while (w->parent_) w = w->parent_;
  return w;
}

TWindow* TWindow::AdoptChild(std::unique_ptr<TWindow> child) {
  return AdoptChildAt(children_.size(), std::move(child));
}

// Gives a snapshot of plain pointers: ownership stays here, and a caller may add or release
// children while walking it.
std::vector<TWindow*> TWindow::Children() const {
  std::vector<TWindow*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

TWindow* TWindow::ChildWithId(int id) const {
  // A child being shut down no longer counts, so its id can already serve a new one.
  for (const auto& c : children_)
    if (c->Attr.id == id && !c->shuttingDown_) return c.get();
  return nullptr;
}

// Hands the child over to the caller, and dropping the result destroys it; nullptr when `child` is
// not one of ours.
std::unique_ptr<TWindow> TWindow::ReleaseChild(TWindow* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<TWindow> out = std::move(*it);
      children_.erase(it);
      return out;
    }
  }
  return nullptr;
}

bool TWindow::IsCreated() const { return created_ && widget_; }

void TWindow::GetWindowClass(TWindowClass& wc) { wc.className = GetClassName(); }

// A child fails here unless its parent has been created, as its widget goes into the parent's
// client widget. Calling it again on a created window does nothing and answers true.
bool TWindow::Create() {
  if (created_) return true;
  QWidget* parentWidget = nullptr;
  if (Attr.style & WS_CHILD) {
    if (!parent_ || !parent_->IsCreated()) return false;
    parentWidget = parent_->ClientWidget();
  }
  return CreateIn(parentWidget);
}

bool TWindow::CreateIn(QWidget* parentWidget) {
  if (created_) return true;
  TWindowClass wc;
  GetWindowClass(wc);
  if (wc.className.empty()) wc.className = GetClassName();
  classStyle_ = wc.style;
  QWidget* w = CreateWidget(parentWidget);
  if (!w) return false;
  SetWidget(w);
  // A name the widget already has is kept. This comes before PlaceWidget, which derives the name
  // of the shell from it.
  if (w->objectName().isEmpty()) w->setObjectName(FromAnsi(wc.className));
  if (wc.background) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(*wc.background));
    w->setPalette(pal);
    // Without this a child widget would not paint the palette colour by itself.
    w->setAutoFillBackground(true);
  }
  if (font_) w->setFont(ToQFont(*font_, w));
  if (!PlaceWidget()) {
    DestroyWidgets();
    return false;
  }
  // Set before FinishCreate, because the children made there check that their parent is created.
  created_ = true;
  return FinishCreate();
}

// CreateChildren ignores failures, so they are found here: one child without widgets takes down
// the whole window. Children already shutting down are let off.
bool TWindow::FinishCreate() {
  SetupWindow();
  // Every child must exist once setup is done.
  for (const auto& c : children_)
    if (!c->created_ && !c->shuttingDown_) {
      Destroy();
      return false;
    }
  return true;
}

// Removes the widgets, children first, but keeps the TWindow objects, so Create can build them
// again.
void TWindow::Destroy() {
  for (const auto& c : children_) c->Destroy();
  DestroyWidgets();
}

TWindow* TWindow::AdoptChildAt(std::size_t index, std::unique_ptr<TWindow> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  TWindow* raw = child.get();
  // An index past the end appends: 9 with three children becomes 3.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  // In a window that already exists the child is created at once. If that fails, the result of
  // ReleaseChild is dropped, which destroys the child, and the caller gets nullptr.
  if (created_ && !raw->created_ && !raw->Create()) {
    ReleaseChild(raw);
    return nullptr;
  }
  return raw;
}

QWidget* TWindow::CreateWidget(QWidget* parentWidget) {
  return new detail::TWindowWidget(this, parentWidget);
}

void TWindow::SetWidget(QWidget* widget) {
  widget_ = widget;
  // FromWidget finds the window through this property; DestroyWidgets clears it so that no widget
  // points to a dead object.
  widget->setProperty("ktWindow", QVariant::fromValue<void*>(this));
}

// Applies Attr to the new widget. A WS_CHILD window is laid out inside its parent and has no
// frame; any other becomes the central widget of a shell, which then owns it.
bool TWindow::PlaceWidget() {
  QWidget* w = widget_;
  if (Attr.style & WS_CHILD) {
    int x = Attr.x == CW_USEDEFAULT ? 0 : Attr.x;
    int y = Attr.y == CW_USEDEFAULT ? 0 : Attr.y;
    int cw = Attr.w == CW_USEDEFAULT ? w->sizeHint().width() : Attr.w;
    int ch = Attr.h;
    w->setGeometry(x, y, std::max(0, cw), std::max(0, ch));
    w->setEnabled(!(Attr.style & WS_DISABLED));
    if (Attr.style & WS_VISIBLE) w->show();
    return true;
  }
  // A top-level window: a shell with title and menu bar, owned by the parent's top window.
  QWidget* owner = parent_ ? parent_->TopWindow()->FrameWidget() : nullptr;
  auto* shell = new detail::TShellWidget(this, owner);
  shell->setCentralWidget(w);
  shell->setObjectName(w->objectName() + QStringLiteral("Frame"));
  shell->setWindowTitle(FromAnsi(Attr.title));
  Qt::WindowFlags flags = shell->windowFlags() | Qt::Window | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, Attr.style & WS_MINIMIZEBOX);
  flags.setFlag(Qt::WindowMaximizeButtonHint, Attr.style & WS_MAXIMIZEBOX);
  // Done before the shell is shown, as changing the flags hides a visible window.
  shell->setWindowFlags(flags);
  frame_ = shell;
  // A default width makes the height default too: CW_USEDEFAULT with a height of 300 gives 640 by
  // 480.
  int width = Attr.w == CW_USEDEFAULT || Attr.w <= 0 ? 640 : Attr.w;
  int height = Attr.w == CW_USEDEFAULT || Attr.h <= 0 ? 480 : Attr.h;
  shell->resize(width, height);
  if (Attr.x != CW_USEDEFAULT && Attr.y != CW_USEDEFAULT) shell->move(Attr.x, Attr.y);
  // A menu given to SetMenu before creation wins over the one in Attr.
  if (!shownMenu_ && Attr.menu) shownMenu_ = Attr.menu;
  // Needs frame_ set above, since InstallMenuBar finds the bar through it.
  if (shownMenu_) InstallMenuBar(shownMenu_);
  if (Attr.style & WS_VISIBLE) shell->show();
  return true;
}

// The outermost widget: the frame where there is one, else the widget itself; null before
// creation. Showing, moving and enabling act on this one, painting and focus on widget_.
QWidget* TWindow::FrameWidget() const { return frame_ ? frame_.data() : widget_.data(); }

// Climbs the parents, so an inner part such as a scroll area's viewport leads to the window around
// it.
TWindow* TWindow::FromWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property("ktWindow");
    if (v.isValid())
      if (void* p = v.value<void*>()) return static_cast<TWindow*>(p);
  }
  return nullptr;
}

void TWindow::SetupWindow() { CreateChildren(); }

void TWindow::CreateChildren() {
  // Creating a child may add more children; go by index.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TWindow* c = children_[i].get();
    if (!c->created_ && !c->shuttingDown_) c->Create();
  }
}

// Both widgets are unlinked before anything is deleted, so events sent during the deletion do not
// reach this object. Deleting the outer one takes the inner one with it.
void TWindow::DestroyWidgets() {
  for (QWidget* w : {widget_.data(), frame_.data()}) {
    if (!w) continue;
    w->setProperty("ktWindow", QVariant());
    if (auto* link = dynamic_cast<detail::TWindowLink*>(w)) link->linked = nullptr;
  }
  // Taken before the pointers are cleared, as FrameWidget reads them.
  QWidget* outer = FrameWidget();
  widget_ = nullptr;
  frame_ = nullptr;
  created_ = false;
  delete outer;
}

bool TWindow::IsMainWindow() const {
  TApplication* app = GetApplication();
  return app && app->MainWindow() == this;
}

// Any created child can refuse, and through its own CanClose so can the children below it.
bool TWindow::CanClose() {
  for (const auto& c : children_)
    if (c->created_ && !c->shuttingDown_ && !c->CanClose()) return false;
  return true;
}

bool TWindow::CloseWindow() {
  if (shuttingDown_) return true;
  TApplication* app = GetApplication();
  // For the main window the question goes to the application, since closing it ends the program.
  bool agreed = IsMainWindow() && app ? app->CanClose() : CanClose();
  if (!agreed) return false;
  ShutDownWindow();
  return true;
}

// Closes without asking; CloseWindow is the polite way. Whoever owns the object, parent or
// application, gives it up to the yard.
void TWindow::ShutDownWindow() {
  if (shuttingDown_) return;
  // Noted before the application lets go of the window; the exit at the end depends on it.
  bool main = IsMainWindow();
  // Called while the widgets and timers are all still in place.
  WindowClosing();
  shuttingDown_ = true;
  timers_.clear();
  // Hidden at once, because the deletion comes only later.
  if (QWidget* f = FrameWidget()) f->hide();
  std::unique_ptr<TWindow> self;
  if (parent_) self = parent_->ReleaseChild(this);
  else if (TApplication* app = GetApplication()) self = app->ReleaseWindow(this);
  if (self) {
    Bury(std::move(self));
  } else if (QWidget* f = FrameWidget()) {
    // Nobody owns the object: let the widgets go when the loop runs.
    for (QWidget* w : {widget_.data(), frame_.data()})
      if (auto* link = dynamic_cast<detail::TWindowLink*>(w)) link->linked = nullptr;
    widget_ = nullptr;
    frame_ = nullptr;
    f->deleteLater();
  }
  if (main) QCoreApplication::exit(0);
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam};
  WndProc(m);
  return m.result;
}

// Runs after the current event is done. Anything wParam or lParam points to must live until then.
// The post is dropped if the window is destroyed or closing by that time.
void TWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!postTarget_) return;
  QMetaObject::invokeMethod(
      postTarget_.get(),
      [this, msg, wParam, lParam] {
        if (!shuttingDown_) SendMessage(msg, wParam, lParam);
      },
      Qt::QueuedConnection);
}

void TWindow::WndProc(TMessage& msg) {
  auto it = messages_.find(msg.message);
  if (it == messages_.end()) {
    DefWndProc(msg);
    return;
  }
  Handler handler = it->second;  // a handler may rebind its own number
  handler(msg);
}

void TWindow::DefWndProc(TMessage& msg) {
  // Tells the sender that no handler dealt with the message, or that one passed it on.
  msg.defaulted = true;
  switch (msg.message) {
    case WM_SETFONT: {
      // The spec is copied, so the caller's needs to last only for the call; null goes back to the
      // application's font.
      const auto* fontSpec = msg.WParamAs<const TFontSpec>();
      if (fontSpec) font_ = *fontSpec;
      else font_.reset();
      if (widget_) {
        widget_->setFont(font_ ? ToQFont(*font_, widget_) : QApplication::font());
        if (msg.lParam) widget_->update();
      }
      break;
    }
    case WM_SYSCOMMAND:
      // The low four bits are not part of a system command, so 0xF063 counts as 0xF060.
      switch (static_cast<int>(msg.wParam & 0xFFF0)) {
        // Goes through WM_CLOSE, so a window with its own close handler still decides.
        case SC_CLOSE: SendMessage(WM_CLOSE); break;
        case SC_MINIMIZE: Show(SW_MINIMIZE); break;
        case SC_MAXIMIZE: Show(SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: Show(SW_RESTORE); break;
        case SC_NEXTWINDOW:
          if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data()); sub && sub->mdiArea())
            sub->mdiArea()->activateNextSubWindow();
          break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// One handler per number: binding again replaces the earlier one. The same holds for commands and
// notifications.
void TWindow::OnMessage(UINT msg, Handler handler) { messages_[msg] = std::move(handler); }
void TWindow::OnCommand(int id, Handler handler) { commands_[id] = std::move(handler); }
void TWindow::OnNotify(int controlId, Handler handler) {
  notifications_[controlId] = std::move(handler);
}

// False means that no handler is bound to the id, so the caller can fall back on the default.
bool TWindow::DispatchCommand(TMessage& msg) {
  auto it = commands_.find(msg.Id());
  if (it == commands_.end()) return false;
  Handler handler = it->second;
  handler(msg);
  return true;
}

void TWindow::WMCommand(TMessage& msg) {
  // With a control the message is a notification, and its id is the control's; without one it
  // comes from a menu or a key and the id is the command's.
  if (msg.Control()) {
    auto it = notifications_.find(msg.Id());
    if (it != notifications_.end()) {
      Handler handler = it->second;
      handler(msg);
      return;
    }
    // A button without a notification handler runs the command of its id.
    if (msg.NotifyCode() == BN_CLICKED && DispatchCommand(msg)) return;
    DefWndProc(msg);
    return;
  }
  if (!DispatchCommand(msg)) DefWndProc(msg);
}

void TWindow::WMPaint(TMessage& msg) {
  TDC* dc = msg.WParamAs<TDC>();
  const TRect* rect = msg.LParamAs<const TRect>();
  // The context comes in wParam and the area in lParam. Without a context nothing is drawn;
  // without an area the whole client rectangle is.
  if (dc) Paint(*dc, true, rect ? *rect : GetClientRect());
}

void TWindow::Paint(TDC&, bool, const TRect&) {}

void TWindow::WMClose(TMessage&) { CloseWindow(); }

void TWindow::WMInitMenuPopup(TMessage& msg) {
  DefWndProc(msg);
  auto* popup = msg.WParamAs<TMenu>();
  // The high word of lParam marks the system menu: 0x00010002 has 1 there, so UpdateSysMenuState
  // is asked instead of UpdateMenuState.
  if (menuUpdate && popup) UpdatePopupMenu(popup, HiWord(static_cast<std::uintptr_t>(msg.lParam)) != 0);
}

void TWindow::PreparePopup(TMenu*) {}

bool TWindow::UpdatePopupState(TMenu*, int, std::string&, int) { return true; }

// The answer enables the item, so with automatic updates a command stays grey until an override
// answers true for it.
bool TWindow::UpdateMenuState(int, std::string&, int, int&, bool&) { return false; }

// Follows the window's state: a maximized window offers Restore but neither Move nor Size.
bool TWindow::UpdateSysMenuState(int command, std::string&, int, int&, bool&) {
  bool iconic = IsIconic();
  bool zoomed = IsZoomed();
  switch (command & 0xFFF0) {
    case SC_MINIMIZE: return (Attr.style & WS_MINIMIZEBOX) && !iconic;
    case SC_MAXIMIZE: return (Attr.style & WS_MAXIMIZEBOX) && !zoomed;
    case SC_RESTORE: return iconic || zoomed;
    case SC_MOVE: return !zoomed;
    case SC_SIZE: return (Attr.style & WS_THICKFRAME) && !iconic && !zoomed;
    default: return true;
  }
}

// Asks the window about each item just before the popup shows. A text left empty keeps the item's
// present one; a longer text is cut to kMenuTextMax.
void TWindow::UpdatePopupMenu(TMenu* popup, bool systemMenu) {
  bool mdiChild = frame_ && qobject_cast<QMdiSubWindow*>(frame_.data());
  for (int pos = 0; pos < popup->GetItemCount(); ++pos) {
    int id = popup->GetItemId(pos);
    if (id == 0 || id == -2) continue;
    std::string text;
    // Items with id -1 have no command to ask about, so they are asked for by position.
    if (id == -1) {
      bool enabled = UpdatePopupState(popup, pos, text, kMenuTextMax);
      if (!text.empty()) popup->SetItemText(pos, text.substr(0, kMenuTextMax));
      popup->EnableItem(pos, enabled);
      continue;
    }
    // The system commands and the MDI window list of a child are the system's.
    if (mdiChild && id >= 0xF01) continue;
    int checkState = 0;
    bool checkWanted = false;
    bool enabled = systemMenu ? UpdateSysMenuState(id, text, kMenuTextMax, checkState, checkWanted)
                              : UpdateMenuState(id, text, kMenuTextMax, checkState, checkWanted);
    if (!text.empty()) popup->SetItemText(pos, text.substr(0, kMenuTextMax));
    popup->EnableItem(pos, enabled);
    // The mark is left alone unless the hook asked for it; then only state 1 sets it, and other
    // values clear it.
    if (checkWanted) popup->CheckItem(pos, checkState == 1);
  }
}

bool TWindow::AssignMenu(std::string_view name) {
  auto menu = TMenu::Load(name);
  // A failed load leaves the present menu in place.
  if (!menu) return false;
  ownMenu_ = std::move(menu);
  Attr.menu = ownMenu_.get();
  if (created_) SetMenu(Attr.menu);
  return true;
}

// The menu is not owned and must outlive its use here. Before creation it is only remembered, and
// PlaceWidget installs it.
void TWindow::SetMenu(TMenu* menu) {
  shownMenu_ = menu;
  if (created_ || frame_) InstallMenuBar(menu);
}

void TWindow::InstallMenuBar(TMenu* menu) {
  auto* shell = qobject_cast<QMainWindow*>(frame_.data());
  // Only a shell has a bar; for children and MDI children nothing happens.
  if (!shell) return;
  QMenuBar* bar = shell->menuBar();
  const auto old = bar->actions();
  // Removed but not deleted, as the actions belong to their menu.
  for (QAction* a : old) bar->removeAction(a);
  shownMenu_ = menu;
  if (!menu) return;
  menu->SetOwner(this);
  bar->addActions(menu->BarActions());
}

// Only an MDI child has one. It is built on the first call and kept, so items added by a caller
// stay.
TMenu* TWindow::GetSystemMenu() {
  auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data());
  if (!sub) return nullptr;
  if (!systemMenu_) {
    QMenu* qmenu = sub->systemMenu();
    if (!qmenu) return nullptr;
    // Tag the toolkit's items with the system commands; they run through
    // WM_SYSCOMMAND like every other item, so the window decides.
    const int ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    // Ids go by position, separators not counted. The sixth item and those past the seventh get id
    // 0 and are hidden.
    int i = 0;
    for (QAction* a : qmenu->actions()) {
      if (a->isSeparator()) continue;
      int id = i < 7 ? ids[i] : 0;
      ++i;
      // Cuts the toolkit's own reaction, which would otherwise act beside the command.
      a->disconnect();
      a->setData(id);
      if (id == 0) a->setVisible(false);
    }
    systemMenu_ = TMenu::Wrap(qmenu, true);
    // The toolkit has no item for moving to the next child.
    systemMenu_->AppendItem(SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    systemMenu_->SetOwner(this);
  }
  return systemMenu_.get();
}

void TWindow::SetCaption(std::string_view text) {
  // Kept here as well, so the caption can be set and read before the window is created.
  Attr.title = std::string(text);
  if (QWidget* f = FrameWidget()) f->setWindowTitle(FromAnsi(text));
}

std::string TWindow::GetCaption() const { return Attr.title; }

void TWindow::Show(int cmd) {
  QWidget* f = FrameWidget();
  if (!f) return;
  switch (cmd) {
    case SW_HIDE: f->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: f->showMinimized(); break;
    case SW_SHOWMAXIMIZED: f->showMaximized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      // A plain child has no minimized or maximized state to leave, so it is just shown.
      if (f->isWindow() || qobject_cast<QMdiSubWindow*>(f)) f->showNormal();
      else f->show();
      break;
    default: f->show(); break;
  }
}

bool TWindow::IsVisible() const {
  QWidget* f = FrameWidget();
  return f && f->isVisible();
}

bool TWindow::IsIconic() const {
  QWidget* f = FrameWidget();
  return f && f->isMinimized();
}

bool TWindow::IsZoomed() const {
  QWidget* f = FrameWidget();
  return f && f->isMaximized();
}

void TWindow::EnableWindow(bool enable) {
  if (QWidget* f = FrameWidget()) f->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const {
  QWidget* f = FrameWidget();
  return f && f->isEnabled();
}

void TWindow::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

TWindow* TWindow::GetFocus() { return FromWidget(QApplication::focusWidget()); }

void TWindow::Activate() {
  QWidget* f = FrameWidget();
  if (!f) return;
  // An MDI child is made active within its area first; then the top window around it is brought to
  // the front.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
    if (sub->isMinimized()) sub->showNormal();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    f = sub->window();
  } else if (!f->isWindow()) {
    f = f->window();
  }
  f->show();
  f->raise();
  f->activateWindow();
}

void TWindow::Invalidate(bool) {
  if (!widget_) return;
  // A scroll area paints on its viewport; updating the area itself would not redraw the contents.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) area->viewport()->update();
  else widget_->update();
}

void TWindow::InvalidateRect(const TRect& rect, bool) {
  if (!widget_) return;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data()))
    area->viewport()->update(ToQRect(rect));
  else widget_->update(ToQRect(rect));
}

// Paints before returning, where Invalidate only schedules it.
void TWindow::UpdateWindow() {
  if (!widget_ || !widget_->isVisible()) return;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) area->viewport()->repaint();
  else widget_->repaint();
}

TRect TWindow::GetClientRect() const {
  if (!widget_) return {};
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data()))
    return {0, 0, area->viewport()->width(), area->viewport()->height()};
  return {0, 0, widget_->width(), widget_->height()};
}

TRect TWindow::GetWindowRect() const {
  QWidget* f = FrameWidget();
  if (!f) return {};
  // In screen coordinates. A top-level window counts its frame; a child's position is relative to
  // its parent and must be mapped. Right and bottom lie just outside: left 10 and width 100 give
  // 110.
  QRect g = f->isWindow() ? f->frameGeometry() : f->geometry();
  QPoint origin = f->isWindow() ? g.topLeft() : f->parentWidget()->mapToGlobal(g.topLeft());
  return {origin.x(), origin.y(), origin.x() + g.width(), origin.y() + g.height()};
}

// The position of the frame with the size inside it, which is what move and resize in PlaceWidget
// take. Values put back into Attr therefore give the same window, where GetWindowRect would make
// it grow by its frame.
TRect TWindow::GetPlacementRect() const {
  QWidget* f = FrameWidget();
  if (!f || !f->isWindow()) return GetWindowRect();
  const QPoint origin = f->frameGeometry().topLeft();
  return {origin.x(), origin.y(), origin.x() + f->width(), origin.y() + f->height()};
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
  SetWindowPos(x, y, w, h, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

void TWindow::SetWindowPos(int x, int y, int w, int h, unsigned flags) {
  QWidget* f = FrameWidget();
  if (!f) {
    // Without widgets the values go to Attr, for PlaceWidget to use.
    if (!(flags & SWP_NOMOVE)) {
      Attr.x = x;
      Attr.y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      Attr.w = w;
      Attr.h = h;
    }
    return;
  }
  if (!(flags & SWP_NOMOVE)) f->move(x, y);
  if (!(flags & SWP_NOSIZE)) {
    if (f->isWindow()) {
      // Sizes include the frame; the toolkit sizes the inside of a window.
      QRect inner = f->geometry();
      QRect outer = f->frameGeometry();
      // With an outer width of 408 and an inner one of 400, a request for 300 sets the inside to
      // 292.
      f->resize(std::max(0, w - (outer.width() - inner.width())),
                std::max(0, h - (outer.height() - inner.height())));
    } else {
      f->resize(std::max(0, w), std::max(0, h));
    }
  }
  if (!(flags & SWP_NOZORDER)) f->raise();
}

TPoint TWindow::ClientToScreen(TPoint p) const {
  if (!widget_) return p;
  QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
  return {g.x(), g.y()};
}

TPoint TWindow::ScreenToClient(TPoint p) const {
  if (!widget_) return p;
  QPoint c = widget_->mapFromGlobal(QPoint(p.x, p.y));
  return {c.x(), c.y()};
}

void TWindow::SetFont(const TFontSpec* font, bool redraw) {
  // Sent as a message so that a window with its own WM_SETFONT handler sees the change.
  SendMessage(WM_SETFONT, ToWParam(font), redraw ? 1 : 0);
}

TFontSpec TWindow::GetFont() const { return font_ ? *font_ : TFontSpec{}; }

std::unique_ptr<TDC> TWindow::GetDC() const {
  int dpi = widget_ ? widget_->logicalDpiY() : 96;
  return std::make_unique<TQtDC>(GetFont(), dpi);
}

bool TWindow::SetTimer(int id, int ms) {
  // Repeats until KillTimer or shutdown. Setting an id again replaces its timer. An interval below
  // 1 ms is raised to 1, as a zero timer would fire on every pass of the loop.
  auto timer = std::make_unique<QTimer>();
  QObject::connect(timer.get(), &QTimer::timeout, postTarget_.get(), [this, id] {
    if (!shuttingDown_) SendMessage(WM_TIMER, static_cast<WPARAM>(id), 0);
  });
  timer->start(std::max(1, ms));
  timers_[id] = std::move(timer);
  return true;
}

void TWindow::KillTimer(int id) { timers_.erase(id); }

void TWindow::SetDlgItemText(int id, std::string_view text) {
  // Looks among the direct children only; an unknown id is ignored.
  if (TWindow* c = ChildWithId(id)) c->SetCaption(text);
}

std::string TWindow::GetDlgItemText(int id) const {
  TWindow* c = ChildWithId(id);
  return c ? c->GetCaption() : std::string();
}

void TWindow::CheckDlgButton(int id, int state) {
  if (auto* b = dynamic_cast<TCheckBox*>(ChildWithId(id))) b->SetCheck(state);
}

int TWindow::IsDlgButtonChecked(int id) const {
  // A missing child and one that is no check box both read as unchecked.
  auto* b = dynamic_cast<TCheckBox*>(ChildWithId(id));
  return b ? b->GetCheck() : BF_UNCHECKED;
}

}  // namespace kt
