/*
 * Lets the user narrow a choice from data disk to organization to a line of its standings, and
 * writes the result to the caller's selection when data is transferred out. Each box has a vector
 * of pointers in the same line order, and the Selected methods turn a box index into an object
 * through it. A change higher up refills or empties what lies below: the disk handler fills the
 * organizations, the organization handler the standings. The two teams of a game are held apart
 * from the list's selection, which can name only one.
 */
#include "framework/select_dialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "framework/colors.h"
#include "framework/install_data_disk_dialog.h"
#include "framework/selection.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/qt_dc.h"

namespace kt {
namespace {

constexpr int kDiskBox = 111;
constexpr int kOrgBox = 121;
constexpr int kStandingsBox = 300;
constexpr int kDiskGroup = 110;
constexpr int kOrgGroup = 120;
constexpr int kItemGroup = 130;
constexpr int kVisitingButton = 131;
constexpr int kItemText = 132;
constexpr int kHomeButton = 135;
constexpr int kHomeText = 136;
constexpr int kClearButton = 410;
constexpr int kInstallButton = 430;
constexpr int kHeadings[5] = {200, 210, 220, 230, 240};
constexpr std::size_t kTextMax = 127;
constexpr int kFigureGap = 3;  // pixels between the GB figures and the list's scroll bar

// The box layout, at any depth under `layout`, that holds `widget`.
QBoxLayout* LayoutHolding(QLayout* layout, QWidget* widget) {
  // Depth-first search: a layout that holds the widget directly ends it, and if that is not a box
  // layout the cast gives null. Items without a layout of their own return at once through this
  // null test.
  if (!layout) return nullptr;
  if (layout->indexOf(widget) >= 0) return qobject_cast<QBoxLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

const char* TemplateOf(std::uint8_t mode) {
  if (mode <= smOrganization) return "SELECTDATADISK";
  if (mode <= smTeam) return "SELECTTEAM";
  return "SELECTTEAMS";
}

void SetBackground(TWindow* control, TColor color) {
  QWidget* w = control ? control->Widget() : nullptr;
  if (!w) return;
  QPalette pal = w->palette();
  // Both roles are set because item views paint their background with Base, while plain widgets
  // use Window and fill it only with autoFillBackground on.
  pal.setColor(QPalette::Window, ToQColor(color));
  pal.setColor(QPalette::Base, ToQColor(color));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

std::string DataDiskCaption(std::string text, std::size_t max, const TOrganization* org) {
  TDataDisk* disk = org ? org->DataDisk() : nullptr;
  if (!disk) return text.substr(0, max);
  if (disk->Number() == 1900)
    if (std::size_t quote = text.find('\''); quote != std::string::npos) text.resize(quote);
  text += " (" + disk->DirName() + ")";
  // The cut comes last, so a long name can lose part of the suffix: with max 8, "Eagles" on a disk
  // in directory AB becomes "Eagles (".
  return text.substr(0, max);
}

std::unique_ptr<TSelectDialog> TSelectDialog::Make(TWindow* parent, const TDialogPlace& place,
                                                   std::uint8_t mode, TSelection* selection,
                                                   std::string_view helpFile) {
  if (!selection || mode > smTeams) return nullptr;
  return std::make_unique<TSelectDialog>(parent, place, mode, selection, helpFile);
}

TSelectDialog::TSelectDialog(TWindow* parent, const TDialogPlace& place, std::uint8_t mode,
                             TSelection* selection, std::string_view helpFile)
    : THelpDialog(parent, TemplateOf(mode), place, helpFile, static_cast<std::uint16_t>(49011 + mode)),
      mode_(mode),
      selection_(selection) {
  diskBox_ = Bind<TComboBox>(kDiskBox);
  orgBox_ = Bind<TComboBox>(kOrgBox);
  standingsBox_ = Bind<TListBox>(kStandingsBox);
  if (mode_ == smTeams) {
    sideButtons_[0] = Bind<TRadioButton>(kVisitingButton);
    sideButtons_[1] = Bind<TRadioButton>(kHomeButton);
  }
  for (TControl* c : std::initializer_list<TControl*>{diskBox_, orgBox_, standingsBox_, sideButtons_[0], sideButtons_[1]})
    if (c) c->DisableTransfer();
  OnNotify(kDiskBox, &TSelectDialog::IDDataDisk);
  OnNotify(kOrgBox, &TSelectDialog::IDOrganization);
  OnNotify(kStandingsBox, &TSelectDialog::IDStandings);
  OnCommand(kClearButton, &TSelectDialog::IDClear);
  OnCommand(kInstallButton, &TSelectDialog::IDInstallDataDisk);
  OnMessage(WM_DRAWITEM, &TSelectDialog::WMDrawItem);
  OnMessage(WM_MEASUREITEM, [](TMessage& m) {
    auto* mis = m.LParamAs<TMeasureItemStruct>();
    mis->itemHeight = std::max(mis->itemHeight, 18);
  });
}

TSelectDialog::~TSelectDialog() = default;

void TSelectDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  switch (mode_) {
    case smOrganization:
      SetCaption("Select Organization");
      SetDlgItemText(kDiskGroup, "Current Data Disk");
      SetDlgItemText(kOrgGroup, "Selected Organization");
      break;
    case smLeague:
      SetCaption("Select League");
      SetDlgItemText(kItemGroup, "Selected League");
      break;
    case smDivision:
      SetCaption("Select Division");
      SetDlgItemText(kItemGroup, "Selected Division");
      break;
    default: break;
  }
  // The list and the headings in the dialog's colours.
  SetBackground(standingsBox_, colorBlack);
  for (int id : kHeadings) SetBackground(GetDlgItem(id), colorLightGray);
  AlignHeadingsWithLines();
}

// The figures are drawn right-aligned at their headings' right ends: the
// headings end where the list's lines end, left of its scroll bar, which is
// always there so that the place does not move.
void TSelectDialog::AlignHeadingsWithLines() {
  QListWidget* list = standingsBox_->listWidget();
  TWindow* last = GetDlgItem(kHeadings[4]);
  if (!list || !last || !last->Widget() || !last->Widget()->parentWidget()) return;
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QBoxLayout* row = LayoutHolding(last->Widget()->parentWidget()->layout(), last->Widget());
  if (!row) return;
  const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
  QMargins m = row->contentsMargins();
  // The margins grow from their present values, so a second call would shift the headings again.
  // With a frame of 1 and a bar of 16, the left margin gains 1 and the right one 1 + 16 + 3 = 20.
  m.setLeft(m.left() + list->frameWidth());
  m.setRight(m.right() + list->frameWidth() + bar + kFigureGap);
  row->setContentsMargins(m);

}

void TSelectDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    InitialFill();
    return;
  }
  // Everything is rewritten, so nothing of an earlier choice survives: smDataDisk leaves item
  // null, and modes other than smTeams leave both teams null.
  selection_->dataDisk = SelectedDataDisk();
  selection_->item = nullptr;
  selection_->visitingTeam = nullptr;
  selection_->homeTeam = nullptr;
  if (mode_ == smOrganization) selection_->item = SelectedOrganization();
  else if (mode_ >= smLeague) selection_->item = SelectedItem();
  if (mode_ == smTeams) {
    selection_->visitingTeam = teams_[0];
    selection_->homeTeam = teams_[1];
  }
}

TDataDisk* TSelectDialog::SelectedDataDisk() const {
  int i = diskBox_->GetSelIndex();
  return i >= 0 && i < static_cast<int>(diskLines_.size()) ? diskLines_[i] : nullptr;
}

TOrganization* TSelectDialog::SelectedOrganization() const {
  int i = orgBox_->GetSelIndex();
  return i >= 0 && i < static_cast<int>(orgLines_.size()) ? orgLines_[i] : nullptr;
}

TOrgNode* TSelectDialog::SelectedItem() const {
  int i = standingsBox_->GetSelIndex();
  if (i < 0 || i >= static_cast<int>(standingsLines_.size()) || !standingsLines_[i]) return nullptr;
  TOrgNode* node = standingsLines_[i]->Item();
  if (!node) return nullptr;
  // In the league and division modes the line's node is asked for its league or division, so the
  // line need not be that node itself. The team modes accept team lines only and give nullptr for
  // the others.
  switch (mode_) {
    case smLeague: return node->League();
    case smDivision: return node->Division();
    case smTeam:
    case smTeams: return node->NodeType() == ntTeam ? node : nullptr;
    default: return nullptr;
  }
}

int TSelectDialog::ActiveSide() const {
  if (mode_ == smTeam) return 1;
  if (mode_ != smTeams) return -1;
  if (sideButtons_[0]->GetCheck() == BF_CHECKED) return 1;
  if (sideButtons_[1]->GetCheck() == BF_CHECKED) return 2;
  return -1;
}

void TSelectDialog::FillDataDisks() {
  diskBox_->ClearList();
  diskLines_.clear();
  TDataDiskList* disks = DataDisks();
  if (disks) {
    for (int i = 0; i < disks->Count(); ++i) {
      TDataDisk* disk = disks->At(i);
      std::string line = (disk->DirName() + "   " + disk->Title()).substr(0, kTextMax);
      // AddString reports where the line landed, which need not be the end, and the pointer goes
      // in at the same place: if the box holds A and C and B lands at 1, the vector becomes A, B,
      // C. Otherwise an index from the box would pick another disk.
      int at = diskBox_->AddString(line);
      if (at < 0) continue;
      diskLines_.insert(diskLines_.begin() + std::min<std::size_t>(at, diskLines_.size()), disk);
    }
  }
  if (!disks || disks->Count() == 0)
    MessageBox(
        "No Data Disks have been installed.\r\rAfter closing this message,\rPress the 'Install "
        "Data Disk' button.\r\rthen locate a Data Disk directory on your hard drive\ror on a "
        "floppy disk.",
        "Important !", mbOk | mbIconInformation);
}

void TSelectDialog::FillOrganizations() {
  orgBox_->ClearList();
  orgLines_.clear();
  // The disk is read from the box, so its line must be chosen before this call. Without a disk the
  // organizations stay empty.
  TDataDisk* disk = SelectedDataDisk();
  TOrganizationList* orgs = disk ? disk->Organizations() : nullptr;
  if (!orgs) return;
  for (TOrganization* org : *orgs) {
    int at = orgBox_->AddString(org->NameString(1, kTextMax));
    if (at < 0) continue;
    orgLines_.insert(orgLines_.begin() + std::min<std::size_t>(at, orgLines_.size()), org);
  }
}

void TSelectDialog::ClearStandings() {
  // The box's item data and standingsLines_ point at entries taken from standings_, so both are
  // emptied before the list is released.
  standingsBox_->ClearList();
  standingsLines_.clear();
  standings_.reset();
}

void TSelectDialog::FillStandings() {
  ClearStandings();
  TOrganization* org = SelectedOrganization();
  if (!org) return;
  standings_ = TStandingsList::Init(*org);
  if (!standings_) return;
  for (int i = 0; i < standings_->Count(); ++i) {
    const TStandingsEntry* entry = standings_->At(i);
    int at = standingsBox_->AddItemData(reinterpret_cast<std::intptr_t>(entry));
    if (at < 0) continue;
    standingsLines_.insert(standingsLines_.begin() + std::min<std::size_t>(at, standingsLines_.size()), entry);
  }
}

void TSelectDialog::DataDiskChanged() {
  FillOrganizations();
  // The old standings may be of an organization that is no longer listed. teams_ is left alone, so
  // the two teams of a game can come from different disks.
  ClearStandings();
  UpdateTexts();
}

void TSelectDialog::OrganizationChanged() {
  FillStandings();
  UpdateTexts();
}

void TSelectDialog::UpdateTexts() {
  auto caption = [](const TOrgNode* node, int style) {
    if (!node) return std::string();
    return DataDiskCaption(node->NameString(style, kTextMax), kTextMax, node->Organization());
  };
  if (mode_ >= smLeague && mode_ <= smTeam) {
    SetDlgItemText(kItemText, caption(SelectedItem(), 1));
  } else if (mode_ == smTeams) {
    SetDlgItemText(kItemText, caption(teams_[0], TTeam::tnCityAndNickname4));
    SetDlgItemText(kHomeText, caption(teams_[1], TTeam::tnCityAndNickname4));
  }
}

void TSelectDialog::UpdateSideButtons() {
  if (mode_ != smTeams) return;
  sideButtons_[0]->Uncheck();
  sideButtons_[1]->Uncheck();
  // The first empty side is checked, visiting before home. With both teams set neither is checked,
  // ActiveSide returns -1, and clicks in the list change no team until the user picks a side or
  // clears.
  if (!teams_[0]) sideButtons_[0]->Check();
  else if (!teams_[1]) sideButtons_[1]->Check();
}

int TSelectDialog::FindItemLine(const TOrgNode* node) const {
  if (!node) return -1;
  for (std::size_t i = 0; i < standingsLines_.size(); ++i) {
    const TOrgNode* line = standingsLines_[i] ? standingsLines_[i]->Item() : nullptr;
    if (line && node->Compare(*line) == 0) return static_cast<int>(i);
  }
  return -1;
}

void TSelectDialog::PostFocus(TWindow* control) {
  // The call waits in the event queue, so the focus moves after the current handler has finished.
  // The token is the call's context object: Qt drops the call if the token is destroyed first.
  QMetaObject::invokeMethod(
      control->LifetimeToken(), [control] { control->SetFocus(); }, Qt::QueuedConnection);
}

void TSelectDialog::InitialFill() {
  FillDataDisks();
  TWindow* focus = diskBox_;
  auto diskAt = std::find(diskLines_.begin(), diskLines_.end(), selection_->dataDisk);
  if (selection_->dataDisk && diskAt != diskLines_.end()) {
    diskBox_->SetSelIndex(static_cast<int>(diskAt - diskLines_.begin()));
    // The order matters: the disk's line must be chosen before DataDiskChanged fills the
    // organizations, and the organization's line before OrganizationChanged fills the standings
    // that FindItemLine searches. A miss ends the descent, and the focus goes to the deepest box
    // with a match, or else to the disk box.
    DataDiskChanged();
    TOrganization* org = selection_->Organization();
    auto orgAt = std::find(orgLines_.begin(), orgLines_.end(), org);
    if (org && orgAt != orgLines_.end()) {
      orgBox_->SetSelIndex(static_cast<int>(orgAt - orgLines_.begin()));
      OrganizationChanged();
      focus = orgBox_;
      if (int line = FindItemLine(selection_->item); line >= 0) {
        standingsBox_->SetSelIndex(line);
        focus = standingsBox_;
      }
    }
  }
  teams_[0] = selection_->visitingTeam;
  teams_[1] = selection_->homeTeam;
  // Needed again now that teams_ is set: the calls made by the handlers above still showed the
  // earlier teams.
  UpdateTexts();
  UpdateSideButtons();
  PostFocus(focus);
}

void TSelectDialog::StandingsChanged() {
  if (mode_ == smTeams) {
    int side = ActiveSide();
    // A line that is not a team gives nullptr and so empties the side. The cast holds because
    // SelectedItem returns only ntTeam nodes in this mode.
    if (side > 0) teams_[side - 1] = static_cast<TTeam*>(SelectedItem());
  }
  UpdateTexts();
}

void TSelectDialog::IDDataDisk(TMessage& msg) {
  if (msg.NotifyCode() == CBN_SELCHANGE) DataDiskChanged();
}

void TSelectDialog::IDOrganization(TMessage& msg) {
  if (msg.NotifyCode() == CBN_SELCHANGE) OrganizationChanged();
}

void TSelectDialog::IDStandings(TMessage& msg) {
  // Selecting a line assigns the team but leaves its side checked, so another line can replace it;
  // a double-click moves on. With visiting set and home empty, home becomes the checked side.
  if (msg.NotifyCode() == LBN_SELCHANGE) StandingsChanged();
  else if (msg.NotifyCode() == LBN_DBLCLK) UpdateSideButtons();
}

void TSelectDialog::IDClear(TMessage&) {
  teams_[0] = teams_[1] = nullptr;
  UpdateTexts();
  UpdateSideButtons();
}

void TSelectDialog::IDInstallDataDisk(TMessage&) {
  if (RunInstallDataDiskDialog(this, HelpFile()) != IDOK) return;
  // InitialFill refills these only if the selection's disk is in the list, so they are emptied
  // first; otherwise organizations of a disk no longer chosen could remain.
  orgBox_->ClearList();
  orgLines_.clear();
  ClearStandings();
  InitialFill();
  diskBox_->SetFocus();
}

bool TSelectDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  TWindow* missing = nullptr;
  // A missing choice keeps the dialog open and sends the focus to the box that needs one. The
  // questions further down can then rely on both teams being set.
  switch (mode_) {
    case smDataDisk:
      if (!SelectedDataDisk()) missing = diskBox_;
      break;
    case smOrganization:
      if (!SelectedOrganization()) missing = orgBox_;
      break;
    case smLeague:
    case smDivision:
    case smTeam:
      if (!SelectedItem()) missing = standingsBox_;
      break;
    default:
      if (!teams_[0] || !teams_[1]) missing = standingsBox_;
      break;
  }
  if (missing) {
    PostFocus(missing);
    return false;
  }
  if (mode_ != smTeams) return true;
  const bool same = teams_[0]->Compare(*teams_[1]) == 0;
  TOrganization* org = teams_[0]->Organization();
  TOrganization* otherOrg = teams_[1]->Organization();
  // False when either organization is null, so the later tests can use org once they have checked
  // sameOrg.
  const bool sameOrg = org && otherOrg && org->Compare(*otherOrg) == 0;
  auto ask = [](const std::string& text) {
    return MessageBox(text, "Warning !", mbYesNo | mbIconQuestion) == idYes;
  };
  // Each No keeps the dialog open and skips the remaining questions. Teams that are equal or from
  // different organizations are not asked about injuries or protection; two different teams of one
  // organization can bring up both of those questions in turn.
  if (same &&
      !ask("The visiting and home teams are the same.  \rStatistics for this game cannot be "
           "saved.\r\rDo you wish to continue?"))
    return false;
  if (!sameOrg &&
      !ask("The visiting and home teams are from different organizations.\rStatistics for this "
           "game cannot be saved.\r\rDo you wish to continue?"))
    return false;
  if (!same && sameOrg && org->UsesInjuryManagement() &&
      !ask("Medivor (QZA) is active for these teams.\rStatistics for this game cannot be "
           "saved.\rTo save statistics,\r    you MUST schedule the games in Pennwick.\r\rDo you "
           "wish to continue?"))
    return false;
  if (!same && sameOrg && org->IsProtected() &&
      !ask("Statistics from games in \r" + org->NameString(1, 64) +
           " cannot be saved.\r\rDo you wish to continue?"))
    return false;
  return true;
}

