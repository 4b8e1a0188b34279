#pragma once

#include <QColor>
#include <QDialog>

#include <array>

class QAction;
class QFrame;
class QMenu;

// The sixteen basic web colours as a 4 x 4 grid. A click or the colour's hexadecimal digit
// chooses one and closes the palette; End closes it without one.
class PaletteWindow : public QDialog {
  Q_OBJECT

public:
  explicit PaletteWindow(QWidget *mainWindow);

  // Reports the swatch's colour, then closes.
  void chooseBasicColour(int index);
  void closeWithoutChoosing();

  // The colour of swatch index 0..15.
  static QColor basicColour(int index);

signals:
  // Red, green and blue of the chosen colour, 0..255; the palette is still open.
  void basicColourChosen(int r, int g, int b);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  void paintAndPlace(QWidget *mainWindow);
  void chooseByReleasedKey(const QKeyEvent *event);

  // The controls, each named by its member's name (a swatch by "swatch" and its index).
  std::array<QFrame *, 16> swatches;
  QMenu *closeMenu;
  QAction *closeAction;
  QAction *closeKeyAction;
};

// The swatch index (0..15) a released key chooses, or -1: 0-9 on the main keyboard or the
// keypad with Num Lock on, and A-F, with or without Shift. x11Keycode is the X server's
// code of the key (0 elsewhere): a digit key of the main keyboard counts with Shift too,
// although it then types another character, and so do the keys in the places of A-F on a
// layout whose letters are not Latin.
int basicColourIndexOfKey(int key, quint32 x11Keycode);
