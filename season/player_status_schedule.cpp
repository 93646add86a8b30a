/*
 * Ties the player status file to a schedule. StatusFile makes the file object on demand, with a
 * host that passes its questions on to the schedule, and hands it to the schedule to keep.
 * PlayerStatusUnitInit installs the hooks that flush, reset, open or delete it, so it must run
 * before the schedule can call them.
 */
#include "season/player_status_schedule.h"

#include <memory>
#include <string>

#include "data/data_disk.h"
#include "season/player_status_file.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {
namespace {

// Asks the schedule afresh on each call, so a changed setting, day or owner takes effect at once.
// It holds only a reference, so the schedule must outlive the use of this host.
class TScheduleStatusHost : public TPlayerStatusHost {
 public:
  explicit TScheduleStatusHost(TSchedule& schedule) : schedule_(schedule) {}

  std::string DirPath() const override {
    return schedule_.Owner() ? schedule_.Owner()->DirPath() : std::string();
  }
  TPlayerCollection* Players() const override {
    TScheduleOwner* owner = schedule_.Owner();
    TDataDisk* disk = owner ? owner->DataDisk() : nullptr;
    return disk ? disk->Players() : nullptr;
  }
  void AddTempFile(std::uint8_t kind, std::string path) override {
    if (schedule_.Owner()) schedule_.Owner()->AddTempFile(kind, std::move(path));
  }
  int SeasonSegment() const override { return schedule_.Settings().Segment(); }
  int InjuryRules() const override { return schedule_.Settings().InjuryRules(); }
  int RoleBaseGames() const override { return schedule_.Settings().RoleBaseGames(); }
  int CurrentDay() const override { return schedule_.CurrentDay(); }

 private:
  TSchedule& schedule_;
};

TPlayerStatusFile* Existing(TSchedule& schedule) {
  return dynamic_cast<TPlayerStatusFile*>(schedule.StatusFileObject());
}

void FlushHook(TSchedule& schedule) {
  // Existing rather than StatusFile: without a file object there is nothing to write, so none is
  // made.
  if (TPlayerStatusFile* file = Existing(schedule)) file->Flush();
}

// The schedule may dispose of the file right after this, so the removals
// are written at once rather than left in memory.
void ResetHook(TSchedule& schedule) {
  if (TPlayerStatusFile* file = StatusFile(schedule)) {
    file->ResetCurrent();
    file->Flush();
  }
}

void OpenHook(TSchedule& schedule) { StatusFile(schedule); }

// The files go at the organization's next save; nothing still in memory may
// be written after that.
void DeleteHook(TSchedule& schedule) {
  if (TPlayerStatusFile* file = StatusFile(schedule)) {
    file->DiscardChanges();
    DeletePlayerStatusFiles(*file);
  }
}

}  // namespace

TPlayerStatusFile* StatusFile(TSchedule& schedule) {
  // A file already made is returned even if the rules have since been set to 0.
  if (TPlayerStatusFile* file = Existing(schedule)) return file;
  if (schedule.Settings().InjuryRules() == 0) return nullptr;
  std::unique_ptr<TPlayerStatusFile> file =
      TPlayerStatusFile::Init(std::make_unique<TScheduleStatusHost>(schedule));
  TPlayerStatusFile* raw = file.get();
  schedule.SetStatusFileObject(std::move(file));
  return raw;
}

void PlayerStatusUnitInit() {
  TScheduleHooks hooks = ScheduleHooks();
  hooks.flushStatusFile = FlushHook;
  hooks.resetStatusFile = ResetHook;
  hooks.openStatusFile = OpenHook;
  hooks.deleteStatusFiles = DeleteHook;
  SetScheduleHooks(hooks);
}

}  // namespace kt
