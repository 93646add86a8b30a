#include "platform/qt/control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/qt/ansi_text.h"
#include "platform/qt/icon_resource.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/window_widget.h"

namespace kt {
namespace {

// A toolkit control that also speaks to its window object (sizes, keys, focus).
template <class Base>
class TControlWidget : public Base, public detail::TWindowLink {
 public:
  template <class... Args>
  explicit TControlWidget(TWindow* window, Args&&... args)
      : Base(std::forward<Args>(args)...), detail::TWindowLink(window) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    if (linked) linked->SendMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(this->width(), this->height()));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!linked || detail::SendKey(linked, e, true)) Base::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!linked || detail::SendKey(linked, e, false)) Base::keyReleaseEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    if (linked) linked->SendMessage(WM_SETFOCUS);
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    if (linked) linked->SendMessage(WM_KILLFOCUS);
  }
};

QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

// "&Name" shows "Name" in a static, as mnemonics do; "&&" is one '&'.
QString WithoutPrefix(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
      ++i;
      if (i < text.size() && text[i] != '&') out += text[i];
      continue;
    }
    out += text[i];
  }
  return FromAnsi(out);
}

int CompareNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

int AverageCharWidth(const QWidget* w) { return std::max(1, QFontMetrics(w->font()).averageCharWidth()); }

}  // namespace

// ---- TControl

TControl::TControl(TWindow* parent, int id, std::string_view title, int x, int y, int w, int h)
    : TWindow(parent, title) {
  menuUpdate = false;
  Attr.id = id;
  Attr.style = WS_CHILD | WS_VISIBLE;
  Attr.x = x;
  Attr.y = y;
  Attr.w = w;
  Attr.h = h;
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent) {
  menuUpdate = false;
  Attr.id = resourceId;
  Attr.style = WS_CHILD | WS_VISIBLE;
  fromResource_ = true;
}

void TControl::ApplyTemplate(const TDialogItem& item) {
  fromResource_ = true;
  templateItem_ = item;
  templateItem_->items.clear();
  Attr.id = item.id;
  Attr.title = item.text;
  if (item.Has("disabled")) Attr.style |= WS_DISABLED;
  if (item.Has("hidden")) Attr.style &= ~WS_VISIBLE;
  if (item.Has("transfer")) transfer_ = true;
  if (item.Has("notransfer")) transfer_ = false;
}

bool TControl::PlaceWidget() {
  QWidget* w = Widget();
  w->setObjectName(ControlName(Attr.id));
  if (!fromResource_) return TWindow::PlaceWidget();
  w->setEnabled(!(Attr.style & WS_DISABLED));
  w->setVisible(Attr.style & WS_VISIBLE);
  if (templateItem_) {
    int chars = templateItem_->Value("width", 0);
    if (chars > 0) w->setMinimumWidth(chars * AverageCharWidth(w));
  }
  return true;
}

void TControl::Notify(int code) {
  if (quiet_ || IsShuttingDown() || !Parent()) return;
  Parent()->SendMessage(WM_COMMAND, MakeWParam(Attr.id, code), ToLParam(this));
}

void TControl::Transfer(TTransferField&, TTransferDirection) {}

// ---- TButton

TButton::TButton(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
                 bool isDefault)
    : TControl(parent, id, text, x, y, w, h), isDefault_(isDefault) {}

TButton::TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

void TButton::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  isDefault_ = item.kind == TDialogItem::Kind::defButton;
}

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
  auto* b = new TControlWidget<QPushButton>(this, FromAnsi(Attr.title), parentWidget);
  b->setDefault(isDefault_);
  QObject::connect(b, &QPushButton::clicked, b, [this] { Notify(BN_CLICKED); });
  return b;
}

void TButton::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  if (auto* b = qobject_cast<QPushButton*>(Widget())) b->setText(FromAnsi(text));
}

std::string TButton::GetCaption() const { return Attr.title; }

void TButton::Click() {
  if (auto* b = qobject_cast<QPushButton*>(Widget())) b->click();
}

// ---- TCheckBox, TRadioButton

TCheckBox::TCheckBox(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
  transfer_ = true;
}

TCheckBox::TCheckBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
  transfer_ = true;
}

