/*
 * Implements controls as thin shells around Qt widgets: text, style and value are kept in the
 * control, so they can be set before the widget exists. Template values, when there are some, are
 * applied first, CreateWidget then builds the widget from the stored state, and PlaceWidget names
 * it and shows or places it. After that, setters update both the stored state and the live widget,
 * while Qt signals travel the other way and become messages to the parent. Transfer moves a
 * control's value to or from a field of the dialog's record and ignores a field of the wrong type.
 */
#include "platform/qt/control.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include "platform/qt/ansi_text.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/icon_resource.h"

namespace kt {
namespace {

using detail::TControlWidget;

QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

// "&Name" shows "Name" in a static, as mnemonics do; "&&" is one '&'.
QString WithoutPrefix(std::string_view text) {
  // After an '&' the next character is used up too: in "a&&b" the first '&' writes one '&' and
  // skips the second, giving "a&b". In "&Name" the skipped position holds 'N', which is written by
  // the inner test. An '&' at the very end is dropped.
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

// Held at 1 or more so that a template width in characters always gives a positive pixel width.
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

// Position and size are not set here, because PlaceWidget leaves out the placing by coordinates
// when fromResource_ is set.
TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent) {
  menuUpdate = false;
  Attr.id = resourceId;
  Attr.style = WS_CHILD | WS_VISIBLE;
  fromResource_ = true;
}

// Has to run before CreateWidget, which reads the title and style bits set here. A later call
// would not change a widget that is already made.
void TControl::ApplyTemplate(const TDialogItem& item) {
  fromResource_ = true;
  templateItem_ = item;
  // The control keeps the description of itself only, without copies of the items nested in it.
  templateItem_->items.clear();
  Attr.id = item.id;
  Attr.title = item.text;
  if (item.Has("disabled")) Attr.style |= WS_DISABLED;
  if (item.Has("hidden")) Attr.style &= ~WS_VISIBLE;
  // With neither word in the template the constructor's choice stands; with both, "notransfer"
  // wins because it is tested last.
  if (item.Has("transfer")) transfer_ = true;
  if (item.Has("notransfer")) transfer_ = false;
}

bool TControl::PlaceWidget() {
  QWidget* w = Widget();
  w->setObjectName(ControlName(Attr.id));
  // Controls made in code are placed by the base class. Those from a template get only their
  // enabled and visible state here, and perhaps a minimum width.
  if (!fromResource_) return TWindow::PlaceWidget();
  w->setEnabled(!(Attr.style & WS_DISABLED));
  w->setVisible(Attr.style & WS_VISIBLE);
  if (templateItem_) {
    // The template gives the width in characters: 20 characters at an average of 7 pixels make a
    // minimum of 140 pixels. A missing or zero width sets no minimum.
    int chars = templateItem_->Value("width", 0);
    if (chars > 0) w->setMinimumWidth(chars * AverageCharWidth(w));
  }
  return true;
}

// The one way out for WM_COMMAND from these controls. Nothing is sent while a Quiet guard is
// alive, during shutdown or without a parent.
void TControl::Notify(int code) {
  if (quiet_ || IsShuttingDown() || !Parent()) return;
  Parent()->SendMessage(WM_COMMAND, MakeWParam(Attr.id, code), ToLParam(this));
}

// The base has no value to exchange, so the field is left as it was.
void TControl::Transfer(TTransferField&, TTransferDirection) {}

// ---- TButton

TButton::TButton(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
                 bool isDefault)
    : TControl(parent, id, text, x, y, w, h), isDefault_(isDefault) {}

TButton::TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

void TButton::ApplyTemplate(const TDialogItem& item) {
  TControl::ApplyTemplate(item);
  // Replaces whatever was set before: for a button bound to a template, the item's kind alone
  // decides whether it is the default.
  isDefault_ = item.kind == TDialogItem::Kind::defButton;
}

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
  auto* b = new TControlWidget<QPushButton>(this, FromAnsi(Attr.title), parentWidget);
  b->setDefault(isDefault_);
  // The widget is also the context object of the connection, so the connection ends when the
  // widget is destroyed.
  QObject::connect(b, &QPushButton::clicked, b, [this] { Notify(BN_CLICKED); });
  return b;
}

void TButton::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  if (auto* b = qobject_cast<QPushButton*>(Widget())) b->setText(FromAnsi(text));
}

