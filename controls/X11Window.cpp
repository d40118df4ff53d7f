/*
 * Writes X11 window properties through the xcb connection that Qt holds, which is found only when
 * the platform is xcb. Each public function returns false when there is no connection or no
 * window, and otherwise sends its request and flushes. SetWindowClass replaces WM_CLASS.
 * SetSkipTaskbar either asks the window manager with a _NET_WM_STATE client message sent to the
 * root window (for a mapped window) or rewrites the window's state atom list itself (for an
 * unmapped one).
 */
#include "controls/X11Window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tsx::x11 {
namespace {

xcb_connection_t* Connection() {
  if (qGuiApp == nullptr || QGuiApplication::platformName() != u"xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Interns the name and creates the atom if it does not exist yet; the reply is released with free,
// and a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Calling winId() makes Qt create the native window if it has none yet.
xcb_window_t WindowOf(QWidget* window) {
  return static_cast<xcb_window_t>(window->winId());
}

std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
  // The length is counted in 32-bit units, so at most 1024 atoms are read.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  // A missing property, or one of another type or format, reads as an empty list.
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so 12 bytes give 3 atoms.
  return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace

bool Available() {
  return Connection() != nullptr;
}

bool SetWindowClass(QWidget* window, const QByteArray& instance, const QByteArray& class_name) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window == nullptr) return false;
  // Two zero-terminated strings, instance first.
  QByteArray value = instance;
  // For instance "app" and class "WTWindow" the value is "app\0WTWindow\0", 13 bytes, and the
  // embedded zeros count in the size.
  value.append('\0').append(class_name).append('\0');
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, WindowOf(window), XCB_ATOM_WM_CLASS,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()),
                      value.constData());
  xcb_flush(connection);
  return true;
}

bool SetSkipTaskbar(QWidget* window, bool skip, bool mapped) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window == nullptr) return false;
  const xcb_window_t id = WindowOf(window);
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skip_taskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (mapped) {
    // A mapped window's state belongs to the window manager: ask it.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = skip_taskbar;
    message.data.data32[3] = 1;  // from a normal application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // EWMH state requests go to the root window with the substructure masks, so the window manager
    // receives them.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  } else {
    // Any skip atom already present is removed first so it never appears twice; the rest of the
    // list is kept, and the whole property is replaced.
    std::vector<xcb_atom_t> atoms = AtomList(connection, id, state);
    std::erase(atoms, skip_taskbar);
    if (skip) atoms.push_back(skip_taskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
  }
  xcb_flush(connection);
  return true;
}

}  // namespace tsx::x11
