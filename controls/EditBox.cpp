/*
 * A text box that wraps a single- or multi-line editor, chosen once by AllowMultiLines at
 * construction. At its interface it works in GBK byte offsets, while the widget works in UTF-16
 * positions; GbkOffsetMap converts between the two. Content, SelStart, SelLength and SelText are
 * live: they are read from and written to the widget, not stored. Other properties are stored and
 * applied, and those that shape the widget return true after copying the live state into
 * properties_. Inserted text passes through Converted (case) and FitToLimit (byte limit). writing_
 * silences TextChanged during programmatic writes, and SetContent raises the change event itself.
 */
#include "controls/EditBox.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "commands/ConversionCommands.h"
#include "controls/Colors.h"
#include "controls/EditInputModes.h"
#include "controls/GbkOffsets.h"
#include "controls/SpinButton.h"
#include "platform/CNumber.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"
#include "runtime/KeyCodes.h"

namespace tsx {
namespace {

using common_properties::OwnIndex;
using namespace edit_box_properties;

const PropertyDescriptor kProperties[] = {
    {"content", PropertyKind::kText, Text()},
    {"border", PropertyKind::kChoice, int{kBorderSunken}, 5},
    {"TextColor", PropertyKind::kColor, 0x000000},
    {"BackColor", PropertyKind::kBackColor, 0xFFFFFF},
    {"font", PropertyKind::kFont, Bytes{}},
    {"HideSel", PropertyKind::kBoolean, true},
    {"MaxAllowLength", PropertyKind::kInteger, 0},
    {"AllowMultiLines", PropertyKind::kBoolean, false},
    {"ScrollBars", PropertyKind::kChoice, 0, 3},
    {"Alignment", PropertyKind::kChoice, 0, 2},
    {"InputMode", PropertyKind::kChoice, int{kInputNormal}, 11},
    {"PasswordChar", PropertyKind::kText, Text("*")},
    {"CaseConversion", PropertyKind::kChoice, 0, 2},
    {"SpinButton", PropertyKind::kChoice, 0, 2},
    {"SpinMin", PropertyKind::kInteger, 0},
    {"SpinMax", PropertyKind::kInteger, 100},
    {"SelStart", PropertyKind::kInteger, 0},
    {"SelLength", PropertyKind::kInteger, 0},
    {"SelText", PropertyKind::kText, Text()},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

// The height of the system's window edge (SM_CYEDGE).
constexpr int kEdgeHeight = 2;

// A view over the string's UTF-16 buffer with no copy; it is valid only while that QString lives,
// which is why callers keep the text in a local.
std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The parameter carries the address of the text; a zero parameter gives an empty view.
TextView TextAt(MessageParam pointer) {
  return pointer ? TextView(reinterpret_cast<const char*>(pointer)) : TextView();
}

// Writes four bytes at the address carried in the parameter; zero means the caller wants no
// answer. memcpy makes no alignment assumption.
void WriteInt32(MessageParam pointer, int value) {
  if (pointer == 0) return;
  const auto v = static_cast<std::int32_t>(value);
  std::memcpy(reinterpret_cast<void*>(pointer), &v, sizeof v);
}

}  // namespace

const UnitType& EditBox::Type() {
  static const UnitType type{
      unit_types::kEditBox,
      "编辑框",
      "EditBox",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<EditBox>(c); }};
  return type;
}

EditBox::EditBox(UnitCreation& creation) : Unit(creation, Type()) {
  const int alignment = IntProperty(OwnIndex(kAlignment));
  // The widget kind cannot change later; AllowMultiLines changes go through the rebuild path in
  // PropertyChanged.
  editor_ = BoolProperty(OwnIndex(kAllowMultiLines))
                ? CreateMultiLineEdit(creation.parent, *this, alignment,
                                      IntProperty(OwnIndex(kScrollBars)))
                : CreateSingleLineEdit(creation.parent, *this, alignment);
  ApplyLook();
  // The live properties read the widget; the box starts from the stored ones.
  writing_ = true;
  // The stored properties are read directly because the getters would read the new, empty widget.
  editor_->SetPlainText(Converted(ToQString(ToText(properties_[OwnIndex(kContent)]))));
  writing_ = false;
  ApplyInputMode();
  const int start = ToInteger(properties_[OwnIndex(kSelStart)]);
  const int length = ToInteger(properties_[OwnIndex(kSelLength)]);
  // The start is set first because SetSelLength extends from the current selection start.
  SetSelStart(start);
  if (length != 0) SetSelLength(length);
  editor_->ScrollToCaret();
  // Only single-line boxes get a spin button. It is edged for the none, sunken and shallow-sunken
  // borders.
  if (!editor_->IsMultiLine() && IntProperty(OwnIndex(kSpinButton)) != 0) {
    const int border = IntProperty(OwnIndex(kBorder));
    const bool edged =
        border == kBorderNone || border == kBorderSunken || border == kBorderShallowSunken;
    spin_ = new SpinButton(editor_->AsWidget(), edged, [this](int direction) { Step(direction); });
  }
}

EditBox::~EditBox() {
  // The spin button is deleted before the editor widget it was created in.
  writing_ = true;  // nothing is raised while the widgets go
  delete spin_.data();
  delete editor_;
}

QWidget* EditBox::widget() const {
  return editor_->AsWidget();
}

void EditBox::ApplyLook() {
  EditLook look;
  look.font = ToQFont(BytesProperty(OwnIndex(kFont)));
  look.text_color = QColorOf(static_cast<std::uint32_t>(IntProperty(OwnIndex(kTextColor))));
  look.back_color =
      BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(OwnIndex(kBackColor))));
  look.border = IntProperty(OwnIndex(kBorder));
  look.hide_selection = BoolProperty(OwnIndex(kHideSel));
  editor_->SetLook(look);
  if (!editor_->IsMultiLine()) {
    // A single-line box is at least one line of "吴" and two edges high.
    const int line = QFontMetrics(look.font).boundingRect(QString::fromUtf8(u8"吴")).height();
    const int height = std::max(line, QFontMetrics(look.font).height());
    editor_->AsWidget()->setMinimumHeight(height + 2 * kEdgeHeight);
  }
}

