// Windows on a real X server: the test starts its own Xvfb (skipped where it
// is not installed), runs Qt's xcb platform on it and checks from a second
// X connection what other X clients see: the window class, the taskbar and
// stacking states, a move asked of the window manager, a refused move. One
// screenshot is left in /tmp for people to look at.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/StandardUnits.h"
#include "controls/WindowUnit.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/RuntimeApi.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

namespace wp = window_properties;

// Starts an Xvfb on a display it picks itself, connects an Observer to it, and advertises
// window-manager features on the root window, all before any QApplication exists. Only then does
// it point DISPLAY and Qt's platform at that server and create the application. When any step
// fails, app_ stays null and SetUp skips each test with the reason kept in why_skipped_. Load
// keeps the templates in the fixture while the runtime uses them. Tests then compare what the
// Observer reads from the server, waiting with WaitUntil because the server and Qt answer
// asynchronously.
constexpr WindowId kShaped = 0x52000021, kPlain = 0x52000022;
constexpr UnitId kRecord = 0x06000001;
constexpr char kScreenshot[] = "/tmp/tsx-x11-window.png";

// A literal with the zero bytes inside it.
template <std::size_t N>
std::string Bytes0(const char (&literal)[N]) {
  // N counts the literal's terminating zero, so it is dropped. Embedded zeros are kept: "a\0b\0"
  // has N = 5 and gives 4 bytes, where std::string(const char*) would stop at the first zero.
  return std::string(literal, N - 1);
}

// xcb replies are malloc'd, so the pointer frees them with std::free.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// A second X client that looks at the test's windows.
class Observer {
 public:
  explicit Observer(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~Observer() { xcb_disconnect(connection_); }
  bool ok() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const {
    return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }

  // only_if_exists is 0, so the atom is created when missing. XCB_ATOM_NONE is returned only if
  // the request fails.
  xcb_atom_t Atom(const char* name) const {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  // The length argument counts 32-bit units, so at most 4096 bytes are read. A failed request
  // gives an empty string.
  std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, property, type, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, data + xcb_get_property_value_length(reply.get()));
  }
  // Format-32 atoms arrive as 4-byte values. A trailing partial value is dropped by the division:
  // 9 bytes give 2 atoms.
  std::vector<xcb_atom_t> Atoms(xcb_window_t window, const char* property) const {
    const std::string bytes = Property(window, Atom(property), XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> atoms(bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    return atoms;
  }
  // x and y are relative to the window's parent. (-1, -1) marks a failed request.
  QPoint Position(xcb_window_t window) const {
    XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr),
        &std::free);
    return reply ? QPoint(reply->x, reply->y) : QPoint(-1, -1);
  }

 private:
  xcb_connection_t* connection_;
};

// Runs the event loop until `done` holds or about five seconds have passed:
// the X server answers in its own time.
bool WaitUntil(const std::function<bool()>& done) {
  // Each round processes events for up to 20 ms and then waits 20 ms, so 250 rounds take at least
  // five seconds. One last check follows the loop.
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(20);
  }
  return done();
}

