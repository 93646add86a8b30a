#pragma once
// The toolkit widget of a control, and the row order of sorted lists.
// Internal to the control*.cpp files.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QString>

#include <utility>

#include "platform/qt/window.h"
#include "platform/qt/window_widget.h"

namespace kt::detail {

// A toolkit control that also speaks to its window object (sizes, keys, focus).
template <class Base>
class TControlWidget : public Base, public detail::TWindowLink {
 public:
  template <class... Args>
  explicit TControlWidget(TWindow* window, Args&&... args)
      : Base(std::forward<Args>(args)...), detail::TWindowLink(window) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    if (linked) linked->SendMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(this->width(), this->height()));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!linked || detail::SendKey(linked, e, true)) Base::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!linked || detail::SendKey(linked, e, false)) Base::keyReleaseEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    if (linked) linked->SendMessage(WM_SETFOCUS);
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    if (linked) linked->SendMessage(WM_KILLFOCUS);
  }
};

inline int CompareNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

}  // namespace kt::detail
