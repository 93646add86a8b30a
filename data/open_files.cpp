#include "data/open_files.h"

#include <map>

#include "platform/exit_steps.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kt {
namespace {

struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return NameLessNoCase(a, b);
  }
};

// Name as first registered -> use count.
using TOpenFileList = std::map<std::string, int, NameLess>;

// Never destroyed: owners that close their files at exit (the data disks are
// freed by an exit step) still find it.
TOpenFileList& Registry() {
  static TOpenFileList* registry = new TOpenFileList;
  return *registry;
}

std::string FileErrorText(const char* fileName, std::uint16_t code) {
  std::string text = "File Error : ";
  if (fileName) {
    text += '"';
    text += fileName;
    text += "\"\rErrCode=";
    text += std::to_string(code);
  } else {
    text += "Files are left Open.";
  }
  for (const auto& [name, count] : Registry()) {
    text += "\r ";
    text += name.empty() ? "<Unknown>" : name;
    text += "(" + std::to_string(count) + ")";
    if (text.size() >= kMaxFileErrorText) break;
  }
  if (text.size() > kMaxFileErrorText) text.resize(kMaxFileErrorText);
  return text;
}

}  // namespace

void NoteFileOpened(std::string_view fileName) { ++Registry()[std::string(fileName)]; }

void NoteFileClosed(std::string_view fileName) {
  TOpenFileList& registry = Registry();
  auto it = registry.find(std::string(fileName));
  if (it == registry.end()) return;
  if (--it->second <= 0) registry.erase(it);
}

void ReportFileError(const char* fileName, std::uint16_t code) {
  std::string text = FileErrorText(fileName, code);
  MessageBox(text, "System Error !", mbOk | mbIconExclamation | mbTaskModal);
  if (!fileName) return;
  // The box has listed them: the exit check does not list them again.
  Registry().clear();
  // The fatal hook only ends the program.
  Fatal(code, text);
}

void ReportFileError(const std::string& fileName, std::uint16_t code) {
  ReportFileError(fileName.c_str(), code);
  Fatal(code, {});  // not reached
}

void FileErrorsExitCheck() {
  if (!Registry().empty()) ReportFileError(nullptr, 0);
  Registry().clear();
}

void FileErrorsUnitInit() {
  Registry();
  // After the steps that free the data disks, whatever order the units start in.
  AddExitStep(ExitStage::check, &FileErrorsExitCheck);
}

}  // namespace kt
