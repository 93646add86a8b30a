/*
 * Adds up a player's batting, fielding and pitching records for the teams inside one organization
 * node. For each block asked for, the constructor clears the totals, opens the matching statistics
 * file and lets ForPlayer walk the player's records while a callback filters and adds them. The
 * loaded flags tell a block without records from one whose sums are zero.
 */
#include "season/player_totals.h"

#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "platform/binary.h"
#include "season/stat_files.h"

namespace kt {

namespace {

// Visits every record of `player` in index 0 of `file`, from `key` (the
// smallest key of the player) on.
template <class Rec, class Visit>
void ForPlayer(TKeyedFile& file, std::uint16_t player, std::uint8_t* key, Visit visit) {
  std::uint8_t bytes[Rec::kSize];
  std::int32_t recNo = 0;
  // The key itself need not exist: kfFollowing means the search stopped at a later one. Records of
  // one player lie together, so the first with another number ends the walk, which also covers a
  // player with no records.
  std::uint8_t code = file.FindFrom(0, key, recNo, bytes, Rec::kSize);
  while (code == TKeyedFile::kfFound || code == TKeyedFile::kfFollowing) {
    const Rec rec = Rec::FromBytes(bytes);
    if (rec.player != player) break;
    visit(rec);
    code = file.Next(0, key, recNo, bytes, Rec::kSize);
  }
}

}  // namespace

TPlayerTotals::TPlayerTotals(const TPlayer* player, const TOrgNode* node, bool wantOffense,
                             std::uint16_t positionMask, std::uint8_t role, bool wantRelief,
                             bool keepOpen) {
  ClearPitchingTotals(pitching, 0);
  ClearPitchingTotals(relief, 0);
  if (player == nullptr || node == nullptr) return;
  player_ = player;
  org_ = node->Organization();
  TStatFiles* files = org_ ? org_->StatFiles() : nullptr;
  if (files == nullptr) return;
  // The pitching block holds relief alone in this case, so the separate relief block just stays
  // cleared.
  if (role == prRelieving) wantRelief = false;
  const std::uint16_t number = player->Number();
  std::uint8_t key[8];
  auto done = [&] {
    if (!keepOpen) files->CloseAll();
  };

  if (wantOffense) {
    ClearOffenseTotals(batting);
    if (files->OpenPlyrOff()) {
      TPlyrOffFile::MakeKey(number, 0, key);
      ForPlayer<TPlyrOffRec>(*files->PlyrOff(), number, key, [&](const TPlyrOffRec& r) {
        if (!node->ContainsTeam(static_cast<std::int16_t>(r.team))) return;
        AddOffenseTotals(batting, r.offense);
        offenseLoaded = true;
      });
    }
    done();
  }

  if (positionMask != 0) {
    ClearDefenseTotals(fielding);
    if (files->OpenPlyrDef()) {
      TPlyrDefFile::MakeKey(number, 0, 1, key);
      ForPlayer<TPlyrDefRec>(*files->PlyrDef(), number, key, [&](const TPlyrDefRec& r) {
        if (!node->ContainsTeam(static_cast<std::int16_t>(r.team))) return;
        // The range test comes first, as the mask has only 16 bits. Mask 0x0180 takes positions 7
        // and 8.
        if (r.position >= 16 || (positionMask & (1u << r.position)) == 0) return;
        AddDefenseTotals(fielding, r.defense);
        defenseLoaded = true;
      });
    }
    done();
  }

  if (role != prNoRole || wantRelief) {
    ClearPitchingTotals(pitching, role);
    ClearPitchingTotals(relief, prRelieving);
    if (files->OpenPlyrPit()) {
      TPlyrPitFile::MakeKey(number, 0, 0, key);
      ForPlayer<TPlyrPitRec>(*files->PlyrPit(), number, key, [&](const TPlyrPitRec& r) {
        if (!node->ContainsTeam(static_cast<std::int16_t>(r.team))) return;
        // The two tests are independent: with prAnyRole and wantRelief, a relief record goes into
        // both blocks.
        if (role == prAnyRole || r.pitching.role == role) {
          AddPitchingTotals(pitching, r.pitching);
          pitchingLoaded = true;
        }
        if (wantRelief && r.pitching.role == prRelieving) {
          AddPitchingTotals(relief, r.pitching);
          reliefLoaded = true;
        }
      });
    }
    done();
  }
}

}  // namespace kt
