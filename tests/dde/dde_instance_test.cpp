/*
 * Drives a DDE instance that is mostly server and client at once: a Connect, Request or Poke
 * leaves through a local socket, comes back to the same instance as a callback, and the callback's
 * result travels back as the answer. The fixture's handler decides those results, and the
 * callbacks are recorded in calls, which the tests read afterwards. A service has to be registered
 * before a client can connect, and what reaches the other end later, such as a confirm or a
 * disconnect, is awaited with WaitFor. Where one end must misbehave, a raw socket or a slow server
 * stands in for it.
 */
#include "platform/dde/dde_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dde/dde_frame.h"
#include "tests/dde/dde_test_util.h"

namespace kt::dde {
namespace {

using test::DdeCall;
using test::Hello;
using test::Le32;
using test::RawPeer;
using test::WaitFor;

class DdeInstanceTest : public test::DdeTest {
 protected:
  // Serves "KtTest" with topics "Games" and "System"; connects a client to `topic`.
  Hconv ServeAndConnect(const std::string& topic = "Games") {
    Serve();
    // Equal names share one handle whatever their case, so the handler below can tell the topics
    // apart by comparing numbers.
    games_ = H("Games");
    system_ = H("System");
    // A nonzero result accepts a connect. A request or poke goes to onTransaction if the test has
    // set one; without it the result is 0, which the client sees as errNotProcessed.
    handler = [this](const DdeCall& c) -> std::uint32_t {
      if (c.type == xtypConnect) return c.hsz1 == games_ || c.hsz1 == system_;
      if (c.type == xtypConnectConfirm) serverConv_ = c.conv;
      if (onTransaction && (c.type == xtypRequest || c.type == xtypPoke)) return onTransaction(c);
      return 0;
    };
    return inst_->Connect(H("KtTest"), H(topic));
  }

  Hsz games_ = 0;
  Hsz system_ = 0;
  // The server end's handle, 0 until the confirm callback has run. That can be after Connect has
  // returned, so a test that needs it waits for it first.
  Hconv serverConv_ = 0;
  // Its result means different things by type: for a request it is the data handle of the answer,
  // for a poke the acknowledgement flags.
  std::function<std::uint32_t(const DdeCall&)> onTransaction;
};

TEST_F(DdeInstanceTest, OneInstancePerProgram) {
  EXPECT_EQ(Instance::Current(), inst_.get());
  std::uint16_t error = 0;
  // A second instance is refused while the first one lives, and the reason comes back through the
  // pointer, as there is no instance to ask for its last error.
  EXPECT_EQ(Instance::Initialize(nullptr, 0, &error), nullptr);
  EXPECT_EQ(error, errDllUsage);
  const std::uint32_t oldId = inst_->Id();
  inst_.reset();
  EXPECT_EQ(Instance::Current(), nullptr);
  auto again = Instance::Initialize(nullptr, 0, &error);
  ASSERT_NE(again, nullptr);
  // A new instance takes a new id, so an id kept from the old one does not match it.
  EXPECT_NE(again->Id(), oldId);
}

TEST_F(DdeInstanceTest, StringHandlesIgnoreCaseAndCountUses) {
  const Hsz games = H("Games");
  EXPECT_NE(games, 0u);
  EXPECT_EQ(H("GAMES"), games);
  EXPECT_EQ(H("games"), games);
  EXPECT_NE(H("Game"), games);
  EXPECT_EQ(inst_->QueryString(games), "Games") << "first spelling kept";
  EXPECT_EQ(inst_->CompareStringHandles(games, H("gAmEs")), 0);
  // In plain byte order "BETA" would come first, as 'B' is 0x42 and 'a' is 0x61; the order ignores
  // case too.
  EXPECT_LT(inst_->CompareStringHandles(H("alpha"), H("BETA")), 0);
  // The null handle sorts before a real one.
  EXPECT_LT(inst_->CompareStringHandles(0, games), 0);

  // Made four times: freed four times, then gone.
  ASSERT_TRUE(inst_->KeepStringHandle(games));
  // "Games", "GAMES", "games" and "gAmEs" were four uses and the keep above a fifth. Four frees
  // leave one use, so the text can still be read; the next free takes the handle away.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(inst_->FreeStringHandle(games)) << i;
  EXPECT_EQ(inst_->QueryString(games), "Games");
  ASSERT_TRUE(inst_->FreeStringHandle(games));
  EXPECT_EQ(inst_->QueryString(games), "");
  EXPECT_FALSE(inst_->FreeStringHandle(games));
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);
  EXPECT_EQ(inst_->GetLastError(), errNone) << "reading the error clears it";

