/*
 * Connects the data-disk engine to the interface that the install dialog calls. An examination
 * builds a new engine and copies its findings out; a later installation reuses that engine and
 * shows its error or note.
 */
#include "framework/data_disk_installer.h"

#include <memory>

#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "framework/install_data_disk_dialog.h"
#include "platform/message_box.h"

namespace kt {
namespace {

// Each examination starts from the registry as KT_BB.INI holds it now; the
// installation uses the engine of the last examination.
class TEngineInstaller : public TDataDiskInstaller {
 public:
  TSourceExamination Examine(const std::string& sourceDir) override {
    engine_ = std::make_unique<TDiskInstaller>(kIniFileName);
    const TDataDiskSource& found = engine_->Examine(sourceDir);
    TSourceExamination out;
    out.isDataDisk = found.IsDataDisk();
    out.status = static_cast<std::uint8_t>(found.status);
    out.name = found.name;
    out.title = found.title;
    out.newDisk = found.newDisk;
    return out;
  }

  void Install(const std::string& sourceDir, const std::string& name,
               const std::string& title) override {
    // Examines first when there is no engine yet or it holds another source. Paths compare as
    // exact text, so another spelling of the same directory also causes a new examination.
    if (!engine_ || engine_->Source().sourceDir != sourceDir) Examine(sourceDir);
    TInstallResult result = engine_->Install(name, title);
    if (!result.ok)
      MessageBox(result.error, "ERROR!", mbOk | mbIconStop);
    else if (!result.note.empty())
      MessageBox(result.note, "Install Data Disk", mbOk | mbIconInformation);
  }

 private:
  std::unique_ptr<TDiskInstaller> engine_;
};

}  // namespace

void UseDataDiskInstaller() {
  // Static, because SetDataDiskInstaller keeps only the pointer and the dialog uses it later.
  static TEngineInstaller installer;
  SetDataDiskInstaller(&installer);
}

}  // namespace kt
