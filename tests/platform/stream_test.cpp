/*
 * Checks the binary streams over memory and over files: typed fields, whole objects, and the
 * status that records a failure. Put writes an object's registration number and then its Store
 * data; Get reads the number and hands the stream to the matching Load, so types must be
 * registered first. An error sticks until Reset, and reads made meanwhile return empty values. The
 * file tests work in the fixture's directory and compare the bytes on disk, where a Replace stream
 * leaves its target unchanged until Commit.
 */
#include "platform/stream.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Numbers go out low byte first: 60001 is 0xEA61, so a stored node starts with the bytes 61 EA
// that the tests below spell out.
constexpr std::uint16_t kNodeNumber = 60001;
constexpr std::uint16_t kLeafNumber = 60002;

// A persistent node: name, weight, then an optional child as an object.
class TTestNode : public TObject {
 public:
  TTestNode(std::string n, double w, std::unique_ptr<TTestNode> c = nullptr)
      : name(std::move(n)), weight(w), child(std::move(c)) {}
  // The order here is the format: Load must read the same fields in the same order. Put accepts a
  // null child and writes the number 0 for it, so a leaf node needs no flag of its own.
  void Store(TStream& s) const override {
    s.WriteText(name);
    s.WriteReal48(weight);
    s.Put(child.get());
  }
  static std::unique_ptr<TTestNode> Load(TStream& s) {
    auto node = std::make_unique<TTestNode>(s.ReadText(), 0.0);
    node->weight = s.ReadReal48();
    node->child = s.Get<TTestNode>();
    // A failure in any field or nested child leaves the status set, so one check at the end is
    // enough. The half-read node is then freed with whatever children it got.
    if (!s.Ok()) return nullptr;
    return node;
  }
  std::string name;
  double weight;
  std::unique_ptr<TTestNode> child;
};

class TTestLeaf : public TObject {
 public:
  void Store(TStream& s) const override { s.WriteI16(value); }
  static std::unique_ptr<TTestLeaf> Load(TStream& s) {
    auto leaf = std::make_unique<TTestLeaf>();
    leaf->value = s.ReadI16();
    return leaf;
  }
  std::int16_t value = 0;
};

// Has the Store and Load that registration needs but gets no number in these tests: the attempts
// to register it further down use numbers that must be refused.
class TUnregistered : public TObject {
 public:
  void Store(TStream&) const override {}
  static std::unique_ptr<TUnregistered> Load(TStream&) { return nullptr; }
};

// Each test that needs the types calls this itself, so it can run alone or in any order; repeating
// the same pairs has no effect.
void RegisterTestTypes() {
  RegisterType<TTestNode>(kNodeNumber);
  RegisterType<TTestLeaf>(kLeafNumber);
}

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> DirNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before tests compare them with
  // a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- object streams ----

TEST(ObjectStream, NestedObjectsAndNilRoundTripByteExactly) {
  RegisterTestTypes();
  TMemoryStream out;
  TTestNode root("A", 1.0, std::make_unique<TTestNode>("B", 0.5));
  out.Put(&root);
  out.Put(nullptr);
  ASSERT_TRUE(out.Ok());
  // Each node takes 11 bytes: 2 for the number, 2 for the text length, 1 for the letter and 6 for
  // the real. Two nodes make 22, B's missing child adds 2 and the separate null object 2, giving
  // 26. The length is passed explicitly because the literal contains zero bytes, at which a plain
  // C string would end.
  EXPECT_EQ(out.Data(), std::string("\x61\xEA" "\x01\x00" "A" "\x81\0\0\0\0\0"
                                    "\x61\xEA" "\x01\x00" "B" "\x80\0\0\0\0\0"
                                    "\0\0"
                                    "\0\0",
                                    26));

  TMemoryStream in(out.Data());
  auto back = in.Get<TTestNode>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "A");
  EXPECT_EQ(back->weight, 1.0);
  ASSERT_TRUE(back->child);
  EXPECT_EQ(back->child->name, "B");
  EXPECT_EQ(back->child->weight, 0.5);
  EXPECT_FALSE(back->child->child);
  EXPECT_EQ(in.Get(), nullptr);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.GetPos(), in.GetSize());
}

