#pragma once
// The fixture of tests that load windows of real units: the standard unit
// types registered once, an empty event journal before each test, and every
// window gone after it.
//
//   class GroupBoxTest : public testing::UnitWindowTest {
//    protected:
//     void SetUp() override {
//       UnitWindowTest::SetUp();
//       ASSERT_TRUE(LoadTestWindow(TestWindow(kWindow, 360, 200, {...})));
//     }
//   };

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <vector>

#include "commands/ConversionCommands.h"
#include "controls/StandardUnits.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/RuntimeApi.h"
#include "tests/support/EventJournal.h"
#include "tests/support/TestWindow.h"

namespace tsx::testing {

class UnitWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterStandardUnitTypes(); }
  void SetUp() override { event_journal = EventJournal{}; }
  void TearDown() override {
    Application::Instance().ResetForTesting();
    QApplication::processEvents();
  }

  // Makes `templates` the windows the program may load. The runtime reads
  // them in place, so the fixture keeps them for the test's length.
  void UseTemplates(std::vector<WindowTemplate> templates) {
    templates_ = std::move(templates);
    SetWindowTemplates(templates_);
  }
  // Uses `templates` and loads each of them; false if any did not load.
  [[nodiscard]] bool LoadTestWindows(std::vector<WindowTemplate> templates) {
    UseTemplates(std::move(templates));
    bool all_loaded = true;
    for (const WindowTemplate& t : templates_) {
      all_loaded = Application::Instance().LoadWindow(t.id) && all_loaded;
    }
    return all_loaded;
  }
  [[nodiscard]] bool LoadTestWindow(WindowTemplate window) {
    std::vector<WindowTemplate> templates;
    templates.push_back(std::move(window));
    return LoadTestWindows(std::move(templates));
  }

  // The top-level widget of a loaded window.
  static QWidget* WindowWidgetOf(WindowId id) {
    return Application::Instance().FindWindow(id)->widget();
  }
  // Makes the window the active one and waits until it is: focus changes and
  // keys go to the active window only.
  [[nodiscard]] static bool ActivateWindow(WindowId id) {
    QWidget* window = WindowWidgetOf(id);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
  }

  static Unit& UnitOf(WindowId window, UnitId unit) {
    return Application::Instance().RequireUnit(window, unit);
  }
  template <class T>
  static T& UnitAs(WindowId window, UnitId unit) {
    return dynamic_cast<T&>(UnitOf(window, unit));
  }
  static QWidget* WidgetOf(WindowId window, UnitId unit) { return UnitOf(window, unit).widget(); }

  static std::int32_t ReadInteger(WindowId window, UnitId unit, int index) {
    return ToInteger(ReadProperty(window, unit, index));
  }
  static Text ReadText(WindowId window, UnitId unit, int index) {
    return ToText(ReadProperty(window, unit, index));
  }

  // The widget as it paints now.
  static QImage Grab(QWidget* widget) { return widget->grab().toImage(); }
  // Saves a picture of the whole window for people to look at.
  static bool SaveScreenshot(WindowId id, const char* path) {
    return WindowWidgetOf(id)->grab().save(QString::fromUtf8(path));
  }

  std::vector<WindowTemplate> templates_;
};

}  // namespace tsx::testing