  // An empty string has no handle, and asking for one is not an error, unlike the name of 256
  // characters below, which also gives 0.
  EXPECT_EQ(H(""), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNone);
  EXPECT_NE(H(std::string(255, 'n')), 0u);
  EXPECT_EQ(H(std::string(256, 'n')), 0u);
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);
}

TEST_F(DdeInstanceTest, DataHandles) {
  const Hdata h = inst_->CreateDataHandle("abc", H("Item"), cfOwnerDisplay);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(inst_->DataFormat(h), cfOwnerDisplay);
  // The last two arguments are length and offset: two bytes at offset 5 behind the three of "abc"
  // leave a gap at 3 and 4 and make the size 7.
  EXPECT_EQ(inst_->AddData(h, "xy", 2, 5), h);
  EXPECT_EQ(Bytes(h), std::string("abc\0\0xy", 7)) << "a gap reads as zeros";
  // Writing inside the data replaces bytes and does not shorten it: the object is now "aBc", two
  // zeros, "xy".
  EXPECT_EQ(inst_->AddData(h, "B", 1, 1), h);

  char buf[16] = {};
  // Ten bytes are asked for from offset 1, but 7 - 1 = 6 are there.
  EXPECT_EQ(inst_->GetData(h, buf, 10, 1), 6u) << "copies what is there";
  EXPECT_EQ(std::string(buf, 6), std::string("Bc\0\0xy", 6));
  // Offset 7 equals the size and is an empty read without an error; offset 8 lies past the end and
  // is one.
  EXPECT_EQ(inst_->GetData(h, buf, 10, 7), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNone);
  EXPECT_EQ(inst_->GetData(h, buf, 1, 8), 0u);
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);

  std::uint32_t size = 0;
  // Between AccessData and UnaccessData the program holds a bare pointer into the data, and
  // AddData is refused for that time.
  char* p = inst_->AccessData(h, &size);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(std::string(p, 3), "aBc");
  EXPECT_EQ(inst_->AddData(h, "z", 1, 0), 0u) << "not while mapped";
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);
  EXPECT_TRUE(inst_->UnaccessData(h));
  EXPECT_EQ(inst_->AddData(h, "z", 1, 0), h);

  // One byte at offset kMaxFrameSize would make the object larger than that limit, so it is
  // refused for its size, not as a bad parameter.
  EXPECT_EQ(inst_->AddData(h, "z", 1, kMaxFrameSize), 0u);
  EXPECT_EQ(inst_->GetLastError(), errMemoryError);

  EXPECT_TRUE(inst_->FreeDataHandle(h));
  // The handle is dead after the first free: a second free, a read and a mapping all fail.
  EXPECT_FALSE(inst_->FreeDataHandle(h));
  EXPECT_EQ(inst_->GetData(h, nullptr, 0, 0), 0u);
  EXPECT_EQ(inst_->AccessData(h, &size), nullptr);
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);
}

