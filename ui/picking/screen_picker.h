#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class GrabPicker;
class PassingNote;
class PortalPicker;
class QWidget;

// Picks a colour from anywhere on the screen. In a Wayland session (also for a program
// that runs there through Xwayland, which could read only X11 windows) it asks the desktop
// portal; on any other X server it reads the screen itself. What fails is told in an error
// box; a pick the desktop ended without a colour, for reasons it does not tell, only in a
// passing note beside the pointer.
class ScreenPicker : public QObject {
  Q_OBJECT

public:
  // window: the main window, parent of the portal's dialog and of the error box.
  explicit ScreenPicker(QWidget *window);
  ~ScreenPicker() override;

  // Does nothing while a pick is on. Ends with finished(), after picked() if a colour was
  // taken.
  void start();
  bool isPicking() const { return picking_; }

  // True under Xwayland (asked of the X server), and off X11 where WAYLAND_DISPLAY is set.
  static bool inWaylandSession();

signals:
  void picked(QColor colour);
  void finished();

private:
  // Wires one way of picking (the grab or the portal) to this picker's signals.
  template <typename Way> void connectWay(Way *way);
  void done();
  void showError(const QString &text, const QString &detail);
  void showNote(const QString &text);

  QWidget *window_;
  GrabPicker *grab_ = nullptr;
  PortalPicker *portal_ = nullptr;
  PassingNote *note_ = nullptr; // made on its first use
  bool picking_ = false;
};