void EditBox::ApplyInputMode() {
  const int mode = IntProperty(OwnIndex(kInputMode));
  // Read-only follows InputMode alone. Every mode except password sets the password character to
  // 0, which clears it.
  editor_->SetReadOnly(mode == kInputReadOnly);
  char16_t password = 0;
  if (mode == kInputPassword) {
    // The first byte is the character; a lead byte takes its whole
    // character, as a byte alone shows nothing.
    const Text text = TextProperty(OwnIndex(kPasswordChar));
    if (!text.empty()) {
      const std::u16string utf16 =
          GbkToUtf16(TextView(text).substr(0, IsLeadByte(text[0]) ? 2 : 1));
      password = utf16.empty() ? 0 : utf16[0];
    }
  }
  editor_->SetPasswordCharacter(password);
}

bool EditBox::PropertyChanged(int own_index, const Value& value) {
  // The live properties go straight to the widget and are never stored.
  switch (own_index) {
    case OwnIndex(kContent):
      SetContent(ToText(value));
      return false;
    case OwnIndex(kSelStart):
      SetSelStart(ToInteger(value));
      return false;
    case OwnIndex(kSelLength):
      SetSelLength(ToInteger(value));
      return false;
    case OwnIndex(kSelText):
      ReplaceSelection(ToText(value), false);
      return false;
    default:
      break;
  }
  Store(own_index, value);
  switch (own_index) {
    case OwnIndex(kBorder):
    case OwnIndex(kTextColor):
    case OwnIndex(kBackColor):
    case OwnIndex(kFont):
      ApplyLook();
      return false;
    case OwnIndex(kInputMode):
    case OwnIndex(kPasswordChar):
      ApplyInputMode();
      return false;
    case OwnIndex(kHideSel):
    case OwnIndex(kAllowMultiLines):
    case OwnIndex(kScrollBars):
    case OwnIndex(kAlignment):
    case OwnIndex(kCaseConversion):
    // These change how the widget is built. The live content and selection are copied into
    // properties_, and true is returned so the rebuilt box can start from them.
    case OwnIndex(kSpinButton): {
      // The rebuilt box starts from the property data: keep what it shows.
      const auto [start, end] = Selection();
      properties_[OwnIndex(kContent)] = Content();
      properties_[OwnIndex(kSelStart)] = start;
      properties_[OwnIndex(kSelLength)] = end - start;
      return true;
    }
    default:
      return false;
  }
}

Value EditBox::GetProperty(int own_index) const {
  switch (own_index) {
    case OwnIndex(kContent):
      return Content();
    case OwnIndex(kSelStart):
      return Selection().first;
    case OwnIndex(kSelLength): {
      const auto [start, end] = Selection();
      return end - start;
    }
    case OwnIndex(kSelText): {
      const auto [start, end] = Selection();
      // SelText is cut from the GBK content by byte offsets.
      return Content().substr(start, end - start);
    }
    default:
      return Unit::GetProperty(own_index);
  }
}

