#pragma once
// The application object and its message loop.
//
// Run: InitMainWindow (the program makes its main window), the main window is
// created and shown with the show command, then the event loop runs until the
// main window is closed. Keys pressed in the program's windows are offered to
// ProcessAppMsg before the focused window sees them: dialog navigation, the
// MDI keys (Ctrl+F4, Ctrl+F6) and the accelerator table, whose commands go to
// the main window as WM_COMMAND (notify code 1). The main window is
// registered under its class name while it exists (see window_registry.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QPointer>

#include "platform/draw_ext.h"
#include "platform/qt/accel_table.h"
#include "platform/qt/messages.h"

class QApplication;
class QObject;

namespace kt {

class TWindow;
class TDialog;
class TWindowRegistration;

// The status of an application that could not make its main window.
inline constexpr int emInvalidMainWindow = -5;

class TApplication {
 public:
  // Makes the toolkit's application object and installs the programs'
  // handlers for fatal errors and message boxes and the toolkit's printers
  // for measuring print fonts. Its end runs the program's exit steps
  // (platform/exit_steps.h) before the toolkit goes.
  TApplication(std::string_view name, int& argc, char** argv);
  // Runs on the toolkit's application object that already exists (tests);
  // the handlers are left as they are, the devices installed as above.
  explicit TApplication(std::string_view name);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  static TApplication* Current();

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = std::string(name); }
  int Status = 0;
  int nCmdShow = 1;  // SW_SHOWNORMAL

  virtual void InitApplication() {}
  virtual void InitInstance();
  // Makes the main window object (SetMainWindow); the base makes none.
  virtual void InitMainWindow() {}
  // Runs the program; answers the status (0, or the error that stopped it).
  int Run();
  // Reports a status that stopped the start.
  virtual void Error(int code);
  // Whether the program may end: the main window's CanClose.
  virtual bool CanClose();

  TWindow* MainWindow() const { return mainWindow_.get(); }
  void SetMainWindow(std::unique_ptr<TWindow> window);
  // Takes a top-level window off the application's lists (nullptr when not held).
  std::unique_ptr<TWindow> ReleaseWindow(TWindow* window);
  // Makes a window: adopted by its parent, or held by the application when it has none.
  // Answers the window, nullptr when it could not be made (it is freed then).
  TWindow* MakeWindow(std::unique_ptr<TWindow> window);
  // Runs a modal dialog and frees it; answers its result.
  int ExecDialog(std::unique_ptr<TDialog> dialog);

  // Keyboard. ProcessAppMsg answers true when the key was used up.
  virtual bool ProcessAppMsg(TMessage& msg);
  // True for navigation keys inside the keyboard-handler window (they then go to it).
  bool ProcessDlgMsg(TMessage& msg);
  bool ProcessMDIAccels(TMessage& msg);
  bool ProcessAccels(TMessage& msg);
  // The accelerator table (resource name); false when it is missing.
  bool LoadAccelerators(std::string_view name);
  void SetAccelerators(std::optional<TAccelTable> table) { accelerators_ = std::move(table); }
  const TAccelTable* Accelerators() const { return accelerators_ ? &*accelerators_ : nullptr; }
  // The window whose controls Tab and the arrow keys move between.
  void SetKBHandler(TWindow* window);
  TWindow* KBHandler() const;

  // Installs the toolkit's fatal-error and message-box handlers.
  static void InstallQtHandlers();
  // Drops the toolkit's two notes that tell a user nothing (the offscreen
  // platform's "propagateSizeHints" and the made-up XDG_RUNTIME_DIR); every
  // other message goes on to the handler installed before. Made by the
  // programs' constructor before the toolkit starts.
  static void InstallToolkitNoiseFilter();

 private:
  void InstallKeyFilter();

  std::string name_;
  TDeviceProvider* previousDevices_ = nullptr;  // put back at the end
  std::unique_ptr<QApplication> ownApp_;
  std::thread fontLoad_;  // the font database loading at start-up
  std::unique_ptr<TWindow> mainWindow_;
  std::vector<std::unique_ptr<TWindow>> topLevels_;
  std::optional<TAccelTable> accelerators_;
  std::unique_ptr<QObject> keyFilter_;
  std::unique_ptr<TWindowRegistration> registration_;
  TWindow* kbHandler_ = nullptr;
  QPointer<QObject> kbHandlerToken_;
};

// Test hook of the programs' mains: with KT_QUIT_AFTER_MS set, the event
// loop is left that many ms after it starts (0: once the main window is up);
// with KT_UP_FD also set, one byte is written to that descriptor just before
// (for timing start-up).
void InstallQuitAfterHook();

}  // namespace kt