TEST_F(DdeInstanceTest, ConnectAcceptedOnlyForRegisteredTopics) {
  Serve();
  const Hsz games = H("Games");
  handler = [&](const DdeCall& c) -> std::uint32_t {
    return c.type == xtypConnect && c.hsz1 == games;
  };
  struct Case {
    const char* name;
    const char* service;
    const char* topic;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"registered topic", "KtTest", "Games", true},
      {"topic and service in other case", "KTTEST", "gAMES", true},
      {"unregistered topic", "KtTest", "Nothing", false},
      {"no topic", "KtTest", "", false},
      {"nobody serves it", "NoSuch", "Games", false},
      {"not a plain name", "Kt/Test", "Games", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts below are for one case. A late xtypDisconnect from the case before may still come
    // in, but this test does not count those.
    calls.clear();
    const Hconv conv = inst_->Connect(H(c.service), H(c.topic));
    if (c.accepted) {
      ASSERT_NE(conv, 0u);
      ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypConnectConfirm).empty(); }));
      const DdeCall confirm = CallsOf(xtypConnectConfirm)[0];
      EXPECT_NE(confirm.conv, conv) << "each end has its own handle";
      EXPECT_EQ(confirm.hsz1, games);
      // The confirm names the service as it was registered: a client that asked for "KTTEST" is
      // reported under "KtTest".
      EXPECT_EQ(confirm.text2, "KTTEST" == std::string(c.service) ? "KtTest" : c.service);
      EXPECT_TRUE(inst_->Disconnect(conv));
    } else {
      EXPECT_EQ(conv, 0u);
      EXPECT_EQ(inst_->GetLastError(), errNoConvEstablished);
      EXPECT_TRUE(CallsOf(xtypConnectConfirm).empty());
    }
    // For these two names no service is reached, so the handler is not asked at all. The refused
    // topics do reach it, and there the refusal is the handler's own.
    if (std::string(c.service) != "NoSuch" && std::string(c.service) != "Kt/Test") {
      ASSERT_EQ(CallsOf(xtypConnect).size(), 1u);
      const DdeCall connect = CallsOf(xtypConnect)[0];
      // There is no conversation yet while the server is being asked, so the handle is 0; the
      // confirm brings the first one.
      EXPECT_EQ(connect.conv, 0u);
      // With no topic both sides are the null handle, which compares equal to itself.
      EXPECT_EQ(inst_->CompareStringHandles(connect.hsz1, H(c.topic)), 0);
      EXPECT_EQ(connect.data2, 1u) << "the client is this same instance";
    } else {
      EXPECT_TRUE(CallsOf(xtypConnect).empty());
    }
  }
}

TEST_F(DdeInstanceTest, RequestRoundTrip) {
  // Made before the request, so that this spelling is the one kept and the callback sees
  // "RqListAuto" although the client asks for "rqlistauto".
  const Hsz item = H("RqListAuto");
  // Eight letters, then 00 01 ff: eleven bytes. The length is given so that the zero byte does not
  // end the payload.
  std::string payload("XZServer\0\x01\xff", 11);
  onTransaction = [&](const DdeCall& c) -> std::uint32_t {
    if (c.hsz2 != item) return 0;  // the item's handle is the registered one, whatever the case
    // The answer may start empty and be filled with AddData before it is returned.
    const Hdata h = inst_->CreateDataHandle({}, c.hsz2, cfOwnerDisplay);
    inst_->AddData(h, payload.data(), static_cast<std::uint32_t>(payload.size()), 0);
    return h;
  };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);

  const Hdata answer = inst_->Request(conv, H("rqlistauto"), cfOwnerDisplay, 2000);
  ASSERT_NE(answer, 0u) << inst_->GetLastError();
  EXPECT_EQ(Bytes(answer), payload);
  EXPECT_EQ(inst_->DataFormat(answer), cfOwnerDisplay);
  const DdeCall req = CallsOf(xtypRequest).at(0);
  EXPECT_EQ(req.conv, serverConv_);
  EXPECT_EQ(req.format, cfOwnerDisplay);
  EXPECT_EQ(req.text1, "Games");
  EXPECT_EQ(req.text2, "RqListAuto");
  EXPECT_EQ(inst_->AddData(answer, "x", 1, 0), 0u) << "received data is read only";
  EXPECT_TRUE(inst_->FreeDataHandle(answer));

  // The handler returns 0 for an item it does not know, and the client gets no data handle.
  EXPECT_EQ(inst_->Request(conv, H("RqUnknown"), cfOwnerDisplay, 2000), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNotProcessed);
}