bool EditBox::WantsKey(int virtual_key) const {
  // Enter makes a new line in a multi-line box instead of pressing the
  // default button.
  return virtual_key == vk::kReturn && editor_->IsMultiLine();
}

void EditBox::BeforeFocusLost() {
  const int mode = IntProperty(OwnIndex(kInputMode));
  // Modes below kInputByte do not normalise on leaving. Otherwise the text is replaced if
  // normalising changes it, and the caret stays at the old start, clipped to the new byte length.
  // SetContent raises the change event.
  if (mode < kInputByte) return;
  const Text text = Content();
  const Text settled = NormaliseTypedValue(mode, text);
  if (settled == text) return;
  const int start = Selection().first;
  SetContent(settled);
  SetSelStart(std::min(start, static_cast<int>(settled.size())));
}

// Converted from the widget's UTF-16 on every call, so loops should read it once.
Text EditBox::Content() const {
  return Utf16ToGbk(ViewOf(editor_->PlainText()));
}

// Resets the modified flag and raises the change event once, even though writing_ silences the
// widget's own notice.
void EditBox::SetContent(TextView text) {
  writing_ = true;
  editor_->SetPlainText(Converted(ToQString(text)));
  writing_ = false;
  modified_ = false;
  Raise(events::kOwnFirst);
}

std::pair<int, int> EditBox::Selection() const {
  const QString text = editor_->PlainText();
  const GbkOffsetMap map(ViewOf(text));
  const int anchor = map.ByteOffsetOf(editor_->Anchor());
  const int caret = map.ByteOffsetOf(editor_->Caret());
  // Returned in ascending order, so which end holds the caret is lost.
  return {std::min(anchor, caret), std::max(anchor, caret)};
}

void EditBox::Select(MessageParam start, MessageParam end) {
  // A start of -1 collapses the selection at the caret.
  if (start == -1) {
    const int caret = editor_->Caret();
    editor_->Select(caret, caret);
    return;
  }
  const QString text = editor_->PlainText();
  const GbkOffsetMap map(ViewOf(text));
  const MessageParam length = map.ByteLength();
  // Any offset that is negative or past the end becomes the end, so Select(0, -1) selects
  // everything.
  const auto fit = [length](MessageParam offset) {
    return static_cast<int>(offset < 0 || offset > length ? length : offset);
  };
  editor_->Select(map.Utf16PositionOf(fit(start)), map.Utf16PositionOf(fit(end)));
}

void EditBox::SetSelStart(int start) {
  // -1 moves to the end, other negative values to 0, and values past the end to the end; the
  // selection is collapsed.
  if (start == -1) {
    Select(Content().size(), Content().size());
    return;
  }
  start = std::max(start, 0);
  Select(std::min<MessageParam>(start, Content().size()),
         std::min<MessageParam>(start, Content().size()));
}

void EditBox::SetSelLength(int length) {
  if (length == -1) {
    // -1 selects everything, through Select's clamping of -1 to the length.
    Select(0, -1);
    return;
  }
  const int start = Selection().first;
  // The length runs from the current start and is clipped to the content: start 3, length 10 and 8
  // bytes select 3..8.
  Select(start, std::min<MessageParam>(static_cast<MessageParam>(start) + std::max(length, 0),
                                       Content().size()));
}

void EditBox::ReplaceSelection(TextView text, bool undoable) {
  editor_->Insert(FitToLimit(Converted(ToQString(text))));
  // Without undoable the undo history is cleared after the insert.
  if (!undoable) editor_->ClearUndo();
}

QString EditBox::Converted(QString text) const {
  switch (IntProperty(OwnIndex(kCaseConversion))) {
    // 1 lowercases and 2 uppercases; any other value leaves the text unchanged.
    case 1:
      return text.toLower();
    case 2:
      return text.toUpper();
    default:
      return text;
  }
}

int EditBox::LengthLimit() const {
  // Negative limits count as 0, which means no limit.
  return std::max(IntProperty(OwnIndex(kMaxAllowLength)), 0);
}

