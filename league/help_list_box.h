#pragma once
// A list box of the unscheduled-games area: it carries a help context and
// tells its owner when it gets or loses the focus.

#include <cstdint>
#include <functional>

#include "platform/qt/control.h"

namespace kt {

class THelpListBox : public TListBox {
 public:
  THelpListBox(TWindow* parent, int id, std::uint16_t helpContext);

  std::uint16_t HelpContext() const { return helpContext_; }
  bool HasFocus() const { return focused_; }
  std::function<void(bool focused)> focusChanged;

 private:
  std::uint16_t helpContext_;
  bool focused_ = false;
};

}  // namespace kt
