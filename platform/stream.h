#pragma once
// Streams and object streams.
//
// TStream is the base: raw Read/Write/Seek, a status with error information,
// typed little-endian helpers (platform/binary.h forms) and the object
// operations Put/Get. Concrete streams: TMemoryStream, TBufStream (a buffered
// file; its Replace mode rewrites a whole file through a temporary file).
//
// Errors: the first failing operation calls the virtual Error(code, info),
// which records the status and the information (a DOS-style code, or a
// registration number for get errors). While the status is not stOk every
// operation does nothing: reads answer zeros, GetPos/GetSize answer -1.
// A derived stream overrides Error to report what it does not tolerate
// (call the base first). Reset() clears the status.
//
// Object streams: a persistent type derives from TObject, implements
// Store(TStream&) const and a factory that reads its fields back, and is
// registered once at start-up under its 16-bit registration number:
//   RegisterType<TLineup>(1001);   // uses static TLineup::Load(TStream&)
// Put(obj) writes the number, then obj->Store(stream); nullptr writes 0.
// Get() reads the number: 0 gives nullptr; an unknown number sets stGetError
// with the number as information and gives nullptr; otherwise the factory runs
// and its answer (nullptr when the load failed) is returned. Registration
// numbers 50 (TCollection<TObject>) and 51 (TStrCollection) are built in
// (platform/collection.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/binary.h"

namespace kt {

// Stream status codes.
constexpr int stOk = 0;
constexpr int stError = -1;      // access error (bad seek, use of a closed stream)
constexpr int stInitError = -2;  // the stream could not be opened
constexpr int stReadError = -3;  // read beyond the end, or a failed read
constexpr int stWriteError = -4;
constexpr int stGetError = -5;   // unknown or unexpected registration number
constexpr int stPutError = -6;   // object of an unregistered type

// DOS-style error information.
constexpr int dosFileNotFound = 2;
constexpr int dosPathNotFound = 3;
constexpr int dosTooManyFiles = 4;
constexpr int dosAccessDenied = 5;
constexpr int dosInvalidHandle = 6;
constexpr int dosReadFault = 100;   // read beyond the end, a failed read, malformed stored data
constexpr int dosWriteFault = 101;  // a failed write (disk full, I/O error)

// The DOS-style code of a failed POSIX call. For ENOENT it is 3 (path not
// found) when the directory of `path` is missing, else 2. Other codes not
// named above map to `fallback`.
int DosCodeFromErrno(int err, const std::filesystem::path& path = {}, int fallback = dosAccessDenied);

class TStream;

// The class library's base object: what collections hold and object streams carry.
class TObject {
 public:
  virtual ~TObject() = default;
  // Writes the fields of the stored form (not the registration number).
  // The base ends the program with run-time error 211 (abstract).
  virtual void Store(TStream& s) const;
};

// Reads the fields of a stored object; nullptr when the load fails.
using StreamFactory = std::unique_ptr<TObject> (*)(TStream& s);

// Registers `type` under `number` (1..65535). Registering the same pair again
// does nothing; a number or a type already taken otherwise is run-time error 212.
void RegisterType(std::uint16_t number, const std::type_info& type, StreamFactory factory);

template <class T>
void RegisterType(std::uint16_t number) {
  RegisterType(number, typeid(T), [](TStream& s) -> std::unique_ptr<TObject> { return T::Load(s); });
}

// The registration number of the object's dynamic type, 0 when none.
std::uint16_t RegistrationOf(const TObject& obj);

class TStream : public FieldReader<TStream>, public FieldWriter<TStream> {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  int Status() const { return status_; }
  int ErrorInfo() const { return errorInfo_; }
  bool Ok() const { return status_ == stOk; }
  void Reset() {
    status_ = stOk;
    errorInfo_ = 0;
  }
  // Records the error. Overrides call the base first, then report or not.
  virtual void Error(int code, int info);

  // Raw access; nothing happens while the status is not stOk.
  void Read(void* buffer, std::size_t count);
  void Write(const void* data, std::size_t count);
  void Seek(std::int64_t pos);
  std::int64_t GetPos();
  std::int64_t GetSize();
  void Flush();
  // Copies `count` bytes from `source` at its position to this stream.
  // A read failure sets the source's status, a write failure this one's.
  void CopyFrom(TStream& source, std::int64_t count);

  // Typed fields: FieldReader and FieldWriter (platform/binary.h), and these.
  std::string ReadBytes(std::size_t count);
  // A text above 65535 bytes sets stWriteError (information 0) and writes nothing.
  void WriteText(std::string_view s);

  // Object operations.
  void Put(const TObject* obj);
  std::unique_ptr<TObject> Get();
  // Get, then the object must be a T: otherwise it is freed, stGetError is
  // set with its registration number as information, and the answer is nullptr.
  template <class T>
  std::unique_ptr<T> Get() {
    std::uint16_t number = 0;
    std::unique_ptr<TObject> obj = GetNumbered(number);
    if (!obj) return nullptr;
    if (T* typed = dynamic_cast<T*>(obj.get())) {
      obj.release();
      return std::unique_ptr<T>(typed);
    }
    Error(stGetError, number);
    return nullptr;
  }

