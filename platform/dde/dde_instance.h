#pragma once
// Dynamic data exchange between programs of one user, in the manner of DDEML,
// over local sockets in the user's DDE directory (platform/dde/dde_directory.h).
//
// A program has at most one Instance, made with a callback. A server registers
// service names; a client connects to a service on a topic and runs request
// and poke transactions on the conversation. The server's callback decides:
//   xtypConnect         topic (hsz1), service (hsz2), same instance (data2 != 0);
//                       answer non-zero to accept
//   xtypConnectConfirm  the new conversation, topic, service; answer ignored
//   xtypRequest         conversation, format, topic (hsz1), item (hsz2);
//                       answer a data handle, or 0 for "not processed"
//   xtypPoke            conversation, format, topic, item, data handle;
//                       answer ddeFAck, ddeFBusy or ddeFNotProcessed
//   xtypDisconnect      the conversation that the other end closed (also when
//                       its process ended); answer ignored
// Advise loops, execute and the registration notices are not carried: no
// program of the suite uses them.
//
// Callbacks run on the thread of the Qt event loop, from inside the loop, one
// at a time: a callback is never entered while another runs (work that arrives
// meanwhile waits for it to return). The string handles a callback receives
// live until it returns unless it keeps them (KeepStringHandle). A poke's data
// handle is the instance's and is freed when the callback returns. A request's
// answer is sent and then freed unless it was made with hdataAppOwned.
//
// Client transactions are synchronous: they wait, up to their timeout, in a
// local event loop that leaves user input queued. Callbacks of this instance
// still run during the wait when it was not started from inside a callback.
// A transaction started while another one waits fails with errReentrancy.
//
// Failures answer 0 or false and leave an error code that GetLastError
// answers (and clears).
//
// Security: sockets live in a directory only the user can open; the user id of
// the other end is checked when a connection is made, on both sides; frames
// are bounded (kMaxFrameSize) and a peer that sends an oversized or malformed
// frame is dropped. A server takes a bounded number of connections (more are
// closed at once), drops a peer that does not finish a frame it began in time,
// and keeps listening when it runs out of file descriptors (dde_limits.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kt::dde {

using Hsz = std::uint32_t;    // string handle, 0 none
using Hconv = std::uint32_t;  // conversation handle, 0 none
using Hdata = std::uint32_t;  // data handle, 0 none

// Transaction types given to the callback.
inline constexpr std::uint16_t xtypConnect = 0x1062;
inline constexpr std::uint16_t xtypConnectConfirm = 0x8072;
inline constexpr std::uint16_t xtypRequest = 0x20B0;
inline constexpr std::uint16_t xtypPoke = 0x4090;
inline constexpr std::uint16_t xtypDisconnect = 0x80C2;
// Types a callback may know but that this layer never sends.
inline constexpr std::uint16_t xtypAdvReq = 0x2022;
inline constexpr std::uint16_t xtypAdvData = 0x4010;
inline constexpr std::uint16_t xtypAdvStart = 0x1030;
inline constexpr std::uint16_t xtypRegister = 0x80A2;
inline constexpr std::uint16_t xtypUnregister = 0x80D2;

// Answers of a poke.
inline constexpr std::uint32_t ddeFAck = 0x8000;
inline constexpr std::uint32_t ddeFBusy = 0x4000;
inline constexpr std::uint32_t ddeFNotProcessed = 0;

// The clipboard format of the suite's stream payloads.
inline constexpr std::uint16_t cfOwnerDisplay = 0x80;

inline constexpr std::uint32_t appcmdClientOnly = 0x10;  // Initialize: no services
inline constexpr std::uint32_t hdataAppOwned = 0x0001;   // CreateDataHandle: kept by the program
inline constexpr std::uint16_t dnsRegister = 0x0001;
inline constexpr std::uint16_t dnsUnregister = 0x0002;
inline constexpr int cpWinAnsi = 1004;

// Error codes (GetLastError).
inline constexpr std::uint16_t errNone = 0;
inline constexpr std::uint16_t errBusy = 0x4001;           // the server answered busy
inline constexpr std::uint16_t errDataAckTimeout = 0x4002; // a request timed out
inline constexpr std::uint16_t errNotInitialized = 0x4003;
inline constexpr std::uint16_t errDllUsage = 0x4004;       // second instance; service of a client-only instance or taken
inline constexpr std::uint16_t errInvalidParameter = 0x4006;
inline constexpr std::uint16_t errMemoryError = 0x4008;    // data too large to send
inline constexpr std::uint16_t errNotProcessed = 0x4009;
inline constexpr std::uint16_t errNoConvEstablished = 0x400A;
inline constexpr std::uint16_t errPokeAckTimeout = 0x400B;
inline constexpr std::uint16_t errReentrancy = 0x400D;
inline constexpr std::uint16_t errSysError = 0x400F;       // no event loop, or the DDE directory is refused

