#pragma once
// A stream over one DDE data handle, so that requests and pokes carry the same
// object stream form as the files.
//
// Read streams map received data; write streams build a new data handle
// (clipboard format 0x80) and free it unless it was handed over with
// ReleaseHandle. Status codes: stInitError (-2) the handle could not be made
// or mapped, stReadError (-3) a read beyond the data or a failed read,
// stWriteError (-4) a write to a read stream or a failed write; the
// information is the DDE layer's error code, 0 for a read past the end and a
// write to a read stream.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dde/dde_instance.h"
#include "platform/stream.h"

namespace kt {

class TWindow;

// Every data handle the streams make has this clipboard format; received
// data is read whatever its format.
inline constexpr std::uint16_t DDEStreamFormat = dde::cfOwnerDisplay;

class TDDEStream : public TStream {
 public:
  static constexpr std::uint16_t modeRead = 0x3D00;
  static constexpr std::uint16_t modeCreate = 0x3C00;

  // A stream over `data` from its start; nullptr for no instance or no handle.
  static std::unique_ptr<TDDEStream> InitRead(dde::Instance* instance, dde::Hdata data);
  // A stream that builds a new, empty data handle for `item`.
  static std::unique_ptr<TDDEStream> InitWrite(dde::Instance* instance, dde::Hsz item,
                                               bool appOwned);
  // Unmaps read data; frees a data handle still owned.
  ~TDDEStream() override;

  std::uint16_t Mode() const { return mode_; }
  dde::Hdata Handle() const { return handle_; }
  bool OwnsHandle() const { return ownsHandle_; }
  // Gives the data handle away (to the DDE layer, which sends and frees it).
  dde::Hdata ReleaseHandle();

  // Write streams: the data ends at the position. Read streams: stWriteError.
  void Truncate();

  // A poke handler that refused the data: the poke answers "not processed"
  // in place of the acknowledgement.
  void RefusePoke() { pokeRefused_ = true; }
  bool PokeRefused() const { return pokeRefused_; }
  // A poke handler that cannot take the data now: the poke answers "busy",
  // so that the sender sends it again later.
  void AnswerBusy() { pokeBusy_ = true; }
  bool PokeBusy() const { return pokeBusy_; }

  // "Stream read error." and the like for the status; "Status Code (n)" for others.
  std::string StatusText() const;
  std::string InfoText() const;
  // Shows a failed status in a stop box "DDE Stream Error", task-modal
  // without a window; nothing while the status is stOk.
  void ShowError(TWindow* window);

 protected:
  void DoRead(void* buffer, std::size_t count) override;
  void DoWrite(const void* data, std::size_t count) override;
  void DoSeek(std::int64_t pos) override { position_ = static_cast<std::uint32_t>(pos); }
  std::int64_t DoGetPos() override { return position_; }
  std::int64_t DoGetSize() override { return size_; }

 private:
  TDDEStream(dde::Instance* instance, std::uint16_t mode) : instance_(instance), mode_(mode) {}

  dde::Instance* instance_;
  std::uint16_t mode_;
  std::uint32_t commandFlags_ = 0;
  dde::Hsz item_ = 0;
  bool ownsHandle_ = false;
  dde::Hdata handle_ = 0;
  const char* dataPointer_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t position_ = 0;
  bool pokeRefused_ = false;
  bool pokeBusy_ = false;
};

}  // namespace kt
