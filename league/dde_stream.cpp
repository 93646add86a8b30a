/*
 * Reads and writes a DDE data handle as a stream, with position_ and size_ as the cursor and the
 * end of the data. A read stream maps a received handle and copies from it; a write stream starts
 * with an empty handle that grows as data is added. Failures are recorded as a stream status, so
 * callers test Ok() after making or using a stream.
 */
#include "league/dde_stream.h"

#include "platform/message_box.h"
#include "platform/resources.h"

namespace kt {

std::unique_ptr<TDDEStream> TDDEStream::InitRead(dde::Instance* instance, dde::Hdata data) {
  if (!instance || !data) return nullptr;
  std::unique_ptr<TDDEStream> s(new TDDEStream(instance, modeRead));
  s->handle_ = data;
  s->dataPointer_ = instance->AccessData(data, &s->size_);
  // A failed mapping still returns a stream, with size 0 and an error status, so a caller must
  // test for both nullptr and Ok().
  if (!s->dataPointer_) {
    s->size_ = 0;
    s->Error(stInitError, instance->GetLastError());
  }
  return s;
}

std::unique_ptr<TDDEStream> TDDEStream::InitWrite(dde::Instance* instance, dde::Hsz item,
                                                  bool appOwned) {
  std::unique_ptr<TDDEStream> s(new TDDEStream(instance, modeCreate));
  s->commandFlags_ = appOwned ? dde::hdataAppOwned : 0;
  s->item_ = item;
  if (!instance) {
    s->Error(stInitError, dde::errNotInitialized);
    return s;
  }
  s->handle_ = instance->CreateDataHandle({}, item, DDEStreamFormat, s->commandFlags_);
  if (!s->handle_)
    s->Error(stInitError, instance->GetLastError());
  else
    s->ownsHandle_ = true;
  return s;
}

TDDEStream::~TDDEStream() {
  if (!instance_ || !handle_) return;
  // A read stream gives back its mapping but not the handle, which it did not create.
  if (mode_ == modeCreate) {
    if (ownsHandle_) instance_->FreeDataHandle(handle_);
  } else if (dataPointer_) {
    instance_->UnaccessData(handle_);
  }
}

dde::Hdata TDDEStream::ReleaseHandle() {
  // The handle can still be read through Handle(), but the destructor no longer frees it.
  ownsHandle_ = false;
  return handle_;
}

void TDDEStream::DoRead(void* buffer, std::size_t count) {
  // Testing position_ > size_ first keeps the subtraction from wrapping after a seek past the end.
  // With size 10 and position 8, a read of 2 passes and one of 3 fails.
  if (mode_ != modeRead || position_ > size_ || size_ - position_ < count) {
    Error(stReadError, 0);
    return;
  }
  const auto n = static_cast<std::uint32_t>(count);
  if (instance_->GetData(handle_, buffer, n, position_) != n) {
    Error(stReadError, instance_->GetLastError());
    return;
  }
  position_ += n;
}

void TDDEStream::DoWrite(const void* data, std::size_t count) {
  if (mode_ == modeRead) {
    Error(stWriteError, 0);
    return;
  }
  // Position and size have 32 bits, so a write that would carry them past 0xFFFFFFFF is refused
  // before count is narrowed.
  if (count > 0xFFFFFFFFu - position_) {
    Error(stWriteError, dde::errMemoryError);
    return;
  }
  const auto n = static_cast<std::uint32_t>(count);
  const dde::Hdata h = instance_->AddData(handle_, data, n, position_);
  if (!h) {
    Error(stWriteError, instance_->GetLastError());
    return;
  }
  // AddData may answer with a different handle, so the new one replaces the old.
  handle_ = h;
  position_ += n;
  if (position_ > size_) size_ = position_;
}

void TDDEStream::Truncate() {
  if (!Ok()) return;
  if (mode_ == modeRead) {
    Error(stWriteError, 0);
    return;
  }
  if (position_ >= size_) return;
  // Data handles only grow: the kept bytes go into a new handle.
  std::string kept(position_, '\0');
  instance_->GetData(handle_, kept.data(), position_, 0);
  const dde::Hdata h = instance_->CreateDataHandle(kept, item_, DDEStreamFormat, commandFlags_);
  if (!h) {
    Error(stWriteError, instance_->GetLastError());
    return;
  }
  // The old handle is given up once the new one exists, so a failed creation leaves the stream
  // with its data.
  if (ownsHandle_) instance_->FreeDataHandle(handle_);
  handle_ = h;
  ownsHandle_ = true;
  size_ = position_;
}

std::string TDDEStream::StatusText() const {
  const int code = Status();
  if (code <= -1 && code >= -6) {
    // Codes -1 to -6 map to strings 30201 to 30206, for example -3 to 30203. An empty string falls
    // through to the numeric form.
    std::string text = LoadString(30200 - code);
    if (!text.empty()) return text;
  }
  return "Status Code (" + std::to_string(code) + ")";
}

std::string TDDEStream::InfoText() const {
  return "Information Code (" + std::to_string(ErrorInfo()) + ")";
}

void TDDEStream::ShowError(TWindow* window) {
  if (Ok()) return;
  MessageBox(" Error :\n  " + StatusText() + "\n  " + InfoText(), "DDE Stream Error",
             mbOk | mbIconStop | (window ? 0u : mbTaskModal));
}

}  // namespace kt
