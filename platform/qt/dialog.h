#pragma once
// Dialogs built from templates (resources/dialogs/<NAME>.dlg). Execute runs
// one modally and answers the id that ended it (IDOK, IDCANCEL or any
// EndDialog value; -1 when the template is missing). A dialog adopted by a
// window through MakeWindow runs modeless.
//
// Setup: the template's controls are made (bound control objects first, a
// plain control for the others), then SetupWindow runs, whose base fills the
// controls from the transfer record. OK (id 1) asks CanClose, reads the
// controls back into the record and ends the dialog; Cancel (id 2), Escape
// and closing the dialog end it with IDCANCEL.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/control.h"
#include "platform/qt/dialog_template.h"
#include "platform/qt/window.h"

class QBoxLayout;

namespace kt {

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, std::string_view templateName);

  // The caller's record (not owned), exchanged in the template's control order.
  TTransferRecord* TransferBuffer = nullptr;

  virtual int Execute();
  // Makes a modeless dialog and shows it.
  bool Create() override;
  virtual void EndDialog(int result);
  virtual void Ok(TMessage& msg);
  virtual void Cancel(TMessage& msg);
  virtual void TransferData(TTransferDirection direction);
  void SetupWindow() override;

  bool IsModal() const { return modal_; }
  int Result() const { return result_; }
  const std::string& TemplateName() const { return templateName_; }
  const TDialogTemplate* Template() const { return template_ ? &*template_ : nullptr; }

  // Binds a control object of type T to template control `id` (call it in the constructor).
  template <class T, class... Args>
  T* Bind(int id, Args&&... args) {
    return static_cast<T*>(AdoptChild(std::make_unique<T>(this, id, std::forward<Args>(args)...)));
  }
  // The control with `id`, as T (nullptr when there is none or it is not a T).
  template <class T = TControl>
  T* Item(int id) const {
    return dynamic_cast<T*>(ChildWithId(id));
  }
  // The controls in transfer order: the template's, then those made in code.
  std::vector<TControl*> TransferControls() const;

  std::string GetClassName() const override { return "KTDialog"; }
  void SetCaption(std::string_view text) override;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  bool PlaceWidget() override;
  void WindowClosing() override;

 private:
  void Build(const std::vector<TDialogItem>& items, QBoxLayout* layout);
  TControl* ControlFor(const TDialogItem& item);

  std::string templateName_;
  std::optional<TDialogTemplate> template_;
  std::vector<TControl*> templateControls_;
  bool modal_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace kt
