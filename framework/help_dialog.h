#pragma once
// The base of every dialog of the suite: it places itself relative to its
// parent's client area by a rule per axis, stays on the screen, and answers
// the help commands 900 (index), 901 (help on help) and 910 (context help)
// with the program's help file.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/help_commands.h"
#include "platform/qt/dialog.h"

namespace kt {

// Placement modes, one per axis.
enum TDialogPlacement : std::uint8_t {
  dpTemplate = 0,  // where the template puts it
  dpOffset = 1,    // the parent's client origin plus the given value
  dpOrigin = 2,    // at the parent's client origin
  dpCentre = 3,    // centred on the parent's client area
  dpFarEdge = 4,   // flush with the right (bottom) edge of the parent's client area
};

// Where a dialog goes: a mode and a value for each axis.
struct TDialogPlace {
  std::uint8_t xMode = dpCentre;
  int x = 0;
  std::uint8_t yMode = dpCentre;
  int y = 0;
};

inline constexpr int cm_ContextHelp = 910;

class THelpDialog : public TDialog {
 public:
  // The help file name is cut to 8 characters (no extension).
  THelpDialog(TWindow* parent, std::string_view templateName, std::uint8_t xMode, int x,
              std::uint8_t yMode, int y, std::string_view helpFile, std::uint16_t helpContext);
  THelpDialog(TWindow* parent, std::string_view templateName, const TDialogPlace& place,
              std::string_view helpFile, std::uint16_t helpContext)
      : THelpDialog(parent, templateName, place.xMode, place.x, place.yMode, place.y, helpFile,
                    helpContext) {}

  void SetupWindow() override;

  // Places the dialog by its modes (only with a parent and both modes set).
  void Place();
  // "<install dir><help file>.HLP".
  std::string HelpPath() const;

  int X() const { return x_; }
  int Y() const { return y_; }
  std::uint8_t XMode() const { return xMode_; }
  std::uint8_t YMode() const { return yMode_; }
  const std::string& HelpFile() const { return helpFile_; }
  std::uint16_t HelpContext() const { return helpContext_; }
  void SetHelpContext(std::uint16_t context) { helpContext_ = context; }

  void CMHelpIndex(TMessage& msg);
  void CMHelpOnHelp(TMessage& msg);
  void CMContextHelp(TMessage& msg);

 protected:
  int x_;
  int y_;
  std::uint8_t xMode_;
  std::uint8_t yMode_;
  std::string helpFile_;
  std::uint16_t helpContext_;
};

// The coordinate of one axis: `parentLow`/`parentHigh` the parent's client
// area on the screen, `size` the dialog's, `screen` the screen's extent.
int PlaceOnAxis(std::uint8_t mode, int value, int parentLow, int parentHigh, int size, int screen);

}  // namespace kt
