/*
 * Serves as the common base of MDI child windows that show a data disk, an organization, a team or
 * a player. Commands and menu states act on what the getters answer at that moment, and most
 * commands pass the object on to the frame window as a pointer in a message. Renaming and copying
 * an organization instead fill a request, run a modal dialog, apply the result and then report
 * wm_DataChanged. The font and the character size measured from it are shared by row drawing and
 * layout.
 */
#include "draft/data_child_window.h"

#include <algorithm>

#include <QListWidget>

#include "data/data_disk.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "draft/copy_organization_dialog.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "platform/qt/application.h"
#include "platform/qt/help.h"
#include "data/ini_settings.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/wait_cursor.h"
#include "data/org_copy.h"
#include "season/schedule.h"

namespace kt {

std::string CutText(std::string text, std::size_t max) {
  // The limit counts bytes, and a text of exactly max bytes stays whole.
  if (text.size() > max) text.resize(max);
  return text;
}

TDataChildWindow::TDataChildWindow(TDraftMainWindow* frame, std::string_view title,
                                   std::string_view menuName, int windowMenuPos,
                                   std::uint32_t helpContext)
    : TMenuMDIChild(frame, title, menuName, windowMenuPos), frame_(frame), helpContext_(helpContext) {
  Attr.style |= WS_CLIPCHILDREN;
  Attr.x = CW_USEDEFAULT;
  Attr.y = CW_USEDEFAULT;
  Attr.w = 0;
  Attr.h = 0;
  // A window may exist without a frame. The font, scheme and placement then keep their defaults,
  // and SendToFrame and PostToFrame do nothing.
  if (frame) {
    font_ = frame->ScreenFont();
    scheme_ = frame->ColorScheme();
    placement_ = frame->Arrangement();
  }
  OnMessage(WM_MDIACTIVATE, &TDataChildWindow::WMMDIActivateData);
  OnMessage(wm_FontChanged, &TDataChildWindow::WMFontChanged);
  OnMessage(WM_MEASUREITEM, &TDataChildWindow::WMMeasureItem);
  // Keys in the lists keep their own meaning.
  OnMessage(WM_VKEYTOITEM, [](TMessage& msg) { msg.result = -1; });

  OnCommand(cm_SaveDataDisk, [this](TMessage&) {
    if (TDataDisk* disk = GetDataDisk()) {
      // The save comes first, so the frame hears of it after SaveChanges has returned.
      disk->SaveChanges();
      PostToFrame(wm_DataDiskSaved, 0, ToLParam(disk));
    }
  });
  OnCommand(cm_JumpDataDisk, [this](TMessage&) {
    if (TDataDisk* disk = GetDataDisk()) PostToFrame(wm_OpenDataDisk, 0, ToLParam(disk));
  });
  OnCommand(cm_JumpOrganization, [this](TMessage&) {
    if (TOrganization* org = GetOrganization()) PostToFrame(wm_OpenOrganization, 0, ToLParam(org));
  });
  OnCommand(cm_JumpViewPlayers, [this](TMessage&) {
    if (TOrganization* org = GetOrganization()) PostToFrame(wm_ViewPlayers, 0, ToLParam(org));
  });
  OnCommand(cm_JumpTeamRoster, [this](TMessage&) {
    if (TTeam* team = GetTeam()) PostToFrame(wm_OpenTeamRoster, 0, ToLParam(team));
  });
  OnCommand(cm_JumpTeamLineup, [this](TMessage&) {
    if (TTeam* team = GetTeam()) PostToFrame(wm_OpenTeamLineup, 0, ToLParam(team));
  });
  OnCommand(cm_CopyOrganization, [this](TMessage&) { CopyOrganization(); });
  OnCommand(cm_RenameOrganization, [this](TMessage&) { RenameOrganization(); });
  OnCommand(cm_PlayerReport, [this](TMessage&) { ShowPlayerReport(GetPlayer()); });
  OnCommand(cm_LineupReport, [this](TMessage&) {
    TTeam* team = GetTeam();
    // Lineups may read the file here. A team without any lineup gets no report, and the command
    // then ends silently.
    if (team && team->Lineups() && team->Lineups()->Count() > 0)
      PostToFrame(wm_TeamLineupReport, 0, ToLParam(team));
  });
  OnCommand(cm_RosterReport, [this](TMessage&) {
    if (TTeam* team = GetTeam()) PostToFrame(wm_TeamRosterReport, 0, ToLParam(team));
  });
  OnCommand(cm_StatusReport, [this](TMessage&) {
    if (TTeam* team = GetTeam()) PostToFrame(wm_TeamStatusReport, 0, ToLParam(team));
  });
  OnCommand(cm_HelpTopic, [this](TMessage&) {
    WinHelp(this, InstallFilePath(std::string(kDraftHelpFile) + ".HLP"), THelpCommand::context,
            helpContext_);
  });
}

TDataDisk* TDataChildWindow::GetDataDisk() {
  // The defaults form a chain: the disk is found through the organization, and the organization
  // through the team. A window that shows no team has to override the getter at its own level.
  TOrganization* org = GetOrganization();
  return org ? org->DataDisk() : nullptr;
}

TOrganization* TDataChildWindow::GetOrganization() {
  TTeam* team = GetTeam();
  return team ? team->Organization() : nullptr;
}

TDataContext TDataChildWindow::Context() {
  return {GetDataDisk(), GetOrganization(), GetTeam(), GetPlayer()};
}

void TDataChildWindow::GetWindowClass(TWindowClass& wc) {
  TMenuMDIChild::GetWindowClass(wc);
  wc.background = Brush(9);
  wc.icon = "REPORTICON01";
}

void TDataChildWindow::SetupWindow() {
  TMenuMDIChild::SetupWindow();
  // Needs the window and its children to exist, so it follows the base class's setup.
  FontChanged();
  // Placement 3 makes the window fill the client area of its parent.
  if (placement_ == 3) SizeToParent();
}

void TDataChildWindow::SizeToParent() {
  if (!Client()) return;
  TRect r = Client()->GetClientRect();
  SetWindowPos(0, 0, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOREDRAW);
}

void TDataChildWindow::FontChanged() {
  if (auto dc = GetDC()) {
    TFontSpec old = dc->SelectFont(font_);
    TTextMetrics tm = dc->GetTextMetrics();
    // The former font is put back before the device context is released. Without a context the old
    // character sizes stay in force.
    dc->SelectFont(old);
    charHeight_ = tm.height;
    charWidth_ = tm.aveCharWidth;
  }
  for (TWindow* child : Children()) child->SetFont(&font_, true);
}

void TDataChildWindow::WMFontChanged(TMessage& msg) {
  if (msg.wParam == 0) return;
  // wParam carries a pointer to the font. The value is copied, so the sender's object is not
  // needed after the message.
  font_ = *msg.WParamAs<const TFontSpec>();
  FontChanged();
}

void TDataChildWindow::WMMeasureItem(TMessage& msg) {
  // Has to agree with the row height in DrawEmptyRow, which is also charHeight_ + 2.
  if (auto* mis = msg.LParamAs<TMeasureItemStruct>()) mis->itemHeight = charHeight_ + 2;
}

void TDataChildWindow::WMMDIActivateData(TMessage& msg) {
  WMMDIActivate(msg);
  // A nonzero wParam means that this window becomes active. On deactivation the subject is cleared
  // only if lParam names no successor; otherwise the next window reports its own subject, and
  // clearing here could wipe it.
  if (msg.wParam) SendToFrame(wm_StatusSubject, 0, ToLParam(GetSubject()));
  else if (msg.lParam == 0) SendToFrame(wm_StatusSubject, 0, 0);
}

bool TDataChildWindow::UpdateMenuState(int command, std::string& text, int maxLength, int&,
                                       bool&) {
  // The context is gathered anew on each call, so the menu follows the current selection.
  return DataMenuState(command, Context(), text, static_cast<std::size_t>(maxLength));
}

int TDataChildWindow::TextWidth(const std::string& text) {
  auto dc = GetDC();
  if (!dc) return 0;
  TFontSpec old = dc->SelectFont(font_);
  int w = dc->GetTextExtent(text).cx;
  dc->SelectFont(old);
  return w;
}

int TDataChildWindow::LayoutHeaderAndList(TWindow* header, TWindow* list, int rowHeight,
                                          int headerExtra) {
  TRect r = GetClientRect();
  int h = r.Height();
  // The header absorbs the remainder of the height so that the list can show whole rows. With
  // charHeight_ 16, rowHeight 18, headerExtra 2 and h 300, the remainder is 12, the header gets 30
  // and the list 270, which is 15 rows. Below 2 * 16 + 2 = 34 the header takes everything.
  // rowHeight must not be 0.
  int headerHeight = h < 2 * charHeight_ + 2 ? h : charHeight_ + headerExtra + h % rowHeight;
  int listHeight = h - headerHeight;
  header->MoveWindow(0, 0, r.Width(), headerHeight);
  list->MoveWindow(0, headerHeight, r.Width(), listHeight);
  // Answers one less than the number of whole rows, 14 for a list of 270 with rows of 18, and at
  // least 1 even when the list has no height.
  return std::max(listHeight / rowHeight - 1, 1);
}

void TDataChildWindow::DrawEmptyRow(const TDrawItemStruct& dis, TColor focusBrush, TColor brush) {
  TRect r = dis.rcItem;
  // The height is set from the font and not taken from the item, so the row matches WMMeasureItem.
  r.bottom = r.top + charHeight_ + 2;
  bool focus = (dis.itemState & ODS_FOCUS) != 0;
  dis.dc->FillRect(r, focus ? focusBrush : brush);
  if (!focus) dis.dc->FrameRect(r, Brush(3));
}

void TDataChildWindow::PrepareList(TListBox* list, TColor background) {
  // The Qt widget may be absent, and then there is nothing to style.
  QListWidget* w = list ? list->listWidget() : nullptr;
  if (!w) return;
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = w->palette();
  // Base is the palette role that Qt uses for the background of item views, so the colour is split
  // into its parts and set there.
  palette.setColor(QPalette::Base, QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  w->setPalette(palette);
}

LRESULT TDataChildWindow::SendToFrame(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Sending waits for the frame's answer, so lParam may point to a local object. Without a frame
  // the answer is 0.
  return frame_ ? frame_->SendMessage(msg, wParam, lParam) : 0;
}

void TDataChildWindow::PostToFrame(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting returns at once and the frame handles the message later. An object passed in lParam
  // must still exist then, so a local one must not be posted.
  if (frame_) frame_->PostMessage(msg, wParam, lParam);
}

void TDataChildWindow::ShowPlayerReport(TPlayer* player) {
  if (!player) return;
  PlayerTeamMessage request;
  request.node = GetTeam();
  // A window without a team reports the player under its organization.
  if (!request.node) request.node = GetOrganization();
  request.player = player;
  // Must be sent and not posted, because request lives on this stack frame.
  SendToFrame(wm_PlayerReport, 0, ToLParam(&request));
}

void TDataChildWindow::FillOrganizationRequest(TDataDisk* disk, TOrganization* org,
                                               TInputRequest& request, std::string_view caption,
                                               bool excludeOwn, TCollection<TOrgNode>& names) {
  request = TInputRequest{};
  request.caption = std::string(caption);
  request.noun = "organization";
  request.fieldCount = 2;
  request.caretToEnd = false;
  // -1 stands for no entry of its own. With excludeOwn it becomes the position of org in the
  // disk's list, 2 for the third organization. Renaming asks for this; copying does not, so the
  // source counts like any other entry.
  std::int16_t own = -1;
  if (disk && disk->Organizations()) {
    int i = 0;
    for (TOrganization* o : *disk->Organizations()) {
      names.Insert(o);
      if (o == org && excludeOwn) own = static_cast<std::int16_t>(i);
      ++i;
    }
  }
  TInputField& name = request.fields[0];
  name.text = org ? org->NameString(0) : std::string();
  name.maxLength = 35;
  name.label = "&Name";
  name.fieldNoun = "name";
  name.required = true;
  name.ownIndex = own;
  // The request keeps a pointer to names, so the caller's collection must live until the dialog
  // has ended.
  name.nodeCollection = disk ? &names : nullptr;
  TInputField& initials = request.fields[1];
  initials.text = org ? org->AbbrevString(0) : std::string();
  initials.maxLength = 4;
  initials.label = "&Initials";
  initials.fieldNoun = "initials";
  initials.plural = true;
  initials.required = true;
  initials.ownIndex = own;
  initials.nodeCollection = disk ? &names : nullptr;
  initials.upperCase = true;
}

int TDataChildWindow::RunOrganizationRequest(TDataDisk* disk, TOrganization* org,
                                             TInputRequest& request, std::string_view caption,
                                             bool excludeOwn, std::uint16_t helpContext) {
  TCollection<TOrgNode> names(10, 10, false);
  FillOrganizationRequest(disk, org, request, caption, excludeOwn, names);
  auto dialog = TInputDialog::Make(this, nullptr, &request, helpContext);
  // A dialog that could not be made counts as cancelled, so callers need a single test against
  // IDOK.
  if (!dialog) return IDCANCEL;
  return dialog->Execute();
}

void TDataChildWindow::RenameOrganization() {
  TOrganization* org = GetOrganization();
  // A protected organization is refused before any dialog appears.
  if (!org || org->IsProtected()) return;
  TInputRequest request;
  if (RunOrganizationRequest(org->DataDisk(), org, request, "Rename Organization", true, 49301) !=
      IDOK)
    return;
  // The names are changed before the message goes out, so the frame finds the new ones when it
  // refreshes.
  org->SetNames(request.fields[0].text, std::nullopt, request.fields[1].text);
  SendToFrame(wm_DataChanged, dcRenamed, ToLParam(org));
}

TOrganization* TDataChildWindow::CopyOrganization() {
  TOrganization* org = GetOrganization();
  if (!org) return nullptr;
  TCopyOrganizationOptions options;
  TCollection<TOrgNode> names(10, 10, false);
  FillOrganizationRequest(org->DataDisk(), org, options.request, "Copy Organization", false, names);
  // The three parts start switched on, which also satisfies the dialog's chain of schedule, rules
  // and lineups.
  options.copySchedule = 1;
  options.copyRules = 1;
  options.copyLineups = 1;
  // With injury management and a schedule, the suggestion is status mode 2 and the segment that
  // follows the present one. Otherwise both start at 0. The user can change either in the dialog.
  if (org->UsesInjuryManagement() && org->Schedule()) {
    options.playerStatusMode = 2;
    options.newSeasonSegment = NextSeasonSegment(org->Schedule()->Settings().Segment());
  } else {
    options.playerStatusMode = 0;
    options.newSeasonSegment = 0;
  }
  TCopyOrganizationDialog dialog(this, &options);
  if (dialog.Execute() != IDOK) return nullptr;
  TOrganization* copy = nullptr;
  {
    // The inner block ends the wait cursor before the copy is named and announced.
    TWaitCursor wait;
    TOrgCopyOptions copyOptions;
    copyOptions.copySchedule = options.copySchedule != 0;
    copyOptions.copyRules = options.copyRules != 0;
    copyOptions.copyLineupsAndManagers = options.copyLineups != 0;
    copyOptions.playerStatus = options.playerStatusMode;
    copyOptions.newSeasonSegment = options.newSeasonSegment;
    copy = CopyFrom(*org, copyOptions);
  }
  // After a failed copy nothing is renamed and the frame gets no message.
  if (!copy) return nullptr;
  // The copy gets its names before dcAdded is sent, so the frame lists it under the right ones.
  copy->SetNames(options.request.fields[0].text, std::nullopt, options.request.fields[1].text);
  SendToFrame(wm_DataChanged, dcAdded, ToLParam(copy));
  return copy;
}

}  // namespace kt