void TCheckBox::Connect(QAbstractButton* b) {
  b->setChecked(state_ == BF_CHECKED);
  QObject::connect(b, &QAbstractButton::clicked, b, [this] { Notify(BN_CLICKED); });
}

QWidget* TCheckBox::CreateWidget(QWidget* parentWidget) {
  auto* b = new TControlWidget<QCheckBox>(this, FromAnsi(Attr.title), parentWidget);
  if (state_ == BF_GRAYED) {
    b->setTristate(true);
    b->setCheckState(Qt::PartiallyChecked);
  }
  Connect(b);
  return b;
}

namespace {

// Tabbing into a group of radio buttons lands on its checked button.
class TRadioWidget : public TControlWidget<QRadioButton> {
 public:
  using TControlWidget::TControlWidget;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    const bool tabbed = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    if (tabbed && !isChecked() && autoExclusive() && parentWidget()) {
      for (auto* b : parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (b != this && b->autoExclusive() && b->isChecked() && b->isEnabled() && b->isVisible() &&
            (b->focusPolicy() & Qt::TabFocus)) {
          b->setFocus(e->reason());
          return;
        }
      }
    }
    TControlWidget::focusInEvent(e);
  }
};

}  // namespace

QWidget* TRadioButton::CreateWidget(QWidget* parentWidget) {
  auto* b = new TRadioWidget(this, FromAnsi(Attr.title), parentWidget);
  Connect(b);
  return b;
}

void TCheckBox::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  if (auto* b = qobject_cast<QAbstractButton*>(Widget())) b->setText(FromAnsi(text));
}

std::string TCheckBox::GetCaption() const { return Attr.title; }

int TCheckBox::GetCheck() const {
  if (auto* c = qobject_cast<QCheckBox*>(Widget())) {
    switch (c->checkState()) {
      case Qt::Checked: return BF_CHECKED;
      case Qt::PartiallyChecked: return BF_GRAYED;
      default: return BF_UNCHECKED;
    }
  }
  if (auto* b = qobject_cast<QAbstractButton*>(Widget())) return b->isChecked() ? BF_CHECKED : BF_UNCHECKED;
  return state_;
}

void TCheckBox::SetCheck(int state) {
  state_ = state;
  if (auto* c = qobject_cast<QCheckBox*>(Widget())) {
    if (state == BF_GRAYED) c->setTristate(true);
    c->setCheckState(state == BF_CHECKED ? Qt::Checked
                     : state == BF_GRAYED ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(Widget())) {
    // Unchecking one radio button of an exclusive group needs the group let go.
    bool exclusive = b->autoExclusive();
    if (state != BF_CHECKED && exclusive) b->setAutoExclusive(false);
    b->setChecked(state == BF_CHECKED);
    b->setAutoExclusive(exclusive);
  }
}

void TCheckBox::Transfer(TTransferField& field, TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    field = GetCheck();
  } else if (const int* state = std::get_if<int>(&field)) {
    SetCheck(*state);
  }
}

// ---- TGroupBox, TShade

TGroupBox::TGroupBox(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}

TGroupBox::TGroupBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

QWidget* TGroupBox::CreateWidget(QWidget* parentWidget) {
  return new TControlWidget<QGroupBox>(this, FromAnsi(Attr.title), parentWidget);
}

void TGroupBox::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  if (auto* g = qobject_cast<QGroupBox*>(Widget())) g->setTitle(FromAnsi(text));
}

std::string TGroupBox::GetCaption() const { return Attr.title; }

QWidget* TShade::CreateWidget(QWidget* parentWidget) {
  auto* f = new TControlWidget<QFrame>(this, parentWidget);
  bool blackFrame = TemplateItem() && TemplateItem()->kind == TDialogItem::Kind::frame;
  f->setFrameStyle(blackFrame ? (QFrame::Box | QFrame::Plain) : (QFrame::StyledPanel | QFrame::Sunken));
  return f;
}

// ---- TStatic

TStatic::TStatic(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}

TStatic::TStatic(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

void TStatic::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  if (item.Has("right")) Attr.style |= SS_RIGHT;
  else if (item.Has("center")) Attr.style |= SS_CENTER;
  if (item.Has("noprefix")) Attr.style |= SS_NOPREFIX;
}

