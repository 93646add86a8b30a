/*
 * The frame of the draft program: it owns the child windows, the fonts, the preferences and the
 * current selection. Child windows ask for other windows by message; the handler activates the one
 * already showing the subject or makes a new one. Windows and reports this code does not know
 * itself come from makers registered under a message number. Data changes are passed on to the
 * child windows. Settings are read in the constructor and written once, by SaveSettings, when the
 * window closes or is destroyed.
 */
#include "draft/draft_main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "draft/data_disk_window.h"
#include "draft/model/draft_texts.h"
#include "draft/organization_window.h"
#include "draft/player_list_edit.h"
#include "draft/team_roster_window.h"
#include "framework/about_dialog.h"
#include "framework/backdrop_client.h"
#include "framework/select_dialog.h"
#include "framework/status_line.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "platform/qt/menu.h"
#include "platform/qt/wait_cursor.h"

namespace kt {

namespace {

// Made on the first call, so that a unit can register its maker before a main window exists, in
// whatever order the units start.
std::map<UINT, TDraftMainWindow::TWindowMaker>& Makers() {
  static std::map<UINT, TDraftMainWindow::TWindowMaker> makers;
  return makers;
}

TDraftMainWindow::THalvicDialogRunner& HalvicRunner() {
  static TDraftMainWindow::THalvicDialogRunner runner;
  return runner;
}

constexpr TDialogPlace kCentred{dpCentre, 0, dpCentre, 0};

std::string HelpFilePath() { return InstallFilePath(std::string(kDraftHelpFile) + ".HLP"); }

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

// A second registration for the same message replaces the first.
void TDraftMainWindow::RegisterWindowMaker(UINT message, TWindowMaker maker) {
  Makers()[message] = std::move(maker);
}

void TDraftMainWindow::RegisterHalvicDialog(THalvicDialogRunner runner) {
  HalvicRunner() = std::move(runner);
}

// Answers nullptr for a null window and for one whose parent is not the draft main window.
TDraftMainWindow* DraftFrameOf(const TWindow* window) {
  return window ? dynamic_cast<TDraftMainWindow*>(window->Parent()) : nullptr;
}

TDraftMainWindow::TDraftMainWindow(std::string_view title) : TMenuMDIFrame(title, "MENUMAIN", -1) {
  Attr.style |= WS_HSCROLL | WS_VSCROLL;
  if (auto* app = TApplication::Current()) app->LoadAccelerators("QJHotKeysAccelerator");

  selection_.LoadFromIni(kIniFileName, ini::kCommon);
  prefs_ = ReadDraftPreferences(printFont_);
  // The fixed size serves only when no primary screen is reported.
  QRect screen(0, 0, 1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  placement_ = ReadFramePlacement(screen.width(), screen.height(), 32);
  Attr.x = placement_.x;
  Attr.y = placement_.y;
  Attr.w = placement_.width;
  Attr.h = placement_.height;

  statusLine_ = MakeChild<TMDIStatusLine>(nullptr);
  if (prefs_.startMaximized)
    if (auto* app = TApplication::Current()) app->nCmdShow = SW_SHOWMAXIMIZED;

  scheme_.colors = {TColor(RGB(0, 0, 0)), TColor(RGB(255, 255, 255)), TColor(RGB(255, 0, 0))};
  scheme_.brushes = {TColor(RGB(255, 255, 192)), TColor(RGB(0, 0, 255)), TColor(RGB(255, 0, 0)),
                     TColor(RGB(255, 0, 0)),     TColor(RGB(0, 0, 0)),   TColor(RGB(0, 0, 255)),
                     TColor(RGB(255, 255, 255)), TColor(RGB(0, 0, 128)), TColor(RGB(0, 128, 128))};
  QColor caption = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // Replaces the dark blue set above with the user's highlight colour. Index 7 is brush 8 in the
  // numbering of TDataChildWindow::Brush, which counts from 1.
  scheme_.brushes[7] = TColor(RGB(caption.red(), caption.green(), caption.blue()));

  OnMessage(WM_SIZE, &TDraftMainWindow::WMSizeFrame);
  OnMessage(wm_GetPrintFont, &TDraftMainWindow::WMGetPrintFont);
  OnMessage(wm_StatusSubject, &TDraftMainWindow::WMStatusSubject);
  OnMessage(wm_OpenDataDisk, &TDraftMainWindow::WMOpenDataDisk);
  OnMessage(wm_OpenOrganization, &TDraftMainWindow::WMOpenOrganization);
  OnMessage(wm_ViewPlayers, &TDraftMainWindow::WMViewPlayers);
  OnMessage(wm_OpenTeamRoster, &TDraftMainWindow::WMOpenTeamRoster);
  OnMessage(wm_DataChanged, &TDraftMainWindow::WMDataChanged);
  OnMessage(wm_DataDiskSaved, &TDraftMainWindow::WMRelay);
  OnMessage(wm_PlayerListChanged, &TDraftMainWindow::WMRelay);
  OnMessage(wm_RosterChanged, &TDraftMainWindow::WMRelay);
  OnMessage(wm_ArrangeChildren, &TDraftMainWindow::WMArrangeChildren);
  OnMessage(wm_PlayerReport, &TDraftMainWindow::WMPlayerReport);
  // These six differ only in the message number under which RunMaker finds the maker.
  // wm_PlayerReport has its own handler because its request must be tested first.
  for (UINT m : {wm_OpenTeamLineup, wm_OpenHalvic, wm_TeamRosterReport, wm_TeamLineupReport,
                 wm_TeamStatusReport, wm_LeagueRosterReport})
    OnMessage(m, [this, m](TMessage& msg) { RunMaker(m, msg.lParam); });

  OnCommand(cm_LoadDataDisk, &TDraftMainWindow::CMLoadDataDisk);
  OnCommand(cm_SaveDataDisk, &TDraftMainWindow::CMSaveDataDisk);
  OnCommand(cm_SelectOrganization, [this](TMessage&) { RunSelect(smOrganization, wm_OpenOrganization); });
  OnCommand(cm_SelectTeamRoster, [this](TMessage&) { RunSelect(smTeam, wm_OpenTeamRoster); });
  OnCommand(cm_SelectTeamLineup, [this](TMessage&) { RunSelect(smTeam, wm_OpenTeamLineup); });
  OnCommand(cm_Exit, [this](TMessage&) { CloseWindow(); });
  OnCommand(cm_HalvicPreferences, &TDraftMainWindow::CMHalvicPreferences);
  OnCommand(cm_Preferences, &TDraftMainWindow::CMPreferences);
  OnCommand(cm_Cascade, [this](TMessage&) { GetClientWindow()->CascadeChildren(); });
  OnCommand(cm_Tile, [this](TMessage&) { GetClientWindow()->TileChildren(); });
  OnCommand(cm_ArrangeIcons, [this](TMessage&) { GetClientWindow()->ArrangeIcons(); });
  OnCommand(cm_CloseAll, &TDraftMainWindow::CMCloseAll);
  OnCommand(cm_About, &TDraftMainWindow::CMAbout);
  for (int id : {cm_DraftHelpIndex, cm_DraftHelpOnHelp, cm_HelpGlossary, cm_HelpHowDoI, cm_HelpTopic})
    OnCommand(id, &TDraftMainWindow::CMHelp);
}

// Covers a window destroyed without WindowClosing; after a normal close the call does nothing.
TDraftMainWindow::~TDraftMainWindow() { SaveSettings(); }

void TDraftMainWindow::WindowClosing() {
  // Saved before the base class closes the window, since SavePlacement needs the frame widget.
  SaveSettings();
  TMenuMDIFrame::WindowClosing();
}

void TDraftMainWindow::GetWindowClass(TWindowClass& wc) {
  TMenuMDIFrame::GetWindowClass(wc);
  wc.icon = "QJICON01";
}

// The backdrop setting is read straight from the settings file, not from prefs_, and counts as off
// when missing.
std::unique_ptr<TMDIClient> TDraftMainWindow::InitClientWindow() {
  if (ReadIniOnOff(ini::kDraft, ini::kDisplayBackdrop, false))
    return std::make_unique<TBackdropClient>(this);
  return TMenuMDIFrame::InitClientWindow();
}

bool TDraftMainWindow::Create() {
  if (!TMenuMDIFrame::Create()) return false;
  // LayoutFrame returns at once until the status line is created, so the first useful layout is
  // after the base class has succeeded.
  LayoutFrame();
  return true;
}

void TDraftMainWindow::SetupWindow() {
  TMenuMDIFrame::SetupWindow();
  // Comes after the base set-up because the font broadcast skips children that are not yet
  // created.
  CreateScreenFonts();
}

// Makes the screen font and its bold twin from the preferences and tells the children. Runs at
// set-up and again when the preferences change the font.
void TDraftMainWindow::CreateScreenFonts() {
  TLogFont logFont = prefs_.screenFont;
  TFontSpec font = CreateFontIndirect(logFont);
  fontCreated_ = true;
  TFontSpec bold = font;
  bold.weight = 700;
  TLogFont realised;
  TTextMetrics tm;
  // Only a font that could be measured updates the preferences and the metrics; otherwise both
  // keep their former values. The realised description is stored back, so that is what gets saved
  // later.
  if (FontPointSize(&font, realised, tm, false) > 0) {
    prefs_.screenFont = realised;
    tm_ = tm;
  }
  screenFont_ = font;
  boldFont_ = bold;
  // The message carries pointers to the members, so both fonts must be stored before it is sent.
  BroadcastToChildren(wm_FontChanged, ToWParam(&screenFont_), ToLParam(&*boldFont_));
}

// Sends, so every receiver has handled the message when this returns. Children that are not yet
// created or are already shutting down are left out.
void TDraftMainWindow::BroadcastToChildren(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (TWindow* child : Children())
    if (child->IsCreated() && !child->IsShuttingDown()) child->SendMessage(msg, wParam, lParam);
}

// Gives the status line the bottom of the frame and the client window the rest. With a height of
// 600 and a bar of 20, the client gets 580 and the bar starts at 580; with a height of 15 the bar
// is hidden and the client gets all 15.
void TDraftMainWindow::LayoutFrame() {
  if (!statusLine_ || !GetClientWindow() || !statusLine_->IsCreated()) return;
  TRect r = GetClientRect();
  int bar = statusLine_->BarHeight();
  if (r.Height() < bar) {
    statusLine_->Show(SW_HIDE);
    GetClientWindow()->MoveWindow(0, 0, r.Width(), r.Height());
    return;
  }
  GetClientWindow()->MoveWindow(0, 0, r.Width(), r.Height() - bar);
  statusLine_->MoveWindow(0, r.Height() - bar, r.Width(), bar);
  statusLine_->Show(SW_SHOW);
}

void TDraftMainWindow::WMSizeFrame(TMessage& msg) {
  TMDIFrame::WMSize(msg);
  // After the base class, so that this layout has the last word on the size of the client window.
  LayoutFrame();
}

// The sender receives a pointer to the font description, not a copy.
void TDraftMainWindow::WMGetPrintFont(TMessage& msg) { msg.result = ToLParam(&PrinterFont()); }

// Measures the printer font on demand. CMPreferences and SaveSettings ignore the result and call
// it only so that prefs_ holds the measured font before it is copied or written.
const TLogFont& TDraftMainWindow::PrinterFont() { return printFont_.Measure(prefs_.printerFont); }

void TDraftMainWindow::WMStatusSubject(TMessage& msg) {
  if (statusLine_) statusLine_->SendMessage(wm_StatusSubject, 0, msg.lParam);
}

void TDraftMainWindow::ActivateChildWindow(TWindow* window) {
  if (window->IsIconic()) window->Show(SW_RESTORE);
  else window->Show(SW_SHOWNORMAL);
  if (GetClientWindow()) GetClientWindow()->ActivateChild(window);
  window->SetFocus();
}

// Takes over the window; the pointer returned is not the caller's to delete, and is nullptr when
// the child was not adopted. The children are rearranged before this returns.
TWindow* TDraftMainWindow::MakeChildWindow(std::unique_ptr<TWindow> window) {
  TWindow* made = AdoptChild(std::move(window));
  if (made) SendMessage(wm_ArrangeChildren);
  return made;
}

// An arrangement other than cascaded or tiled leaves the windows where they are.
void TDraftMainWindow::WMArrangeChildren(TMessage&) {
  if (!GetClientWindow()) return;
  if (prefs_.arrangement == waCascaded) GetClientWindow()->CascadeChildren();
  else if (prefs_.arrangement == waTiled) GetClientWindow()->TileChildren();
}

void TDraftMainWindow::WMOpenDataDisk(TMessage& msg) {
  auto* disk = msg.LParamAs<TDataDisk>();
  if (!disk) return;
  // One window for each disk, recognised by the disk's number. Every window made below has a disk,
  // as a null one has been turned away above.
  if (auto* w = FindChildWindow<TDataDiskEditWindow>(
          [disk](TDataDiskEditWindow* w) { return w->GetDataDisk()->Number() == disk->Number(); })) {
    ActivateChildWindow(w);
    return;
  }
  MakeChildWindow(std::make_unique<TDataDiskEditWindow>(this, disk, Cut(disk->DirName() + " - Edit", 127)));
}

void TDraftMainWindow::WMOpenOrganization(TMessage& msg) {
  auto* org = msg.LParamAs<TOrganization>();
  if (!org || !org->DataDisk()) return;
  // Set before the search, so that the selection moves to this organization even if its window is
  // already open.
  selection_.SetItem(org);
  // SameNode decides, not the pointers, whether a window already shows this organization; the
  // player list and team roster handlers below work alike.
  if (auto* w = FindChildWindow<TOrganizationEditWindow>(
          [org](TOrganizationEditWindow* w) { return SameNode(w->GetOrganization(), org); })) {
    ActivateChildWindow(w);
    return;
  }
  MakeChildWindow(std::make_unique<TOrganizationEditWindow>(
      this, org, OrganizationWindowTitle(*org)));
}

void TDraftMainWindow::WMViewPlayers(TMessage& msg) {
  auto* org = msg.LParamAs<TOrganization>();
  if (!org || !org->DataDisk()) return;
  if (auto* w = FindChildWindow<TPlayerListEdit>(
          [org](TPlayerListEdit* w) { return SameNode(w->GetOrganization(), org); })) {
    ActivateChildWindow(w);
    return;
  }
  MakeChildWindow(std::make_unique<TPlayerListEdit>(this, org, PlayerListEditTitle(*org)));
}

void TDraftMainWindow::WMOpenTeamRoster(TMessage& msg) {
  auto* team = msg.LParamAs<TTeam>();
  if (!team || !team->DataDisk()) return;
  if (auto* w = FindChildWindow<TTeamRosterEdit>(
          [team](TTeamRosterEdit* w) { return SameNode(w->GetTeam(), team); })) {
    ActivateChildWindow(w);
    return;
  }
  MakeChildWindow(std::make_unique<TTeamRosterEdit>(this, team, TeamRosterTitle(*team)));
}

// Opens the window registered for a message. Without a subject or a registered maker the request
// is dropped silently, so the program also runs when the unit concerned has not registered.
void TDraftMainWindow::RunMaker(UINT message, LPARAM subject) {
  if (!subject) return;
  auto it = Makers().find(message);
  if (it == Makers().end() || !it->second.make) return;
  const TWindowMaker& maker = it->second;
  // A maker without showsSubject gets a new window each time. The client window and the status
  // line are children too and must not be offered to the test.
  if (maker.showsSubject)
    for (TWindow* child : Children())
      if (!child->IsShuttingDown() && child != GetClientWindow() && child != statusLine_ &&
          maker.showsSubject(child, subject)) {
        ActivateChildWindow(child);
        return;
      }
  // The optional lives to the end of the function, so the wait cursor covers both making the
  // window and arranging the children.
  std::optional<TWaitCursor> wait;
  if (maker.waitCursor) wait.emplace();
  // A maker may answer no window; then nothing is added or rearranged.
  if (auto window = maker.make(*this, subject)) MakeChildWindow(std::move(window));
}

void TDraftMainWindow::WMPlayerReport(TMessage& msg) {
  auto* request = msg.LParamAs<PlayerTeamMessage>();
  // RunMaker tests only that lParam is not zero. Here it points to a request, so the player and
  // the node inside it are tested before a maker sees them.
  if (!request || !request->player || !request->node) return;
  RunMaker(wm_PlayerReport, msg.lParam);
}

void TDraftMainWindow::WMRelay(TMessage& msg) {
  BroadcastToChildren(msg.message, msg.wParam, msg.lParam);
}

// For dcAboutToDelete the sender still holds a live node: the children hear of it first, then the
// selection is checked against it, and only after the return may the node be deleted.
void TDraftMainWindow::WMDataChanged(TMessage& msg) {
  BroadcastToChildren(msg.message, msg.wParam, msg.lParam);
  if (msg.wParam == dcAboutToDelete)
    if (auto* node = msg.LParamAs<TOrgNode>()) selection_.Validate(node);
}

void TDraftMainWindow::RunSelect(std::uint8_t mode, UINT thenMessage) {
  if (RunSelectDialog(this, kCentred, mode, kDraftHelpFile, &selection_) != IDOK) return;
  LPARAM subject = 0;
  // Only wm_OpenOrganization takes the organization; every other message gets the team, so a
  // message with another kind of subject needs its own branch. An empty selection gives a zero
  // subject, which the receiving handlers ignore.
  if (thenMessage == wm_OpenOrganization) subject = ToLParam(selection_.Organization());
  else subject = ToLParam(selection_.Team());
  SendMessage(thenMessage, 0, subject);
}

void TDraftMainWindow::CMLoadDataDisk(TMessage&) {
  if (RunSelectDialog(this, kCentred, smDataDisk, kDraftHelpFile, &selection_) != IDOK) return;
  SendMessage(wm_OpenDataDisk, 0, ToLParam(selection_.DataDisk()));
}

// Saves every changed disk, not just that of the active window, and tells the children after each
// one. The loop condition also covers a missing disk list.
void TDraftMainWindow::CMSaveDataDisk(TMessage&) {
  TDataDiskList* disks = DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i) {
    TDataDisk* disk = disks->At(i);
    if (!disk->IsChanged()) continue;
    disk->SaveChanges();
    BroadcastToChildren(wm_DataDiskSaved, 0, ToLParam(disk));
  }
}

void TDraftMainWindow::CMPreferences(TMessage&) {
  // Measured first, so that the copy given to the dialog holds the current printer font.
  PrinterFont();
  // The dialog edits a copy, so cancelling leaves prefs_ as it was. Accepted values take effect
  // here and are written to the file by SaveSettings.
  TWindowPreferences record = prefs_;
  TWindowPreferencesDialog dialog(this, dpCentre, 0, dpCentre, 0, "Draft", &record, kDraftHelpFile);
  if (dialog.Execute() != IDOK) return;
  TWaitCursor wait;
  bool fontChanged = record.screenFontChanged;
  prefs_ = record;
  if (fontChanged) CreateScreenFonts();
}

void TDraftMainWindow::CMHalvicPreferences(TMessage&) {
  THalvicPreferences prefs = ReadHalvicPreferences();
  // Does nothing without a registered dialog, and writes the preferences only when the dialog
  // answers true.
  if (HalvicRunner() && HalvicRunner()(this, prefs)) WriteHalvicPreferences(prefs);
}

void TDraftMainWindow::CMCloseAll(TMessage&) {
  // The keyboard handler can be one of the children about to close, so the application lets go of
  // it first.
  if (auto* app = TApplication::Current()) app->SetKBHandler(nullptr);
  CloseChildren();
}

void TDraftMainWindow::CMAbout(TMessage&) {
  TAboutDialog dialog(this, "Selvane", "Version 1.00", kDraftHelpFile);
  dialog.Execute();
}

void TDraftMainWindow::CMHelp(TMessage& msg) {
  switch (msg.Id()) {
    case cm_DraftHelpIndex: WinHelp(this, HelpFilePath(), THelpCommand::index); break;
    case cm_DraftHelpOnHelp: WinHelp(this, HelpFilePath(), THelpCommand::helpOnHelp); break;
    case cm_HelpGlossary: WinHelp(this, HelpFilePath(), THelpCommand::context, 49128); break;
    case cm_HelpHowDoI: WinHelp(this, HelpFilePath(), THelpCommand::context, 49321); break;
    // Among the commands bound to this handler, only cm_HelpTopic gets here.
    default: WinHelp(this, HelpFilePath(), THelpCommand::context, 49320); break;
  }
}

// Answers for the commands of the main window itself. A command not named here gets false, so a
// new one has to be added to the list.
bool TDraftMainWindow::UpdateMenuState(int command, std::string& text, int maxLength, int&,
                                       bool&) {
  switch (command) {
    case cm_SaveDataDisk: {
      bool any = false;
      TDataDiskList* disks = DataDisks();
      // One changed disk is enough to offer the item, as the command saves them all.
      for (int i = 0; disks && i < disks->Count(); ++i) any = any || disks->At(i)->IsChanged();
      text = Cut(any ? "&Save Data Disk \tALL" : "&Save Data Disk ", static_cast<std::size_t>(maxLength));
      return any;
    }
    case cm_LoadDataDisk: case cm_SelectOrganization: case cm_SelectTeamRoster:
    case cm_SelectTeamLineup: case cm_Exit: case cm_HalvicPreferences: case cm_Preferences:
    case cm_About: case cm_DraftHelpIndex: case cm_DraftHelpOnHelp: case cm_HelpGlossary:
    case cm_HelpHowDoI: case cm_HelpTopic:
      return true;
    default:
      return false;
  }
}

// Asks about each changed disk in turn. With three changed disks and the answers Yes, No and
// Cancel, the first is saved at once and stays saved, the second keeps its unsaved changes, and
// the third stops the closing.
bool TDraftMainWindow::CanClose() {
  if (!TMenuMDIFrame::CanClose()) return false;
  TDataDiskList* disks = DataDisks();
  for (int i = 0; disks && i < disks->Count(); ++i) {
    TDataDisk* disk = disks->At(i);
    if (!disk->IsChanged()) continue;
    int answer = MessageBox(SaveDataDiskQuestion(*disk), kSaveDataDiskCaption,
                            mbYesNoCancel | mbIconQuestion);
    if (answer == idYes) {
      disk->SaveChanges();
    } else if (answer == idCancel) {
      // Posted, so that the disk's window opens only after the attempt to close has ended.
      PostMessage(wm_OpenDataDisk, 0, ToLParam(disk));
      return false;
    }
  }
  return true;
}

void TDraftMainWindow::SavePlacement() {
  // Without a frame widget the placement read at the start, or last saved, is kept.
  if (!FrameWidget()) return;
  TRect r = GetPlacementRect();
  placement_ = {r.left, r.top, r.Width(), r.Height()};
}

// Runs once, for the first of WindowClosing and the destructor; the flag is set before anything
// else so that no later call writes again. The selection and the placement are passed on for
// saving whatever saveOnExit says.
void TDraftMainWindow::SaveSettings() {
  if (settingsSaved_) return;
  settingsSaved_ = true;
  WinHelp(this, HelpFilePath(), THelpCommand::quit);
  TProfileWriteBatch batch;  // one replacement of the file
  selection_.SaveToIni(kIniFileName, ini::kCommon);
  // Must precede SaveDraftPreferences, which is given placement_.
  SavePlacement();
  if (prefs_.saveOnExit) PrinterFont();  // only then is it written
  SaveDraftPreferences(prefs_, placement_);
}

}  // namespace kt
