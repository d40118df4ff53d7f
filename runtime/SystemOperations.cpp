// Letting waiting messages run, and the wait cursor.

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include "runtime/core/RuntimeApi.h"

namespace tsx {

void ProcessEvents() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void SetWaitCursor() {
  if (qApp == nullptr) return;
  static bool shown = false;
  if (shown) return;
  shown = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The cursor goes back once the handler that asked for it has returned
  // and the queue is empty again.
  QTimer::singleShot(0, qApp, [] {
    QApplication::restoreOverrideCursor();
    shown = false;
  });
}

}  // namespace tsx