TEST_F(DdeInstanceTest, RequestAnswerIsFreedUnlessAppOwned) {
  Hdata kept = 0;
  Hdata given = 0;
  onTransaction = [&](const DdeCall& c) -> std::uint32_t {
    // The handle is noted on its way out, so the test can look at the server's own object later;
    // that works because both ends are the same instance.
    if (c.text2 == "Kept") return kept = inst_->CreateDataHandle("k", c.hsz2, cfOwnerDisplay, hdataAppOwned);
    return given = inst_->CreateDataHandle("g", c.hsz2, cfOwnerDisplay);
  };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  const Hdata a = inst_->Request(conv, H("Kept"), cfOwnerDisplay, 2000);
  const Hdata b = inst_->Request(conv, H("Given"), cfOwnerDisplay, 2000);
  EXPECT_EQ(Bytes(a), "k");
  EXPECT_EQ(Bytes(b), "g");
  // The client's answers are objects of their own. Of the server's two, the one marked
  // hdataAppOwned is still there after its reply, the other has been freed.
  EXPECT_EQ(Bytes(kept), "k");
  EXPECT_EQ(inst_->GetData(given, nullptr, 0, 0), 0u);
  EXPECT_EQ(inst_->GetLastError(), errInvalidParameter);
}

TEST_F(DdeInstanceTest, PokeAnswers) {
  struct Case {
    const char* name;
    std::uint32_t answer;
    bool ok;
    std::uint32_t flags;
    std::uint16_t error;
  };
  // A poke that was not processed reports flags 0 and not ddeFNotProcessed; the reason is in the
  // last error.
  const std::vector<Case> cases = {
      {"acknowledged", ddeFAck, true, ddeFAck, errNone},
      {"busy", ddeFBusy, false, ddeFBusy, errBusy},
      {"not processed", ddeFNotProcessed, false, 0, errNotProcessed},
  };
  std::uint32_t answer = 0;
  Hdata seen = 0;
  bool freeRefused = false;
  bool addRefused = false;
  onTransaction = [&](const DdeCall& c) -> std::uint32_t {
    seen = c.data;
    freeRefused = !inst_->FreeDataHandle(c.data);
    addRefused = inst_->AddData(c.data, "x", 1, 0) == 0;
    // Clears the error that the two refused calls above left, so that the check after Poke sees
    // the result of the poke itself.
    inst_->GetLastError();
    return answer;
  };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.answer;
    calls.clear();
    // 99 is none of the expected values, so it shows whether Poke wrote the flags even where the
    // right answer is 0.
    std::uint32_t flags = 99;
    EXPECT_EQ(inst_->Poke(conv, H("pkupdatescore"), cfOwnerDisplay, std::string("\x03\0score", 7), 2000, &flags),
              c.ok);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(inst_->GetLastError(), c.error);
    const DdeCall poke = CallsOf(xtypPoke).at(0);
    EXPECT_EQ(poke.bytes, std::string("\x03\0score", 7));
    EXPECT_EQ(poke.text2, "pkupdatescore");
    EXPECT_EQ(poke.format, cfOwnerDisplay);
    EXPECT_TRUE(freeRefused) << "the poke's data is the instance's";
    EXPECT_TRUE(addRefused) << "and read only";
    // This read fails and sets the error; the call after it clears that before the next case
    // starts.
    EXPECT_EQ(inst_->GetData(seen, nullptr, 0, 0), 0u) << "freed after the callback";
    inst_->GetLastError();
  }
}

TEST_F(DdeInstanceTest, PokeWithDataHandleGivesItAway) {
  onTransaction = [](const DdeCall&) { return ddeFAck; };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  // Without hdataAppOwned the handle passes to Poke and is gone afterwards, so the program must
  // not use it again. With the flag it stays the program's to free, as the last two checks show.
  const Hdata given = inst_->CreateDataHandle("given", H("PkBoxscore"), cfOwnerDisplay);
  const Hdata kept = inst_->CreateDataHandle("kept", H("PkBoxscore"), cfOwnerDisplay, hdataAppOwned);
  EXPECT_TRUE(inst_->Poke(conv, H("PkBoxscore"), cfOwnerDisplay, given, 2000));
  EXPECT_TRUE(inst_->Poke(conv, H("PkBoxscore"), cfOwnerDisplay, kept, 2000));
  EXPECT_EQ(CallsOf(xtypPoke).at(0).bytes, "given");
  EXPECT_EQ(CallsOf(xtypPoke).at(1).bytes, "kept");
  EXPECT_FALSE(inst_->FreeDataHandle(given));
  EXPECT_TRUE(inst_->FreeDataHandle(kept));
}

