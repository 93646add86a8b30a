/*
 * Turns a dialog template into a Qt dialog, runs it modally or modeless, and copies values between
 * its controls and the caller's record. Build walks the template recursively, and the order in
 * which it creates controls fixes which record field belongs to which control. Escape and the
 * close box are turned into messages that end in Cancel, while Ok first reads the controls back;
 * both finish in EndDialog. That method stores the result and the ended_ mark, which Execute
 * consults around its modal loop.
 */
#include "platform/qt/dialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>

#include "platform/qt/ansi_text.h"
#include "platform/qt/window_widget.h"

namespace kt {
namespace {

class TDialogWidget : public QDialog, public detail::TWindowLink {
 public:
  TDialogWidget(TWindow* window, QWidget* parent) : QDialog(parent), TWindowLink(window) {}

  // The base version would hide the dialog at once; going through the command lets an overridden
  // Cancel decide.
  void reject() override {
    // Escape, and the window's close box through closeEvent, mean Cancel.
    if (linked) linked->SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, 0), 0);
    else QDialog::reject();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignored so that Qt does not close the widget itself; the WM_CLOSE handler decides what
    // happens.
    e->ignore();
    if (linked) linked->SendMessage(WM_CLOSE);
  }
};

}  // namespace

TDialog::TDialog(TWindow* parent, std::string_view templateName)
    : TWindow(parent), templateName_(templateName) {
  Attr.style = WS_CAPTION | WS_SYSMENU;
  template_ = FindDialogTemplate(templateName_);
  if (template_) Attr.title = template_->caption;
  // The handlers call virtual methods, so a derived dialog changes OK or Cancel by overriding
  // them, without registering again.
  OnCommand(IDOK, [this](TMessage& m) { Ok(m); });
  OnCommand(IDCANCEL, [this](TMessage& m) { Cancel(m); });
  OnMessage(WM_CLOSE, [this](TMessage&) { SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, 0), 0); });
}

QWidget* TDialog::CreateWidget(QWidget*) {
  if (!template_) return nullptr;
  QWidget* owner = nullptr;
  // The owner is the top-level window around the parent, not the parent's own widget, which may be
  // a child inside it.
  if (Parent() && Parent()->Widget()) owner = Parent()->Widget()->window();
  auto* dlg = new TDialogWidget(this, owner);
  dlg->setObjectName(FromAnsi(templateName_));
  dlg->setWindowTitle(FromAnsi(Attr.title));
  // modal_ has to be settled before the widget is made, which is why Execute and Create set it
  // first.
  dlg->setModal(modal_);
  return dlg;
}

bool TDialog::PlaceWidget() { return true; }

TControl* TDialog::ControlFor(const TDialogItem& item) {
  if (item.id != -1)
    if (auto* bound = dynamic_cast<TControl*>(ChildWithId(item.id)); bound && !bound->IsCreated()) {
      bound->ApplyTemplate(item);
      return bound;
    }
  std::unique_ptr<TControl> made;
  using K = TDialogItem::Kind;
  switch (item.kind) {
    case K::button:
    case K::defButton: made = std::make_unique<TButton>(this, item.id); break;
    case K::check: made = std::make_unique<TCheckBox>(this, item.id); break;
    case K::radio: made = std::make_unique<TRadioButton>(this, item.id); break;
    case K::edit: made = std::make_unique<TEdit>(this, item.id); break;
    case K::listBox: made = std::make_unique<TListBox>(this, item.id); break;
    case K::comboBox: made = std::make_unique<TComboBox>(this, item.id); break;
    case K::group: made = std::make_unique<TGroupBox>(this, item.id); break;
    case K::shade:
    case K::frame: made = std::make_unique<TShade>(this, item.id); break;
    default: made = std::make_unique<TStatic>(this, item.id); break;
  }
  made->ApplyTemplate(item);
  return static_cast<TControl*>(AdoptChild(std::move(made)));
}

