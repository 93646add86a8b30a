/*
 * Puts a window into a subwindow of the frame's MDI client and keeps the client's list of children
 * in step with it. Creation goes through PlaceWidget, which builds the subwindow and registers it,
 * and ends with activation; closing takes the child off the list again.
 */
#include "platform/qt/mdi_child.h"

#include <QMdiArea>

#include "platform/qt/ansi_text.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/window_widget.h"

namespace kt {

TMDIChild::TMDIChild(TMDIFrame* parent, std::string_view title) : TWindow(parent, title) {
  Attr.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  Attr.x = Attr.y = CW_USEDEFAULT;
  Attr.w = Attr.h = 0;
}

TMDIFrame* TMDIChild::Frame() const { return dynamic_cast<TMDIFrame*>(Parent()); }

TMDIClient* TMDIChild::Client() const {
  TMDIFrame* frame = Frame();
  return frame ? frame->GetClientWindow() : nullptr;
}

bool TMDIChild::PlaceWidget() {
  TMDIClient* client = Client();
  // The subwindow needs the client's area widget, so the client has to be created before its
  // children.
  if (!client || !client->IsCreated()) return false;
  auto* sub = new detail::TMdiSubWindow(this);
  SetFrameWidget(sub);
  sub->setWidget(Widget());
  sub->setObjectName(Widget()->objectName() + QStringLiteral("Frame"));
  sub->setWindowTitle(FromAnsi(Attr.title));
  Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, Attr.style & WS_MINIMIZEBOX);
  flags.setFlag(Qt::WindowMaximizeButtonHint, Attr.style & WS_MAXIMIZEBOX);
  sub->setWindowFlags(flags);
  QWidget* viewport = client->Area()->viewport();
  // In a viewport of 900 by 600 a child without a size gets 600 by 400. CW_USEDEFAULT as width
  // makes the height a default too, whatever Attr.h says.
  int w = Attr.w == CW_USEDEFAULT || Attr.w <= 0 ? viewport->width() * 2 / 3 : Attr.w;
  int h = Attr.w == CW_USEDEFAULT || Attr.h <= 0 ? viewport->height() * 2 / 3 : Attr.h;
  sub->resize(std::max(w, 120), std::max(h, 80));
  if (Attr.x != CW_USEDEFAULT && Attr.y != CW_USEDEFAULT) sub->move(Attr.x, Attr.y);
  // The lifetime token is the connection's context, so the lambda is no longer called once the
  // token is gone.
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, LifetimeToken(),
                   [this](Qt::WindowStates, Qt::WindowStates now) {
                     if (now & Qt::WindowMinimized) SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
                   });
  client->AddChild(this, sub);
  return true;
}

bool TMDIChild::Create() {
  TMDIClient* client = Client();
  if (!TWindow::Create()) {
    // PlaceWidget may already have registered the child, so a failed creation has to take it off
    // the client's list.
    if (client) client->RemoveChild(this);
    return false;
  }
  // Like a new MDI child, it becomes the active one once it is set up.
  client->ActivateChild(this);
  // The toolkit focused the child when it was shown, before its controls
  // existed: the window passes the focus on now.
  if (Widget() && Widget()->hasFocus()) SendMessage(WM_SETFOCUS);
  return true;
}

void TMDIChild::WindowClosing() {
  if (TMDIClient* client = Client()) client->RemoveChild(this);
}

}  // namespace kt
