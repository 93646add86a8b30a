#pragma once
// Menus: a menu bar or a popup, built from a menu resource or in code, shown by
// the toolkit. Items are addressed by position like the suite's menu code does:
// an item is a command (its id), a separator (id 0) or a submenu (id -1).
//
// When a popup opens, its owner window gets WM_INITMENUPOPUP (wParam the
// popup, lParam MakeLParam(position in the parent menu, 1 for a system menu)),
// preceded by WM_INITMENU (wParam the bar) for a drop-down of a menu bar; a
// chosen command is posted to the owner as WM_COMMAND (WM_SYSCOMMAND from a
// system menu).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QList>
#include <QPointer>

#include "platform/draw.h"
#include "platform/qt/menu_template.h"

class QMenu;
class QAction;

namespace kt {

class TWindow;

class TMenu {
 public:
  TMenu();
  ~TMenu();
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  // The menu resource menus/<name>.menu; nullptr when it is missing or malformed.
  static std::unique_ptr<TMenu> Load(std::string_view name);
  static std::unique_ptr<TMenu> FromTemplate(const std::vector<TMenuTemplateItem>& items);
  // A menu that the toolkit owns (a window's system menu); the wrapper owns nothing.
  static std::unique_ptr<TMenu> Wrap(QMenu* menu, bool systemMenu);

  int GetItemCount() const;
  // 0 separator, -1 submenu, the command id otherwise; -2 for a position out of range.
  int GetItemId(int pos) const;
  TMenu* GetSubMenu(int pos) const;
  std::string GetItemText(int pos) const;
  bool IsItemEnabled(int pos) const;
  bool IsItemChecked(int pos) const;
  // Positions out of range are ignored.
  void EnableItem(int pos, bool enabled);
  void CheckItem(int pos, bool checked);
  void SetItemText(int pos, std::string_view text);
  void RemoveItem(int pos);

  // Position of the command `id` in this menu (not its submenus), or -1.
  int FindItem(int id) const;
  // The menu (this or a submenu, depth first) that holds command `id`, with its position.
  TMenu* FindCommand(int id, int* pos = nullptr);

  void AppendItem(int id, std::string_view text);
  void AppendSeparator();
  TMenu* AppendPopup(std::string_view text, std::unique_ptr<TMenu> popup = nullptr);

  // The window asked and told about this menu (a submenu asks its root's).
  void SetOwner(TWindow* owner);
  TWindow* GetOwner() const;
  TMenu* GetParent() const { return parent_; }
  bool IsSystemMenu() const { return systemMenu_; }

  // Shows the menu as a popup at a screen point and runs until it closes; the
  // chosen command goes to `owner` like a menu command. Answers the command, 0 for none.
  int TrackPopupMenu(TWindow* owner, TPoint screenPos);

  QMenu* qmenu() const { return qmenu_; }
  // The actions of a bar in order (for installing it into a window's menu bar).
  QList<QAction*> BarActions() const;

 private:
  void Build(const std::vector<TMenuTemplateItem>& items);
  void Adopt(std::unique_ptr<TMenu> sub);
  void Connect();
  TMenu* SubFor(const QAction* action) const;
  QAction* ActionAt(int pos) const;
  void AboutToShow();
  void Chosen(QAction* action);

  QMenu* qmenu_ = nullptr;
  bool ownsMenu_ = true;
  bool systemMenu_ = false;
  TMenu* parent_ = nullptr;
  TWindow* owner_ = nullptr;
  QPointer<QObject> ownerAlive_;
  std::vector<std::unique_ptr<TMenu>> subs_;
  int tracked_ = 0;
  bool tracking_ = false;
};

}  // namespace kt
