// Conversations with a second process: this test program started again with
// KT_DDE_CHILD naming its role.

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dde/dde_instance.h"
#include "tests/dde/dde_test_util.h"

namespace kt::dde {
namespace {

using test::DdeCall;
using test::WaitFor;

// Runs conversations between this process and a second copy of the same binary. The fixture starts
// the copy with a filter that selects a single test, and KT_DDE_CHILD makes that test act as
// server or client and leave through _exit, so its exit code names the step that failed. Both
// sides are given one DDE directory through KT_DDE_DIR. The server role prints a marker once it is
// registered, and the parent waits for it before connecting; for the client role the parent
// registers its own service first.
constexpr char kReady[] = "KT_DDE_CHILD_READY";

// Serves "KtChild": topic "Games", requests "Pid" (its process id) and
// "SameInstance" (the flag its connect callback saw). Runs until killed.
int RunChildServer() {
  std::unique_ptr<Instance> inst;
  Hsz games = 0;
  // Starts as 9 so that the "0" the parent expects can only come from a connect callback that
  // stored it.
  std::uint32_t same = 9;
  inst = Instance::Initialize(
      [&](std::uint16_t type, std::uint16_t, Hconv, Hsz hsz1, Hsz hsz2, Hdata, std::uint32_t,
          std::uint32_t data2) -> std::uint32_t {
        if (type == xtypConnect) {
          same = data2;
          return hsz1 == games;
        }
        if (type != xtypRequest) return 0;
        const std::string item = inst->QueryString(hsz2);
        const std::string answer = item == "Pid" ? std::to_string(::getpid()) : std::to_string(same);
        return inst->CreateDataHandle(answer, hsz2, cfOwnerDisplay);
      },
      0);
  if (!inst) return 2;
  // Set before the service is registered: the callback compares topics with this handle, and a
  // client could connect as soon as the name is known.
  games = inst->CreateStringHandle("Games");
  if (!inst->NameService(inst->CreateStringHandle("KtChild"), dnsRegister)) return 3;
  std::printf("\n%s\n", kReady);
  // Stdout is a pipe here and so fully buffered; without the flush the marker would stay in this
  // process and the parent would wait in vain.
  std::fflush(stdout);
  // The condition never holds, so this keeps the process serving until it is killed or the limit
  // runs out, which bounds the life of a forgotten child.
  WaitFor([] { return false; }, 60000);
  return 4;
}

// Connects to "KtParent", pokes "Hello", asks "Ping" and ends at once,
// without closing anything: to the server it is a peer that died.
int RunChildClient() {
  auto inst = Instance::Initialize(nullptr, appcmdClientOnly);
  if (!inst) return 2;
  const Hconv conv =
      inst->Connect(inst->CreateStringHandle("KtParent"), inst->CreateStringHandle("Games"));
  if (!conv) return 3;
  if (!inst->Poke(conv, inst->CreateStringHandle("Hello"), cfOwnerDisplay,
                  std::string_view("from the child"), 5000))
    return 4;
  const Hdata h = inst->Request(conv, inst->CreateStringHandle("Ping"), cfOwnerDisplay, 5000);
  char buf[8] = {};
  if (!h || inst->GetData(h, buf, sizeof buf, 0) != 4 || std::string(buf, 4) != "pong") return 5;
  // _exit skips the stdio buffers and inst's destructor. The first is made up for here; the second
  // is what leaves the conversation open.
  std::fflush(nullptr);
  ::_exit(0);
}

// In an ordinary run the variable is missing and the test is skipped. With a role set it never
// returns to the test framework, and an unknown role exits with 1.
TEST(DdeChild, Run) {
  const char* role = std::getenv("KT_DDE_CHILD");
  if (!role) GTEST_SKIP() << "runs only as the second process of another test";
  const std::string r = role;
  ::_exit(r == "server" ? RunChildServer() : r == "client" ? RunChildClient() : 1);
}

class DdeProcessTest : public test::DdeTest {
 protected:
  // The child is killed before the base class ends the parent's instance, so a test that failed
  // halfway leaves no second process behind.
  void TearDown() override {
    if (child_.state() != QProcess::NotRunning) {
      child_.kill();
      child_.waitForFinished(5000);
    }
    test::DdeTest::TearDown();
  }
  void StartChild(const char* role) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KT_DDE_CHILD", role);
    env.insert("KT_DDE_DIR", QString::fromStdString(ddeDir().string()));
    child_.setProcessEnvironment(env);
    child_.setProcessChannelMode(QProcess::SeparateChannels);
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    child_.start(QString::fromStdString(self.string()), {"--gtest_filter=DdeChild.Run"});
    // A fatal failure here returns from StartChild only; the calling test goes on and fails at its
    // next wait.
    ASSERT_TRUE(child_.waitForStarted(5000));
  }
  QProcess child_;
};

TEST_F(DdeProcessTest, ServerInAnotherProcessAndItsDeath) {
  StartChild("server");
  QByteArray out;
  ASSERT_TRUE(WaitFor([&] {
    // Collected over the polls, because the marker may arrive in pieces.
    out += child_.readAllStandardOutput();
    return out.contains(kReady);
  }, 10000)) << out.toStdString();

  // The name differs from the child's "KtChild" only in case, so the refusal also shows that
  // service names are matched without regard to case.
  EXPECT_FALSE(inst_->NameService(H("KTCHILD"), dnsRegister)) << "served by a live program";
  EXPECT_EQ(inst_->GetLastError(), errDllUsage);

  const Hconv conv = inst_->Connect(H("KtChild"), H("games"));
  ASSERT_NE(conv, 0u) << inst_->GetLastError();
  EXPECT_EQ(Bytes(inst_->Request(conv, H("Pid"), cfOwnerDisplay, 5000)),
            std::to_string(child_.processId()));
  EXPECT_EQ(Bytes(inst_->Request(conv, H("SameInstance"), cfOwnerDisplay, 5000)), "0");

  child_.kill();
  // The killed server cannot say goodbye: the disconnect callback has to come from this side
  // noticing the loss.
  ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypDisconnect).empty(); }));
  EXPECT_EQ(CallsOf(xtypDisconnect)[0].conv, conv);
  EXPECT_EQ(inst_->Request(conv, H("Pid"), cfOwnerDisplay, 1000), 0u);
  EXPECT_EQ(inst_->GetLastError(), errNoConvEstablished);

  // The dead server's socket file is taken over.
  WaitFor([&] { return child_.state() == QProcess::NotRunning; });
  EXPECT_TRUE(inst_->NameService(H("KtChild"), dnsRegister)) << inst_->GetLastError();
}