TEST_F(DdeInstanceTest, LargePayloadsBothWays) {
  std::string big(3 << 20, '\0');
  // i * 7 alone would repeat every 256 bytes. Adding i >> 11 raises the values by one every 2048
  // bytes, so neighbouring blocks differ, and a block lost or swapped with the next one shows.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + (i >> 11));
  onTransaction = [&](const DdeCall& c) -> std::uint32_t {
    // The server compares the whole payload; a single wrong byte gives 0 and makes the poke fail
    // on the client's side.
    if (c.type == xtypPoke) return c.bytes == big ? ddeFAck : 0;
    return inst_->CreateDataHandle(big, c.hsz2, cfOwnerDisplay);
  };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  EXPECT_TRUE(inst_->Poke(conv, H("Big"), cfOwnerDisplay, big, 5000));
  const Hdata h = inst_->Request(conv, H("Big"), cfOwnerDisplay, 5000);
  EXPECT_EQ(Bytes(h), big);
  // One byte over the limit is refused with an error of its own, although the conversation is
  // open.
  EXPECT_FALSE(inst_->Poke(conv, H("Big"), cfOwnerDisplay, std::string(kMaxDataSize + 1, 'x'), 5000));
  EXPECT_EQ(inst_->GetLastError(), errMemoryError);
}

TEST_F(DdeInstanceTest, SystemTopicConnectsButServesNothing) {
  // The handler accepts this topic, but no onTransaction is set, so both transactions below come
  // back as not processed.
  const Hconv conv = ServeAndConnect("System");
  ASSERT_NE(conv, 0u);
  EXPECT_EQ(inst_->Request(conv, H("Topics"), cfOwnerDisplay, 2000), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNotProcessed);
  EXPECT_FALSE(inst_->Poke(conv, H("Topics"), cfOwnerDisplay, std::string_view("x"), 2000));
  EXPECT_EQ(inst_->GetLastError(), errNotProcessed);
}

TEST_F(DdeInstanceTest, DisconnectTellsTheOtherEndOnly) {
  // The client ends it: the server hears of it.
  Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  // Without this wait the handle could still be 0 when the disconnect callback is compared with
  // it.
  ASSERT_TRUE(WaitFor([&] { return serverConv_ != 0; }));
  EXPECT_TRUE(inst_->Disconnect(conv));
  ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypDisconnect).empty(); }));
  EXPECT_EQ(CallsOf(xtypDisconnect).size(), 1u);
  EXPECT_EQ(CallsOf(xtypDisconnect)[0].conv, serverConv_);
  EXPECT_FALSE(inst_->Disconnect(serverConv_)) << "the server's handle is gone after its callback";
  // The client's own handle is finished as well, and using it is an error at the start, not a
  // timeout.
  EXPECT_EQ(inst_->Request(conv, H("Any"), cfOwnerDisplay, 500), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNoConvEstablished);

  // The server ends it: the client hears of it.
  calls.clear();
  // Set back so that the wait below is for the new conversation; the old handle would satisfy it
  // at once.
  serverConv_ = 0;
  conv = inst_->Connect(H("KtTest"), H("Games"));
  ASSERT_NE(conv, 0u);
  ASSERT_TRUE(WaitFor([&] { return serverConv_ != 0; }));
  EXPECT_TRUE(inst_->Disconnect(serverConv_));
  ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypDisconnect).empty(); }));
  // The condition is never true, so this runs the event loop for 100 ms: time for a second, wrong
  // callback to the end that hung up to arrive and be counted.
  WaitFor([] { return false; }, 100);
  ASSERT_EQ(CallsOf(xtypDisconnect).size(), 1u);
  EXPECT_EQ(CallsOf(xtypDisconnect)[0].conv, conv);
  EXPECT_FALSE(inst_->Poke(conv, H("Any"), cfOwnerDisplay, std::string_view("x"), 500));
  EXPECT_EQ(inst_->GetLastError(), errNoConvEstablished);
}