TEST(ObjectStream, UnknownRegistrationNumberIsAGetError) {
  TMemoryStream in(std::string("\x39\x30" "rest", 6));  // 12345
  EXPECT_EQ(in.Get(), nullptr);
  EXPECT_EQ(in.Status(), stGetError);
  EXPECT_EQ(in.ErrorInfo(), 12345);
  EXPECT_EQ(in.Get(), nullptr);  // stays failed
}

TEST(ObjectStream, ObjectOfAnotherTypeThanAskedIsAGetError) {
  RegisterTestTypes();
  TMemoryStream s;
  TTestNode node("x", 2.0);
  s.Put(&node);
  s.Seek(0);
  EXPECT_EQ(s.Get<TTestLeaf>(), nullptr);
  EXPECT_EQ(s.Status(), stGetError);
  EXPECT_EQ(s.ErrorInfo(), kNodeNumber);
}

TEST(ObjectStream, UnregisteredTypeIsAPutErrorAndWritesNothing) {
  TMemoryStream s;
  TUnregistered obj;
  s.Put(&obj);
  EXPECT_EQ(s.Status(), stPutError);
  EXPECT_TRUE(s.Data().empty());
  EXPECT_EQ(RegistrationOf(obj), 0);
}

TEST(ObjectStream, DeepNestingIsRefusedNotRecursedInto) {
  RegisterTestTypes();
  std::string bytes;
  // One round is a complete node header: number, empty name and a zero weight, 2 + 2 + 6 = 10
  // bytes. The next round is read as its child, so the data nests 50 levels deeper than
  // kMaxGetDepth before the closing null.
  for (int i = 0; i < TStream::kMaxGetDepth + 50; ++i) bytes += std::string("\x61\xEA\0\0\0\0\0\0\0\0", 10);
  bytes += std::string("\0\0", 2);
  TMemoryStream in(bytes);
  EXPECT_EQ(in.Get(), nullptr);
  EXPECT_EQ(in.Status(), stGetError);
  // The info is 0 here, unlike the unknown or mismatched types above, where it carries the number
  // that was read.
  EXPECT_EQ(in.ErrorInfo(), 0);
}

