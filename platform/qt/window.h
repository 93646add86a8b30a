#pragma once
// The window base. Every window object has a message dispatch by number:
// handlers bound to message numbers, to command ids (menus, accelerators,
// buttons) and to control ids (notifications). One adapter widget per window
// turns the toolkit's events into these messages.
//
// A window made with a parent is a visible child window (WS_CHILD | WS_VISIBLE)
// unless its constructor sets Attr.style otherwise; a window owned by another
// but standing on its own sets WS_OVERLAPPEDWINDOW (| WS_VISIBLE).
//
// Ownership: a window belongs to its parent's child list (the main window to
// the application); the window owns its widgets. ShutDownWindow takes a window
// off the screen at once and frees the object when the event loop next runs,
// so a handler may close its own window.

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/draw.h"
#include "platform/qt/messages.h"

class QTimer;
class QObject;

namespace kt {

class TApplication;
class TMenu;

// Window styles.
inline constexpr unsigned WS_OVERLAPPED = 0x00000000;
inline constexpr unsigned WS_MAXIMIZEBOX = 0x00010000;
inline constexpr unsigned WS_MINIMIZEBOX = 0x00020000;
inline constexpr unsigned WS_THICKFRAME = 0x00040000;
inline constexpr unsigned WS_SYSMENU = 0x00080000;
inline constexpr unsigned WS_HSCROLL = 0x00100000;
inline constexpr unsigned WS_VSCROLL = 0x00200000;
inline constexpr unsigned WS_BORDER = 0x00800000;
inline constexpr unsigned WS_CAPTION = 0x00C00000;
inline constexpr unsigned WS_CLIPCHILDREN = 0x02000000;
inline constexpr unsigned WS_DISABLED = 0x08000000;
inline constexpr unsigned WS_VISIBLE = 0x10000000;
inline constexpr unsigned WS_CHILD = 0x40000000;
inline constexpr unsigned WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr int CW_USEDEFAULT = INT_MIN;

// Class styles.
inline constexpr unsigned CS_VREDRAW = 0x0001;
inline constexpr unsigned CS_HREDRAW = 0x0002;
inline constexpr unsigned CS_DBLCLKS = 0x0008;
inline constexpr unsigned CS_SAVEBITS = 0x0800;
inline constexpr unsigned CS_BYTEALIGNWINDOW = 0x2000;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOREDRAW = 0x0008;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;

// Creation attributes. Positions are in the parent's client coordinates
// (screen coordinates for top-level windows); CW_USEDEFAULT lets the system choose.
struct TWindowAttr {
  std::string title;
  unsigned style = WS_OVERLAPPEDWINDOW;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int w = CW_USEDEFAULT;
  int h = 0;
  int id = 0;
  TMenu* menu = nullptr;  // the window's own menu (loaded by AssignMenu)
};

// What a window class contributes when the window is made.
struct TWindowClass {
  std::string className;
  unsigned style = 0;
  std::optional<TColor> background;  // none: the toolkit's default
  std::string icon;                  // resource name, informational
};

namespace detail {
class TWindowWidget;
class TShellWidget;
class TMdiSubWindow;
class TMdiAreaWidget;
struct TWindowAccess;
}  // namespace detail

class TWindow {
 public:
  using Handler = std::function<void(TMessage&)>;

  explicit TWindow(TWindow* parent, std::string_view title = {});
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;

  TWindow* Parent() const { return parent_; }
  TApplication* GetApplication() const;
  // The window at the top of the parent chain.
  TWindow* TopWindow();

  // Children. A child adopted after this window exists is made at once.
  TWindow* AdoptChild(std::unique_ptr<TWindow> child);
  template <class T, class... Args>
  T* MakeChild(Args&&... args) {
    return static_cast<T*>(AdoptChild(std::make_unique<T>(this, std::forward<Args>(args)...)));
  }
  std::vector<TWindow*> Children() const;
  TWindow* ChildWithId(int id) const;  // direct children only
  // Takes a child out of the list without freeing it (nullptr when not a child).
  std::unique_ptr<TWindow> ReleaseChild(TWindow* child);

