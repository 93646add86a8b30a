#include "platform/dde/dde_instance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "platform/dde/dde_directory.h"
#include "platform/dde/dde_frame.h"
#include "platform/dde/dde_limits.h"
#include "platform/dde/dde_listener.h"

namespace kt::dde {
namespace {

constexpr int kMaxQueuedPerLink = 64;   // transactions waiting for the callback
constexpr int kCloseGraceMs = 30000;    // for replies still being written

Instance* g_current = nullptr;
std::uint32_t g_nextInstanceId = 1;

}  // namespace

ServerLimits& Limits() {
  static ServerLimits limits;
  return limits;
}

namespace {

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int ClampTimeout(std::uint32_t ms) { return static_cast<int>(std::min<std::uint32_t>(ms, INT_MAX)); }

QString ToQString(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Closes a socket that no longer belongs to a conversation, letting a reply
// still being written reach the other end.
void CloseSocket(QLocalSocket* socket, QObject* context) {
  QObject::disconnect(socket, nullptr, context, nullptr);
  socket->flush();
  if (socket->state() == QLocalSocket::ConnectedState && socket->bytesToWrite() > 0) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kCloseGraceMs, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
  } else {
    socket->abort();
    socket->deleteLater();
  }
}

}  // namespace

class Instance::Impl : public std::enable_shared_from_this<Instance::Impl> {
 public:
  Impl(Callback callback, std::uint32_t flags, std::uint32_t id)
      : callback_(std::move(callback)), flags_(flags), id_(id) {}
  ~Impl() { Shutdown(); }

  void Shutdown();
  std::uint32_t Id() const { return id_; }
  std::uint16_t TakeLastError() { return std::exchange(lastError_, errNone); }
  void SetError(std::uint16_t code) { lastError_ = code; }

  Hsz CreateStringHandle(std::string_view text);
  bool KeepStringHandle(Hsz hsz);
  bool FreeStringHandle(Hsz hsz, bool report = true);
  std::string QueryString(Hsz hsz) const;
  int CompareStringHandles(Hsz a, Hsz b) const;

  bool NameService(Hsz service, std::uint16_t command);
  Hconv Connect(Hsz service, Hsz topic, std::uint32_t timeoutMs);
  bool Disconnect(Hconv conv);
  Hdata Request(Hconv conv, Hsz item, std::uint16_t format, std::uint32_t timeoutMs);
  bool Poke(Hconv conv, Hsz item, std::uint16_t format, std::string_view data,
            std::uint32_t timeoutMs, std::uint32_t* result);
  bool PokeHandle(Hconv conv, Hsz item, std::uint16_t format, Hdata data,
                  std::uint32_t timeoutMs, std::uint32_t* result);

  Hdata CreateDataHandle(std::string_view data, Hsz item, std::uint16_t format,
                         std::uint32_t flags, bool received = false);
  Hdata AddData(Hdata data, const void* bytes, std::uint32_t count, std::uint32_t offset);
  std::uint32_t GetData(Hdata data, void* buffer, std::uint32_t count, std::uint32_t offset);
  char* AccessData(Hdata data, std::uint32_t* size);
  bool UnaccessData(Hdata data);
  bool FreeDataHandle(Hdata data);
  std::uint16_t DataFormat(Hdata data) const;

