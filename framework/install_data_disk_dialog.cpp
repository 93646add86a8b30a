/*
 * Lets the user browse directories and install a data disk from one of them. Selecting an entry
 * examines that directory, and a double click enters it unless it is a data disk.
 * ExamineDataDiskPath records the outcome in shared fields: CanClose decides by them whether the
 * dialog may close, and TransferData then installs from the recorded source. The work itself goes
 * through the registered TDataDiskInstaller; without one, no directory counts as a data disk.
 */
#include "framework/install_data_disk_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <QPalette>
#include <QWidget>

#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "framework/colors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/wait_cursor.h"

namespace kt {
namespace {

constexpr int kNameBox = 110;
constexpr int kTitleBox = 120;
constexpr int kPathText = 210;
constexpr int kStatusText = 220;
constexpr int kDirectoryList = 310;

// Setter and getter share this one slot, created on first use. It does not own the installer,
// which must live as long as dialogs may use it.
TDataDiskInstaller*& Installer() {
  static TDataDiskInstaller* installer = nullptr;
  return installer;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

void SetDataDiskInstaller(TDataDiskInstaller* installer) { Installer() = installer; }
TDataDiskInstaller* DataDiskInstaller() { return Installer(); }

TInstallDataDiskDialog::TInstallDataDiskDialog(TWindow* parent, std::string_view helpFile)
    : THelpDialog(parent, "LOADNEWDD", dpCentre, 0, dpCentre, 0, helpFile, kInstallHelpContext),
      current_("/") {
  list_ = Bind<TListBox>(kDirectoryList);
  name_ = Bind<TEdit>(kNameBox, 8);
  title_ = Bind<TEdit>(kTitleBox, 55);
  statusText_ = Bind<TStatic>(kStatusText);
  OnNotify(kDirectoryList, &TInstallDataDiskDialog::IDDirectoryList);
}

void TInstallDataDiskDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  if (list_->Widget()) {
    TListBox* list = list_;
    // The focus change is queued, so it runs from the event loop after the present call has
    // returned. Qt drops it if the context object is destroyed first.
    QMetaObject::invokeMethod(LifetimeToken(), [list] { list->SetFocus(); }, Qt::QueuedConnection);
  }
}

void TInstallDataDiskDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    ShowDirectory("/");
    ExamineDataDiskPath("/");
    return;
  }
  // An already installed disk also gets past CanClose, so the status is tested again here and
  // nothing is installed for it.
  if (status_ == isInstallable && Installer()) {
    TWaitCursor wait;
    std::string name = NormalizeDiskName(name_->GetText()).substr(0, 8);
    Installer()->Install(source_, name, title_->GetText().substr(0, 55));
  }
}

// Turns a list entry into a full path ending in a slash. From "/mnt/cd/", "[GAMES]" gives
// "/mnt/cd/GAMES/" and "[..]" gives "/mnt/".
std::string TInstallDataDiskDialog::EntryPath(const std::string& entry) const {
  std::string name = entry;
  // Only the outer pair is removed, so a directory whose own name has brackets keeps them.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  std::filesystem::path p = std::filesystem::path(current_) / name;
  return WithSlash(p.lexically_normal().string());
}

void TInstallDataDiskDialog::ShowDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(path, ec).lexically_normal();
  // Leaves the list and current_ as they were when the path is not a directory.
  if (!std::filesystem::is_directory(dir, ec)) return;
  current_ = WithSlash(dir.string());
  std::vector<std::string> names;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // Has its own error code, so an entry whose type cannot be read is left out without ending the
    // loop, which stops on `ec`.
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return NameLessNoCase(a, b);
  });
  list_->ClearList();
  // The root has no parent to go up to.
  if (dir != dir.root_path()) list_->AddString("[..]");
  for (const auto& n : names) list_->AddString("[" + n + "]");
  // Drops the closing slash for display, except for the root, which would become empty.
  std::string shown = current_.size() > 1 ? current_.substr(0, current_.size() - 1) : current_;
  SetDlgItemText(kPathText, shown);
}

bool TInstallDataDiskDialog::ExamineDataDiskPath(const std::string& path) {
  std::error_code ec;
  std::string full = WithSlash(std::filesystem::absolute(path, ec).lexically_normal().string());
  TSourceExamination result;
  {
    TWaitCursor wait;
    if (Installer()) result = Installer()->Examine(full);
  }
  isDataDisk_ = result.isDataDisk;
  // For anything but a data disk the status, newDisk_ and source_ are reset, so nothing from an
  // earlier selection can be installed.
  status_ = result.isDataDisk ? result.status : std::uint8_t{isNoDataDisk};
  newDisk_ = result.isDataDisk && result.newDisk;
  source_ = result.isDataDisk ? full : std::string();
  name_->SetText(result.name.substr(0, 8));
  title_->SetText(result.title.substr(0, 55));
  // Name and title can be edited only for a new disk; otherwise they just show what was found.
  name_->EnableWindow(newDisk_);
  title_->EnableWindow(newDisk_);
  static const char* const kStatusTexts[] = {" No Data Disk", " Installed", " Installable"};
  // The status indexes this table and the colours in ShowStatusColor alike, so both must keep the
  // same order. Values above 2 use the last entry.
  statusText_->SetText(kStatusTexts[std::min<int>(status_, 2)]);
  ShowStatusColor();
  return result.isDataDisk;
}

void TInstallDataDiskDialog::ShowStatusColor() {
  QWidget* w = statusText_->Widget();
  if (!w) return;
  const TColor colors[] = {colorRed, colorYellow, colorGreen};
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(colors[std::min<int>(status_, 2)]));
  w->setPalette(pal);
  // Without this, Qt does not fill a child widget's background with its Window colour.
  w->setAutoFillBackground(true);
}

void TInstallDataDiskDialog::IDDirectoryList(TMessage& msg) {
  std::string entry = list_->GetSelString();
  if (entry.empty()) return;
  std::string path = EntryPath(entry);
  if (msg.NotifyCode() == LBN_SELCHANGE) {
    ExamineDataDiskPath(path);
    SetDlgItemText(kPathText, path.size() > 1 ? path.substr(0, path.size() - 1) : path);
  } else if (msg.NotifyCode() == LBN_DBLCLK && !isDataDisk_) {
    ShowDirectory(path);
  }
}

// Normalizes `name` in place even when the check fails, so the message shows the form that was
// tested.
bool TInstallDataDiskDialog::ValidName(std::string& name) {
  name = NormalizeDiskName(name);
  const TDiskNameCheck check = CheckDiskName(name);
  if (check == TDiskNameCheck::kValid) return true;
  MessageBox(DiskNameErrorText(name, check), kDiskNameErrorCaption, mbOk | mbIconStop);
  return false;
}

bool TInstallDataDiskDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  if (newDisk_) {
    std::string name = name_->GetText();
    if (!ValidName(name)) {
      name_->SetFocus();
      return false;
    }
    // Shows the normalized name, which TransferData later reads back from the control.
    name_->SetText(name);
  }
  switch (status_) {
    case isNoDataDisk:
      MessageBox("A valid Data Disk has not been selected !", "Error", mbOk | mbIconStop);
      return false;
    case isInstalled:
      MessageBox("This data disk has already been installed !", "Warning", mbOk | mbIconInformation);
      // Closes after the notice.
      return true;
    default: return true;
  }
}

int RunInstallDataDiskDialog(TWindow* parent, std::string_view helpFile) {
  TInstallDataDiskDialog dialog(parent, helpFile);
  return dialog.Execute();
}

}  // namespace kt
