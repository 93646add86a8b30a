#pragma once
// The progress windows of the two long calculations: a window owned by the
// window that started the calculation, centred on the screen, with a count
// and a Cancel button. The calculation does not return to the message loop;
// Update looks at the pending input itself: a left-button press on Cancel,
// or the C key in the progress window, asks to cancel; any other mouse or
// keyboard input that arrives meanwhile is dropped. A window close asked for
// meanwhile (the window manager's, or a close from code) asks to cancel and
// is held: it is asked again in the message loop once the calculation's
// command has ended, so that no window is destroyed under it. The count is
// painted and the input looked at no more often than every PollMs()
// milliseconds, so that a search of hundreds of thousands of steps is not
// slowed down.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QElapsedTimer>
#include <QPointer>

#include "draft/model/calc_progress.h"
#include "platform/qt/window.h"

class QObject;

namespace kt {

class TButton;
class TStatic;

// Close requests held while a calculation runs; let go, they are asked again
// in the message loop, for the windows that still exist.
class THeldCloses {
 public:
  THeldCloses() = default;
  ~THeldCloses();
  THeldCloses(const THeldCloses&) = delete;
  THeldCloses& operator=(const THeldCloses&) = delete;
  void Hold(QObject* target);

 private:
  std::vector<QPointer<QObject>> targets_;
};

class TProgressWindow : public TWindow, public TProgressCounter {
 public:
  ~TProgressWindow() override;

  void GetWindowClass(TWindowClass& wc) override;
  void SetupWindow() override;

  // Milliseconds between looks at the input (0: at every step).
  static int PollMs();
  static void SetPollMs(int ms);

  TButton* CancelButton() const { return cancel_; }
  TStatic* CountText() const { return countText_; }
  // Where the close requests go (not owned; the window's own list without).
  void HoldClosesIn(THeldCloses* closes) { closes_ = closes ? closes : &ownCloses_; }

 protected:
  TProgressWindow(TWindow* parent, std::string_view caption, int width, int height);
  // The pending input and a repaint when it is time; the cancel request.
  // The clock is read only every 256 steps: reading it costs more than a step.
  bool Poll() {
    if (looked_ && pollMs_ > 0 && (++steps_ & 255) != 0) return false;
    return Look();
  }
  void ColorText(TStatic* text, TColor color);
  // Brings the controls up to date before a look at the input and a repaint.
  virtual void BeforePaint() {}
  // How many of the next calls of Poll return at once, without reading the
  // clock; SkipPolls counts `calls` of them as made.
  int QuietPolls() const { return looked_ && pollMs_ > 0 ? 255 - static_cast<int>(steps_ & 255) : 0; }
  void SkipPolls(int calls) { steps_ += static_cast<unsigned>(calls); }

  TStatic* countText_ = nullptr;
  TButton* cancel_ = nullptr;

 private:
  class Filter;
  bool Look();
  static inline int pollMs_ = 40;
  THeldCloses ownCloses_;
  THeldCloses* closes_ = &ownCloses_;
  std::unique_ptr<Filter> filter_;
  QElapsedTimer sinceLook_;
  bool looked_ = false;
  unsigned steps_ = 0;
};

// The optimizer's progress window: "Batting Orders" and the count, shown
// on every tenth step.
class THalvicCounter : public TProgressWindow {
 public:
  explicit THalvicCounter(TWindow* parent);
  std::string GetClassName() const override { return "QJHalvicCounter"; }
  bool Update(std::int32_t count) override;

 private:
  void BeforePaint() override;
  std::int32_t shown_ = 0;    // the last tenth step
  std::int32_t painted_ = 0;  // the count on the screen
};

// The run calculation's progress window: the lineup's name, a bar of 3
// pixels a step and the count.
class TMarkovCounter : public TProgressWindow {
 public:
  TMarkovCounter(TWindow* parent, std::string_view title);
  std::string GetClassName() const override { return "QJMarkovCounter"; }
  bool Update(std::int32_t count) override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  // The bar in client coordinates.
  TRect BarRect() const;
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// A calculation owner on a window: the progress window of the given kind,
// made and shown over `window`, which gets the focus back at the end. It
// lives for the whole command that runs the calculation and holds the close
// requests until the command is done with `window`.
class TWindowCalcOwner : public TCalcOwner {
 public:
  enum Kind { halvic, markov };
  TWindowCalcOwner(TWindow* window, Kind kind) : window_(window), kind_(kind) {}
  std::unique_ptr<TProgressCounter> MakeCounter(std::string_view title) override;
  void TakeFocusBack() override;

 private:
  TWindow* window_;
  Kind kind_;
  THeldCloses closes_;
};

}  // namespace kt
