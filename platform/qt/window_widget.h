#pragma once
// The adapter widgets that turn the toolkit's events into window messages.
// Internal to the platform layer.

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/qt/messages.h"

class QKeyEvent;
class QMouseEvent;

namespace kt {
class TWindow;

namespace detail {

// Every adapter knows its window until the window lets go of it.
struct TWindowLink {
  explicit TWindowLink(TWindow* window) : linked(window) {}
  virtual ~TWindowLink() = default;
  TWindow* linked;
};

// The virtual key of a key event (0 when it has none).
int VirtualKey(const QKeyEvent* event);
// Remembers the modifier keys of an input event for GetKeyState.
void NoteModifiers(Qt::KeyboardModifiers modifiers);
// Send WM_KEYDOWN/WM_KEYUP (and WM_CHAR for typed text); true when the
// default processing ran, so the toolkit should handle the event too.
bool SendKey(TWindow* window, QKeyEvent* event, bool down);
bool SendMouse(TWindow* window, UINT message, QMouseEvent* event);
int SizeType(const QWidget* frame);

// The client area of a window.
class TWindowWidget : public QWidget, public TWindowLink {
 public:
  TWindowWidget(TWindow* window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The top-level frame around a window: title, menu bar, border.
class TShellWidget : public QMainWindow, public TWindowLink {
 public:
  explicit TShellWidget(TWindow* window, QWidget* owner);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
};

// The frame of an MDI child.
class TMdiSubWindow : public QMdiSubWindow, public TWindowLink {
 public:
  explicit TMdiSubWindow(TWindow* window);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The MDI client; paints through the window's messages over its background.
class TMdiAreaWidget : public QMdiArea, public TWindowLink {
 public:
  TMdiAreaWidget(TWindow* window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace detail
}  // namespace kt
