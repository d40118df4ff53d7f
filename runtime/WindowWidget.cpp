/*
 * Lays out a window's top-level widget: a menu bar, once set, takes its preferred height across
 * the top and the client area fills the rest, redone on each resize or menu change; the client
 * paints its background through the owner's callback, or else with the palette's window colour.
 */
#include "runtime/WindowWidget.h"

#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

namespace tsx {

class WindowWidget::Client : public QWidget {
 public:
  Client(WindowWidget* owner) : QWidget(owner), owner_(owner) {
    // Each paint fills the whole update rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (owner_->paint_background) {
      owner_->paint_background(painter, event->rect());
    } else {
      painter.fillRect(event->rect(), palette().window());
    }
  }

 private:
  WindowWidget* owner_;
};

WindowWidget::WindowWidget(WindowObject& window) : window_(window), client_(new Client(this)) {}

void WindowWidget::SetMenuBar(QMenuBar* menu_bar) {
  menu_bar_ = menu_bar;
  if (menu_bar) menu_bar->setParent(this);
  LayOutClient();
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  LayOutClient();
}

void WindowWidget::LayOutClient() {
  int top = 0;
  if (menu_bar_) {
    top = menu_bar_->sizeHint().height();
    menu_bar_->setGeometry(0, 0, width(), top);
  }
  client_->setGeometry(0, top, width(), height() - top);
}

}  // namespace tsx
