/*
 * Holds a registered entry's handles and handlers, and gives the string handles back to the
 * window's DDE instance at the end.
 */
#include "league/dde_item.h"

#include <utility>

#include "league/dde_window.h"

namespace kt {

TDDEItem::TDDEItem(TDDEWindow* window, dde::Hsz topic, dde::Hsz item, TDDEHandler request,
                   TDDEHandler poke, bool advise)
    : window_(window),
      topic_(topic),
      item_(item),
      request_(std::move(request)),
      poke_(std::move(poke)),
      advise_(advise) {}

TDDEItem::~TDDEItem() {
  // Entries must be destroyed while the instance lives; without one nothing is freed here.
  if (dde::Instance* inst = window_->DDEInstance()) {
    if (topic_) inst->FreeStringHandle(topic_);
    if (item_) inst->FreeStringHandle(item_);
  }
}

}  // namespace kt
