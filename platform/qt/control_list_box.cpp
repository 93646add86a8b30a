// TListBox: rows of text or the caller's items, owner-drawn when the list
// asks, with single or multiple selection.

#include <QFocusEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/qt/ansi_text.h"
#include "platform/qt/control.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/qt_dc.h"

namespace kt {

// ---- TListBox

namespace {

using detail::CompareNoCase;
using detail::TControlWidget;

// Holds the caller's value of a row apart from its text. Text rows start with 0, which is also
// what GetItemData answers for a bad index.
constexpr int kDataRole = Qt::UserRole + 1;

// Owner-drawn rows: the parent measures and draws them.
class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  TOwnerDrawDelegate(TListBox* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

  // One height serves all rows: the row asked about first is measured and the answer is kept until
  // the font changes. The width is simply taken from the option's rectangle.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (height_ <= 0 || option.font != font_) {
      // Measured again when the list's font changes.
      font_ = option.font;
      TMeasureItemStruct mis;
      mis.ctlId = list_->Attr.id;
      mis.itemId = index.row();
      // The font's height is the starting value, and it stands if there is no parent or the parent
      // leaves the field alone.
      mis.itemHeight = QFontMetrics(option.font).height();
      mis.itemData = index.data(kDataRole).toLongLong();
      // The parent writes its answer into mis, a local, so the message has to be handled before
      // this call returns.
      if (TWindow* parent = list_->Parent())
        parent->SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(list_->Attr.id), ToLParam(&mis));
      // At least 1, since a kept height of 0 would count as not measured and ask the parent again
      // on each call.
      height_ = std::max(1, mis.itemHeight);
    }
    return QSize(option.rect.width(), height_);
  }

  // The default drawing needs a real row, so the focus row of an empty list, which has an invalid
  // index, is left blank when the parent does not draw it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!Draw(painter, option, index) && index.isValid())
      QStyledItemDelegate::paint(painter, option, index);
  }

 private:
  // Asks the parent to draw the row (item -1 for the focus row of an empty
  // list); false when it leaves the row to the default drawing.
  bool Draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TWindow* parent = list_->Parent();
    if (!parent) return false;
    // The painter goes on to draw other rows, so pen, font or clip changes made by the parent must
    // not outlast this one.
    painter->save();
    TQtDC dc(painter, list_->GetFont());
    TDrawItemStruct dis;
    dis.ctlId = list_->Attr.id;
    dis.itemId = index.isValid() ? index.row() : -1;
    dis.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) dis.itemState |= ODS_DISABLED;
    dis.control = list_;
    dis.dc = &dc;
    QRect r = option.rect;
    // QRect's right and bottom are the last pixels inside, while rcItem ends one past them: a row
    // at x 0 that is 100 wide has right() 99 and gets 100 here.
    dis.rcItem = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    dis.itemData = index.isValid() ? index.data(kDataRole).toLongLong() : 0;
    // The message is built here and passed straight to WndProc because its defaulted flag is read
    // afterwards to learn whether the parent drew the row.
    TMessage msg{WM_DRAWITEM, static_cast<WPARAM>(list_->Attr.id), ToLParam(&dis)};
    parent->WndProc(msg);
    painter->restore();
    return !msg.defaulted;
  }

  TListBox* list_;
  // These two are the measuring cache of sizeHint, mutable because that method is const. 0 means
  // not measured yet; font_ is the font the height belongs to.
  mutable int height_ = 0;
  mutable QFont font_;
};

// A single-selection list that takes the focus from the keyboard or the
// program selects its focus line, so that the line painted as the focus is
// the one chosen and Home or Down move from it.
class TListWidget : public TControlWidget<QListWidget> {
 public:
  using TControlWidget::TControlWidget;