void TSelectDialog::MeasureColumns(TDC& dc) {
  tm_ = dc.GetTextMetrics();
  // From the left of the lines (the list's viewport).
  QListWidget* list = standingsBox_->listWidget();
  TWindow* name = GetDlgItem(kHeadings[0]);
  // Both edges are in screen coordinates, so their difference is a position within the list: a
  // heading ending at 640 over a viewport starting at 400 gives 240.
  int left = list ? list->viewport()->mapToGlobal(QPoint(0, 0)).x()
                  : name ? name->GetWindowRect().left : 0;
  for (int i = 0; i < 4; ++i) {
    TWindow* heading = GetDlgItem(kHeadings[i + 1]);
    columns_[i] = heading ? heading->GetWindowRect().right - left : 0;
  }
  columnsMeasured_ = true;
  // Shown with its boxes filled, the dialog may need to be wider than it was
  // made for its headings to keep their widths: it grows, and the lines are
  // measured again.
  QWidget* w = Widget();
  if (w && w->layout() && w->width() < w->layout()->minimumSize().width()) {
    // Queued, so that the resize happens outside the paint that led here, and dropped by Qt if the
    // widget is gone. Clearing columnsMeasured_ makes the repaint measure again; once the width
    // reaches the minimum, the test above fails and the cycle ends.
    QMetaObject::invokeMethod(w, [this, w] {
      w->resize(w->size().expandedTo(w->layout()->minimumSize()));
      columnsMeasured_ = false;
      if (QListWidget* l = standingsBox_->listWidget()) l->viewport()->update();
    }, Qt::QueuedConnection);
  }
}

