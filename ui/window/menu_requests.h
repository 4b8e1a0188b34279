#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// A right press, and Shift+F10 as the Menu key does, open the window's context menu
// without moving the keyboard focus: the control under the pointer (for the key, the
// focused control) gets the menu request but never the press, so that a field being edited
// is not left, and keeps its text until the user leaves it. Both are taken where the window
// system delivers them, before the toolkit would focus the control.
class MenuRequests : public QObject {
  Q_OBJECT

public:
  // Watches the window's native window from the moment it exists.
  static void install(QWidget *window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit MenuRequests(QWidget *window);
  void watchNativeWindow();
  bool openByKey(const QKeyEvent *key);

  QWidget *window_;
  QPointer<QObject> watched_;
};
