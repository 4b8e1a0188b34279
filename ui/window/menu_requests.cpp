#include "ui/window/menu_requests.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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