 protected:
  // The base runs first, so WM_SETFOCUS goes out before any row is chosen. Mouse focus is left out
  // because the click picks its own row, and so is a return to the window, which should not alter
  // the selection. No Quiet is held, so the choice made here reaches Notify as LBN_SELCHANGE.
  void focusInEvent(QFocusEvent* e) override {
    TControlWidget::focusInEvent(e);
    const Qt::FocusReason reason = e->reason();
    const bool taken = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    if (!taken || selectionMode() != QAbstractItemView::SingleSelection || count() == 0 ||
        !selectedItems().isEmpty())
      return;
    // A list never moved in has current row -1 and starts at row 0; one whose selection was
    // cleared while row 2 stayed current gets row 2 back.
    const int row = currentRow() >= 0 ? currentRow() : 0;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
};

// An owner-drawn list also has its parent draw the focus row while it is
// empty, as there is no item for the delegate to paint.
class TOwnerDrawListWidget : public TListWidget {
 public:
  // The delegate is made a child of this widget, which therefore deletes it; setItemDelegate does
  // not take ownership.
  TOwnerDrawListWidget(TListBox* list, QWidget* parent)
      : TListWidget(list, parent), delegate_(new TOwnerDrawDelegate(list, this)) {
    setItemDelegate(delegate_);
    // Lets Qt ask for one row's size and use it for all, which fits the single height the delegate
    // keeps.
    setUniformItemSizes(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QListWidget::paintEvent(e);
    if (count() > 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Focus is set from hasFocus() alone, and an empty list has nothing selected.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (hasFocus()) option.state |= QStyle::State_HasFocus;
    // The rectangle needs its width before sizeHint is called; the height is 0 until the next line
    // fills it in. The invalid index makes the parent see item -1 in both measuring and drawing.
    option.rect = QRect(0, 0, viewport()->width(), 0);
    option.rect.setHeight(delegate_->sizeHint(option, QModelIndex()).height());
    // Opened after the base has painted, so the focus row lies on top of the empty background. It
    // must draw on the viewport, as the paint event is for that and not for the frame.
    QPainter painter(viewport());
    delegate_->paint(&painter, option, QModelIndex());
  }
  void focusInEvent(QFocusEvent* e) override {
    TListWidget::focusInEvent(e);
    // With no rows there is no item for the view to repaint, so the focus row is refreshed by hand
    // here and when the focus leaves.
    if (count() == 0) viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    TListWidget::focusOutEvent(e);
    if (count() == 0) viewport()->update();
  }

 private:
  TOwnerDrawDelegate* delegate_;
};

}  // namespace

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, {}, x, y, w, h) {
  // In the Windows definition LBS_STANDARD includes LBS_SORT, so a list made this way sorts its
  // strings, while one made from a resource id sorts just when its template says so.
  Attr.style |= LBS_STANDARD;
  transfer_ = true;
}

TListBox::TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
  Attr.style |= LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
  transfer_ = true;
}

// Has to run before the widget is made: CreateWidget reads the drawing and selection styles once,
// and later changes to them do not reach the widget. LBS_SORT is looked at on each insertion
// instead.
void TListBox::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  if (item.Has("sort")) Attr.style |= LBS_SORT;
  if (item.Has("ownerdraw")) Attr.style |= LBS_OWNERDRAWFIXED;
  if (item.Has("multiple")) Attr.style |= LBS_MULTIPLESEL;
  if (item.Has("extended")) Attr.style |= LBS_EXTENDEDSEL;
  if (item.Has("wantkeys")) Attr.style |= LBS_WANTKEYBOARDINPUT;
}

