#pragma once
// TLineupEditor: what the lineup dialog edits, without the dialog: a working
// copy of one team's game lineup, a copy of the team's stored lineups, the
// changed flag and the rules of every editing command (which are enabled,
// with what text, what each does to the batting order and the bench, which
// row to select next, what closing the dialog asks). The dialog holds the
// selection (the slot of the batting-order row, the roster player last
// chosen in the players or pitchers list) and passes it in.
//
// Stored lineups are written to the team's lineup file at once by Save,
// Save As and Delete, through the team's whole-file replacement of its
// lineup file (a temporary file renamed over the old one).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

class TGameLineup;
class TLineup;
class TLineupList;
class TLineupWindow;
class TManagerFile;
class TPlayerGameStatus;
class TTeam;

// The modes of the lineup dialog; this program opens 0 and 1.
enum TLineupDialogMode : std::uint8_t {
  ldSelectStarting = 0,
  ldEditLineups = 1,
  ldDefensiveSubstitution = 2,
  ldPinchHitOrRun = 3,
  ldChangeManager = 4,
  ldDisplayLineup = 5,
};

// Commands of the lineup dialog.
inline constexpr int cm_LUNew = 1100;
inline constexpr int cm_LULoad = 1110;
inline constexpr int cm_LUSave = 1120;
inline constexpr int cm_LUSaveAs = 1121;
inline constexpr int cm_LUResetChanges = 1130;
inline constexpr int cm_LUDeleteLineup = 1140;
inline constexpr int cm_LUDHRules = 1150;
inline constexpr int cm_LUAnnounce = 1200;
inline constexpr int cm_LUMove = 1210;
inline constexpr int cm_LUMovePitcher = 1211;
inline constexpr int cm_LUBench = 1220;
inline constexpr int cm_LUPinchHit = 1250;
inline constexpr int cm_LUPinchHitForDH = 1260;
inline constexpr int cm_LURosterStats = 1270;
inline constexpr int cm_LUShowFatigue = 1280;
inline constexpr int cm_LUPosition = 1290;  // 1290-1299: positions 1-10
inline constexpr int cm_LUInsert = 1310;
inline constexpr int cm_LURemove = 1320;
inline constexpr int cm_LUDeleteEntry = 1330;
inline constexpr int cm_LULineupStats = 1340;
inline constexpr int cm_LUSwap = 1350;
inline constexpr int cm_LUSwapSlot = 1410;  // 1411-1419: slots 1-9
inline constexpr int cm_HelpGlossary = 902;
inline constexpr int cm_HelpHowDoI = 903;

inline constexpr std::size_t kLineupNameMax = 31;
inline constexpr const char* kNotNamed = "(Not Named)";

// The abbreviation of a fielding position 1-10, "" for any other value.
std::string_view PositionAbbrev(int position);
// "R", "L", "B" for hand codes 0-2, "" for any other value.
std::string_view HandLetter(int hand);

// An item of the positions popup: its command (cm_LUPosition + position -
// 1), its text (the position, then after "\b" the player's fielding rating
// or " NR", none for the DH), disabled for the slot's own position,
// checked for the player's primary one (any outfield position for an
// outfielder).
struct TPositionChoice {
  int command = 0;
  std::string text;
  bool enabled = true;
  bool checked = false;
};

class TLineupEditor {
 public:
  // A working clone of `source` (not owned; must outlive the editor) and
  // of its team's stored lineups.
  TLineupEditor(const TGameLineup& source, std::uint8_t mode);
  ~TLineupEditor();
  TLineupEditor(const TLineupEditor&) = delete;
  TLineupEditor& operator=(const TLineupEditor&) = delete;

  // Starts again from the caller's lineup and the team's lineups (Reset
  // Changes); `window` is told of every change of the new working lineup.
  void Reset(TLineupWindow* window, std::uint16_t playerMessage, std::uint16_t slotMessage);

  TGameLineup& Lineup() { return *working_; }
  const TGameLineup& Lineup() const { return *working_; }
  // Hands the working lineup over (the dialog's OK in modes 0, 2, 3, 4).
  std::unique_ptr<TGameLineup> TakeLineup();
  const TLineupList& StoredLineups() const { return *stored_; }
  std::uint8_t Mode() const { return mode_; }
  bool Changed() const { return changed_; }
  // The name of the lineup last loaded or saved, "(Not Named)" after New,
  // empty after a reset.
  const std::string& ShownName() const { return shownName_; }
  // The slots shown: 9, or 10 while the designated-hitter rule is in force.
  int SlotCount() const;

