// The window base against a real client in a second process
// (tests/league/dde_script_client.h).

#include "league/dde_window.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "league/dde_stream.h"
#include "platform/dde/dde_instance.h"
#include "tests/league/dde_script_client.h"
#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

using test::FromHex;
using test::ToHex;
using test::WaitFor;

constexpr char kService[] = "KtLeagueTest";

// A server window that records its conversation notices and lets the tests
// reach the transactions directly.
class TestWindow : public TDDEWindow {
 public:
  using TDDEWindow::TDDEWindow;
  using TDDEWindow::AcceptConnect;
  using TDDEWindow::HandlePoke;
  using TDDEWindow::HandleRequest;

  // Records the handle instead of the pointer, since the tests compare it after the conversation
  // object is gone. Kind 0 is a conversation that began, 1 one that ended.
  void ConversationChanged(int kind, TDDEConversation* conversation) override {
    changes.emplace_back(kind, conversation->Handle());
    countsSeen.push_back(ConversationCount());
    // Called last, so that a hook already finds its own notice in `changes`.
    if (onChange) onChange(kind, conversation);
  }

  std::vector<std::pair<int, dde::Hconv>> changes;
  std::vector<int> countsSeen;
  std::function<void(int, TDDEConversation*)> onChange;
};

// Data that counts its disposals.
struct Tracked : TObject {
  explicit Tracked(int* disposed) : disposed(disposed) {}
  // Counts in the destructor, so it also sees objects on the stack. The counter must outlive the
  // object.
  ~Tracked() override { ++*disposed; }
  int* disposed;
};

class DdeWindowTest : public test::DdeDirTest {
 protected:
  void SetUp() override {
    // The base class sets KT_DDE_DIR, which must be in place before StartDDE.
    test::DdeDirTest::SetUp();
    window_ = std::make_unique<TestWindow>(nullptr, "CORVA");
    window_->StartDDE(TDDEWindow::ddeServer, kService);
    ASSERT_EQ(window_->GetState(), TDDEWindow::dsReady) << window_->LastError();
  }
  void TearDown() override {
    // The client goes first so that no process still talks to the window while it is destroyed,
    // and the window goes before its directory is removed.
    client_.Kill();
    window_.reset();
    test::DdeDirTest::TearDown();
  }

  // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails on
  // its answers.
  void StartClient(const std::vector<std::string>& script) {
    ASSERT_TRUE(client_.Start(script, ddeDir().string()));
  }
  std::vector<std::string> Answers() { return client_.Answers(); }
  bool WaitForAnswers(std::size_t count) { return client_.WaitForAnswers(count); }
  std::vector<std::string> Finish() { return client_.Finish(); }
  // Equal texts give equal handles, so a test can compare the result directly with
  // ServiceHandle().
  dde::Hsz H(const std::string& text) { return window_->DDEInstance()->CreateStringHandle(text); }

  std::unique_ptr<TestWindow> window_;
  test::TScriptClient client_;
};

TEST_F(DdeWindowTest, OneDdeWindowPerProgram) {
  // The fixture's window already holds the program's one place for DDE. The second object can be
  // constructed, but it reports InitFailed, and both Create and StartDDE leave it without an
  // instance.
  TDDEWindow second(nullptr, "second");
  EXPECT_TRUE(second.InitFailed());
  EXPECT_FALSE(second.Create());
  second.StartDDE(TDDEWindow::ddeServer, "KtOther");
  EXPECT_EQ(second.GetState(), TDDEWindow::dsOff);
  EXPECT_EQ(second.DDEInstance(), nullptr);

  // Starting again while ready changes nothing.
  dde::Instance* inst = window_->DDEInstance();
  // The new service name is ignored as well: the instance and the registered service both stay as
  // they were.
  window_->StartDDE(TDDEWindow::ddeServer, "KtOther");
  EXPECT_EQ(window_->DDEInstance(), inst);
  EXPECT_EQ(window_->ServiceHandle(), H(kService));

  // CanClose does more than answer: it stops DDE and gives up the program's place. That is why
  // `third` can be set up below while the window_ object still exists.
  EXPECT_TRUE(window_->CanClose());
  EXPECT_EQ(window_->GetState(), TDDEWindow::dsOff) << "closing stops DDE";
  EXPECT_EQ(dde::Instance::Current(), nullptr);
  TDDEWindow third(nullptr, "third");
  EXPECT_FALSE(third.InitFailed());
}

