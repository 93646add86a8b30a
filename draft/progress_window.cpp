/*
 * Lets a long calculation take a cancel request and repaint without going back to the message
 * loop. Each Update of a counter ends in Poll, which now and then calls Look; Look runs the
 * waiting events under an event filter that swallows input, notes a cancel and hands closes to a
 * holder. The filter acts only inside Look, so at other times events pass through unchanged.
 * TWindowCalcOwner makes the counter and owns the holder, so held closes are asked again only when
 * the owner goes.
 */
#include "draft/progress_window.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "platform/qt/control.h"

namespace kt {
namespace {


// Paint and timer events are not in the list, so they still get through while Look runs.
bool IsInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      return true;
    default:
      return false;
  }
}

bool Within(const QObject* o, const QWidget* w) {
  for (auto* p = qobject_cast<const QWidget*>(o); p; p = p->parentWidget())
    if (p == w) return true;
  return false;
}

}  // namespace

// Takes the input that arrives while the window looks at the queue.
class TProgressWindow::Filter : public QObject {
 public:
  explicit Filter(TProgressWindow* w) : window(w) {}
  bool eventFilter(QObject* target, QEvent* e) override {
    if (!active) return false;
    if (e->type() == QEvent::Close) {
      window->closes_->Hold(target);
      // A close event starts out accepted, so swallowing it alone would let the sender go on and
      // close the window.
      e->ignore();
      cancel = true;
      return true;
    }
    if (!IsInput(e->type())) return false;
    QWidget* button = window->cancel_ ? window->cancel_->Widget() : nullptr;
    if (e->type() == QEvent::MouseButtonPress && button && Within(target, button) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      cancel = true;
    // key() leaves modifiers out, so C with Shift or Alt held passes this test as well.
    if (e->type() == QEvent::KeyPress && Within(target, window->FrameWidget()) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_C)
      cancel = true;
    return true;
  }
  TProgressWindow* window;
  bool active = false;
  bool cancel = false;
};

THeldCloses::~THeldCloses() {
  // With the application gone there is no loop left to queue the closes to.
  if (!QCoreApplication::instance()) return;
  for (const QPointer<QObject>& target : targets_) {
    if (!target) continue;
    QObject* t = target.data();
    // With t as the context object, Qt drops the queued call if t is destroyed before it runs, so
    // the captured pointer is not used after that.
    QMetaObject::invokeMethod(
        t,
        [t] {
          if (auto* w = qobject_cast<QWidget*>(t)) w->close();
          else if (auto* win = qobject_cast<QWindow*>(t)) win->close();
        },
        Qt::QueuedConnection);
  }
}

void THeldCloses::Hold(QObject* target) {
  // A window that asks several times is entered once and so gets one close later.
  for (const QPointer<QObject>& held : targets_)
    if (held == target) return;
  targets_.emplace_back(target);
}

int TProgressWindow::PollMs() { return pollMs_; }
void TProgressWindow::SetPollMs(int ms) { pollMs_ = ms; }

TProgressWindow::TProgressWindow(TWindow* parent, std::string_view caption, int width, int height)
    : TWindow(parent, caption), filter_(std::make_unique<Filter>(this)) {
  Attr.style = WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
  Attr.w = width;
  Attr.h = height;
}

TProgressWindow::~TProgressWindow() {
  // Done while filter_ still exists. Removing a filter that was never installed does nothing,
  // which covers a window that was not created.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter_.get());
}

void TProgressWindow::GetWindowClass(TWindowClass& wc) {
  TWindow::GetWindowClass(wc);
  wc.background = RGB(192, 192, 192);
}

void TProgressWindow::SetupWindow() {
  TWindow::SetupWindow();
  if (QWidget* frame = FrameWidget()) {
    frame->setWindowFlag(Qt::WindowCloseButtonHint, false);
    frame->setWindowFlag(Qt::WindowSystemMenuHint, false);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect s = screen->geometry();
      // A 350 by 180 frame on a 1920 by 1080 screen goes to 785, 450.
      frame->move(s.width() / 2 - frame->width() / 2, s.height() / 2 - frame->height() / 2);
    }
    // Changing window flags hides a Qt widget, so it has to be shown again.
    frame->show();
  }
  for (TWindow* child : Children())
    if (auto* text = dynamic_cast<TStatic*>(child))
      ColorText(text, text == countText_ ? RGB(255, 0, 0) : RGB(0, 0, 255));
  QCoreApplication::instance()->installEventFilter(filter_.get());
}