 private:
  enum class LinkState {
    AwaitHello,  // server side: connected, topic not yet named
    Pending,     // the connect is being decided
    Open,        // a conversation
    Closed,      // the other end went away; its disconnect is still to be told
  };
  struct Link {
    std::uint64_t id = 0;
    bool serverSide = false;
    QLocalSocket* socket = nullptr;
    LinkState state = LinkState::Pending;
    Hconv conv = 0;
    bool sameInstance = false;
    bool helloSent = false;
    pid_t peerPid = 0;
    std::string service;  // client side, until the hello is sent
    std::string topic;
    int queued = 0;
    FrameReader reader;
    std::uint64_t framesTaken = 0;
    std::uint64_t frameWatched = 0;  // the number of the frame being timed (framesTaken + 1), or 0
  };
  struct Work {
    enum Kind { kConnect, kTransaction, kDisconnect } kind;
    std::uint64_t link;
    Message msg;
  };
  struct StringEntry {
    std::string text;
    std::uint32_t refs = 0;
  };
  struct DataEntry {
    std::string bytes;
    std::uint16_t format = 0;
    Hsz item = 0;
    std::uint32_t flags = 0;
    bool received = false;  // read only
    bool lent = false;      // the instance's, during a poke callback
    bool mapped = false;
  };
  struct Wait {
    std::uint64_t link = 0;
    std::uint32_t txid = 0;
    bool done = false;      // the reply arrived
    bool ended = false;     // the link closed
    bool timedOut = false;
    Message reply;
    QEventLoop* loop = nullptr;
  };

  Link* FindLink(std::uint64_t id) {
    auto it = links_.find(id);
    return it == links_.end() ? nullptr : it->second.get();
  }
  Link* ClientLink(Hconv conv);
  Link* NewLink(QLocalSocket* socket, bool serverSide);
  void Send(Link* link, const Message& m);
  void Wake(std::uint64_t linkId, bool ended);
  void RunWait(Wait& w, std::uint32_t timeoutMs);

  void OnNewConnection(int fd);
  void WatchPartialFrame(Link* link);
  int ServerConnections() const;
  void OnClientConnected(std::uint64_t id);
  void OnReadyRead(std::uint64_t id);
  bool HandleMessage(Link* link, Message& m);
  void OnLinkClosed(std::uint64_t id, bool drain);
  void ForgetLink(std::uint64_t id);

  void Push(Work w);
  void SchedulePump();
  void Pump();
  void Process(Work& w);
  std::uint32_t Invoke(std::uint16_t type, std::uint16_t format, Hconv conv, Hsz hsz1, Hsz hsz2,
                       Hdata data, std::uint32_t data2);
  Hsz Intern(const std::string& text) { return text.empty() ? 0 : CreateStringHandle(text); }

  Callback callback_;
  std::uint32_t flags_;
  std::uint32_t id_;
  std::uint16_t lastError_ = errNone;
  bool closed_ = false;
  int depth_ = 0;
  bool pumpScheduled_ = false;
  QObject anchor_;  // parent of sockets and servers; context of every connection

  std::map<Hsz, StringEntry> strings_;
  std::map<std::string, Hsz> stringKeys_;
  Hsz nextHsz_ = 1;
  std::map<Hdata, DataEntry> data_;
  Hdata nextData_ = 1;
  std::map<std::uint64_t, std::unique_ptr<Link>> links_;
  std::uint64_t nextLink_ = 1;
  std::map<Hconv, std::uint64_t> convs_;
  Hconv nextConv_ = 1;
  std::map<std::string, Listener*> servers_;  // by socket name
  std::deque<Work> queue_;
  Wait* wait_ = nullptr;
  std::uint32_t nextTxid_ = 1;
};

void Instance::Impl::Shutdown() {
  if (closed_) return;
  closed_ = true;
  queue_.clear();
  for (auto& [id, link] : links_) {
    if (!link->socket) continue;
    QObject::disconnect(link->socket, nullptr, &anchor_, nullptr);
    link->socket->flush();
    link->socket->abort();
    link->socket->deleteLater();
    link->socket = nullptr;
  }
  links_.clear();
  convs_.clear();
  for (auto& [name, server] : servers_) {
    server->Close();
    server->deleteLater();
  }
  servers_.clear();
  strings_.clear();
  stringKeys_.clear();
  data_.clear();
  if (wait_ && wait_->loop) wait_->loop->quit();
}

// ---- string handles

Hsz Instance::Impl::CreateStringHandle(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() > kMaxNameLength) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::string key = FoldCase(text);
  if (auto it = stringKeys_.find(key); it != stringKeys_.end()) {
    ++strings_[it->second].refs;
    return it->second;
  }
  const Hsz hsz = nextHsz_++;
  strings_[hsz] = StringEntry{std::string(text), 1};
  stringKeys_[key] = hsz;
  return hsz;
}