TEST_F(DdeWindowTest, ItemsAndTopics) {
  const dde::Hsz system = H("SYSTEM");
  EXPECT_TRUE(window_->TopicRegistered(system)) << "registered with the service";
  // The system topic has an entry whose item handle is 0. An ordinary topic such as Games gets no
  // such entry, as checked below.
  EXPECT_NE(window_->FindItem(system, 0), nullptr);

  // An entry needs no handlers. Adding it is enough to make its topic known, and lookups ignore
  // case.
  TDDEItem* games = window_->AddItem("Games", "RqListAuto", nullptr, nullptr, false);
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(window_->FindItem(H("games"), H("rqlistauto")), games);
  EXPECT_TRUE(window_->TopicRegistered(H("Games")));
  EXPECT_FALSE(window_->TopicRegistered(H("UnscheduledGame")));
  EXPECT_EQ(window_->FindItem(H("Games"), 0), nullptr) << "the topic alone has no entry";

  EXPECT_EQ(window_->AddItem("", "RqListAuto", nullptr, nullptr, false), nullptr);
  EXPECT_EQ(window_->AddItem("GAMES", "RQLISTAUTO", nullptr, nullptr, false), nullptr)
      << "registered already";
  // The refused duplicate must not replace or remove the first entry.
  EXPECT_EQ(window_->FindItem(H("Games"), H("RqListAuto")), games);
  EXPECT_EQ(window_->GetState(), TDDEWindow::dsReady);

  window_->StopDDE();
  // Once DDE is stopped nothing can be registered, even under a topic that was known before.
  EXPECT_EQ(window_->AddItem("Games", "RqListManual", nullptr, nullptr, false), nullptr);
  EXPECT_EQ(window_->ConversationCount(), 0);
}

TEST_F(DdeWindowTest, ClientOnlyModeServesNothing) {
  // The fixture's window must go first, or the client window would fail as the second one in the
  // program.
  window_.reset();
  TDDEWindow client(nullptr, "client");
  client.StartDDE(TDDEWindow::ddeClientOnly, kService);
  EXPECT_EQ(client.GetState(), TDDEWindow::dsReady);
  EXPECT_EQ(client.ServiceHandle(), 0u);
  // In client-only mode this call does nothing: no service handle appears and the state stays
  // dsReady.
  client.RegisterService(kService);
  EXPECT_EQ(client.ServiceHandle(), 0u);
  EXPECT_EQ(client.GetState(), TDDEWindow::dsReady);
}

TEST_F(DdeWindowTest, AcceptRules) {
  window_->AddItem("Games", "RqListAuto", nullptr, nullptr, false);
  // Arguments for AcceptConnect and its expected answer. The topic must have an entry, the service
  // must be named and be the window's own, and the caller must be another instance.
  struct Case {
    const char* name;
    dde::Hsz topic;
    dde::Hsz service;
    bool sameInstance;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"Games", H("Games"), H(kService), false, true},
      {"System", H("System"), H(kService), false, true},
      {"a topic without entries", H("UnscheduledGame"), H(kService), false, false},
      {"no service name", H("Games"), 0, false, false},
      {"another service", H("Games"), H("KTPennwick"), false, false},
      {"this very instance", H("Games"), H(kService), true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_->AcceptConnect(c.topic, c.service, c.sameInstance), c.accepted) << c.name;

  // The program's own instance is refused through the layer too.
  EXPECT_EQ(window_->DDEInstance()->Connect(H(kService), H("Games")), 0u);
  // Neither the direct calls to AcceptConnect nor the refused Connect may leave a conversation
  // behind.
  EXPECT_EQ(window_->ConversationCount(), 0);
}

