/*
 * Exercises TDDEStream in both directions against a live dde::Instance: reading a data handle
 * built beforehand, and writing into a handle that the stream creates itself. The tests compare
 * the stream's size, status and error info with what the same instance reports for the handle. The
 * fixture sets up the DDE directory first, then the instance, then one string handle that the
 * tests share as item name. Streams are locals of the test bodies, so they end before TearDown
 * drops the instance. The last tests cover the error texts and the message box, which is read back
 * through ShownMessages().
 */
#include "league/dde_stream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dde/dde_frame.h"
#include "platform/dde/dde_instance.h"
#include "platform/message_box.h"
#include "platform/qt/window.h"
#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

class DdeStreamTest : public test::DdeDirTest {
 protected:
  void SetUp() override {
    test::DdeDirTest::SetUp();
    inst_ = dde::Instance::Initialize(nullptr, 0);
    ASSERT_NE(inst_, nullptr);
    item_ = inst_->CreateStringHandle("RqListAuto");
  }
  void TearDown() override {
    // Reverse of SetUp: the instance ends while its directory and KT_DDE_DIR still exist.
    inst_.reset();
    test::DdeDirTest::TearDown();
  }
  // A data handle holding a text and a word, as a client would poke them.
  dde::Hdata Poked(std::string* bytes = nullptr) {
    TMemoryStream m;
    // WriteText puts a length word before the characters, so the payload is 2 + 5 bytes, and the
    // word below makes it 9.
    m.WriteText("Games");
    m.WriteU16(7);
    if (bytes) *bytes = m.Data();
    return inst_->CreateDataHandle(m.Data(), item_, dde::cfOwnerDisplay);
  }
  // The first GetData call, without a buffer, only asks for the size; the second fills the string.
  std::string Bytes(dde::Hdata h) {
    std::string out(inst_->GetData(h, nullptr, 0, 0), '\0');
    inst_->GetData(h, out.data(), static_cast<std::uint32_t>(out.size()), 0);
    return out;
  }
  // A freed or unknown handle has format 0. As in DDEML, reading the last error also clears it, so
  // a failed lookup here does not show up in a later error check.
  bool HandleAlive(dde::Hdata h) {
    const bool alive = inst_->DataFormat(h) != 0;
    inst_->GetLastError();
    return alive;
  }

  std::unique_ptr<dde::Instance> inst_;
  dde::Hsz item_ = 0;
};

TEST_F(DdeStreamTest, ReadStreamReadsTheDataThenFailsPastItsEnd) {
  std::string bytes;
  const dde::Hdata h = Poked(&bytes);
  auto s = TDDEStream::InitRead(inst_.get(), h);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Mode(), TDDEStream::modeRead);
  EXPECT_EQ(s->GetSize(), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(s->ReadText(), "Games");
  EXPECT_EQ(s->ReadU16(), 7);
  EXPECT_TRUE(s->Ok());
  EXPECT_EQ(s->GetPos(), s->GetSize());

  // One byte past the end reads as 0. The info stays 0 because the stream itself found the end;
  // the DDE layer reported no error.
  EXPECT_EQ(s->ReadU8(), 0);
  EXPECT_EQ(s->Status(), stReadError);
  EXPECT_EQ(s->ErrorInfo(), 0);
  // Later reads do nothing, even from a good position.
  s->Seek(0);
  EXPECT_EQ(s->ReadU16(), 0);
  EXPECT_EQ(s->Status(), stReadError);
  EXPECT_EQ(s->ErrorInfo(), 0);

  // The data was mapped while the stream lived: the layer refuses to change it.
  EXPECT_EQ(inst_->AddData(h, "x", 1, 0), 0u);
  inst_->GetLastError();
  s.reset();
  EXPECT_NE(inst_->AddData(h, "x", 1, 0), 0u) << "unmapped when the stream ends";
  EXPECT_TRUE(HandleAlive(h)) << "a read stream never frees the data";
}