class X11WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
      why_skipped_ = "Xvfb is not installed";
      return;
    }
    why_skipped_ = "Xvfb did not start";
    int ready[2];
    if (pipe(ready) != 0) return;
    xvfb_ = fork();
    if (xvfb_ == 0) {
      // Xvfb picks a free display and writes its number when it is ready.
      dup2(ready[1], 3);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string path = xvfb.toStdString();
      execl(path.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten",
            "tcp", "-noreset", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves the parent's exit handlers unrun in the child,
      // and its end of the pipe closes, so the parent's read returns 0.
      _exit(127);
    }
    // With the parent's write end closed, the read returns 0 when Xvfb dies instead of blocking
    // forever.
    close(ready[1]);
    char number[16] = {};
    // Reads at most 15 bytes so number stays zero-terminated. atoi stops at the newline: "1\n"
    // gives ":1".
    const ssize_t n = read(ready[0], number, sizeof number - 1);
    ready_fd_ = ready[0];  // open while the server runs: it may write again
    if (xvfb_ < 0 || n <= 0) return;
    display_ = ":" + std::to_string(std::atoi(number));

    // Claim the window-manager features the program uses, as a desktop's
    // window manager would, before Qt reads them.
    // The first connections may fail while the server settles.
    for (int attempt = 0; attempt < 50; ++attempt) {
      // Each attempt makes a fresh connection, up to 50 tries 100 ms apart. A failed Observer is
      // deleted on the next try or in TearDownTestSuite.
      delete observer_;
      observer_ = new Observer(display_);
      if (observer_->ok()) break;
      usleep(100'000);
    }
    if (!observer_->ok()) {
      why_skipped_ = "no connection to the X server " + display_ + " (xcb error " +
                     std::to_string(xcb_connection_has_error(observer_->connection())) + ")";
      return;
    }
    const xcb_atom_t supported[] = {
        observer_->Atom("_NET_WM_MOVERESIZE"), observer_->Atom("_NET_WM_STATE"),
        observer_->Atom("_NET_WM_STATE_SKIP_TASKBAR"), observer_->Atom("_NET_WM_STATE_ABOVE")};
    xcb_change_property(observer_->connection(), XCB_PROP_MODE_REPLACE, observer_->root(),
                        observer_->Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 4, supported);
    // Selecting SubstructureNotify on the root makes client messages sent to the root with that
    // mask, such as a move request, reach this connection. The drag test polls for them.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(observer_->connection(), observer_->root(), XCB_CW_EVENT_MASK,
                                 &mask);
    // The property and mask must reach the server before Qt connects.
    xcb_flush(observer_->connection());

    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "X11WindowTest";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    RegisterStandardUnitTypes();
  }

  // Windows are reset and pending events processed while the QApplication still exists. The server
  // is then terminated and reaped, and the pipe closed last.
  static void TearDownTestSuite() {
    if (app_ != nullptr) {
      Application::Instance().ResetForTesting();
      QApplication::processEvents();
      delete app_;
      app_ = nullptr;
    }
    delete observer_;
    observer_ = nullptr;
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
      xvfb_ = 0;
    }
    if (ready_fd_ >= 0) close(ready_fd_);
    ready_fd_ = -1;
  }

  void SetUp() override {
    if (app_ == nullptr) GTEST_SKIP() << why_skipped_;
  }
  void TearDown() override {
    if (app_ == nullptr) return;
    Application::Instance().ResetForTesting();
    QApplication::processEvents();
  }

  static WindowTemplate MakeWindow(WindowId id, std::vector<PropertySetting> properties) {
    // Position and border are put first, so a test's own setting of either comes later in the
    // list.
    properties.insert(properties.begin(), {{wp::kPosition, 0}, {wp::kBorder, 0}});
    WindowTemplate t;
    t.id = id;
    t.name = "窗口";
    // The fields are id, type, name, left 40, top 30, width 320, height 200, an empty container,
    // flags, properties and events. The non-movable test expects (40, 30).
    t.window = {kRecord, unit_types::kWindow,  "窗口",     40, 30, 320, 200,
                {},      unit_flags::kVisible, properties, {}};
    return t;
  }
  // Loads the windows and waits until the X server shows the first one.
  QWidget* Load(std::vector<WindowTemplate> templates) {
    templates_ = std::move(templates);
    SetWindowTemplates(templates_);
    for (const WindowTemplate& t : templates_)
      EXPECT_TRUE(Application::Instance().LoadWindow(t.id));
    // templates must not be empty: the first one's window is the one waited for.
    QWidget* first = Application::Instance().FindWindow(templates_.front().id)->widget();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(first));
    return first;
  }
  // winId creates the native window if it has none yet.
  static xcb_window_t XWindow(QWidget* widget) {
    return static_cast<xcb_window_t>(widget->winId());
  }
  static bool Has(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
  }

  static inline pid_t xvfb_ = 0;
  static inline int ready_fd_ = -1;
  static inline std::string display_;
  static inline std::string why_skipped_;
  static inline Observer* observer_ = nullptr;
  static inline QApplication* app_ = nullptr;
  std::vector<WindowTemplate> templates_;
};

