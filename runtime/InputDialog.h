#pragma once
// The modal input box, laid out from its two dialog templates: 1037 with a
// prompt in a sunken frame, 1150 without. Sizes are dialog units converted at
// the dialog font, so the box grows with the font as the original does.

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>

class QLineEdit;

namespace tsx {

inline constexpr int kInputBoxWithPromptTemplate = 1037;
inline constexpr int kInputBoxTemplate = 1150;

// The dialog font of both templates: "宋体" 9 point, in the face that
// stands for it here.
QFont InputDialogFont();

// Dialog units to pixels at `font`: a horizontal unit is a quarter of the
// font's average Latin letter width, a vertical unit an eighth of its height.
// Each edge is rounded the way MulDiv rounds.
QRect DialogUnitsToPixels(const QRect& units, const QFont& font);

class InputDialog final : public QDialog {
  Q_OBJECT

 public:
  // An empty `title` keeps the templates' "请输入：". `mode` is 1 any text,
  // 2 integer, 3 decimal number, 4 password.
  InputDialog(const QString& prompt, const QString& title, const QString& initial, int mode,
              QWidget* owner);

  int template_id() const { return template_id_; }
  // The shown entry: 1001, or the password entry 1002 in mode 4.
  QLineEdit* entry() const { return entry_; }
  QString EnteredText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool AcceptsTypedCharacter(char16_t c) const;

  int template_id_;
  int mode_;
  QLineEdit* entry_ = nullptr;
};

}  // namespace tsx
