#pragma once
// The messages that two DDE instances exchange over a local socket, and the
// framing that carries them. Byte layouts are in dde_frame.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kt::dde {

// Largest frame body accepted. A peer that announces more is dropped.
inline constexpr std::uint32_t kMaxFrameSize = 8u << 20;
// Largest data a request answer or a poke can carry.
inline constexpr std::uint32_t kMaxDataSize = kMaxFrameSize - 512;
// Longest text of a string handle.
inline constexpr std::size_t kMaxNameLength = 255;

inline constexpr std::uint16_t kProtocolVersion = 1;

enum class MessageType : std::uint8_t {
  Connect = 1,     // client to server: open a conversation on a topic
  ConnectAck = 2,  // server to client: accepted or refused
  Request = 3,     // client to server
  Poke = 4,        // client to server
  DataReply = 5,   // server to client: answer of a request
  AckReply = 6,    // server to client: answer of a poke
};

struct Message {
  MessageType type = MessageType::Connect;
  std::uint32_t txid = 0;      // Request, Poke and their replies
  std::uint16_t format = 0;    // Request, Poke, DataReply
  std::uint16_t flags = 0;     // AckReply
  bool yes = false;            // ConnectAck: accepted; DataReply: has data
  std::uint16_t version = kProtocolVersion;  // Connect
  std::uint32_t instance = 0;  // Connect: the client's instance id
  std::string service;         // Connect
  std::string topic;           // Connect
  std::string item;            // Request, Poke
  std::string data;            // Poke, DataReply

  bool operator==(const Message&) const = default;
};

// The whole frame (length and body).
// REQUIRES: texts of at most kMaxNameLength bytes, data of at most kMaxDataSize.
std::string EncodeFrame(const Message& m);

// Cuts a byte stream into messages.
class FrameReader {
 public:
  enum class Result {
    NeedMore,   // no complete frame yet
    Ready,      // a message was taken
    Oversized,  // a frame longer than kMaxFrameSize was announced
    Malformed,  // a frame whose body is not a message
  };

  void Append(std::string_view bytes) { buffer_.append(bytes); }
  // After Oversized or Malformed the reader stays failed.
  Result Next(Message& out);
  std::size_t Buffered() const { return buffer_.size() - start_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool failed_ = false;
  Result failure_ = Result::NeedMore;
};

// Decodes one frame body; false when it is not a well-formed message.
bool DecodeBody(std::string_view body, Message& out);

}  // namespace kt::dde
