// An instance's links: the sockets of its conversations, the connections
// a service accepts, the frames read from them and how a link ends.

#include <QEventLoop>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include "platform/dde/dde_directory.h"
#include "platform/dde/dde_instance_impl.h"
#include "platform/dde/dde_limits.h"

namespace kt::dde {
namespace {

// The 64th waiting transaction is still taken; the 65th makes HandleMessage answer false, and the
// peer is dropped.
constexpr int kMaxQueuedPerLink = 64;   // transactions waiting for the callback
constexpr int kCloseGraceMs = 30000;    // for replies still being written

// Closes a socket that no longer belongs to a conversation, letting a reply
// still being written reach the other end.
void CloseSocket(QLocalSocket* socket, QObject* context) {
  // Cut first, because closing the socket emits signals that would lead back into OnLinkClosed for
  // a link that ForgetLink is still removing.
  QObject::disconnect(socket, nullptr, context, nullptr);
  socket->flush();
  if (socket->state() == QLocalSocket::ConnectedState && socket->bytesToWrite() > 0) {
    // The socket now owns its own end: it is deleted when the last bytes are written and it
    // disconnects, or after the grace period if the peer does not read them.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kCloseGraceMs, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
  } else {
    socket->abort();
    socket->deleteLater();
  }
}

}  // namespace

ServerLimits& Limits() {
  // One object for the whole process, handed out by reference. A changed limit counts from its
  // next use; timers already started keep their old time.
  static ServerLimits limits;
  return limits;
}

// ---- links

Instance::Impl::Link* Instance::Impl::NewLink(QLocalSocket* socket, bool serverSide) {
  auto link = std::make_unique<Link>();
  // Ids are not reused, so a timer, signal or queued work that outlives its link finds nothing
  // instead of a newer link.
  link->id = nextLink_++;
  link->serverSide = serverSide;
  link->socket = socket;
  link->state = serverSide ? LinkState::AwaitHello : LinkState::Pending;
  const std::uint64_t id = link->id;
  QObject::connect(socket, &QLocalSocket::readyRead, &anchor_, [this, id] { OnReadyRead(id); });
  QObject::connect(socket, &QLocalSocket::disconnected, &anchor_, [this, id] { OnLinkClosed(id, true); });
  // A failed connect ends in the unconnected state without a disconnect.
  QObject::connect(socket, &QLocalSocket::stateChanged, &anchor_,
                   [this, id](QLocalSocket::LocalSocketState state) {
                     // One close can arrive through both signals; OnLinkClosed ignores the second
                     // because the link is by then Closed or gone.
                     if (state == QLocalSocket::UnconnectedState) OnLinkClosed(id, true);
                   });
  Link* raw = link.get();
  links_[id] = std::move(link);
  return raw;
}

Instance::Impl::Link* Instance::Impl::ClientLink(Hconv conv) {
  auto it = convs_.find(conv);
  Link* link = it == convs_.end() ? nullptr : FindLink(it->second);
  // Only the client end may start transactions. A server's handle for the same conversation
  // answers nullptr here, and the caller reports errNoConvEstablished.
  return link && !link->serverSide && link->state == LinkState::Open ? link : nullptr;
}

void Instance::Impl::Send(Link* link, const Message& m) {
  // Without a connected socket the message is dropped silently; a waiting transaction learns of it
  // from the link's close or from its timeout.
  if (link->socket && link->socket->state() == QLocalSocket::ConnectedState) {
    const std::string frame = EncodeFrame(m);
    link->socket->write(frame.data(), static_cast<qint64>(frame.size()));
  }
}

int Instance::Impl::ServerConnections() const {
  // Connections that have not sent their hello count too. A Closed link has no socket, so it frees
  // its place even while its disconnect waits in the queue.
  int n = 0;
  for (const auto& [id, link] : links_)
    if (link->serverSide && link->socket) ++n;
  return n;
}

void Instance::Impl::OnNewConnection(int fd) {
  uid_t uid = 0;
  pid_t pid = 0;
  if (ServerConnections() >= Limits().maxConnections ||
      !PeerCredentials(fd, &uid, &pid) || uid != ::geteuid()) {
    ::close(fd);  // refused at once
    return;
  }
  auto* socket = new QLocalSocket(&anchor_);  // conversations outlive their service's registration
  // Until this succeeds the descriptor belongs to this method, which closes it on each failing
  // path; afterwards the socket owns it.
  if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(fd);
    delete socket;
    return;
  }
  Link* link = NewLink(socket, true);
  link->peerPid = pid;
  const std::uint64_t id = link->id;
  // Bounds how long a silent connection can hold one of the counted places. Once the hello has
  // come the state has moved on and the timer does nothing.
  QTimer::singleShot(Limits().helloTimeoutMs, &anchor_, [this, id] {
    Link* l = FindLink(id);
    if (l && l->state == LinkState::AwaitHello) OnLinkClosed(id, false);
  });
  // The socket was opened before NewLink connected readyRead, so bytes already buffered are read
  // here.
  if (socket->bytesAvailable() > 0) OnReadyRead(id);
}

// A peer that begins a frame must finish it in time (a server holds no
// half-sent frames for ever).
void Instance::Impl::WatchPartialFrame(Link* link) {
  if (link->reader.Buffered() == 0) {
    link->frameWatched = 0;
    return;
  }
  // Frames are numbered so that an old timer cannot hit a later frame. With 3 frames taken, the
  // partial one is number 4; more bytes of it do not restart its timer. Once it is complete,
  // frameWatched becomes 0 or 5, and the timer for 4 finds no match.
  const std::uint64_t frame = link->framesTaken + 1;
  if (link->frameWatched == frame) return;
  link->frameWatched = frame;
  const std::uint64_t id = link->id;
  QTimer::singleShot(Limits().frameTimeoutMs, &anchor_, [this, id, frame] {
    Link* l = FindLink(id);
    if (l && l->state != LinkState::Closed && l->frameWatched == frame) OnLinkClosed(id, false);
  });
}

