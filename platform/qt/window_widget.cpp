/*
 * Turns Qt events on the adapter widgets into Windows-style messages for the linked window. Key
 * and mouse events go through SendKey and SendMouse, which call WndProc and report whether default
 * processing ran; painting, sizing, focus, activation and closing go through SendMessage. Both
 * helpers also record the modifier keys, even without a linked window, and GetKeyState answers
 * from that record. A widget whose link is null sends nothing. Close events are refused on the Qt
 * side, and the shell and MDI frames pass them on as WM_CLOSE.
 */
#include "platform/qt/window_widget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/ansi_text.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/window.h"

namespace kt {

namespace detail {
namespace {
Qt::KeyboardModifiers g_modifiers;
// Tells "no modifier held" from "no event seen yet"; until it is set, GetKeyState asks Qt instead.
bool g_modifiersKnown = false;
}  // namespace

struct TWindowAccess {
  static unsigned ClassStyle(const TWindow* w) { return w->classStyle_; }
};

void NoteModifiers(Qt::KeyboardModifiers modifiers) {
  g_modifiers = modifiers;
  g_modifiersKnown = true;
}

// Letters and digits map to their ASCII codes, so Key_C gives 67 and Key_F5 gives VK_F1 + 4.
// Shift+Tab arrives from Qt as Backtab, hence the two keys for VK_TAB. A key answered with 0 gets
// no key message from SendKey but can still produce WM_CHAR.
int VirtualKey(const QKeyEvent* e) {
  int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

// One key press can send a key message and then one WM_CHAR for each typed byte. The result is
// true when all of them were defaulted, so a single handled message is enough to keep the key from
// Qt.
bool SendKey(TWindow* window, QKeyEvent* e, bool down) {
  NoteModifiers(e->modifiers());
  if (!window) return true;
  int vk = VirtualKey(e);
  bool defaulted = true;
  if (vk != 0) {
    // Here lParam just tells an auto-repeated key (2) from a plain one (1).
    TMessage msg{down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
                 static_cast<LPARAM>(e->isAutoRepeat() ? 2 : 1)};
    window->WndProc(msg);
    defaulted = msg.defaulted;
  }
  // Text typed with Ctrl or Alt down is not sent as characters; the window sees such combinations
  // through the key message alone.
  if (down && !e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // The unsigned type matters: byte 0xE9 stays 233, where a signed char would be negative and be
    // dropped as a control code by the next test.
    for (unsigned char c : ToAnsi(e->text())) {
      // Return, Backspace and Escape pass as characters; other control codes, Tab among them, do
      // not.
      if (c < 0x20 && c != '\r' && c != '\b' && c != 0x1B) continue;
      TMessage msg{WM_CHAR, static_cast<WPARAM>(c), 1};
      window->WndProc(msg);
      defaulted = defaulted && msg.defaulted;
    }
  }
  return defaulted;
}

bool SendMouse(TWindow* window, UINT message, QMouseEvent* e) {
  NoteModifiers(e->modifiers());
  if (!window) return true;
  // Qt leaves the released button out of buttons(), so WM_LBUTTONUP comes without MK_LBUTTON.
  unsigned keys = 0;
  if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  QPoint p = e->position().toPoint();
  TMessage msg{message, keys, MakeLParam(p.x(), p.y())};
  window->WndProc(msg);
  return msg.defaulted;
}

int SizeType(const QWidget* frame) {
  if (!frame) return SIZE_RESTORED;
  // A maximized frame that is minimized can carry both Qt states, so this test must come first.
  if (frame->isMinimized()) return SIZE_MINIMIZED;
  if (frame->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

TWindowWidget::TWindowWidget(TWindow* window, QWidget* parent) : QWidget(parent), TWindowLink(window) {
  // Without tracking, Qt would deliver moves only while a button is held down.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TWindowWidget::paintEvent(QPaintEvent* event) {
  if (!linked) return;
  QPainter painter(this);
  TQtDC dc(&painter, linked->GetFont());
  QRect q = event->rect();
  // QRect's right and bottom are the last pixels inside, so one is added: a rectangle from 0 with
  // width 100 has right() 99 and becomes 100.
  TRect rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  // Both pointers lead to locals of this call, so a WM_PAINT handler must not keep them.
  linked->SendMessage(WM_PAINT, ToWParam(&dc), ToLParam(&rect));
}

void TWindowWidget::resizeEvent(QResizeEvent*) {
  if (!linked) return;
  linked->SendMessage(WM_SIZE, static_cast<WPARAM>(SizeType(linked->FrameWidget())),
                       MakeLParam(width(), height()));
}

void TWindowWidget::keyPressEvent(QKeyEvent* e) {
  // An ignored key event travels on to the parent widget; accepting it stops it here.
  if (SendKey(linked, e, true)) e->ignore();
  else e->accept();
}

void TWindowWidget::keyReleaseEvent(QKeyEvent* e) {
  if (SendKey(linked, e, false)) e->ignore();
  else e->accept();
}

void TWindowWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) SendMouse(linked, WM_LBUTTONDOWN, e);
  else if (e->button() == Qt::RightButton) SendMouse(linked, WM_RBUTTONDOWN, e);
}

void TWindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) SendMouse(linked, WM_LBUTTONUP, e);
  else if (e->button() == Qt::RightButton) SendMouse(linked, WM_RBUTTONUP, e);
}

void TWindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // A window class without CS_DBLCLKS gets the second press as an ordinary button-down, so two
  // quick clicks count as two presses.
  bool dbl = linked && (TWindowAccess::ClassStyle(linked) & CS_DBLCLKS);
  if (e->button() == Qt::LeftButton) SendMouse(linked, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, e);
  else if (e->button() == Qt::RightButton)
    SendMouse(linked, dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, e);
}

