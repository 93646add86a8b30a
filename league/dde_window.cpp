/*
 * Runs a window's DDE side, from starting the library through answering callbacks to shutting
 * down. StartDDE makes the instance and the two lists, RegisterService and AddItem say what is
 * offered, and DDECallback passes transactions to methods that look up the entry or conversation.
 * state_ gates the work: it goes on while the state is dsReady, a recorded error moves it to
 * dsFailed, and StopDDE returns it to dsOff. Items and conversations hold string handles of the
 * instance, so they must be freed before it ends.
 */
#include "league/dde_window.h"

#include <utility>

#include "league/dde_stream.h"

namespace kt {

// If a DDE instance exists already, initFailed_ makes both Create and StartDDE refuse.
TDDEWindow::TDDEWindow(TWindow* parent, std::string_view title)
    : TWindow(parent, title), initFailed_(dde::Instance::Current() != nullptr) {}

TDDEWindow::~TDDEWindow() {
  // Must come first: it frees the conversations and items while the instance they return their
  // handles to still exists.
  StopDDE();
  conversations_.reset();
  items_.reset();
}

bool TDDEWindow::Create() { return !initFailed_ && TWindow::Create(); }

bool TDDEWindow::CanClose() {
  // The base class may veto the close, so DDE is stopped once it has agreed.
  if (!TWindow::CanClose()) return false;
  StopDDE();
  return true;
}

void TDDEWindow::SetDDEError(std::uint32_t code) {
  // Code 0 means no error and does not clear an earlier one.
  if (code == 0) return;
  lastError_ = code;
  state_ = dsFailed;
}

void TDDEWindow::TakeLastError() {
  lastError_ = instance_ ? instance_->GetLastError() : dde::errNotInitialized;
  if (lastError_ != 0) state_ = dsFailed;
}

void TDDEWindow::StartDDE(int mode, std::string_view serviceName) {
  // A start needs dsOff, so after a failure StopDDE must run before another try.
  if (initFailed_ || active_ || dde::Instance::Current() || state_ != dsOff) return;
  mode_ = mode;
  std::uint16_t error = 0;
  instance_ = dde::Instance::Initialize(
      [this](std::uint16_t type, std::uint16_t format, dde::Hconv conv, dde::Hsz hsz1,
             dde::Hsz hsz2, dde::Hdata data, std::uint32_t data1, std::uint32_t data2) {
        return DDECallback(type, format, conv, hsz1, hsz2, data, data1, data2);
      },
      mode == ddeClientOnly ? dde::appcmdClientOnly : 0, &error);
  if (!instance_) SetDDEError(error != 0 ? error : dde::errSysError);
  // active_ turns true after Initialize has returned, so callbacks that arrive during it are
  // answered with 0.
  if (state_ == dsOff) {
    state_ = dsReady;
    active_ = true;
  }
  if (state_ != dsReady) return;
  // The lists must exist before RegisterService, whose AddItem call has no effect while items_ is
  // null.
  conversations_ = std::make_unique<TDDEConversationList>();
  items_ = std::make_unique<TDDEItemList>();
  if (mode_ == ddeServer || mode_ == ddeServerAndClient) RegisterService(serviceName);
}

void TDDEWindow::RegisterService(std::string_view name) {
  if (state_ != dsReady || (mode_ != ddeServer && mode_ != ddeServerAndClient) || name.empty())
    return;
  // A window offers one service name at a time; registering another withdraws the first.
  UnregisterService();
  serviceHandle_ = MakeStringHandle(name);
  if (!serviceHandle_) return;
  CheckDDEError(instance_->NameService(serviceHandle_, dde::dnsRegister));
  // This entry makes the topic connectable, as AcceptConnect asks for a registered topic. It has
  // no handlers, so requests and pokes to it get 0.
  AddItem("System", {}, nullptr, nullptr, false);
}

void TDDEWindow::UnregisterService() {
  if (!serviceHandle_) return;
  if (instance_) {
    instance_->NameService(serviceHandle_, dde::dnsUnregister);
    instance_->FreeStringHandle(serviceHandle_);
  }
  serviceHandle_ = 0;
}

dde::Hsz TDDEWindow::MakeStringHandle(std::string_view text) {
  if (text.empty() || state_ != dsReady) return 0;
  return CheckDDEError(instance_->CreateStringHandle(text, dde::cpWinAnsi));
}

TDDEItem* TDDEWindow::AddItem(std::string_view topic, std::string_view item, TDDEHandler request,
                              TDDEHandler poke, bool advise) {
  if (state_ != dsReady || topic.empty() || !items_) return nullptr;
  const dde::Hsz topicHandle = MakeStringHandle(topic);
  const dde::Hsz itemHandle = MakeStringHandle(item);
  // An empty item has handle 0 and is accepted, while 0 for a non-empty one is a failure. The
  // handles made so far are freed here because no TDDEItem has taken them over.
  if (!topicHandle || (!item.empty() && !itemHandle)) {
    if (topicHandle) instance_->FreeStringHandle(topicHandle);
    if (itemHandle) instance_->FreeStringHandle(itemHandle);
    return nullptr;
  }
  auto entry = std::make_unique<TDDEItem>(this, topicHandle, itemHandle, std::move(request),
                                          std::move(poke), advise);
  // Taken before the move, since entry is empty afterwards.
  TDDEItem* raw = entry.get();
  // A topic and item registered already keep their first entry.
  return items_->Insert(std::move(entry)) ? raw : nullptr;
}

int TDDEWindow::ConversationCount() const { return conversations_ ? conversations_->Count() : 0; }

TDDEConversation* TDDEWindow::ConversationOf(dde::Hconv handle) const {
  int i = 0;
  if (!conversations_ || !conversations_->Search(handle, i)) return nullptr;
  return conversations_->At(i);
}

TDDEItem* TDDEWindow::FindItem(dde::Hsz topic, dde::Hsz item) const {
  int i = 0;
  if (!items_ || !items_->Search({topic, item}, i)) return nullptr;
  return items_->At(i);
}

bool TDDEWindow::TopicRegistered(dde::Hsz topic) const {
  int i = 0;
  if (!items_) return false;
  items_->Search({topic, 0}, i);
  return i < items_->Count() && items_->At(i)->Topic() == topic;
}

void TDDEWindow::Disconnect(TDDEConversation* conversation) {
  if (!conversation) return;
  // The handle is copied first because RemoveConversation destroys the object.
  const dde::Hconv handle = conversation->Handle();
  if (instance_) {
    instance_->Disconnect(handle);
    // A conversation the other end already closed is no error of the window's.
    instance_->GetLastError();
  }
  // If the conversation has already left the list, this finds nothing and returns.
  RemoveConversation(handle);
}

void TDDEWindow::StopDDE() {
  if (state_ == dsOff) return;
  state_ = dsOff;  // no ConversationChanged for what follows
  if (instance_) {
    int i = 0;
    while (conversations_ && i < conversations_->Count()) {
      TDDEConversation* c = conversations_->At(i);
      Disconnect(c);
      // Disconnect normally takes c out and the next conversation moves to i, so i advances just
      // when c is still there. c may be destroyed by now; its address is compared but not
      // followed.
      if (i < conversations_->Count() && conversations_->At(i) == c) ++i;
    }
    UnregisterService();
    // The entries hold string handles of the instance that ends here.
    if (items_) items_->FreeAll();
    if (conversations_) conversations_->FreeAll();
    active_ = false;
    instance_.reset();
  }
  active_ = false;
}

void TDDEWindow::ConversationChanged(int, TDDEConversation*) {}

// ---- callbacks

std::uint32_t TDDEWindow::DDECallback(std::uint16_t type, std::uint16_t, dde::Hconv conv,
                                      dde::Hsz hsz1, dde::Hsz hsz2, dde::Hdata data,
                                      std::uint32_t, std::uint32_t data2) {
  if (!active_) return 0;
  switch (type) {
    // For a connect, hsz1 is the topic and hsz2 the service, and a non-zero data2 marks a partner
    // in this same instance.
    case dde::xtypConnect:
      return AcceptConnect(hsz1, hsz2, data2 != 0) ? 1 : 0;
    case dde::xtypConnectConfirm:
      ConfirmConnect(conv, hsz1, hsz2);
      return 0;
    case dde::xtypRequest:
    case dde::xtypAdvReq:
      return HandleRequest(conv, hsz1, hsz2);
    case dde::xtypPoke:
      return HandlePoke(conv, hsz1, hsz2, data);
    case dde::xtypAdvData:
      return HandleAdvData(conv, hsz1, hsz2, data);
    case dde::xtypAdvStart:
      return HandleAdvStart(hsz1, hsz2) ? 1 : 0;
    case dde::xtypDisconnect:
      RemoveConversation(conv);
      return 0;
    default:
      return 0;
  }
}

// Refuses a connect from the own instance, a service other than the registered one, and a topic
// without an entry. The test for 0 matters because serviceHandle_ is 0 while nothing is
// registered.
bool TDDEWindow::AcceptConnect(dde::Hsz topic, dde::Hsz service, bool sameInstance) {
  return state_ == dsReady && !sameInstance && service != 0 && service == serviceHandle_ &&
         TopicRegistered(topic);
}

void TDDEWindow::ConfirmConnect(dde::Hconv conversation, dde::Hsz topic, dde::Hsz service) {
  if (state_ != dsReady || !conversations_) return;
  auto c = std::make_unique<TDDEConversation>(this, conversation, service, topic);
  TDDEConversation* raw = c.get();
  // A handle already listed is not added twice and brings no notification.
  if (!conversations_->Insert(std::move(c))) return;
  ConversationChanged(0, raw);
}

void TDDEWindow::RemoveConversation(dde::Hconv conversation) {
  int i = 0;
  if (!conversations_ || !conversations_->Search(conversation, i)) return;
  // Detached before the notification, so ConversationChanged sees the list without the
  // conversation yet gets a live object, which is destroyed when this method returns.
  std::unique_ptr<TDDEConversation> c = conversations_->Detach(i);
  if (state_ == dsReady) ConversationChanged(1, c.get());
}

dde::Hdata TDDEWindow::HandleRequest(dde::Hconv conversation, dde::Hsz topic, dde::Hsz item) {
  if (state_ != dsReady) return 0;
  TDDEItem* entry = FindItem(topic, item);
  if (!entry || !entry->Request()) return 0;
  std::unique_ptr<TDDEStream> s = TDDEStream::InitWrite(instance_.get(), item, false);
  if (!s->Ok()) return 0;
  entry->Request()(ConversationOf(conversation), *entry, *s, *this);
  // A good answer leaves with its handle released to the DDE layer. If the handler set an error,
  // the stream still owns the handle and its destructor frees it, and 0 refuses the request.
  return s->Ok() ? s->ReleaseHandle() : 0;
}

std::uint32_t TDDEWindow::HandlePoke(dde::Hconv conversation, dde::Hsz topic, dde::Hsz item,
                                     dde::Hdata data) {
  if (state_ != dsReady) return 0;
  TDDEItem* entry = FindItem(topic, item);
  if (!entry || !entry->Poke()) return 0;
  std::unique_ptr<TDDEStream> s = TDDEStream::InitRead(instance_.get(), data);
  if (!s || !s->Ok()) return 0;
  entry->Poke()(ConversationOf(conversation), *entry, *s, *this);
  // Busy wins over refused when a handler set both; with neither the poke is acknowledged. The
  // stream unmaps the data as it goes out of scope.
  if (s->PokeBusy()) return dde::ddeFBusy;
  return s->PokeRefused() ? dde::ddeFNotProcessed : dde::ddeFAck;
}

bool TDDEWindow::HandleAdvStart(dde::Hsz topic, dde::Hsz item) {
  if (state_ != dsReady) return false;
  const TDDEItem* entry = FindItem(topic, item);
  // Advise loops are granted to entries registered with the advise flag; an unknown topic or item
  // is turned down.
  return entry && entry->Advise();
}

}  // namespace kt
