#pragma once
// The organizations of a newly installed data disk, built from its source's
// league and team records: per LRECS record with non-zero flags a directory
// "ORGnnnnn/" (nnnnn: the record's position) with ORG.DAT and ORG.I00, each
// team's lineups T<id>LU.ORG and roster T<id>RS.ORG, and SCHEDULE.ORG when
// the source has SCHEDULE.nnn for that record.

#include <filesystem>
#include <string>
#include <string_view>

namespace kt {

struct TInstallSource;

// Builds every organization of `src` under `diskDir` (an existing, empty
// directory). `registered` is true for a disk that came with a registry
// entry: its first organization (and every one with a schedule) is
// protected and keeps the source's won-lost records and installed lineups.
// REQUIRES: src checked by ReadInstallSource. False with a message naming
// the file when a directory or file cannot be written.
bool BuildOrganizations(const TInstallSource& src, bool registered, std::string_view diskName,
                        const std::filesystem::path& diskDir, std::string& error);

// "ORG" + the number in five digits.
std::string OrganizationDirName(int number);

}  // namespace kt
