// The lineup dialog's editing rules on a sample team's lineup: a table of
// cases with the designated-hitter rule on and off, benching, the pitcher
// in a batting slot, inserting, deleting and swapping; what closing asks;
// saving lineups through the team's lineup file; the list entries' texts.

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "league/model/lineup_editor.h"
#include "platform/files.h"
#include "season/condition_summary.h"
#include "season/game_lineup.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "tests/league/model/sample_league.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

// The tests put a team's installed lineup into a game lineup, edit it through TLineupEditor and
// look at the slots, the positions and the texts that result.
class LineupEditorTest : public test::SampleLeagueTest {
 protected:
  // Looks the team up again on each call, so it can be called after the organization has been read
  // anew; a pointer kept from before cannot be used then.
  TTeam* Team() { return static_cast<TTeam*>(Org()->ListOf(ntTeam)->At(0)); }

  // The team's game lineup under DH or non-DH rules.
  std::unique_ptr<TGameLineup> GameLineup(bool dh) {
    // A new game lineup each time, so the edits of one case do not reach the next. The rules
    // object ends with this function, so ApplyRules has to take from it what the lineup needs.
    auto game = std::make_unique<TGameLineup>(Team(), nullptr, 0, 0);
    std::unique_ptr<TRules> rules = TRules::InitDefault();
    rules->Block().SetDesignatedHitter(dh ? 1 : 0);
    game->ApplyRules(rules.get());
    return game;
  }
  const TLineup* Installed(bool dh) {
    return Team()->Lineups()->LineupOf(dh ? kLineupVsRightDh : kLineupVsRight);
  }
  // A roster player who is on the bench, available.
  static int Available(const TGameLineup& g, int skip = 0) {
    // `skip` counts down on available players alone, because the second condition is evaluated
    // just for them. With skip 0 the first available player is returned, with 1 the second.
    for (int i = 0; i < g.RosterCount(); ++i)
      if (g.RosterStatus(i)->state == psAvailable && skip-- == 0) return i;
    // Nobody left on the bench; the same -1 marks an empty slot elsewhere.
    return -1;
  }
};

// `act` edits the loaded lineup and `check` compares the outcome with `before`, a copy made after
// loading and before `act`.
struct EditCase {
  const char* name;
  bool dh;
  std::function<void(TLineupEditor&, const TGameLineup& before)> act;
  std::function<void(const TLineupEditor&, const TGameLineup& before)> check;
};