TEST_F(DdeWindowTest, ConnectionsFromAnotherProgram) {
  window_->AddItem("Games", "RqListAuto", nullptr, nullptr, false);
  StartClient({
      std::string("connect ") + kService + " Games",
      std::string("connect ") + kService + " system",
      std::string("connect ") + kService + " UnscheduledGame",
      "connect KtNobody Games",
  });
  // The lower-case "system" matches too. The third is refused by this server for its topic, the
  // fourth because nobody serves KtNobody.
  EXPECT_EQ(Finish(), (std::vector<std::string>{"connect 1", "connect 2", "connect refused",
                                                 "connect refused"}));
}

TEST_F(DdeWindowTest, ServesRequestsAndPokes) {
  // The handlers run in this process while the client's script is under way and report through
  // these locals, which live until the test ends.
  dde::Hconv seenBy = 0;
  TDDEWindow* seenWindow = nullptr;
  window_->AddItem(
      "Games", "RqList",
      [&](TDDEConversation* conv, TDDEItem& item, TDDEStream& s, TDDEWindow& w) {
        seenBy = conv ? conv->Handle() : 0;
        seenWindow = &w;
        s.WriteText("XZServer : " + w.DDEInstance()->QueryString(item.Item()));
        s.WriteU16(0);
      },
      nullptr, false);
  dde::Hdata refusedHandle = 0;
  window_->AddItem(
      "Games", "RqRefused",
      [&](TDDEConversation*, TDDEItem&, TDDEStream& s, TDDEWindow&) {
        s.WriteU16(1);
        // Kept to check later that the data written before the error was freed and not sent.
        refusedHandle = s.Handle();
        s.Error(stPutError, 0);
      },
      nullptr, false);
  std::string text;
  int word = 0;
  int statusPastEnd = 0;
  int infoPastEnd = -1;
  window_->AddItem("Games", "PkScore", nullptr,
                   [&](TDDEConversation*, TDDEItem&, TDDEStream& s, TDDEWindow&) {
                     // Reads the two values that were poked, then one byte too many, to record
                     // what a handler sees when it reads past the end of the client's data.
                     text = s.ReadText();
                     word = s.ReadU16();
                     s.ReadU8();
                     statusPastEnd = s.Status();
                     infoPastEnd = s.ErrorInfo();
                   },
                   false);
  window_->AddItem("Games", "PkIgnored", nullptr,
                   [](TDDEConversation*, TDDEItem&, TDDEStream&, TDDEWindow&) {}, false);

  TMemoryStream expected;
  // The client asks for "rqlist", but the handler's text comes from the entry's own item handle,
  // so it shows the registered spelling.
  expected.WriteText("XZServer : RqList");
  expected.WriteU16(0);
  TMemoryStream poked;
  poked.WriteText("final");
  poked.WriteU16(70);
  const std::string pokedHex = ToHex(poked.Data());

  // Each command works on the current conversation. After the second connect that is the System
  // one, so the same request and poke that worked under Games are refused.
  StartClient({
      std::string("connect ") + kService + " Games",
      "request rqlist",
      "request RqRefused",
      "request RqUnknown",
      "request PkScore",
      "poke PkScore " + pokedHex,
      "poke PkIgnored 00",
      "poke PkUnknown 00",
      "poke RqList 00",
      std::string("connect ") + kService + " System",
      "request RqList",
      "poke PkScore " + pokedHex,
      "disconnect 1",
      "disconnect 2",
  });
  const std::vector<std::string> answers = Finish();
  const std::vector<std::string> want = {
      "connect 1",
      "request " + ToHex(expected.Data()),
      "request none",  // the handler failed its stream
      "request none",  // no such item
      "request none",  // an item without a request handler
      "poke ack",
      "poke ack",      // acknowledged though the handler ignored the data
      "poke refused",  // no such item
      "poke refused",  // an item without a poke handler
      "connect 2",
      "request none",  // "System" serves nothing
      "poke refused",
      "disconnect 1",
      "disconnect 2",
  };
  EXPECT_EQ(answers, want);

  // Two connects and two disconnects make four notices. The client can finish before the server
  // has handled the last one, hence the wait.
  ASSERT_TRUE(WaitFor([&] { return window_->changes.size() == 4; }));
  EXPECT_EQ(seenBy, window_->changes[0].second) << "the client's conversation";
  EXPECT_EQ(seenWindow, window_.get());
  EXPECT_EQ(text, "final");
  EXPECT_EQ(word, 70);
  EXPECT_EQ(statusPastEnd, stReadError);
  EXPECT_EQ(infoPastEnd, 0);
  EXPECT_EQ(window_->DDEInstance()->DataFormat(refusedHandle), 0) << "a refused answer is freed";
  EXPECT_EQ(window_->GetState(), TDDEWindow::dsReady);
}

