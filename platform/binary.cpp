// Byte forms (all little-endian):
//   u8/i8 1 byte; u16/i16 2 bytes; u32/i32 4 bytes; Real48 6 bytes
//   Short string:        len (u8), len bytes
//   Short string field:  len (u8), capacity bytes (text, then zero padding)
//   Text:                len (u16), len bytes, no terminator

#include "platform/binary.h"

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"

namespace kt {

// Every read passes through this bounds check. Comparing with the bytes left, instead of adding to
// pos_, cannot overflow as long as pos_ never passes the end: at position 8 of 10, a count of 3
// exceeds 2 and fails. A failure leaves pos_ alone.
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
  // The position just past the last byte is allowed; a reader that has failed cannot be revived by
  // seeking.
  if (pos > data_.size()) {
    ok_ = false;
    return;
  }
  pos_ = pos;
}

void ByteReader::Skip(std::size_t count) { Take(count); }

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

std::string ByteReader::ReadShortStringField(std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(ReadU8(), capacity);
  // Takes the whole capacity, so the next field lines up: length 3 in capacity 8 consumes nine
  // bytes and returns three.
  const std::uint8_t* p = Take(capacity);
  return p ? std::string(reinterpret_cast<const char*>(p), length) : std::string();
}

void ByteWriter::Write(const void* data, std::size_t count) {
  // An empty view may carry a null pointer, which is not touched here.
  if (count == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (bytes_)
    bytes_->insert(bytes_->end(), p, p + count);
  else
    text_->append(reinterpret_cast<const char*>(p), count);
}

void ByteWriter::WriteZeros(std::size_t count) {
  if (bytes_)
    bytes_->insert(bytes_->end(), count, 0);
  else
    text_->append(count, '\0');
}

void ByteWriter::WriteShortStringField(std::string_view s, std::size_t capacity) {
  if (capacity > 255) RunError(201, "Short string field capacity");
  const std::size_t length = std::min(s.size(), capacity);
  WriteU8(static_cast<std::uint8_t>(length));
  Write(s.data(), length);
  // "abc" in capacity 8 becomes the length 3, three letters and five zeros.
  WriteZeros(capacity - length);
}

void ByteWriter::WriteText(std::string_view s) {
  const std::size_t length = std::min<std::size_t>(s.size(), 0xFFFF);
  WriteU16(static_cast<std::uint16_t>(length));
  Write(s.data(), length);
}

}  // namespace kt
