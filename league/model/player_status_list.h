#pragma once
// The players of an organization with their initial (mode 1) or current
// (mode 2) status records, as the player status list shows them: sorted by
// name, filtered by role, edited one at a time and saved together.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "season/condition_summary.h"
#include "season/player_status_rec.h"

namespace kt {

class TOrganization;
class TPlayer;
class TPlayerStatusFile;

struct TPlayerStatusItem {
  const TPlayer* player = nullptr;
  bool changed = false;
  std::unique_ptr<TPlayerStatus> status;  // nullptr: no record
  std::int16_t currentDay = 0;
  std::int16_t teamGames = 0;
  std::int16_t gamesBasis = 0;
  TConditionSummary condition;
};

// The texts of one line of the list, by column.
struct TPlayerStatusLine {
  std::string name;
  std::string role;
  std::string playRating;    // PR
  std::string seasonFactor;  // SF
  std::string maxReadiness;  // MaxRR
  std::string readiness;     // RR
  std::string injury;        // Status
  std::string days;          // Days
  std::string daysOfRest;    // DOR
  std::string fatigue;
};

// Role filter: bit n set keeps role n.
using TRoleSet = std::uint16_t;
inline constexpr TRoleSet kAllRoles = 0x3FE;  // roles 1 to 9

class TPlayerStatusList {
 public:
  // Loads every player's record of `mode` (1 initial, 2 current) and lets
  // the file go afterwards. REQUIRES: file not null.
  TPlayerStatusList(TPlayerStatusFile* file, TOrganization& org, std::uint8_t mode,
                    int currentDay, int gamesPerTeam);

  std::uint8_t Mode() const { return mode_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TPlayerStatusItem& At(int i) { return *items_[i]; }
  const TPlayerStatusItem& At(int i) const { return *items_[i]; }

  // The items shown: every item whose role is in `roles`, and every item
  // without a record, in order.
  std::vector<int> Visible(TRoleSet roles) const;
  // After an edit of item i's record: recomputes its condition, marks it.
  void Edited(int i);
  bool Changed() const { return changed_; }
  // Writes every changed record and flushes the file; false when a write
  // or the flush fails (the changes stay marked).
  bool Save();

  TPlayerStatusLine Line(int i) const;

 private:
  void Recompute(TPlayerStatusItem& item) const;

  TPlayerStatusFile* file_;
  std::uint8_t mode_;
  bool changed_ = false;
  std::vector<std::unique_ptr<TPlayerStatusItem>> items_;
};

// "Rested", "Ready", ... for fatigue codes 1 to 7, "Error" for others.
std::string FatigueName(int code);
// "Injured", "Personal", "Medical", "Accident" for kinds 1 to 4.
std::string InjuryName(int kind);

}  // namespace kt