QWidget* TStatic::CreateWidget(QWidget* parentWidget) {
  auto* l = new TControlWidget<QLabel>(this, parentWidget);
  if (IsIcon()) {
    l->setPixmap(IconResource(Attr.title));  // nothing shown for an unknown name
    l->setAlignment(Qt::AlignCenter);
    return l;
  }
  l->setTextFormat(Qt::PlainText);
  unsigned align = Attr.style & 0x3;
  l->setAlignment((align == SS_RIGHT    ? Qt::AlignRight
                   : align == SS_CENTER ? Qt::AlignHCenter
                                        : Qt::AlignLeft) |
                  Qt::AlignVCenter);
  l->setText((Attr.style & SS_NOPREFIX) ? FromAnsi(Attr.title) : WithoutPrefix(Attr.title));
  return l;
}

bool TStatic::IsIcon() const {
  return TemplateItem() && TemplateItem()->kind == TDialogItem::Kind::icon;
}

void TStatic::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  auto* l = qobject_cast<QLabel*>(Widget());
  if (l && IsIcon())
    l->setPixmap(IconResource(text));
  else if (l)
    l->setText((Attr.style & SS_NOPREFIX) ? FromAnsi(text) : WithoutPrefix(text));
}

std::string TStatic::GetCaption() const { return Attr.title; }

void TStatic::Transfer(TTransferField& field, TTransferDirection direction) {
  if (direction == TTransferDirection::getData) field = GetText();
  else if (const auto* text = std::get_if<std::string>(&field)) SetText(*text);
}

// ---- TEdit

TEdit::TEdit(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
             int textLimit)
    : TControl(parent, id, text, x, y, w, h), textLimit_(textLimit), text_(text) {
  transfer_ = true;
}

TEdit::TEdit(TWindow* parent, int resourceId, int textLimit)
    : TControl(parent, resourceId), textLimit_(textLimit) {
  transfer_ = true;
}

void TEdit::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  text_ = item.text;
  if (int limit = item.Value("maxlen", 0); limit > 0 && textLimit_ == 0) textLimit_ = limit;
  if (item.Has("readonly")) Attr.style |= ES_READONLY;
  if (item.Has("password")) Attr.style |= ES_PASSWORD;
  if (item.Has("right")) Attr.style |= ES_RIGHT;
  else if (item.Has("center")) Attr.style |= ES_CENTER;
}

QWidget* TEdit::CreateWidget(QWidget* parentWidget) {
  auto* e = new TControlWidget<QLineEdit>(this, parentWidget);
  if (textLimit_ > 0) e->setMaxLength(textLimit_);
  e->setReadOnly(Attr.style & ES_READONLY);
  if (Attr.style & ES_NUMBER)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  if (Attr.style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
  const unsigned align = Attr.style & 0x3;
  e->setAlignment((align == ES_RIGHT    ? Qt::AlignRight
                   : align == ES_CENTER ? Qt::AlignHCenter
                                        : Qt::AlignLeft) |
                  Qt::AlignVCenter);
  e->setText(FromAnsi(text_));
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { Notify(EN_CHANGE); });
  return e;
}

void TEdit::SetCaption(std::string_view text) {
  text_ = std::string(text);
  if (textLimit_ > 0 && static_cast<int>(text_.size()) > textLimit_) text_.resize(textLimit_);
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setText(FromAnsi(text_));
}

std::string TEdit::GetCaption() const {
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) return ToAnsi(e->text());
  return text_;
}

void TEdit::SetTextLimit(int limit) {
  textLimit_ = std::max(0, limit);
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setMaxLength(textLimit_ > 0 ? textLimit_ : 32767);
}

void TEdit::SetSelection(int start, int end) {
  auto* e = qobject_cast<QLineEdit*>(Widget());
  if (!e) return;
  if (start == end) {
    e->deselect();
    e->setCursorPosition(start);
  } else {
    e->setSelection(start, end - start);
  }
}