TEST_F(DdeStreamTest, ReadStreamOverNothingOrAnUnknownHandle) {
  // Without an instance or with handle 0 there is no stream at all, but a nonzero unknown handle
  // gives a stream that has already failed. Callers must check both the pointer and the status.
  EXPECT_EQ(TDDEStream::InitRead(nullptr, Poked()), nullptr);
  EXPECT_EQ(TDDEStream::InitRead(inst_.get(), 0), nullptr);

  auto s = TDDEStream::InitRead(inst_.get(), 9999);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Status(), stInitError);
  EXPECT_EQ(s->ErrorInfo(), dde::errInvalidParameter);
}

TEST_F(DdeStreamTest, ReadStreamRefusesToChange) {
  const std::vector<std::pair<const char*, std::function<void(TDDEStream&)>>> cases = {
      {"Write", [](TDDEStream& s) { s.WriteU8(1); }},
      {"Truncate", [](TDDEStream& s) { s.Truncate(); }},
  };
  for (const auto& [name, act] : cases) {
    SCOPED_TRACE(name);
    std::string bytes;
    const dde::Hdata h = Poked(&bytes);
    auto s = TDDEStream::InitRead(inst_.get(), h);
    act(*s);
    EXPECT_EQ(s->Status(), stWriteError);
    EXPECT_EQ(s->ErrorInfo(), 0);
    // The stream ends before the comparison, so a change made by its destructor would be noticed
    // too.
    s.reset();
    EXPECT_EQ(Bytes(h), bytes);
  }
}

TEST_F(DdeStreamTest, WriteStreamBuildsItsHandle) {
  auto s = TDDEStream::InitWrite(inst_.get(), item_, false);
  ASSERT_TRUE(s->Ok());
  EXPECT_EQ(s->Mode(), TDDEStream::modeCreate);
  EXPECT_TRUE(s->OwnsHandle());
  EXPECT_EQ(inst_->DataFormat(s->Handle()), DDEStreamFormat);
  EXPECT_EQ(s->GetSize(), 0);

  s->WriteText("XZ");
  s->WriteU16(0x0102);
  // Length word 2 with the low byte first, the two letters, then 0x0102 as 02 01. The explicit
  // length 6 is needed because the literal contains a zero byte.
  EXPECT_EQ(Bytes(s->Handle()), std::string("\x02\x00XZ\x02\x01", 6));
  // Overwriting keeps the size; writing past the end leaves zeros between.
  s->Seek(2);
  // WriteBytes adds no length word: A and B replace X and Z at offsets 2 and 3, and the bytes at 4
  // and 5 stay.
  s->WriteBytes("AB");
  EXPECT_EQ(s->GetSize(), 6);
  s->Seek(8);
  s->WriteU8(9);
  EXPECT_EQ(s->GetSize(), 9);
  // Offsets 6 and 7 are the gap left by seeking from 6 to 8. The literal is split before AB
  // because both letters are hex digits and would otherwise be taken into the \x00 escape.
  EXPECT_EQ(Bytes(s->Handle()), std::string("\x02\x00" "AB\x02\x01\x00\x00\x09", 9));

  s->Seek(3);
  s->Truncate();
  EXPECT_TRUE(s->Ok());
  EXPECT_EQ(s->GetSize(), 3);
  EXPECT_EQ(Bytes(s->Handle()), std::string("\x02\x00" "A", 3)) << "the data itself is cut";
  EXPECT_EQ(inst_->DataFormat(s->Handle()), DDEStreamFormat);
}

TEST_F(DdeStreamTest, WriteStreamFreesItsHandleUnlessGivenAway) {
  auto kept = TDDEStream::InitWrite(inst_.get(), item_, false);
  kept->WriteU8(1);
  // After the release the caller must free the handle; the stream's destructor leaves it alone.
  const dde::Hdata given = kept->ReleaseHandle();
  EXPECT_FALSE(kept->OwnsHandle());
  kept.reset();
  EXPECT_TRUE(HandleAlive(given));

  auto dropped = TDDEStream::InitWrite(inst_.get(), item_, false);
  dropped->WriteU8(1);
  // Noted before the stream dies, to ask the instance about it afterwards.
  const dde::Hdata lost = dropped->Handle();
  dropped.reset();
  EXPECT_FALSE(HandleAlive(lost));
}