QWidget* TListBox::CreateWidget(QWidget* parentWidget) {
  QListWidget* l = Attr.style & LBS_OWNERDRAWFIXED
                       ? static_cast<QListWidget*>(new TOwnerDrawListWidget(this, parentWidget))
                       : new TListWidget(this, parentWidget);
  // Extended is tested first, so it wins when a template asks for both kinds of multiple
  // selection.
  if (Attr.style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (Attr.style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else l->setSelectionMode(QAbstractItemView::SingleSelection);
  if (TemplateItem()) {
    int rows = TemplateItem()->Value("rows", 0);
    // The template's rows become a minimum height including the frame at top and bottom: 5 rows of
    // a 16 pixel font with a 1 pixel frame give 5 * 16 + 2 = 82.
    if (rows > 0) l->setMinimumHeight(rows * QFontMetrics(l->font()).height() + 2 * l->frameWidth());
  }
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] { Notify(LBN_SELCHANGE); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
  return l;
}

QListWidget* TListBox::listWidget() const { return qobject_cast<QListWidget*>(Widget()); }

// As in the combo box, sorting applies just to a row that would go at the end, and the answer is
// the row finally used.
int TListBox::InsertString(std::string_view text, int index) {
  QListWidget* l = listWidget();
  if (!l) return -1;
  Quiet quiet(this);
  QString s = FromAnsi(text);
  int count = l->count();
  if (index < 0 || index > count) index = count;
  if ((Attr.style & LBS_SORT) && index == count) {
    // The scan expects sorted rows. In a list filled by index or by Transfer, the new text goes
    // before the first greater row, wherever that is.
    index = 0;
    while (index < count && CompareNoCase(l->item(index)->text(), s) <= 0) ++index;
  }
  auto* item = new QListWidgetItem(s);
  item->setData(kDataRole, qlonglong(0));
  l->insertItem(index, item);
  return index;
}

int TListBox::AddString(std::string_view text) { return InsertString(text, -1); }

// Never sorts, even with LBS_SORT, because such a row has no text to compare; GetString gives an
// empty string for it.
int TListBox::InsertItemData(std::intptr_t data, int index) {
  QListWidget* l = listWidget();
  if (!l) return -1;
  Quiet quiet(this);
  int count = l->count();
  if (index < 0 || index > count) index = count;
  auto* item = new QListWidgetItem;
  item->setData(kDataRole, qlonglong(data));
  l->insertItem(index, item);
  return index;
}

int TListBox::AddItemData(std::intptr_t data) { return InsertItemData(data, -1); }

int TListBox::DeleteString(int index) {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return -1;
  Quiet quiet(this);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete l->takeItem(index);
  return l->count();
}

void TListBox::ClearList() {
  if (QListWidget* l = listWidget()) {
    Quiet quiet(this);
    l->clear();
  }
}

int TListBox::GetCount() const {
  QListWidget* l = listWidget();
  return l ? l->count() : 0;
}

std::string TListBox::GetString(int index) const {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return {};
  return ToAnsi(l->item(index)->text());
}

std::intptr_t TListBox::GetItemData(int index) const {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return 0;
  return static_cast<std::intptr_t>(l->item(index)->data(kDataRole).toLongLong());
}

void TListBox::SetItemData(int index, std::intptr_t data) {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return;
  l->item(index)->setData(kDataRole, qlonglong(data));
}

// In a single-selection list the current row may be merely the focus line, so the selected item is
// asked. With multiple selection the answer is the current row, which may itself be unselected, or
// -1 when nothing is selected.
int TListBox::GetSelIndex() const {
  QListWidget* l = listWidget();
  if (!l) return -1;
  const auto selected = l->selectedItems();
  if (selected.isEmpty()) return -1;
  if (l->selectionMode() == QAbstractItemView::SingleSelection) return l->row(selected.front());
  return l->currentRow();
}

void TListBox::SetSelIndex(int index) {
  QListWidget* l = listWidget();
  if (!l) return;
  Quiet quiet(this);
  if (index < 0 || index >= l->count()) {
    // Just the selection goes; the current row stays, and keyboard focus will choose it again in a
    // single-selection list.
    l->clearSelection();
    return;
  }
  // Drops other selected rows in the multiple modes too; SetSel is the way to add one.
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  l->scrollToItem(l->item(index));
}

std::string TListBox::GetSelString() const { return GetString(GetSelIndex()); }

int TListBox::GetSelCount() const {
  QListWidget* l = listWidget();
  return l ? static_cast<int>(l->selectedItems().size()) : 0;
}

std::vector<int> TListBox::GetSelIndexes() const {
  std::vector<int> out;
  QListWidget* l = listWidget();
  if (!l) return out;
  // Walks the rows, so the indexes come out ascending and not in the order of selection.
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

void TListBox::SetSel(int index, bool select) {
  QListWidget* l = listWidget();
  if (!l) return;
  Quiet quiet(this);
  if (index == -1) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
  } else if (index >= 0 && index < l->count()) {
    l->item(index)->setSelected(select);
  }
}

void TListBox::SetSelItemRange(bool select, int first, int last) {
  QListWidget* l = listWidget();
  if (!l) return;
  Quiet quiet(this);
  // last is included and both ends are clipped: 2 to 9 in a list of 5 rows covers 2, 3 and 4.
  // Nothing happens when first is greater than last.
  for (int i = std::max(0, first); i <= last && i < l->count(); ++i) l->item(i)->setSelected(select);
}

int TListBox::GetTopIndex() const {
  QListWidget* l = listWidget();
  if (!l || l->count() == 0) return 0;
  // The point is in viewport coordinates, so this is the row at the top left corner after
  // scrolling.
  QListWidgetItem* top = l->itemAt(0, 0);
  return top ? l->row(top) : 0;
}

void TListBox::SetTopIndex(int index) {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return;
  // Rows near the end may stay lower, as the view does not scroll past its last row.
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

int TListBox::GetCaretIndex() const {
  QListWidget* l = listWidget();
  return l ? l->currentRow() : -1;
}

// The record carries texts and selected rows but no item data, so rows filled from it have data 0.
void TListBox::Transfer(TTransferField& field, TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    TListBoxData data;
    for (int i = 0; i < GetCount(); ++i) data.strings.push_back(GetString(i));
    data.selections = GetSelIndexes();
    field = std::move(data);
    return;
  }
  const auto* data = std::get_if<TListBoxData>(&field);
  if (!data) return;
  ClearList();
  unsigned sortStyle = Attr.style & LBS_SORT;
  Attr.style &= ~LBS_SORT;  // the record's order is kept
  for (const auto& s : data->strings) AddString(s);
  Attr.style |= sortStyle;
  // Runs after the filling, since the indexes refer to the new rows. ClearList left nothing
  // selected, so SetSel can add rows one by one; in a single-selection list each index replaces
  // the one before.
  for (int index : data->selections) {
    if (listWidget() && listWidget()->selectionMode() == QAbstractItemView::SingleSelection)
      SetSelIndex(index);
    else
      SetSel(index, true);
  }
}

void TListBox::DefWndProc(TMessage& msg) {
  if (msg.message == WM_KEYDOWN && (Attr.style & LBS_WANTKEYBOARDINPUT) && Parent()) {
    // The key code travels in the low word and the caret row in the high word. An answer of -2
    // means the parent dealt with the key, 0 or more names the row to choose, and another negative
    // value lets the key go on to the default handling.
    LRESULT answer = Parent()->SendMessage(
        WM_VKEYTOITEM, MakeWParam(static_cast<int>(msg.wParam), GetCaretIndex()), ToLParam(this));
    if (answer == -2) return;
    if (answer >= 0) {
      SetSelIndex(static_cast<int>(answer));
      // SetSelIndex holds a Quiet, so the change is announced separately.
      Notify(LBN_SELCHANGE);
      return;
    }
  }
  TControl::DefWndProc(msg);
}

}  // namespace kt
