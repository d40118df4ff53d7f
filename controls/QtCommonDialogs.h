#pragma once
// The common dialogs on Qt Widgets: QFileDialog, QFontDialog and QColorDialog,
// owned by the active window. Like the message boxes, every dialog shown is
// handed to a hook, so that tests can drive the real widgets.

#include <QStringList>
#include <functional>

#include "runtime/core/CommonDialogService.h"

class QDialog;
class QFileDialog;

namespace tsx {

class QtCommonDialogs final : public CommonDialogs {
 public:
  using ShownHook = std::function<void(QDialog* dialog)>;

  std::optional<Text> OpenFile(const FileDialogRequest& request) override;
  std::optional<Text> SaveFile(const FileDialogRequest& request) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
  std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override;

  // Called with each dialog right after it is shown; nullptr removes it.
  void SetDialogShownHook(ShownHook hook) { shown_hook_ = std::move(hook); }

 private:
  std::optional<Text> RunFileDialog(const FileDialogRequest& request, bool save);
  bool RunModal(QDialog& dialog) const;

  ShownHook shown_hook_;
};

// The dialogs the units use: the installed ones (SetCommonDialogs), or else
// the toolkit's.
CommonDialogs& CommonDialogsInUse();
QtCommonDialogs& ToolkitCommonDialogs();

// Qt name filters: "description (pattern pattern)", the Windows ";" between
// patterns a space, "*.*" (every file, with or without a dot) as "*".
QStringList QtNameFilters(const std::vector<FileFilter>& filters);

// Sets up a file dialog for the request: accept mode, file mode, overwrite
// confirmation, filters and the initial one, default suffix, title, folder
// and file. The create-prompt, path-must-exist and no-change-dir flags have no
// Qt counterpart: Qt dialogs never create files, always want an existing
// folder and never change the current folder.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);

}  // namespace tsx