  // Making the window. Create makes the widgets, then the children, then
  // SetupWindow runs; false when the window cannot be made.
  virtual bool Create();
  bool IsCreated() const;
  // Create with the widget inside `parentWidget` (controls placed by a dialog template).
  bool CreateIn(QWidget* parentWidget);
  virtual std::string GetClassName() const { return "KTWindow"; }
  virtual void GetWindowClass(TWindowClass& wc);
  virtual void SetupWindow();

  // Closing. CanClose asks the children (all must agree); CloseWindow asks
  // CanClose and shuts the window down when it agrees.
  virtual bool CanClose();
  bool CloseWindow();
  void ShutDownWindow();
  bool IsShuttingDown() const { return shuttingDown_; }

  // Messages. SendMessage dispatches at once and returns the answer;
  // PostMessage queues the message on the event loop (dropped if the window
  // is freed before it runs).
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // The dispatch: the handler bound to the number, else DefWndProc.
  virtual void WndProc(TMessage& msg);
  // Default processing: the toolkit's own handling of the event.
  virtual void DefWndProc(TMessage& msg);
  void DefaultProcessing(TMessage& msg) { DefWndProc(msg); }

  void OnMessage(UINT msg, Handler handler);
  void OnCommand(int id, Handler handler);
  void OnNotify(int controlId, Handler handler);
  template <class W>
  void OnMessage(UINT msg, void (W::*h)(TMessage&)) {
    OnMessage(msg, [this, h](TMessage& m) { (static_cast<W*>(this)->*h)(m); });
  }
  template <class W>
  void OnCommand(int id, void (W::*h)(TMessage&)) {
    OnCommand(id, [this, h](TMessage& m) { (static_cast<W*>(this)->*h)(m); });
  }
  template <class W>
  void OnNotify(int controlId, void (W::*h)(TMessage&)) {
    OnNotify(controlId, [this, h](TMessage& m) { (static_cast<W*>(this)->*h)(m); });
  }
  bool HasCommand(int id) const { return commands_.count(id) != 0; }
  // Runs this window's handler of the command in msg (WM_COMMAND); false when it has none.
  virtual bool DispatchCommand(TMessage& msg);
  // Runs a command: this window's handler, else the default routing.
  void SendCommand(int id) { SendMessage(WM_COMMAND, MakeWParam(id, 0), 0); }

  // Standard handlers bound by the base; descendants that rebind a number may
  // call them as the inherited handling.
  void WMCommand(TMessage& msg);
  void WMPaint(TMessage& msg);
  void WMInitMenuPopup(TMessage& msg);
  void WMClose(TMessage& msg);

  // Painting: runs for WM_PAINT with a context on the window.
  virtual void Paint(TDC& dc, bool erase, const TRect& rect);

  // Menu-state protocol. When a popup of this window opens, each item is
  // asked: a submenu through UpdatePopupState, a command through
  // UpdateMenuState (UpdateSysMenuState in the system menu). The text arrives
  // empty (at most maxLength characters); text put there renames the item.
  // Setting checkWanted applies checkState (1 = checked).
  bool menuUpdate = true;
  virtual bool UpdatePopupState(TMenu* menu, int position, std::string& text, int maxLength);
  virtual bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                               bool& checkWanted);
  virtual bool UpdateSysMenuState(int command, std::string& text, int maxLength, int& checkState,
                                  bool& checkWanted);
  // The popup update: every item of `popup` asked as above.
  void UpdatePopupMenu(TMenu* popup, bool systemMenu);
  // Called before WM_INITMENUPOPUP for a popup of a menu this window shows.
  virtual void PreparePopup(TMenu* popup);

  // Menus. AssignMenu loads the menu resource as the window's own menu (Attr.menu);
  // SetMenu shows a menu in a top-level window's menu bar (nullptr: none).
  bool AssignMenu(std::string_view name);
  void SetMenu(TMenu* menu);
  TMenu* GetMenu() const { return shownMenu_; }
  void DrawMenuBar() {}
  // The system menu of an MDI child (nullptr for other windows).
  TMenu* GetSystemMenu();