void Instance::Impl::OnClientConnected(std::uint64_t id) {
  Link* link = FindLink(id);
  if (!link || link->helloSent || !link->socket) return;
  uid_t uid = 0;
  // Checked before the hello, so that service and topic names go only to a process of the same
  // user. On failure the close wakes Connect, which answers errNoConvEstablished.
  if (!PeerCredentials(static_cast<int>(link->socket->socketDescriptor()), &uid, nullptr) ||
      uid != ::geteuid()) {
    OnLinkClosed(id, false);
    return;
  }
  link->helloSent = true;
  Message hello;
  hello.type = MessageType::Connect;
  hello.instance = id_;
  hello.service = link->service;
  hello.topic = link->topic;
  Send(link, hello);
}

void Instance::Impl::OnReadyRead(std::uint64_t id) {
  Link* link = FindLink(id);
  if (!link || !link->socket || link->state == LinkState::Closed) return;
  const QByteArray bytes = link->socket->readAll();
  link->reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  Message m;
  // One read may bring several frames or only part of one; the rest stays in the reader for the
  // next call.
  for (;;) {
    const FrameReader::Result r = link->reader.Next(m);
    if (r == FrameReader::Result::NeedMore) {
      // Only server links are timed here; a client's wait has its own timeout.
      if (link->serverSide) WatchPartialFrame(link);
      return;
    }
    if (r == FrameReader::Result::Ready) ++link->framesTaken;
    if (r != FrameReader::Result::Ready || !HandleMessage(link, m)) {
      OnLinkClosed(id, false);  // oversized, malformed or out of turn: the peer is dropped
      return;
    }
    // Looked up again before the next frame, as handling the last one may have ended the link.
    link = FindLink(id);
    if (!link || link->state == LinkState::Closed) return;
  }
}

bool Instance::Impl::HandleMessage(Link* link, Message& m) {
  if (link->serverSide) {
    switch (m.type) {
      case MessageType::Connect:
        // The hello is valid once, as the first message; a second one drops the peer.
        if (link->state != LinkState::AwaitHello || m.version != kProtocolVersion) return false;
        link->state = LinkState::Pending;
        Push(Work{Work::kConnect, link->id, std::move(m)});
        return true;
      case MessageType::Request:
      case MessageType::Poke:
        // Transactions may arrive while the connect is still Pending: they queue behind it and are
        // skipped if it is refused.
        if (link->state == LinkState::AwaitHello || ++link->queued > kMaxQueuedPerLink) return false;
        Push(Work{Work::kTransaction, link->id, std::move(m)});
        return true;
      default:
        return false;
    }
  }
  switch (m.type) {
    case MessageType::ConnectAck:
    case MessageType::DataReply:
    case MessageType::AckReply:
      // A reply nobody waits for any more (its transaction timed out) is dropped.
      if (wait_ && wait_->link == link->id && !wait_->done &&
          (m.type == MessageType::ConnectAck) == (link->state == LinkState::Pending) &&
          (m.type == MessageType::ConnectAck || m.txid == wait_->txid)) {
        // The txid keeps answers apart: if request 7 timed out and 8 is waiting, a late reply to 7
        // is ignored and the link stays open.
        wait_->reply = std::move(m);
        wait_->done = true;
        if (wait_->loop) wait_->loop->quit();
      }
      return true;
    default:
      return false;
  }
}

void Instance::Impl::Wake(std::uint64_t linkId, bool ended) {
  if (wait_ && wait_->link == linkId) {
    if (ended) wait_->ended = true;
    if (wait_->loop) wait_->loop->quit();
  }
}

void Instance::Impl::OnLinkClosed(std::uint64_t id, bool drain) {
  Link* link = FindLink(id);
  if (!link || link->state == LinkState::Closed) return;
  // Reading can itself close or erase the link, hence the second lookup.
  if (drain && link->socket && link->socket->bytesAvailable() > 0) {
    OnReadyRead(id);  // replies sent just before the close
    link = FindLink(id);
    if (!link || link->state == LinkState::Closed) return;
  }
  const LinkState before = link->state;
  // Set before the socket is torn down, so that a nested call returns at the top.
  link->state = LinkState::Closed;
  if (link->socket) {
    QObject::disconnect(link->socket, nullptr, &anchor_, nullptr);
    link->socket->abort();
    link->socket->deleteLater();
    link->socket = nullptr;
  }
  Wake(id, true);
  // A server link past its hello goes through the queue even without a conversation, since its
  // connect may still be waiting there; Process then erases it. A client link is told only for an
  // open conversation that this end has not given up.
  const bool tell = link->serverSide ? before != LinkState::AwaitHello
                                     : before == LinkState::Open && convs_.count(link->conv);
  if (tell)
    Push(Work{Work::kDisconnect, id, {}});  // after whatever the peer sent before it went
  else if (!link->serverSide && before == LinkState::Pending)
    ;  // Connect forgets it
  else
    links_.erase(id);
}

void Instance::Impl::ForgetLink(std::uint64_t id) {
  Link* link = FindLink(id);
  if (!link) return;
  // This end gets no xtypDisconnect: its handle and signals are removed here, while the peer sees
  // the socket close.
  if (link->conv) convs_.erase(link->conv);
  if (link->socket) CloseSocket(link->socket, &anchor_);
  links_.erase(id);
}

}  // namespace kt::dde
