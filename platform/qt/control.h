#pragma once
// Controls: buttons, check boxes, radio buttons, group boxes, statics, edits,
// list boxes, combo boxes and scroll bars. A control tells its parent what
// happens as WM_COMMAND (MakeWParam(id, notification), lParam the control);
// scroll bars send WM_HSCROLL / WM_VSCROLL.
//
// A control is made in code (parent, id, text, x, y, w, h) or bound to a
// control of its dialog's template (parent, resource id); a dialog makes a
// plain control for every template control that has none bound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/qt/dialog_template.h"
#include "platform/qt/window.h"

class QAbstractButton;
class QListWidget;
class QComboBox;
class QScrollBar;

namespace kt {

// List box styles (low bits of Attr.style).
inline constexpr unsigned LBS_NOTIFY = 0x0001;
inline constexpr unsigned LBS_SORT = 0x0002;
inline constexpr unsigned LBS_MULTIPLESEL = 0x0008;
inline constexpr unsigned LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr unsigned LBS_HASSTRINGS = 0x0040;
inline constexpr unsigned LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr unsigned LBS_EXTENDEDSEL = 0x0800;
inline constexpr unsigned LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;
// Combo box styles.
inline constexpr unsigned CBS_SIMPLE = 0x0001;
inline constexpr unsigned CBS_DROPDOWN = 0x0002;
inline constexpr unsigned CBS_DROPDOWNLIST = 0x0003;
inline constexpr unsigned CBS_SORT = 0x0100;
// Scroll bar styles.
inline constexpr unsigned SBS_HORZ = 0x0000;
inline constexpr unsigned SBS_VERT = 0x0001;
// Edit styles.
inline constexpr unsigned ES_LEFT = 0x0000;
inline constexpr unsigned ES_CENTER = 0x0001;
inline constexpr unsigned ES_RIGHT = 0x0002;
inline constexpr unsigned ES_MULTILINE = 0x0004;
inline constexpr unsigned ES_PASSWORD = 0x0020;
inline constexpr unsigned ES_READONLY = 0x0800;
inline constexpr unsigned ES_NUMBER = 0x2000;  // digits only
// Static styles.
inline constexpr unsigned SS_LEFT = 0x0000;
inline constexpr unsigned SS_CENTER = 0x0001;
inline constexpr unsigned SS_RIGHT = 0x0002;
inline constexpr unsigned SS_NOPREFIX = 0x0080;

// The transfer record of a dialog: one field per taking-part control, in the
// template's control order.
enum class TTransferDirection { getData, setData };

struct TListBoxData {
  std::vector<std::string> strings;
  std::vector<int> selections;  // indexes of the selected rows
  friend bool operator==(const TListBoxData&, const TListBoxData&) = default;
};

struct TComboBoxData {
  std::vector<std::string> strings;
  std::string selection;  // the text of the edit part or of the selected row
  friend bool operator==(const TComboBoxData&, const TComboBoxData&) = default;
};

// Text for edits and statics, the check state for check boxes and radio
// buttons, list data for list and combo boxes.
using TTransferField = std::variant<std::string, int, TListBoxData, TComboBoxData>;
using TTransferRecord = std::vector<TTransferField>;

class TControl : public TWindow {
 public:
  TControl(TWindow* parent, int id, std::string_view title, int x, int y, int w, int h);
  TControl(TWindow* parent, int resourceId);

  bool IsFromResource() const { return fromResource_; }
  // Set by the dialog before the control is made from its template.
  virtual void ApplyTemplate(const TDialogItem& item);
  const std::optional<TDialogItem>& TemplateItem() const { return templateItem_; }

  bool TransferEnabled() const { return transfer_; }
  void EnableTransfer() { transfer_ = true; }
  void DisableTransfer() { transfer_ = false; }
  // Exchanges the control's value with one field of the transfer record.
  virtual void Transfer(TTransferField& field, TTransferDirection direction);

  std::string GetClassName() const override { return "KTControl"; }

 protected:
  bool PlaceWidget() override;
  // WM_COMMAND with `code` to the parent.
  void Notify(int code);
  // Suppresses notifications while the program itself changes the control.
  struct Quiet {
    explicit Quiet(TControl* c) : control(c), old(c->quiet_) { c->quiet_ = true; }
    ~Quiet() { control->quiet_ = old; }
    TControl* control;
    bool old;
  };
  bool quiet_ = false;
  bool transfer_ = false;

