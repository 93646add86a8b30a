/*
 * Routes fatal errors through one replaceable process-wide handler, with RunError building its
 * message and passing it on to Fatal.
 */
#include "platform/fatal.h"

namespace kt {
namespace {

void ThrowingHandler(int code, const std::string& message, const std::string&) {
  throw FatalError(code, message);
}

FatalHandler g_handler = &ThrowingHandler;

}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler old = g_handler;
  g_handler = handler ? handler : &ThrowingHandler;
  return old;
}

void Fatal(int code, const std::string& message, const std::string& caption) {
  g_handler(code, message, caption);
  // Reached when the handler returns; it keeps the noreturn promise, so callers need no code after
  // the call.
  throw FatalError(code, message);
}

void RunError(int code, std::string_view where) {
  std::string message = "Runtime error " + std::to_string(code);
  if (!where.empty()) {
    message += " at ";
    message += where;
  }
  Fatal(code, message, "Error");
}

}  // namespace kt
