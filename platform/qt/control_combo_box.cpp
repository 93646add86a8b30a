// TComboBox: a list with an edit part, or a drop-down list.

#include <QComboBox>

#include "platform/qt/ansi_text.h"
#include "platform/qt/control.h"
#include "platform/qt/control_widget.h"

namespace kt {
namespace {

using detail::CompareNoCase;
using detail::TControlWidget;

}  // namespace

// ---- TComboBox

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned comboStyle)
    : TControl(parent, id, {}, x, y, w, h) {
  // The list type sits in the low two bits of the style, so comboStyle should carry one CBS_ type,
  // with flags such as CBS_SORT beside it.
  Attr.style |= comboStyle;
  transfer_ = true;
}

TComboBox::TComboBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
  Attr.style |= CBS_DROPDOWN;
  transfer_ = true;
}

void TComboBox::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  // The type bits must be cleared first, because the constructor has already put CBS_DROPDOWN
  // there and the types are numbers, not flags: in the Windows values, 2 (drop-down) or-ed with 1
  // (simple) gives 3, a drop-down list.
  Attr.style &= ~0x3u;
  if (item.Has("simple")) Attr.style |= CBS_SIMPLE;
  else if (item.Has("dropdownlist")) Attr.style |= CBS_DROPDOWNLIST;
  else Attr.style |= CBS_DROPDOWN;
  if (item.Has("sort")) Attr.style |= CBS_SORT;
}

QWidget* TComboBox::CreateWidget(QWidget* parentWidget) {
  auto* c = new TControlWidget<QComboBox>(this, parentWidget);
  c->setEditable((Attr.style & 0x3) != CBS_DROPDOWNLIST);
  // Without this, Enter in the edit part would add the typed text as a new row.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCurrentIndex(-1);
  // Both signals also fire when code changes the row or the text, not just the user, so the
  // methods below that do this hold a Quiet.
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] { Notify(CBN_SELCHANGE); });
  QObject::connect(c, &QComboBox::editTextChanged, c, [this] { Notify(CBN_EDITCHANGE); });
  return c;
}

// Null until the widget exists, so each caller needs an answer for that case.
QComboBox* TComboBox::comboWidget() const { return qobject_cast<QComboBox*>(Widget()); }

// Returns the row the text ended up in, or -1 without a widget. Sorting applies just when the row
// would go at the end; an index inside the list is obeyed even with CBS_SORT.
int TComboBox::InsertString(std::string_view text, int index) {
  QComboBox* c = comboWidget();
  if (!c) return -1;
  Quiet quiet(this);
  QString s = FromAnsi(text);
  int count = c->count();
  if (index < 0 || index > count) index = count;
  if ((Attr.style & CBS_SORT) && index == count) {
    // Stops at the first greater row, so equal texts keep their order of arrival: "Fig" added to
    // "Apple", "pear" gets row 1.
    index = 0;
    while (index < count && CompareNoCase(c->itemText(index), s) <= 0) ++index;
  }
  // Qt chooses the first row put into an empty combo box, and choosing a row overwrites the edit
  // text, so both are saved and put back.
  QString edit = c->isEditable() ? c->currentText() : QString();
  // The chosen row moves down when the new one lands at or above it: with row 2 chosen, inserting
  // at 1 makes it 3, inserting at 3 leaves it 2, and -1 stays -1.
  int current = c->currentIndex();
  c->insertItem(index, s, qlonglong(0));
  // Inserting must not choose a row.
  c->setCurrentIndex(current >= index && current >= 0 ? current + 1 : current);
  if (c->isEditable()) c->setEditText(edit);
  return index;
}

int TComboBox::AddString(std::string_view text) { return InsertString(text, -1); }

// Returns the number of rows left, so 0 is a success that emptied the list and -1 a failure.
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
  // Kept so that GetCaption has an answer while there is no widget.
  Attr.title = std::string(text);
  QComboBox* c = comboWidget();
  if (!c) return;
  Quiet quiet(this);
  if (c->isEditable()) {
    c->setEditText(FromAnsi(text));
  } else {
    // Matches the whole text without regard to case; no match gives -1, which leaves no row
    // chosen.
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
  // A field that holds another control's kind of record leaves the list untouched.
  if (!data) return;
  ClearList();
  // AddString would sort the rows, so the sort bit is taken out while the record's order is
  // copied, then put back for later additions.
  unsigned sortStyle = Attr.style & CBS_SORT;
  Attr.style &= ~CBS_SORT;
  for (const auto& s : data->strings) AddString(s);
  Attr.style |= sortStyle;
  // Must follow the filling: a drop-down list can choose the text just when its row is there.
  SetCaption(data->selection);
}

}  // namespace kt