TEST_F(DdeStreamTest, WriteErrors) {
  // `make` creates the stream and `act` provokes the failure; a stream that fails on creation
  // needs no act.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TDDEStream>()> make;
    std::function<void(TDDEStream&)> act;
    int status;
    int info;
  };
  const std::vector<Case> cases = {
      {"create without an instance", [] { return TDDEStream::InitWrite(nullptr, 0, false); },
       [](TDDEStream&) {}, stInitError, dde::errNotInitialized},
      {"write to a freed handle", [this] { return TDDEStream::InitWrite(inst_.get(), item_, false); },
       [this](TDDEStream& s) {
         // The stream still holds the handle's number, so its next write meets the layer's own
         // error, which ends up in ErrorInfo.
         inst_->FreeDataHandle(s.Handle());
         s.WriteU16(1);
       },
       stWriteError, dde::errInvalidParameter},
      {"write beyond the layer's limit",
       [this] { return TDDEStream::InitWrite(inst_.get(), item_, true); },
       [](TDDEStream& s) {
         // A byte written at this position would need kMaxDataSize + 1 bytes.
         s.Seek(dde::kMaxDataSize);
         s.WriteU8(1);
       },
       stWriteError, dde::errMemoryError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = c.make();
    ASSERT_NE(s, nullptr);
    c.act(*s);
    EXPECT_EQ(s->Status(), c.status);
    EXPECT_EQ(s->ErrorInfo(), c.info);
    // A failed stream does nothing more.
    const int info = s->ErrorInfo();
    s->WriteU8(1);
    s->Truncate();
    EXPECT_EQ(s->Status(), c.status);
    EXPECT_EQ(s->ErrorInfo(), info);
  }
}

TEST_F(DdeStreamTest, StatusAndInformationTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {stError, "Stream access error."},   {stInitError, "Stream initialization error."},
      {stReadError, "Stream read error."}, {stWriteError, "Stream write error."},
      {stGetError, "Stream get error."},   {stPutError, "Stream put error."},
      {-7, "Status Code (-7)"},            {stOk, "Status Code (0)"},
  };
  for (const auto& [status, text] : cases) {
    auto s = TDDEStream::InitWrite(inst_.get(), item_, false);
    // The stOk row leaves the stream untouched; statuses without a text of their own are shown as
    // a number.
    if (status != stOk) s->Error(status, 16393);
    EXPECT_EQ(s->StatusText(), text) << status;
  }
  auto s = TDDEStream::InitWrite(inst_.get(), item_, false);
  s->Error(stWriteError, dde::errMemoryError);
  EXPECT_EQ(s->InfoText(), "Information Code (16392)");
}

TEST_F(DdeStreamTest, ShowErrorOnlyForAFailedStream) {
  auto s = TDDEStream::InitRead(inst_.get(), Poked());
  s->ShowError(nullptr);
  EXPECT_TRUE(ShownMessages().empty());

  s->Seek(s->GetSize());
  // Four bytes wanted at the end of the data: the stream fails with stReadError and info 0, the
  // two values in the expected text.
  s->ReadU32();
  s->ShowError(nullptr);
  TWindow window(nullptr, "CORVA");
  s->ShowError(&window);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0].text, " Error :\n  Stream read error.\n  Information Code (0)");
  EXPECT_EQ(ShownMessages()[0].caption, "DDE Stream Error");
  EXPECT_EQ(ShownMessages()[0].flags, unsigned{mbIconStop | mbTaskModal});
  EXPECT_EQ(ShownMessages()[1].flags, unsigned{mbIconStop}) << "not task-modal with a window";
}

}  // namespace
}  // namespace kt