std::string TButton::GetCaption() const { return Attr.title; }

// Goes through Qt's own click, so the parent gets BN_CLICKED just as from the mouse. A disabled
// button or one without a widget does nothing.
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

// Shared by check boxes and radio buttons. Qt sends clicked for user clicks and click(), not for
// setChecked, so SetCheck causes no BN_CLICKED.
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
    // Only keyboard tabbing is redirected; a mouse click on an unchecked button must keep the
    // focus there so that it can be chosen.
    if (tabbed && !isChecked() && autoExclusive() && parentWidget()) {
      for (auto* b : parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        // The target must be able to take the focus itself. It gets the same tab reason, but being
        // checked it fails the test above, so the focus is not passed on again.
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

// The widget is asked first, since user clicks do not update state_. QCheckBox is tried before the
// general button because only it can report the grayed state.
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

// state_ is stored even without a widget, for CreateWidget to use. A radio button has no grayed
// look, so BF_GRAYED unchecks it.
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
  // A shade made in code has no template item and so gets the sunken panel.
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
  // "right" wins when a template names both alignments.
  if (item.Has("right")) Attr.style |= SS_RIGHT;
  else if (item.Has("center")) Attr.style |= SS_CENTER;
  if (item.Has("noprefix")) Attr.style |= SS_NOPREFIX;
}

QWidget* TStatic::CreateWidget(QWidget* parentWidget) {
  auto* l = new TControlWidget<QLabel>(this, parentWidget);
  // For an icon the title is a resource name, not text to show, so the text alignment and prefix
  // rules are passed over.
  if (IsIcon()) {
    l->setPixmap(IconResource(Attr.title));  // nothing shown for an unknown name
    l->setAlignment(Qt::AlignCenter);
    return l;
  }
  // Without this QLabel could take text that looks like markup for rich text.
  l->setTextFormat(Qt::PlainText);
  // The low two bits hold the alignment: SS_NOPREFIX | SS_RIGHT is 0x82, and 0x82 & 0x3 is 2,
  // SS_RIGHT. The value 3 falls through to left.
  unsigned align = Attr.style & 0x3;
  l->setAlignment((align == SS_RIGHT    ? Qt::AlignRight
                   : align == SS_CENTER ? Qt::AlignHCenter
                                        : Qt::AlignLeft) |
                  Qt::AlignVCenter);
  l->setText((Attr.style & SS_NOPREFIX) ? FromAnsi(Attr.title) : WithoutPrefix(Attr.title));
  return l;
}

bool TStatic::IsIcon() const {
  // A static made in code has no template item, so it is never an icon.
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

// Answers the stored text with its '&' marks, which can differ from what the label shows. Transfer
// reads the same text.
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
  // A limit given in code goes before the template's: 10 from the constructor stays 10 with maxlen
  // 20, while 0 becomes 20.
  if (int limit = item.Value("maxlen", 0); limit > 0 && textLimit_ == 0) textLimit_ = limit;
  if (item.Has("readonly")) Attr.style |= ES_READONLY;
  if (item.Has("password")) Attr.style |= ES_PASSWORD;
  if (item.Has("right")) Attr.style |= ES_RIGHT;
  else if (item.Has("center")) Attr.style |= ES_CENTER;
}

QWidget* TEdit::CreateWidget(QWidget* parentWidget) {
  auto* e = new TControlWidget<QLineEdit>(this, parentWidget);
  // Set before the text, so that QLineEdit cuts an initial text that is too long.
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
  // Connected after setText, so the initial text sends no EN_CHANGE. Unlike clicked, textChanged
  // also fires for changes made by code, so a later SetCaption that alters the text does notify
  // the parent unless a Quiet guard is alive.
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { Notify(EN_CHANGE); });
  return e;
}

void TEdit::SetCaption(std::string_view text) {
  text_ = std::string(text);
  // With a limit of 5, "abcdefg" is stored as "abcde". The stored copy is cut here because there
  // may be no widget yet to do it.
  if (textLimit_ > 0 && static_cast<int>(text_.size()) > textLimit_) text_.resize(textLimit_);
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setText(FromAnsi(text_));
}