TEST_F(DdeProcessTest, ClientInAnotherProcessThatDies) {
  // Registered before the child is started, since the child tries to connect once and exits with 3
  // if nobody answers.
  Serve("KtParent");
  const Hsz games = H("Games");
  handler = [&](const DdeCall& c) -> std::uint32_t {
    switch (c.type) {
      case xtypConnect: return c.hsz1 == games;
      case xtypPoke: return ddeFAck;
      case xtypRequest: return inst_->CreateDataHandle("pong", c.hsz2, cfOwnerDisplay);
      default: return 0;
    }
  };
  StartChild("client");
  ASSERT_TRUE(WaitFor([&] { return !CallsOf(xtypDisconnect).empty(); }, 10000));
  ASSERT_TRUE(WaitFor([&] { return child_.state() == QProcess::NotRunning; }));
  EXPECT_EQ(child_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child_.exitCode(), 0) << child_.readAllStandardOutput().toStdString();

  std::vector<std::uint16_t> types;
  for (const DdeCall& c : calls) types.push_back(c.type);
  // The indexes used below rest on this order: calls[1] is the confirmation, whose conversation
  // handle the poke and the disconnect must repeat.
  const std::vector<std::uint16_t> expected = {xtypConnect, xtypConnectConfirm, xtypPoke, xtypRequest,
                                               xtypDisconnect};
  EXPECT_EQ(types, expected);
  EXPECT_EQ(calls[0].data2, 0u) << "another instance";
  EXPECT_EQ(calls[2].bytes, "from the child");
  EXPECT_EQ(calls[2].conv, calls[1].conv);
  EXPECT_EQ(calls[4].conv, calls[1].conv);
}

}  // namespace
}  // namespace kt::dde
