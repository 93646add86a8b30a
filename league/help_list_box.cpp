#include "league/help_list_box.h"

namespace kt {

THelpListBox::THelpListBox(TWindow* parent, int id, std::uint16_t helpContext)
    : TListBox(parent, id, 0, 0, 100, 60), helpContext_(helpContext) {
  Attr.style &= ~LBS_SORT;  // lines stand in the order of their lists
  auto focus = [this](bool focused) {
    return [this, focused](TMessage& m) {
      focused_ = focused;
      if (focusChanged) focusChanged(focused);
      DefWndProc(m);
    };
  };
  OnMessage(WM_SETFOCUS, focus(true));
  OnMessage(WM_KILLFOCUS, focus(false));
}

}  // namespace kt
