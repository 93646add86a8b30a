#pragma once
// A team: the leaf node of an organization tree. Besides its record
// (nickname, city, abbreviation, game counters) it owns two files in its
// organization's directory, read on first use and written when the team is
// saved: the roster T<id>RS.ORG (at most 100 player numbers) and the
// lineups T<id>LU.ORG.

#include <cstdint>
#include <memory>
#include <string>

#include "data/org_node.h"

namespace kt {

class TDataDisk;
class TLineupList;
class TPlayer;
class TPlayerCollection;
class TRosterList;
class TFileTransaction;

inline constexpr int kRosterLimit = 100;

class TTeam : public TOrgNode {
 public:
  // Name styles of NameText.
  enum NameStyle {
    tnNickname = 0,
    tnCityAndNickname = 1,
    tnCity = 2,
    tnNickname3 = 3,
    tnCityAndNickname4 = 4,
    tnWithAbbreviation = 5,  // city and nickname "(ABBR)"
    tnWithGroup = 6,         // city and nickname; " (group)" when no nickname
  };

  // nullptr without organization. Run-time error 255 unless the record is
  // a team's.
  static std::unique_ptr<TTeam> Init(TOrganization* org, const TOrgNodeRec& record);
  // The record only: no organization, no roster, no lineups.
  static std::unique_ptr<TTeam> InitCopy(const TTeam& other);
  // Stream form: the organization's (TOrganization::Store), then the id
  // (u16). The team owns the private read-only organization it read;
  // nullptr when that fails or its ORG.DAT lacks the team.
  static std::unique_ptr<TTeam> Load(TStream& s);
  void Store(TStream& s) const override;
  ~TTeam() override;

  TOrganization* Organization() const override { return org_; }
  TLeague* League() const override;
  TDivision* Division() const override;
  void NameText(std::string& dest, std::size_t max, int style) const override;
  bool ContainsTeam(std::int16_t teamId) const override { return teamId == Id(); }
  int CountOf(int nodeType) const override;
  std::unique_ptr<TNodeList> ListOf(int nodeType) const override;
  // Queues the lineup and roster files for removal, then leaves the
  // organization and is destroyed.
  void Delete() override;
  TRules* Rules() override { return nullptr; }
  void SetRules(const TRules*) override { DropRules(); }
  // Replaces the roster and lineups of the team of the same id in `other`.
  void CopyContentsTo(TOrganization& other) const override;
  void MarkModified() override;
  std::unique_ptr<TOrgNode> Clone() const override;
  // A clone owning its organization's deep clone; nullptr when that fails.
  virtual std::unique_ptr<TTeam> CloneDeep() const;

  std::string CityAndNickname() const;
  // "T" + id in five digits + the first two characters of kind; with
  // directory the organization's directory in front and ".ORG" behind.
  std::string FileName(std::string_view kind, bool withDirectory) const;
  TDataDisk* DataDisk() const;
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  void WonLost(std::uint16_t& wins, std::uint16_t& losses) const;
  void SetWonLost(std::uint16_t wins, std::uint16_t losses);
  std::uint16_t GamesTotal() const;
  std::uint16_t Counter4() const { return record_.Counter(3); }

  // Read on first use (a missing file gives an empty roster). A read error
  // other than a missing file ends the program through ReportFileError.
  TRosterList* Roster();
  bool RosterLoaded() const { return roster_ != nullptr; }
  // Read on first use; a missing or unreadable file gives an empty list.
  TLineupList* Lineups();
  bool LineupsLoaded() const { return lineups_ != nullptr; }
  // Replaces the lineups by a clone of `list` (nullptr: nothing); with
  // saveNow they are written at once, else the team is marked modified.
  void SetLineups(const TLineupList* list, bool saveNow);

  // Writes the lineup file (when the lineups were read) in place of the
  // old one; a failed write ends the program through ReportFileError and
  // leaves the old file.
  void SaveLineups();
  // When modified: the roster file (when read) and the lineup file, each in
  // place of the old one; then not modified.
  void Save();
  // Adds the pages of the roster and lineup files (those read) that differ
  // from the files on the disk to `txn` (an organization's save). A file
  // that cannot be built ends the program through ReportFileError before
  // anything is written.
  void StageFiles(TFileTransaction& txn);

  // A team that has never been saved: an empty roster and no lineups, so
  // that files left by a deleted team of the same id are not taken over.
  void StartWithoutFiles();

  bool RosterEmpty();
  bool RosterFull();
  // Position 0..99, -1 when absent.
  int RosterIndex(std::uint16_t playerNumber);
  bool OnRoster(const TPlayer* player);
  // The disk's shared player at a roster position; nullptr outside it.
  TPlayer* RosterPlayer(int position);
  // Adds the roster players whose position code (below 16) has its bit in
  // mask; answers the list.
  TCollection<TPlayer>& FilterRoster(std::uint16_t positionMask, TCollection<TPlayer>& list);
  // Fresh players with their statistics and records read again; the caller
  // owns them. nullptr when the roster cannot be read.
  std::unique_ptr<TPlayerCollection> RosterPlayers();

  // Nothing when the roster is full or the player nil or on it already.
  void AddPlayer(const TPlayer* player);
  // Takes the player off the roster and out of the batting slots of the
  // lineups (installed lineups stay); inLineup tells whether any lineup
  // held him in a slot.
  void RemovePlayer(const TPlayer* player, bool& inLineup);

 private:
  TTeam(TOrganization* org, const TOrgNodeRec& record);

  void WriteRoster(const std::string& path, bool replace);
  void WriteLineups(const std::string& path, bool replace);

  std::unique_ptr<TOrganization> ownedOrg_;
  TOrganization* org_;
  bool modified_ = false;
  std::unique_ptr<TRosterList> roster_;
  std::unique_ptr<TLineupList> lineups_;
};

}  // namespace kt