void TEdit::GetSelection(int& start, int& end) const {
  start = end = 0;
  auto* e = qobject_cast<QLineEdit*>(Widget());
  if (!e) return;
  if (e->hasSelectedText()) {
    start = e->selectionStart();
    end = start + static_cast<int>(e->selectedText().size());
  } else {
    start = end = e->cursorPosition();
  }
}

void TEdit::Transfer(TTransferField& field, TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    std::string text = GetText();
    if (textLimit_ > 0 && static_cast<int>(text.size()) > textLimit_) text.resize(textLimit_);
    field = text;
  } else if (const auto* text = std::get_if<std::string>(&field)) {
    SetText(*text);
  }
}

// ---- TListBox

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

// Owner-drawn rows: the parent measures and draws them.
class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  TOwnerDrawDelegate(TListBox* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (height_ <= 0 || option.font != font_) {
      // Measured again when the list's font changes.
      font_ = option.font;
      TMeasureItemStruct mis;
      mis.ctlId = list_->Attr.id;
      mis.itemId = index.row();
      mis.itemHeight = QFontMetrics(option.font).height();
      mis.itemData = index.data(kDataRole).toLongLong();
      if (TWindow* parent = list_->Parent())
        parent->SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(list_->Attr.id), ToLParam(&mis));
      height_ = std::max(1, mis.itemHeight);
    }
    return QSize(option.rect.width(), height_);
  }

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
    dis.rcItem = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    dis.itemData = index.isValid() ? index.data(kDataRole).toLongLong() : 0;
    TMessage msg{WM_DRAWITEM, static_cast<WPARAM>(list_->Attr.id), ToLParam(&dis)};
    parent->WndProc(msg);
    painter->restore();
    return !msg.defaulted;
  }

  TListBox* list_;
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
  void focusInEvent(QFocusEvent* e) override {
    TControlWidget::focusInEvent(e);
    const Qt::FocusReason reason = e->reason();
    const bool taken = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    if (!taken || selectionMode() != QAbstractItemView::SingleSelection || count() == 0 ||
        !selectedItems().isEmpty())
      return;
    const int row = currentRow() >= 0 ? currentRow() : 0;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
};

// An owner-drawn list also has its parent draw the focus row while it is
// empty, as there is no item for the delegate to paint.
class TOwnerDrawListWidget : public TListWidget {
 public:
  TOwnerDrawListWidget(TListBox* list, QWidget* parent)
      : TListWidget(list, parent), delegate_(new TOwnerDrawDelegate(list, this)) {
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QListWidget::paintEvent(e);
    if (count() > 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (hasFocus()) option.state |= QStyle::State_HasFocus;
    option.rect = QRect(0, 0, viewport()->width(), 0);
    option.rect.setHeight(delegate_->sizeHint(option, QModelIndex()).height());
    QPainter painter(viewport());
    delegate_->paint(&painter, option, QModelIndex());
  }
  void focusInEvent(QFocusEvent* e) override {
    TListWidget::focusInEvent(e);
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
  Attr.style |= LBS_STANDARD;
  transfer_ = true;
}

TListBox::TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
  Attr.style |= LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
  transfer_ = true;
}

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
  if (Attr.style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (Attr.style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else l->setSelectionMode(QAbstractItemView::SingleSelection);
  if (TemplateItem()) {
    int rows = TemplateItem()->Value("rows", 0);
    if (rows > 0) l->setMinimumHeight(rows * QFontMetrics(l->font()).height() + 2 * l->frameWidth());
  }
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] { Notify(LBN_SELCHANGE); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
  return l;
}

QListWidget* TListBox::listWidget() const { return qobject_cast<QListWidget*>(Widget()); }

int TListBox::InsertString(std::string_view text, int index) {
  QListWidget* l = listWidget();
  if (!l) return -1;
  Quiet quiet(this);
  QString s = FromAnsi(text);
  int count = l->count();
  if (index < 0 || index > count) index = count;
  if ((Attr.style & LBS_SORT) && index == count) {
    index = 0;
    while (index < count && CompareNoCase(l->item(index)->text(), s) <= 0) ++index;
  }
  auto* item = new QListWidgetItem(s);
  item->setData(kDataRole, qlonglong(0));
  l->insertItem(index, item);
  return index;
}

int TListBox::AddString(std::string_view text) { return InsertString(text, -1); }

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
    l->clearSelection();
    return;
  }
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
  for (int i = std::max(0, first); i <= last && i < l->count(); ++i) l->item(i)->setSelected(select);
}

