#pragma once
// The application base of the draft and league programs: it refuses to
// start while a program of any class of the program's exclusion list runs,
// says why, and brings that program's window forward.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/ini_settings.h"
#include "platform/qt/application.h"
#include "platform/qt/window_registry.h"

namespace kt {

class TGuardedApplication : public TApplication {
 public:
  TGuardedApplication(std::string_view title, int& argc, char** argv);
  // On the toolkit's application object that already exists (tests).
  explicit TGuardedApplication(std::string_view title);
  ~TGuardedApplication() override;

  // Stores the own class (31 characters) and title (127) when given; true
  // when no program of the exclusion list runs (its main window exists or
  // it has claimed its class), and then the own class is claimed for as
  // long as the application lives. The programs call it when
  // they make their main window and make none when it answers false.
  virtual bool CheckNotRunning(std::string_view ownClass, std::string_view title);
  // The program's exclusion list; nullopt: no check.
  virtual std::optional<TExcludeList> GetExcludeList() { return std::nullopt; }

  // For emInvalidMainWindow with a found window: the message under
  // title + " ERROR", then the found window is activated.
  void Error(int code) override;

  const std::string& Title() const { return title_; }
  const std::string& OwnClass() const { return ownClass_; }
  const std::optional<TFoundWindow>& FoundWindow() const { return found_; }

 private:
  std::string title_;
  std::string ownClass_;
  std::optional<TFoundWindow> found_;
  std::unique_ptr<TInstanceClaim> claim_;
};

}  // namespace kt