TEST_F(X11WindowTest, ClassNameTaskbarAndStackingStatesReachTheServer) {
  QWidget* shaped = Load({MakeWindow(kShaped, {{wp::kClassName, Text("TsxReaderWindow")},
                                               {wp::kShowInTaskbar, false},
                                               {wp::kAlwaysOnTop, true},
                                               {wp::kShape, 2},
                                               {wp::kBackColor, 0x00A0C0}}),
                          MakeWindow(kPlain, {{wp::kBackColor, 0x804000}})});
  QWidget* plain = Application::Instance().FindWindow(kPlain)->widget();
  Observer& x = *observer_;
  // WM_CLASS holds the instance name, argv[0], then the class, each zero-terminated. A window
  // without a class name gets "WTWindow".
  EXPECT_EQ(x.Property(XWindow(shaped), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
            Bytes0("X11WindowTest\0TsxReaderWindow\0"));
  EXPECT_EQ(x.Property(XWindow(plain), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
            Bytes0("X11WindowTest\0WTWindow\0"));

  const auto shaped_states = x.Atoms(XWindow(shaped), "_NET_WM_STATE");
  EXPECT_TRUE(Has(shaped_states, x.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
  EXPECT_TRUE(Has(shaped_states, x.Atom("_NET_WM_STATE_ABOVE")));
  const auto plain_states = x.Atoms(XWindow(plain), "_NET_WM_STATE");
  EXPECT_FALSE(Has(plain_states, x.Atom("_NET_WM_STATE_SKIP_TASKBAR")));

  // The rounded window over the plain one, on a black root: left for people
  // to look at, not compared.
  WriteProperty(kPlain, kRecord, common_properties::kLeft, 200);
  WriteProperty(kPlain, kRecord, common_properties::kTop, 150);
  shaped->raise();
  QTest::qWait(200);
  // Window 0 is the root, so the whole screen is saved.
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(kScreenshot)));
}

TEST_F(X11WindowTest, DragAnywhereAsksTheWindowManagerToMoveTheWindow) {
  QWidget* window = Load({MakeWindow(kShaped, {{wp::kDragAnywhere, true}})});
  Observer& x = *observer_;
  const xcb_atom_t move_resize = x.Atom("_NET_WM_MOVERESIZE");
  auto* client = static_cast<WindowWidget*>(window)->client();
  QTest::mousePress(client, Qt::LeftButton, {}, QPoint(30, 20));
  bool asked = false;
  EXPECT_TRUE(WaitUntil([&] {
    // Drains every queued event each round, freeing each one.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.connection())) {
      // The top bit marks events sent by another client, so it is masked off before comparing the
      // type.
      if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == move_resize && message->window == XWindow(window)) {
          // data32[2] holds the direction of the move-or-resize request.
          asked = message->data.data32[2] == 8;  // _NET_WM_MOVERESIZE_MOVE
        }
      }
      std::free(event);
    }
    return asked;
  }));
  // Releases the button pressed above so no drag is left open.
  QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(30, 20));
}

TEST_F(X11WindowTest, AWindowThatCannotBeMovedGoesBackWhenAnotherClientMovesIt) {
  QWidget* window = Load({MakeWindow(kShaped, {{wp::kMovable, false}})});
  Observer& x = *observer_;
  const QPoint placed = x.Position(XWindow(window));
  ASSERT_EQ(placed, QPoint(40, 30));
  const std::uint32_t elsewhere[] = {300, 250};
  // The Observer configures the window directly; with nothing redirecting the request, the server
  // applies it at once.
  xcb_configure_window(x.connection(), XWindow(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       elsewhere);
  xcb_flush(x.connection());
  // The server moved it at once; the program moves it back.
  EXPECT_TRUE(WaitUntil([&] { return x.Position(XWindow(window)) == placed; }));
  EXPECT_EQ(window->geometry().topLeft(), placed);

  // Once movable, the same move is kept, and Qt's geometry and the server agree on it.
  WriteProperty(kShaped, kRecord, wp::kMovable, true);
  xcb_configure_window(x.connection(), XWindow(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       elsewhere);
  xcb_flush(x.connection());
  EXPECT_TRUE(WaitUntil([&] { return window->geometry().topLeft() == QPoint(300, 250); }));
  EXPECT_EQ(x.Position(XWindow(window)), QPoint(300, 250));
}

}  // namespace
}  // namespace tsx

// No QApplication here: SetUpTestSuite creates it after setting DISPLAY and the platform.
int main(int argc, char** argv) {
  // The QApplication is made by the tests, once their X server runs.
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
