#pragma once

#include <QObject>
#include <QPoint>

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
