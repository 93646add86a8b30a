#pragma once
// The state of an Instance: its handles, services, links and the work that
// waits for the callback. Internal to the dde_instance*.cpp files, which
// hold its parts: handles and services (dde_instance.cpp), links and their
// frames (dde_instance_links.cpp), the callback's queue
// (dde_instance_callbacks.cpp) and client transactions
// (dde_instance_transactions.cpp).

#include <QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

#include "platform/dde/dde_frame.h"
#include "platform/dde/dde_instance.h"

class QEventLoop;
class QLocalSocket;

namespace kt::dde {

class Listener;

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

  void Hold(bool held) {
    held_ = held;
    if (!held) SchedulePump();
  }
  bool Held() const { return held_; }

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
  bool held_ = false;  // EnableCallback(false): work waits in the queue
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

}  // namespace kt::dde
