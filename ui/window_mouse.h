#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Moves a borderless window with the pointer. A left press on a watched widget followed by
// motion with the button held moves the window; the release ends the move. A press and
// release with no motion between them (a click, or a touchpad tap however short) moves
// nothing. On X11 the window moves itself, so that nothing is left to the window manager
// that could outlive the release; elsewhere the window manager's move starts only once the
// pointer has moved with the button down.
class WindowDrag : public QObject {
  Q_OBJECT

public:
  explicit WindowDrag(QWidget *window);
  // Presses on this widget are reported by pressed() and go no further than here.
  void watch(QWidget *widget);
  // The left button went down at this point of the screen: motion may follow.
  void begin(QPoint globalPosition);

signals:
  void pressed(Qt::MouseButton button, QPoint globalPosition);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void follow(QPoint globalPosition);

  QWidget *window_;
  bool movesItself_; // X11 (and the tests' offscreen platform) let a window place itself
  bool pressed_ = false;
  bool handedToWindowManager_ = false;
  QPoint pressedAt_;     // the pointer at the press, on the screen
  QPoint windowAtPress_; // the window's top-left corner then
};

// A right press opens the window's context menu without moving the keyboard focus: the
// control under the pointer gets the menu request but never the press, so that a field
// being edited is not left, and keeps its text until the user leaves it. The press is
// taken where the window system delivers it, before the toolkit would focus the control.
class RightPressOpensMenu : public QObject {
  Q_OBJECT

public:
  // Watches the window's native window from the moment it exists.
  static void install(QWidget *window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit RightPressOpensMenu(QWidget *window);
  void watchNativeWindow();

  QWidget *window_;
  QPointer<QObject> watched_;
};