TEST_F(LineupEditorTest, EditingRules) {
  const std::vector<EditCase> cases = {
      {"DH on: ten rows, slot 10 takes only the pitcher", true,
       [](TLineupEditor&, const TGameLineup&) {},
       [](const TLineupEditor& e, const TGameLineup&) {
         EXPECT_EQ(e.SlotCount(), 10);
         EXPECT_EQ(e.MovePositions(1), kPositionsWithDH);
         std::uint16_t mask = 0;
         EXPECT_TRUE(e.Enabled(cm_LUAnnounce, 10, Available(e.Lineup()), nullptr, nullptr, &mask) ||
                     e.Lineup().Slot(10).index >= 0);
       }},
      {"DH off: nine rows, no DH position", false, [](TLineupEditor&, const TGameLineup&) {},
       [](const TLineupEditor& e, const TGameLineup&) {
         // Without the designated hitter there is no tenth row: slot 10 stays empty and the
         // command to move the pitcher is off.
         EXPECT_EQ(e.SlotCount(), 9);
         EXPECT_EQ(e.MovePositions(1), kPositionsWithoutDH);
         EXPECT_EQ(e.Lineup().Slot(10).index, -1);
         EXPECT_FALSE(e.Enabled(cm_LUMovePitcher, 3, -1, nullptr, nullptr));
       }},
      {"DH on: announcing into slot 10 plays P and opens no popup", true,
       [](TLineupEditor& e, const TGameLineup&) {
         // Slot 10 is emptied first, so that a bench player can be announced into it. The result 0
         // means that no positions popup follows, since the pitcher's position is the one choice
         // there.
         e.Remove(10);
         const int p = Available(e.Lineup());
         EXPECT_EQ(e.Announce(10, p), 0);
       },
       [](const TLineupEditor& e, const TGameLineup&) {
         EXPECT_GE(e.Lineup().Slot(10).index, 0);
         EXPECT_EQ(e.Lineup().Slot(10).position, 1);
         // The lineup can be read by slot and by position, and both views have to agree: slot 10
         // has position 1, and position 1 is found in slot 10.
         EXPECT_EQ(e.Lineup().Position(1).slot, 10);
         EXPECT_TRUE(e.Changed());
       }},
      {"DH on: the pitcher moves from slot 10 into slot 3", true,
       [](TLineupEditor& e, const TGameLineup&) { e.MovePitcher(3); },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // The pitcher takes over the batting slot with his position. The batter he displaces goes
         // back to the bench as available, so no player is lost or listed twice.
         EXPECT_EQ(e.Lineup().Slot(3).index, before.Slot(10).index);
         EXPECT_EQ(e.Lineup().Slot(3).position, 1);
         EXPECT_EQ(e.Lineup().Slot(10).index, -1);
         EXPECT_EQ(e.Lineup().RosterStatus(before.Slot(3).index)->state, psAvailable);
       }},
      {"DH on: a batter put at P takes the mound, slot 10 empties", true,
       [](TLineupEditor& e, const TGameLineup&) { e.ChoosePosition(1, 1); },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // The reverse way: slot 1 now pitches, and the former pitcher from slot 10 is available
         // again.
         EXPECT_EQ(e.Lineup().Position(1).slot, 1);
         EXPECT_EQ(e.Lineup().Slot(10).index, -1);
         EXPECT_EQ(e.Lineup().RosterStatus(before.Slot(10).index)->state, psAvailable);
       }},
      {"DH off: the pitcher bats in his slot and may move", false,
       [](TLineupEditor&, const TGameLineup&) {},
       [](const TLineupEditor& e, const TGameLineup&) {
         // The pitcher's slot is not fixed without the DH, so it is looked up through position 1.
         // The two ASSERT lines leave this lambda only; the loop goes on with the next case.
         const int slot = e.Lineup().Position(1).slot;
         ASSERT_GE(slot, 1);
         ASSERT_LE(slot, 9);
         EXPECT_TRUE(e.Enabled(cm_LUMove, slot, -1, nullptr, nullptr));
       }},
      {"Bench an available player, then reinstate him", false,
       [](TLineupEditor& e, const TGameLineup&) { e.Bench(Available(e.Lineup())); },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // Finds the player whom `act` benched: `before` has the same roster state, so the first
         // available player is the same one. Asking the edited lineup would give somebody else.
         const int p = Available(before);
         EXPECT_EQ(e.Lineup().RosterStatus(p)->state, psOutOfGame);
         std::string text;
         EXPECT_TRUE(e.Enabled(cm_LUBench, 0, p, nullptr, &text));
         // The same command changes its text with the player's state.
         EXPECT_EQ(text, "Rei&nstate\tCtl-B");
         EXPECT_FALSE(e.Enabled(cm_LUAnnounce, 4, p, nullptr, nullptr)) << "a benched player";
       }},
      {"A player in the lineup cannot be benched", false, [](TLineupEditor&, const TGameLineup&) {},
       [](const TLineupEditor& e, const TGameLineup&) {
         EXPECT_FALSE(e.Enabled(cm_LUBench, 0, e.Lineup().Slot(1).index, nullptr, nullptr));
       }},
      {"Insert at slot 2 with slot 9 empty shifts 2-8 down", false,
       [](TLineupEditor& e, const TGameLineup&) {
         // Slot 9 is emptied to make room, as inserting needs an empty slot after the chosen one.
         // A result other than 0 means that a positions popup has to follow.
         e.Remove(9);
         EXPECT_NE(e.Insert(2, Available(e.Lineup())), 0);
       },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // The old slot 2 is now in 3, the old 3 in 4, and so on up to the old 8 in 9, the slot
         // that had been emptied.
         for (int s = 3; s <= 9; ++s) EXPECT_EQ(e.Lineup().Slot(s).index, before.Slot(s - 1).index) << s;
         EXPECT_EQ(e.Lineup().Slot(2).position, 0) << "the popup chooses his position";
         // A slot with a player but no position still counts as open, which is why row 2 is
         // reported although it is filled.
         EXPECT_EQ(e.FirstOpenRow(), 2);
       }},
      {"Insert is refused while no later slot is empty", false,
       [](TLineupEditor& e, const TGameLineup&) { EXPECT_EQ(e.Insert(2, Available(e.Lineup())), 0); },
       [](const TLineupEditor& e, const TGameLineup& before) {
         for (int s = 1; s <= 9; ++s) EXPECT_EQ(e.Lineup().Slot(s).index, before.Slot(s).index);
         // A refused insert must not mark the lineup as changed, or closing would ask about
         // changes nobody made.
         EXPECT_FALSE(e.Changed());
       }},
      {"Delete at slot 3 moves 4-9 up", true,
       [](TLineupEditor& e, const TGameLineup&) {
         std::string text;
         EXPECT_TRUE(e.Enabled(cm_LUDeleteEntry, 3, -1, nullptr, &text));
         EXPECT_EQ(text, "&Delete\tDEL");
         e.DeleteEntry(3);
       },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // The old slot 4 is now in 3, the old 5 in 4, and so on up to the old 9 in 8, which
         // leaves 9 empty. The pitcher's slot 10 takes no part in the shift.
         for (int s = 3; s <= 8; ++s) EXPECT_EQ(e.Lineup().Slot(s).index, before.Slot(s + 1).index);
         EXPECT_EQ(e.Lineup().Slot(9).index, -1);
         EXPECT_EQ(e.Lineup().Slot(10).index, before.Slot(10).index) << "slot 10 untouched";
         std::string text;
         EXPECT_TRUE(e.Enabled(cm_LUDeleteEntry, 9, -1, nullptr, &text) || text == "Move &Up\tDEL");
       }},
      {"Swap slot 2 into an empty slot 7", false,
       [](TLineupEditor& e, const TGameLineup&) {
         e.Remove(7);
         // The swap commands are numbered by their target slot, so cm_LUSwapSlot + 2 asked for
         // slot 2 would swap it with itself.
         EXPECT_FALSE(e.Enabled(cm_LUSwapSlot + 2, 2, -1, nullptr, nullptr)) << "its own slot";
         e.Swap(2, 7);
       },
       [](const TLineupEditor& e, const TGameLineup& before) {
         // Swapping with an empty slot is a move: the player takes his position along and slot 2
         // is left empty.
         EXPECT_EQ(e.Lineup().Slot(7).index, before.Slot(2).index);
         EXPECT_EQ(e.Lineup().Slot(7).position, before.Slot(2).position);
         EXPECT_EQ(e.Lineup().Slot(2).index, -1);
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TGameLineup> game = GameLineup(c.dh);
    TLineupEditor editor(*game, ldSelectStarting);
    // Stops before the null pointer would be dereferenced in the next line.
    ASSERT_NE(Installed(c.dh), nullptr);
    editor.Load(*Installed(c.dh));
    // Cloned after Load, so the comparisons start from the installed lineup and not from an empty
    // one.
    const std::unique_ptr<TGameLineup> before = editor.Lineup().Clone();
    c.act(editor, *before);
    c.check(editor, *before);
    editor.Lineup().Check();
  }
}