inline constexpr std::uint32_t kDefaultConnectTimeout = 5000;  // milliseconds

using Callback = std::function<std::uint32_t(std::uint16_t type, std::uint16_t format, Hconv conv,
                                             Hsz hsz1, Hsz hsz2, Hdata data, std::uint32_t data1,
                                             std::uint32_t data2)>;

class Instance {
 public:
  // The program's instance; nullptr (and *error set) when one exists already
  // (errDllUsage) or there is no QCoreApplication (errSysError).
  // REQUIRES: a QCoreApplication; called on its thread.
  static std::unique_ptr<Instance> Initialize(Callback callback, std::uint32_t flags,
                                              std::uint16_t* error = nullptr);
  // The instance that exists, nullptr when none.
  static Instance* Current();

  // Uninitializes: every conversation is closed (the other ends are told),
  // every service unregistered, every handle freed. Safe inside a callback.
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  std::uint32_t Id() const;
  // The last error, which is cleared.
  std::uint16_t GetLastError();

  // String handles: texts of 1 to 255 bytes, compared without regard to case
  // (ASCII letters); equal texts share one handle, counted by use. Empty text
  // answers 0 without an error.
  Hsz CreateStringHandle(std::string_view text, int codePage = cpWinAnsi);
  bool KeepStringHandle(Hsz hsz);
  bool FreeStringHandle(Hsz hsz);
  // The text in the spelling it was first made with; "" for an unknown handle.
  std::string QueryString(Hsz hsz) const;
  // <0, 0, >0 as the texts compare without regard to case; 0 handles first.
  int CompareStringHandles(Hsz a, Hsz b) const;

  // dnsRegister makes the service reachable; dnsUnregister stops it (0: every
  // service). Open conversations stay open. A service that another live
  // program serves cannot be registered (errDllUsage).
  bool NameService(Hsz service, std::uint16_t command);

  // Client side. Connect answers the conversation or 0 (errNoConvEstablished
  // when nobody serves the service or the server refuses).
  Hconv Connect(Hsz service, Hsz topic, std::uint32_t timeoutMs = kDefaultConnectTimeout);
  // Either side: ends the conversation. The other end gets xtypDisconnect,
  // this end none.
  bool Disconnect(Hconv conv);
  // The server's data (a handle the caller frees), or 0: errNotProcessed when
  // the server had none, errDataAckTimeout after timeoutMs.
  Hdata Request(Hconv conv, Hsz item, std::uint16_t format, std::uint32_t timeoutMs);
  // True when the server acknowledged. *result gets the server's flags
  // (ddeFAck, ddeFBusy or 0). Errors: errBusy, errNotProcessed, errPokeAckTimeout.
  bool Poke(Hconv conv, Hsz item, std::uint16_t format, std::string_view data,
            std::uint32_t timeoutMs, std::uint32_t* result = nullptr);
  // The same with a data handle, which is freed afterwards unless app-owned.
  bool Poke(Hconv conv, Hsz item, std::uint16_t format, Hdata data, std::uint32_t timeoutMs,
            std::uint32_t* result = nullptr);

  // Data handles. CreateDataHandle copies `data`; flags hdataAppOwned or 0.
  Hdata CreateDataHandle(std::string_view data, Hsz item, std::uint16_t format,
                         std::uint32_t flags = 0);
  // Writes `count` bytes at `offset`, growing the data (a gap reads as zeros).
  // Answers the handle, 0 when it is not writable (received data, or mapped).
  Hdata AddData(Hdata data, const void* bytes, std::uint32_t count, std::uint32_t offset);
  // Copies up to `count` bytes from `offset`; answers the number copied. With
  // no buffer, answers the size of the data.
  std::uint32_t GetData(Hdata data, void* buffer, std::uint32_t count, std::uint32_t offset);
  // Maps the bytes (valid until UnaccessData, FreeDataHandle or the handle is
  // given away); nullptr for an unknown handle.
  char* AccessData(Hdata data, std::uint32_t* size);
  bool UnaccessData(Hdata data);
  bool FreeDataHandle(Hdata data);
  std::uint16_t DataFormat(Hdata data) const;

  class Impl;

 private:
  explicit Instance(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};

}  // namespace kt::dde
