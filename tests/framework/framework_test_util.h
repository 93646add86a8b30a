#pragma once
// Helpers of the window tests: run the event loop, act on a modal dialog
// once it is up, find a dialog's controls, menus from text.

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/menu.h"
#include "platform/qt/menu_template.h"
#include "tests/support/qt_test_util.h"

namespace kt::test {

// Runs `act` on the modal dialog once it is up, as the user would.
inline void WhenDialogOpens(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

template <class W>
W* Find(QWidget* dlg, int id) {
  auto* w = dlg->findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

inline std::unique_ptr<TMenu> MenuFromText(const std::string& text) {
  auto items = ParseMenuTemplate(text);
  EXPECT_TRUE(items.has_value()) << text;
  return items ? TMenu::FromTemplate(*items) : nullptr;
}

// Shows a popup the way the user opens it, then closes it.
inline void OpenPopup(TMenu* popup) {
  popup->qmenu()->popup(QPoint(10, 10));
  ProcessEvents();
  popup->qmenu()->hide();
  ProcessEvents();
}

}  // namespace kt::test
