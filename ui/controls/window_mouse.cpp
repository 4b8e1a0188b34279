#include "window_mouse.h"

#include "window_placement.h"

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

MenuRequests::MenuRequests(QWidget *window) : QObject(window), window_(window) {
  window->installEventFilter(this); // to learn when its native window is made anew
}

void MenuRequests::install(QWidget *window) {
  auto *menu = new MenuRequests(window);
  menu->watchNativeWindow();
}

void MenuRequests::watchNativeWindow() {
  QWindow *handle = window_->windowHandle();
  if (!handle || handle == watched_)
    return;
  handle->installEventFilter(this);
  watched_ = handle;
}

bool MenuRequests::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_) {
    if (event->type() == QEvent::WinIdChange)
      watchNativeWindow();
    return false;
  }
  if (event->type() == QEvent::KeyPress)
    return openByKey(static_cast<QKeyEvent *>(event));
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
    return false;
  const auto *mouse = static_cast<QMouseEvent *>(event);
  if (mouse->button() != Qt::RightButton || mouse->buttons() != Qt::RightButton ||
      QApplication::activePopupWidget())
    return false; // an open menu takes its own presses
  const QPoint at = mouse->position().toPoint();
  QWidget *target = window_->childAt(at);
  if (!target)
    target = window_;
  // Offered to the control under the pointer first; a control that shows no menu of its
  // own passes the request on to its parents, up to the window.
  QContextMenuEvent request(QContextMenuEvent::Mouse, target->mapFrom(window_, at),
                            mouse->globalPosition().toPoint(), mouse->modifiers());
  QCoreApplication::sendEvent(target, &request);
  return true;
}

bool MenuRequests::openByKey(const QKeyEvent *key) {
  // Shift+F10 is the Menu key of keyboards that have none.
  if (key->key() != Qt::Key_F10 ||
      (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier ||
      QApplication::activePopupWidget())
    return false;
  QWidget *target = window_->focusWidget();
  if (!target || target->window() != window_)
    target = window_;
  // At the text cursor of a field, as the Menu key puts it; elsewhere at the control's middle.
  const QPoint at = target->testAttribute(Qt::WA_InputMethodEnabled)
                        ? target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()
                        : target->rect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at),
                            key->modifiers());
  QCoreApplication::sendEvent(target, &request);
  return true;
}
