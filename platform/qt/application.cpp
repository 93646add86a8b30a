/*
 * Runs a Windows-style application object on top of Qt: it sets up the toolkit, owns the main and
 * top-level windows, runs the event loop and turns key presses into commands. A key press reaches
 * the event filter first, which passes it as WM_KEYDOWN to ProcessAppMsg; a true answer there
 * swallows the key, a false one lets the focused widget have it. Run creates the main window,
 * loops until quit and then frees the windows, while the destructor undoes the setup in a fixed
 * order.
 */
#include "platform/qt/application.h"

#include <unistd.h>

#include <cstdlib>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "platform/exit_steps.h"
#include "platform/fatal.h"
#include "platform/message_box.h"
#include "platform/qt/dialog.h"
#include "platform/qt/icon_resource.h"
#include "platform/qt/mdi_client.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/menu.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/window.h"
#include "platform/qt/window_registry.h"
#include "platform/qt/window_widget.h"

namespace kt {
namespace {

TApplication* g_current = nullptr;
QtMessageHandler g_nextHandler = nullptr;

bool IsToolkitNoise(const QString& text) {
  return text == QLatin1String("This plugin does not support propagateSizeHints()") ||
         text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "));
}

void FilterToolkitNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && IsToolkitNoise(text)) return;
  if (g_nextHandler) g_nextHandler(type, context, text);
}

// The font database's load (TApplication::fontLoad_) while it may run.
std::thread* g_fontLoad = nullptr;

// A fatal error ends the program by exit(): the load must not run on into
// the toolkit's teardown.
[[noreturn]] void FatalAfterFontLoad(int code, const std::string& message, const std::string& caption) {
  if (g_fontLoad && g_fontLoad->joinable()) g_fontLoad->join();
  QtFatalHandler(code, message, caption);
}

// Sees the events of the whole application before their receivers do. It records the modifier
// state from keys and mouse buttons, which the accelerator code reads back through GetKeyState.
class TKeyFilter : public QObject {
 public:
  explicit TKeyFilter(TApplication* app) : app_(app) {}

  bool eventFilter(QObject* obj, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        detail::NoteModifiers(static_cast<QInputEvent*>(ev)->modifiers());
        return false;
      case QEvent::KeyPress:
        break;
      default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(ev);
    detail::NoteModifiers(key->modifiers());
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget) return false;
    // Only the first delivery: a key passed on to the parents comes by again.
    if (ev == lastEvent_ && key->timestamp() == lastTime_ && lastReceiver_ &&
        widget != lastReceiver_ && widget->isAncestorOf(lastReceiver_))
      return false;
    lastEvent_ = ev;
    lastTime_ = key->timestamp();
    // The receiver stays the innermost widget while the key climbs, so each further ancestor is
    // recognised as well. Being a QPointer, it turns null when that widget is destroyed.
    lastReceiver_ = widget;
    // A modal dialog runs its own keys, and boxes and menus are not our windows.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (!TWindow::FromWidget(widget)) return false;
    int vk = detail::VirtualKey(key);
    if (vk == 0) return false;
    TMessage msg{WM_KEYDOWN, static_cast<WPARAM>(vk), 1};
    return app_->ProcessAppMsg(msg);
  }

 private:
  TApplication* app_;
  const QEvent* lastEvent_ = nullptr;
  quint64 lastTime_ = 0;
  QPointer<QWidget> lastReceiver_;
};

}  // namespace

