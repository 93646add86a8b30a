/*
 * Checks the wire format from both sides: EncodeFrame turns a Message into bytes, and a
 * FrameReader is fed those bytes in pieces and hands messages back. A frame is a four-byte
 * little-endian length followed by a body that starts with a type byte. The reader keeps state
 * between calls, so the tests feed it with Append and then ask it with Next. Hand-built bad frames
 * follow, where the first error has to stick.
 */
#include "platform/dde/dde_frame.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kt::dde {
namespace {

Message Make(MessageType type) {
  Message m;
  m.type = type;
  return m;
}

TEST(DdeFrame, EveryMessageSurvivesTheTripSplitAnywhere) {
  struct Case {
    const char* name;
    Message m;
  };
  std::vector<Case> cases;
  {
    Message m = Make(MessageType::Connect);
    m.instance = 0x01020304;
    m.service = "KTPennwick";
    m.topic = "Games";
    cases.push_back({"connect", m});
  }
  {
    Message m = Make(MessageType::ConnectAck);
    m.yes = true;
    cases.push_back({"connect accepted", m});
    m.yes = false;
    cases.push_back({"connect refused", m});
  }
  {
    Message m = Make(MessageType::Request);
    m.txid = 7;
    m.format = 0x80;
    m.item = "RqListAuto";
    cases.push_back({"request", m});
  }
  {
    Message m = Make(MessageType::Poke);
    m.txid = 0xFFFFFFFF;
    m.format = 0x80;
    // 255 is the largest length that fits the single byte in front of the name.
    m.item = std::string(255, 'x');
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string.
    m.data = std::string("\0\x01\xff", 3);
    cases.push_back({"poke with longest item", m});
  }
  {
    Message m = Make(MessageType::DataReply);
    m.txid = 9;
    m.yes = true;
    m.format = 0x80;
    // 70000 is more than 65535, so a 16-bit data length would not do.
    m.data = std::string(70000, 'b');
    cases.push_back({"data reply", m});
    m.yes = false;
    m.data.clear();
    cases.push_back({"no data", m});
  }
  {
    Message m = Make(MessageType::AckReply);
    m.txid = 3;
    m.flags = 0x4000;
    cases.push_back({"busy", m});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string frame = EncodeFrame(c.m);
    // Cuts before anything, inside the length, right after it, and one byte before the end; at
    // none of them is the frame complete.
    for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{4}, frame.size() - 1}) {
      FrameReader reader;
      Message out;
      reader.Append(std::string_view(frame).substr(0, split));
      if (split < frame.size()) {
        EXPECT_EQ(reader.Next(out), FrameReader::Result::NeedMore);
      }
      reader.Append(std::string_view(frame).substr(split));
      ASSERT_EQ(reader.Next(out), FrameReader::Result::Ready);
      EXPECT_EQ(out, c.m);
      // The frame has been used up and is not handed out twice.
      EXPECT_EQ(reader.Next(out), FrameReader::Result::NeedMore);
    }
  }
}

TEST(DdeFrame, SeveralFramesInOneRead) {
  Message a = Make(MessageType::AckReply);
  a.txid = 1;
  Message b = Make(MessageType::AckReply);
  b.txid = 2;
  FrameReader reader;
  reader.Append(EncodeFrame(a) + EncodeFrame(b));
  Message out;
  ASSERT_EQ(reader.Next(out), FrameReader::Result::Ready);
  EXPECT_EQ(out.txid, 1u);
  ASSERT_EQ(reader.Next(out), FrameReader::Result::Ready);
  EXPECT_EQ(out.txid, 2u);
  EXPECT_EQ(reader.Buffered(), 0u);
}

std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  // Lowest byte first: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

TEST(DdeFrame, BadFramesFailTheReaderForGood) {
  Message ack = Make(MessageType::AckReply);
  const std::string goodBody = EncodeFrame(ack).substr(4);
  struct Case {
    const char* name;
    std::string bytes;
    FrameReader::Result expected;
  };
  // Where a body is given, the length in front matches it, so the fault lies inside: the name case
  // ends in a length of 5 with nothing behind it, the blob case in ff ff 00 00, which is 65535
  // bytes with none left.
  const std::vector<Case> cases = {
      // Refused from the length alone, before any body is buffered.
      {"oversized length", Le32(kMaxFrameSize + 1), FrameReader::Result::Oversized},
      {"huge length", Le32(0xFFFFFFFF), FrameReader::Result::Oversized},
      {"empty body", Le32(0), FrameReader::Result::Malformed},
      {"unknown type", Le32(1) + "\x09", FrameReader::Result::Malformed},
      {"trailing byte", Le32(static_cast<std::uint32_t>(goodBody.size() + 1)) + goodBody + "x",
       FrameReader::Result::Malformed},
      {"name past the body", Le32(8) + std::string("\x03\x01\0\0\0\x80\0\x05", 8),
       FrameReader::Result::Malformed},
      {"blob length past the body", Le32(12) + std::string("\x04\x01\0\0\0\x80\0\0\xff\xff\0\0", 12),
       FrameReader::Result::Malformed},
      {"flag not 0 or 1", Le32(2) + "\x02\x02", FrameReader::Result::Malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader reader;
    reader.Append(c.bytes);
    Message out;
    EXPECT_EQ(reader.Next(out), c.expected);
    // A good frame after the bad one does not bring the reader back; it repeats the same result.
    reader.Append(EncodeFrame(ack));
    EXPECT_EQ(reader.Next(out), c.expected);
  }
}

}  // namespace
}  // namespace kt::dde