// Stretch, row and column items shape just the layout; the others become controls. Groups and
// shades get a layout of their own for their nested items.
void TDialog::Build(const std::vector<TDialogItem>& items, QBoxLayout* layout) {
  using K = TDialogItem::Kind;
  for (const auto& item : items) {
    switch (item.kind) {
      case K::stretch:
        layout->addStretch(1);
        continue;
      case K::row:
      case K::column: {
        auto* inner = new QBoxLayout(item.kind == K::row ? QBoxLayout::LeftToRight
                                                         : QBoxLayout::TopToBottom);
        layout->addLayout(inner);
        Build(item.items, inner);
        continue;
      }
      default:
        break;
    }
    TControl* control = ControlFor(item);
    if (!control) continue;
    // Created in the dialog even when nested; adding it to a group's layout then moves it into the
    // group's widget.
    if (!control->CreateIn(Widget())) continue;
    // Recorded before the nested items are built, so a group comes ahead of its members: group 10
    // holding 11 and 12, followed by 13, gives 10, 11, 12, 13.
    templateControls_.push_back(control);
    bool grows = item.kind == K::listBox || item.kind == K::group || item.kind == K::shade;
    layout->addWidget(control->Widget(), grows ? 1 : 0);
    if (item.kind == K::group || item.kind == K::shade) {
      auto* inner = new QBoxLayout(QBoxLayout::TopToBottom, control->Widget());
      Build(item.items, inner);
    }
  }
}

void TDialog::SetupWindow() {
  // A dialog can be run again, and pointers from the last run must not stay in the transfer order.
  templateControls_.clear();
  auto* root = new QBoxLayout(QBoxLayout::TopToBottom, Widget());
  // A dialog keeps the size of its template: no sizing frame.
  root->setSizeConstraint(QLayout::SetFixedSize);
  Build(template_->items, root);
  TWindow::SetupWindow();
  Widget()->adjustSize();
  // Has to come after Build, because filling a list box or combo box does nothing while it has no
  // widget.
  TransferData(TTransferDirection::setData);
}

std::vector<TControl*> TDialog::TransferControls() const {
  std::vector<TControl*> out = templateControls_;
  for (TWindow* w : Children()) {
    // The template's controls are children too, so those already in the list are skipped and not
    // given a second field.
    auto* c = dynamic_cast<TControl*>(w);
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

void TDialog::TransferData(TTransferDirection direction) {
  if (!TransferBuffer) return;
  std::size_t index = 0;
  for (TControl* c : TransferControls()) {
    // A control with transfer switched off uses up no field: with the second of three controls
    // off, the first takes field 0 and the third field 1.
    if (!c->TransferEnabled()) continue;
    if (index >= TransferBuffer->size()) {
      // A short record: the controls past its end are left alone when
      // setting, and added to it when reading.
      if (direction == TTransferDirection::setData) break;
      TransferBuffer->emplace_back();
    }
    c->Transfer((*TransferBuffer)[index], direction);
    ++index;
  }
}

int TDialog::Execute() {
  if (!template_) return -1;
  modal_ = true;
  // Reset before Create, since code run during setup may already call EndDialog; exec is then
  // skipped, as it would show a dialog that is over.
  ended_ = false;
  result_ = IDCANCEL;
  if (!TWindow::Create()) return -1;
  auto* dlg = qobject_cast<QDialog*>(Widget());
  if (!dlg) return -1;
  if (!ended_) dlg->exec();
  // The widget goes away here, after the loop, and not inside EndDialog; result_ is a member and
  // outlives it.
  Destroy();
  return result_;
}

bool TDialog::Create() {
  modal_ = false;
  if (!TWindow::Create()) return false;
  Widget()->show();
  return true;
}

void TDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (modal_) {
    // done() makes the exec call in Execute return; a modeless dialog has no such loop and is shut
    // down directly.
    if (auto* dlg = qobject_cast<QDialog*>(Widget())) dlg->done(result);
  } else {
    ShutDownWindow();
  }
}

void TDialog::Ok(TMessage&) {
  // A refusal leaves the dialog open and the record untouched, as the controls are read just after
  // this test.
  if (!CanClose()) return;
  TransferData(TTransferDirection::getData);
  EndDialog(IDOK);
}

void TDialog::Cancel(TMessage&) { EndDialog(IDCANCEL); }

void TDialog::SetCaption(std::string_view text) {
  Attr.title = std::string(text);
  if (Widget()) Widget()->setWindowTitle(FromAnsi(text));
}

void TDialog::WindowClosing() {}

}  // namespace kt
