/*
 * Sums the season records of an organization's teams into the blocks of one totals object. The
 * constructor clears the blocks, finds the node's organization and then makes up to two passes:
 * one over the team records for team, offense and pitching figures, one over the fielding records.
 * Both passes skip teams outside the node. A Loaded flag is set only once a matching record has
 * been added, so a block can be cleared and still not loaded.
 */
#include "stats/model/team_totals.h"

#include "data/organization.h"
#include "season/stat_files.h"

namespace kt {

namespace {

// Every record of `file` in key order.
template <class Rec, class F>
void ForEachRecord(TKeyedFile& file, F&& each) {
  std::uint8_t key[8] = {};
  std::uint8_t bytes[Rec::kSize];
  std::int32_t recNo = 0;
  std::uint8_t code = file.FindFrom(0, key, recNo, bytes, Rec::kSize);
  // Any other code ends the walk, so a failed read leaves the sum with whatever was added before
  // it.
  while (code == TKeyedFile::kfFound || code == TKeyedFile::kfFollowing) {
    each(Rec::FromBytes(bytes));
    code = file.Next(0, key, recNo, bytes, Rec::kSize);
  }
}

}  // namespace

TTeamTotals::TTeamTotals(const TOrgNode* node, bool wantTeamBlock, bool wantOffense,
                         std::uint16_t positionMask, std::uint8_t role, bool wantRelief,
                         bool keepOpen)
    : node_(node), positionMask_(positionMask) {
  ClearTeamGameTotals(teamBlock);
  ClearOffenseTotals(offense);
  ClearDefenseTotals(defense);
  ClearPitchingTotals(pitching, role);
  ClearPitchingTotals(relief, prRelieving);
  // The blocks are already cleared here, so a null node still gives empty totals.
  if (node == nullptr) return;
  org_ = node->Organization();
  // The pitching block itself takes the relief figures for this role; a relief block would repeat
  // them.
  if (role == prRelieving) wantRelief = false;
  if (wantTeamBlock || wantOffense || wantRelief || role != prNoRole)
    SumOffense(wantTeamBlock, wantOffense, role, wantRelief, keepOpen);
  if (positionMask != 0) SumDefense(keepOpen);
}

void TTeamTotals::SumOffense(bool wantTeamBlock, bool wantOffense, std::uint8_t role,
                             bool wantRelief, bool keepOpen) {
  TStatFiles* files = org_ ? org_->StatFiles() : nullptr;
  // Without files the method returns quietly and the Loaded flags stay false.
  if (files == nullptr || !files->OpenTeamOfP()) return;
  ForEachRecord<TTeamOfPRec>(*files->TeamOfP(), [&](const TTeamOfPRec& r) {
    if (!node_->ContainsTeam(static_cast<std::int16_t>(r.team))) return;
    if (wantTeamBlock) {
      AddTeamGameTotals(teamBlock, r.game);
      teamBlockLoaded = true;
    }
    if (wantOffense) {
      AddOffenseTotals(offense, r.offense);
      offenseLoaded = true;
    }
    // Records keep their pitching by role byte; the block's own role byte
    // says what it holds.
    const TPitchingTotals& starting = r.pitching[prStarting];
    const TPitchingTotals& relieving = r.pitching[prRelieving];
    auto addRole = [&](const TPitchingTotals& block) {
      TPitchingTotals copy = block;
      copy.role = pitching.role;
      AddPitchingTotals(pitching, copy);
    };
    if (role == prAnyRole) {
      addRole(starting);
      addRole(relieving);
    } else if (role == prStarting) {
      addRole(starting);
    } else if (role == prRelieving) {
      addRole(relieving);
    }
    if (role != prNoRole) pitchingLoaded = true;
    if (wantRelief) {
      TPitchingTotals copy = relieving;
      copy.role = prRelieving;
      AddPitchingTotals(relief, copy);
      reliefLoaded = true;
    }
  });
  if (!keepOpen) files->CloseAll();
}

void TTeamTotals::SumDefense(bool keepOpen) {
  TStatFiles* files = org_ ? org_->StatFiles() : nullptr;
  if (files == nullptr || !files->OpenTeamDef()) return;
  ForEachRecord<TTeamDefRec>(*files->TeamDef(), [&](const TTeamDefRec& r) {
    if (!node_->ContainsTeam(static_cast<std::int16_t>(r.team))) return;
    // The test against 16 keeps the shift within the mask's bits. With kOutfieldMask, 896 = 128 +
    // 256 + 512, so positions 7, 8 and 9 pass and position 6 (64) does not.
    if (r.position >= 16 || (positionMask_ & (1u << r.position)) == 0) return;
    AddDefenseTotals(defense, r.defense);
    defenseLoaded = true;
  });
  if (!keepOpen) files->CloseAll();
}

}  // namespace kt
