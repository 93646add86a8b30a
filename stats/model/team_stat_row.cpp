/*
 * Answers numbered field requests for one report row from the counters of a TTeamTotals.
 * GetRawField prepares an empty value, checks that the request is meant for this row, and then
 * searches the id tables, the switch and finally ScoringField. Derived figures such as runs per
 * game ask for their parts through AskField and divide by field 257, the games. The line kind
 * decides whether a row speaks for the team or its opponents, and in counts or percentages.
 */
#include "stats/model/team_stat_row.h"

#include <string>

#include "data/league.h"
#include "data/organization.h"
#include "data/org_node.h"
#include "data/team.h"

namespace kt {

namespace {

using O = TOffenseTotals;
using D = TDefenseTotals;
using P = TPitchingTotals;
using G = TTeamGameTotals;

// Raw field id -> counter index of one block.
struct TCounterOf {
  std::uint16_t id;
  std::uint8_t index;
};

// Searched by id, so the order of entries is free. Hits, steals and caught stealing are missing
// because they are sums, made in GetRawField's switch.
constexpr TCounterOf kOffense[] = {
    {1, O::kGames},       {2, O::kGamesStarted},     {3, O::kAtBats},        {5, O::kRuns},
    {9, O::kRunsBattedIn}, {13, O::kSacrificeHits},  {15, O::kSacrificeFlies}, {10, O::kStrikeouts},
    {11, O::kWalks},      {14, O::kIntentionalWalks}, {12, O::kHitByPitch},  {23, O::kGroundedIntoDP},
    {6, O::kDoubles},     {7, O::kTriples},          {8, O::kHomeRuns},      {25, O::kLeftOnBase},
    {20, O::kGrandSlams}};

constexpr TCounterOf kDefense[] = {
    {67, D::kGames},   {68, D::kGamesStarted}, {65, D::kOutsPlayed},  {69, D::kPutouts},
    {70, D::kAssists}, {71, D::kErrors},       {72, D::kDoublePlays}, {73, D::kTriplePlays},
    {76, D::kPassedBalls}};

// Pitching counters by field id, with the same counter's starting (total
// minus relief) and relief ids.
struct TPitchingIds {
  std::uint16_t all, starting, relief;
  std::uint8_t index;
};
// The ids follow a fixed step: starting is the overall id plus 64, relief is plus 112. Wins are
// 97, 161 and 209. The sums below and the won-lost pairs 99, 163 and 211 keep the same steps.
constexpr TPitchingIds kPitching[] = {
    {102, 166, 214, P::kGames},         {97, 161, 209, P::kWins},
    {98, 162, 210, P::kLosses},         {100, 164, 212, P::kOutsPitched},
    {106, 170, 218, P::kRuns},          {107, 171, 219, P::kEarnedRuns},
    {110, 174, 222, P::kStrikeouts},    {109, 173, 221, P::kWalks},
    {115, 179, 227, P::kIntentionalWalks}, {116, 180, 228, P::kSacrificeHits},
    {117, 181, 229, P::kSacrificeFlies}, {112, 176, 224, P::kWildPitches},
    {111, 175, 223, P::kHitBatsmen},    {113, 177, 225, P::kBalks},
    {114, 178, 226, P::kBattersFaced},  {104, 168, 216, P::kDoubles},
    {105, 169, 217, P::kTriples},       {108, 172, 220, P::kHomeRuns}};
// These counters have one id each, with no split into starting and relief.
constexpr TCounterOf kPitchingOnly[] = {
    {139, P::kCompleteGames}, {140, P::kShutouts},     {141, P::kQualityStarts},
    {142, P::kOffensiveSupport}, {147, P::kGamesFinished}, {146, P::kSaves},
    {149, P::kHolds},         {148, P::kBlownSaves},   {152, P::kSaveOpportunities},
    {150, P::kInheritedRunners}, {151, P::kInheritedScored}};

// Pitching sums of three counters: hits, opposition stolen bases, pickoffs.
struct TPitchingSum {
  std::uint16_t all, starting, relief;
  std::uint8_t first, count;
};
// Hits add four counters from kSingles on, the other two rows add three.
constexpr TPitchingSum kPitchingSums[] = {{103, 167, 215, P::kSingles, 4},
                                          {118, 182, 230, P::kStolenBasesAgainst, 3},
                                          {119, 183, 231, P::kPickoffs, 3}};

// Adds neighbouring counters, so each sum depends on the order of the index constants: the
// counters it needs must stay consecutive, beginning at `first`.
std::int32_t Sum(const std::int32_t* c, int first, int count) {
  std::int32_t s = 0;
  for (int i = 0; i < count; ++i) s += c[first + i];
  return s;
}

TValueStatus Count(TFieldValue& value, std::int32_t n) {
  value.SetIntValue(vsValid, n);
  return value.status;
}

TValueStatus Text(TFieldValue& value, const std::string& text) {
  value.InitEmptyText();
  value.StoreTextValue(vsValid, text);
  return value.status;
}

TValueStatus Pair(TFieldValue& value, std::int32_t a, std::int32_t b) {
  value.InitEmptyText();
  TFieldSource::FormatPair(value, a, b);
  return value.status;
}

// Field ids the row always answers with an empty text.
bool AlwaysEmptyText(int id) {
  return id == 372 || id == 315 || id == 316 || id == 318 || id == 319;
}

}  // namespace

// Takes over the totals, which must not be null, because fields are read through them without a
// test.
TTeamStatRow::TTeamStatRow(TSourceOfData defaultSource, std::uint8_t flag, double referenceEra,
                           std::unique_ptr<TTeamTotals> totals, std::uint16_t lineKind,
                           bool highlight)
    : TStatSource(defaultSource, 0, flag, referenceEra),
      totals_(std::move(totals)),
      lineKind_(lineKind),
      highlight_(highlight) {}

void TTeamStatRow::Release() {
  // The last release deletes the row, so it must have been created with new, and the caller may
  // not touch it afterwards.
  if (--shareCount_ <= 0) delete this;
}

TValueStatus TTeamStatRow::GetRawField(int id, TFieldValue& value, const TFieldRequest& request) {
  // The value gets its empty form before anything can return, so a refused request for a text
  // field still gives an empty text and not a cleared value.
  if (AlwaysEmptyText(id) || id == 99 || id == 163 || id == 211 || id == 463 || id == 371 ||
      id == 363 || id == 266)
    value.InitEmptyText();
  else
    value.ClearValue();
  // Requests this row doesn't answer leave here with the empty value, before the totals are read.
  if (AlwaysEmptyText(id) || !Answers(request)) return value.status;
  const TTeamTotals& t = *totals_;
  const std::int32_t* off = t.offense.c.data();
  const std::int32_t* def = t.defense.c.data();
  const std::int32_t* pit = t.pitching.c.data();
  const std::int32_t* rel = t.relief.c.data();
  const std::int32_t* team = t.teamBlock.c.data();

  for (const TCounterOf& c : kOffense)
    if (c.id == id) return Count(value, off[c.index]);
  for (const TCounterOf& c : kDefense)
    if (c.id == id) return Count(value, def[c.index]);
  for (const TPitchingIds& c : kPitching) {
    if (c.all == id) return Count(value, pit[c.index]);
    // Starting figures aren't stored but derived: with 90 wins in all and 25 in relief, field 97
    // gives 90, field 209 gives 25 and field 161 gives 65.
    if (c.starting == id) return Count(value, pit[c.index] - rel[c.index]);
    if (c.relief == id) return Count(value, rel[c.index]);
  }
  for (const TCounterOf& c : kPitchingOnly)
    if (c.id == id) return Count(value, pit[c.index]);
  for (const TPitchingSum& c : kPitchingSums) {
    if (c.all == id) return Count(value, Sum(pit, c.first, c.count));
    // The same subtraction as for single counters, made on the two sums.
    if (c.starting == id)
      return Count(value, Sum(pit, c.first, c.count) - Sum(rel, c.first, c.count));
    if (c.relief == id) return Count(value, Sum(rel, c.first, c.count));
  }

  switch (id) {
    case 4:
      return Count(value, Sum(off, O::kSingles, 4));
    case 49:
      return Count(value, Sum(off, O::kStolenBases, 3));
    case 50:
      return Count(value, Sum(off, O::kCaughtStealing, 3));
    case 77:
      return Count(value, Sum(def, D::kStolenBasesAgainst, 3));
    case 78:
      return Count(value, Sum(def, D::kCaughtStealing, 3));
    case 99:
      return Pair(value, pit[P::kWins], pit[P::kLosses]);
    // Won and lost are each split on their own: 90-60 overall with 25-20 in relief gives 65 and 40
    // for the starters.
    case 163:
      return Pair(value, pit[P::kWins] - rel[P::kWins], pit[P::kLosses] - rel[P::kLosses]);
    case 211:
      return Pair(value, rel[P::kWins], rel[P::kLosses]);
    case 257: {
      std::int32_t games = team[G::kGames];
      // Above team level a game between two of the node's teams is counted once for each of them,
      // so the sum is halved: eight teams with 100 games each give 800 / 2 = 400.
      if (t.Node() != nullptr && t.Node()->NodeType() != ntTeam) games /= 2;
      // Only a highlighted row above team level gets the special status. PerTeamGame has to turn
      // it back into a valid one.
      value.SetIntValue(highlight_ && t.Node() != nullptr && t.Node()->NodeType() != ntTeam
                            ? vsHighlighted
                            : vsValid,
                        games);
      return value.status;
    }
    case 259:
      return Count(value, team[G::kDoublePlays]);
    case 260:
      return Count(value, team[G::kTriplePlays]);
    case 261:
      return Count(value, team[G::kOutfieldAssists]);
    case 371:
      // Nodes above team level show "Tot" in place of an abbreviation. On opponent and percentage
      // lines the text stays empty, so the label stands only on the team line.
      if (lineKind_ == tlTeam && t.Node() != nullptr)
        Text(value, t.Node()->NodeType() == ntTeam ? t.Node()->AbbrevString() : "Tot");
      return value.status;
    case 363:
      if (lineKind_ == tlTeam && t.Node() != nullptr) {
        switch (t.Node()->NodeType()) {
          case ntOrganization:
            return Text(value, "Org");
          case ntLeague:
            return Text(value, "Lg");
          case ntDivision:
            return Text(value, "Div");
          default:
            // For a team the league's abbreviation is shown; a team without a league keeps the
            // empty text.
            if (TLeague* league = t.Node()->League()) Text(value, league->AbbrevString());
            return value.status;
        }
      }
      return value.status;
    default:
      break;
  }
  // Ids in this range depend on the line kind. An id that nothing handles returns the value as it
  // was prepared above.
  if (id >= 262 && id <= 271) return ScoringField(id, value, request);
  return value.status;
}

// Innings count from 1 and the counters from 0, hence the -1. SideRuns(4, 6) adds three counters
// starting at base + 3. The callers must keep first and last within 1 to 10, as no check is made
// here.
std::int32_t TTeamStatRow::SideRuns(int first, int last) const {
  const int base = lineKind_ == tlOpponents || lineKind_ == tlOpponentPercent
                       ? G::kOpponentRunsByInning
                       : G::kRunsByInning;
  return Sum(totals_->teamBlock.c.data(), base + first - 1, last - first + 1);
}

TValueStatus TTeamStatRow::ScoringField(int id, TFieldValue& value, const TFieldRequest& request) {
  const std::int32_t* team = totals_->teamBlock.c.data();
  // At most one of the two flags is set. When neither is, the fields below stay empty.
  const bool counts = lineKind_ == tlTeam || lineKind_ == tlOpponents;
  const bool percents = lineKind_ == tlTeamPercent || lineKind_ == tlOpponentPercent;
  // Runs of innings first..last, as runs or as a share of the side's runs.
  auto innings = [&](int first, int last) {
    value.InitEmptyReal(0);
    if (counts) {
      value.SetRealValue(vsValid, 0, SideRuns(first, last));
    } else if (percents) {
      // The divisor is the same side's runs over all ten slots, because SideRuns follows the line
      // kind. With 30 of 120 runs in innings 1 to 3 the share is 100 * 30 / 120 = 25.
      value.MakeRatioValue(TStatusSet(), 100.0 * SideRuns(first, last), SideRuns(1, 10), false);
    }
    return value.status;
  };
  switch (id) {
    case 262:
      if (!counts) return value.status;
      // Left on base is kept by inning as well, in ten consecutive counters for each side.
      return Count(value, Sum(team, lineKind_ == tlTeam ? G::kLeftOnBase : G::kOpponentLeftOnBase,
                              10));
    case 264:
      return value.status;
    case 265:
      // The parameter is the inning. Anything outside 1 to 10 gives an empty real, since SideRuns
      // would otherwise read counters that belong to something else.
      if (request.parameter < 1 || request.parameter > 10) {
        value.InitEmptyReal(0);
        return value.status;
      }
      return innings(request.parameter, request.parameter);
    case 266:
      if (counts) return Text(value, lineKind_ == tlTeam ? "Runs" : "OppR");
      if (percents) return Text(value, "Pct");
      return value.status;
    case 267:
      if (!counts) return value.status;
      return Count(value, SideRuns(1, 10));
    case 268: {
      // Opponent lines leave with this empty value, which already has the one decimal of the
      // column.
      value.InitEmptyReal(1);
      if (lineKind_ != tlTeam && lineKind_ != tlTeamPercent) return value.status;
      TFieldValue rc;
      // Naming the base class calls its version directly, even if a derived class overrides the
      // method.
      TStatSource::GetRunsCreatedTechnical(rc, request);
      if (lineKind_ == tlTeam) {
        value = rc;
        // The assignment replaced the decimals set above, so they are set again.
        value.decimals = 1;
        return value.status;
      }
      TStatusSet s;
      s.Include(rc.status);
      // The percentage line compares actual runs with runs created: 720 runs against 800 created
      // give 90. The status of the created figure is passed along, so a doubtful divisor shows in
      // the result.
      value.MakeRatioValue(s, 100.0 * SideRuns(1, 10), rc.Number(), false);
      return value.status;
    }
    // Fields 269, 270 and 271 split the ten slots without gap or overlap, so before rounding their
    // shares add up to 100.
    case 269:
      return innings(1, 3);
    case 270:
      return innings(4, 6);
    case 271:
      return innings(7, 10);
    default:
      return value.status;
  }
}

// Computes factor * numerator / games, with the numerator already fetched by the caller. A team
// with 750 runs in 150 games gets 1.0 * 750 / 150 = 5.0.
TValueStatus TTeamStatRow::PerTeamGame(TFieldValue& value, const TFieldRequest& request,
                                       double factor, const TFieldValue& numerator,
                                       int decimals) {
  value.InitEmptyReal(decimals);
  if (!Answers(request)) return value.status;
  TFieldValue games;
  AskField(257, games, request);
  TStatusSet s;
  // Highlighting is a matter of display, so it counts as valid here. Otherwise the games of a
  // highlighted total would pass their special status into the ratio.
  s.Include(numerator.status == vsHighlighted ? vsValid : numerator.status);
  s.Include(games.status == vsHighlighted ? vsValid : games.status);
  return value.MakeRatioValue(s, factor * numerator.Number(), games.Number(), false);
}

TValueStatus TTeamStatRow::GetRunsPerGame(TFieldValue& value, const TFieldRequest& request) {
  TFieldValue runs;
  AskField(5, runs, request);
  return PerTeamGame(value, request, 1.0, runs, 1);
}

TValueStatus TTeamStatRow::GetTotalChancesPerGame(TFieldValue& value,
                                                  const TFieldRequest& request) {
  TFieldValue chances;
  // Field 75 isn't among the ids GetRawField handles, so it has to be asked for through AskField
  // and can't be read from a counter.
  AskField(75, chances, request);
  return PerTeamGame(value, request, 1.0, chances, 2);
}

TValueStatus TTeamStatRow::GetGamesFinishedPercentage(TFieldValue& value,
                                                      const TFieldRequest& request) {
  TFieldValue finished;
  AskField(147, finished, request);
  // The factor of 100 makes this a percentage: 60 games finished in 150 games give 40.0.
  return PerTeamGame(value, request, 100.0, finished, 1);
}

TValueStatus TTeamStatRow::GetIdentity(TFieldValue& value, const TFieldRequest& request) {
  value.InitEmptyText();
  if (!Answers(request) || totals_->Node() == nullptr) return value.status;
  const std::uint16_t mask = totals_->PositionMask();
  // No positions, all positions or a highlighted row mean the row stands for the whole node, so it
  // shows the node's name.
  if (mask == 0 || mask == kAllPositionsMask || highlight_)
    return Text(value, totals_->Node()->NameString(1));
  // Each position is one bit, 1 shifted left by its usual scoring number: pitcher 1 gives 2, left
  // field 7 gives 128. The outfield is the one combination with its own label; pitcher and catcher
  // together, 2 + 4 = 6, end as "Position Total".
  switch (mask) {
    case 2:
      return Text(value, "Pitcher Total");
    case 4:
      return Text(value, "Catcher Total");
    case 8:
      return Text(value, "Firstbase Total");
    case 16:
      return Text(value, "Secondbase Total");
    case 32:
      return Text(value, "Thirdbase Total");
    case 64:
      return Text(value, "Shortstop Total");
    case 128:
      return Text(value, "Left Field Total");
    case 256:
      return Text(value, "Center Field Total");
    case 512:
      return Text(value, "Right Field Total");
    case kOutfieldMask:
      return Text(value, "Outfield Total");
    default:
      return Text(value, "Position Total");
  }
}

}  // namespace kt