void TProgressWindow::ColorText(TStatic* text, TColor color) {
  if (!text || !text->Widget()) return;
  QPalette p = text->Widget()->palette();
  p.setColor(QPalette::WindowText, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  text->Widget()->setPalette(p);
  text->Widget()->setAutoFillBackground(false);
}

bool TProgressWindow::Look() {
  // The first look is made at once; later ones wait until pollMs_ has passed since the previous
  // look began.
  if (looked_ && sinceLook_.isValid() && sinceLook_.elapsed() < pollMs_) return false;
  looked_ = true;
  sinceLook_.start();
  BeforePaint();
  filter_->active = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  filter_->active = false;
  if (QWidget* w = FrameWidget()) w->repaint();
  // Read and cleared together, so one request is reported by one look only.
  const bool cancel = filter_->cancel;
  filter_->cancel = false;
  return cancel;
}

THalvicCounter::THalvicCounter(TWindow* parent)
    : TProgressWindow(parent, "Halvic Calculation", 350, 180) {
  const int mx = 350 / 2, my = 180 / 3;
  MakeChild<TStatic>(101, "Batting Orders", mx - 100, my - 15, 140, 20);
  countText_ = MakeChild<TStatic>(102, "0", mx + 40, my - 15, 85, 20);
  cancel_ = MakeChild<TButton>(103, "&Cancel", mx - 35, my + 30, 70, 35, true);
}

bool THalvicCounter::Update(std::int32_t count) {
  // Between tenths the old value stays: 37 still shows 30.
  if (count % 10 == 0) shown_ = count;
  const bool cancel = Poll();
  // Steps before the next tenth that would not look at the input change
  // nothing: a search counting one by one need not call for them.
  const int quiet = std::min(9 - count % 10, QuietPolls());
  // A negative count has a negative remainder, which would make quiet reach past the next tenth.
  if (count >= 0 && quiet > 0) {
    SkipPolls(quiet);
    PassOver(quiet);
  }
  return cancel;
}

void THalvicCounter::BeforePaint() {
  if (shown_ != painted_) countText_->SetText(std::to_string(painted_ = shown_));
}

TMarkovCounter::TMarkovCounter(TWindow* parent, std::string_view title)
    : TProgressWindow(parent, "Markov Calculation", 350, 180) {
  MakeChild<TStatic>(-1, "Lineup: " + std::string(title), 0, 10, 350, 20)->Attr.style |= SS_CENTER;
  MakeChild<TStatic>(101, "Per Cent Done", 100, 70, 125, 20);
  countText_ = MakeChild<TStatic>(102, "0", 225, 70, 30, 20);
  cancel_ = MakeChild<TButton>(103, "&Cancel", 140, 105, 70, 35, true);
}

// Client coordinates start inside the frame, so its offset is taken off. With a border of 4 and a
// title bar of 24, and the client at the frame widget's corner, dx is 4 and dy 28: the bar runs
// from 21 to 321 and from 42 to 62.
TRect TMarkovCounter::BarRect() const {
  // 25 and 70 pixels from the outer rectangle's top left corner, frame and
  // caption included: between the title line and "Per Cent Done".
  int dx = 0, dy = 0;
  if (QWidget* w = Widget(); w && FrameWidget() && FrameWidget() != w) {
    const QPoint p = w->mapTo(FrameWidget(), QPoint(0, 0));
    dx = p.x(), dy = p.y();
  }
  if (QWidget* f = FrameWidget()) {
    QPoint decoration = f->geometry().topLeft() - f->frameGeometry().topLeft();
    // Without a window manager's frame, the caption the window asks for.
    if (decoration.y() <= 0) {
      const int border = f->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, f);
      decoration = {border, border + f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f)};
    }
    dx += decoration.x();
    dy += decoration.y();
  }
  // Never over the title (10..30) nor the "Per Cent Done" line (70..90).
  const int top = std::clamp(70 - dy, 30, 50);
  return {25 - dx, top, 325 - dx, top + 20};
}

void TMarkovCounter::Paint(TDC& dc, bool, const TRect&) {
  const TRect bar = BarRect();
  TRect done = bar;
  // Count 40 fills 120 of the 300 pixels; counts above 100 stop at the bar's right edge.
  done.right = std::min(bar.right, bar.left + 3 * count_);
  if (!done.IsEmpty()) dc.FillRect(done, RGB(255, 0, 0));
  dc.FrameRect(bar, RGB(0, 0, 0));
}

bool TMarkovCounter::Update(std::int32_t count) {
  count_ = count;
  countText_->SetText(std::to_string(count));
  // Only marks the window for painting; the bar appears at the next look.
  Invalidate(false);
  return Poll();
}

std::unique_ptr<TProgressCounter> TWindowCalcOwner::MakeCounter(std::string_view title) {
  std::unique_ptr<TProgressWindow> w;
  if (kind_ == halvic)
    w = std::make_unique<THalvicCounter>(window_);
  else
    w = std::make_unique<TMarkovCounter>(window_, title);
  // Set before Create so that no close goes to the counter's own list, which is let go with the
  // counter, before the command has ended.
  w->HoldClosesIn(&closes_);
  if (!w->Create()) return nullptr;
  return w;
}

void TWindowCalcOwner::TakeFocusBack() {
  if (window_) window_->SetFocus();
}

}  // namespace kt