  // Data from another program: from now on Get runs only the loaders of
  // `numbers`, at any depth; any other number is stGetError with the number
  // as information, before its loader runs. An empty list accepts every type.
  void AcceptOnly(std::vector<std::uint16_t> numbers) { accepted_ = std::move(numbers); }

  // Objects nested deeper than this in one Get give stGetError (information 0),
  // so that a malformed stream cannot exhaust the stack.
  static constexpr int kMaxGetDepth = 256;

 protected:
  // Implementations of the raw operations; called only while the status is
  // stOk. They report failures through Error.
  virtual void DoRead(void* buffer, std::size_t count) = 0;
  virtual void DoWrite(const void* data, std::size_t count) = 0;
  virtual void DoSeek(std::int64_t pos) = 0;
  virtual std::int64_t DoGetPos() = 0;
  virtual std::int64_t DoGetSize() = 0;
  virtual void DoFlush() {}

 private:
  std::unique_ptr<TObject> GetNumbered(std::uint16_t& number);

  int status_ = stOk;
  int errorInfo_ = 0;
  int getDepth_ = 0;
  std::vector<std::uint16_t> accepted_;
};

// A stream over bytes in memory. Writing beyond the end extends it (a gap
// after a seek past the end is zero-filled); reading beyond the end is
// stReadError with information 100 and reads nothing.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  // A stream holding a copy of `data`, positioned at its start.
  explicit TMemoryStream(std::string_view data) : data_(data) {}

  const std::string& Data() const { return data_; }
  std::string TakeData() { return std::move(data_); }

 protected:
  void DoRead(void* buffer, std::size_t count) override;
  void DoWrite(const void* data, std::size_t count) override;
  void DoSeek(std::int64_t pos) override;
  std::int64_t DoGetPos() override { return static_cast<std::int64_t>(pos_); }
  std::int64_t DoGetSize() override { return static_cast<std::int64_t>(data_.size()); }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

// How a TBufStream opens its file.
enum class FileMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // created or emptied, read and write
  Replace,    // a new temporary file beside the target, read and write;
              // Commit() puts it in the target's place
};

// A buffered file stream. Open errors give stInitError with the DOS-style
// code (2 file not found, 3 path not found, 5 access denied, ...); reads
// beyond the end give stReadError with 100; failed writes stWriteError with
// 101 (5 for a file opened read only).
//
// Derived streams whose Error must see open errors construct the base
// closed and call Open from their own constructor.
//
// The destructor writes buffered data without reporting errors (virtual
// Error no longer reaches a derived stream there): call Flush() or Commit()
// first when write errors matter. A Replace stream destroyed without a
// successful Commit() is abandoned: its temporary file is removed and the
// target stays as it was.
class TBufStream : public TStream {
 public:
  static constexpr std::size_t kDefaultBufferSize = 4096;

  TBufStream() = default;
  TBufStream(const std::filesystem::path& path, FileMode mode,
             std::size_t bufferSize = kDefaultBufferSize);
  ~TBufStream() override;

  // Closes (abandons) any file held, then opens `path`. Failure is reported
  // through Error and leaves the stream closed.
  void Open(const std::filesystem::path& path, FileMode mode,
            std::size_t bufferSize = kDefaultBufferSize);
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Path() const { return path_; }
  FileMode Mode() const { return mode_; }

  // Replace mode: writes the buffer, syncs the temporary file, renames it
  // over the target and syncs the directory; the stream is then closed.
  // Answers false (and removes the temporary file) when the status is not
  // stOk or a step fails (stWriteError with the DOS-style code).
  // Other modes: Flush, then sync the file; the stream stays open.
  bool Commit();

 protected:
  void DoRead(void* buffer, std::size_t count) override;
  void DoWrite(const void* data, std::size_t count) override;
  void DoSeek(std::int64_t pos) override;
  std::int64_t DoGetPos() override { return pos_; }
  std::int64_t DoGetSize() override;
  void DoFlush() override;

 private:
  bool WriteOut();  // writes a dirty buffer; false after reporting an error
  void CloseFile();

  int fd_ = -1;
  std::filesystem::path path_;
  std::filesystem::path tempPath_;  // Replace mode until committed
  FileMode mode_ = FileMode::Read;
  std::vector<std::uint8_t> buffer_;
  std::int64_t bufStart_ = 0;  // file offset of buffer_[0]
  std::size_t bufLen_ = 0;     // valid (or, when dirty, pending) bytes
  bool dirty_ = false;
  std::int64_t pos_ = 0;
  std::int64_t fileSize_ = 0;
  std::string overlayKey_;  // opened for reading: the path a read overlay may answer for

  // The contents a read overlay answers for this file, or nullptr.
  const std::string* Overlay() const;
};

}  // namespace kt
