#include "ui/window/window_drag.h"

#include "x11/display.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

WindowDrag::Mover platformMover() {
  const QString platform = QGuiApplication::platformName();
  // Under Xwayland the compositor places X11 windows and ignores their own moves (sway
  // does so always); its window manager honours the EWMH move request, as GNOME's and
  // KDE's do.
  if (platform == QLatin1String("offscreen") ||
      (platform == QLatin1String("xcb") && !xServerIsXwayland()))
    return WindowDrag::Mover::Itself;
  return WindowDrag::Mover::WindowManager;
}

} // namespace

WindowDrag::WindowDrag(QWidget *window) : WindowDrag(window, platformMover()) {}

WindowDrag::WindowDrag(QWidget *window, Mover mover)
    : QObject(window), window_(window), mover_(mover) {}

void WindowDrag::watch(QWidget *widget) { widget->installEventFilter(this); }

void WindowDrag::begin(QPoint globalPosition) {
  pressed_ = true;
  handedToWindowManager_ = false;
  pressedAt_ = globalPosition;
  windowAtPress_ = window_->pos();
}

void WindowDrag::follow(QPoint globalPosition) {
  if (!pressed_ || handedToWindowManager_ || globalPosition == pressedAt_)
    return;
  if (mover_ == Mover::Itself) {
    window_->move(windowAtPress_ + (globalPosition - pressedAt_));
    return;
  }
  // A window may not place itself here: the window manager moves it from now on, and the
  // button is known to be down.
  handedToWindowManager_ = askWindowManagerToMove();
}

bool WindowDrag::askWindowManagerToMove() {
  QWindow *handle = window_->windowHandle();
  return handle && handle->startSystemMove();
}

bool WindowDrag::eventFilter(QObject *, QEvent *event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    emit pressed(mouse->button(), mouse->globalPosition().toPoint());
    return true; // a press here goes no further, whichever the button
  }
  case QEvent::MouseMove: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->buttons() & Qt::LeftButton)
      follow(mouse->globalPosition().toPoint());
    else
      pressed_ = false; // the release went elsewhere
    return pressed_;
  }
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && pressed_) {
      pressed_ = false;
      return true;
    }
    return false;
  default:
    return false;
  }
}
