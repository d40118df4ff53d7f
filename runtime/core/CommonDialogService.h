#pragma once
// The seam between the units that show the system's common dialogs (open and
// save file, font, colour) and the toolkit that shows them. Tests install a
// double that answers without showing anything; without one, the units use
// the toolkit's dialogs (controls/QtCommonDialogs.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/LogFont.h"
#include "runtime/core/Text.h"

namespace tsx {

// One entry of a file dialog's filter list.
struct FileFilter {
  Text description;  // what the list shows, "文本文件(*.txt)"
  Text patterns;     // ";"-separated, "*.txt;*.text"
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct FileDialogRequest {
  Text title;  // empty: the dialog's own
  Text file_name;
  std::vector<FileFilter> filters;
  int filter_index = 0;  // 0-based
  Text initial_dir;      // empty: the dialog's choice
  Text default_ext;      // without the dot; empty: none
  bool create_prompt = false;
  bool file_must_exist = false;
  bool overwrite_prompt = false;
  bool path_must_exist = false;
  bool no_change_dir = false;
};

// A font with the colour of its text, as the font dialog shows and returns it.
struct FontChoice {
  LogFont font;
  std::uint32_t color = 0;  // 0x00BBGGRR
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;

  // The chosen full path (GBK) when confirmed; nullopt when cancelled.
  virtual std::optional<Text> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<Text> SaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
  // The chosen colour (0x00BBGGRR) when confirmed.
  virtual std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) = 0;
};

// Installs `dialogs` (nullptr restores the toolkit's) and returns the one it
// replaces.
CommonDialogs* SetCommonDialogs(CommonDialogs* dialogs);
// The installed dialogs, or nullptr when the toolkit's are in use.
CommonDialogs* InstalledCommonDialogs();

}  // namespace tsx