TEST_F(DdeWindowTest, PokeWhoseDataCannotBeMapped) {
  bool called = false;
  window_->AddItem("Games", "PkScore", nullptr,
                   [&](TDDEConversation*, TDDEItem&, TDDEStream&, TDDEWindow&) { called = true; },
                   false);
  // By the stream's rules handle 9999 gives a failed stream and handle 0 gives none. In both cases
  // the poke must be refused before the handler runs.
  EXPECT_EQ(window_->HandlePoke(0, H("Games"), H("PkScore"), 9999), dde::ddeFNotProcessed);
  EXPECT_EQ(window_->HandlePoke(0, H("Games"), H("PkScore"), 0), dde::ddeFNotProcessed);
  EXPECT_FALSE(called);
}

TEST_F(DdeWindowTest, ConversationsEndedByTheClient) {
  int disposed = 0;
  window_->AddItem("Games", "RqList", nullptr, nullptr, false);
  window_->onChange = [&](int kind, TDDEConversation* conv) {
    // Each conversation gets its own tracked data as it begins, so `disposed` counts the
    // conversations that were really destroyed.
    if (kind == 0) conv->SetData(std::make_unique<Tracked>(&disposed));
  };
  StartClient({
      std::string("connect ") + kService + " Games",
      std::string("connect ") + kService + " Games",
      "disconnect 1",
      "hold",
  });
  // Three answers for four commands, since "hold" gives none. It keeps the second conversation
  // open.
  ASSERT_TRUE(WaitForAnswers(3));
  // The client's answer does not prove that the server has seen the disconnect, so the notice is
  // awaited separately.
  ASSERT_TRUE(WaitFor([&] { return window_->changes.size() == 3; }));
  const dde::Hconv first = window_->changes[0].second;
  const dde::Hconv second = window_->changes[1].second;
  EXPECT_NE(first, second);
  EXPECT_EQ(window_->changes[2], std::make_pair(1, first));
  EXPECT_EQ(window_->ConversationCount(), 1);
  EXPECT_EQ(window_->ConversationOf(first), nullptr);
  ASSERT_NE(window_->ConversationOf(second), nullptr);
  EXPECT_NE(window_->ConversationOf(second)->Data(), nullptr);
  EXPECT_EQ(disposed, 1) << "the ended conversation's data";

  // A client that dies ends its conversations too.
  client_.Kill();
  // The killed client sent no disconnect; the server has to notice the loss by itself.
  ASSERT_TRUE(WaitFor([&] { return window_->ConversationCount() == 0; }));
  EXPECT_EQ(window_->changes.back(), std::make_pair(1, second));
  EXPECT_EQ(disposed, 2);
  // Each notice of an end comes after the conversation left the list.
  EXPECT_EQ(window_->countsSeen, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(DdeWindowTest, ConversationsEndedByTheServer) {
  int disposed = 0;
  window_->AddItem("Games", "RqList", nullptr, nullptr, false);
  window_->onChange = [&](int kind, TDDEConversation* conv) {
    if (kind == 0) conv->SetData(std::make_unique<Tracked>(&disposed));
  };
  StartClient({
      std::string("connect ") + kService + " Games",
      std::string("connect ") + kService + " Games",
      "waitend 1",
      "waitend 2",
  });
  // The longer limit leaves time for the client process to start.
  ASSERT_TRUE(WaitFor([&] { return window_->ConversationCount() == 2; }, 15000));
  const dde::Hconv first = window_->changes[0].second;

  // Unlike an end made by the client, this one gives its notice before the call returns, so the
  // checks need no wait.
  window_->Disconnect(window_->ConversationOf(first));
  EXPECT_EQ(window_->changes.back(), std::make_pair(1, first));
  EXPECT_EQ(window_->ConversationCount(), 1);
  EXPECT_EQ(disposed, 1);

  // Stopping closes the rest without notices.
  window_->StopDDE();
  // Two beginnings and the one Disconnect; StopDDE added none, although it closed a conversation
  // and freed its data.
  EXPECT_EQ(window_->changes.size(), 3u);
  EXPECT_EQ(window_->ConversationCount(), 0);
  EXPECT_EQ(disposed, 2);
  EXPECT_EQ(window_->GetState(), TDDEWindow::dsOff);
  EXPECT_EQ(dde::Instance::Current(), nullptr);
  // The client learns of both ends, whether they came from Disconnect or from StopDDE.
  EXPECT_EQ(Finish(), (std::vector<std::string>{"connect 1", "connect 2", "ended 1", "ended 2"}));
}

TEST(DdeConversation, DataOwnership) {
  // This test has no fixture, so it sets the DDE directory itself. Declared before the window, the
  // directory is also removed after it.
  test::TempDir tmp;
  setenv("KT_DDE_DIR", (tmp.path() / "dde").c_str(), 1);
  TDDEWindow window(nullptr, "CORVA");
  window.StartDDE(TDDEWindow::ddeServer, kService);
  dde::Instance* inst = window.DDEInstance();
  ASSERT_NE(inst, nullptr);
  const dde::Hsz topic = inst->CreateStringHandle("Games");
  int disposed = 0;
  {
    // A conversation object made by hand with an arbitrary handle; no client is connected.
    TDDEConversation conv(&window, 7, window.ServiceHandle(), topic);
    conv.SetData(std::make_unique<Tracked>(&disposed));
    conv.SetData(std::make_unique<Tracked>(&disposed));
    EXPECT_EQ(disposed, 1) << "replaced owned data is freed";
    // Lives on the stack, so the conversation must never free it. Taking it over still frees the
    // owned data set before, which brings the count to 2.
    Tracked outside(&disposed);
    conv.SetDataNotOwned(&outside);
    EXPECT_EQ(disposed, 2);
    EXPECT_EQ(conv.Data(), &outside);
    EXPECT_TRUE(conv.DataNotOwned());
    conv.SetDataNotOwned(nullptr);
    EXPECT_EQ(disposed, 2) << "data not owned is left alone";
    conv.SetData(std::make_unique<Tracked>(&disposed));
  }
  // Locals die in reverse order: `outside` raises the count to 3, then the conversation frees its
  // last data, making 4. By then it no longer points at `outside`.
  EXPECT_EQ(disposed, 4) << "owned data ends with the conversation (and `outside`)";
  // The conversation's own use of the topic handle ended with it.
  EXPECT_TRUE(inst->FreeStringHandle(topic));
  EXPECT_EQ(inst->QueryString(topic), "");
  window.StopDDE();
  unsetenv("KT_DDE_DIR");
}

TEST(DdeConversation, HandlesCompareHighWordSignedFirst) {
  // In the first pair the high words are -32768 and 32767 when read as signed. In the third they
  // are equal, and the low words compare as 1 < 65535. The last shows that the high word decides
  // before the low one.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> ascending = {
      {0x80000000u, 0x7FFF0000u},  // high word negative sorts first
      {0xFFFF0000u, 0x00000000u},
      {0x00010001u, 0x0001FFFFu},  // low word unsigned
      {0x0000FFFFu, 0x00010000u},
  };
  for (const auto& [a, b] : ascending) {
    EXPECT_LT(CompareDDEHandles(a, b), 0) << std::hex << a << " " << b;
    EXPECT_GT(CompareDDEHandles(b, a), 0) << std::hex << a << " " << b;
  }
  EXPECT_EQ(CompareDDEHandles(0x12345678u, 0x12345678u), 0);
}

}  // namespace
}  // namespace kt