std::string TEdit::GetCaption() const {
  // What the user types reaches only the widget, so text_ is used just while there is none.
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) return ToAnsi(e->text());
  return text_;
}

void TEdit::SetTextLimit(int limit) {
  textLimit_ = std::max(0, limit);
  // 32767 is QLineEdit's own default maximum and stands for "no limit". Lowering the limit cuts
  // the text already in the widget.
  if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setMaxLength(textLimit_ > 0 ? textLimit_ : 32767);
}

// The end is exclusive and QLineEdit wants a length: 2 to 5 becomes start 2, length 3. Equal
// values only move the cursor.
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

// The counterpart of SetSelection, with the end exclusive: three characters selected from 2 answer
// 2 and 5. With no selection both are the cursor position, and without a widget both are 0.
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
    // Counts the bytes of the converted text, whereas the widget's own limit counts its
    // characters.
    if (textLimit_ > 0 && static_cast<int>(text.size()) > textLimit_) text.resize(textLimit_);
    field = text;
  } else if (const auto* text = std::get_if<std::string>(&field)) {
    SetText(*text);
  }
}

// ---- TScrollBar

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal)
    : TControl(parent, id, {}, x, y, w, h), horizontal_(horizontal) {
  Attr.style |= horizontal ? SBS_HORZ : SBS_VERT;
}

QWidget* TScrollBar::CreateWidget(QWidget* parentWidget) {
  auto* s = new TControlWidget<QScrollBar>(this, horizontal_ ? Qt::Horizontal : Qt::Vertical,
                                           parentWidget);
  // The range comes first because setValue clamps to the range in force.
  s->setRange(min_, max_);
  s->setValue(pos_);
  // Both step sizes are read when the widget is made; changing the fields later does not reach it.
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
    // An action with no matching scroll code is not reported.
    if (code < 0 || !Parent()) return;
    // Qt has already moved the slider position but not yet the value. With pos_ 20 and a page of
    // 10, a page down proposes 30.
    int proposed = s->sliderPosition();
    Parent()->SendMessage(horizontal_ ? WM_HSCROLL : WM_VSCROLL, MakeWParam(code, proposed),
                          ToLParam(this));
    // Qt takes the value from the slider position after this handler. If the owner called
    // SetPosition(30) during the message, pos_ is 30 and the bar moves; if not, it returns to 20.
    s->setSliderPosition(pos_);
  });
  QObject::connect(s, &QScrollBar::sliderReleased, s, [this, s] {
    if (!Parent()) return;
    UINT msg = horizontal_ ? WM_HSCROLL : WM_VSCROLL;
    // The order matters to the owner: the final thumb position comes first, then SB_ENDSCROLL
    // closes the scroll.
    Parent()->SendMessage(msg, MakeWParam(SB_THUMBPOSITION, s->sliderPosition()), ToLParam(this));
    Parent()->SendMessage(msg, MakeWParam(SB_ENDSCROLL, 0), ToLParam(this));
    s->setSliderPosition(pos_);
  });
  return s;
}

void TScrollBar::SetRange(int min, int max) {
  min_ = min;
  // A maximum below the minimum is raised to it, which also keeps the bounds valid for std::clamp
  // on the next line. A position of 80 becomes 50 when the range shrinks to 0 to 50.
  max_ = std::max(min, max);
  pos_ = std::clamp(pos_, min_, max_);
  if (auto* s = qobject_cast<QScrollBar*>(Widget())) s->setRange(min_, max_);
}

void TScrollBar::GetRange(int& min, int& max) const {
  min = min_;
  max = max_;
}

int TScrollBar::GetPosition() const { return pos_; }

// Values outside the range are clamped: 150 in 0 to 100 gives 100. setValue does not raise
// actionTriggered, so the owner can call this while handling a scroll message without being sent
// another.
void TScrollBar::SetPosition(int pos) {
  pos_ = std::clamp(pos, min_, max_);
  if (auto* s = qobject_cast<QScrollBar*>(Widget())) s->setValue(pos_);
}

}  // namespace kt
