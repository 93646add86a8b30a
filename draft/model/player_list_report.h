#pragma once
// The printed form of a player list: one table with a caption row and a row
// per player, the columns chosen by the list's sort key.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TOrganization;
class TPlayerList;

class TPlayerListReport : public TReport {
 public:
  TPlayerListReport(const TPlayerList* players, TOrganization* org, std::uint8_t sortKey);

  void Build() override;
  std::string GetTitle(std::size_t maxLength) override;

  // The field ids of the columns for a sort key (empty for any other key).
  static std::vector<int> ColumnFields(std::uint8_t sortKey);

 private:
  const TPlayerList* players_;
  std::uint8_t sortKey_;
  TOrganization* org_;
};

}  // namespace kt
