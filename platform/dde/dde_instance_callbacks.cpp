// The work that waits for an instance's callback, and how each is answered:
// a connect, a request or poke, the other end's disconnect.

#include <QObject>

#include <unistd.h>

#include "platform/dde/dde_instance_impl.h"

namespace kt::dde {

// ---- callbacks

void Instance::Impl::Push(Work w) {
  // Queue order is the order of the callbacks: a link's connect is decided before its
  // transactions, and its disconnect is told last.
  queue_.push_back(std::move(w));
  SchedulePump();
}

void Instance::Impl::SchedulePump() {
  // One queued call serves any number of pushes, since Pump empties the queue.
  if (pumpScheduled_ || closed_) return;
  pumpScheduled_ = true;
  // Queued, so a callback never runs beneath the method that pushed the work, which may still hold
  // a Link pointer. With anchor_ as context, the call is dropped if the Impl dies first.
  QMetaObject::invokeMethod(
      &anchor_,
      [this] {
        pumpScheduled_ = false;
        Pump();
      },
      Qt::QueuedConnection);
}

void Instance::Impl::Pump() {
  // An event loop run inside a callback can get here with depth_ at 1. The work stays queued, and
  // the outer Pump takes it up when that callback returns.
  if (closed_ || depth_ > 0 || held_) return;
  // The callback may destroy the Instance; this reference keeps the Impl alive so that closed_ can
  // still be read.
  auto self = shared_from_this();
  while (!closed_ && depth_ == 0 && !held_ && !queue_.empty()) {
    Work w = std::move(queue_.front());
    queue_.pop_front();
    Process(w);
  }
}

std::uint32_t Instance::Impl::Invoke(std::uint16_t type, std::uint16_t format, Hconv conv,
                                     Hsz hsz1, Hsz hsz2, Hdata data, std::uint32_t data2) {
  if (!callback_) return 0;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  return callback_(type, format, conv, hsz1, hsz2, data, 0, data2);
}

void Instance::Impl::Process(Work& w) {
  // Work names its link by id because the link may be forgotten while the work waits; such work is
  // skipped.
  Link* link = FindLink(w.link);
  if (!link) return;
  switch (w.kind) {
    case Work::kConnect: {
      if (link->state != LinkState::Pending) return;
      const Hsz topic = Intern(w.msg.topic);
      const Hsz service = Intern(w.msg.service);
      // Instance ids are numbered by each process for itself, so an equal id counts only together
      // with an equal pid.
      const bool same = link->peerPid == ::getpid() && w.msg.instance == id_;
      const std::uint32_t answer = Invoke(xtypConnect, 0, 0, topic, service, 0, same ? 1 : 0);
      if (closed_) return;
      // Looked up again, as the callback may have run an event loop in which the peer left. The
      // link is then Closed, the connect counts as refused, and the disconnect still queued finds
      // no link.
      link = FindLink(w.link);
      const bool accepted = answer != 0 && link && link->state == LinkState::Pending;
      if (link) {
        Message ack;
        ack.type = MessageType::ConnectAck;
        ack.yes = accepted;
        Send(link, ack);
        if (!accepted) ForgetLink(w.link);
      }
      if (accepted) {
        link->state = LinkState::Open;
        // The conversation is entered in convs_ before the confirm, so the callback can already
        // use or end it.
        link->conv = nextConv_++;
        link->sameInstance = same;
        link->topic = w.msg.topic;
        convs_[link->conv] = link->id;
        Invoke(xtypConnectConfirm, 0, link->conv, topic, service, 0, same ? 1 : 0);
      }
      FreeStringHandle(topic, false);
      FreeStringHandle(service, false);
      return;
    }
    case Work::kTransaction: {
      // Counted down before any early return, so that queued covers only work still waiting.
      --link->queued;
      if (!link->conv || !convs_.count(link->conv)) return;  // disconnected by this end
      const bool poke = w.msg.type == MessageType::Poke;
      // A poke goes on even when its sender has closed: the data reaches the callback ahead of
      // xtypDisconnect.
      if (!poke && link->state != LinkState::Open) return;  // nobody to answer
      const Hconv conv = link->conv;
      const Hsz topic = Intern(link->topic);
      const Hsz item = Intern(w.msg.item);
      Message reply;
      reply.txid = w.msg.txid;
      if (poke) {
        const Hdata h = CreateDataHandle(w.msg.data, item, w.msg.format, 0, true);
        // A lent handle survives being passed to PokeHandle inside the callback; the erase below
        // frees it.
        if (h) data_[h].lent = true;
        const std::uint32_t answer = Invoke(xtypPoke, w.msg.format, conv, topic, item, h, 0);
        data_.erase(h);
        reply.type = MessageType::AckReply;
        reply.flags = static_cast<std::uint16_t>(answer & 0xFFFF);
      } else {
        const Hdata h = Invoke(xtypRequest, w.msg.format, conv, topic, item, 0, 0);
        reply.type = MessageType::DataReply;
        // An answer of 0 or an unknown handle leaves yes unset, which Request on the other end
        // turns into errNotProcessed.
        if (auto it = data_.find(h); h && it != data_.end()) {
          reply.yes = true;
          reply.format = it->second.format;
          reply.data = it->second.bytes;
          if (!(it->second.flags & hdataAppOwned) && !it->second.lent) data_.erase(it);
        }
      }
      if (closed_) return;
      link = FindLink(w.link);
      if (link && link->state == LinkState::Open) Send(link, reply);
      FreeStringHandle(topic, false);
      FreeStringHandle(item, false);
      return;
    }
    case Work::kDisconnect: {
      const Hconv conv = link->conv;
      // A peer that left before its connect was accepted has no conversation, so its link goes
      // without a callback.
      if (conv && convs_.count(conv)) {
        Invoke(xtypDisconnect, 0, conv, 0, 0, 0, link->sameInstance ? 1 : 0);
        if (closed_) return;
        // Erased after the callback, for which the handle is still known.
        convs_.erase(conv);
      }
      links_.erase(w.link);
      return;
    }
  }
}

}  // namespace kt::dde