bool Instance::Impl::KeepStringHandle(Hsz hsz) {
  auto it = strings_.find(hsz);
  if (it == strings_.end()) {
    SetError(errInvalidParameter);
    return false;
  }
  ++it->second.refs;
  return true;
}

bool Instance::Impl::FreeStringHandle(Hsz hsz, bool report) {
  auto it = strings_.find(hsz);
  if (it == strings_.end()) {
    if (report) SetError(errInvalidParameter);
    return false;
  }
  if (--it->second.refs == 0) {
    stringKeys_.erase(FoldCase(it->second.text));
    strings_.erase(it);
  }
  return true;
}

std::string Instance::Impl::QueryString(Hsz hsz) const {
  auto it = strings_.find(hsz);
  return it == strings_.end() ? std::string() : it->second.text;
}

int Instance::Impl::CompareStringHandles(Hsz a, Hsz b) const {
  if (a == 0 || b == 0) return a == b ? 0 : (a == 0 ? -1 : 1);
  const int c = FoldCase(QueryString(a)).compare(FoldCase(QueryString(b)));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- data handles

Hdata Instance::Impl::CreateDataHandle(std::string_view data, Hsz item, std::uint16_t format,
                                       std::uint32_t flags, bool received) {
  if (data.size() > kMaxDataSize) {
    SetError(errMemoryError);
    return 0;
  }
  const Hdata h = nextData_++;
  DataEntry& e = data_[h];
  e.bytes.assign(data);
  e.format = format;
  e.item = item;
  e.flags = flags & hdataAppOwned;
  e.received = received;
  return h;
}

Hdata Instance::Impl::AddData(Hdata data, const void* bytes, std::uint32_t count,
                              std::uint32_t offset) {
  auto it = data_.find(data);
  if (it == data_.end() || it->second.received || it->second.mapped || (count && !bytes)) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::uint64_t end = std::uint64_t{offset} + count;
  if (end > kMaxDataSize) {
    SetError(errMemoryError);
    return 0;
  }
  std::string& b = it->second.bytes;
  if (b.size() < end) b.resize(end, '\0');
  if (count) std::memcpy(b.data() + offset, bytes, count);
  return data;
}

std::uint32_t Instance::Impl::GetData(Hdata data, void* buffer, std::uint32_t count,
                                      std::uint32_t offset) {
  auto it = data_.find(data);
  if (it == data_.end()) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::string& b = it->second.bytes;
  if (!buffer) return static_cast<std::uint32_t>(b.size());
  if (offset > b.size()) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(b.size() - offset));
  if (n) std::memcpy(buffer, b.data() + offset, n);
  return n;
}

char* Instance::Impl::AccessData(Hdata data, std::uint32_t* size) {
  auto it = data_.find(data);
  if (it == data_.end()) {
    SetError(errInvalidParameter);
    return nullptr;
  }
  it->second.mapped = true;
  if (size) *size = static_cast<std::uint32_t>(it->second.bytes.size());
  return it->second.bytes.data();
}

bool Instance::Impl::UnaccessData(Hdata data) {
  auto it = data_.find(data);
  if (it == data_.end()) {
    SetError(errInvalidParameter);
    return false;
  }
  it->second.mapped = false;
  return true;
}

bool Instance::Impl::FreeDataHandle(Hdata data) {
  auto it = data_.find(data);
  if (it == data_.end() || it->second.lent) {
    SetError(errInvalidParameter);
    return false;
  }
  data_.erase(it);
  return true;
}

std::uint16_t Instance::Impl::DataFormat(Hdata data) const {
  auto it = data_.find(data);
  return it == data_.end() ? 0 : it->second.format;
}

// ---- services

