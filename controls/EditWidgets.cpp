/*
 * Builds the two editing widgets behind EditWidget: a QLineEdit for single-line boxes and a
 * QPlainTextEdit for multi-line ones, both derived from the EditBase template. EditBase sends
 * typed keys, input-method commits and paste requests (from the keyboard or the context menu) to
 * the Owner before the toolkit inserts anything. It also rebuilds the palette on each focus
 * change, so a hidden selection disappears while the box has no focus. The multi-line widget
 * stores each line break's written form in its block's user state, so PlainText gives back "\r\n",
 * "\n" or "\r" and the box's offsets are translated to and from document positions.
 */
#include "controls/EditWidgets.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <limits>
#include <memory>

#include "controls/FramePainter.h"

namespace tsx {
namespace {

constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// An alignment outside 0-2 falls back to left, which keeps the table index in range.
Qt::Alignment AlignmentOf(int alignment) {
  return kAlignments[alignment < 0 || alignment > 2 ? 0 : alignment];
}

// The colours of a box: its own text and background in every state the
// toolkit knows (read-only included); the selection in the usual highlight,
// or invisible while the box has no focus and hides its selection.
QPalette EditPalette(const EditLook& look, bool focused) {
  // Starts from the application palette, so every role not set here keeps the platform's look.
  QPalette palette = QApplication::palette();
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor highlighted_text = palette.color(QPalette::Active, QPalette::HighlightedText);
  // With hide_selection set and no focus, the highlight takes the background colour and the
  // highlighted text takes the text colour, so the selection looks like plain text.
  const bool hidden = look.hide_selection && !focused;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, look.back_color);
    palette.setColor(group, QPalette::Window, look.back_color);
    palette.setColor(group, QPalette::Text, look.text_color);
    palette.setColor(group, QPalette::Highlight, hidden ? look.back_color : highlight);
    palette.setColor(group, QPalette::HighlightedText, hidden ? look.text_color : highlighted_text);
  }
  // Disabled boxes keep the box's background; their text colour stays the application palette's
  // disabled one.
  palette.setColor(QPalette::Disabled, QPalette::Base, look.back_color);
  palette.setColor(QPalette::Disabled, QPalette::Window, look.back_color);
  return palette;
}

// What both editing widgets do alike: typed, composed and pasted text goes
// through the owner first, and the colours follow the focus.
template <typename Base>
class EditBase : public Base, public EditWidget {
 public:
  QWidget* AsWidget() override { return this; }
  void SetReadOnly(bool read_only) override { Base::setReadOnly(read_only); }
  bool IsReadOnly() const override { return Base::isReadOnly(); }
  void Cut() override { Base::cut(); }
  void Copy() override { Base::copy(); }
  void Undo() override { Base::undo(); }

 protected:
  EditBase(QWidget* parent, Owner& owner) : Base(parent), owner_(owner) {
    // Drops are refused, so text cannot get in by drag and drop without passing through the owner.
    Base::setAcceptDrops(false);
  }

  void ApplyPalette() { Base::setPalette(EditPalette(look_, Base::hasFocus())); }

