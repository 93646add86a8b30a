// Frames of the DDE link, all integers little-endian:
//   frame       length (u32, 1..kMaxFrameSize), then `length` bytes of body
//   body        type (u8), then by type:
//     1 Connect     version (u16), client instance id (u32), service (name), topic (name)
//     2 ConnectAck  accepted (u8, 0 or 1)
//     3 Request     txid (u32), format (u16), item (name)
//     4 Poke        txid (u32), format (u16), item (name), data (blob)
//     5 DataReply   txid (u32), has data (u8, 0 or 1), format (u16), data (blob)
//     6 AckReply    txid (u32), flags (u16)
//   name        length (u8), then that many bytes (Windows-1252)
//   blob        length (u32, at most kMaxDataSize), then that many bytes
// A body must end exactly where its last field ends.

#include "platform/dde/dde_frame.h"

namespace kt::dde {
namespace {

void PutU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutU16(std::string& out, std::uint16_t v) {
  PutU8(out, static_cast<std::uint8_t>(v));
  PutU8(out, static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) PutU8(out, static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutName(std::string& out, std::string_view s) {
  PutU8(out, static_cast<std::uint8_t>(s.size()));
  out.append(s);
}
void PutBlob(std::string& out, std::string_view s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out.append(s);
}

std::uint32_t LoadU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
  return v;
}

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == s_.size(); }
  std::uint8_t U8() {
    if (!Have(1)) return 0;
    return static_cast<std::uint8_t>(s_[pos_++]);
  }
  std::uint16_t U16() {
    std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::uint32_t U32() {
    if (!Have(4)) return 0;
    std::uint32_t v = LoadU32(s_.data() + pos_);
    pos_ += 4;
    return v;
  }
  bool Flag() {
    std::uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::string Bytes(std::size_t n) {
    if (!Have(n)) return {};
    std::string out(s_.substr(pos_, n));
    pos_ += n;
    return out;
  }
  std::string Name() { return Bytes(U8()); }
  std::string Blob() {
    std::uint32_t n = U32();
    if (n > kMaxDataSize) {
      ok_ = false;
      return {};
    }
    return Bytes(n);
  }

 private:
  bool Have(std::size_t n) {
    if (!ok_ || s_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::string_view s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string EncodeFrame(const Message& m) {
  std::string body;
  PutU8(body, static_cast<std::uint8_t>(m.type));
  switch (m.type) {
    case MessageType::Connect:
      PutU16(body, m.version);
      PutU32(body, m.instance);
      PutName(body, m.service);
      PutName(body, m.topic);
      break;
    case MessageType::ConnectAck:
      PutU8(body, m.yes ? 1 : 0);
      break;
    case MessageType::Request:
      PutU32(body, m.txid);
      PutU16(body, m.format);
      PutName(body, m.item);
      break;
    case MessageType::Poke:
      PutU32(body, m.txid);
      PutU16(body, m.format);
      PutName(body, m.item);
      PutBlob(body, m.data);
      break;
    case MessageType::DataReply:
      PutU32(body, m.txid);
      PutU8(body, m.yes ? 1 : 0);
      PutU16(body, m.format);
      PutBlob(body, m.data);
      break;
    case MessageType::AckReply:
      PutU32(body, m.txid);
      PutU16(body, m.flags);
      break;
  }
  std::string frame;
  frame.reserve(4 + body.size());
  PutU32(frame, static_cast<std::uint32_t>(body.size()));
  frame += body;
  return frame;
}

bool DecodeBody(std::string_view body, Message& out) {
  Cursor c(body);
  Message m;
  const std::uint8_t type = c.U8();
  switch (type) {
    case 1:
      m.type = MessageType::Connect;
      m.version = c.U16();
      m.instance = c.U32();
      m.service = c.Name();
      m.topic = c.Name();
      break;
    case 2:
      m.type = MessageType::ConnectAck;
      m.yes = c.Flag();
      break;
    case 3:
      m.type = MessageType::Request;
      m.txid = c.U32();
      m.format = c.U16();
      m.item = c.Name();
      break;
    case 4:
      m.type = MessageType::Poke;
      m.txid = c.U32();
      m.format = c.U16();
      m.item = c.Name();
      m.data = c.Blob();
      break;
    case 5:
      m.type = MessageType::DataReply;
      m.txid = c.U32();
      m.yes = c.Flag();
      m.format = c.U16();
      m.data = c.Blob();
      break;
    case 6:
      m.type = MessageType::AckReply;
      m.txid = c.U32();
      m.flags = c.U16();
      break;
    default:
      return false;
  }
  if (!c.ok() || !c.AtEnd()) return false;
  out = std::move(m);
  return true;
}

FrameReader::Result FrameReader::Next(Message& out) {
  if (failed_) return failure_;
  if (Buffered() < 4) return Result::NeedMore;
  const std::uint32_t length = LoadU32(buffer_.data() + start_);
  if (length > kMaxFrameSize) {
    failed_ = true;
    failure_ = Result::Oversized;
    return failure_;
  }
  if (Buffered() - 4 < length) return Result::NeedMore;
  std::string_view body(buffer_.data() + start_ + 4, length);
  if (length == 0 || !DecodeBody(body, out)) {
    failed_ = true;
    failure_ = Result::Malformed;
    return failure_;
  }
  start_ += 4 + length;
  // Drop consumed bytes once they dominate the buffer.
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 65536 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return Result::Ready;
}

}  // namespace kt::dde
