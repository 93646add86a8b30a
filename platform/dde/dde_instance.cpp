/*
 * Keeps the state behind a DDE instance: counted string handles, data handles and the listeners of
 * registered services. Initialize makes the one Instance that may exist at a time, and that passes
 * its calls on to an Impl, which works on tables keyed by handle or name. Failures come back as 0,
 * false or nullptr, often with a code from SetError that GetLastError takes. A service goes from
 * string handle to text to socket name to a Listener in the DDE directory. A QCoreApplication must
 * exist before Initialize; the destructor runs Shutdown, which empties the tables.
 */
#include "platform/dde/dde_instance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/dde/dde_directory.h"
#include "platform/dde/dde_instance_impl.h"
#include "platform/dde/dde_listener.h"

namespace kt::dde {
namespace {

Instance* g_current = nullptr;
std::uint32_t g_nextInstanceId = 1;

// Folds only A to Z. Other bytes, such as accented Windows-1252 letters, stay as they are and so
// compare with regard to case.
std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void Instance::Impl::Shutdown() {
  if (closed_) return;
  closed_ = true;
  queue_.clear();
  for (auto& [id, link] : links_) {
    if (!link->socket) continue;
    // Signals are cut before abort(), so the disconnect it causes cannot reach handlers tied to
    // anchor_ while this loop walks links_.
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
  // Comes last, so that a call still waiting in its event loop resumes only once the tables are
  // empty.
  if (wait_ && wait_->loop) wait_->loop->quit();
}

// ---- string handles

Hsz Instance::Impl::CreateStringHandle(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() > kMaxNameLength) {
    SetError(errInvalidParameter);
    return 0;
  }
  // Handles are shared by folded text: "Sheet" and then "SHEET" give the same handle with refs 2,
  // and QueryString goes on answering "Sheet", the first spelling.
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
    // The key must go before the entry whose text it is computed from. If it stayed,
    // CreateStringHandle would hand out the old number again with an empty text.
    stringKeys_.erase(FoldCase(it->second.text));
    strings_.erase(it);
  }
  return true;
}

std::string Instance::Impl::QueryString(Hsz hsz) const {
  auto it = strings_.find(hsz);
  return it == strings_.end() ? std::string() : it->second.text;
}

// Orders by folded text. Handle 0 sorts before any other, and a handle missing from the table
// compares as empty text.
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

// Writes at offset and grows the block when needed. Received data cannot be changed, and a mapped
// block is refused because resizing could move the bytes away from the pointer that AccessData
// gave out.
Hdata Instance::Impl::AddData(Hdata data, const void* bytes, std::uint32_t count,
                              std::uint32_t offset) {
  auto it = data_.find(data);
  if (it == data_.end() || it->second.received || it->second.mapped || (count && !bytes)) {
    SetError(errInvalidParameter);
    return 0;
  }
  // Added in 64 bits so the limit test sees the true end: offset 0xFFFFFFFF with count 2 would
  // wrap to 1 in 32 bits.
  const std::uint64_t end = std::uint64_t{offset} + count;
  if (end > kMaxDataSize) {
    SetError(errMemoryError);
    return 0;
  }
  std::string& b = it->second.bytes;
  // A gap before offset is filled with zeros: 3 bytes, then 2 more at offset 5, give 7 bytes with
  // 3 and 4 zero. A write inside the block never shortens it.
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
  // Without a buffer the answer is the whole size, whatever offset and count say.
  if (!buffer) return static_cast<std::uint32_t>(b.size());
  // An offset equal to the size is allowed and copies nothing; only one beyond it is an error.
  // With 10 bytes, offset 8 and count 5, the copy is cut to 2.
  if (offset > b.size()) {
    SetError(errInvalidParameter);
    return 0;
  }
  const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(b.size() - offset));
  if (n) std::memcpy(buffer, b.data() + offset, n);
  return n;
}

// The pointer leads straight into the entry's own bytes, so it is dead once the handle is freed or
// Shutdown clears the table. While mapped is set, AddData leaves the block alone.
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

// An entry marked lent is refused with the same error as an unknown handle, and stays in the
// table.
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
    // Registering a name again succeeds and keeps the first listener. Names are folded, so "Calc"
    // and "CALC" count as one.
    if (servers_.count(name)) return true;
    const std::filesystem::path dir = OpenDdeDirectory();
    if (dir.empty()) {
      SetError(errSysError);
      return false;
    }
    auto* server = new Listener([this](int fd) { OnNewConnection(fd); }, &anchor_);
    const Listener::Result listening = server->Listen((dir / name).string());
    if (listening != Listener::Result::Listening) {
      // A listener that failed was never put in servers_ and can be deleted at once. Those in
      // servers_ go through deleteLater, which waits for the event loop.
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

// ---- Instance

Instance::Instance(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Instance> Instance::Initialize(Callback callback, std::uint32_t flags,
                                               std::uint16_t* error) {
  std::uint16_t code = errNone;
  // A second Initialize fails with errDllUsage until the first instance is destroyed.
  if (g_current)
    code = errDllUsage;
  else if (!QCoreApplication::instance())
    code = errSysError;
  if (error) *error = code;
  if (code != errNone) return nullptr;
  // The id counter moves only after the checks have passed, so a refused call uses up no id.
  std::unique_ptr<Instance> inst(
      new Instance(std::make_shared<Impl>(std::move(callback), flags, g_nextInstanceId++)));
  g_current = inst.get();
  return inst;
}

Instance* Instance::Current() { return g_current; }

Instance::~Instance() {
  // Cleared before Shutdown, so Current() already answers nullptr while sockets and listeners are
  // being closed.
  if (g_current == this) g_current = nullptr;
  impl_->Shutdown();
}

std::uint32_t Instance::Id() const { return impl_->Id(); }
std::uint16_t Instance::GetLastError() { return impl_->TakeLastError(); }
void Instance::EnableCallback(bool enable) { impl_->Hold(!enable); }
bool Instance::CallbackEnabled() const { return !impl_->Held(); }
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
