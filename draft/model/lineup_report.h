#pragma once
// The lineup report of a team: its lineups compared. Lineup cards three to
// a row, a comparison line per lineup, each lineup's batting with its bench,
// and the pitching staff's top five and bullpen.

#include <memory>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TDataDisk;
class TPlayer;
class TPlayerList;
class TTeam;
template <class T>
class TCollection;

class TLineupReport : public TReport {
 public:
  TLineupReport(TDataDisk* disk, TTeam* team);
  ~TLineupReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;
  void Rebuild() override;
  std::string GetTitle(std::size_t maxLength) override;

  TTeam* Team() const { return team_; }

 private:
  std::unique_ptr<TReport> Card(int lineup);
  TCollection<TPlayer>* NewPlayers();

  TDataDisk* disk_;
  TTeam* team_;
  std::unique_ptr<TPlayerList> positionPlayers_;
  std::vector<std::unique_ptr<TCollection<TPlayer>>> collections_;
};

}  // namespace kt
