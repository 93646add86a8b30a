/*
 * Turns search criteria into a sorted player list, re-sorts lists by another key, and supplies the
 * column layout, cell texts and row jumps for showing them. A sort key leads through
 * ColumnSetOfKey to a set number, which ColumnSet and PlayerRowTexts both take, so entry i of one
 * describes entry i of the other and the two must be changed together. The row functions scan
 * forward and return an index, so their answers make sense only on a list already sorted by name
 * or by position group. Nothing is remembered between calls.
 */
#include "draft/model/player_list_model.h"

#include <algorithm>
#include <cctype>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/player_stats.h"
#include "data/str_utils.h"
#include "data/team.h"

namespace kt {

namespace {

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char may
// hold, such as accented letters.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Width 5, 3 decimals, a leading "0" blanked (0.300 as " .300").
std::string Fraction(double value) {
  // Blanking the zero instead of erasing it keeps the width, so right-aligned decimals stay in
  // line. A value of 1.000 does not start with "0." and keeps its digit.
  std::string t = RealToText(value, 5, 3);
  std::size_t first = t.find_first_not_of(' ');
  if (first != std::string::npos && t.compare(first, 2, "0.") == 0) t[first] = ' ';
  return t;
}

// A null league means any team at all; a player with no team collection counts as being on none.
bool OnTeamOf(TOrganization& org, const TPlayer* player, const TOrgNode* league) {
  auto teams = org.TeamsOfPlayer(player);
  if (!teams) return false;
  if (!league) return teams->Count() > 0;
  for (int i = 0; i < teams->Count(); ++i)
    if (SameNode(teams->At(i)->League(), league)) return true;
  return false;
}

// Moves pitchers behind the fielders, whose groups are their codes 2 to 7: a positive start grade
// gives 8, even with a relief grade as well, and any other pitcher gets 9.
int Group(const TPlayer& p) {
  int pos = p.Record().position;
  if (pos == 1) return p.Record().startGrade > 0 ? 8 : 9;
  return pos;
}

}  // namespace

// The two pitcher codes come first, side by side; from box 2 on, box number and code coincide.
int SearchBoxCode(int box) {
  if (box == 0) return 1;
  if (box == 1) return 8;
  return box;
}

std::unique_ptr<TPlayerList> BuildSearchList(TDataDisk& disk, TOrganization* org,
                                             const TPlayerSearch& search) {
  auto list = std::make_unique<TPlayerList>(800, search.sortOrder, skName);
  disk.FilterPlayers(*list, search.primary, search.secondary);
  // Without an organization there are no teams to test, so affiliation and league have no effect.
  if (!org) return list;
  const TOrgNode* league = nullptr;
  // An index outside the collection, such as the default -1, leaves the league null, which
  // OnTeamOf reads as any team.
  if (search.leagues && search.leagueIndex >= 0 && search.leagueIndex < search.leagues->Count())
    league = search.leagues->At(search.leagueIndex);
  if (search.affiliation == 1) {
    // Runs backwards so that a removal cannot shift an entry that is still to be tested.
    for (int i = list->Count() - 1; i >= 0; --i)
      if (OnTeamOf(*org, list->At(i), league)) list->AtDelete(i);
  } else if (league) {
    for (int i = list->Count() - 1; i >= 0; --i)
      if (!OnTeamOf(*org, list->At(i), league)) list->AtDelete(i);
  }
  return list;
}

std::unique_ptr<TPlayerList> SortPlayers(const TCollection<TPlayer>* source, std::uint8_t key,
                                         std::uint8_t currentKey) {
  // Hand keys have few distinct values and leave long runs of ties. Going from key 7 to skBats
  // sorts by (skBats, 7), so the former order survives within each hand.
  std::uint8_t second = key == skBats || key == skThrows ? currentKey : skName;
  int count = source ? source->Count() : 0;
  // A null or empty source still gives a valid, empty list, with a capacity of at least 1.
  auto list = std::make_unique<TPlayerList>(std::max(1, count), key, second);
  for (int i = 0; i < count; ++i) list->Insert(source->At(i));
  return list;
}

// Test for -1 before passing the result on: ColumnSet would clamp it to set 0, while
// PlayerRowTexts would treat it as the running set.
int ColumnSetOfKey(std::uint8_t key) {
  switch (key) {
    case 1: case 13: return 0;
    case 2: case 3: case 4: case 9: return 1;
    case 5: case 6: return 2;
    case 7: case 8: return 3;
    case 14: case 15: return 4;
    default: return -1;
  }
}

// Every set has 15 entries, matching the array of PlayerRowTexts; a column with width 0 takes no
// room.
std::vector<TPlayerColumn> ColumnSet(int set) {
  constexpr bool L = false, R = true;
  static const std::vector<TPlayerColumn> sets[5] = {
      {{0, L, 15}, {313, L, 4}, {314, R, 4}, {287, R, 3}, {301, R, 4}, {317, R, 5}, {291, R, 5},
       {0, R, 8}, {275, R, 1}, {0, R, 4}, {280, L, 4}, {0, L, 0}, {0, L, 6}, {0, L, 7}, {0, L, 2}},
      {{0, L, 15}, {313, L, 4}, {314, R, 4}, {287, R, 3}, {301, R, 4}, {3, R, 6}, {26, R, 7},
       {27, R, 7}, {28, R, 7}, {30, R, 7}, {0, R, 4}, {0, R, 0}, {0, R, 0}, {0, L, 7}, {0, L, 2}},
      {{0, L, 15}, {313, L, 4}, {314, R, 4}, {287, R, 3}, {301, R, 4}, {3, R, 6}, {33, R, 8},
       {22, R, 8}, {0, R, 4}, {0, R, 0}, {0, R, 0}, {0, R, 0}, {0, R, 0}, {0, L, 7}, {0, L, 2}},
      {{0, L, 15}, {313, L, 4}, {291, R, 4}, {0, R, 6}, {275, R, 5}, {0, R, 4}, {280, L, 4},
       {0, R, 0}, {0, R, 2}, {101, R, 9}, {124, R, 8}, {0, R, 4}, {0, R, 0}, {0, L, 7}, {0, L, 2}},
      {{0, L, 15}, {313, L, 4}, {314, R, 3}, {287, R, 3}, {301, R, 4}, {302, R, 5}, {303, R, 5},
       {49, R, 5}, {50, R, 5}, {52, R, 7}, {0, R, 4}, {0, R, 0}, {0, R, 0}, {0, L, 7}, {0, L, 2}},
  };
  return sets[std::clamp(set, 0, 4)];
}

std::string PlayerListName(const TPlayer& p) {
  return p.Record().lastName + ", " + p.Record().firstName;
}

std::string PositionAbbrev(int position) {
  static const char* const names[] = {"", "P", "C", "1B", "2B", "3B", "SS", "OF"};
  return position >= 1 && position <= 7 ? names[position] : "";
}

const char* HandLetter(int hand) {
  switch (hand) {
    case 0: return "R";
    case 1: return "L";
    case 2: return "B";
    default: return "";
  }
}

// Grades 8 and 5 give "8/5", a relief grade of 5 alone gives "5". A single number does not tell
// which grade it is; ReliefMark does.
std::string GradesText(const TPlayer& p) {
  std::string text;
  if (p.Record().startGrade > 0) text = IntToText(p.Record().startGrade);
  if (p.Record().reliefGrade > 0)
    text += (text.empty() ? "" : "/") + IntToText(p.Record().reliefGrade);
  return text;
}

std::string ReliefMark(const TPlayer& p) {
  if (p.Record().reliefGrade > 0) return "*";
  return p.Record().startGrade > 0 ? " " : "";
}

std::array<std::string, 15> PlayerRowTexts(const TPlayer& p, int set) {
  std::array<std::string, 15> t{};
  const TPlayerRec& r = p.Record();
  int pos = r.position;
  t[0] = PlayerListName(p);
  // Drops the player's own position and bit 8, so a relief grade alone adds no plus. Position 4
  // with flags 4 and 6 leaves bit 6 and gives "2B+"; position 1 with flags 1 and 8 leaves nothing
  // and gives "P".
  std::uint16_t others = p.PositionFlags() & ~(1u << pos) & ~(1u << 8);
  t[1] = PositionAbbrev(pos) + (others ? "+" : "");
  auto fielder = [&] {
    t[2] = IntToText(r.FieldingAt(pos));
    t[3] = HandLetter(r.bats);
    t[4] = IntToText(r.speed);
  };
  // May be null; the statistics columns then stay empty while the ratings are still filled in.
  TPlayerStats* stats = p.Stats();
  switch (set) {
    case 0:
      // Pitchers and fielders share this set but fill different columns, so both kinds can stand
      // in one list.
      if (pos != 1) {
        fielder();
        if (pos == 2) t[5] = IntToText(r.catcherThrow);
      } else {
        t[6] = HandLetter(r.throws);
        t[7] = GradesText(p);
        t[8] = ReliefMark(p);
        t[10] = p.MarkerText();
      }
      break;
    case 1:
      fielder();
      if (stats) {
        t[5] = IntToText(stats->Batting().atBats);
        t[6] = Fraction(stats->BattingAverage());
        t[7] = Fraction(stats->OnBase());
        t[8] = Fraction(stats->Slugging());
        t[9] = Fraction(stats->IsolatedPower());
      }
      break;
    case 2:
      fielder();
      if (stats) {
        t[5] = IntToText(stats->Batting().atBats);
        t[6] = RealToText(stats->RunsCreatedPer27(), 6, 1);
        t[7] = RealToText(stats->RunsCreated(), 6, 1);
      }
      break;
    case 3: {
      t[2] = HandLetter(r.throws);
      t[3] = r.startGrade > 0 ? IntToText(r.startGrade) : " ";
      t[4] = r.reliefGrade > 0 ? IntToText(r.reliefGrade) + "*" : " ";
      t[6] = p.MarkerText();
      // Missing statistics count as no outs, and the test below then avoids dividing by zero.
      int outs = stats ? stats->Pitching().outsPitched : 0;
      if (outs > 0) {
        // Outs become innings and thirds, and 27 outs make nine innings: 100 outs and 15 earned
        // runs show "33.1" and 15 / 3.70 = 4.05.
        t[9] = IntToText(outs / 3, 2) + "." + IntToText(outs % 3);
        t[10] = RealToText(stats->Pitching().earnedRuns / (outs / 27.0), 6, 2);
      }
      break;
    }
    // Takes set 4 and any number outside 0 to 3.
    default: {
      fielder();
      static const char* const allowance[] = {"A", "B", "C", "D", "E", "F", "G", "R", "N"};
      if (r.stealAllowance >= 0 && r.stealAllowance <= 8) t[5] = allowance[r.stealAllowance];
      t[6] = IntToText(r.stealSuccess);
      if (stats) {
        int sb = stats->Batting().stolenBases;
        int cs = stats->Batting().caughtStealing;
        t[7] = IntToText(sb);
        t[8] = IntToText(cs);
        // No attempts shows dashes instead of dividing by zero; 30 steals and 10 times caught show
        // " .750".
        t[9] = sb + cs == 0 ? "----" : Fraction(static_cast<double>(sb) / (sb + cs));
      }
      break;
    }
  }
  return t;
}

// Needs ascending last names. With Adams, Baker and Clark, "Bo" passes BA, stops at CL and returns
// row 1, Baker. An empty text matches row 0, and an empty list returns -1.
int FindPlayerRow(const TCollection<TPlayer>& players, const std::string& text) {
  std::string wanted = Upper(text);
  for (int i = 0; i < players.Count(); ++i) {
    std::string name = Upper(players.At(i)->Record().lastName.substr(0, wanted.size()));
    if (name == wanted) return i;
    if (name > wanted) return std::max(i - 1, 0);
  }
  return players.Count() - 1;
}

// A selection out of range also goes to the last row, which is -1 for an empty list. An empty last
// name counts as 0, before every letter.
int NextLetterRow(const TCollection<TPlayer>& players, int selected) {
  if (selected < 0 || selected >= players.Count()) return players.Count() - 1;
  auto initial = [&](int i) {
    const std::string& n = players.At(i)->Record().lastName;
    return n.empty() ? 0 : std::toupper(static_cast<unsigned char>(n[0]));
  };
  int mine = initial(selected);
  for (int i = selected + 1; i < players.Count(); ++i)
    if (initial(i) > mine) return i;
  return players.Count() - 1;
}

// Falling back to row 0 lets repeated calls cycle through the groups. An empty list gives 0 too,
// so check the count before using the row.
int NextPositionRow(const TCollection<TPlayer>& players, int selected) {
  if (selected < 0 || selected >= players.Count()) return 0;
  int mine = Group(*players.At(selected));
  for (int i = selected + 1; i < players.Count(); ++i)
    if (Group(*players.At(i)) > mine) return i;
  return 0;
}

}  // namespace kt