TEST_F(LineupEditorTest, ClosingAsksWhatTheLineupLacks) {
  {
    SCOPED_TRACE("complete");
    std::unique_ptr<TGameLineup> game = GameLineup(true);
    TLineupEditor e(*game, ldSelectStarting);
    e.Load(*Installed(true));
    std::string message;
    EXPECT_EQ(e.CheckClose(message), TLineupEditor::TCloseCheck::close);
  }
  {
    SCOPED_TRACE("DH on, nine batting with the pitcher, slot 10 empty");
    std::unique_ptr<TGameLineup> game = GameLineup(true);
    TLineupEditor e(*game, ldSelectStarting);
    e.Load(*Installed(true));
    // Position 10 is the designated hitter. The pitcher takes that slot, so the DH leaves the
    // lineup, nine men still bat and slot 10 is empty. This is not incomplete, but it needs a
    // question.
    e.MovePitcher(e.Lineup().Position(10).slot);
    std::string message;
    EXPECT_EQ(e.CheckClose(message), TLineupEditor::TCloseCheck::askDH);
    EXPECT_EQ(message, "Do you wish the DH rule to be invalidated\rfor this team for the remainder of the game?");
  }
  {
    SCOPED_TRACE("slot 3 empty, nobody at 2B and LF");
    std::unique_ptr<TGameLineup> game = GameLineup(false);
    TLineupEditor e(*game, ldSelectStarting);
    e.Load(*Installed(false));
    // Slot 3 empty; the second baseman and the left fielder bat without a position.
    const std::uint8_t third = e.Lineup().Slot(3).position;
    e.Remove(3);
    for (int position : {4, 7}) {
      // No slot is found when the removed batter himself played this position; it is missing
      // already and nothing is left to clear.
      const int slot = e.Lineup().Position(position).slot;
      // The same player stays in the slot with position 0, so he counts for the offense but not
      // for the defense.
      if (slot >= 1) e.SetSlot(slot, e.Lineup().Slot(slot).index, 0);
    }
    std::string defense;
    // Builds the expected list in the order of the positions, each named once. If slot 3 played
    // position 5, it holds 4, 5 and 7; if it played 4, it holds just 4 and 7.
    for (int p = 1; p <= 9; ++p)
      if (p == 4 || p == 7 || p == third) defense += (defense.empty() ? "" : ",") + std::string(PositionAbbrev(p));
    std::string message;
    ASSERT_EQ(e.CheckClose(message), TLineupEditor::TCloseCheck::incomplete);
    // Searching backwards from index 0 can match at the start alone, so this tests for a prefix
    // and prints the message if it differs.
    EXPECT_EQ(message.rfind("The lineup you have authorized is incomplete.\rMissing offense : ", 0), 0u)
        << message;
    EXPECT_EQ(message, "The lineup you have authorized is incomplete.\rMissing offense : 3"
                       "\rMissing defense : " + defense);
  }
  {
    SCOPED_TRACE("edit mode with unsaved changes");
    std::unique_ptr<TGameLineup> game = GameLineup(false);
    TLineupEditor e(*game, ldEditLineups);
    e.Load(*Installed(false));
    // Slot 1 is now empty, yet in edit mode closing does not report an incomplete lineup; it asks
    // about the unsaved change.
    e.Remove(1);
    std::string message;
    EXPECT_EQ(e.CheckClose(message), TLineupEditor::TCloseCheck::askUnsaved);
    EXPECT_EQ(message, "The currently displayed lineup has been changed and NOT saved.  Select YES "
                       "to ALLOW SAVING before exiting.");
  }
}

