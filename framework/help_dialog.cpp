/*
 * Positions a dialog relative to its parent and opens the program's help from it. SetupWindow runs
 * the base setup and then Place, which works out each axis separately with PlaceOnAxis before
 * moving the window. The help commands bound in the constructor all open the file that HelpPath
 * names.
 */
#include "framework/help_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "data/ini_settings.h"
#include "framework/window_rect.h"
#include "platform/qt/help.h"

namespace kt {

THelpDialog::THelpDialog(TWindow* parent, std::string_view templateName, std::uint8_t xMode, int x,
                         std::uint8_t yMode, int y, std::string_view helpFile,
                         std::uint16_t helpContext)
    : TDialog(parent, templateName),
      x_(x),
      y_(y),
      xMode_(xMode),
      yMode_(yMode),
      helpFile_(helpFile.substr(0, 8)),
      helpContext_(helpContext) {
  OnCommand(cm_HelpIndex, &THelpDialog::CMHelpIndex);
  OnCommand(cm_HelpOnHelp, &THelpDialog::CMHelpOnHelp);
  OnCommand(cm_ContextHelp, &THelpDialog::CMContextHelp);
}

void THelpDialog::SetupWindow() {
  TDialog::SetupWindow();
  Place();
}

int PlaceOnAxis(std::uint8_t mode, int value, int parentLow, int parentHigh, int size, int screen) {
  int at = 0;
  switch (mode) {
    case dpOffset: at = value + parentLow; break;
    case dpOrigin: at = parentLow; break;
    // A parent from 100 to 500 and a dialog of 200 give 100 + (400 - 200) / 2 = 200.
    case dpCentre: at = parentLow + (parentHigh - parentLow - size) / 2; break;
    case dpFarEdge: at = parentHigh - size; break;
    default: at = value; break;
  }
  // The lower bound is applied last, so a dialog larger than the screen starts at 0: size 900 on a
  // screen of 800 gives at most -100, then 0.
  return std::max(0, std::min(at, screen - size));
}

void THelpDialog::Place() {
  TWindow* parent = Parent();
  if (!parent || !parent->IsCreated() || xMode_ == dpTemplate || yMode_ == dpTemplate) return;
  // The size the dialog will show with, before it is measured.
  if (QWidget* w = Widget()) {
    w->ensurePolished();
    if (w->layout()) w->layout()->activate();
    w->adjustSize();
  }
  TRect p = parent->GetClientRect();
  // The modes and the screen limit work in screen coordinates, so the client area is converted
  // first.
  RectClientToScreen(*parent, p);
  TRect d = GetWindowRect();
  QRect screen;
  if (QWidget* w = Widget(); w && w->screen()) screen = w->screen()->geometry();
  else if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  int x = PlaceOnAxis(xMode_, x_, p.left, p.right, RectWidth(d), screen.width());
  int y = PlaceOnAxis(yMode_, y_, p.top, p.bottom, RectHeight(d), screen.height());
  // From here on X and Y report the final position; the requested values are gone.
  x_ = x;
  y_ = y;
  MoveWindow(x, y, RectWidth(d), RectHeight(d), false);
}

std::string THelpDialog::HelpPath() const { return InstallFilePath(helpFile_, ".HLP"); }

void THelpDialog::CMHelpIndex(TMessage&) { WinHelp(this, HelpPath(), THelpCommand::index); }

void THelpDialog::CMHelpOnHelp(TMessage&) { WinHelp(this, HelpPath(), THelpCommand::helpOnHelp); }

void THelpDialog::CMContextHelp(TMessage&) {
  // Context 0 means the dialog has no topic of its own, so the index opens instead.
  if (helpContext_ == 0) WinHelp(this, HelpPath(), THelpCommand::index);
  else WinHelp(this, HelpPath(), THelpCommand::context, helpContext_);
}

}  // namespace kt