  void keyPressEvent(QKeyEvent* event) override {
    // The paste shortcut never reaches the toolkit's own paste: the owner does the pasting, and a
    // read-only box swallows the key.
    if (event->matches(QKeySequence::Paste)) {
      if (!Base::isReadOnly()) owner_.PasteRequested();
      event->accept();
      return;
    }
    const QString typed = event->text();
    // Read-only boxes, keys without text (such as the arrows) and control characters (such as
    // Enter or Backspace) go to the toolkit unchanged.
    if (Base::isReadOnly() || typed.isEmpty() || typed.front().unicode() < 32) {
      Base::keyPressEvent(event);
      return;
    }
    const QString accepted = owner_.TypedText(typed);
    // There are three outcomes. Empty text swallows the key; unchanged text passes the original
    // event; changed text (case-converted or cut to the limit) goes in a substitute event with the
    // same key and modifiers.
    if (accepted.isEmpty()) {
      event->accept();
    } else if (accepted == typed) {
      Base::keyPressEvent(event);
    } else {
      QKeyEvent substitute(event->type(), event->key(), event->modifiers(), accepted,
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
      Base::keyPressEvent(&substitute);
    }
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    if (event->commitString().isEmpty() || Base::isReadOnly()) {
      Base::inputMethodEvent(event);
      return;
    }
    // The event is rebuilt with the same preedit text and attributes and the original replacement
    // range; only the committed string goes through the owner.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(owner_.TypedText(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    Base::inputMethodEvent(&filtered);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    // The menu is owned here and deleted when exec returns.
    std::unique_ptr<QMenu> menu(Base::createStandardContextMenu());
    for (QAction* action : menu->actions()) {
      // Only the paste action is rewired. Its existing connections are removed, so the toolkit's
      // paste never runs and the owner pastes instead.
      if (action->objectName() != QStringLiteral("edit-paste")) continue;
      action->disconnect();
      QObject::connect(action, &QAction::triggered, [this] { owner_.PasteRequested(); });
    }
    menu->exec(event->globalPos());
  }

  // Both focus handlers rebuild the palette after the base has handled the event, so hasFocus
  // already reports the new state.
  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    ApplyPalette();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    ApplyPalette();
  }

  Owner& owner_;
  EditLook look_;
};

// Shows a chosen character for each character of a password.
class PasswordStyle final : public QProxyStyle {
 public:
  explicit PasswordStyle(char16_t c) : character_(c) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return character_;
    // A mask delay of 0 hides each typed character at once instead of showing it briefly.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

 private:
  char16_t character_;
};

class SingleLineEdit final : public EditBase<QLineEdit> {
 public:
  SingleLineEdit(QWidget* parent, Owner& owner, int alignment) : EditBase(parent, owner) {
    setFrame(false);
    setMaxLength(std::numeric_limits<int>::max());  // the box counts its limit in bytes
    setAlignment(AlignmentOf(alignment) | Qt::AlignVCenter);
    // Every text change, whether from the user or from setText, is reported to the owner.
    connect(this, &QLineEdit::textChanged, [this] { owner_.TextChanged(); });
  }

  QString PlainText() const override { return text(); }
  void SetPlainText(const QString& text) override {
    setText(text);
    setCursorPosition(0);
  }
  // The anchor is the end of the selection opposite the caret. For example, a selection made from
  // 5 back to 2 has selectionStart 2 equal to the caret, so the anchor is 5.
  int Anchor() const override {
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
  }
  int Caret() const override { return cursorPosition(); }
  void Select(int anchor, int caret) override {
    if (anchor == caret) {
      setCursorPosition(caret);
    } else {
      // setSelection takes a start and a signed length, so a caret before the anchor gives a
      // negative length: anchor 5 and caret 2 give setSelection(5, -3).
      setSelection(anchor, caret - anchor);
    }
  }
  void Insert(const QString& text) override { insert(text); }
  void ClearUndo() override {
    // Setting the same text empties the history without a change.
    const int anchor = Anchor(), caret = Caret();
    setText(text());
    // The selection is put back because setText moves the caret to the end of the line.
    Select(anchor, caret);
  }
  bool CanUndo() const override { return isUndoAvailable(); }
  void ScrollToCaret() override {}  // the line keeps its caret in view itself
  bool IsMultiLine() const override { return false; }

  void SetLook(const EditLook& look) override {
    look_ = look;
    setFont(look.font);
    ApplyPalette();
    // The frame lies inside the widget; the line edit's own one-pixel
    // vertical margin is given back so that the text line is centred in
    // what the frame leaves.
    const int frame = FrameWidth(look.border);
    // A frame width of 2 gives margins of 2, 1, 2, 1; with no frame the vertical margins are -1.
    setTextMargins(frame, frame - 1, frame, frame - 1);
    update();
  }