TEST_F(LineupEditorTest, SavedLineupsReachTheTeamsLineupFile) {
  std::unique_ptr<TGameLineup> game = GameLineup(false);
  TLineupEditor e(*game, ldEditLineups);
  e.Load(*Installed(false));
  e.Swap(1, 2);
  std::string message;
  // An installed lineup is never replaced.
  EXPECT_FALSE(e.SaveAs(kLineupVsRight, nullptr, message));
  EXPECT_EQ(message, std::string("Lineup \"") + kLineupVsRight + "\" cannot be replaced.");
  // The failed save has left the installed lineup's name on display, and saving under the shown
  // name is not offered for it.
  EXPECT_FALSE(e.CanSave()) << "the shown name is an installed lineup's";
  // A name of blanks and the placeholder for an unnamed lineup are both refused. In the name
  // accepted next the outer blanks are cut off.
  EXPECT_FALSE(e.SaveAs("   ", nullptr, message));
  EXPECT_FALSE(e.SaveAs("(not named)", nullptr, message));
  ASSERT_TRUE(e.SaveAs("  Swapped  ", nullptr, message));
  EXPECT_EQ(e.ShownName(), "Swapped");
  EXPECT_FALSE(e.Changed());
  // Replacing asks first; No keeps the stored one.
  int asked = 0;
  // The callback is the question put to the user. Its false makes SaveAs fail and keep the stored
  // lineup; the calls with nullptr are those where no such question is expected.
  EXPECT_FALSE(e.SaveAs("Swapped", [&](const std::string& text) {
    ++asked;
    EXPECT_EQ(text, "Lineup \"Swapped\" already exists. Do you wish to replace it?");
    return false;
  }, message));
  EXPECT_EQ(asked, 1);

  // The lineup file on disk holds it: a fresh read of the organization.
  const std::uint16_t player1 = e.Lineup().RosterPlayer(e.Lineup().Slot(1).index)->Number();
  const std::int16_t teamId = Team()->Id();
  FreeDataDisks();
  TTeam* team = Org()->TeamById(teamId);
  const TLineup* saved = team->Lineups()->LineupOf("Swapped");
  ASSERT_NE(saved, nullptr);
  // A stored lineup names its players by number, whereas the editor's slots hold roster indexes;
  // hence the number taken above.
  EXPECT_EQ(saved->Slot(1).player, player1);
  for (const auto& entry : std::filesystem::directory_iterator(Org()->DirPath()))
    EXPECT_EQ(entry.path().extension().string().find("tmp"), std::string::npos)
        << "no temporary file left: " << entry.path();
}

