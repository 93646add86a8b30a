// A client's transactions: connect, disconnect, request and poke, each
// waiting for its answer up to its timeout.

#include <QEventLoop>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/dde/dde_directory.h"
#include "platform/dde/dde_instance_impl.h"

namespace kt::dde {
namespace {

// A plain cast would turn 0xFFFFFFFF into -1; clamped, it waits 2147483647 ms, about 24 days.
int ClampTimeout(std::uint32_t ms) { return static_cast<int>(std::min<std::uint32_t>(ms, INT_MAX)); }

QString ToQString(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

// ---- client transactions

void Instance::Impl::RunWait(Wait& w, std::uint32_t timeoutMs) {
  // Points into the caller's stack frame, so it must be cleared before returning. While set, it
  // also makes other transactions fail with errReentrancy.
  wait_ = &w;
  // The answer or the close may have come before the loop exists, as when a connect fails at once;
  // no wait is needed then.
  if (!w.done && !w.ended && !closed_) {
    QEventLoop loop;
    w.loop = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&w, &loop] {
      w.timedOut = true;
      loop.quit();
    });
    // The flags end the wait, not the return of exec: after a quit that set none of them, the loop
    // is entered again.
    timer.start(ClampTimeout(timeoutMs));
    while (!w.done && !w.ended && !w.timedOut && !closed_) loop.exec(QEventLoop::ExcludeUserInputEvents);
    w.loop = nullptr;
  }
  wait_ = nullptr;
}

Hconv Instance::Impl::Connect(Hsz service, Hsz topic, std::uint32_t timeoutMs) {
  // Code run by the nested loop may destroy the Instance; this keeps the Impl alive so that
  // closed_ can be tested after the wait.
  auto self = shared_from_this();
  if (wait_) {
    SetError(errReentrancy);
    return 0;
  }
  const std::string serviceName = QueryString(service);
  const std::string topicName = QueryString(topic);
  // A topic of 0 is allowed and sent as empty text; a non-zero handle with no text is unknown and
  // refused.
  if (timeoutMs == 0 || (topic && topicName.empty())) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::string socketName = SocketNameOf(serviceName);
  const std::filesystem::path dir = socketName.empty() ? std::filesystem::path() : OpenDdeDirectory();
  if (dir.empty()) {
    SetError(socketName.empty() ? errNoConvEstablished : errSysError);
    return 0;
  }
  auto* socket = new QLocalSocket(&anchor_);
  Link* link = NewLink(socket, false);
  const std::uint64_t id = link->id;
  link->service = serviceName;
  link->topic = topicName;
  QObject::connect(socket, &QLocalSocket::connected, &anchor_, [this, id] { OnClientConnected(id); });
  Wait w;
  w.link = id;
  // Set before connectToServer, which may connect or fail within the call; OnLinkClosed could not
  // record the end without it.
  wait_ = &w;
  socket->connectToServer(ToQString(dir / socketName));
  RunWait(w, timeoutMs);
  if (closed_) return 0;
  link = FindLink(id);
  // The link may have closed just after the ack, so the reply alone is not enough. Such a link was
  // left in links_ by OnLinkClosed and is forgotten below.
  if (w.done && w.reply.yes && link && link->state == LinkState::Pending) {
    link->state = LinkState::Open;
    // Handles are local to each end. When an instance connects to itself, both ends draw from
    // nextConv_ and so get different numbers.
    link->conv = nextConv_++;
    convs_[link->conv] = id;
    return link->conv;
  }
  if (link) ForgetLink(id);
  SetError(errNoConvEstablished);
  return 0;
}

bool Instance::Impl::Disconnect(Hconv conv) {
  auto it = convs_.find(conv);
  if (it == convs_.end()) {
    SetError(errNoConvEstablished);
    return false;
  }
  const std::uint64_t id = it->second;
  // Before the link goes, ends a transaction waiting on it, which then fails with
  // errNoConvEstablished rather than running to its timeout.
  Wake(id, true);
  ForgetLink(id);  // work still queued for it is skipped
  return true;
}

Hdata Instance::Impl::Request(Hconv conv, Hsz item, std::uint16_t format, std::uint32_t timeoutMs) {
  auto self = shared_from_this();
  if (wait_) {
    SetError(errReentrancy);
    return 0;
  }
  Link* link = ClientLink(conv);
  if (!link) {
    SetError(errNoConvEstablished);
    return 0;
  }
  const std::string itemName = QueryString(item);
  if (itemName.empty() || timeoutMs == 0) {
    SetError(errInvalidParameter);
    return 0;
  }
  Message m;
  m.type = MessageType::Request;
  m.txid = nextTxid_++;
  m.format = format;
  m.item = itemName;
  Send(link, m);
  Wait w;
  w.link = link->id;
  w.txid = m.txid;
  RunWait(w, timeoutMs);
  if (closed_) return 0;
  if (w.done) {
    // The handle is marked as received, hence read only, and carries the format the server
    // answered with, which may differ from the one asked for.
    if (w.reply.yes) return CreateDataHandle(w.reply.data, item, w.reply.format, 0, true);
    SetError(errNotProcessed);
  } else {
    // Without a reply or a timeout, the link closed or Disconnect was called. After a timeout the
    // conversation stays open.
    SetError(w.timedOut ? errDataAckTimeout : errNoConvEstablished);
  }
  return 0;
}

bool Instance::Impl::Poke(Hconv conv, Hsz item, std::uint16_t format, std::string_view data,
                          std::uint32_t timeoutMs, std::uint32_t* result) {
  auto self = shared_from_this();
  if (result) *result = 0;
  if (wait_) {
    SetError(errReentrancy);
    return false;
  }
  Link* link = ClientLink(conv);
  if (!link) {
    SetError(errNoConvEstablished);
    return false;
  }
  const std::string itemName = QueryString(item);
  if (itemName.empty() || timeoutMs == 0) {
    SetError(errInvalidParameter);
    return false;
  }
  // Refused before anything is sent, so the conversation remains usable.
  if (data.size() > kMaxDataSize) {
    SetError(errMemoryError);
    return false;
  }
  Message m;
  m.type = MessageType::Poke;
  m.txid = nextTxid_++;
  m.format = format;
  m.item = itemName;
  m.data.assign(data);
  Send(link, m);
  Wait w;
  w.link = link->id;
  w.txid = m.txid;
  RunWait(w, timeoutMs);
  if (closed_) return false;
  if (!w.done) {
    SetError(w.timedOut ? errPokeAckTimeout : errNoConvEstablished);
    return false;
  }
  if (result) *result = w.reply.flags;
  // The acknowledgement wins when both flags are set: 0xC000 answers true, 0x4000 gives errBusy
  // and 0 gives errNotProcessed.
  if (w.reply.flags & ddeFAck) return true;
  SetError(w.reply.flags & ddeFBusy ? errBusy : errNotProcessed);
  return false;
}

bool Instance::Impl::PokeHandle(Hconv conv, Hsz item, std::uint16_t format, Hdata data,
                                std::uint32_t timeoutMs, std::uint32_t* result) {
  auto it = data_.find(data);
  if (it == data_.end()) {
    if (result) *result = 0;
    SetError(errInvalidParameter);
    return false;
  }
  // Copied because the entry may be erased on the next line, and because callbacks during the wait
  // can change data_.
  const std::string bytes = it->second.bytes;
  // Freed before the poke is tried, so the handle is spent even if Poke fails at once. A lent
  // handle is left for Process to free.
  if (!(it->second.flags & hdataAppOwned) && !it->second.lent) data_.erase(it);
  return Poke(conv, item, format, bytes, timeoutMs, result);
}

}  // namespace kt::dde