TApplication::TApplication(std::string_view name, int& argc, char** argv) : name_(name) {
  // Comes before the QApplication is made, so that messages from its construction are filtered
  // too.
  InstallToolkitNoiseFilter();
  if (!QApplication::instance()) ownApp_ = std::make_unique<QApplication>(argc, argv);
  // The font database takes a while to load; the start goes on meanwhile
  // (the font database locks itself while it loads).
  if (ownApp_) {
    fontLoad_ = std::thread([] { QFontDatabase::families(); });
    g_fontLoad = &fontLoad_;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(IconResource(kProgramIcon));
  InstallQtHandlers();
  previousDevices_ = InstallQtPrinters();
  InstallKeyFilter();
  g_current = this;
}

// For use inside a QApplication that already exists: InstallKeyFilter dereferences the instance.
// Fatal error and message box handlers are left as they are, and no font load is started.
TApplication::TApplication(std::string_view name) : name_(name) {
  QApplication::setQuitOnLastWindowClosed(false);
  previousDevices_ = InstallQtPrinters();
  InstallKeyFilter();
  g_current = this;
}

TApplication::~TApplication() {
  // The load must end before ownApp_ goes, and destroying a thread that is still joinable would
  // terminate the program.
  if (fontLoad_.joinable()) fontLoad_.join();
  if (g_fontLoad == &fontLoad_) g_fontLoad = nullptr;
  // The registration was made with a plain pointer to the main window, so it goes before the
  // window does.
  registration_.reset();
  topLevels_.clear();
  mainWindow_.reset();
  // Windows shut down during the loop are freed before the toolkit goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  if (keyFilter_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(keyFilter_.get());
  keyFilter_.reset();
  if (g_current == this) g_current = nullptr;
  // The program's exit steps, while its boxes can still be shown.
  if (ownApp_) RunExitSteps();
  SetDevices(previousDevices_);
  ownApp_.reset();
}

TApplication* TApplication::Current() { return g_current; }

void TApplication::InstallKeyFilter() {
  keyFilter_ = std::make_unique<TKeyFilter>(this);
  QCoreApplication::instance()->installEventFilter(keyFilter_.get());
}

void TApplication::InstallToolkitNoiseFilter() {
  QtMessageHandler previous = qInstallMessageHandler(&FilterToolkitNoise);
  // On a second installation the previous handler is the filter itself; storing it would make the
  // filter call itself without end.
  if (previous != &FilterToolkitNoise) g_nextHandler = previous;
}

void TApplication::InstallQtHandlers() {
  SetFatalHandler(&FatalAfterFontLoad);
  SetMessageBoxHandler(&TQtMessageBox::Show);
}

// Failure is reported through Status: Run sees it non-zero, skips the event loop and shows the
// error box instead.
void TApplication::InitInstance() {
  InitMainWindow();
  if (!mainWindow_ || !mainWindow_->Create()) {
    mainWindow_.reset();
    Status = emInvalidMainWindow;
    return;
  }
  registration_ = std::make_unique<TWindowRegistration>(mainWindow_.get(), mainWindow_->GetClassName());
  mainWindow_->Show(nCmdShow);
}

int TApplication::Run() {
  if (Status == 0) InitApplication();
  if (Status == 0) InitInstance();
  if (Status == 0) {
    QApplication::exec();
  } else {
    Error(Status);
  }
  // Same order as in the destructor, which then finds these members already empty. The result is
  // Status; the value returned by exec() is not used.
  registration_.reset();
  topLevels_.clear();
  mainWindow_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  return Status;
}

void TApplication::Error(int code) {
  MessageBox("Error code = " + std::to_string(code), "Application Error", mbOk | mbIconStop);
}

bool TApplication::CanClose() { return !mainWindow_ || mainWindow_->CanClose(); }

void TApplication::SetMainWindow(std::unique_ptr<TWindow> window) { mainWindow_ = std::move(window); }

// Hands ownership back to the caller, or null when the window is neither the main window nor a
// top-level one. Dropping the result destroys the window.
std::unique_ptr<TWindow> TApplication::ReleaseWindow(TWindow* window) {
  if (mainWindow_.get() == window) {
    registration_.reset();
    return std::move(mainWindow_);
  }
  for (auto it = topLevels_.begin(); it != topLevels_.end(); ++it) {
    if (it->get() == window) {
      // Moved out before the erase, which would otherwise destroy the window.
      auto out = std::move(*it);
      topLevels_.erase(it);
      return out;
    }
  }
  return nullptr;
}

// Takes ownership and returns a plain pointer for use only. A window with a parent is handed to
// that parent; any other is kept in topLevels_, and if its Create fails it is released and
// destroyed at once.
TWindow* TApplication::MakeWindow(std::unique_ptr<TWindow> window) {
  if (!window) return nullptr;
  if (TWindow* parent = window->Parent()) return parent->AdoptChild(std::move(window));
  TWindow* raw = window.get();
  topLevels_.push_back(std::move(window));
  if (!raw->Create()) {
    ReleaseWindow(raw);
    return nullptr;
  }
  return raw;
}

int TApplication::ExecDialog(std::unique_ptr<TDialog> dialog) {
  if (!dialog) return IDCANCEL;
  return dialog->Execute();
}

void TApplication::SetKBHandler(TWindow* window) {
  // The token is kept beside the pointer so that KBHandler can answer null once the token no
  // longer holds, without touching the window.
  kbHandler_ = window;
  kbHandlerToken_ = window ? window->LifetimeToken() : nullptr;
}

TWindow* TApplication::KBHandler() const { return kbHandlerToken_ ? kbHandler_ : nullptr; }

// The order decides who wins: with the focus inside the keyboard handler, Tab goes to the control
// even if the accelerator table has an entry for it. Likewise Ctrl+F4 and Ctrl+F6 in an MDI frame
// never reach the table.
bool TApplication::ProcessAppMsg(TMessage& msg) {
  if (ProcessDlgMsg(msg)) return false;  // the focused control navigates
  if (ProcessMDIAccels(msg)) return true;
  return ProcessAccels(msg);
}

bool TApplication::ProcessDlgMsg(TMessage& msg) {
  TWindow* handler = KBHandler();
  if (!handler || !handler->Widget()) return false;
  QWidget* focus = QApplication::focusWidget();
  // isAncestorOf is false for the widget itself, so the focus must be on a control inside the
  // handler's window. Modifiers are not looked at: Ctrl+Left counts as navigation too.
  if (!focus || !handler->Widget()->isAncestorOf(focus)) return false;
  switch (static_cast<int>(msg.wParam)) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
      return true;
    default:
      return false;
  }
}

