#pragma once
// Little-endian readers and writers for records and payloads.
//
// Forms:
//   integers      8, 16 or 32 bits, signed or unsigned, least significant byte first
//   Real48        6 bytes (platform/real48.h)
//   Short string  a length byte, then that many bytes (at most 255)
//   Short string field of capacity N: a length byte, then N bytes; the text is
//                 the first min(length, N) of them, the rest is padding (written as 0)
//   Text          a zero-terminated text as a 16-bit length L, then L bytes, no
//                 terminator; L = 0 for no text
// Text is kept as bytes (Windows-1252), never converted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real48.h"

namespace kt {

// Unaligned little-endian access to raw bytes.
inline std::uint16_t LoadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t LoadI16(const std::uint8_t* p) { return static_cast<std::int16_t>(LoadU16(p)); }
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
inline std::int32_t LoadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32(p)); }
inline void StoreU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreI16(std::uint8_t* p, std::int16_t v) { StoreU16(p, static_cast<std::uint16_t>(v)); }
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void StoreI32(std::uint8_t* p, std::int32_t v) { StoreU32(p, static_cast<std::uint32_t>(v)); }

// A fixed record layout written once, as a walk over its fields,
//   template <class Rec, class Io> void Fields(Rec& r, const Io& io) { io(0, r.count); ... }
// serves both directions: FieldLoader reads each field at its offset by the
// member's type, FieldStorer writes it. An array's items follow each other.
struct FieldLoader {
  const std::uint8_t* p;

  void operator()(std::size_t at, std::uint8_t& v) const { v = p[at]; }
  void operator()(std::size_t at, std::int8_t& v) const { v = static_cast<std::int8_t>(p[at]); }
  void operator()(std::size_t at, std::uint16_t& v) const { v = LoadU16(p + at); }
  void operator()(std::size_t at, std::int16_t& v) const { v = LoadI16(p + at); }
  void operator()(std::size_t at, std::uint32_t& v) const { v = LoadU32(p + at); }
  void operator()(std::size_t at, std::int32_t& v) const { v = LoadI32(p + at); }
  template <class T, std::size_t N>
  void operator()(std::size_t at, std::array<T, N>& items) const {
    for (std::size_t i = 0; i < N; ++i) (*this)(at + i * sizeof(T), items[i]);
  }
};

struct FieldStorer {
  std::uint8_t* p;

  void operator()(std::size_t at, std::uint8_t v) const { p[at] = v; }
  void operator()(std::size_t at, std::int8_t v) const { p[at] = static_cast<std::uint8_t>(v); }
  void operator()(std::size_t at, std::uint16_t v) const { StoreU16(p + at, v); }
  void operator()(std::size_t at, std::int16_t v) const { StoreI16(p + at, v); }
  void operator()(std::size_t at, std::uint32_t v) const { StoreU32(p + at, v); }
  void operator()(std::size_t at, std::int32_t v) const { StoreI32(p + at, v); }
  template <class T, std::size_t N>
  void operator()(std::size_t at, const std::array<T, N>& items) const {
    for (std::size_t i = 0; i < N; ++i) (*this)(at + i * sizeof(T), items[i]);
  }
};

// The typed fields of a source in order, over its Read(buffer, count) (which
// answers zeros when the bytes are not there) and ReadBytes(count).
template <class Source>
class FieldReader {
 public:
  std::uint8_t ReadU8() {
    std::uint8_t v = 0;
    Self().Read(&v, 1);
    return v;
  }
  std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
  std::uint16_t ReadU16() { return LoadU16(Take<2>().data()); }
  std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
  std::uint32_t ReadU32() { return LoadU32(Take<4>().data()); }
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  double ReadReal48() { return LoadReal48(Take<6>().data()); }
  std::string ReadShortString() { return Self().ReadBytes(ReadU8()); }
  // Zero-terminated text in its 16-bit length form; "" for none.
  std::string ReadText() { return Self().ReadBytes(ReadU16()); }

 private:
  Source& Self() { return static_cast<Source&>(*this); }
  template <std::size_t N>
  std::array<std::uint8_t, N> Take() {
    std::array<std::uint8_t, N> bytes{};
    Self().Read(bytes.data(), N);
    return bytes;
  }
};

// The typed fields of a sink in order, over its Write(data, count).
template <class Sink>
class FieldWriter {
 public:
  void WriteU8(std::uint8_t v) { Self().Write(&v, 1); }
  void WriteI8(std::int8_t v) { WriteU8(static_cast<std::uint8_t>(v)); }
  void WriteU16(std::uint16_t v) { Put<2>(v, StoreU16); }
  void WriteI16(std::int16_t v) { WriteU16(static_cast<std::uint16_t>(v)); }
  void WriteU32(std::uint32_t v) { Put<4>(v, StoreU32); }
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
  void WriteReal48(double v) { Put<6>(v, StoreReal48); }
  void WriteBytes(std::string_view data) { Self().Write(data.data(), data.size()); }
  // Texts longer than 255 bytes are cut to 255 (as a Short string assignment does).
  void WriteShortString(std::string_view s) {
    const std::size_t length = s.size() < 255 ? s.size() : 255;
    WriteU8(static_cast<std::uint8_t>(length));
    Self().Write(s.data(), length);
  }

 private:
  Sink& Self() { return static_cast<Sink&>(*this); }
  template <std::size_t N, class T>
  void Put(T v, void (*store)(std::uint8_t*, T)) {
    std::uint8_t bytes[N];
    store(bytes, v);
    Self().Write(bytes, N);
  }
};

// Reads fields in order from a byte span it does not own.
// A read beyond the end reads nothing, answers zeros (or empty texts), and
// marks the reader failed; every later read then fails too. Ok() tells.
class ByteReader : public FieldReader<ByteReader> {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
  explicit ByteReader(std::string_view data)
      : data_(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()) {}

  bool Ok() const { return ok_; }
  std::size_t Pos() const { return pos_; }
  std::size_t Size() const { return data_.size(); }
  std::size_t Remaining() const { return data_.size() - pos_; }
  // Moves to `pos`; beyond the end fails the reader.
  void Seek(std::size_t pos);
  void Skip(std::size_t count);

  // Copies `count` bytes into `out` (zeros when they are not all there).
  void Read(void* out, std::size_t count);
  std::string ReadBytes(std::size_t count);
  // A length byte plus `capacity` bytes; a length above the capacity is
  // taken as the capacity.
  std::string ReadShortStringField(std::size_t capacity);

 private:
  const std::uint8_t* Take(std::size_t count);  // nullptr on failure

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Appends fields to a byte vector or a std::string it does not own.
class ByteWriter : public FieldWriter<ByteWriter> {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : bytes_(&out) {}
  explicit ByteWriter(std::string& out) : text_(&out) {}

  std::size_t Size() const { return bytes_ ? bytes_->size() : text_->size(); }

  void Write(const void* data, std::size_t count);
  void WriteZeros(std::size_t count);
  // A length byte plus `capacity` bytes: the text cut to the capacity, then zeros.
  // REQUIRES: capacity <= 255.
  void WriteShortStringField(std::string_view s, std::size_t capacity);
  // Texts longer than 65535 bytes are cut to 65535.
  void WriteText(std::string_view s);

 private:
  std::vector<std::uint8_t>* bytes_ = nullptr;
  std::string* text_ = nullptr;
};

}  // namespace kt
