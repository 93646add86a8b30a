#pragma once
// The one way out for broken invariants and fatal file errors.
//
// In the programs the handler shows the message and ends the process with the
// code. The default handler (tests, tools) throws FatalError naming the code.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kt {

class FatalError : public std::runtime_error {
 public:
  FatalError(int code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Shows `message` under `caption` (when not empty) and ends with `code`.
// A handler must not return; if it does, FatalError is thrown.
using FatalHandler = void (*)(int code, const std::string& message,
                              const std::string& caption);

// Installs `handler`; nullptr restores the throwing default. Returns the old one.
FatalHandler SetFatalHandler(FatalHandler handler);

// Ends the program with `code` after showing `message` in a box under `caption`;
// with an empty caption nothing is shown (the caller has shown its own report).
[[noreturn]] void Fatal(int code, const std::string& message,
                        const std::string& caption = {});

// A run-time error: a broken invariant, with its code
// (211 abstract method, 250..255 stream type mismatch, ...).
[[noreturn]] void RunError(int code, std::string_view where = {});

}  // namespace kt
