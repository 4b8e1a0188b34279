#pragma once

#include <QDialog>

#include <array>

class QAction;
class QFrame;
class QMenu;

// The sixteen basic web colours as a 4 x 4 grid. A click or the colour's hexadecimal digit
// makes it the main window's colour and closes the palette; End closes it without one.
class TForm3 : public QDialog {
  Q_OBJECT

public:
  explicit TForm3(QWidget *mainWindow);

  void SelectBasicColour(int index);
  void N1Click();

  // Red, green and blue of each swatch, by its index.
  std::array<int, 16> BasicRed{}, BasicGreen{}, BasicBlue{};
  std::array<QFrame *, 16> Swatches; // Panel1..Panel16
  QMenu *PopupMenu1;
  QAction *N1;
  QAction *N2;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate(QWidget *mainWindow);
  void Panel2Click(int tag);
  void FormKeyUp(const QKeyEvent *event);
};

// The swatch index (0..15) a released key chooses, or -1: 0-9 on the main keyboard or the
// keypad with Num Lock on, and A-F, with or without Shift. x11Keycode is the X server's
// code of the key (0 elsewhere): a digit key of the main keyboard counts with Shift too,
// although it then types another character.
int BasicColourIndexOfKey(int key, quint32 x11Keycode);