  void SetPasswordCharacter(char16_t c) override {
    if (c == 0) {
      setEchoMode(Normal);
      return;
    }
    // A new style is made for each character and parented to the widget. The previous style is
    // deleted only after the switch, so the widget never uses a deleted style.
    auto* style = new PasswordStyle(c);
    style->setParent(this);
    setStyle(style);
    delete password_style_;
    password_style_ = style;
    setEchoMode(Normal);  // re-reads the character from the style
    setEchoMode(Password);
    ApplyPalette();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The background is filled in its own painter scope, which closes before the line edit
      // paints, because only one painter may be active on a widget at a time.
      QPainter painter(this);
      painter.fillRect(rect(), look_.back_color);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    // The frame is drawn last, over the line edit's painting, in the space the text margins leave
    // free.
    PaintFrame(painter, rect(), look_.border);
  }

  // The line edit drops its selection when the focus goes; the box keeps it.
  void focusOutEvent(QFocusEvent* event) override {
    // The anchor and caret are read before the base handler clears the selection, then restored
    // afterwards.
    const int anchor = Anchor(), caret = Caret();
    EditBase::focusOutEvent(event);
    Select(anchor, caret);
  }

 private:
  QStyle* password_style_ = nullptr;
};

// How the line break after a block was written; -1, a block's initial
// state, is the "\r\n" of line breaks the user types.
enum BreakKind : int { kBreakCrLf = -1, kBreakLf = 1, kBreakCr = 2 };

// A "\n" or "\r" counts as one character and a "\r\n" as two; unmarked blocks (state -1) count
// two.
int BreakLength(int kind) {
  return kind == kBreakLf || kind == kBreakCr ? 1 : 2;
}

