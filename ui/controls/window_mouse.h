#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Moves a borderless window with the pointer. A left press on a watched widget followed by
// motion with the button held moves the window; the release ends the move. A press and
// release with no motion between them (a click, or a touchpad tap however short) moves
// nothing. On a plain X server the window moves itself, so that nothing is left to the
// window manager that could outlive the release; elsewhere (Xwayland included) the window
// manager's move starts only once the pointer has moved with the button down.
class WindowDrag : public QObject {
  Q_OBJECT

public:
  // Who moves the window: the window itself, or the window manager once asked.
  enum class Mover { Itself, WindowManager };

  // The platform decides: a plain X server (and the tests' offscreen platform) lets a
  // window place itself; elsewhere, Xwayland included, the window manager moves it.
  explicit WindowDrag(QWidget *window);
  WindowDrag(QWidget *window, Mover mover);
  // Presses on this widget are reported by pressed() and go no further than here.
  void watch(QWidget *widget);
  // The left button went down at this point of the screen: motion may follow.
  void begin(QPoint globalPosition);

signals:
  void pressed(Qt::MouseButton button, QPoint globalPosition);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Hands the move to the window manager while the button is down; false when it declines.
  virtual bool askWindowManagerToMove();

private:
  void follow(QPoint globalPosition);

  QWidget *window_;
  Mover mover_;
  bool pressed_ = false;
  bool handedToWindowManager_ = false;
  QPoint pressedAt_;     // the pointer at the press, on the screen
  QPoint windowAtPress_; // the window's top-left corner then
};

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