QString EditBox::FitToLimit(const QString& insert) const {
  const int limit = LengthLimit();
  if (limit == 0) return insert;
  const auto [start, end] = Selection();
  // The room is the limit minus the bytes left once the selection is replaced. With limit 10, 8
  // bytes and a 2-byte selection, the room is 4, and a 6-byte insert of three Chinese characters
  // is cut to its first two.
  const int kept = GbkOffsetMap(ViewOf(editor_->PlainText())).ByteLength() - (end - start);
  const int room = limit - kept;
  if (room <= 0) return {};
  const GbkOffsetMap inserted(ViewOf(insert));
  if (inserted.ByteLength() <= room) return insert;
  return insert.left(inserted.Utf16PositionOf(room));
}

QString EditBox::TypedText(const QString& typed) {
  const int mode = IntProperty(OwnIndex(kInputMode));
  QString accepted;
  // Characters are filtered by the input mode before case conversion and the length limit.
  for (const QChar c : typed) {
    if (AcceptsTypedCharacter(mode, c.unicode())) accepted += c;
  }
  return FitToLimit(Converted(accepted));
}

void EditBox::PasteRequested() {
  if (editor_->IsReadOnly()) return;
  QString text = QGuiApplication::clipboard()->text();
  if (!editor_->IsMultiLine()) {
    // A single line takes the clipboard's first line.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0) text.truncate(end);
  }
  text = FitToLimit(Converted(text));
  const auto [start, end] = Selection();
  // An empty paste over an empty selection changes nothing. An empty result over a selection still
  // deletes it, for example when the limit is full.
  if (!text.isEmpty() || start != end) editor_->Insert(text);
}

void EditBox::TextChanged() {
  if (writing_) return;
  // Only user edits reach this point; they mark the box as modified.
  modified_ = true;
  Raise(events::kOwnFirst);
}

void EditBox::Step(int direction) {
  const std::int64_t low =
      std::min(IntProperty(OwnIndex(kSpinMin)), IntProperty(OwnIndex(kSpinMax)));
  const std::int64_t high =
      std::max(IntProperty(OwnIndex(kSpinMin)), IntProperty(OwnIndex(kSpinMax)));
  // The bounds work in either order. The value is clamped before stepping, so content 150 with a
  // maximum of 100 steps up to 100. The 64-bit values keep value + direction from overflowing.
  const std::int64_t value = std::clamp(CAtoi64(Content()), low, high);
  SetContent(std::to_string(std::clamp(value + direction, low, high)));
}

MessageParam EditBox::HandleMessage(std::uint32_t message, MessageParam wparam,
                                    MessageParam lparam) {
  namespace em = edit_messages;
  switch (message) {
    case messages::kSetText:
      SetContent(TextAt(lparam));
      return 1;
    case em::kGetSel: {
      const auto [start, end] = Selection();
      WriteInt32(wparam, start);
      WriteInt32(lparam, end);
      // Offsets that do not fit in 16 bits make the packed answer -1.
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) |
                                       (static_cast<std::uint32_t>(end) << 16));
    }
    case em::kSetSel:
      // The parameters are narrowed to 32 bits so that -1 still reaches Select as -1.
      Select(static_cast<std::int32_t>(wparam), static_cast<std::int32_t>(lparam));
      return 0;
    case em::kScrollCaret:
      editor_->ScrollToCaret();
      return 1;
    case em::kGetModify:
      return modified_ ? 1 : 0;
    case em::kSetModify:
      modified_ = wparam != 0;
      return 0;
    case em::kReplaceSel:
      ReplaceSelection(TextAt(lparam), wparam != 0);
      return 0;
    case em::kLimitText:
      // Only the limit is stored; existing text is not cut, and the limit applies from the next
      // insertion.
      Store(OwnIndex(kMaxAllowLength), static_cast<std::int32_t>(wparam));
      return 0;
    case em::kCanUndo:
      return editor_->CanUndo() ? 1 : 0;
    case em::kUndo:
      if (!editor_->CanUndo()) return 0;
      editor_->Undo();
      return 1;
    case em::kSetReadOnly:
      // Only the widget changes here; a later InputMode or PasswordChar change runs
      // ApplyInputMode, which sets read-only from InputMode again.
      editor_->SetReadOnly(wparam != 0);
      return 1;
    case em::kCut:
      // In a read-only box, cut only copies.
      if (editor_->IsReadOnly()) {
        editor_->Copy();
      } else {
        editor_->Cut();
      }
      return 0;
    case em::kCopy:
      editor_->Copy();
      return 0;
    case em::kPaste:
      PasteRequested();
      return 0;
    case em::kClear: {
      const auto [start, end] = Selection();
      if (!editor_->IsReadOnly() && start != end) editor_->Insert(QString());
      return 0;
    }
    default:
      // Messages not handled here go to Unit's handler.
      return Unit::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace tsx