bool TApplication::ProcessMDIAccels(TMessage& msg) {
  auto* frame = dynamic_cast<TMDIFrame*>(mainWindow_.get());
  // A negative key state means that the key is down.
  if (!frame || !frame->GetClientWindow() || !(GetKeyState(VK_CONTROL) < 0)) return false;
  TMDIClient* client = frame->GetClientWindow();
  int vk = static_cast<int>(msg.wParam);
  if (vk == VK_F4) {
    // Without an active child nothing is closed, but the key is still used up.
    if (TWindow* child = client->ActiveChild()) child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return true;
  }
  if (vk == VK_F6) {
    if (GetKeyState(VK_SHIFT) < 0) client->Area()->activatePreviousSubWindow();
    else client->Area()->activateNextSubWindow();
    return true;
  }
  return false;
}

bool TApplication::ProcessAccels(TMessage& msg) {
  TWindow* main = mainWindow_.get();
  if (!accelerators_ || !main || main->IsShuttingDown() || !main->IsWindowEnabled()) return false;
  int command = accelerators_->Translate(static_cast<int>(msg.wParam), GetKeyState(VK_SHIFT) < 0,
                                         GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
  if (command == 0) return false;
  // As when its menu opens, the popup that holds the command is brought up to
  // date first; a greyed item gets no command.
  if (TMenu* bar = main->GetMenu()) {
    int pos = -1;
    TMenu* popup = bar->FindCommand(command, &pos);
    // A command that sits directly on the menu bar has no popup to refresh and is sent without the
    // check for greyed items.
    if (popup && popup != bar) {
      TMenu* parent = popup->GetParent();
      int popupPos = 0;
      if (parent)
        for (int p = 0; p < parent->GetItemCount(); ++p)
          if (parent->GetSubMenu(p) == popup) popupPos = p;
      // The main window may enable or grey items while it handles these messages, so the item's
      // state is read only after them.
      main->SendMessage(WM_INITMENU, ToWParam(bar), 0);
      main->PreparePopup(popup);
      main->SendMessage(WM_INITMENUPOPUP, ToWParam(popup), MakeLParam(popupPos, 0));
      if (!popup->IsItemEnabled(pos)) return true;
    }
  }
  // The 1 in the high word marks the command as coming from an accelerator, as Windows does.
  main->SendMessage(WM_COMMAND, MakeWParam(command, 1), 0);
  return true;
}

bool TApplication::LoadAccelerators(std::string_view name) {
  auto table = TAccelTable::Load(name);
  // A missing or malformed resource leaves the table loaded earlier in force.
  if (!table) return false;
  accelerators_ = std::move(table);
  return true;
}

// Does nothing unless KT_QUIT_AFTER_MS is set. The timer fires from the event loop, so the byte
// written to the descriptor in KT_UP_FD shows that the loop was reached. A failed write is ignored
// and the program quits all the same; text that is not a number counts as 0 milliseconds.
void InstallQuitAfterHook() {
  const char* ms = std::getenv("KT_QUIT_AFTER_MS");
  if (!ms) return;
  QTimer::singleShot(std::atoi(ms), [] {
    if (const char* fd = std::getenv("KT_UP_FD")) {
      const char up = 1;
      [[maybe_unused]] const ssize_t n = ::write(std::atoi(fd), &up, 1);
    }
    QCoreApplication::quit();
  });
}

}  // namespace kt
