#pragma once
// The registry of files a program holds open, and the fatal file-error
// report that lists them. One registry per program; names compare without
// regard to case and are counted, so nested opens of one file need as many
// closes.

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

inline constexpr std::size_t kMaxFileErrorText = 2047;

// Call right after opening and right after closing, with the same name.
void NoteFileOpened(std::string_view fileName);
// A name that is not registered changes nothing.
void NoteFileClosed(std::string_view fileName);

// Shows "File Error : " with the quoted name and "ErrCode=<code>", then every
// registered file with its use count, in a box captioned "System Error !",
// and ends the program with `code` (kt::Fatal). With a null name it shows
// "Files are left Open." and the list, and returns.
void ReportFileError(const char* fileName, std::uint16_t code);
[[noreturn]] void ReportFileError(const std::string& fileName, std::uint16_t code);

// Exit step: reports files still registered (without changing the exit
// code) and empties the registry. A fatal file error, which lists them, empties
// it too, so that they are reported once.
void FileErrorsExitCheck();
// Start-up: makes the registry and adds FileErrorsExitCheck as an exit check
// (platform/exit_steps.h), after the steps that free the data disks.
void FileErrorsUnitInit();

}  // namespace kt
