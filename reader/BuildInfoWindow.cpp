/*
 * Builds, on first use, the template list for the one window this build starts with: a 420 by 220
 * window holding a full-width title label, a word-wrapped description label and an exit button
 * whose handler ends the program with code 0. The list lives in a function-local static, so the
 * span that BuildInfoTemplates hands out stays valid for the rest of the program, which a caller
 * that keeps the span rather than a copy relies on.
 */
#include "reader/BuildInfoWindow.h"

#include "runtime/core/RuntimeApi.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

// Ids of the window's own record and of its three units; events are looked up by these ids, so
// each must be unique within the window.
constexpr UnitId kWindowRecord = 0x06010001;
constexpr UnitId kTitle = 0x16010002;
constexpr UnitId kText = 0x16010003;
constexpr UnitId kCloseButton = 0x16010004;

// Label properties: caption 8, text colour 16, background 17, alignment 24,
// word wrap 25, vertical alignment 26. Button: type 9, caption 10.
HandlerResult Quit(const EventArgs&) {
  // Bound to the button's own-first event; it ends the program with exit code 0.
  EndProgram(0);
}

const std::vector<WindowTemplate>& Templates() {
  // The immediately invoked lambda runs once, on the first call; C++ initialises a function-local
  // static only once, so every later call returns the same vector.
  static const std::vector<WindowTemplate> templates = [] {
    namespace wp = window_properties;
    WindowTemplate window;
    window.id = kBuildInfoWindow;
    window.name = "听书匣";
    window.window = {kWindowRecord,
                     unit_types::kWindow,
                     "听书匣",
                     50,
                     50,
                     420,
                     220,
                     {},
                     unit_flags::kVisible,
                     {{wp::kCaption, Text("听书匣")},
                      {wp::kBorder, 2},
                      {wp::kBackColor, 0xFFFFFF},
                      {wp::kMinButton, true},
                      {wp::kPosition, 1},
                      {wp::kEscCloses, true}},
                     {}};
    // Positions are in the window's client coordinates: the title covers the top 40 pixels edge to
    // edge, and the button's right edge at 300 + 96 = 396 leaves the same 24-pixel margin as the
    // text label's 16 + 380.
    window.units = {
        {kTitle,
         unit_types::kLabel,
         "标签1",
         0,
         0,
         420,
         40,
         {},
         unit_flags::kVisible,
         {{8, Text("听书匣")}, {16, 0xFFFFFF}, {17, 0xC06000}, {24, 1}, {26, 1}},
         {}},
        {kText,
         unit_types::kLabel,
         "标签2",
         16,
         56,
         380,
         72,
         {},
         unit_flags::kVisible,
         {{8, Text("这个版本已有核心命令、窗口运行时、标签、按钮和时钟。"
                   "阅读窗口、编辑框、图片和语音将在后续版本中加入。")},
          {17, 0xFFFFFF},
          {25, true}},
         {}},
        {kCloseButton,
         unit_types::kButton,
         "按钮1",
         300,
         140,
         96,
         32,
         {},
         unit_flags::kVisible | unit_flags::kTabStop,
         {{9, 1}, {10, Text("退出(&X)")}},
         {{events::kOwnFirst, &Quit}}},
    };
    // Only one window template: the list holds kBuildInfoWindow alone.
    return std::vector<WindowTemplate>{window};
  }();
  return templates;
}

}  // namespace

std::span<const WindowTemplate> BuildInfoTemplates() {
  return Templates();
}

}  // namespace tsx
