#pragma once
// TDDEWindow: a window that owns the program's DDE instance and turns its
// callbacks into calls of handlers registered per topic and item.
//
// The league program's main window runs it as a server:
//   StartDDE(1, "KTPennwick");            // registers the service and "System"
//   AddItem("Games", "RqListAuto", request handler, nullptr, false);
// A client may connect to a registered topic of the service (never this
// program's own instance). A request runs the item's request handler with a
// write stream whose data is the answer; a poke runs the poke handler with a
// read stream over the data and is acknowledged unless the handler refused
// it (TDDEStream::RefusePoke) or answered busy (TDDEStream::AnswerBusy).
//
// State: dsOff (constructed, or stopped), dsReady after StartDDE, dsFailed
// after any DDE error; nothing is served unless ready. The callbacks arrive
// inside the event loop, one at a time.
//
// REQUIRES: handlers and ConversationChanged do not call StopDDE.

#include <cstdint>
#include <memory>
#include <string_view>

#include "league/dde_conversation.h"
#include "league/dde_item.h"
#include "platform/dde/dde_instance.h"
#include "platform/qt/window.h"

namespace kt {

class TDDEStream;

class TDDEWindow : public TWindow {
 public:
  enum State : std::uint8_t { dsOff = 0, dsReady = 1, dsFailed = 2 };
  enum Mode : std::uint8_t { ddeClientOnly = 0, ddeServer = 1, ddeServerAndClient = 2 };
  // Last error for a list that could not be made.
  static constexpr std::uint32_t errListAllocation = 0x4008;

  // Fails (InitFailed, and Create answers false) when the program already has
  // a DDE instance.
  TDDEWindow(TWindow* parent, std::string_view title);
  // Stops DDE; frees the conversations and the entries.
  ~TDDEWindow() override;

  bool InitFailed() const { return initFailed_; }
  bool Create() override;
  // The inherited rule; when it allows the close, DDE stops.
  bool CanClose() override;

  // Does nothing unless the state is dsOff and the program has no instance.
  void StartDDE(int mode, std::string_view serviceName);
  // Modes 1 and 2, ready: registers the service name and the topic "System".
  void RegisterService(std::string_view name);
  void UnregisterService();
  // A new entry, nullptr unless ready with a topic (or when the topic and item
  // are registered already). An empty item stands for the topic alone.
  TDDEItem* AddItem(std::string_view topic, std::string_view item, TDDEHandler request,
                    TDDEHandler poke, bool advise);
  int ConversationCount() const;
  // Ends the conversation; the other end is told, ConversationChanged(1) runs
  // while ready.
  void Disconnect(TDDEConversation* conversation);
  // Disconnects every conversation (without ConversationChanged), unregisters
  // the service, drops the entries and ends the instance.
  void StopDDE();

  TDDEConversation* ConversationOf(dde::Hconv handle) const;
  TDDEItem* FindItem(dde::Hsz topic, dde::Hsz item) const;
  bool TopicRegistered(dde::Hsz topic) const;
  // 0 for an empty text or unless ready; an error marks the window failed.
  dde::Hsz MakeStringHandle(std::string_view text);

  void SetDDEError(std::uint32_t code);
  // Takes the instance's last error; a non-zero one marks the window failed.
  template <class T>
  T CheckDDEError(T value) {
    TakeLastError();
    return value;
  }

  State GetState() const { return state_; }
  std::uint32_t LastError() const { return lastError_; }
  int GetMode() const { return mode_; }
  dde::Instance* DDEInstance() const { return instance_.get(); }
  dde::Hsz ServiceHandle() const { return serviceHandle_; }
  const TDDEConversationList* Conversations() const { return conversations_.get(); }

  // kind 0: connected; 1: disconnected (already out of the list, freed after
  // the call). The base does nothing.
  virtual void ConversationChanged(int kind, TDDEConversation* conversation);

 protected:
  // What the callback routes to.
  bool AcceptConnect(dde::Hsz topic, dde::Hsz service, bool sameInstance);
  void ConfirmConnect(dde::Hconv conversation, dde::Hsz topic, dde::Hsz service);
  void RemoveConversation(dde::Hconv conversation);
  dde::Hdata HandleRequest(dde::Hconv conversation, dde::Hsz topic, dde::Hsz item);
  std::uint32_t HandlePoke(dde::Hconv conversation, dde::Hsz topic, dde::Hsz item,
                           dde::Hdata data);
  std::uint32_t HandleAdvData(dde::Hconv conversation, dde::Hsz topic, dde::Hsz item,
                              dde::Hdata data) {
    return HandlePoke(conversation, topic, item, data);
  }
  bool HandleAdvStart(dde::Hsz topic, dde::Hsz item);

 private:
  std::uint32_t DDECallback(std::uint16_t type, std::uint16_t format, dde::Hconv conv,
                            dde::Hsz hsz1, dde::Hsz hsz2, dde::Hdata data, std::uint32_t data1,
                            std::uint32_t data2);
  void TakeLastError();

  bool initFailed_ = false;
  bool active_ = false;  // the callback serves only while set
  State state_ = dsOff;
  std::uint32_t lastError_ = 0;
  int mode_ = ddeClientOnly;
  std::unique_ptr<dde::Instance> instance_;
  std::unique_ptr<TDDEConversationList> conversations_;
  std::unique_ptr<TDDEItemList> items_;
  dde::Hsz serviceHandle_ = 0;
};

}  // namespace kt