void TWindowWidget::mouseMoveEvent(QMouseEvent* e) { SendMouse(linked, WM_MOUSEMOVE, e); }

void TWindowWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (linked) linked->SendMessage(WM_SETFOCUS);
}

void TWindowWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (linked) linked->SendMessage(WM_KILLFOCUS);
}

void TWindowWidget::closeEvent(QCloseEvent* e) { e->ignore(); }

TShellWidget::TShellWidget(TWindow* window, QWidget* owner)
    : QMainWindow(owner, owner ? Qt::Window : Qt::WindowFlags()), TWindowLink(window) {}

void TShellWidget::closeEvent(QCloseEvent* e) {
  // Refusing the event keeps Qt from hiding the frame; what happens next is up to the handling of
  // WM_CLOSE.
  e->ignore();
  if (linked) linked->SendMessage(WM_CLOSE);
}

void TShellWidget::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (!linked) return;
  if (e->type() == QEvent::ActivationChange) {
    linked->SendMessage(WM_ACTIVATE, isActiveWindow() ? 1 : 0);
  } else if (e->type() == QEvent::WindowStateChange && isMinimized()) {
    // Minimizing need not resize the client widget, so it is reported from here, with a size of 0.
    linked->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  }
}

TMdiSubWindow::TMdiSubWindow(TWindow* window) : TWindowLink(window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void TMdiSubWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (linked) linked->SendMessage(WM_CLOSE);
}

TMdiAreaWidget::TMdiAreaWidget(TWindow* window, QWidget* parent)
    : QMdiArea(parent), TWindowLink(window) {}

void TMdiAreaWidget::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  if (!linked) return;
  // QMdiArea is a scroll area: its paint events belong to the viewport, and a painter on the area
  // itself would not work here.
  QPainter painter(viewport());
  TQtDC dc(&painter, linked->GetFont());
  QRect q = event->rect();
  TRect rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  linked->SendMessage(WM_PAINT, ToWParam(&dc), ToLParam(&rect));
}

void TMdiAreaWidget::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  if (linked)
    linked->SendMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(viewport()->width(), viewport()->height()));
}

}  // namespace detail

short GetKeyState(int vk) {
  Qt::KeyboardModifiers m =
      detail::g_modifiersKnown ? detail::g_modifiers : QGuiApplication::keyboardModifiers();
  bool down = false;
  switch (vk) {
    case VK_SHIFT: down = m & Qt::ShiftModifier; break;
    case VK_CONTROL: down = m & Qt::ControlModifier; break;
    case VK_MENU: down = m & Qt::AltModifier; break;
    default: break;
  }
  // The high bit makes the result negative for a key that is down. Keys other than the three above
  // answer 0.
  return down ? static_cast<short>(0x8000) : 0;
}

}  // namespace kt
