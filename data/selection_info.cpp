/*
 * Resolves one model node into pointers to the objects around it and gives text for each of them
 * on request. Init sets the pointers once, by the kind of node; GetField then maps a field number
 * to a Get method, which empties the value first and stores text only if the pointer it needs is
 * set. The Get methods change nothing in the object, so they can run in any order. The
 * organization, league and division fields use the pointers taken in Init, while the team's league
 * and division fields ask the team again on each call.
 */
#include "data/selection_info.h"

#include <string>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"

namespace kt {
namespace {

// Shared last step of the Get methods that have text to give: marks the value valid and hands back
// the status now held in it, so the result and value.status agree.
TValueStatus Store(TFieldValue& value, const std::string& text) {
  value.StoreTextValue(vsValid, text);
  return value.status;
}

// Replaces an empty name only. A missing object is dealt with by the caller before it gets here,
// so "None" from this function means the object exists but its name is empty.
std::string OrNone(std::string text) { return text.empty() ? std::string("None") : text; }

}  // namespace

// Tries the node kinds one after the other and stops at the first match. Each branch copies the
// links that its kind can supply; a link the node doesn't have stays null, and the fields that
// depend on it then stay empty.
std::unique_ptr<TSelectionInfo> TSelectionInfo::Init(TObject* node) {
  std::unique_ptr<TSelectionInfo> info(new TSelectionInfo());
  // Returned with valid_ still false and every pointer null, so even GetIdentity gives the empty
  // text. This differs from the nullptr result for an unknown kind, which callers must test for
  // before use.
  if (node == nullptr) return info;
  if (auto* disk = dynamic_cast<TDataDisk*>(node)) {
    // A disk has no single organization above it, so the organization, league, division and team
    // pointers all stay null.
    info->dataDisk_ = disk;
  } else if (auto* team = dynamic_cast<TTeam*>(node)) {
    info->team_ = team;
    // The links may be null one by one. For a team outside any division, field 360 gives the empty
    // text because division_ is null, while field 364 gives "None" because team_ is set.
    info->organization_ = team->Organization();
    info->division_ = team->Division();
    info->league_ = team->League();
  } else if (auto* division = dynamic_cast<TDivision*>(node)) {
    info->division_ = division;
    info->league_ = division->League();
    info->organization_ = division->Organization();
  } else if (auto* league = dynamic_cast<TLeague*>(node)) {
    info->league_ = league;
    info->organization_ = league->Organization();
  } else if (auto* org = dynamic_cast<TOrganization*>(node)) {
    info->organization_ = org;
  } else {
    // The half-built object is freed here by its unique_ptr.
    return nullptr;
  }
  // Has to follow the branches, since the organization is known only after them. When the node was
  // itself a disk, dataDisk_ is already set and is kept.
  if (info->dataDisk_ == nullptr && info->organization_)
    info->dataDisk_ = info->organization_->DataDisk();
  info->valid_ = true;
  return info;
}

// The status returned by the chosen method is dropped here, so a caller reads the outcome from
// value.status. Methods are virtual, so a derived class can replace one field without touching
// this switch.
void TSelectionInfo::GetField(TFieldValue& value, const TFieldRequest& request) {
  switch (request.fieldId) {
    case 463: GetIdentity(value, request); break;
    case 353: GetDataDiskName(value, request); break;
    case 354: GetDataDiskPath(value, request); break;
    case 355: GetOrgName(value, request); break;
    case 356: GetOrgInitials(value, request); break;
    case 357: GetStatsStatus(value, request); break;
    case 358: GetLeagueName(value, request); break;
    case 359: GetLeagueInitials(value, request); break;
    case 360: GetDivisionName(value, request); break;
    case 361: GetDivisionInitials(value, request); break;
    case 362: GetTeamLeagueName(value, request); break;
    case 363: GetTeamLeagueInitials(value, request); break;
    case 364: GetTeamDivisionName(value, request); break;
    case 365: GetTeamDivisionInitials(value, request); break;
    case 366: GetTeamInitialsAndName(value, request); break;
    case 367: GetTeamNameAndInitials(value, request); break;
    case 368: GetTeamName(value, request); break;
    case 369: GetTeamCity(value, request); break;
    case 370: GetTeamNickname(value, request); break;
    case 371: GetTeamInitials(value, request); break;
    case 449: GetBlank(value, request); break;
    default: break;
  }
}

// The text is a constant and doesn't depend on the kind of node; it only shows that Init was given
// a node it knows.
TValueStatus TSelectionInfo::GetIdentity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return valid_ ? Store(value, "Structure") : value.status;
}

