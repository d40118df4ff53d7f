#pragma once
// The editing widgets of an edit box: a single-line one on QLineEdit and a
// multi-line one on QPlainTextEdit, behind one interface that speaks the
// box's own text (line breaks as they were written) and positions in it.
// Both draw the box's border and colours themselves, keep the selection when
// they lose the focus (showing it or not, as the box says), and hand typed
// and pasted text to their owner before it goes in.

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace tsx {

struct EditLook {
  QFont font;
  QColor text_color;
  QColor back_color;
  int border = 1;  // the border choice 0-5
  bool hide_selection = true;
};

class EditWidget {
 public:
  // What the widget asks of the box it belongs to.
  class Owner {
   public:
    // What a typed text becomes: filtered by the input mode, case-converted
    // and cut to the length limit; empty refuses the key.
    virtual QString TypedText(const QString& typed) = 0;
    // The user asked to paste (key or context menu).
    virtual void PasteRequested() = 0;
    // The text changed, by the user or by an operation.
    virtual void TextChanged() = 0;

   protected:
    ~Owner() = default;
  };

  virtual ~EditWidget() = default;
  virtual QWidget* AsWidget() = 0;

  // The text with its line breaks as written ("\r\n", "\n" or "\r"); line
  // breaks the user types are "\r\n". Positions below count in this text.
  virtual QString PlainText() const = 0;
  // Replaces the whole text, with the caret at the start and no undo.
  virtual void SetPlainText(const QString& text) = 0;
  virtual int Anchor() const = 0;
  virtual int Caret() const = 0;
  virtual void Select(int anchor, int caret) = 0;
  // Replaces the selection; the user can undo it.
  virtual void Insert(const QString& text) = 0;
  virtual void ClearUndo() = 0;
  virtual bool CanUndo() const = 0;
  virtual void Undo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void ScrollToCaret() = 0;
  virtual void SetReadOnly(bool read_only) = 0;
  virtual bool IsReadOnly() const = 0;
  virtual void SetLook(const EditLook& look) = 0;
  // 0 shows the text; any other character hides each character behind it.
  // Multi-line boxes always show their text.
  virtual void SetPasswordCharacter(char16_t c) = 0;
  virtual bool IsMultiLine() const = 0;
};

// `alignment` 0 left, 1 centre, 2 right. `scroll_bars` 0 none (the text
// wraps at the width), 1 horizontal, 2 vertical (wraps), 3 both.
EditWidget* CreateSingleLineEdit(QWidget* parent, EditWidget::Owner& owner, int alignment);
EditWidget* CreateMultiLineEdit(QWidget* parent, EditWidget::Owner& owner, int alignment,
                                int scroll_bars);

}  // namespace tsx