 private:
  bool fromResource_ = false;
  std::optional<TDialogItem> templateItem_;
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
          bool isDefault = false);
  TButton(TWindow* parent, int resourceId);
  void ApplyTemplate(const TDialogItem& item) override;
  void SetCaption(std::string_view text) override;
  std::string GetCaption() const override;
  // Clicks the button as the user would.
  void Click();

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  bool isDefault_ = false;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h);
  TCheckBox(TWindow* parent, int resourceId);
  void SetCaption(std::string_view text) override;
  std::string GetCaption() const override;
  int GetCheck() const;  // BF_UNCHECKED, BF_CHECKED or BF_GRAYED
  void SetCheck(int state);
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }
  void Transfer(TTransferField& field, TTransferDirection direction) override;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void Connect(QAbstractButton* button);
  int state_ = BF_UNCHECKED;  // before the widget exists
};

class TRadioButton : public TCheckBox {
 public:
  using TCheckBox::TCheckBox;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h);
  TGroupBox(TWindow* parent, int resourceId);
  void SetCaption(std::string_view text) override;
  std::string GetCaption() const override;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

// A shaded frame or a black rectangle of a template.
class TShade : public TControl {
 public:
  using TControl::TControl;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h);
  TStatic(TWindow* parent, int resourceId);
  void ApplyTemplate(const TDialogItem& item) override;
  void SetCaption(std::string_view text) override;
  std::string GetCaption() const override;
  void SetText(std::string_view text) { SetCaption(text); }
  std::string GetText() const { return GetCaption(); }
  void Transfer(TTransferField& field, TTransferDirection direction) override;
  // An icon control of a template: its text names an icon resource
  // (platform/qt/icon_resource.h), which it shows.
  bool IsIcon() const;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

class TEdit : public TControl {
 public:
  // textLimit: characters the edit accepts (0: no limit).
  TEdit(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
        int textLimit = 0);
  TEdit(TWindow* parent, int resourceId, int textLimit = 0);
  void ApplyTemplate(const TDialogItem& item) override;
  void SetCaption(std::string_view text) override;
  std::string GetCaption() const override;
  void SetText(std::string_view text) { SetCaption(text); }
  std::string GetText() const { return GetCaption(); }
  void SetTextLimit(int limit);
  int GetTextLimit() const { return textLimit_; }
  void SetSelection(int start, int end);
  void GetSelection(int& start, int& end) const;
  void Clear() { SetText(""); }
  void Transfer(TTransferField& field, TTransferDirection direction) override;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  int textLimit_ = 0;
  std::string text_;  // before the widget exists
};

class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int id, int x, int y, int w, int h);
  TListBox(TWindow* parent, int resourceId);
  void ApplyTemplate(const TDialogItem& item) override;

  // Rows. Indexes start at 0; an index out of range answers -1 or empty.
  int AddString(std::string_view text);
  int InsertString(std::string_view text, int index);  // -1 appends
  int DeleteString(int index);                         // the rows left, -1 for a bad index
  void ClearList();
  int GetCount() const;
  std::string GetString(int index) const;
  // Row data (for owner-drawn rows, the caller's item).
  int AddItemData(std::intptr_t data);
  int InsertItemData(std::intptr_t data, int index);
  std::intptr_t GetItemData(int index) const;
  void SetItemData(int index, std::intptr_t data);

  // Single selection.
  int GetSelIndex() const;       // -1 when none
  void SetSelIndex(int index);   // -1 clears
  std::string GetSelString() const;
  // Multiple selection.
  int GetSelCount() const;
  std::vector<int> GetSelIndexes() const;
  void SetSel(int index, bool select);
  void SetSelItemRange(bool select, int first, int last);
  int GetTopIndex() const;
  void SetTopIndex(int index);
  int GetCaretIndex() const;

  void Transfer(TTransferField& field, TTransferDirection direction) override;
  void DefWndProc(TMessage& msg) override;
  QListWidget* listWidget() const;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

class TComboBox : public TControl {
 public:
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned comboStyle = CBS_DROPDOWN);
  TComboBox(TWindow* parent, int resourceId);
  void ApplyTemplate(const TDialogItem& item) override;

  int AddString(std::string_view text);
  int InsertString(std::string_view text, int index);
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;
  std::string GetString(int index) const;
  std::intptr_t GetItemData(int index) const;
  void SetItemData(int index, std::intptr_t data);
  int GetSelIndex() const;
  void SetSelIndex(int index);
  void SetCaption(std::string_view text) override;  // the edit part
  std::string GetCaption() const override;
  void Transfer(TTransferField& field, TTransferDirection direction) override;
  QComboBox* comboWidget() const;

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
};

class TScrollBar : public TControl {
 public:
  TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal);
  void SetRange(int min, int max);
  void GetRange(int& min, int& max) const;
  int GetPosition() const;
  void SetPosition(int pos);
  int lineMagnitude = 1;
  int pageMagnitude = 10;
  bool IsHorizontal() const { return horizontal_; }

 protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;

 private:
  bool horizontal_;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
};

}  // namespace kt
