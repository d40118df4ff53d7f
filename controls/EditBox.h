#pragma once
// EditBox: a single- or multi-line text field, from the small input fields
// to the main window's read-only reading area. Selections are counted in
// bytes of the GBK text; the typed-value input modes filter typed characters
// and settle the text when the box loses the focus; an up-down control may
// step the number in a single-line box. The edit messages (WM_SETTEXT,
// EM_SETSEL, EM_REPLACESEL, WM_PASTE and the others) act on it as on a
// Windows edit control.

#include <QPointer>
#include <utility>

#include "controls/EditWidgets.h"
#include "controls/SpinButton.h"
#include "runtime/Unit.h"

namespace tsx {

// The edit box's own properties by full index.
namespace edit_box_properties {
enum Property : int {
  kContent = 8,
  kBorder,
  kTextColor,
  kBackColor,
  kFont,
  kHideSel,
  kMaxAllowLength,
  kAllowMultiLines,
  kScrollBars,
  kAlignment,
  kInputMode,
  kPasswordChar,
  kCaseConversion,
  kSpinButton,
  kSpinMin,
  kSpinMax,
  kSelStart,
  kSelLength,
  kSelText,
  kDataSource,
  kDataColumn,
};
}  // namespace edit_box_properties

// The edit messages the box answers (the base answers WM_GETTEXT and
// WM_GETTEXTLENGTH).
namespace edit_messages {
inline constexpr std::uint32_t kGetSel = 0x00B0;
inline constexpr std::uint32_t kSetSel = 0x00B1;
inline constexpr std::uint32_t kScrollCaret = 0x00B7;
inline constexpr std::uint32_t kGetModify = 0x00B8;
inline constexpr std::uint32_t kSetModify = 0x00B9;
inline constexpr std::uint32_t kReplaceSel = 0x00C2;
inline constexpr std::uint32_t kLimitText = 0x00C5;
inline constexpr std::uint32_t kCanUndo = 0x00C6;
inline constexpr std::uint32_t kUndo = 0x00C7;
inline constexpr std::uint32_t kSetReadOnly = 0x00CF;
inline constexpr std::uint32_t kCut = 0x0300;
inline constexpr std::uint32_t kCopy = 0x0301;
inline constexpr std::uint32_t kPaste = 0x0302;
inline constexpr std::uint32_t kClear = 0x0303;
}  // namespace edit_messages

class EditBox final : public Unit, private EditWidget::Owner {
 public:
  static const UnitType& Type();
  explicit EditBox(UnitCreation& creation);
  ~EditBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  Value GetProperty(int own_index) const override;
  bool WantsKey(int virtual_key) const override;
  void BeforeFocusLost() override;
  Text Caption() const override { return Content(); }
  void SetCaption(TextView caption) override { SetContent(caption); }
  MessageParam HandleMessage(std::uint32_t message, MessageParam wparam,
                             MessageParam lparam) override;

  Text Content() const;
  // Sets the text (the caret goes to the start, the undo history and the
  // modified flag are cleared) and raises "content changed" once.
  void SetContent(TextView text);
  // The selection as byte offsets: start <= end.
  std::pair<int, int> Selection() const;
  // EM_SETSEL: the caret goes to `end`; a start of -1 only drops the
  // selection; other offsets out of the text (-1 included) mean its end.
  void Select(MessageParam start, MessageParam end);
  // EM_REPLACESEL, cut to the length limit.
  void ReplaceSelection(TextView text, bool undoable);
  bool modified() const { return modified_; }
  SpinButton* spin_button() const { return spin_; }

 private:
  QString TypedText(const QString& typed) override;
  void PasteRequested() override;
  void TextChanged() override;

  void ApplyLook();
  void ApplyInputMode();
  void SetSelStart(int start);
  void SetSelLength(int length);
  void Step(int direction);
  QString Converted(QString text) const;
  QString FitToLimit(const QString& insert) const;
  int LengthLimit() const;

  EditWidget* editor_;
  QPointer<SpinButton> spin_;
  bool writing_ = false;  // the box itself is setting its text
  bool modified_ = false;
};

}  // namespace tsx