  // Menu state of `command` for the selected slot (0 none) and roster
  // player (-1 none), with the selected stored lineup (nullptr none);
  // `text` gets a new item text when the command has one, `mask` the
  // positions the command may use.
  bool Enabled(int command, int slot, int player, const TLineup* selectedLineup,
               std::string* text, std::uint16_t* mask = nullptr) const;

  // Editing; each answers whether something changed and sets `changed`.
  void SetSlot(int slot, int player, std::uint8_t position);
  // Announce and Insert leave the player in `slot` without a position: the
  // positions he may take come back (0 when none).
  std::uint16_t Announce(int slot, int player);
  std::uint16_t Insert(int slot, int player);
  void MovePitcher(int slot);
  void Bench(int player);
  void ChoosePosition(int slot, int position);
  void Remove(int slot);
  void DeleteEntry(int slot);
  // Exchanges the players and positions of two slots.
  void Swap(int source, int target);
  // The positions the popup of Move offers for `slot`.
  std::uint16_t MovePositions(int slot) const;
  // The positions popup for the player in `slot` (1-9), one item for each
  // position of `mask`; none without a player there.
  std::vector<TPositionChoice> PositionChoices(int slot, std::uint16_t mask) const;

  // 1-based row to select after a change, 0 to keep the selection.
  int FirstOpenRow() const;

  // Stored lineups -------------------------------------------------------
  void New();
  void Load(const TLineup& lineup);
  // Save under the shown name; false when the name is empty, not named or
  // that of an installed lineup.
  bool Save();
  // Save As: false (with `message` set when there is
  // something to say) when refused. `confirmReplace` is asked about a
  // lineup of that name that may be replaced.
  bool SaveAs(std::string_view name, const std::function<bool(const std::string&)>& confirmReplace,
              std::string& message);
  bool CanSave() const;
  bool CanDelete(const TLineup* lineup) const;
  // Deletes a stored lineup of the copy (by name) and writes the file.
  bool Delete(const TLineup& lineup);
  // Turns the designated-hitter rule over (mode 1).
  void ToggleDHRules();

  // Closing --------------------------------------------------------------
  enum class TCloseCheck { close, askDH, incomplete, askUnsaved };
  // What closing asks first; `message` holds the text to show.
  TCloseCheck CheckClose(std::string& message) const;

  // The manager and use given to the working lineup on OK.
  void SetManagerChoice(const TManagerFile* manager, bool automatic);

 private:
  void WriteStored();
  void Store(std::string_view name);
  void MarkChanged() { changed_ = true; }

  const TGameLineup& source_;
  std::uint8_t mode_;
  std::unique_ptr<TGameLineup> working_;
  std::unique_ptr<TLineupList> stored_;
  bool changed_ = false;
  std::string shownName_;
};

// The texts of one entry of a stored-lineup list: the upper line (the name,
// or for a one-pitcher rotation entry the pitcher), the lower line and
// whether the lower line shows in red (an incomplete named lineup).
struct TLineupListItem {
  std::string upper;
  bool upperWhite = false;
  std::string lower;
  bool lowerRed = false;
};
TLineupListItem LineupListItem(const TLineup& lineup, const TGameLineup& game);

// What a roster player's entry in the players or pitchers list shows in
// place of his ratings; empty when it shows them. With `showFatigue` and a
// condition summary his fatigue ("Rested" ... "Bushed", "(Unknown)");
// otherwise "BENCHED" for status 6 and "DISABLED(" + the injury days left
// + ")" for status 7.
std::string RosterStateText(const TPlayerGameStatus* status, bool showFatigue);

}  // namespace kt

namespace kt {
// The uses a manager may be given (bit u for use code u): manual alone
// without a manager.
std::uint8_t AllowedManagerUses(const TManagerFile* manager);
// The manual and automatic choices of the lineup and team-management
// dialogs: each offered where `allowed` has its use (bit 0 manual, bit 1
// automatic); the choice kept where offered, else the first one offered.
struct TManagerUseChoice {
  bool manualShown = false;
  bool automaticShown = false;
  bool manual = false;
  bool automatic = false;
};
TManagerUseChoice ManagerUseChoice(std::uint8_t allowed, bool manual, bool automatic);

// A manager's entry in the manager lists: his two names joined by ", ",
// then " [", his id and "]", cut to `max` characters.
std::string ManagerText(const TManagerFile& manager, std::size_t max);
}  // namespace kt
