// Byte forms (all little-endian):
//   u8/i8 1 byte; u16/i16 2 bytes; u32/i32 4 bytes; Real48 6 bytes
//   Short string:        len (u8), len bytes
//   Short string field:  len (u8), capacity bytes (text, then zero padding)
//   Text:                len (u16), len bytes, no terminator

#include "platform/binary.h"

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"
#include "platform/real48.h"

namespace kt {

const std::uint8_t* ByteReader::Take(std::size_t count) {
  if (!ok_ || count > data_.size() - pos_) {
    ok_ = false;
    return nullptr;
  }
  const std::uint8_t* p = data_.data() + pos_;
  pos_ += count;
  return p;
}

void ByteReader::Seek(std::size_t pos) {
  if (!ok_) return;
  if (pos > data_.size()) {
    ok_ = false;
    return;
  }
  pos_ = pos;
}

void ByteReader::Skip(std::size_t count) { Take(count); }

std::uint8_t ByteReader::ReadU8() {
  const std::uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

std::uint16_t ByteReader::ReadU16() {
  const std::uint8_t* p = Take(2);
  return p ? LoadU16(p) : 0;
}

std::uint32_t ByteReader::ReadU32() {
  const std::uint8_t* p = Take(4);
  return p ? LoadU32(p) : 0;
}

double ByteReader::ReadReal48() {
  const std::uint8_t* p = Take(6);
  return p ? LoadReal48(p) : 0.0;
}

void ByteReader::Read(void* out, std::size_t count) {
  const std::uint8_t* p = Take(count);
  if (count == 0) return;
  if (p)
    std::memcpy(out, p, count);
  else
    std::memset(out, 0, count);
}

std::string ByteReader::ReadBytes(std::size_t count) {
  const std::uint8_t* p = Take(count);
  return p ? std::string(reinterpret_cast<const char*>(p), count) : std::string();
}

std::string ByteReader::ReadShortString() { return ReadBytes(ReadU8()); }

std::string ByteReader::ReadShortStringField(std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(ReadU8(), capacity);
  const std::uint8_t* p = Take(capacity);
  return p ? std::string(reinterpret_cast<const char*>(p), length) : std::string();
}

std::string ByteReader::ReadText() { return ReadBytes(ReadU16()); }

void ByteWriter::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (bytes_)
    bytes_->insert(bytes_->end(), p, p + count);
  else
    text_->append(reinterpret_cast<const char*>(p), count);
}

void ByteWriter::WriteU16(std::uint16_t v) {
  std::uint8_t b[2];
  StoreU16(b, v);
  Write(b, 2);
}

void ByteWriter::WriteU32(std::uint32_t v) {
  std::uint8_t b[4];
  StoreU32(b, v);
  Write(b, 4);
}

void ByteWriter::WriteReal48(double v) {
  std::uint8_t b[6];
  StoreReal48(b, v);
  Write(b, 6);
}

void ByteWriter::WriteZeros(std::size_t count) {
  if (bytes_)
    bytes_->insert(bytes_->end(), count, 0);
  else
    text_->append(count, '\0');
}

void ByteWriter::WriteShortString(std::string_view s) {
  const std::size_t length = std::min<std::size_t>(s.size(), 255);
  WriteU8(static_cast<std::uint8_t>(length));
  Write(s.data(), length);
}

void ByteWriter::WriteShortStringField(std::string_view s, std::size_t capacity) {
  if (capacity > 255) RunError(201, "Short string field capacity");
  const std::size_t length = std::min(s.size(), capacity);
  WriteU8(static_cast<std::uint8_t>(length));
  Write(s.data(), length);
  WriteZeros(capacity - length);
}

void ByteWriter::WriteText(std::string_view s) {
  const std::size_t length = std::min<std::size_t>(s.size(), 0xFFFF);
  WriteU16(static_cast<std::uint16_t>(length));
  Write(s.data(), length);
}

}  // namespace kt