TEST(ObjectStream, RegistrationConflictsAreRunTimeError212) {
  RegisterTestTypes();
  RegisterTestTypes();  // the same pairs again: fine
  struct Case {
    const char* name;
    void (*action)();
  };
  // A number and a type must pair one to one: a second type for a number, or a second number for a
  // type, is refused. So are 0, which stands for a null object in the data, and 50, which is
  // already taken.
  const std::vector<Case> cases = {
      {"numberTakenByAnotherType", [] { RegisterType<TTestLeaf>(kNodeNumber); }},
      {"typeAlreadyNumbered", [] { RegisterType<TTestNode>(60003); }},
      {"numberZero", [] { RegisterType<TUnregistered>(0); }},
      {"builtInCollectionNumber", [] { RegisterType<TUnregistered>(50); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.action();
      // Reached when the call returns normally; without it a registration wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), 212);
    }
  }
}

// ---- memory stream ----

TEST(MemoryStream, ReadPastEndGivesCode100AndReadsNothing) {
  TMemoryStream s(std::string("\x01\x02\x03", 3));
  // Four bytes are asked for and three are there. The read yields 0 instead of a partial value and
  // consumes nothing, which is why the position is 0 again after Reset and the next two bytes read
  // as 0x0201.
  EXPECT_EQ(s.ReadU32(), 0u);
  EXPECT_EQ(s.Status(), stReadError);
  EXPECT_EQ(s.ErrorInfo(), dosReadFault);
  EXPECT_EQ(s.GetPos(), -1);
  EXPECT_EQ(s.ReadU8(), 0);  // nothing happens while the status is set
  s.Reset();
  EXPECT_EQ(s.GetPos(), 0);
  EXPECT_EQ(s.ReadU16(), 0x0201);
}

TEST(MemoryStream, TextLongerThanTheDataIsRefusedBeforeAllocating) {
  // The length prefix claims 65535 characters while 3 bytes follow.
  TMemoryStream s(std::string("\xFF\xFF" "abc", 5));
  EXPECT_EQ(s.ReadText(), "");
  EXPECT_EQ(s.Status(), stReadError);
  EXPECT_EQ(s.ErrorInfo(), dosReadFault);
}

TEST(MemoryStream, SeekBackPatchesAndSeekPastEndZeroFills) {
  TMemoryStream s;
  s.WriteU16(0);
  s.WriteBytes("games");
  s.Seek(0);
  s.WriteU16(7);
  // The data is 7 bytes long, so this seeks to 9. The seek past the end is legal, and the write
  // then puts '!' at offset 9 with zeros at 7 and 8, 10 bytes in all.
  s.Seek(s.GetSize() + 2);
  s.WriteU8('!');
  EXPECT_EQ(s.Data(), std::string("\x07\x00games\0\0!", 10));
}

TEST(MemoryStream, TypedFieldsRoundTrip) {
  TMemoryStream s;
  s.WriteI8(-1);
  s.WriteI16(-300);
  s.WriteU32(0xDEADBEEF);
  s.WriteI32(-7);
  s.WriteReal48(100.0);
  s.WriteShortString("short");
  s.WriteText("text");
  s.Seek(0);
  EXPECT_EQ(s.ReadI8(), -1);
  EXPECT_EQ(s.ReadI16(), -300);
  EXPECT_EQ(s.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(s.ReadI32(), -7);
  EXPECT_EQ(s.ReadReal48(), 100.0);
  EXPECT_EQ(s.ReadShortString(), "short");
  EXPECT_EQ(s.ReadText(), "text");
  EXPECT_TRUE(s.Ok());
}

// ---- file streams ----

// A stream that ends the program unless the error information is tolerated,
// the way the data layer's streams do.
class TTolerantStream : public TBufStream {
 public:
  TTolerantStream(const fs::path& path, FileMode mode, std::set<int> tolerated)
      : tolerated_(std::move(tolerated)) {
    // The file is opened here rather than through the base constructor, because a virtual call
    // made during base construction would not reach the Error override below, and tolerated_ would
    // not exist yet.
    Open(path, mode);
  }
  void Error(int code, int info) override {
    // The base records the status first, so it can still be read from the stream after Fatal has
    // thrown.
    TBufStream::Error(code, info);
    if (!Ok() && !tolerated_.count(info)) Fatal(info, "File Error : " + Path().string());
  }

 private:
  std::set<int> tolerated_;
};

class FileStreamTest : public test::TempDirTest {};

TEST_F(FileStreamTest, OpenErrorsCarryDosCodes) {
  fs::create_directory(dir() / "sub");
  struct Case {
    const char* name;
    fs::path path;
    FileMode mode;
    int code;
  };
  const std::vector<Case> cases = {
      {"missingFile", dir() / "NONE.DAT", FileMode::Read, dosFileNotFound},
      {"missingDirectory", dir() / "nodir" / "NONE.DAT", FileMode::Read, dosPathNotFound},
      {"createInMissingDirectory", dir() / "nodir" / "NEW.DAT", FileMode::Create, dosPathNotFound},
      {"replaceInMissingDirectory", dir() / "nodir" / "NEW.DAT", FileMode::Replace, dosPathNotFound},
      {"aDirectory", dir() / "sub", FileMode::Read, dosAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBufStream s(c.path, c.mode);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Status(), stInitError);
    EXPECT_EQ(s.ErrorInfo(), c.code);
  }
  // The failed Create and Replace opens left no file behind. The windows entry is not made by this
  // test.
  EXPECT_EQ(DirNames(dir()), (std::vector<std::string>{"sub", "windows"}));
}

TEST_F(FileStreamTest, ErrorHookSeesOpenErrorsAndEndsUnlessTolerated) {
  TTolerantStream tolerated(dir() / "SCHEDULE.ORG", FileMode::Read, {2, 3});
  EXPECT_EQ(tolerated.Status(), stInitError);
  EXPECT_EQ(tolerated.ErrorInfo(), dosFileNotFound);
  try {
    TTolerantStream strict(dir() / "SCHEDULE.ORG", FileMode::Read, {});
    FAIL() << "not reported";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), dosFileNotFound);
  }
  WriteFile(dir() / "SHORT.ORG", "ab");
  TTolerantStream reader(dir() / "SHORT.ORG", FileMode::Read, {2, 3});
  // The open succeeds, but reading 4 bytes from a 2-byte file reports dosReadFault, which is not
  // in the tolerated set, so the hook ends the read with an exception.
  EXPECT_THROW(reader.ReadU32(), FatalError);
  EXPECT_EQ(reader.Status(), stReadError);
  EXPECT_EQ(reader.ErrorInfo(), dosReadFault);
}