  // Text and state.
  // The title of a window, the text of a control.
  virtual void SetCaption(std::string_view text);
  virtual std::string GetCaption() const;
  void Show(int showCommand);
  bool IsVisible() const;
  bool IsIconic() const;
  bool IsZoomed() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetFocus();
  static TWindow* GetFocus();
  // Brings the window (its top-level or MDI frame) forward and activates it.
  void Activate();

  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& rect, bool erase = true);
  void UpdateWindow();

  // Geometry. The client rectangle starts at (0, 0); the window rectangle is
  // in screen coordinates and includes the frame.
  TRect GetClientRect() const;
  TRect GetWindowRect() const;
  // What creation takes to make a top-level window again (Attr.x, y, w, h):
  // the screen position of its frame and the size inside the frame, which
  // the toolkit sets; the window rectangle for a child.
  TRect GetPlacementRect() const;
  void MoveWindow(int x, int y, int w, int h, bool repaint = true);
  void SetWindowPos(int x, int y, int w, int h, unsigned flags);
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  // Fonts: WM_SETFONT with the font (nullptr: the system font).
  void SetFont(const TFontSpec* font, bool redraw = true);
  TFontSpec GetFont() const;
  // A context for measuring with the window's font outside painting; what is
  // drawn on it does not reach the screen (invalidate and paint instead).
  std::unique_ptr<TDC> GetDC() const;

  // Timers: WM_TIMER with the id every `ms` milliseconds.
  bool SetTimer(int id, int ms);
  void KillTimer(int id);

  // Children by id.
  TWindow* GetDlgItem(int id) const { return ChildWithId(id); }
  void SetDlgItemText(int id, std::string_view text);
  std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;

  // The widget that stands for the window (the client area), nullptr before it
  // is made; the frame widget is the outermost one (top-level shell, MDI subwindow).
  QWidget* Widget() const { return widget_; }
  QWidget* FrameWidget() const;
  static TWindow* FromWidget(const QWidget* widget);
  // Lives exactly as long as the window object (a context for queued calls).
  QObject* LifetimeToken() const { return postTarget_.get(); }

 protected:
  // Makes the widget that stands for the window inside `parentWidget`
  // (nullptr for a top-level window). The base makes the adapter.
  virtual QWidget* CreateWidget(QWidget* parentWidget);
  // Where children place their widgets (the client area).
  virtual QWidget* ClientWidget() const { return widget_; }
  // Puts the finished widget in place (top-level shell, MDI subwindow...).
  virtual bool PlaceWidget();
  // Called by ShutDownWindow before the widgets go.
  virtual void WindowClosing() {}
  void SetWidget(QWidget* widget);
  // Destroys the widgets of the window and its children; the objects stay.
  void Destroy();
  TWindow* AdoptChildAt(std::size_t index, std::unique_ptr<TWindow> child);
  void SetFrameWidget(QWidget* frame) { frame_ = frame; }
  bool IsMainWindow() const;

  // A bar to show for a menu in `shell`; used by windows with a menu bar.
  void InstallMenuBar(TMenu* menu);

 private:
  friend class detail::TWindowWidget;
  friend class detail::TShellWidget;
  friend struct detail::TWindowAccess;

  void CreateChildren();
  void DestroyWidgets();
  bool FinishCreate();

  TWindow* parent_ = nullptr;
  std::vector<std::unique_ptr<TWindow>> children_;
  std::map<UINT, Handler> messages_;
  std::map<int, Handler> commands_;
  std::map<int, Handler> notifications_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  std::unique_ptr<TMenu> ownMenu_;
  std::unique_ptr<TMenu> systemMenu_;
  TMenu* shownMenu_ = nullptr;
  QPointer<QWidget> widget_;
  QPointer<QWidget> frame_;
  std::unique_ptr<QObject> postTarget_;
  std::optional<TFontSpec> font_;
  unsigned classStyle_ = 0;
  bool created_ = false;
  bool shuttingDown_ = false;
};

// Whether a modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) is down: negative when down.
short GetKeyState(int vk);

}  // namespace kt