TEST_F(DdeInstanceTest, NestedTransactionIsRefused) {
  Hconv conv = 0;
  // Starts at 1 so that the 0 checked below can come from the refused request alone.
  Hdata nested = 1;
  std::uint16_t nestedError = 0;
  onTransaction = [&](const DdeCall& c) -> std::uint32_t {
    nested = inst_->Request(conv, H("Inner"), cfOwnerDisplay, 500);
    // Read inside the callback, before the outer request goes on and can change the last error.
    nestedError = inst_->GetLastError();
    return inst_->CreateDataHandle("outer", c.hsz2, cfOwnerDisplay);
  };
  // The callback uses conv by reference, so it must be assigned before the first request.
  conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  const Hdata h = inst_->Request(conv, H("Outer"), cfOwnerDisplay, 2000);
  // The refusal inside does not harm the outer request, which still gets its answer.
  EXPECT_EQ(Bytes(h), "outer");
  EXPECT_EQ(nested, 0u);
  EXPECT_EQ(nestedError, errReentrancy);
}

TEST_F(DdeInstanceTest, UninitializeInsideACallback) {
  onTransaction = [this](const DdeCall&) -> std::uint32_t {
    // Destroys the instance while its own Poke is still on the stack below this callback. The
    // closure belongs to the fixture and outlives it. The test expects Poke to return false,
    // although the callback goes on to acknowledge.
    inst_.reset();
    return ddeFAck;
  };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  EXPECT_FALSE(inst_->Poke(conv, H("Item"), cfOwnerDisplay, std::string_view("x"), 2000));
  EXPECT_EQ(inst_, nullptr);
  EXPECT_EQ(Instance::Current(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(ddeDir() / "kttest")) << "the service is gone";
  Start(0);
}

TEST_F(DdeInstanceTest, ClientOnlyInstanceRegistersNoService) {
  Start(appcmdClientOnly);
  // A client-only instance may not register a service; that is reported as wrong use, not as a
  // system error.
  EXPECT_FALSE(inst_->NameService(H("KtTest"), dnsRegister));
  EXPECT_EQ(inst_->GetLastError(), errDllUsage);
}

TEST_F(DdeInstanceTest, UnregisterKeepsOpenConversations) {
  onTransaction = [](const DdeCall&) { return ddeFAck; };
  const Hconv conv = ServeAndConnect();
  ASSERT_NE(conv, 0u);
  ASSERT_TRUE(std::filesystem::exists(ddeDir() / "kttest"));
  // Unregistering removes the socket file, which new clients need to find the service. The open
  // conversation has its own connection already, so the poke below still goes through while the
  // new connect fails.
  EXPECT_TRUE(inst_->NameService(H("KtTest"), dnsUnregister));
  EXPECT_FALSE(std::filesystem::exists(ddeDir() / "kttest"));
  EXPECT_TRUE(inst_->Poke(conv, H("Item"), cfOwnerDisplay, std::string_view("x"), 2000));
  EXPECT_EQ(inst_->Connect(H("KtTest"), H("Games")), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNoConvEstablished);
}

TEST_F(DdeInstanceTest, LeftoverSocketFileIsTakenOver) {
  std::filesystem::create_directories(ddeDir());
  // Made 0700 by hand, whatever the umask: a directory open to others would be refused and the
  // leftover file not be reached.
  std::filesystem::permissions(ddeDir(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  // A file already at that path would make a plain bind fail, so the service must clear it away
  // before it listens.
  std::ofstream(ddeDir() / "kttest") << "left by a program that ended";
  const Hconv conv = ServeAndConnect();
  EXPECT_NE(conv, 0u);
}

TEST_F(DdeInstanceTest, RefusedDirectoryServesNothing) {
  std::filesystem::create_directories(ddeDir());
  // Mode 0777. The client checks the directory too: Connect reports errSysError here, not the
  // errNoConvEstablished of a service that is merely absent.
  std::filesystem::permissions(ddeDir(), std::filesystem::perms::all,
                               std::filesystem::perm_options::replace);
  EXPECT_FALSE(inst_->NameService(H("KtTest"), dnsRegister));
  EXPECT_EQ(inst_->GetLastError(), errSysError);
  EXPECT_EQ(inst_->Connect(H("KtTest"), H("Games")), 0u);
  EXPECT_EQ(inst_->GetLastError(), errSysError);
}

TEST_F(DdeInstanceTest, BadFramesDropThePeer) {
  Serve();
  Message poke;
  poke.type = MessageType::Poke;
  poke.item = "PkUpdateScore";
  struct Case {
    const char* name;
    bool inConversation;  // the bad frame follows an accepted connect
    std::string frame;
  };
  // The second case announces 0x7FFFFFFF bytes and sends four, so it must be dropped on the
  // length, without waiting for the rest. The malformed body has two bytes where a four-byte txid
  // belongs. The last two cases are well-formed frames that come at the wrong moment or from the
  // wrong side.
  const std::vector<Case> cases = {
      {"oversized frame first", false, Le32(kMaxFrameSize + 1)},
      {"oversized frame in a conversation", true, Le32(0x7FFFFFFF) + "xxxx"},
      {"malformed frame", true, Le32(3) + std::string("\x03\x00\x00", 3)},
      {"transaction before the topic", false, EncodeFrame(poke)},
      {"reply sent to a server", true, Le32(2) + "\x02\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    RawPeer peer(ddeDir() / "kttest");
    ASSERT_TRUE(peer.Connected());
    if (c.inConversation) {
      peer.Send(Hello("Games"));
      // The bad frame has to fall into an open conversation, or no xtypDisconnect would be due.
      ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypConnectConfirm).empty(); }));
    }
    peer.Send(c.frame);
    EXPECT_TRUE(WaitFor([&] { return !peer.Connected(); }, 3000)) << "dropped";
    // Gives callbacks that should not come, such as a poke or a second disconnect, time to show
    // before the counts.
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(CallsOf(xtypPoke).size(), 0u);
    // The program hears that its conversation ended.
    EXPECT_EQ(CallsOf(xtypDisconnect).size(), c.inConversation ? 1u : 0u);
  }
}

