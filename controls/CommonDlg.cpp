/*
 * Turns the CommonDlg unit's stored properties into requests to the common dialogs in use (file
 * open, file save and font) and to the desktop's help viewer. ShowCommonDialog chooses by DlgType.
 * The file and font dialogs write what the user chose back into the properties through Store, and
 * a cancelled dialog changes nothing. ParseFileFilter splits the pipe-separated filter text into
 * description and pattern pairs. It steps over GBK double-byte characters, so a trail byte is
 * never taken for a separator.
 */
#include "controls/CommonDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <filesystem>

#include "controls/QtCommonDialogs.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/qt/FontMapping.h"
#include "runtime/Application.h"

namespace tsx {
namespace {

using common_properties::OwnIndex;
using namespace common_dlg_properties;

// A FontSize of 0 here means no size: FontRequest leaves the height at its default.
const PropertyDescriptor kProperties[] = {
    {"DlgType", PropertyKind::kChoice, 0, 3},
    {"title", PropertyKind::kText, Text()},
    {"FileName", PropertyKind::kText, Text()},
    {"filter", PropertyKind::kText, Text()},
    {"FilterIndex", PropertyKind::kInteger, 0},
    {"InitDir", PropertyKind::kText, Text()},
    {"DefaultExt", PropertyKind::kText, Text()},
    {"CreatePrompt", PropertyKind::kBoolean, false},
    {"FileMustExist", PropertyKind::kBoolean, false},
    {"OverwritePrompt", PropertyKind::kBoolean, false},
    {"PathMustExist", PropertyKind::kBoolean, false},
    {"NoChangeDir", PropertyKind::kBoolean, false},
    {"FontColor", PropertyKind::kColor, 0},
    {"FontBold", PropertyKind::kBoolean, false},
    {"FontItalic", PropertyKind::kBoolean, false},
    {"FontUnderline", PropertyKind::kBoolean, false},
    {"FontStrikeOut", PropertyKind::kBoolean, false},
    {"FontName", PropertyKind::kText, Text()},
    {"FontSize", PropertyKind::kInteger, 0},
    {"HelpFile", PropertyKind::kText, Text()},
    {"HelpCommand", PropertyKind::kChoice, 0, 5},
    {"HelpContext", PropertyKind::kInteger, 0},
};

bool IsGbkLeadByte(unsigned char byte) {
  // The byte after a lead byte belongs to the same character, and its value may equal '|'.
  return byte >= 0x81 && byte <= 0xFE;
}

// The program file's name with the extension "hlp" (in place of its own).
Text ProgramHelpFile() {
  // Example: "/opt/app/prog.bin" becomes "/opt/app/prog.hlp". For "/opt/app.d/prog" the dot comes
  // before the last slash, so the result is "/opt/app.d/prog.hlp".
  Text file = Utf8ToGbk(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
  const auto dot = file.rfind('.');
  const auto slash = file.rfind('/');
  if (dot != Text::npos && (slash == Text::npos || dot > slash)) file.resize(dot);
  return file + ".hlp";
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(TextView filter) {
  // Starts with one empty field, so text without '|' yields a single field and no filters.
  std::vector<Text> fields(1);
  for (std::size_t i = 0; i < filter.size(); ++i) {
    const char byte = filter[i];
    if (byte == '|') {
      fields.emplace_back();
    } else if (IsGbkLeadByte(static_cast<unsigned char>(byte)) && i + 1 < filter.size()) {
      fields.back() += filter.substr(i, 2);
      ++i;
    } else {
      fields.back() += byte;
    }
  }
  std::vector<FileFilter> filters;
  // Fields pair up in order. Parsing stops at the first pair with an empty part, and an unpaired
  // last field is dropped. Example: "A|*.a||*.b" gives the fields A, *.a, "" and *.b, and only the
  // filter (A, *.a).
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    if (fields[i].empty() || fields[i + 1].empty()) break;
    filters.push_back({std::move(fields[i]), std::move(fields[i + 1])});
  }
  return filters;
}

const UnitType& CommonDlg::Type() {
  static const UnitType type{
      unit_types::kCommonDlg,
      "通用对话框",
      "CommonDlg",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<CommonDlg>(c); }};
  return type;
}

CommonDlg::CommonDlg(UnitCreation& creation) : Unit(creation, Type()) {}

bool CommonDlg::ShowCommonDialog() {
  switch (IntProperty(OwnIndex(kDlgType))) {
    case dialog_types::kOpenFile:
      return ShowFileDialog(/*save=*/false);
    case dialog_types::kSaveFile:
      return ShowFileDialog(/*save=*/true);
    case dialog_types::kFont:
      return ShowFontDialog();
    case dialog_types::kHelp:
      return ShowHelp();
    // Any DlgType other than the four known ones shows nothing.
    default:
      return false;
  }
}

FileDialogRequest CommonDlg::FileRequest() const {
  FileDialogRequest request;
  request.title = TextProperty(OwnIndex(kTitle));
  request.file_name = TextProperty(OwnIndex(kFileName));
  request.filters = ParseFileFilter(TextProperty(OwnIndex(kFilter)));
  // A negative FilterIndex is passed on as 0.
  request.filter_index = std::max(0, IntProperty(OwnIndex(kFilterIndex)));
  request.initial_dir = TextProperty(OwnIndex(kInitDir));
  request.default_ext = TextProperty(OwnIndex(kDefaultExt));
  // The system wants the extension without its dot.
  if (!request.default_ext.empty() && request.default_ext.front() == '.') {
    request.default_ext.erase(0, 1);
  }
  request.create_prompt = BoolProperty(OwnIndex(kCreatePrompt));
  request.file_must_exist = BoolProperty(OwnIndex(kFileMustExist));
  request.overwrite_prompt = BoolProperty(OwnIndex(kOverwritePrompt));
  request.path_must_exist = BoolProperty(OwnIndex(kPathMustExist));
  request.no_change_dir = BoolProperty(OwnIndex(kNoChangeDir));
  return request;
}

bool CommonDlg::ShowFileDialog(bool save) {
  const FileDialogRequest request = FileRequest();
  CommonDialogs& dialogs = CommonDialogsInUse();
  const std::optional<Text> chosen = save ? dialogs.SaveFile(request) : dialogs.OpenFile(request);
  // An empty name counts as a cancel, and FileName keeps its old value.
  if (!chosen || chosen->empty()) return false;
  Store(OwnIndex(kFileName), *chosen);
  return true;
}

FontChoice CommonDlg::FontRequest(int dpi) const {
  FontChoice choice;
  const int points = IntProperty(OwnIndex(kFontSize));
  // With a FontSize of 0 or less, the height stays at FontChoice's default.
  if (points > 0) choice.font.height = PointsToHeight(points, dpi);
  choice.font.weight = BoolProperty(OwnIndex(kFontBold)) ? kBoldWeight : kNormalWeight;
  choice.font.italic = BoolProperty(OwnIndex(kFontItalic)) ? 1 : 0;
  choice.font.underline = BoolProperty(OwnIndex(kFontUnderline)) ? 1 : 0;
  choice.font.strike_out = BoolProperty(OwnIndex(kFontStrikeOut)) ? 1 : 0;
  choice.font.face = TextProperty(OwnIndex(kFontName));
  choice.color = static_cast<std::uint32_t>(IntProperty(OwnIndex(kFontColor)));
  return choice;
}

bool CommonDlg::ShowFontDialog() {
  // The same dpi converts the size both ways, so an unchanged size survives the round trip.
  const int dpi = ScreenDpiY();
  const std::optional<FontChoice> chosen = CommonDialogsInUse().ChooseFont(FontRequest(dpi));
  if (!chosen) return false;
  // Every font property is overwritten from the user's choice, including those the user did not
  // touch.
  Store(OwnIndex(kFontColor), static_cast<std::int32_t>(chosen->color));
  Store(OwnIndex(kFontBold), chosen->font.IsBold());
  Store(OwnIndex(kFontItalic), chosen->font.italic != 0);
  Store(OwnIndex(kFontUnderline), chosen->font.underline != 0);
  Store(OwnIndex(kFontStrikeOut), chosen->font.strike_out != 0);
  Store(OwnIndex(kFontName), chosen->font.face);
  Store(OwnIndex(kFontSize), HeightToPoints(chosen->font.height, dpi));
  return true;
}

bool CommonDlg::ShowHelp() {
  const int command = IntProperty(OwnIndex(kHelpCommand));
  // The desktop has no help on using help, and its viewers close themselves:
  // no viewer is called for these two.
  if (command == help_commands::kHelpOnHelp || command == help_commands::kQuit) return false;
  Text file = TextProperty(OwnIndex(kHelpFile));
  // An empty HelpFile falls back to the program's own .hlp file.
  if (file.empty()) file = ProgramHelpFile();
  const std::string native = NativePath(file);
  std::error_code error;
  // The error_code overload reports failure instead of throwing; a missing file, or anything that
  // is not a regular file, returns false.
  if (!std::filesystem::is_regular_file(native, error)) return false;
  // The desktop's viewers open a file at its start: the topic of commands 1
  // and 2 (HelpContext) cannot be handed on.
  return Application::Instance().desktop().Open(native);
}

}  // namespace tsx
