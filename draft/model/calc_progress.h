#pragma once
// How the two long calculations of the lineups (the run calculation and the
// batting-order search) talk to their progress window without knowing it.

#include <cstdint>
#include <memory>
#include <string_view>

namespace kt {

class TProgressCounter {
 public:
  virtual ~TProgressCounter() = default;
  // Shows that `count` steps are done; true when the user asked to cancel
  // since the last step (the calculation then asks to confirm).
  virtual bool Update(std::int32_t count) = 0;

  // Update for steps counted one by one, leaving out the steps the counter
  // said it need not see.
  bool Step(std::int32_t count) {
    if (unseen_ > 0) {
      --unseen_;
      return false;
    }
    return Update(count);
  }

 protected:
  // The next `steps` steps would neither show nor ask anything.
  void PassOver(int steps) { unseen_ = steps; }

 private:
  int unseen_ = 0;
};

// The window that starts a calculation.
class TCalcOwner {
 public:
  virtual ~TCalcOwner() = default;
  // The progress window, shown, for the calculation titled `title`.
  virtual std::unique_ptr<TProgressCounter> MakeCounter(std::string_view title) = 0;
  // Called when the calculation ends, after the progress window is gone.
  virtual void TakeFocusBack() {}
};

}  // namespace kt
