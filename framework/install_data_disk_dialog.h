#pragma once
// The Install Data Disk dialog: the user walks the directories, the dialog
// tells whether the chosen one is a data-disk source and whether that season
// is installed already, and installs it.
//
// The installation itself (reading YEAR.DAT, matching the registry, copying
// the player files, building the organizations) is the engine's; the dialog
// reaches it through TDataDiskInstaller, which the data-disk unit installs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/help_dialog.h"

namespace kt {

class TEdit;
class TListBox;
class TStatic;

// Status of the examined directory.
enum TInstallStatus : std::uint8_t { isNoDataDisk = 0, isInstalled = 1, isInstallable = 2 };

struct TSourceExamination {
  bool isDataDisk = false;
  std::uint8_t status = isNoDataDisk;
  std::string name;   // the disk's directory name (8 characters at most)
  std::string title;  // its title (55 characters at most)
  bool newDisk = false;  // no registry entry matched: the user names it
};

class TDataDiskInstaller {
 public:
  virtual ~TDataDiskInstaller() = default;
  // ExamineDataDiskPath: `sourceDir` ends in '/'.
  virtual TSourceExamination Examine(const std::string& sourceDir) = 0;
  // InstallDataDisk of the last examined source under `name` and `title`.
  virtual void Install(const std::string& sourceDir, const std::string& name,
                       const std::string& title) = 0;
};

// The installer the dialog uses (not owned); nullptr: none (every directory
// reads as no data disk).
void SetDataDiskInstaller(TDataDiskInstaller* installer);
TDataDiskInstaller* DataDiskInstaller();

inline constexpr std::uint16_t kInstallHelpContext = 49010;

class TInstallDataDiskDialog : public THelpDialog {
 public:
  TInstallDataDiskDialog(TWindow* parent, std::string_view helpFile);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

  // Lists the directories of `path` (made the dialog's current directory).
  void ShowDirectory(const std::string& path);
  // Examines `path` and shows the result; answers whether it is a source.
  bool ExamineDataDiskPath(const std::string& path);

  const std::string& CurrentDirectory() const { return current_; }
  std::uint8_t Status() const { return status_; }
  bool IsNewDisk() const { return newDisk_; }

 private:
  void IDDirectoryList(TMessage& msg);
  // The directory a list entry ("[..]", "[name]") stands for.
  std::string EntryPath(const std::string& entry) const;
  bool ValidName(std::string& name);
  void ShowStatusColor();

  TListBox* list_;
  TEdit* name_;
  TEdit* title_;
  TStatic* statusText_;
  std::string current_;
  std::string source_;
  bool isDataDisk_ = false;
  std::uint8_t status_ = isNoDataDisk;
  bool newDisk_ = false;
};

// Runs the dialog modally (IDOK when it installed or closed with OK).
int RunInstallDataDiskDialog(TWindow* parent, std::string_view helpFile);

}  // namespace kt