bool Instance::Impl::NameService(Hsz service, std::uint16_t command) {
  if (flags_ & appcmdClientOnly) {
    SetError(errDllUsage);
    return false;
  }
  if (command & dnsRegister) {
    const std::string name = SocketNameOf(QueryString(service));
    if (name.empty()) {
      SetError(errInvalidParameter);
      return false;
    }
    if (servers_.count(name)) return true;
    const std::filesystem::path dir = OpenDdeDirectory();
    if (dir.empty()) {
      SetError(errSysError);
      return false;
    }
    auto* server = new Listener([this](int fd) { OnNewConnection(fd); }, &anchor_);
    const Listener::Result listening = server->Listen((dir / name).string());
    if (listening != Listener::Result::Listening) {
      delete server;
      SetError(listening == Listener::Result::InUse ? errDllUsage : errSysError);
      return false;
    }
    servers_[name] = server;
    return true;
  }
  if (command & dnsUnregister) {
    if (service == 0) {
      for (auto& [n, s] : servers_) {
        s->Close();
        s->deleteLater();
      }
      servers_.clear();
      return true;
    }
    auto it = servers_.find(SocketNameOf(QueryString(service)));
    if (it == servers_.end()) {
      SetError(errInvalidParameter);
      return false;
    }
    it->second->Close();
    it->second->deleteLater();
    servers_.erase(it);
    return true;
  }
  SetError(errInvalidParameter);
  return false;
}

// ---- links

Instance::Impl::Link* Instance::Impl::NewLink(QLocalSocket* socket, bool serverSide) {
  auto link = std::make_unique<Link>();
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
                     if (state == QLocalSocket::UnconnectedState) OnLinkClosed(id, true);
                   });
  Link* raw = link.get();
  links_[id] = std::move(link);
  return raw;
}

Instance::Impl::Link* Instance::Impl::ClientLink(Hconv conv) {
  auto it = convs_.find(conv);
  Link* link = it == convs_.end() ? nullptr : FindLink(it->second);
  return link && !link->serverSide && link->state == LinkState::Open ? link : nullptr;
}

void Instance::Impl::Send(Link* link, const Message& m) {
  if (link->socket && link->socket->state() == QLocalSocket::ConnectedState) {
    const std::string frame = EncodeFrame(m);
    link->socket->write(frame.data(), static_cast<qint64>(frame.size()));
  }
}

int Instance::Impl::ServerConnections() const {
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
  if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(fd);
    delete socket;
    return;
  }
  Link* link = NewLink(socket, true);
  link->peerPid = pid;
  const std::uint64_t id = link->id;
  QTimer::singleShot(Limits().helloTimeoutMs, &anchor_, [this, id] {
    Link* l = FindLink(id);
    if (l && l->state == LinkState::AwaitHello) OnLinkClosed(id, false);
  });
  if (socket->bytesAvailable() > 0) OnReadyRead(id);
}

// A peer that begins a frame must finish it in time (a server holds no
// half-sent frames for ever).
void Instance::Impl::WatchPartialFrame(Link* link) {
  if (link->reader.Buffered() == 0) {
    link->frameWatched = 0;
    return;
  }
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
  for (;;) {
    const FrameReader::Result r = link->reader.Next(m);
    if (r == FrameReader::Result::NeedMore) {
      if (link->serverSide) WatchPartialFrame(link);
      return;
    }
    if (r == FrameReader::Result::Ready) ++link->framesTaken;
    if (r != FrameReader::Result::Ready || !HandleMessage(link, m)) {
      OnLinkClosed(id, false);  // oversized, malformed or out of turn: the peer is dropped
      return;
    }
    link = FindLink(id);
    if (!link || link->state == LinkState::Closed) return;
  }
}

