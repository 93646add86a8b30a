#pragma once
// TSelectionInfo: where the user is (data disk, organization, league,
// division, team) as fields 353-371 and 463, for report cells and the
// status line. Built on one node, it derives the chain above it. A short-
// lived snapshot: it refers to the model objects and owns none.

#include <memory>

#include "framework/stats/field_request.h"

namespace kt {

class TDataDisk;
class TDivision;
class TLeague;
class TObject;
class TOrganization;
class TTeam;

class TSelectionInfo : public TFieldSource {
 public:
  // Built on a data disk, an organization, a league, a division or a team;
  // nullptr for a node of any other kind. Without a node the object answers
  // every field with an empty value.
  static std::unique_ptr<TSelectionInfo> Init(TObject* node);

  // Dispatches by field id; 449 is the blank value; other ids leave the
  // value as it was.
  void GetField(TFieldValue& value, const TFieldRequest& request) override;

  TDataDisk* DataDisk() const { return dataDisk_; }
  TOrganization* Organization() const { return organization_; }
  TLeague* League() const { return league_; }
  TDivision* Division() const { return division_; }
  TTeam* Team() const { return team_; }
  bool IsValid() const { return valid_; }

  // One operation per field. Each starts with an empty text and stores its
  // text (valid) when the object it needs exists.
  virtual TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetDataDiskName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetDataDiskPath(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetOrgName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetOrgInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetStatsStatus(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetLeagueName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetLeagueInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetDivisionName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetDivisionInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamDivisionName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamDivisionInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamLeagueName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamLeagueInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamInitialsAndName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamNameAndInitials(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamName(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamCity(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamNickname(TFieldValue& value, const TFieldRequest& request);
  virtual TValueStatus GetTeamInitials(TFieldValue& value, const TFieldRequest& request);

 protected:
  TSelectionInfo() : TFieldSource(sdNone) {}

 private:
  TDataDisk* dataDisk_ = nullptr;
  TOrganization* organization_ = nullptr;
  TLeague* league_ = nullptr;
  TDivision* division_ = nullptr;
  TTeam* team_ = nullptr;
  bool valid_ = false;
};

}  // namespace kt
