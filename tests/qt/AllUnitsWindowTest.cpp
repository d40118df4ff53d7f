// One window with one unit of every standard type, loaded through the
// runtime: every unit is created in its place, and the window renders. With
// TSX_SCREENSHOT_DIR set, the test also saves the rendering there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "controls/StandardUnits.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/RuntimeApi.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000077;

// Builds a unit record that is both visible and a tab stop. The rectangle is stored as given. The
// test later compares it with the widget's pos(), which is relative to the parent, so a unit
// placed in a container such as 分组框1 gives coordinates inside that container.
UnitTemplate Unit(UnitId id, UnitTypeCode type, TextView name, QRect r,
                  std::vector<PropertySetting> properties, TextView container = {}) {
  // The members follow the record's order: id, type, name, left, top, width, height, container,
  // flags and properties, and the trailing {} leaves the last member empty.
  return {id,
          type,
          name,
          r.x(),
          r.y(),
          r.width(),
          r.height(),
          container,
          unit_flags::kVisible | unit_flags::kTabStop,
          std::move(properties),
          {}};
}

// Returns a list holding one window, and the test reads its units through templates[0], so this
// window has to stay first.
std::vector<WindowTemplate> Templates() {
  namespace wp = window_properties;
  WindowTemplate window;
  window.id = kWindow;
  window.name = "全部组件";
  // The window's own record has no container and only the visible flag, so unlike the units below
  // it is not a tab stop.
  window.window = {0x06000077,
                   unit_types::kWindow,
                   "全部组件",
                   50,
                   50,
                   520,
                   330,
                   {},
                   unit_flags::kVisible,
                   {{wp::kCaption, Text("全部组件")}, {wp::kBorder, 2}},
                   {}};
  // One unit of each standard type, with the radio buttons placed inside the group box by its
  // name. The timer and the common dialog may have no widget, and the test skips the position
  // checks for any unit whose widget() is null.
  window.units = {
      Unit(0x16000001, unit_types::kLabel, "标签1", {10, 10, 150, 24},
           {{8, Text("标签：渐变")}, {20, 2}, {21, 0xFFC080}, {22, 0x80C0FF}, {26, 1}}),
      Unit(0x16000002, unit_types::kButton, "按钮1", {170, 8, 90, 28}, {{10, Text("按钮")}}),
      Unit(0x16000003, unit_types::kEditBox, "编辑框1", {10, 44, 250, 80},
           {{8, Text("编辑框：多行文本，自动换行。第二句话。")}, {15, true}}),
      Unit(0x16000004, unit_types::kCheckBox, "选择框1", {10, 132, 120, 22},
           {{11, Text("选择框")}, {18, true}}),
      Unit(0x16000005, unit_types::kGroupBox, "分组框1", {270, 8, 240, 80}, {{8, Text("分组框")}}),
      Unit(0x16000006, unit_types::kRadioBox, "单选框1", {10, 24, 100, 22},
           {{11, Text("单选一")}, {18, true}}, "分组框1"),
      Unit(0x16000007, unit_types::kRadioBox, "单选框2", {120, 24, 100, 22}, {{11, Text("单选二")}},
           "分组框1"),
      Unit(0x16000008, unit_types::kComboBox, "组合框1", {140, 132, 120, 24},
           {{8, 2}, {20, Text("，\r\n换行符\r\n。\r\n")}, {19, 1}}),
      Unit(0x16000009, unit_types::kListBox, "列表框1", {270, 96, 240, 90},
           {{17, Text("第一项\r\n第二项\r\n第三项\r\n")}, {16, 0}}),
      Unit(0x1600000A, unit_types::kProcessBar, "进度条1", {10, 166, 250, 20}, {{13, 60}}),
      Unit(0x1600000B, unit_types::kSliderBar, "滑块条1", {10, 194, 250, 40}, {{19, 4}}),
      Unit(0x1600000C, unit_types::kColorPicker, "颜色选择器1", {270, 196, 120, 24},
           {{8, 0x0060C0}}),
      Unit(0x1600000D, unit_types::kTimer, "时钟1", {400, 196, 24, 24}, {}),
      Unit(0x1600000E, unit_types::kCommonDlg, "通用对话框1", {430, 196, 24, 24}, {}),
  };
  return {window};
}

TEST(AllUnitsWindow, EveryStandardUnitIsCreatedInItsPlaceAndTheWindowRenders) {
  // Registration comes before the templates are set and loaded, so that every unit type named in
  // them is known when LoadWindow creates the units.
  RegisterStandardUnitTypes();
  const std::vector<WindowTemplate> templates = Templates();
  // The templates are kept in a local so that the loop below can check each created unit against
  // the record it came from.
  SetWindowTemplates(templates);
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  WindowObject* window = Application::Instance().FindWindow(kWindow);
  ASSERT_NE(window, nullptr);
  // Every record must yield a unit. Where the unit has a widget, that widget must be visible and
  // sit at the template's left and top.
  for (const UnitTemplate& record : templates[0].units) {
    const tsx::Unit* unit = window->FindUnit(record.id);
    // Streaming the id names the failing unit in the test output.
    ASSERT_NE(unit, nullptr) << record.id;
    if (QWidget* w = unit->widget()) {
      EXPECT_TRUE(w->isVisible()) << record.id;
      EXPECT_EQ(w->pos(), QPoint(record.left, record.top)) << record.id;
    }
  }
  // Lets the pending show, layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  // grab() renders the window widget and its children into a pixmap, and the check below only
  // compares that image's size with the widget's size.
  const QImage shot = window->widget()->grab().toImage();
  EXPECT_EQ(shot.size(), window->widget()->size());
  // The rendering is written only when the variable is set, and it goes to that folder as
  // all-units.png.
  if (const char* folder = std::getenv("TSX_SCREENSHOT_DIR")) {
    shot.save(QString::fromUtf8(folder) + QStringLiteral("/all-units.png"));
  }
  // Clears the shared Application so that later tests start without this window loaded.
  Application::Instance().ResetForTesting();
}

}  // namespace
}  // namespace tsx
