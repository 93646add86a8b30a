#pragma once
// One player of a data disk: his disk, his number (PLAYERS.DAT record + 1,
// his identity everywhere) and a copy of his record; his real-season
// statistics are read when first asked for.

#include <cstdint>
#include <memory>
#include <string>

#include "data/player_rec.h"
#include "data/player_stats.h"
#include "platform/stream.h"

namespace kt {

class TDataDisk;

// The tag word before a stored player in collections and rosters.
inline constexpr std::uint16_t kStoredPlayerTag = 1400;

class TPlayer : public TObject {
 public:
  // Copies the record and normalizes it; nullptr without a disk.
  static std::unique_ptr<TPlayer> Init(TDataDisk* disk, std::uint16_t number,
                                       const TPlayerRec& record);
  // An all-zero record, not normalized (to write a number in stored form).
  static std::unique_ptr<TPlayer> InitBlank(TDataDisk* disk, std::uint16_t number);
  // The stored form: the disk's directory name (read and ignored: the disk
  // is the stream's, run-time error 250 on a stream bound to no disks), then
  // the number. With `reread` the record is read from PLAYERS.DAT; nullptr
  // when the stream has no disk or the reread fails.
  static std::unique_ptr<TPlayer> Load(TStream& s, bool reread);
  void Store(TStream& s) const override;

  ~TPlayer() override;

  // -1, 0 or 1 by player number.
  virtual int Compare(const TPlayer& other) const;

  TDataDisk* DataDisk() const { return disk_; }
  std::uint16_t Number() const { return number_; }
  const TPlayerRec& Record() const { return record_; }
  // Replaces the record as given (a re-read of the stored bytes).
  void SetRecord(const TPlayerRec& record) { record_ = record; }

  // The statistics, asked of the disk on the first call and kept; nullptr
  // when the disk gives none (asked again next time).
  TPlayerStats* Stats() const;
  // Reads the record from PLAYERS.DAT again and normalizes it; false
  // without a disk. Errors end the program through ReportFileError.
  bool Reread();
  // Relief durability 3 when a relief grade has one outside 1..3; catcher
  // throw limited to -4..6, passed ball to 0..3.
  void NormalizeRecord();

  // Rating queries -----------------------------------------------------
  // Four characters: W, X, Y, Z for symbol bits 7..4, blanks otherwise.
  std::string MarkerText(std::size_t max = 4) const;
  int CountResult31() const;
  // 8 for a primary pitcher without a starting grade, else Position.
  int PositionCode() const;
  // Bit 1 starting grade, bits 2..7 rated at C..OF, bit 8 relief grade.
  std::uint16_t PositionFlags() const;
  // The rating at game position 1..10 (7..9 use OF, 10 DH gives 0), a
  // default when unrated, with the middle-infield bonus of a primary 2B or SS.
  int FieldingRating(int position) const;
  int PitcherClass() const;  // 0 none, 1 starter, 2 reliever, 3 both
  int PitcherKind() const;   // PitcherClass for a primary pitcher, else 0
  // The readiness ceiling of the condition model: -32767 for a non-pitcher,
  // else by starting or relief durability; -127 for a durability outside 0..4.
  std::int16_t DurabilityValue() const;

 private:
  TPlayer(TDataDisk* disk, std::uint16_t number, const TPlayerRec& record)
      : disk_(disk), record_(record), number_(number) {}

  TDataDisk* disk_;
  TPlayerRec record_;
  std::uint16_t number_;
  mutable std::unique_ptr<TPlayerStats> stats_;  // read on first use
};

}  // namespace kt
