#pragma once
// A topic/item entry registered with a TDDEWindow, and the window's sorted list of them.

#include <functional>

#include "league/dde_conversation.h"
#include "platform/collection.h"
#include "platform/dde/dde_instance.h"
#include "platform/stream.h"

namespace kt {

class TDDEItem;
class TDDEStream;
class TDDEWindow;

// Runs a request or a poke: the conversation (nullptr when unknown), the
// entry, the stream to write the answer to or read the data from, the window.
// A request handler refuses by setting the stream's status, e.g. Error(stPutError, 0).
using TDDEHandler = std::function<void(TDDEConversation*, TDDEItem&, TDDEStream&, TDDEWindow&)>;

class TDDEItem : public TObject {
 public:
  // Takes over the use of both string handles (item 0 for a topic without items).
  TDDEItem(TDDEWindow* window, dde::Hsz topic, dde::Hsz item, TDDEHandler request,
           TDDEHandler poke, bool advise);
  // Frees both string handles.
  ~TDDEItem() override;
  TDDEItem(const TDDEItem&) = delete;
  TDDEItem& operator=(const TDDEItem&) = delete;

  TDDEWindow* Window() const { return window_; }
  dde::Hsz Topic() const { return topic_; }
  dde::Hsz Item() const { return item_; }
  const TDDEHandler& Request() const { return request_; }
  const TDDEHandler& Poke() const { return poke_; }
  bool Advise() const { return advise_; }

 private:
  TDDEWindow* window_;
  dde::Hsz topic_;
  dde::Hsz item_;
  TDDEHandler request_;
  TDDEHandler poke_;
  bool advise_;
};

struct TDDEItemKey {
  dde::Hsz topic = 0;
  dde::Hsz item = 0;
};

// Owns its entries; ordered by topic handle, then item handle.
class TDDEItemList : public TSortedCollection<TDDEItem, TDDEItemKey> {
 public:
  TDDEItemList() : TSortedCollection(10, 5, true) {}
  int Compare(const TDDEItemKey& a, const TDDEItemKey& b) const override {
    const int c = CompareDDEHandles(a.topic, b.topic);
    return c != 0 ? c : CompareDDEHandles(a.item, b.item);
  }
  TDDEItemKey KeyOf(const TDDEItem* item) const override { return {item->Topic(), item->Item()}; }
};

}  // namespace kt