void TSelectDialog::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis || !dis->dc) return;
  // Measured at the first draw, before a standings line needs columns_, and again whenever a
  // resize has cleared the flag.
  if (!columnsMeasured_) MeasureColumns(*dis->dc);
  if (static_cast<int>(msg.wParam) != kStandingsBox) {
    DefWndProc(msg);
    return;
  }
  DrawStandingsItem(*dis);
}

void TSelectDialog::DrawStandingsItem(const TDrawItemStruct& dis) {
  const auto* entry = reinterpret_cast<const TStandingsEntry*>(dis.itemData);
  if (!entry || !(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
  TDC& dc = *dis.dc;
  dc.SaveDC();
  const TRect& rc = dis.rcItem;
  // Centres the text vertically: in a row 18 high, text 14 high starts 2 below the top.
  const int offset = (rc.Height() - dc.GetTextMetrics().height) / 2;
  const int kind = StandingsEntryKind(*entry);
  const bool focused = (dis.itemState & ODS_FOCUS) != 0;
  // Focus decides the fill and text colours, selection only the yellow frame, so a selected line
  // without focus keeps the colour of its kind.
  if (focused) {
    dc.FillRect(rc, colorBlue);
    dc.SetBkColor(colorBlue);
    dc.SetTextColor(colorWhite);
  } else {
    dc.FillRect(rc, colorBlack);
    dc.SetBkColor(colorBlack);
    dc.SetTextColor(kind == ntLeague ? colorRed : kind == ntDivision ? colorMagenta : colorWhite);
  }
  if (dis.itemState & ODS_SELECTED) dc.FrameRect(rc, colorYellow);
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextAlign(taLeft | taTop);
  int indent = 0;
  std::string text;
  const int style = kind == ntTeam ? 1 : 0;
  StandingsEntryText(indent, text, kTextMax, style, *entry);
  // Leagues start 1 pixel in, divisions 11 and teams 21, which shows the nesting.
  const int x = rc.left + (kind == ntLeague ? 1 : kind == ntDivision ? 11 : 21);
  dc.TextOut(x, rc.top + offset, text);
  if (kind == ntTeam) {
    if (TTeam* team = StandingsEntryTeam(*entry)) {
      std::uint16_t wins = 0, losses = 0;
      team->WonLost(wins, losses);
      TStandingsFigures f = StandingsFigures(wins, losses, entry->GamesBehind());
      dc.SetTextAlign(taRight | taTop);
      const std::string* texts[] = {&f.wins, &f.losses, &f.pct, &f.gamesBehind};
      for (int i = 0; i < 4; ++i) dc.TextOut(rc.left + columns_[i], rc.top + offset, *texts[i]);
    }
  }
  dc.RestoreDC();
}

int RunSelectDialog(TWindow* parent, const TDialogPlace& place, std::uint8_t mode,
                    std::string_view helpFile, TSelection* selection) {
  std::unique_ptr<TSelectDialog> dialog = TSelectDialog::Make(parent, place, mode, selection, helpFile);
  // A refused Make reads as a cancel, so callers get no separate error.
  if (!dialog) return IDCANCEL;
  // Ownership passes to the application when there is one; otherwise the dialog runs here and is
  // destroyed on return.
  if (TApplication* app = TApplication::Current()) return app->ExecDialog(std::move(dialog));
  return dialog->Execute();
}

}  // namespace kt
