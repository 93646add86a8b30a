/*
 * Ties a conversation's string handles and attached data to its lifetime: uses taken in the
 * constructor are given back in the destructor, and data is deleted if it is owned. The handle
 * ordering for the sorted lists is here too.
 */
#include "league/dde_conversation.h"

#include "league/dde_window.h"

namespace kt {

int CompareDDEHandles(std::uint32_t a, std::uint32_t b) {
  // The signed high word puts 0x80000000 before 0x00000001, as its high word reads as -32768.
  const auto highA = static_cast<std::int16_t>(a >> 16);
  const auto highB = static_cast<std::int16_t>(b >> 16);
  if (highA != highB) return highA < highB ? -1 : 1;
  const auto lowA = static_cast<std::uint16_t>(a & 0xFFFF);
  const auto lowB = static_cast<std::uint16_t>(b & 0xFFFF);
  if (lowA != lowB) return lowA < lowB ? -1 : 1;
  return 0;
}

TDDEConversation::TDDEConversation(TDDEWindow* window, dde::Hconv handle, dde::Hsz service,
                                   dde::Hsz topic)
    : window_(window), handle_(handle), service_(service), topic_(topic) {
  if (dde::Instance* inst = window_->DDEInstance()) {
    if (service_) inst->KeepStringHandle(service_);
    if (topic_) inst->KeepStringHandle(topic_);
  }
}

TDDEConversation::~TDDEConversation() {
  if (dde::Instance* inst = window_->DDEInstance()) {
    if (service_) inst->FreeStringHandle(service_);
    if (topic_) inst->FreeStringHandle(topic_);
  }
  DisposeData();
}

void TDDEConversation::DisposeData() {
  if (!dataNotOwned_) delete data_;
  data_ = nullptr;
}

void TDDEConversation::SetData(std::unique_ptr<TObject> data) {
  // The old data must go before the flag changes, because DisposeData reads the flag to decide
  // whether to delete.
  DisposeData();
  dataNotOwned_ = false;
  data_ = data.release();
}

void TDDEConversation::SetDataNotOwned(TObject* data) {
  DisposeData();
  dataNotOwned_ = true;
  data_ = data;
}

}  // namespace kt