TEST_F(DdeInstanceTest, CallbacksRunOneAtATime) {
  Serve();
  // The number of callbacks running now; deepest keeps the highest value seen, and 2 would mean
  // that one was let in during another.
  int depth = 0;
  int deepest = 0;
  std::vector<std::string> order;
  handler = [&](const DdeCall& c) -> std::uint32_t {
    ++depth;
    deepest = std::max(deepest, depth);
    // Noted on entry, so the list shows the order in which callbacks began. Pokes are told apart
    // by their data, the others by type.
    order.push_back(c.type == xtypPoke ? c.bytes : std::to_string(c.type));
    // A callback that runs the event loop does not let the next one in.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    WaitFor([] { return false; }, 30);
    --depth;
    return c.type == xtypConnect ? 1u : ddeFAck;
  };
  RawPeer peer(ddeDir() / "kttest");
  ASSERT_TRUE(peer.Connected());
  // The connect and three pokes go out in one write, so later frames can already be waiting while
  // the first callback runs the event loop.
  std::string burst = EncodeFrame(Hello("Games"));
  for (int i = 1; i <= 3; ++i) {
    Message poke;
    poke.type = MessageType::Poke;
    poke.txid = static_cast<std::uint32_t>(i);
    poke.item = "Item";
    poke.data = "p" + std::to_string(i);
    burst += EncodeFrame(poke);
  }
  peer.Send(burst);
  ASSERT_TRUE(WaitFor([&] { return order.size() == 5; }));
  EXPECT_EQ(deepest, 1);
  const std::vector<std::string> expected = {std::to_string(xtypConnect),
                                             std::to_string(xtypConnectConfirm), "p1", "p2", "p3"};
  EXPECT_EQ(order, expected);
  // Every poke was answered, in order.
  ASSERT_TRUE(WaitFor([&] { return peer.received_.size() >= 7 + 3 * 10; }));
  FrameReader reader;
  reader.Append(std::string_view(peer.received_.constData(), peer.received_.size()));
  Message m;
  ASSERT_EQ(reader.Next(m), FrameReader::Result::Ready);
  EXPECT_EQ(m.type, MessageType::ConnectAck);
  // The txid ties an answer to its poke: 1, 2 and 3 must come back in that order.
  for (std::uint32_t i = 1; i <= 3; ++i) {
    ASSERT_EQ(reader.Next(m), FrameReader::Result::Ready);
    EXPECT_EQ(m.type, MessageType::AckReply);
    EXPECT_EQ(m.txid, i);
    EXPECT_EQ(m.flags, ddeFAck);
  }
}

