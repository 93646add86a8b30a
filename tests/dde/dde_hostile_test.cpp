// Clients of the same user that try to take a service down: too many
// connections, a program out of file descriptors, frames begun and never sent.

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dde/dde_frame.h"
#include "platform/dde/dde_limits.h"
#include "tests/dde/dde_test_util.h"

namespace kt::dde {
namespace {

using test::Hello;
using test::Le32;
using test::RawPeer;
using test::WaitFor;

class DdeHostileTest : public test::DdeTest {
 protected:
  void SetUp() override {
    saved_ = Limits();
    test::DdeTest::SetUp();
    Serve();
  }
  void TearDown() override {
    Limits() = saved_;
    test::DdeTest::TearDown();
  }
  std::filesystem::path Socket() const { return ddeDir() / "kttest"; }
  // A peer that has named its topic and been confirmed.
  std::unique_ptr<RawPeer> Converse() {
    const std::size_t confirmed = CallsOf(xtypConnectConfirm).size();
    auto peer = std::make_unique<RawPeer>(Socket());
    peer->Send(Hello("Games"));
    EXPECT_TRUE(WaitFor([&] { return CallsOf(xtypConnectConfirm).size() > confirmed; }));
    return peer;
  }

  ServerLimits saved_;
};

TEST_F(DdeHostileTest, ConnectionsBeyondTheLimitAreRefusedAtOnce) {
  Limits().maxConnections = 4;
  std::vector<std::unique_ptr<RawPeer>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawPeer>(Socket()));
  WaitFor([] { return false; }, 50);
  RawPeer excess(Socket());
  EXPECT_TRUE(WaitFor([&] { return !excess.Connected(); }, 1000)) << "refused long before the hello times out";
  for (const auto& peer : held) EXPECT_TRUE(peer->Connected());

  // The held connections still converse; one gone makes room for another.
  held[0]->Send(Hello("Games"));
  EXPECT_TRUE(WaitFor([&] { return CallsOf(xtypConnectConfirm).size() == 1; }));
  held.pop_back();
  WaitFor([] { return false; }, 50);
  auto next = Converse();
  EXPECT_TRUE(next->Connected());
  EXPECT_EQ(CallsOf(xtypConnectConfirm).size(), 2u);
}

TEST_F(DdeHostileTest, ServiceKeepsListeningWhenOutOfFileDescriptors) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 512);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  // A client socket made first; then every descriptor is taken, so the
  // server has none for the connection.
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(client, 0);
  std::vector<int> filler;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(fd);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
  const bool connected = ::connect(client, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  // The server refuses it at once: the client reads the end of the stream.
  // (No objects are made meanwhile: the sanitizers' checks need descriptors.)
  bool refused = false;
  for (int i = 0; i < 100 && !refused; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    pollfd p{client, POLLIN, 0};
    char byte;
    refused = ::poll(&p, 1, 10) == 1 && ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
  }
  for (int fd : filler) ::close(fd);
  ::close(client);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(connected);
  EXPECT_TRUE(refused);

  EXPECT_TRUE(std::filesystem::exists(Socket()));
  auto peer = Converse();
  EXPECT_TRUE(peer->Connected());
}

TEST_F(DdeHostileTest, FrameBegunAndNotFinishedDropsThePeer) {
  Limits().frameTimeoutMs = 300;
  struct Case {
    const char* name;
    std::string bytes;  // sent after the conversation is open
  };
  const std::vector<Case> cases = {
      {"8 MiB announced, 1,001 bytes sent", Le32(kMaxFrameSize) + std::string(1001, 'x')},
      {"only half the length", std::string("\x10\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t ended = CallsOf(xtypDisconnect).size();
    auto peer = Converse();
    peer->Send(c.bytes);
    EXPECT_TRUE(WaitFor([&] { return !peer->Connected(); }, 3000));
    EXPECT_EQ(CallsOf(xtypDisconnect).size(), ended + 1);
  }
}

TEST_F(DdeHostileTest, FrameSentInPiecesWithinTheTimeIsTaken) {
  Limits().frameTimeoutMs = 600;
  handler = [](const test::DdeCall& c) -> std::uint32_t {
    return c.type == xtypConnect ? 1u : c.type == xtypPoke ? ddeFAck : 0u;
  };
  auto peer = Converse();
  Message poke;
  poke.type = MessageType::Poke;
  poke.txid = 1;
  poke.item = "PkUpdateScore";
  poke.data = std::string(100000, 'p');
  const std::string frame = EncodeFrame(poke);
  const std::size_t third = frame.size() / 3;
  for (int i = 0; i < 3; ++i) {
    peer->Send(frame.substr(i * third, i == 2 ? std::string::npos : third));
    WaitFor([] { return false; }, 150);
  }
  EXPECT_TRUE(WaitFor([&] { return CallsOf(xtypPoke).size() == 1; }));
  // A second frame gets its own time.
  poke.txid = 2;
  const std::string second = EncodeFrame(poke);
  peer->Send(second.substr(0, 10));
  WaitFor([] { return false; }, 400);
  peer->Send(second.substr(10));
  EXPECT_TRUE(WaitFor([&] { return CallsOf(xtypPoke).size() == 2; }));
  EXPECT_TRUE(peer->Connected());
}

}  // namespace
}  // namespace kt::dde
