#include "controls/QtCommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>

#include "controls/Colors.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

// Paths travel in GBK inside the program and in the system's encoding outside.
QString QPathOf(TextView gbk_path) {
  return QFile::decodeName(QByteArray::fromStdString(NativePath(gbk_path)));
}
Text GbkPathOf(const QString& path) {
  return Utf8ToGbk(QFile::encodeName(path).toStdString());
}

// Hands the dialog to the hook once it is on screen.
class ShownNotifier final : public QObject {
 public:
  ShownNotifier(QDialog& dialog, QtCommonDialogs::ShownHook hook)
      : QObject(&dialog), dialog_(&dialog), hook_(std::move(hook)) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Show && hook_) hook_(dialog_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QDialog* dialog_;
  QtCommonDialogs::ShownHook hook_;
};

// The active window owns the dialog; a popup (the colour picker's, which
// opens the colour dialog and goes away) or a hidden window does not.
QWidget* DialogOwner() {
  QWidget* active = QApplication::activeWindow();
  if (active == nullptr || !active->isVisible() || active->windowType() == Qt::Popup) {
    return nullptr;
  }
  return active;
}

// A dialog on the heap, owned by its parent window too: whichever goes
// first, the other does not delete it again.
template <typename Dialog>
class OwnedDialog {
 public:
  explicit OwnedDialog(Dialog* dialog) : dialog_(dialog) {}
  ~OwnedDialog() { delete dialog_.data(); }
  OwnedDialog(const OwnedDialog&) = delete;
  OwnedDialog& operator=(const OwnedDialog&) = delete;
  Dialog& operator*() const { return *dialog_; }
  Dialog* operator->() const { return dialog_; }

 private:
  QPointer<Dialog> dialog_;
};

}  // namespace

QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList result;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    for (const QString& pattern : ToQString(filter.patterns).split(u';', Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      if (trimmed.isEmpty()) continue;
      patterns << (trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    result << ToQString(filter.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return result;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && request.file_must_exist ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
  // The list shows the descriptions as they are; the patterns Qt reads from
  // the part in brackets it hides.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!request.title.empty()) dialog.setWindowTitle(ToQString(request.title));
  if (!request.filters.empty()) {
    const QStringList filters = QtNameFilters(request.filters);
    dialog.setNameFilters(filters);
    if (request.filter_index >= 0 && request.filter_index < filters.size()) {
      dialog.selectNameFilter(filters[request.filter_index]);
    }
  }
  if (!request.default_ext.empty()) dialog.setDefaultSuffix(ToQString(request.default_ext));
  if (!request.initial_dir.empty()) dialog.setDirectory(QPathOf(request.initial_dir));
  if (!request.file_name.empty()) dialog.selectFile(QPathOf(request.file_name));
}

bool QtCommonDialogs::RunModal(QDialog& dialog) const {
  if (shown_hook_) new ShownNotifier(dialog, shown_hook_);
  // The owner may go while the dialog shows, and take the dialog with it.
  QPointer<QDialog> alive(&dialog);
  return dialog.exec() == QDialog::Accepted && alive;
}

std::optional<Text> QtCommonDialogs::RunFileDialog(const FileDialogRequest& request, bool save) {
  OwnedDialog<QFileDialog> dialog(new QFileDialog(DialogOwner()));
  ConfigureFileDialog(*dialog, request, save);
  if (!RunModal(*dialog)) return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return GbkPathOf(files.front());
}

std::optional<Text> QtCommonDialogs::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, /*save=*/false);
}

std::optional<Text> QtCommonDialogs::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, /*save=*/true);
}

std::optional<FontChoice> QtCommonDialogs::ChooseFont(const FontChoice& initial) {
  const int dpi = ScreenDpiY();
  QFont font = ToQFont(initial.font);
  // The dialog lists sizes in points.
  if (initial.font.height != 0) font.setPointSize(HeightToPoints(initial.font.height, dpi));
  OwnedDialog<QFontDialog> dialog(new QFontDialog(font, DialogOwner()));
  if (!RunModal(*dialog)) return std::nullopt;
  FontChoice chosen = initial;  // Qt's font dialog offers no colour: it stays
  chosen.font = FromQFont(dialog->selectedFont(), dpi);
  // A face that maps to the family the user kept keeps its own name.
  if (!initial.font.face.empty() &&
      dialog->selectedFont().family().compare(InstalledFamilyFor(ToQString(initial.font.face)),
                                              Qt::CaseInsensitive) == 0) {
    chosen.font.face = initial.font.face;
  }
  return chosen;
}

std::optional<std::uint32_t> QtCommonDialogs::ChooseColor(std::uint32_t initial) {
  OwnedDialog<QColorDialog> dialog(new QColorDialog(QColorOf(initial), DialogOwner()));
  if (!RunModal(*dialog)) return std::nullopt;
  const QColor color = dialog->selectedColor();
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

QtCommonDialogs& ToolkitCommonDialogs() {
  static QtCommonDialogs dialogs;
  return dialogs;
}

CommonDialogs& CommonDialogsInUse() {
  CommonDialogs* installed = InstalledCommonDialogs();
  return installed ? *installed : ToolkitCommonDialogs();
}

}  // namespace tsx