// A server that accepts every conversation and answers a request only when
// the next one arrives, so every request times out.
class SlowServer {
 public:
  // The file must carry the lowercase form of the service name, as that is where a client looks:
  // "KtSlow" leads to "ktslow".
  explicit SlowServer(const std::filesystem::path& path) {
    server_.listen(QString::fromStdString(path.string()));
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      socket_ = server_.nextPendingConnection();
      QObject::connect(socket_, &QLocalSocket::readyRead, [this] { OnRead(); });
    });
  }
  int requests = 0;

 private:
  void OnRead() {
    reader_.Append(socket_->readAll().toStdString());
    Message m;
    // One read may hold several frames or part of one; the rest stays in reader_ for the next
    // call.
    while (reader_.Next(m) == FrameReader::Result::Ready) {
      Message reply;
      if (m.type == MessageType::Connect) {
        reply.type = MessageType::ConnectAck;
        reply.yes = true;
      } else if (m.type == MessageType::Request) {
        ++requests;
        // 0 stands for no earlier request. The first one is noted and left without an answer.
        if (lastTxid_ == 0) {
          lastTxid_ = m.txid;
          continue;
        }
        reply.type = MessageType::DataReply;  // the answer to the one before
        // The exchange returns the older id and stores the new one: with requests 1 and 2, the
        // arrival of 2 sends the answer to 1 and leaves 2 open.
        reply.txid = std::exchange(lastTxid_, m.txid);
        reply.yes = true;
        reply.data = "late";
      } else {
        // Pokes end here without an answer, so the client's poke has to time out.
        continue;
      }
      const std::string f = EncodeFrame(reply);
      socket_->write(f.data(), static_cast<qint64>(f.size()));
    }
  }
  QLocalServer server_;
  QLocalSocket* socket_ = nullptr;
  FrameReader reader_;
  std::uint32_t lastTxid_ = 0;
};

TEST_F(DdeInstanceTest, ClientTimesOutAndIgnoresLateAnswers) {
  Serve("Other");  // makes the directory
  // Listens after the directory has been made, as a socket file cannot be created without it.
  SlowServer slow(ddeDir() / "ktslow");
  const Hconv conv = inst_->Connect(H("KtSlow"), H("Games"));
  ASSERT_NE(conv, 0u);
  // The first round gets no answer at all. In the second the answer to the first arrives; a client
  // that did not compare the txid would take "late" as its data and not return 0.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(inst_->Request(conv, H("RqAuthorizeGame"), cfOwnerDisplay, 200), 0u);
    EXPECT_EQ(inst_->GetLastError(), errDataAckTimeout);
    // The wait was set to 200 ms; 10 ms are allowed for a coarse timer, and the upper bound
    // catches a wait that goes on far too long.
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_LT(t.elapsed(), 2000);
  }
  EXPECT_EQ(slow.requests, 2);
  // A poke without an answer has an error code of its own, apart from the one for requests.
  EXPECT_FALSE(inst_->Poke(conv, H("PkUpdateScore"), cfOwnerDisplay, std::string_view("x"), 150));
  EXPECT_EQ(inst_->GetLastError(), errPokeAckTimeout);
}

}  // namespace
}  // namespace kt::dde
