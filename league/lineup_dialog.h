#pragma once
// TLineupDialog: the modal dialog in which the user sets one team's lineup
// for a game (mode 0, "Select Starting Lineup", optionally with a Drop
// button) or edits the team's stored lineups (mode 1, "Edit Lineups"). It
// is a thin window over a TLineupEditor: its menu, keys and buttons run the
// editor's commands on the selected batting-order row and roster player,
// and its owner-drawn lists show the batting order, the roster's players
// and pitchers and the stored lineups.
//
// Entry point: fill a TLineupDialogParams (colours, mode, the game lineup)
// and call RunLineupDialog with the parent window (the main window, or the
// team management dialog). After OK in mode 0 the params' result holds the
// edited game lineup, which the caller then owns.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "framework/help_dialog.h"
#include "league/model/lineup_editor.h"
#include "league/name_lineup_dialog.h"
#include "platform/qt/accel_table.h"
#include "season/game_lineup.h"

namespace kt {

class TComboBox;
class TControl;
class TListBox;
class TManagerFile;
class TManagerList;
class TMenu;
class TRadioButton;
class TStatic;

struct TLineupDialogParams {
  TColor unplacedColor = 0;
  TColor placedColor = 0;
  TColor unplacedSelectedText = 0;
  TColor placedSelectedText = 0;
  std::uint8_t mode = ldSelectStarting;
  TGameLineup* gameLineup = nullptr;  // not owned; the dialog edits a copy
  // Posted to the main window by Who? and the game buttons (0: nothing).
  std::array<std::uint16_t, 6> commands{};
  std::unique_ptr<TGameLineup> result;  // after OK in modes 0, 2, 3, 4
};

// The colours both league callers use.
void SetLeagueLineupColors(TLineupDialogParams& params);

inline constexpr unsigned wm_LineupSlotChanged = 0x0400 + 100;
inline constexpr unsigned wm_LineupPlayerChanged = 0x0400 + 102;
inline constexpr unsigned wm_ShowPlayerDetail = 0x0400 + 103;

class TLineupDialog : public THelpDialog, public TLineupWindow {
 public:
  // nullptr without params or without their game lineup.
  static std::unique_ptr<TLineupDialog> Init(TWindow* parent, std::uint8_t xMode, int x,
                                             std::uint8_t yMode, int y,
                                             TLineupDialogParams* params, bool withDrop,
                                             std::string_view helpFile, std::uint16_t howDoI,
                                             std::uint16_t glossary);
  ~TLineupDialog() override;

  void SetupWindow() override;
  bool CanClose() override;
  void TransferData(TTransferDirection direction) override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void SendLineupMessage(std::uint16_t message, std::uint16_t wParam, TTeam* team) override;

  TLineupEditor& Editor() { return *editor_; }
  // The selected batting slot (1-10, 0 none) and roster player (-1 none).
  int SelectedSlot() const;
  int SelectedPlayer() const { return selectedPlayer_; }
  void SelectSlot(int slot);
  void SelectPlayer(int rosterIndex);
  // The stored lineup selected in list 210, nullptr none.
  const TLineup* SelectedLineup() const;
  bool ShowFatigue() const { return showFatigue_; }
  // The positions the last popup offered (a test hook: popups are not
  // tracked while the dialog runs offscreen).
  std::uint16_t LastPopup() const { return lastPopup_; }

 private:
  TLineupDialog(TWindow* parent, std::string_view resource, std::uint8_t xMode, int x,
                std::uint8_t yMode, int y, TLineupDialogParams* params, std::uint16_t context,
                std::string_view helpFile, std::uint16_t howDoI, std::uint16_t glossary);

  void Command(int id);
  void FillStoredLineups();
  void FillManagers();
  void UpdateRadios();
  void FillPlayers();
  void RebuildRows();
  void SelectFirstOpenRow();
  void ShowPositionPopup(std::uint16_t mask);
  void ShowSwapPopup();
  void SaveAs();
  void DeleteLineup();
  void ShowPlayerDetail(const TPlayer* player);
  void DrawItem(TMessage& msg);
  void MeasureItem(TMessage& msg);
  void RefreshChangedMarker();

  TLineupDialogParams* params_;
  std::uint16_t howDoI_;
  std::uint16_t glossary_;
  std::unique_ptr<TLineupEditor> editor_;
  std::unique_ptr<TManagerList> managers_;
  std::unique_ptr<TMenu> menu_;
  std::optional<TAccelTable> accelerators_;
  TListBox* lineups_ = nullptr;
  TComboBox* manager_ = nullptr;
  TRadioButton* manual_ = nullptr;
  TRadioButton* automatic_ = nullptr;
  TListBox* order_ = nullptr;
  TListBox* players_ = nullptr;
  TListBox* pitchers_ = nullptr;
  TControl* marker_ = nullptr;
  TStatic* name_ = nullptr;
  int selectedPlayer_ = -1;
  int swapSource_ = 0;
  bool showFatigue_ = false;
  std::uint16_t lastPopup_ = 0;
};

// Lists of the lineup dialogs are black where they have no rows.
void PaintListsBlack(std::initializer_list<TListBox*> lists);

// The x of a header control's left (or right) edge relative to `list`, the
// column the list draws under it; `fallback` before both are laid out.
int HeaderX(const TWindow& dialog, int headerId, const TWindow* list, bool rightEdge,
            int fallback);

// The manager selected in a manager combo box filled from `managers`.
const TManagerFile* ChosenManager(const TComboBox& combo, const TManagerList* managers);
// Shows the radio buttons of the uses the chosen manager allows (only
// manual without a manager), unchecks the others, and checks the first
// allowed one when neither shown button is checked.
void UpdateManagerRadios(const TManagerFile* chosen, TRadioButton& manual, TRadioButton& automatic);

// Popups are shown only while tracking is on (tests turn it off).
void SetLineupPopupTracking(bool track);

// Runs the dialog modally; answers 1 OK, 2 Cancel, 3 Drop, or 0 when it
// could not be made.
int RunLineupDialog(TWindow* parent, TLineupDialogParams& params, bool withDrop,
                    std::string_view helpFile, std::uint16_t howDoI, std::uint16_t glossary);

}  // namespace kt
