/*
 * Keeps a program from starting beside an excluded one. CheckNotRunning either takes a claim or
 * records the window it found; when the start then fails for lack of a main window, Error uses
 * that record to explain why.
 */
#include "framework/guarded_application.h"

#include "platform/files.h"
#include "platform/message_box.h"

namespace kt {
namespace {
constexpr std::size_t kTitleMax = 127;
constexpr std::size_t kClassMax = 31;
}  // namespace

TGuardedApplication::TGuardedApplication(std::string_view title, int& argc, char** argv)
    : TApplication(title, argc, argv), title_(title.substr(0, kTitleMax)) {}

TGuardedApplication::TGuardedApplication(std::string_view title)
    : TApplication(title), title_(title.substr(0, kTitleMax)) {}

TGuardedApplication::~TGuardedApplication() = default;

bool TGuardedApplication::CheckNotRunning(std::string_view ownClass, std::string_view title) {
  if (!ownClass.empty()) ownClass_ = std::string(ownClass.substr(0, kClassMax));
  if (!title.empty()) title_ = std::string(title.substr(0, kTitleMax));
  // A repeated check starts afresh: the old claim is given up before a new one is sought.
  found_.reset();
  claim_.reset();
  std::optional<TExcludeList> list = GetExcludeList();
  // Without a list no claim is taken either.
  if (!list) return true;
  // The claim comes with the check, so that of programs started together one runs.
  TInstanceCheck check = ClaimUnlessRunning(ownClass_, title_, *list);
  claim_ = std::move(check.claim);
  found_ = std::move(check.found);
  return !found_;
}

void TGuardedApplication::Error(int code) {
  if (code != emInvalidMainWindow || !found_) {
    TApplication::Error(code);
    return;
  }
  // The same class, compared without regard to case, means a second copy of this program.
  std::string text = SameNameNoCase(found_->className, ownClass_)
                         ? "This application is already running!"
                         : "This application cannot be run while " + found_->title + " is running!";
  MessageBox(text, title_ + " ERROR", mbOk);
  found_->Activate();
}

}  // namespace kt