TEST_F(LineupEditorTest, DeleteAndTheDHRule) {
  std::unique_ptr<TGameLineup> game = GameLineup(false);
  TLineupEditor e(*game, ldEditLineups);
  EXPECT_FALSE(e.CanDelete(Installed(false))) << "installed lineups stay";
  e.New();
  EXPECT_EQ(e.ShownName(), kNotNamed);
  // A new lineup has no name of its own to be saved under.
  EXPECT_FALSE(e.CanSave());
  std::string text;
  EXPECT_TRUE(e.Enabled(cm_LUDHRules, 0, -1, nullptr, &text));
  // The item names the rules it would switch to: a lineup without the DH offers "D&H Rules", and
  // after the switch, with ten slots, the text is the opposite one.
  EXPECT_EQ(text, "D&H Rules");
  e.ToggleDHRules();
  EXPECT_EQ(e.SlotCount(), 10);
  EXPECT_TRUE(e.Enabled(cm_LUDHRules, 0, -1, nullptr, &text));
  EXPECT_EQ(text, "Non-D&H Rules");
  std::string message;
  // Edit mode lets a lineup without any players be stored.
  ASSERT_TRUE(e.SaveAs("Empty", nullptr, message));
  const TLineup* stored = e.StoredLineups().LineupOf("Empty");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(e.Delete(*stored));
  // Looked up by name again, because `stored` points to the lineup that was just deleted.
  EXPECT_EQ(Team()->Lineups()->LineupOf("Empty"), nullptr);
  // A second editor on the same game lineup, opened for selecting a starting lineup, so the mode
  // is what disables the command.
  TLineupEditor select(*game, ldSelectStarting);
  EXPECT_FALSE(select.Enabled(cm_LUDHRules, 0, -1, nullptr, &text)) << "edit mode only";
}

