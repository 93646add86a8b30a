/*
 * Pins the stored form of numbers, strings and fixed fields by comparing written bytes with
 * literals, then reads them back. A writer appends to a vector or string that the test keeps, and
 * a reader walks over such bytes, so reads must follow the order and widths of the writes. A read
 * past the end fails the reader for good, so one Ok() after a run of reads covers them all.
 */
#include "platform/binary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kt {
namespace {

TEST(ByteWriter, WritesLittleEndianFieldsToEitherContainer) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  w.WriteU8(0xAB);
  w.WriteI8(-2);
  w.WriteU16(0x1234);
  w.WriteI16(-2);
  w.WriteU32(0x89ABCDEF);
  w.WriteI32(-1);
  w.WriteReal48(1.0);
  // The last six bytes are 1.0 as a Real48: the exponent byte comes first, biased by 129 (0x81 for
  // 2^0), and the mantissa is zero because its leading one is implied.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAB, 0xFE, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB,
                                              0x89, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0, 0, 0, 0, 0}));
  std::string text;
  ByteWriter t(text);
  t.WriteU16(0x4241);
  t.WriteText("xy");
  // WriteText puts a 16-bit length before the characters. The explicit size 6 keeps the zero byte
  // inside the expected string.
  EXPECT_EQ(text, std::string("AB\x02\x00xy", 6));
  EXPECT_EQ(t.Size(), 6u);
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
  std::string buf;
  ByteWriter w(buf);
  w.WriteI8(-5);
  w.WriteU16(65535);
  w.WriteI16(-32768);
  w.WriteU32(4000000000u);
  w.WriteI32(-123456789);
  w.WriteReal48(-2.5);
  w.WriteShortString("Smith");
  w.WriteText("");
  // The literal is split because "b" is a hex digit and would otherwise extend the \xe9 escape.
  w.WriteText(std::string("a\xe9" "b"));
  ByteReader r(buf);
  EXPECT_EQ(r.ReadI8(), -5);
  EXPECT_EQ(r.ReadU16(), 65535);
  EXPECT_EQ(r.ReadI16(), -32768);
  EXPECT_EQ(r.ReadU32(), 4000000000u);
  EXPECT_EQ(r.ReadI32(), -123456789);
  EXPECT_EQ(r.ReadReal48(), -2.5);
  EXPECT_EQ(r.ReadShortString(), "Smith");
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadText(), "a\xe9" "b");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, ReadingBeyondTheEndFailsAndStaysFailed) {
  const std::vector<std::uint8_t> data = {1, 2, 3};
  ByteReader r(std::span<const std::uint8_t>(data.data(), 2));  // the third byte is not ours
  EXPECT_EQ(r.ReadU8(), 1);
  // One byte is left for a four-byte read: the result is 0 and nothing is consumed, so Pos() stays
  // at 1.
  EXPECT_EQ(r.ReadU32(), 0u);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Pos(), 1u);
  EXPECT_EQ(r.ReadU8(), 0);  // byte 2 is there, but the reader has failed
  char out[2] = {'x', 'x'};
  r.Read(out, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

TEST(ByteReader, ShortStringLongerThanTheDataFails) {
  ByteReader r(std::string_view("\x05" "abc", 4));
  EXPECT_EQ(r.ReadShortString(), "");
  EXPECT_FALSE(r.Ok());
}

TEST(ShortStringField, PadsOnWriteAndClampsTheLengthOnRead) {
  std::string buf;
  ByteWriter w(buf);
  w.WriteShortStringField("Jones", 8);
  w.WriteShortStringField("Longername", 4);
  w.WriteU8(0x77);
  // A field takes its capacity plus the length byte: 1 + 8, then 1 + 4 with the name cut to
  // "Long", then one byte, 15 in all.
  EXPECT_EQ(buf, std::string("\x05Jones\0\0\0\x04Long\x77", 15));

  ByteReader r(buf);
  EXPECT_EQ(r.ReadShortStringField(8), "Jones");
  EXPECT_EQ(r.ReadShortStringField(4), "Long");
  EXPECT_EQ(r.ReadU8(), 0x77);

  // A stored length above the capacity never reads past the field.
  ByteReader bad(std::string_view("\xFF" "abc" "Z", 5));
  // The length 0xFF is clamped to 3 and the field still takes 1 + 3 bytes, so the next read gets
  // 'Z'. Unlike an overlong short string, this does not fail the reader.
  EXPECT_EQ(bad.ReadShortStringField(3), "abc");
  EXPECT_EQ(bad.ReadU8(), 'Z');
  EXPECT_TRUE(bad.Ok());
}

TEST(ShortString, LongTextIsCutTo255) {
  std::string buf;
  ByteWriter w(buf);
  w.WriteShortString(std::string(300, 'q'));
  ASSERT_EQ(buf.size(), 256u);
  EXPECT_EQ(static_cast<std::uint8_t>(buf[0]), 255);
}

}  // namespace
}  // namespace kt
