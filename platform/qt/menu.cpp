/*
 * Wraps a toolkit menu in a tree of menus addressed by position and command id. Each menu owns its
 * popups, and the owner window is looked up through the parents. When a menu is about to show, the
 * owner gets the initialising messages; when an item is chosen, its id is posted to the owner as a
 * command. During TrackPopupMenu the root also records the chosen id as the call's result.
 */
#include "platform/qt/menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/qt/ansi_text.h"
#include "platform/qt/messages.h"
#include "platform/qt/window.h"

namespace kt {

TMenu::TMenu() : qmenu_(new QMenu) { Connect(); }

TMenu::~TMenu() {
  // The popups go first, each deleting its own toolkit menu; a wrapped toolkit menu is left to
  // whoever made it.
  subs_.clear();
  if (ownsMenu_) delete qmenu_;
}

std::unique_ptr<TMenu> TMenu::Load(std::string_view name) {
  auto items = FindMenuTemplate(name);
  if (!items) return nullptr;
  return FromTemplate(*items);
}

std::unique_ptr<TMenu> TMenu::FromTemplate(const std::vector<TMenuTemplateItem>& items) {
  auto menu = std::make_unique<TMenu>();
  menu->Build(items);
  return menu;
}

std::unique_ptr<TMenu> TMenu::Wrap(QMenu* menu, bool systemMenu) {
  std::unique_ptr<TMenu> wrapper(new TMenu);
  // The constructor has made and connected a menu of its own. Deleting it drops those connections,
  // so Connect has to run again for the wrapped one.
  delete wrapper->qmenu_;
  wrapper->qmenu_ = menu;
  wrapper->ownsMenu_ = false;
  wrapper->systemMenu_ = systemMenu;
  wrapper->Connect();
  return wrapper;
}

void TMenu::Connect() {
  QObject::connect(qmenu_, &QMenu::aboutToShow, qmenu_, [this] { AboutToShow(); });
  QObject::connect(qmenu_, &QMenu::triggered, qmenu_, [this](QAction* a) {
    // A submenu's trigger also reaches its parents; only the menu holding the item answers.
    if (a->parent() == qmenu_ || (!ownsMenu_ && qmenu_->actions().contains(a))) Chosen(a);
  });
}

void TMenu::Build(const std::vector<TMenuTemplateItem>& items) {
  for (const auto& item : items) {
    switch (item.kind) {
      case TMenuTemplateItem::Kind::separator:
        AppendSeparator();
        break;
      case TMenuTemplateItem::Kind::command: {
        AppendItem(item.id, item.text);
        int pos = GetItemCount() - 1;
        if (item.grayed) EnableItem(pos, false);
        if (item.checked) CheckItem(pos, true);
        break;
      }
      case TMenuTemplateItem::Kind::popup: {
        // The popup is filled completely before it is attached; nested popups are built by the
        // same recursion.
        auto sub = std::make_unique<TMenu>();
        sub->Build(item.items);
        AppendPopup(item.text, std::move(sub));
        break;
      }
    }
  }
}

QAction* TMenu::ActionAt(int pos) const {
  const auto actions = qmenu_->actions();
  if (pos < 0 || pos >= actions.size()) return nullptr;
  return actions[pos];
}

TMenu* TMenu::SubFor(const QAction* action) const {
  if (!action || !action->menu()) return nullptr;
  for (const auto& sub : subs_)
    if (sub->qmenu_ == action->menu()) return sub.get();
  return nullptr;
}

int TMenu::GetItemCount() const { return static_cast<int>(qmenu_->actions().size()); }

// The answer also tells the kind: -2 for a position outside the menu, -1 for a popup, 0 for a
// separator, otherwise the command id.
int TMenu::GetItemId(int pos) const {
  QAction* a = ActionAt(pos);
  if (!a) return -2;
  if (a->menu()) return -1;
  if (a->isSeparator()) return 0;
  return a->data().toInt();
}

TMenu* TMenu::GetSubMenu(int pos) const { return SubFor(ActionAt(pos)); }

std::string TMenu::GetItemText(int pos) const {
  QAction* a = ActionAt(pos);
  return a ? ToAnsi(a->text()) : std::string();
}

bool TMenu::IsItemEnabled(int pos) const {
  QAction* a = ActionAt(pos);
  return a && a->isEnabled();
}

bool TMenu::IsItemChecked(int pos) const {
  QAction* a = ActionAt(pos);
  return a && a->isChecked();
}

void TMenu::EnableItem(int pos, bool enabled) {
  if (QAction* a = ActionAt(pos)) a->setEnabled(enabled);
}

void TMenu::CheckItem(int pos, bool checked) {
  if (QAction* a = ActionAt(pos)) {
    // The toolkit ignores setChecked on an action that is not checkable, so this comes first. An
    // unchecked item stays checkable.
    a->setCheckable(checked || a->isCheckable());
    a->setChecked(checked);
  }
}

void TMenu::SetItemText(int pos, std::string_view text) {
  if (QAction* a = ActionAt(pos)) a->setText(FromAnsi(text));
}

void TMenu::RemoveItem(int pos) {
  QAction* a = ActionAt(pos);
  if (!a) return;
  qmenu_->removeAction(a);
  // removeAction only detaches. Erasing the TMenu destroys the popup's action along with its menu,
  // so only plain items are deleted by hand.
  if (TMenu* sub = SubFor(a)) {
    for (auto it = subs_.begin(); it != subs_.end(); ++it)
      if (it->get() == sub) {
        subs_.erase(it);
        break;
      }
  } else if (a->parent() == qmenu_) {
    delete a;
  }
}

int TMenu::FindItem(int id) const {
  for (int pos = 0; pos < GetItemCount(); ++pos)
    if (GetItemId(pos) == id) return pos;
  return -1;
}

// Searches depth first through the popups. `pos` is the position within the menu returned, which
// need not be this one.
TMenu* TMenu::FindCommand(int id, int* pos) {
  for (int p = 0; p < GetItemCount(); ++p) {
    int itemId = GetItemId(p);
    if (itemId == id) {
      if (pos) *pos = p;
      return this;
    }
    if (itemId == -1)
      if (TMenu* found = GetSubMenu(p)->FindCommand(id, pos)) return found;
  }
  return nullptr;
}

void TMenu::AppendItem(int id, std::string_view text) {
  // The parent matters: Connect and RemoveItem recognise the menu's own items by it.
  auto* a = new QAction(FromAnsi(text), qmenu_);
  a->setData(id);
  a->setObjectName(QStringLiteral("cm%1").arg(id));
  qmenu_->addAction(a);
}

void TMenu::AppendSeparator() {
  auto* a = new QAction(qmenu_);
  a->setSeparator(true);
  qmenu_->addAction(a);
}

TMenu* TMenu::AppendPopup(std::string_view text, std::unique_ptr<TMenu> popup) {
  // Without a popup an empty one is attached, so the caller still gets a menu to fill.
  if (!popup) popup = std::make_unique<TMenu>();
  popup->qmenu_->setTitle(FromAnsi(text));
  popup->qmenu_->menuAction()->setText(FromAnsi(text));
  qmenu_->addAction(popup->qmenu_->menuAction());
  TMenu* raw = popup.get();
  Adopt(std::move(popup));
  return raw;
}

void TMenu::Adopt(std::unique_ptr<TMenu> sub) {
  sub->parent_ = this;
  subs_.push_back(std::move(sub));
}

QList<QAction*> TMenu::BarActions() const { return qmenu_->actions(); }

void TMenu::SetOwner(TWindow* owner) {
  owner_ = owner;
  // The token tells later whether the window still exists; owner_ alone would not show that.
  ownerAlive_ = owner ? owner->LifetimeToken() : nullptr;
}

TWindow* TMenu::GetOwner() const {
  const TMenu* m = this;
  while (m) {
    // The nearest menu with an owner decides. If that window is gone the answer is null, and the
    // parents are not asked.
    if (m->owner_) return m->ownerAlive_ ? m->owner_ : nullptr;
    m = m->parent_;
  }
  return nullptr;
}

void TMenu::AboutToShow() {
  TWindow* owner = GetOwner();
  if (!owner) return;
  int pos = 0;
  if (parent_) {
    const auto actions = parent_->qmenu_->actions();
    // The position within the parent goes out with WM_INITMENUPOPUP: the third drop-down of a bar
    // sends 2.
    pos = static_cast<int>(actions.indexOf(qmenu_->menuAction()));
    // A drop-down of the bar: the menu as a whole is entered first.
    if (!parent_->parent_ && !parent_->tracking_) owner->SendMessage(WM_INITMENU, ToWParam(parent_), 0);
  } else if (!systemMenu_) {
    owner->SendMessage(WM_INITMENU, ToWParam(this), 0);
  }
  // Comes before WM_INITMENUPOPUP, so handlers of that message see the items already brought up to
  // date, such as an MDI frame's window list.
  owner->PreparePopup(this);
  owner->SendMessage(WM_INITMENUPOPUP, ToWParam(this), MakeLParam(pos, systemMenu_ ? 1 : 0));
}

void TMenu::Chosen(QAction* action) {
  if (!action || action->menu() || action->isSeparator()) return;
  int id = action->data().toInt();
  const TMenu* root = this;
  while (root->parent_) root = root->parent_;
  // Recorded in the root, since the item may sit in a nested popup while TrackPopupMenu reads its
  // own tracked_.
  if (root->tracking_) const_cast<TMenu*>(root)->tracked_ = id;
  TWindow* owner = GetOwner();
  if (!owner || id == 0) return;
  if (systemMenu_) owner->PostMessage(WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
  else owner->PostMessage(WM_COMMAND, MakeWParam(id, 0), 0);
}

int TMenu::TrackPopupMenu(TWindow* owner, TPoint screenPos) {
  TWindow* oldOwner = owner_;
  // Kept along with the pointer, so an earlier owner that is destroyed while the menu is open is
  // still recognised as gone after the restore.
  QPointer<QObject> oldAlive = ownerAlive_;
  SetOwner(owner);
  tracking_ = true;
  tracked_ = 0;
  // Blocks until the menu closes. If nothing is chosen, tracked_ keeps the 0 set above.
  qmenu_->exec(QPoint(screenPos.x, screenPos.y));
  tracking_ = false;
  owner_ = oldOwner;
  ownerAlive_ = oldAlive;
  return tracked_;
}

}  // namespace kt
