#pragma once
// The top-level widget of a loaded window: an optional menu bar over the
// client area, in which the units live. Its width and height are the
// window's client size plus the frame its border style stands for.

#include <QPointer>
#include <QWidget>
#include <functional>

#include <QMenuBar>

namespace tsx {

class WindowObject;

class WindowWidget : public QWidget {
  Q_OBJECT

 public:
  explicit WindowWidget(WindowObject& window);

  WindowObject& window_object() const { return window_; }
  QWidget* client() const { return client_; }
  void SetMenuBar(QMenuBar* menu_bar);
  using QWidget::focusNextPrevChild;
  QMenuBar* menu_bar() const { return menu_bar_; }
  // Places the menu bar and the client area for the window's current size.
  void LayOutClient();

  // Paints the client area's background; the window unit sets it.
  std::function<void(QPainter&, const QRect& update)> paint_background;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Client;
  WindowObject& window_;
  QWidget* client_;
  QPointer<QMenuBar> menu_bar_;
};

}  // namespace tsx