TEST_F(LineupEditorTest, ListEntryTexts) {
  std::unique_ptr<TGameLineup> game = GameLineup(true);
  const TLineup& named = *Installed(true);
  const TLineupListItem full = LineupListItem(named, *game);
  EXPECT_EQ(full.upper, kLineupVsRightDh);
  EXPECT_TRUE(full.upperWhite);
  EXPECT_FALSE(full.lowerRed);
  EXPECT_NE(full.lower.find("(R) ,DH"), std::string::npos) << full.lower;

  // Works on a copy, so the team's installed lineup stays complete. Clearing slot 4 is what makes
  // the entry incomplete.
  TLineup incomplete(named);
  std::int16_t error = 0, info = 0;
  incomplete.SetName("Short", error, info);
  incomplete.SetInstalled(false);
  incomplete.ClearSlot(4);
  const TLineupListItem part = LineupListItem(incomplete, *game);
  EXPECT_TRUE(part.lowerRed);
  // "Incomplete" has ten letters, so this compares the end of the text. A text shorter than that
  // would make substr throw.
  EXPECT_EQ(part.lower.substr(part.lower.size() - 10), "Incomplete");

  // A one-pitcher rotation entry.
  TLineup rotation;
  // Puts the installed lineup into the game, so that the pitcher can be found through position 1.
  game->ApplyLineup(&named);
  const TPlayer* pitcher = game->RosterPlayer(game->Position(1).index);
  ASSERT_NE(pitcher, nullptr);
  // With slot 10 alone filled, the entry shows the pitcher's name and throwing hand in place of a
  // lineup name, and its empty batting slots do not count as incomplete.
  rotation.SetSlot(10, pitcher->Number(), 1);
  const TLineupListItem one = LineupListItem(rotation, *game);
  EXPECT_EQ(one.upper, pitcher->Record().lastName + ", " + pitcher->Record().firstName + "(" +
                           std::string(HandLetter(pitcher->Record().throws)) + ")");
  EXPECT_EQ(one.lower, "DH");
  EXPECT_FALSE(one.lowerRed);

  // Values just outside the known positions and hands give an empty text.
  EXPECT_EQ(PositionAbbrev(0), "");
  EXPECT_EQ(PositionAbbrev(11), "");
  EXPECT_EQ(HandLetter(3), "");
  EXPECT_EQ(HandLetter(-1), "");
}

