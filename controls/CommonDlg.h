#pragma once
// CommonDlg: an invisible unit that stands for one system dialog (open file,
// save file, font or help). It keeps its settings and its last result as
// properties between calls, so the last chosen file is the next initial one.
// The dialogs go through the common-dialog seam (runtime/core/
// CommonDialogService.h); help files open with the desktop's handler.

#include <vector>

#include "runtime/CommonDialogUnit.h"
#include "runtime/Unit.h"
#include "runtime/core/CommonDialogService.h"

namespace tsx {

// The common dialog's own properties by full index.
namespace common_dlg_properties {
enum Property : int {
  kDlgType = 8,
  kTitle,
  kFileName,
  kFilter,
  kFilterIndex,
  kInitDir,
  kDefaultExt,
  kCreatePrompt,
  kFileMustExist,
  kOverwritePrompt,
  kPathMustExist,
  kNoChangeDir,
  kFontColor,
  kFontBold,
  kFontItalic,
  kFontUnderline,
  kFontStrikeOut,
  kFontName,
  kFontSize,
  kHelpFile,
  kHelpCommand,
  kHelpContext,
};
}  // namespace common_dlg_properties

// The dialog kinds of `DlgType`.
namespace dialog_types {
inline constexpr int kOpenFile = 0, kSaveFile = 1, kFont = 2, kHelp = 3;
}

// `HelpCommand` values.
namespace help_commands {
inline constexpr int kContents = 0, kContext = 1, kContextPopup = 2, kForceFile = 3,
                     kHelpOnHelp = 4, kQuit = 5;
}

// The filter list of a filter text: description and pattern pairs, all
// separated by "|" (which is never the second byte of a GBK character here).
// The list ends at the first empty description, or at a pair without a
// pattern; a text without the closing "||" reads the same as with it.
std::vector<FileFilter> ParseFileFilter(TextView filter);

class CommonDlg final : public Unit, public CommonDialogUnit {
 public:
  static const UnitType& Type();
  CommonDlg(UnitCreation& creation);

  QWidget* widget() const override { return nullptr; }

  // Shows the dialog of `DlgType`; true when confirmed (help: when the help
  // viewer was called).
  bool ShowCommonDialog() override;

  // What a file dialog is asked for, from the properties.
  FileDialogRequest FileRequest() const;
  // What the font dialog starts from, at the screen resolution `dpi`.
  FontChoice FontRequest(int dpi) const;

 private:
  bool ShowFileDialog(bool save);
  bool ShowFontDialog();
  bool ShowHelp();
};

}  // namespace tsx
