#pragma once
// One open DDE conversation of a TDDEWindow, and the window's sorted list of them.

#include <cstdint>
#include <memory>

#include "platform/collection.h"
#include "platform/dde/dde_instance.h"
#include "platform/stream.h"

namespace kt {

class TDDEWindow;

// Orders 32-bit DDE handles as the lists keep them: high word signed first,
// then low word unsigned.
int CompareDDEHandles(std::uint32_t a, std::uint32_t b);

class TDDEConversation : public TObject {
 public:
  // Keeps its own use of the service and topic handles.
  // REQUIRES: window has a DDE instance.
  TDDEConversation(TDDEWindow* window, dde::Hconv handle, dde::Hsz service, dde::Hsz topic);
  // Frees both string handles and owned data.
  ~TDDEConversation() override;
  TDDEConversation(const TDDEConversation&) = delete;
  TDDEConversation& operator=(const TDDEConversation&) = delete;

  TDDEWindow* Window() const { return window_; }
  dde::Hconv Handle() const { return handle_; }
  dde::Hsz Service() const { return service_; }
  dde::Hsz Topic() const { return topic_; }

  // Replaces the data (owned data held so far is freed first). The owned form
  // frees the data with the conversation; the other only refers to it.
  void SetData(std::unique_ptr<TObject> data);
  void SetDataNotOwned(TObject* data);
  TObject* Data() const { return data_; }
  bool DataNotOwned() const { return dataNotOwned_; }

 private:
  void DisposeData();

  TDDEWindow* window_;
  dde::Hconv handle_;
  dde::Hsz service_;
  dde::Hsz topic_;
  bool dataNotOwned_ = false;
  TObject* data_ = nullptr;
};

// Owns its conversations; keyed by the conversation handle.
class TDDEConversationList : public TSortedCollection<TDDEConversation, dde::Hconv> {
 public:
  TDDEConversationList() : TSortedCollection(10, 5, true) {}
  int Compare(const dde::Hconv& a, const dde::Hconv& b) const override {
    return CompareDDEHandles(a, b);
  }
  dde::Hconv KeyOf(const TDDEConversation* item) const override { return item->Handle(); }
};

}  // namespace kt