int TListBox::GetTopIndex() const {
  QListWidget* l = listWidget();
  if (!l || l->count() == 0) return 0;
  QListWidgetItem* top = l->itemAt(0, 0);
  return top ? l->row(top) : 0;
}

void TListBox::SetTopIndex(int index) {
  QListWidget* l = listWidget();
  if (!l || index < 0 || index >= l->count()) return;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

int TListBox::GetCaretIndex() const {
  QListWidget* l = listWidget();
  return l ? l->currentRow() : -1;
}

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
  for (int index : data->selections) {
    if (listWidget() && listWidget()->selectionMode() == QAbstractItemView::SingleSelection)
      SetSelIndex(index);
    else
      SetSel(index, true);
  }
}

void TListBox::DefWndProc(TMessage& msg) {
  if (msg.message == WM_KEYDOWN && (Attr.style & LBS_WANTKEYBOARDINPUT) && Parent()) {
    LRESULT answer = Parent()->SendMessage(
        WM_VKEYTOITEM, MakeWParam(static_cast<int>(msg.wParam), GetCaretIndex()), ToLParam(this));
    if (answer == -2) return;
    if (answer >= 0) {
      SetSelIndex(static_cast<int>(answer));
      Notify(LBN_SELCHANGE);
      return;
    }
  }
  TControl::DefWndProc(msg);
}

// ---- TComboBox

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned comboStyle)
    : TControl(parent, id, {}, x, y, w, h) {
  Attr.style |= comboStyle;
  transfer_ = true;
}

TComboBox::TComboBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
  Attr.style |= CBS_DROPDOWN;
  transfer_ = true;
}

void TComboBox::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  Attr.style &= ~0x3u;
  if (item.Has("simple")) Attr.style |= CBS_SIMPLE;
  else if (item.Has("dropdownlist")) Attr.style |= CBS_DROPDOWNLIST;
  else Attr.style |= CBS_DROPDOWN;
  if (item.Has("sort")) Attr.style |= CBS_SORT;
}

QWidget* TComboBox::CreateWidget(QWidget* parentWidget) {
  auto* c = new TControlWidget<QComboBox>(this, parentWidget);
  c->setEditable((Attr.style & 0x3) != CBS_DROPDOWNLIST);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCurrentIndex(-1);
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] { Notify(CBN_SELCHANGE); });
  QObject::connect(c, &QComboBox::editTextChanged, c, [this] { Notify(CBN_EDITCHANGE); });
  return c;
}

QComboBox* TComboBox::comboWidget() const { return qobject_cast<QComboBox*>(Widget()); }

int TComboBox::InsertString(std::string_view text, int index) {
  QComboBox* c = comboWidget();
  if (!c) return -1;
  Quiet quiet(this);
  QString s = FromAnsi(text);
  int count = c->count();
  if (index < 0 || index > count) index = count;
  if ((Attr.style & CBS_SORT) && index == count) {
    index = 0;
    while (index < count && CompareNoCase(c->itemText(index), s) <= 0) ++index;
  }
  QString edit = c->isEditable() ? c->currentText() : QString();
  int current = c->currentIndex();
  c->insertItem(index, s, qlonglong(0));
  // Inserting must not choose a row.
  c->setCurrentIndex(current >= index && current >= 0 ? current + 1 : current);
  if (c->isEditable()) c->setEditText(edit);
  return index;
}

int TComboBox::AddString(std::string_view text) { return InsertString(text, -1); }

int TComboBox::DeleteString(int index) {
  QComboBox* c = comboWidget();
  if (!c || index < 0 || index >= c->count()) return -1;
  Quiet quiet(this);
  c->removeItem(index);
  return c->count();
}

void TComboBox::ClearList() {
  if (QComboBox* c = comboWidget()) {
    Quiet quiet(this);
    c->clear();
  }
}

int TComboBox::GetCount() const {
  QComboBox* c = comboWidget();
  return c ? c->count() : 0;
}

