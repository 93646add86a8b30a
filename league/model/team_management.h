#pragma once
// TTeamManagement: what the team management dialog edits, without the
// dialog: a team's starting manager and his use, the pitching rotation and
// the lineups played against right- and left-handed starters, each list
// holding lineups that are usable for the team (they use the designated
// hitter exactly when the team's rules allow it, and every player in their
// slots is on the roster). A rotation entry is a stored lineup with a
// pitcher, or a one-pitcher lineup made here. The schedule picks from the
// lists game by game once the result is stored (StoreInto).

#include <cstdint>
#include <memory>
#include <vector>

#include "data/lineup.h"

namespace kt {

class TGameLineup;
class TLineupList;
class TManagerFile;
class TPlayer;
class TSchedule;

enum TTeamList : int { tlRotation = 0, tlVsRight = 1, tlVsLeft = 2 };

class TTeamManagement {
 public:
  // `gameLineup` carries the team, its manager and the designated-hitter
  // rule of its rules; it and the three lists (nullptr allowed) are the
  // caller's and must outlive the object.
  TTeamManagement(const TGameLineup& gameLineup, const TCopiedCollection* rotation,
                  const TCopiedCollection* vsRight, const TCopiedCollection* vsLeft);
  ~TTeamManagement();
  TTeamManagement(const TTeamManagement&) = delete;
  TTeamManagement& operator=(const TTeamManagement&) = delete;

  // Fills everything from the caller's objects again (the dialog's Reset);
  // answers how many entries were not usable and were left out.
  int Reset();
  // After the team's stored lineups changed (the lineup dialog): the
  // usable lineups again and the three lists kept where still usable;
  // answers how many entries were left out.
  int RefreshLineups();

  bool IsUsable(const TLineup& lineup) const;

  TGameLineup& Lineup() { return *working_; }
  const TGameLineup& Lineup() const { return *working_; }
  // The roster's pitchers (position codes 1 and 8), by grade then name.
  const std::vector<TPlayer*>& Pitchers() const { return pitchers_; }
  // The team's usable stored lineups.
  const std::vector<TLineup*>& Available() const { return available_; }
  const std::vector<TLineup*>& List(TTeamList which) const;

  // Inserts a one-pitcher lineup for `pitcher` (slot 10 with the DH, else
  // slot 9, position P) at `at` (-1 or beyond: the end); answers the index
  // to select next, -1 when nothing was added.
  int AddPitcher(const TPlayer& pitcher, int at);
  // Inserts an available lineup; into the rotation only when it has a
  // pitcher. Answers the index to select next, -1 when nothing was added.
  int AddLineup(TTeamList which, const TLineup& lineup, int at);
  void Drop(TTeamList which, int index);

  void SetManagerChoice(const TManagerFile* manager, bool automatic);
  // Clones of the entries of one list, in order.
  std::unique_ptr<TCopiedCollection> Result(TTeamList which) const;
  // Stores manager, rotation and both lineup lists as the team's in the
  // schedule (what the game server prepares the team's games from).
  void StoreInto(TSchedule& schedule) const;

 private:
  void ReadAvailable();
  void ReadPitchers();
  // Refills `which` from `from`; answers the entries left out.
  int Refill(TTeamList which, const std::vector<const TLineup*>& from);
  std::vector<const TLineup*> Entries(const TCopiedCollection* list) const;

  const TGameLineup& source_;
  const TCopiedCollection* sourceLists_[3];
  std::unique_ptr<TGameLineup> working_;
  std::unique_ptr<TLineupList> availableOwned_;
  std::vector<TLineup*> available_;
  std::vector<std::unique_ptr<TLineup>> temporary_;
  std::vector<TLineup*> lists_[3];
  std::vector<TPlayer*> pitchers_;
};

}  // namespace kt
