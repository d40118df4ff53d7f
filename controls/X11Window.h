#pragma once
// X11 properties of top-level windows that Qt has no API for, written through
// the xcb connection of Qt's xcb platform. On other platforms (offscreen,
// Wayland) every function does nothing and reports false.

#include <QByteArray>

class QWidget;

namespace tsx::x11 {

// Whether the application runs on Qt's xcb platform.
bool Available();

// WM_CLASS of the window: its instance and class names. Window managers read
// it when the window is mapped.
bool SetWindowClass(QWidget* window, const QByteArray& instance, const QByteArray& class_name);

// _NET_WM_STATE_SKIP_TASKBAR: the window gets no taskbar entry. For a mapped
// window the window manager is asked; an unmapped one gets the state written
// into its property, which Qt keeps when it maps the window.
bool SetSkipTaskbar(QWidget* window, bool skip, bool mapped);

}  // namespace tsx::x11