// Folds "\r\n" first and then lone "\r" into "\n": "a\r\nb\rc" becomes "a\nb\nc". Folding "\r"
// first would turn each "\r\n" into two breaks.
QString NormaliseBreaks(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

class MultiLineEdit final : public EditBase<QPlainTextEdit> {
 public:
  MultiLineEdit(QWidget* parent, Owner& owner, int alignment, int scroll_bars)
      : EditBase(parent, owner) {
    viewport()->setAcceptDrops(false);
    // Tab moves the focus instead of inserting a tab character.
    setTabChangesFocus(true);
    setFrameStyle(QFrame::NoFrame);
    document()->setDocumentMargin(2);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(AlignmentOf(alignment));
    document()->setDefaultTextOption(option);
    // Scroll-bar choices 0 and 2 wrap at the widget width; 1 and 3, which have a horizontal bar,
    // do not wrap. Bit 1 turns on the horizontal bar and bit 2 the vertical one.
    const bool wraps = scroll_bars == 0 || scroll_bars == 2;
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(wraps ? WidgetWidth : NoWrap);
    setHorizontalScrollBarPolicy((scroll_bars & 1) ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((scroll_bars & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, [this] { owner_.TextChanged(); });
  }

  QString PlainText() const override {
    QString text;
    text.reserve(document()->characterCount() + document()->blockCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      text += block.text();
      // No line break follows the last block.
      if (!block.next().isValid()) break;
      switch (block.userState()) {
        case kBreakLf:
          text += QLatin1Char('\n');
          break;
        case kBreakCr:
          text += QLatin1Char('\r');
          break;
        // State -1, the initial state of new blocks, reads back as "\r\n".
        default:
          text += QStringLiteral("\r\n");
          break;
      }
    }
    return text;
  }

  void SetPlainText(const QString& text) override {
    // The document keeps one block per line; each block remembers how the
    // break after it was written so that the text reads back unchanged.
    QString lines;
    lines.reserve(text.size());
    std::vector<int> breaks;
    // For example, "a\rb\r\nc" gives the lines "a\nb\nc" and the breaks [Cr, CrLf]. When every
    // break is "\r\n", the blocks keep their initial state -1, which already means "\r\n", and the
    // marking loop is skipped.
    bool only_crlf = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        int kind = kBreakLf;
        if (c == QLatin1Char('\r')) {
          const bool pair = i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
          kind = pair ? kBreakCrLf : kBreakCr;
          // The "\n" of a pair is skipped, so the pair makes a single block break.
          if (pair) ++i;
        }
        only_crlf = only_crlf && kind == kBreakCrLf;
        breaks.push_back(kind);
        lines += QLatin1Char('\n');
      } else {
        lines += c;
      }
    }
    setPlainText(lines);
    if (only_crlf) return;
    // Each block takes the kind of the break that follows it; the last block has no break after it
    // and keeps its state.
    QTextBlock block = document()->begin();
    for (const int kind : breaks) {
      block.setUserState(kind);
      block = block.next();
    }
  }

  int Anchor() const override { return FromDocument(textCursor().anchor()); }
  int Caret() const override { return FromDocument(textCursor().position()); }
  void Select(int anchor, int caret) override {
    QTextCursor cursor(document());
    cursor.setPosition(ToDocument(anchor));
    // The second setPosition, with KeepAnchor, selects from the anchor to the caret in either
    // direction.
    cursor.setPosition(ToDocument(caret), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
  }
  void Insert(const QString& text) override {
    QTextCursor cursor = textCursor();
    // Breaks in the inserted text are folded to "\n", so each one becomes a block break in the
    // document.
    cursor.insertText(NormaliseBreaks(text));
    setTextCursor(cursor);
  }
  // Clears the document's undo and redo stacks directly, leaving the text and the cursor
  // untouched.
  void ClearUndo() override { document()->clearUndoRedoStacks(); }
  bool CanUndo() const override { return document()->isUndoAvailable(); }
  void ScrollToCaret() override { ensureCursorVisible(); }
  bool IsMultiLine() const override { return true; }
  void SetPasswordCharacter(char16_t) override {}

  void SetLook(const EditLook& look) override {
    look_ = look;
    setFont(look.font);
    ApplyPalette();
    const int frame = FrameWidth(look.border);
    if (frame == 0) {
      setFrameStyle(QFrame::NoFrame);
    } else {
      // A plain box of the frame's width keeps the scroll bars and the
      // text inside the frame; the frame itself is drawn below.
      setFrameStyle(QFrame::Box | QFrame::Plain);
      setLineWidth(frame);
    }
    update();
    viewport()->update();
  }

 protected:
  bool event(QEvent* event) override {
    // Only paint events on the widget itself are taken over; the text is painted by the viewport,
    // a separate widget. Returning true keeps the toolkit's own frame from being drawn over the
    // box's frame.
    if (event->type() != QEvent::Paint) return EditBase::event(event);
    QPainter painter(this);
    painter.fillRect(rect(), look_.back_color);
    PaintFrame(painter, rect(), look_.border);
    return true;
  }

 private:
  // Document positions count one for every line break, the box's text one
  // or two ("\r\n"); a position inside "\r\n" goes before the break.
  int FromDocument(int position) const {
    int offset = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      const int length = block.length() - 1;
      if (position <= block.position() + length) return offset + (position - block.position());
      offset += length + BreakLength(block.userState());
    }
    // A position past the end of the document gives the whole text's length.
    return offset;
  }
  // With the same text, offset 3 lies between "\r" and "\n": start becomes 4, 3 < 4, so the result
  // is 0 + 2, just before the break. Offset 4 maps to the second block's position 3.
  int ToDocument(int offset) const {
    int start = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      const int length = block.length() - 1;
      // The last block takes any offset beyond the text, clamped to its length.
      if (offset <= start + length || !block.next().isValid()) {
        return block.position() + std::min(offset - start, length);
      }
      start += length + BreakLength(block.userState());
      if (offset < start) return block.position() + length;
    }
    return 0;
  }
};

}  // namespace

// The widget is made as a Qt child of `parent` and returned through its EditWidget interface.
EditWidget* CreateSingleLineEdit(QWidget* parent, EditWidget::Owner& owner, int alignment) {
  return new SingleLineEdit(parent, owner, alignment);
}

EditWidget* CreateMultiLineEdit(QWidget* parent, EditWidget::Owner& owner, int alignment,
                                int scroll_bars) {
  return new MultiLineEdit(parent, owner, alignment, scroll_bars);
}

}  // namespace tsx
