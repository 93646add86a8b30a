/*
 * Gives a test one DDE instance and a log of what its callback saw. SetUp starts the instance with
 * flags 0, and a test may call Start again with others. The callback copies its arguments, texts
 * and bytes into calls before handler chooses the answer, so tests can check the log afterwards.
 * RawPeer and Hello work below the instance, writing encoded frames straight to a service's
 * socket.
 */
#pragma once
// Shared pieces of the DDE tests: an instance whose callback records every
// call and answers through a handler, in a fresh DDE directory.

#include <QLocalSocket>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dde/dde_frame.h"
#include "platform/dde/dde_instance.h"
#include "tests/support/dde_dir_test.h"

namespace kt::test {

// One callback call as seen by the program.
struct DdeCall {
  std::uint16_t type = 0;
  std::uint16_t format = 0;
  dde::Hconv conv = 0;
  dde::Hsz hsz1 = 0;
  dde::Hsz hsz2 = 0;
  dde::Hdata data = 0;
  std::uint32_t data2 = 0;
  // Copied while the callback runs, so a test can read them later without asking the instance
  // about the handles.
  std::string text1;  // texts of hsz1 and hsz2
  std::string text2;
  std::string bytes;  // the data handle's bytes
};

// A raw socket speaking to a registered service.
class RawPeer {
 public:
  explicit RawPeer(const std::filesystem::path& path) {
    socket_.connectToServer(QString::fromStdString(path.string()));
    socket_.waitForConnected(2000);
    QObject::connect(&socket_, &QLocalSocket::readyRead, [this] { received_ += socket_.readAll(); });
  }
  void Send(const std::string& bytes) {
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_.flush();
  }
  void Send(const dde::Message& m) { Send(dde::EncodeFrame(m)); }
  bool Connected() const { return socket_.state() == QLocalSocket::ConnectedState; }
  // Filled whenever the socket signals readyRead. Declared before socket_, so it is destroyed
  // after it and outlives the slot that appends to it.
  QByteArray received_;

 private:
  QLocalSocket socket_;
};

// The connect message for `topic` of service "KtTest".
inline dde::Message Hello(const std::string& topic) {
  dde::Message m;
  m.type = dde::MessageType::Connect;
  m.service = "KtTest";
  m.topic = topic;
  return m;
}

// Lowest byte first, whatever the host's byte order: 0x01020304 gives the bytes 04 03 02 01.
inline std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

class DdeTest : public DdeDirTest {
 protected:
  void SetUp() override {
    DdeDirTest::SetUp();
    Start(0);
  }
  void TearDown() override {
    inst_.reset();
    DdeDirTest::TearDown();
  }

  void Start(std::uint32_t flags) {
    // The old instance ends before the new one starts. The log and the handler are kept, so calls
    // of both runs stand in one list.
    inst_.reset();
    std::uint16_t error = 0;
    inst_ = dde::Instance::Initialize(
        [this](std::uint16_t type, std::uint16_t format, dde::Hconv conv, dde::Hsz hsz1,
               dde::Hsz hsz2, dde::Hdata data, std::uint32_t, std::uint32_t data2) {
          DdeCall c{type, format, conv, hsz1, hsz2, data, data2,
                    inst_->QueryString(hsz1), inst_->QueryString(hsz2), {}};
          if (data) {
            // With a null buffer GetData tells the size; the second call fills the string made to
            // that size.
            c.bytes.resize(inst_->GetData(data, nullptr, 0, 0));
            inst_->GetData(data, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), 0);
          }
          calls.push_back(c);
          if (handler) return handler(c);
          // Without a handler connections are accepted and other calls are answered with 0.
          return type == dde::xtypConnect ? 1u : 0u;
        },
        flags, &error);
    ASSERT_TRUE(inst_) << "error " << error;
  }

  dde::Hsz H(const std::string& text) { return inst_->CreateStringHandle(text); }
  std::string Bytes(dde::Hdata h) {
    std::string out(inst_->GetData(h, nullptr, 0, 0), '\0');
    inst_->GetData(h, out.data(), static_cast<std::uint32_t>(out.size()), 0);
    return out;
  }
  // Registers `service`.
  void Serve(const std::string& service = "KtTest") {
    ASSERT_TRUE(inst_->NameService(H(service), dde::dnsRegister)) << inst_->GetLastError();
  }
  std::vector<DdeCall> CallsOf(std::uint16_t type) const {
    std::vector<DdeCall> out;
    for (const DdeCall& c : calls)
      if (c.type == type) out.push_back(c);
    return out;
  }

  std::unique_ptr<dde::Instance> inst_;
  std::vector<DdeCall> calls;
  std::function<std::uint32_t(const DdeCall&)> handler;
};

}  // namespace kt::test