bool Instance::Impl::HandleMessage(Link* link, Message& m) {
  if (link->serverSide) {
    switch (m.type) {
      case MessageType::Connect:
        if (link->state != LinkState::AwaitHello || m.version != kProtocolVersion) return false;
        link->state = LinkState::Pending;
        Push(Work{Work::kConnect, link->id, std::move(m)});
        return true;
      case MessageType::Request:
      case MessageType::Poke:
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
  if (drain && link->socket && link->socket->bytesAvailable() > 0) {
    OnReadyRead(id);  // replies sent just before the close
    link = FindLink(id);
    if (!link || link->state == LinkState::Closed) return;
  }
  const LinkState before = link->state;
  link->state = LinkState::Closed;
  if (link->socket) {
    QObject::disconnect(link->socket, nullptr, &anchor_, nullptr);
    link->socket->abort();
    link->socket->deleteLater();
    link->socket = nullptr;
  }
  Wake(id, true);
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
  if (link->conv) convs_.erase(link->conv);
  if (link->socket) CloseSocket(link->socket, &anchor_);
  links_.erase(id);
}

// ---- callbacks

void Instance::Impl::Push(Work w) {
  queue_.push_back(std::move(w));
  SchedulePump();
}

void Instance::Impl::SchedulePump() {
  if (pumpScheduled_ || closed_) return;
  pumpScheduled_ = true;
  QMetaObject::invokeMethod(
      &anchor_,
      [this] {
        pumpScheduled_ = false;
        Pump();
      },
      Qt::QueuedConnection);
}

void Instance::Impl::Pump() {
  if (closed_ || depth_ > 0) return;
  auto self = shared_from_this();
  while (!closed_ && depth_ == 0 && !queue_.empty()) {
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
  Link* link = FindLink(w.link);
  if (!link) return;
  switch (w.kind) {
    case Work::kConnect: {
      if (link->state != LinkState::Pending) return;
      const Hsz topic = Intern(w.msg.topic);
      const Hsz service = Intern(w.msg.service);
      const bool same = link->peerPid == ::getpid() && w.msg.instance == id_;
      const std::uint32_t answer = Invoke(xtypConnect, 0, 0, topic, service, 0, same ? 1 : 0);
      if (closed_) return;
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
      --link->queued;
      if (!link->conv || !convs_.count(link->conv)) return;  // disconnected by this end
      const bool poke = w.msg.type == MessageType::Poke;
      if (!poke && link->state != LinkState::Open) return;  // nobody to answer
      const Hconv conv = link->conv;
      const Hsz topic = Intern(link->topic);
      const Hsz item = Intern(w.msg.item);
      Message reply;
      reply.txid = w.msg.txid;
      if (poke) {
        const Hdata h = CreateDataHandle(w.msg.data, item, w.msg.format, 0, true);
        if (h) data_[h].lent = true;
        const std::uint32_t answer = Invoke(xtypPoke, w.msg.format, conv, topic, item, h, 0);
        data_.erase(h);
        reply.type = MessageType::AckReply;
        reply.flags = static_cast<std::uint16_t>(answer & 0xFFFF);
      } else {
        const Hdata h = Invoke(xtypRequest, w.msg.format, conv, topic, item, 0, 0);
        reply.type = MessageType::DataReply;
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
      if (conv && convs_.count(conv)) {
        Invoke(xtypDisconnect, 0, conv, 0, 0, 0, link->sameInstance ? 1 : 0);
        if (closed_) return;
        convs_.erase(conv);
      }
      links_.erase(w.link);
      return;
    }
  }
}

// ---- client transactions

void Instance::Impl::RunWait(Wait& w, std::uint32_t timeoutMs) {
  wait_ = &w;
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
    timer.start(ClampTimeout(timeoutMs));
    while (!w.done && !w.ended && !w.timedOut && !closed_) loop.exec(QEventLoop::ExcludeUserInputEvents);
    w.loop = nullptr;
  }
  wait_ = nullptr;
}

Hconv Instance::Impl::Connect(Hsz service, Hsz topic, std::uint32_t timeoutMs) {
  auto self = shared_from_this();
  if (wait_) {
    SetError(errReentrancy);
    return 0;
  }
  const std::string serviceName = QueryString(service);
  const std::string topicName = QueryString(topic);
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
  wait_ = &w;
  socket->connectToServer(ToQString(dir / socketName));
  RunWait(w, timeoutMs);
  if (closed_) return 0;
  link = FindLink(id);
  if (w.done && w.reply.yes && link && link->state == LinkState::Pending) {
    link->state = LinkState::Open;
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
    if (w.reply.yes) return CreateDataHandle(w.reply.data, item, w.reply.format, 0, true);
    SetError(errNotProcessed);
  } else {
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
  const std::string bytes = it->second.bytes;
  if (!(it->second.flags & hdataAppOwned) && !it->second.lent) data_.erase(it);
  return Poke(conv, item, format, bytes, timeoutMs, result);
}

// ---- Instance

Instance::Instance(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Instance> Instance::Initialize(Callback callback, std::uint32_t flags,
                                               std::uint16_t* error) {
  std::uint16_t code = errNone;
  if (g_current)
    code = errDllUsage;
  else if (!QCoreApplication::instance())
    code = errSysError;
  if (error) *error = code;
  if (code != errNone) return nullptr;
  std::unique_ptr<Instance> inst(
      new Instance(std::make_shared<Impl>(std::move(callback), flags, g_nextInstanceId++)));
  g_current = inst.get();
  return inst;
}

Instance* Instance::Current() { return g_current; }

Instance::~Instance() {
  if (g_current == this) g_current = nullptr;
  impl_->Shutdown();
}

std::uint32_t Instance::Id() const { return impl_->Id(); }
std::uint16_t Instance::GetLastError() { return impl_->TakeLastError(); }
Hsz Instance::CreateStringHandle(std::string_view text, int) { return impl_->CreateStringHandle(text); }
bool Instance::KeepStringHandle(Hsz hsz) { return impl_->KeepStringHandle(hsz); }
bool Instance::FreeStringHandle(Hsz hsz) { return impl_->FreeStringHandle(hsz); }
std::string Instance::QueryString(Hsz hsz) const { return impl_->QueryString(hsz); }
int Instance::CompareStringHandles(Hsz a, Hsz b) const { return impl_->CompareStringHandles(a, b); }
bool Instance::NameService(Hsz service, std::uint16_t command) { return impl_->NameService(service, command); }
Hconv Instance::Connect(Hsz service, Hsz topic, std::uint32_t timeoutMs) {
  return impl_->Connect(service, topic, timeoutMs);
}
bool Instance::Disconnect(Hconv conv) { return impl_->Disconnect(conv); }
Hdata Instance::Request(Hconv conv, Hsz item, std::uint16_t format, std::uint32_t timeoutMs) {
  return impl_->Request(conv, item, format, timeoutMs);
}
bool Instance::Poke(Hconv conv, Hsz item, std::uint16_t format, std::string_view data,
                    std::uint32_t timeoutMs, std::uint32_t* result) {
  return impl_->Poke(conv, item, format, data, timeoutMs, result);
}
bool Instance::Poke(Hconv conv, Hsz item, std::uint16_t format, Hdata data, std::uint32_t timeoutMs,
                    std::uint32_t* result) {
  return impl_->PokeHandle(conv, item, format, data, timeoutMs, result);
}
Hdata Instance::CreateDataHandle(std::string_view data, Hsz item, std::uint16_t format,
                                 std::uint32_t flags) {
  return impl_->CreateDataHandle(data, item, format, flags);
}
Hdata Instance::AddData(Hdata data, const void* bytes, std::uint32_t count, std::uint32_t offset) {
  return impl_->AddData(data, bytes, count, offset);
}
std::uint32_t Instance::GetData(Hdata data, void* buffer, std::uint32_t count, std::uint32_t offset) {
  return impl_->GetData(data, buffer, count, offset);
}
char* Instance::AccessData(Hdata data, std::uint32_t* size) { return impl_->AccessData(data, size); }
bool Instance::UnaccessData(Hdata data) { return impl_->UnaccessData(data); }
bool Instance::FreeDataHandle(Hdata data) { return impl_->FreeDataHandle(data); }
std::uint16_t Instance::DataFormat(Hdata data) const { return impl_->DataFormat(data); }

}  // namespace kt::dde