TValueStatus TSelectionInfo::GetDataDiskName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return dataDisk_ ? Store(value, dataDisk_->DirName()) : value.status;
}

TValueStatus TSelectionInfo::GetDataDiskPath(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return dataDisk_ ? Store(value, dataDisk_->DirPath()) : value.status;
}

TValueStatus TSelectionInfo::GetOrgName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return organization_ ? Store(value, organization_->NameString(1)) : value.status;
}

TValueStatus TSelectionInfo::GetOrgInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return organization_ ? Store(value, organization_->AbbrevString()) : value.status;
}

// Needs only the organization, so it gives the same answer for a league, division or team as for
// the organization they belong to. The protection state is read at each call.
TValueStatus TSelectionInfo::GetStatsStatus(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (organization_ == nullptr) return value.status;
  return Store(value, organization_->IsProtected() ? "Not Permitted" : "Available");
}

// There are two different empty cases: without a league the value keeps its empty text, while a
// league with an empty name gives "None".
TValueStatus TSelectionInfo::GetLeagueName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return league_ ? Store(value, OrNone(league_->NameString(0))) : value.status;
}

// Unlike the name, the initials don't pass through OrNone, so an empty abbreviation is stored as
// valid empty text.
TValueStatus TSelectionInfo::GetLeagueInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return league_ ? Store(value, league_->AbbrevString()) : value.status;
}

TValueStatus TSelectionInfo::GetDivisionName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return division_ ? Store(value, OrNone(division_->NameString(0))) : value.status;
}

TValueStatus TSelectionInfo::GetDivisionInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return division_ ? Store(value, division_->AbbrevString()) : value.status;
}

// Depends on the team, not on division_: with a division selected and no team the value stays
// empty, although GetDivisionName would give the name.
TValueStatus TSelectionInfo::GetTeamDivisionName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr) return value.status;
  TDivision* d = team_->Division();
  // "None" stands for a team without a division. An empty division name is stored as it is here,
  // without the replacement that GetDivisionName makes.
  return Store(value, d ? d->NameString(0) : std::string("None"));
}

TValueStatus TSelectionInfo::GetTeamDivisionInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr) return value.status;
  TDivision* d = team_->Division();
  return Store(value, d ? d->AbbrevString() : std::string("None"));
}

// Follows the same rule as the team's division: empty without a team, "None" for a team without a
// league, otherwise the league's name unchanged.
TValueStatus TSelectionInfo::GetTeamLeagueName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr) return value.status;
  TLeague* l = team_->League();
  return Store(value, l ? l->NameString(0) : std::string("None"));
}

TValueStatus TSelectionInfo::GetTeamLeagueInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  if (team_ == nullptr) return value.status;
  TLeague* l = team_->League();
  return Store(value, l ? l->AbbrevString() : std::string("None"));
}

TValueStatus TSelectionInfo::GetTeamInitialsAndName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->NameString(TTeam::tnWithAbbreviation)) : value.status;
}

TValueStatus TSelectionInfo::GetTeamNameAndInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->NameString(TTeam::tnWithAbbreviation)) : value.status;
}

// The city, nickname and full-name fields differ only in the name form they ask the team for; the
// team does the composing.
TValueStatus TSelectionInfo::GetTeamName(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->NameString(TTeam::tnCityAndNickname4)) : value.status;
}

TValueStatus TSelectionInfo::GetTeamCity(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->NameString(TTeam::tnCity)) : value.status;
}

TValueStatus TSelectionInfo::GetTeamNickname(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->NameString(TTeam::tnNickname3)) : value.status;
}

TValueStatus TSelectionInfo::GetTeamInitials(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return team_ ? Store(value, team_->AbbrevString()) : value.status;
}

}  // namespace kt