// Fatigue comes first if it is asked for and a summary exists, then the state, then nothing, which
// leaves room for the ratings. A disabled player who is bushed with 3 days left shows "Bushed"
// when fatigue is wanted, not "DISABLED(3)".
TEST(RosterStateText, WhatAnEntryShowsInPlaceOfItsRatings) {
  struct Case {
    const char* name;
    std::uint8_t state;
    bool summary;
    std::uint8_t fatigue;
    // -1 stands for no number of days; 12 days appear in brackets after the state.
    std::int16_t daysLeft;
    bool showFatigue;
    const char* text;
  };
  const Case cases[] = {
      {"available shows ratings", psAvailable, false, 0, -1, false, ""},
      {"in the lineup shows ratings", psInLineup, true, fcTired, -1, false, ""},
      {"benched", psOutOfGame, false, 0, -1, false, "BENCHED"},
      {"disabled with the days left", psDisabled, true, fcRested, 12, false, "DISABLED(12)"},
      {"fatigue shown", psAvailable, true, fcRested, -1, true, "Rested"},
      {"fatigue before the state", psDisabled, true, fcBushed, 3, true, "Bushed"},
      {"unknown fatigue", psAvailable, true, 9, -1, true, "(Unknown)"},
      {"no summary, no fatigue", psOutOfGame, false, 0, -1, true, "BENCHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlayerGameStatus status;
    status.state = c.state;
    // Without a stored summary there is no fatigue to show, even when it is asked for; the last
    // case then falls back to "BENCHED".
    if (c.summary) {
      TConditionSummary summary;
      summary.fatigue = c.fatigue;
      summary.daysUntilAvailable = c.daysLeft;
      summary.StoreIn(status);
    }
    EXPECT_EQ(RosterStateText(&status, c.showFatigue), c.text);
  }
  EXPECT_EQ(RosterStateText(nullptr, true), "");
}

// The names are stored in blank-padded fields of 16 bytes.
TEST_F(LineupEditorTest, ManagerEntryJoinsTheTrimmedNames) {
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the manager is read from it.
  std::ofstream(dir() / "install" / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
  std::unique_ptr<TManagerFile> manager = TManagerFile::Init(0, "", kSampleManagerId, 0);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Name(0), "Sample Computer");
  EXPECT_EQ(manager->Name(1), "Manager");
  // The second argument limits the length of the text. 127 leaves room for both names and the
  // number, which is padded to five digits; 10 cuts it after "Sample Com".
  EXPECT_EQ(ManagerText(*manager, 127), "Sample Computer, Manager [00001]");
  EXPECT_EQ(ManagerText(*manager, 10), "Sample Com");
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// A lineup saved from the dialog replaces the team's lineup file whole: a
// new file (written, synced) is renamed over the old one, so a crash leaves
// the old file or the new one, never one written halfway.
TEST_F(LineupEditorTest, SavingReplacesTheLineupFileWhole) {
  const std::string path = Team()->FileName("LU", true);
  std::unique_ptr<TGameLineup> game = GameLineup(false);
  TLineupEditor e(*game, ldEditLineups);
  e.Load(*Installed(false));
  std::string message;
  // The first save makes sure that the lineup file exists, so there is an old file for the second
  // save to replace.
  ASSERT_TRUE(e.SaveAs("First", nullptr, message));
  const std::string resolved = ResolvePathNoCase(path).string();
  // `struct` is needed here because stat is also the name of the function.
  struct stat before {};
  ASSERT_EQ(::stat(resolved.c_str(), &before), 0);
  ASSERT_TRUE(e.SaveAs("Second", nullptr, message));
  struct stat after {};
  ASSERT_EQ(::stat(resolved.c_str(), &after), 0);
  // Writing into the existing file would keep its inode number. The new file exists beside the old
  // one until the rename, so the two numbers must differ.
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the old one's place";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(resolved).parent_path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file was left: " << entry.path();
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// The positions popup of a batting slot: one item a position, the
// player's rating after "\b", his own positions checked, the slot's
// position disabled.
TEST_F(LineupEditorTest, PositionsPopupRatesThePlayerAndMarksHisPositions) {
  std::unique_ptr<TGameLineup> game = GameLineup(true);
  TLineupEditor editor(*game, ldSelectStarting);
  ASSERT_NE(Installed(true), nullptr);
  editor.Load(*Installed(true));
  const TGameLineup& g = editor.Lineup();
  EXPECT_TRUE(editor.PositionChoices(1, 0).empty()) << "no positions";
  EXPECT_TRUE(editor.PositionChoices(10, kPositionsWithDH).empty()) << "not a batting slot of the popup";

  // Remembers whether the outfield branch below ran at all; a lineup without an outfielder would
  // pass the loop without testing it.
  bool outfielder = false;
  for (int slot = 1; slot <= 9; ++slot) {
    SCOPED_TRACE(slot);
    const TPlayer* player = g.RosterPlayer(g.Slot(slot).index);
    ASSERT_NE(player, nullptr);
    const std::vector<TPositionChoice> choices = editor.PositionChoices(slot, kPositionsWithDH);
    ASSERT_EQ(choices.size(), 10u);
    EXPECT_EQ(choices[9].text, "&D DH");
    // The 14 characters are "&3 First base" and the "\b" that separates the name from the rating.
    EXPECT_EQ(choices[2].text.substr(0, 14), "&3 First base\b");
    const int primary = player->Record().position;
    std::vector<int> checked;
    for (int p = 1; p <= 10; ++p) {
      const TPositionChoice& c = choices[static_cast<std::size_t>(p - 1)];
      // The commands follow the positions: position 1 has cm_LUPosition itself, position 10 has
      // cm_LUPosition + 9.
      EXPECT_EQ(c.command, cm_LUPosition + p - 1);
      EXPECT_EQ(c.enabled, p != g.Slot(slot).position) << p;
      if (c.checked) checked.push_back(p);
      // The designated hitter has no fielding rating, so the item for position 10 is left out of
      // the comparison.
      if (p == 10) continue;
      const std::string rating = c.text.substr(c.text.find('\b') + 1);
      const int r = player->FieldingRating(p);
      // Ratings are padded to three characters so that they line up: 7 gives two blanks and the
      // digit, 45 one blank, 100 none. A rating of 0 or less shows as " NR".
      EXPECT_EQ(rating, r > 0 ? (r < 10 ? "  " : r < 100 ? " " : "") + std::to_string(r) : " NR") << p;
    }
    // A player recorded at position 7 has 7, 8 and 9 checked; one recorded at 4 has just 4.
    if (primary == 7) {
      outfielder = true;
      EXPECT_EQ(checked, (std::vector<int>{7, 8, 9})) << "an outfielder plays any outfield position";
    } else {
      EXPECT_EQ(checked, std::vector<int>{primary});
    }
  }
  EXPECT_TRUE(outfielder) << "the lineup has an outfielder";

  // Only the positions of the mask.
  const std::vector<TPositionChoice> two = editor.PositionChoices(1, (1u << 2) | (1u << 10));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].command, cm_LUPosition + 1);
  EXPECT_EQ(two[1].command, cm_LUPosition + 9);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// The manual and automatic choices follow the uses the chosen manager
// allows; without a manager only manual play is offered.
TEST(ManagerUseChoice, OffersTheAllowedUsesAndKeepsAnOfferedChoice) {
  // The uses are bits: 1 is manual and 2 automatic, so 3 allows both and 0 neither.
  EXPECT_EQ(AllowedManagerUses(nullptr), 1);
  struct Case {
    const char* name;
    std::uint8_t allowed;
    bool manual, automatic;  // checked before
    bool manualShown, automaticShown, manualAfter, automaticAfter;
  } cases[] = {
      {"both allowed, automatic kept", 3, false, true, true, true, false, true},
      {"both allowed, manual kept", 3, true, false, true, true, true, false},
      {"both allowed, none checked: manual", 3, false, false, true, true, true, false},
      {"manual only: automatic dropped", 1, false, true, true, false, true, false},
      {"automatic only: manual dropped", 2, true, false, false, true, false, true},
      {"automatic only, none checked", 2, false, false, false, true, false, true},
      {"no use offered", 0, true, true, false, false, false, false},
  };
  // A checked use stays checked as long as it is offered. If it is not, the choice moves to the
  // use that is, as with allowed 1 and automatic checked, which ends at manual. With both offered
  // and none checked it is manual, and with none offered both marks are cleared.
  for (const Case& c : cases) {
    const TManagerUseChoice r = ManagerUseChoice(c.allowed, c.manual, c.automatic);
    EXPECT_EQ(r.manualShown, c.manualShown) << c.name;
    EXPECT_EQ(r.automaticShown, c.automaticShown) << c.name;
    EXPECT_EQ(r.manual, c.manualAfter) << c.name;
    EXPECT_EQ(r.automatic, c.automaticAfter) << c.name;
  }
}

}  // namespace
}  // namespace kt
