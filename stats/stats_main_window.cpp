/*
 * Runs the frame of the statistics program: it turns menu commands into a chosen node, a chosen
 * report, and then a window or a printout. The status line's subject is the shared current
 * selection; SelectCommand changes it and ReportCommand reads it through CurrentNode, asking with
 * Choose when it does not fit the level. Reports are built inside a journal read session after the
 * season has been read again. Settings are loaded in the constructor and saved when the frame
 * closes.
 */
#include "stats/stats_main_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "data/division.h"
#include "data/ini_settings.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/about_dialog.h"
#include "framework/backdrop_client.h"
#include "framework/framework_messages.h"
#include "framework/report_window.h"
#include "framework/select_dialog.h"
#include "framework/status_line.h"
#include "platform/journal.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/menu.h"
#include "platform/qt/wait_cursor.h"
#include "season/stat_files.h"
#include "stats/leader_board_dialog.h"
#include "stats/model/stat_report.h"
#include "stats/report_selection_dialog.h"
#include "stats/stat_report_window.h"

namespace kt {

namespace {

// The hook is empty until SetResourcesLowHook fills it; ResourcesLow then uses it in place of the
// system's figure.
std::function<bool()>& ResourcesLowHook() {
  static std::function<bool()> hook;
  return hook;
}

constexpr int cm_Exit = 190;
constexpr int cm_Preferences = 710;
constexpr int cm_Cascade = 800;
constexpr int cm_Tile = 810;
constexpr int cm_ArrangeIcons = 820;
constexpr int cm_CloseAll = 830;
constexpr int cm_HelpIndexCommand = 900;
constexpr int cm_HelpOnHelpCommand = 901;
constexpr int cm_HelpGlossary = 902;
constexpr int cm_HelpHowDoI = 903;
constexpr int cm_HelpTopic = 910;
constexpr int cm_About = 990;

// The default goes in as text, so a missing key yields byDefault. Spellings other than the three
// tested, such as "oN", count as off.
bool OnOff(const char* key, bool byDefault) {
  const std::string v = GetPrivateProfileString(kStatsSection, key, byDefault ? "On" : "Off", 8,
                                                kIniFileName);
  return v == "On" || v == "on" || v == "ON";
}

void WriteKey(const char* key, const std::string& value) {
  WritePrivateProfileString(kStatsSection, key, value.c_str(), kIniFileName);
}

// TALLIVEN only reads an organization's statistics.
void ReadOnlyStatistics(TOrgNode* node) {
  TOrganization* org = node ? node->Organization() : nullptr;
  if (TStatFiles* files = org ? org->StatFiles() : nullptr) files->SetReadOnly(true);
}

// Within a read session: the organization's won-lost and schedule as the
// files hold them now, so that a report reads them from one committed state.
void ReadSeasonAgain(TOrgNode* node) {
  if (TOrganization* org = node ? node->Organization() : nullptr) org->ReadSeasonAgain();
}

}  // namespace

void TStatsMainWindow::SetResourcesLowHook(std::function<bool()> hook) {
  ResourcesLowHook() = std::move(hook);
}

TStatsMainWindow::TStatsMainWindow() : TMenuMDIFrame("Tallowin", "JQMenu", -1) {
  Attr.style |= WS_HSCROLL | WS_VSCROLL;
  // Settings come first: they fill the position in Attr and the preferences that InitClientWindow
  // and CreateFonts read later.
  LoadSettings();
  status_ = MakeChild<TMDIStatusLine>(nullptr);
  // The base handler runs first; PlaceChildren then takes room for the status line from the client
  // window.
  OnMessage(WM_SIZE, [this](TMessage& m) {
    TMDIFrame::WMSize(m);
    PlaceChildren();
  });
  OnMessage(wm_StatusSubject, [this](TMessage& m) {
    if (status_) status_->SendMessage(wm_StatusSubject, m.wParam, m.lParam);
  });
  // The answer is a pointer to the font, not a copy.
  OnMessage(wm_GetPrintFont, [this](TMessage& m) { m.result = ToLParam(&PrintFont()); });
  // Levels 1 to 4 are organization, league, division and team. For level 3 the commands are 130 to
  // select, 220 for standard reports and 225 for the leader board.
  for (int level = 1; level <= 4; ++level) {
    OnCommand(100 + 10 * level, [this, level](TMessage&) { SelectCommand(level); });
    OnCommand(190 + 10 * level, [this, level](TMessage&) { ReportCommand(level, false); });
    OnCommand(195 + 10 * level, [this, level](TMessage&) { ReportCommand(level, true); });
  }
  OnCommand(cm_Exit, &TStatsMainWindow::Exit);
  OnCommand(cm_Preferences, &TStatsMainWindow::PreferencesCommand);
  OnCommand(cm_Cascade, [this](TMessage&) { GetClientWindow()->CascadeChildren(); });
  OnCommand(cm_Tile, [this](TMessage&) { GetClientWindow()->TileChildren(); });
  OnCommand(cm_ArrangeIcons, [this](TMessage&) { GetClientWindow()->ArrangeIcons(); });
  OnCommand(cm_CloseAll, [this](TMessage&) { CloseChildren(); });
  for (int command : {cm_HelpIndexCommand, cm_HelpOnHelpCommand, cm_HelpGlossary, cm_HelpHowDoI,
                      cm_HelpTopic})
    OnCommand(command, [this, command](TMessage&) { Help(command); });
  OnCommand(cm_About, &TStatsMainWindow::About);
}

TStatsMainWindow::~TStatsMainWindow() {
  WinHelp(nullptr, InstallFilePath("TALLIVEN.HLP"), THelpCommand::quit);
}

void TStatsMainWindow::GetWindowClass(TWindowClass& wc) {
  TMenuMDIFrame::GetWindowClass(wc);
  wc.icon = "VSTATICON01";
}

void TStatsMainWindow::SetupWindow() {
  TMenuMDIFrame::SetupWindow();
  // Follows the base setup because CreateFonts sends a message to this window.
  CreateFonts();
  PlaceChildren();
}

std::unique_ptr<TMDIClient> TStatsMainWindow::InitClientWindow() {
  // The preference counts only when the client window is made; PreferencesCommand does not swap
  // the client afterwards.
  if (prefs_.displayBackdrop) return std::make_unique<TBackdropClient>(this);
  return TMenuMDIFrame::InitClientWindow();
}

void TStatsMainWindow::PlaceChildren() {
  // A size message may come before both children are created, and then there is nothing to place.
  if (!status_ || !GetClientWindow() || !status_->IsCreated() || !GetClientWindow()->IsCreated())
    return;
  const TRect r = GetClientRect();
  const int bar = status_->BarHeight();
  // With a client area 700 high and a bar of 20, the MDI client gets 680 and the bar starts at
  // 680. A frame lower than the bar hides it and leaves the client where it was.
  if (r.Height() >= bar) {
    GetClientWindow()->MoveWindow(0, 0, r.Width(), r.Height() - bar);
    status_->MoveWindow(0, r.Height() - bar, r.Width(), bar);
    status_->Show(SW_SHOW);
  } else {
    status_->Show(SW_HIDE);
  }
}

void TStatsMainWindow::WndProc(TMessage& msg) {
  // The program's private messages reach every report window.
  const bool passedOn = (msg.message >= WM_USER + 190 && msg.message <= WM_USER + 198) ||
                        (msg.message >= WM_USER + 200 && msg.message <= WM_USER + 500);
  // Children get the message before the frame handles it. WM_USER + 199 lies between the two
  // ranges and is not passed on.
  if (passedOn && GetClientWindow())
    for (TWindow* child : GetClientWindow()->MdiChildren())
      if (child->IsCreated()) child->SendMessage(msg.message, msg.wParam, msg.lParam);
  TMenuMDIFrame::WndProc(msg);
}

bool TStatsMainWindow::UpdateMenuState(int, std::string&, int, int&, bool&) { return true; }

bool TStatsMainWindow::CanClose() {
  if (!TMenuMDIFrame::CanClose()) return false;
  // Saved only after the base class has agreed to close.
  SaveSettings();
  return true;
}

void TStatsMainWindow::Exit(TMessage&) {
  // A child that refuses to close stops the exit before anything is saved.
  if (!CloseChildren()) return;
  SaveSettings();
  ShutDownWindow();
}

std::vector<TStatReportWindow*> TStatsMainWindow::ReportWindows() const {
  std::vector<TStatReportWindow*> windows;
  if (GetClientWindow())
    for (TWindow* child : GetClientWindow()->MdiChildren())
      if (auto* w = dynamic_cast<TStatReportWindow*>(child)) windows.push_back(w);
  return windows;
}

void TStatsMainWindow::Information(const std::string& text) {
  MessageBox(text + "\nPlease make another selection.", "Information", mbOk | mbIconInformation);
}

void TStatsMainWindow::ResourcesLowWarning() {
  MessageBox(
      "RESOURCES ARE LOW\n\nSome selected reports have not been displayed.\nPlease close a few "
      "before requesting more.",
      "WARNING", mbOk | mbIconStop);
}

// Without a hook, a free figure below 25 counts as low; 25 itself does not.
bool TStatsMainWindow::ResourcesLow() const {
  if (ResourcesLowHook()) return ResourcesLowHook()();
  return GetFreeSystemResources(0) < 25;
}

// Asks for an item and lifts it to the wanted level: a team picked at level 2 becomes its league.
// Returns nullptr on cancel, when the item has no node at that level, or when the organization is
// protected or has no statistics; the last two also tell the user.
TOrgNode* TStatsMainWindow::Choose(int level) {
  if (RunSelectDialog(this, TDialogPlace{}, static_cast<std::uint8_t>(level), kStatsHelpFile,
                      &selection_) != IDOK)
    return nullptr;
  TOrgNode* item = selection_.item;
  TOrgNode* node = nullptr;
  if (item != nullptr) {
    switch (level) {
      case 1:
        node = item->Organization();
        break;
      case 2:
        node = item->NodeType() == ntLeague ? item : item->League();
        break;
      case 3:
        node = item->NodeType() == ntDivision ? item : item->Division();
        break;
      default:
        // A team has nothing to be lifted from, so the selection itself supplies it.
        node = selection_.Team();
        break;
    }
  }
  if (node == nullptr) return nullptr;
  TOrganization* org = node->Organization();
  if (org->IsProtected()) {
    Information(org->NameString(0) + " does not have statistics.");
    return nullptr;
  }
  if (!org->HasStatistics()) {
    Information("No games have been played for this Organization.");
    return nullptr;
  }
  // Set before the node is handed out, so that callers start with read-only statistics files.
  ReadOnlyStatistics(node);
  return node;
}

// Fits the status line's subject to a level without asking the user. It can only go upwards: a
// team gives its division, but a league asked for a division gives nullptr, since it does not say
// which one.
TOrgNode* TStatsMainWindow::CurrentNode(int level) const {
  const auto* shown = dynamic_cast<const TOrgNode*>(status_ ? status_->Subject() : nullptr);
  // The status line hands out its subject as const, while the report functions take a changeable
  // node.
  auto* node = const_cast<TOrgNode*>(shown);
  if (node == nullptr) return nullptr;
  switch (level) {
    case 1:
      return node->Organization();
    case 2:
      return node->NodeType() == ntLeague ? node : node->League();
    case 3:
      if (node->NodeType() == ntDivision) return node;
      return node->NodeType() == ntTeam ? node->Division() : nullptr;
    default:
      return node->NodeType() == ntTeam ? node : nullptr;
  }
}

// Lets the user choose a node and then pick a report for it from a popup. The old subject is kept
// so that leaving the popup without a pick undoes the change.
void TStatsMainWindow::SelectCommand(int level) {
  const TObject* remembered = status_->Subject();
  TOrgNode* node = Choose(level);
  if (node == nullptr) return;
  // ReportCommand sets this flag, so it must be cleared before the popup opens to show whether a
  // pick was made.
  choiceMade_ = false;
  // The new subject must be in place before the popup runs, because ReportCommand looks for its
  // node there.
  status_->SendMessage(wm_StatusSubject, 0, ToLParam(static_cast<const TObject*>(node)));
  TMenu* reports = GetMenu() ? GetMenu()->GetSubMenu(1) : nullptr;
  // The popups are counted from 0, so level 2 uses position 1.
  TMenu* popup = reports ? reports->GetSubMenu(level - 1) : nullptr;
  if (popup) {
    const TPoint at = ClientToScreen(TPoint{61, 0});
    popup->TrackPopupMenu(this, at);
    // The pick arrives as a posted command: run it now, with the new
    // subject, before the flag says whether there was one.
    QCoreApplication::sendPostedEvents(LifetimeToken(), QEvent::MetaCall);
  }
  // Also reached when there is no popup to show, which leaves the former subject in place.
  if (!choiceMade_) status_->SendMessage(wm_StatusSubject, 0, ToLParam(remembered));
}

void TStatsMainWindow::ReportCommand(int level, bool leaderBoard) {
  choiceMade_ = true;
  TOrgNode* node = CurrentNode(level);
  // Reached when there is no subject or it does not fit the level, for example a league subject
  // and a team report.
  if (node == nullptr) node = Choose(level);
  if (node == nullptr) return;
  // CurrentNode may return a node that did not come through Choose, so the files are marked again.
  ReadOnlyStatistics(node);
  if (leaderBoard)
    RunLeaderBoard(node, level == 4);
  else
    RunStandardReports(node, level == 4);
}

std::string TStatsMainWindow::NodeName(const TOrgNode* node) const {
  static constexpr int kStyles[5] = {0, 1, 0, 1, 4};
  std::string name;
  // The clamp keeps the index inside the table: node type 1 takes style 1, and a type above 4
  // takes the last style, 4.
  node->NameText(name, 127, kStyles[std::clamp<int>(node->NodeType(), 0, 4)]);
  return name;
}

// Shows the box dialog and works through the ticked boxes in order, opening a window for each on
// IDOK or printing each on kPrintResult. Any other result does nothing.
void TStatsMainWindow::RunStandardReports(TOrgNode* node, bool teamLevel) {
  block_.text = NodeName(node);
  const int result = GetApplication()->ExecDialog(std::make_unique<TReportSelectionDialog>(
      this, TDialogPlace{}, &block_, teamLevel, kStatsHelpFile));
  if (result == IDOK) {
    // OpenReport then ignores leader board settings when it looks for a window already open.
    leaderBoardRequest_ = false;
    for (int box = 0; box < TReportSelectionBlock::kBoxes; ++box) {
      if (!block_.flags[static_cast<std::size_t>(box)]) continue;
      // Checked before each window: those already opened stay, and the remaining ticks are dropped
      // after one warning.
      if (ResourcesLow()) {
        ResourcesLowWarning();
        return;
      }
      const TReportChoice choice = ReportOfBox(box, teamLevel);
      OpenReport(node, choice.type, choice.subType);
    }
  } else if (result == kPrintResult) {
    for (int box = 0; box < TReportSelectionBlock::kBoxes; ++box) {
      if (!block_.flags[static_cast<std::size_t>(box)]) continue;
      const TReportChoice choice = ReportOfBox(box, teamLevel);
      // Unlike low resources, a report that is not available skips only its own box.
      if (!ReportTypeBuilt(choice.type)) {
        Information("This report is currently unavailable.");
        continue;
      }
      TWaitCursor wait;
      std::unique_ptr<TStatReport> report;
      {
        // The inner block ends the session once the report is built, so printing runs outside it.
        // ReadSeasonAgain must come inside the session and before MakeStatReport.
        TJournalReadSession session;
        ReadSeasonAgain(node);
        report = MakeStatReport(choice.type, choice.subType, node, true, nullptr);
      }
      if (report) PrintReportWithFont(this, false, report.get(), PrintFont());
    }
  }
}

void TStatsMainWindow::RunLeaderBoard(TOrgNode* node, bool teamLevel) {
  leaderParams_.text = NodeName(node);
  const int result = GetApplication()->ExecDialog(std::make_unique<TLeaderBoardDialog>(
      this, TDialogPlace{}, &leaderParams_, teamLevel, kStatsHelpFile));
  // Read after the dialog has run, because the dialog works on leaderParams_.
  const int type = leaderParams_.teams ? 18 : 17;
  if (result == IDOK) {
    // Makes OpenReport compare the board settings too, since leader boards of one node share type
    // and subtype.
    leaderBoardRequest_ = true;
    if (ResourcesLow())
      ResourcesLowWarning();
    else
      OpenReport(node, type, 1);
  } else if (result == kPrintResult) {
    if (!ReportTypeBuilt(type)) {
      Information("This report is currently unavailable.");
      return;
    }
    TWaitCursor wait;
    std::unique_ptr<TStatReport> report;
    {
      TJournalReadSession session;
      ReadSeasonAgain(node);
      report = MakeStatReport(type, 1, node, true, &leaderParams_);
    }
    if (report) PrintReportWithFont(this, false, report.get(), PrintFont());
  }
}

// Shows a report, bringing forward a window that already has it or else building a new one. A type
// outside 1 to kReportTypes, or one not built, only gives a message.
void TStatsMainWindow::OpenReport(TOrgNode* node, int type, int subType) {
  TWaitCursor wait;
  if (node == nullptr) return;
  if (type < 1 || type > kReportTypes || !ReportTypeBuilt(type)) {
    Information("This report is currently unavailable.");
    return;
  }
  for (TStatReportWindow* w : ReportWindows()) {
    if (w->ReportType() != type || w->SubType() != subType || w->Subject() == nullptr) continue;
    // The node types are compared first, so Compare only decides between nodes of the same level.
    if (w->Subject()->NodeType() != node->NodeType() || w->Subject()->Compare(*node) != 0) continue;
    // A leader board with other settings is a different report, so two windows of type 17 may
    // stand open for one league.
    if (leaderBoardRequest_ && !w->Params().SameBoard(leaderParams_)) continue;
    // An icon is restored before the window is activated and given the focus.
    if (w->IsIconic()) w->Show(SW_RESTORE);
    w->Show(SW_SHOWNORMAL);
    w->Activate();
    w->SetFocus();
    return;
  }
  ReadOnlyStatistics(node);
  std::unique_ptr<TStatReportWindow> window;
  {
    // The report is built from one committed state of the files.
    TJournalReadSession session;
    // The season must be read before Make, which builds the report from it, and both must stay
    // within the session.
    ReadSeasonAgain(node);
    window = TStatReportWindow::Make(this, &screenFont_, prefs_.arrangement, type, subType, node,
                                     leaderParams_);
  }
  if (!window) return;
  // Ownership of the window passes on here; the others are rearranged only if it was really made.
  if (GetApplication()->MakeWindow(std::move(window)) != nullptr) ArrangeReports();
}

void TStatsMainWindow::ArrangeReports() {
  if (!GetClientWindow()) return;
  // Other arrangements, waStandard among them, leave the windows where they are.
  if (prefs_.arrangement == waCascaded) GetClientWindow()->CascadeChildren();
  if (prefs_.arrangement == waTiled) GetClientWindow()->TileChildren();
}

// Makes the screen font and its bold partner from the preferences. An empty face name counts as
// failure and drops the bold font.
void TStatsMainWindow::CreateFonts() {
  screenFont_ = CreateFontIndirect(prefs_.screenFont);
  fontsCreated_ = !screenFont_.faceName.empty();
  if (fontsCreated_) {
    // Works on a copy, so the preference keeps its own weight.
    TLogFont bold = prefs_.screenFont;
    bold.weight = 700;
    boldFont_ = CreateFontIndirect(bold);
    TTextMetrics tm;
    FontPointSize(&screenFont_, prefs_.screenFont, tm, false);
  } else {
    boldFont_.reset();
  }
  // Sent in both cases; a missing bold font travels as 0, and receivers must allow for that.
  SendMessage(wm_FontChanged, ToWParam(&screenFont_), boldFont_ ? ToLParam(&*boldFont_) : 0);
}

void TStatsMainWindow::PreferencesCommand(TMessage&) {
  // The result is dropped: the call lets Measure work on prefs_.printerFont before the dialog
  // receives prefs_.
  PrintFont();
  const int result = GetApplication()->ExecDialog(std::make_unique<TWindowPreferencesDialog>(
      this, dpCentre, 0, dpCentre, 0, "Tallowin", &prefs_, kStatsHelpFile));
  // Other preferences need no new fonts, so only a changed screen font rebuilds them.
  if (result == IDOK && prefs_.screenFontChanged) {
    TWaitCursor wait;
    CreateFonts();
  }
}

void TStatsMainWindow::About(TMessage&) {
  GetApplication()->ExecDialog(
      std::make_unique<TAboutDialog>(this, "Tallowin", "Version 1.00", kStatsHelpFile));
}

void TStatsMainWindow::Help(int command) {
  const std::string file = InstallFilePath("TALLIVEN.HLP");
  switch (command) {
    case cm_HelpIndexCommand:
      WinHelp(this, file, THelpCommand::index);
      break;
    case cm_HelpOnHelpCommand:
      WinHelp(this, file, THelpCommand::helpOnHelp);
      break;
    case cm_HelpGlossary:
      WinHelp(this, file, THelpCommand::context, 49128);
      break;
    case cm_HelpHowDoI:
      WinHelp(this, file, THelpCommand::context, 49404);
      break;
    // The help topic command ends up here.
    default:
      WinHelp(this, file, THelpCommand::context, 49403);
      break;
  }
}

void TStatsMainWindow::LoadSettings() {
  selection_.LoadFromIni(kIniFileName, ini::kCommon);
  // Stands in when there is no primary screen to measure.
  QSize screen(1024, 768);
  if (QGuiApplication::primaryScreen()) screen = QGuiApplication::primaryScreen()->size();
  // The cast brings back negative positions: a value read as 65526 becomes -10.
  const int x = static_cast<std::int16_t>(GetPrivateProfileInt(kStatsSection, "OrgX", 0, kIniFileName));
  const int y = static_cast<std::int16_t>(GetPrivateProfileInt(kStatsSection, "OrgY", 0, kIniFileName));
  int w = GetPrivateProfileInt(kStatsSection, "Width", screen.width(), kIniFileName);
  // On a screen 768 high the default height is 704; the maximum keeps a very low screen from
  // giving a negative one.
  int h = GetPrivateProfileInt(kStatsSection, "Height", std::max(0, screen.height() - 64),
                               kIniFileName);
  // Trims the window to the right and bottom screen edges: with x at 100 on a screen 1024 wide, a
  // stored width of 1000 becomes 924.
  w = std::min(w, screen.width() - x);
  h = std::min(h, screen.height() - y);
  Attr.x = x;
  Attr.y = y;
  Attr.w = w;
  Attr.h = h;
  prefs_.screenFont = ReadFontSetting(false, kIniFileName, kStatsSection, "Font");
  printFont_.Read(kIniFileName, kStatsSection, "PrintFont");
  const int display = GetPrivateProfileInt(kStatsSection, "ReportDisplay", 0, kIniFileName);
  prefs_.arrangement =
      static_cast<std::uint8_t>(display >= 1 && display <= 3 ? display : int{waStandard});
  prefs_.displayBackdrop = OnOff("DisplayBackdrop", false);
  prefs_.startMaximized = OnOff("RunMaximized", false);
  prefs_.saveOnExit = OnOff("SaveOnExit", true);
}

void TStatsMainWindow::SaveSettings() {
  TProfileWriteBatch batch;  // one replacement of the file
  selection_.SaveToIni(kIniFileName, ini::kCommon);
  // A window that was never created saves the values from Attr, so the loaded position is not
  // lost.
  TRect r = IsCreated() ? GetPlacementRect() : TRect{Attr.x, Attr.y, Attr.x + Attr.w, Attr.y + Attr.h};
  WriteKey("OrgX", std::to_string(r.left));
  WriteKey("OrgY", std::to_string(r.top));
  WriteKey("Width", std::to_string(r.Width()));
  WriteKey("Height", std::to_string(r.Height()));
  WriteFontSetting(kIniFileName, kStatsSection, "Font", prefs_.screenFont, false);
  WriteFontSetting(kIniFileName, kStatsSection, "PrintFont", PrintFont(), true);
  SaveOptions();
}

const TLogFont& TStatsMainWindow::PrintFont() { return printFont_.Measure(prefs_.printerFont); }

void TStatsMainWindow::SaveOptions() {
  // With saving off, the three display options keep their stored values. SaveOnExit is written
  // either way, so that switching it off is itself remembered.
  if (prefs_.saveOnExit) {
    WriteKey("ReportDisplay", std::to_string(prefs_.arrangement));
    WriteKey("DisplayBackdrop", prefs_.displayBackdrop ? "On" : "Off");
    WriteKey("RunMaximized", prefs_.startMaximized ? "On" : "Off");
  }
  WriteKey("SaveOnExit", prefs_.saveOnExit ? "On" : "Off");
}

}  // namespace kt