std::string TComboBox::GetString(int index) const {
  QComboBox* c = comboWidget();
  if (!c || index < 0 || index >= c->count()) return {};
  return ToAnsi(c->itemText(index));
}

std::intptr_t TComboBox::GetItemData(int index) const {
  QComboBox* c = comboWidget();
  if (!c || index < 0 || index >= c->count()) return 0;
  return static_cast<std::intptr_t>(c->itemData(index).toLongLong());
}

void TComboBox::SetItemData(int index, std::intptr_t data) {
  QComboBox* c = comboWidget();
  if (!c || index < 0 || index >= c->count()) return;
  c->setItemData(index, qlonglong(data));
}

int TComboBox::GetSelIndex() const {
  QComboBox* c = comboWidget();
  return c ? c->currentIndex() : -1;
}

void TComboBox::SetSelIndex(int index) {
  QComboBox* c = comboWidget();
  if (!c) return;
  Quiet quiet(this);
  c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

void TComboBox::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  QComboBox* c = comboWidget();
  if (!c) return;
  Quiet quiet(this);
  if (c->isEditable()) {
    c->setEditText(FromAnsi(text));
  } else {
    int index = c->findText(FromAnsi(text), Qt::MatchFixedString);
    c->setCurrentIndex(index);
  }
}

std::string TComboBox::GetCaption() const {
  QComboBox* c = comboWidget();
  return c ? ToAnsi(c->currentText()) : Attr.title;
}

void TComboBox::Transfer(TTransferField& field, TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    TComboBoxData data;
    for (int i = 0; i < GetCount(); ++i) data.strings.push_back(GetString(i));
    data.selection = GetCaption();
    field = std::move(data);
    return;
  }
  const auto* data = std::get_if<TComboBoxData>(&field);
  if (!data) return;
  ClearList();
  unsigned sortStyle = Attr.style & CBS_SORT;
  Attr.style &= ~CBS_SORT;
  for (const auto& s : data->strings) AddString(s);
  Attr.style |= sortStyle;
  SetCaption(data->selection);
}

// ---- TScrollBar

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal)
    : TControl(parent, id, {}, x, y, w, h), horizontal_(horizontal) {
  Attr.style |= horizontal ? SBS_HORZ : SBS_VERT;
}

QWidget* TScrollBar::CreateWidget(QWidget* parentWidget) {
  auto* s = new TControlWidget<QScrollBar>(this, horizontal_ ? Qt::Horizontal : Qt::Vertical,
                                           parentWidget);
  s->setRange(min_, max_);
  s->setValue(pos_);
  s->setSingleStep(lineMagnitude);
  s->setPageStep(pageMagnitude);
  // The scroll bar moves only when its owner sets the position, as the
  // owner's code expects: each action is told, then the position put back.
  QObject::connect(s, &QScrollBar::actionTriggered, s, [this, s](int action) {
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: break;
    }
    if (code < 0 || !Parent()) return;
    int proposed = s->sliderPosition();
    Parent()->SendMessage(horizontal_ ? WM_HSCROLL : WM_VSCROLL, MakeWParam(code, proposed),
                          ToLParam(this));
    s->setSliderPosition(pos_);
  });
  QObject::connect(s, &QScrollBar::sliderReleased, s, [this, s] {
    if (!Parent()) return;
    UINT msg = horizontal_ ? WM_HSCROLL : WM_VSCROLL;
    Parent()->SendMessage(msg, MakeWParam(SB_THUMBPOSITION, s->sliderPosition()), ToLParam(this));
    Parent()->SendMessage(msg, MakeWParam(SB_ENDSCROLL, 0), ToLParam(this));
    s->setSliderPosition(pos_);
  });
  return s;
}

void TScrollBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  pos_ = std::clamp(pos_, min_, max_);
  if (auto* s = qobject_cast<QScrollBar*>(Widget())) s->setRange(min_, max_);
}

void TScrollBar::GetRange(int& min, int& max) const {
  min = min_;
  max = max_;
}

int TScrollBar::GetPosition() const { return pos_; }

void TScrollBar::SetPosition(int pos) {
  pos_ = std::clamp(pos, min_, max_);
  if (auto* s = qobject_cast<QScrollBar*>(Widget())) s->setValue(pos_);
}

}  // namespace kt
