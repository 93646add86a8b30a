#include "data/open_files.h"

#include <cstdlib>
#include <map>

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

// Never destroyed: owners that close their files in exit handlers (the data
// disks are freed at exit) still find it.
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
  // The box has been shown: the fatal hook only ends the program.
  if (fileName) Fatal(code, text);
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
  static bool installed = false;
  Registry();  // made before the exit step is registered, so it outlives it
  if (!installed) {
    installed = true;
    std::atexit(&FileErrorsExitCheck);
  }
}

}  // namespace kt