TEST_F(FileStreamTest, ReadPastEndAndWriteToReadOnly) {
  WriteFile(dir() / "A.DAT", "xyz");
  TBufStream s(dir() / "A.DAT", FileMode::Read);
  s.Seek(1);
  char buf[4] = {'q', 'q', 'q', 'q'};
  // From offset 1 two bytes remain and four are asked for. The whole buffer is cleared, not just
  // the missing part, and the position stays at 1, so after Reset the same two bytes can be read.
  s.Read(buf, 4);
  EXPECT_EQ(s.Status(), stReadError);
  EXPECT_EQ(s.ErrorInfo(), dosReadFault);
  EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
  s.Reset();
  EXPECT_EQ(s.ReadU16(), 'y' | ('z' << 8));
  s.WriteU8(1);
  EXPECT_EQ(s.Status(), stWriteError);
  EXPECT_EQ(s.ErrorInfo(), dosAccessDenied);
  EXPECT_EQ(FileText(dir() / "A.DAT"), "xyz");
}

// Random seeks, writes and reads against a string model, with buffers
// smaller and larger than the pieces written.
TEST_F(FileStreamTest, BufferedAccessMatchesAModel) {
  for (std::size_t bufferSize : {1u, 3u, 7u, 64u, 4096u}) {
    // A fixed seed for each buffer size makes a failing run repeatable; the trace names both.
    const unsigned seed = 1000 + static_cast<unsigned>(bufferSize);
    SCOPED_TRACE("buffer " + std::to_string(bufferSize) + " seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const fs::path path = dir() / ("M" + std::to_string(bufferSize) + ".DAT");
    std::string model;
    {
      TBufStream s(path, FileMode::Create, bufferSize);
      std::size_t pos = 0;
      for (int op = 0; op < 400; ++op) {
        const int kind = static_cast<int>(rng() % 3);
        if (kind == 0) {
          // Positions run from 0 to 5 bytes past the end, so gaps occur as well as overwrites.
          pos = rng() % (model.size() + 6);
          s.Seek(static_cast<std::int64_t>(pos));
        } else if (kind == 1) {
          std::string piece(rng() % 20, '\0');
          for (char& c : piece) c = static_cast<char>('a' + rng() % 26);
          if (pos > model.size()) model.resize(pos, '\0');
          // The replaced part is cut at the end of the model and the rest of the piece extends it:
          // with 10 bytes, position 8 and a piece of 5, two are overwritten and the size becomes
          // 13.
          model.replace(pos, std::min(piece.size(), model.size() - pos), piece);
          s.WriteBytes(piece);
          pos += piece.size();
        } else if (pos <= model.size()) {
          // The length is limited to what is left, so reads here are expected to succeed; reading
          // past the end has its own test.
          const std::size_t n = std::min<std::size_t>(rng() % 20, model.size() - pos);
          ASSERT_EQ(s.ReadBytes(n), model.substr(pos, n)) << "op " << op;
          pos += n;
        }
        ASSERT_TRUE(s.Ok()) << "op " << op;
        ASSERT_EQ(s.GetSize(), static_cast<std::int64_t>(model.size()))
            << "op " << op;
        ASSERT_EQ(s.GetPos(), static_cast<std::int64_t>(pos));
      }
      s.Flush();
      ASSERT_TRUE(s.Ok());
    }
    EXPECT_EQ(FileText(path), model);
    // Opening an existing file with ReadWrite must keep its contents, unlike Create.
    TBufStream again(path, FileMode::ReadWrite, bufferSize);
    EXPECT_EQ(again.ReadBytes(model.size()), model);
  }
}

TEST_F(FileStreamTest, ReplaceLeavesTheOldFileUntilCommitted) {
  const fs::path target = dir() / "PLYRSORT.DAT";
  WriteFile(target, "old contents");
  {
    TBufStream s(target, FileMode::Replace);
    ASSERT_TRUE(s.IsOpen());
    s.WriteBytes("new");
    // Even flushed data must not reach the target: it is held elsewhere until Commit, and the
    // directory listing below shows that nothing of it remains once the stream is destroyed.
    s.Flush();
    EXPECT_EQ(FileText(target), "old contents");
  }  // abandoned
  EXPECT_EQ(FileText(target), "old contents");
  EXPECT_EQ(DirNames(dir()), (std::vector<std::string>{"PLYRSORT.DAT", "windows"}));

  {
    TBufStream s(target, FileMode::Replace);
    s.WriteBytes("new");
    s.Error(stWriteError, dosWriteFault);  // as after a failed write
    // Commit refuses while an error is set, so a partly written file does not replace a good one.
    EXPECT_FALSE(s.Commit());
  }
  EXPECT_EQ(FileText(target), "old contents");
  EXPECT_EQ(DirNames(dir()), (std::vector<std::string>{"PLYRSORT.DAT", "windows"}));

  TBufStream s(target, FileMode::Replace);
  s.WriteU16(0);
  s.WriteBytes("games");
  s.Seek(0);
  s.WriteU16(2);  // patched count, as a schedule is written
  EXPECT_TRUE(s.Commit());
  EXPECT_TRUE(s.Ok());
  // A successful Commit also closes the stream, so the patching of the count has to come before
  // it.
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(FileText(target), std::string("\x02\x00games", 7));
  EXPECT_EQ(DirNames(dir()), (std::vector<std::string>{"PLYRSORT.DAT", "windows"}));
}

TEST_F(FileStreamTest, ReplaceCreatesAMissingTarget) {
  const fs::path target = dir() / "NEW.ORG";
  TBufStream s(target, FileMode::Replace);
  s.WriteText("x");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(s.Commit());
  EXPECT_EQ(FileText(target), std::string("\x01\x00x", 3));
}

TEST_F(FileStreamTest, CopyFromAnotherStream) {
  TMemoryStream source(std::string(10000, 'k') + "end");
  source.Seek(2);
  TBufStream target(dir() / "COPY.BXS", FileMode::Create, 100);
  // The source holds 10003 bytes and stands at 2, so 10001 are copied: 9998 times k and then the
  // end. The 100-byte buffer of the target is filled many times over.
  target.CopyFrom(source, source.GetSize() - 2);
  target.Flush();
  EXPECT_TRUE(target.Ok());
  EXPECT_TRUE(source.Ok());
  EXPECT_EQ(FileText(dir() / "COPY.BXS"), std::string(9998, 'k') + "end");
  source.Seek(0);
  target.CopyFrom(source, source.GetSize() + 1);  // one byte too many
  EXPECT_EQ(source.Status(), stReadError);
}

}  // namespace
}  // namespace kt
