#pragma once

#include <QImage>
#include <QWidget>

class QScreen;

// The window that follows the pointer while a colour is picked from the screen: the
// pixels around the hotspot, one device pixel to a cell of at least 8 x 8 device pixels,
// the centre one outlined, and its #RRGGBB under them.
class Magnifier : public QWidget {
  Q_OBJECT

public:
  // Device pixels shown across and down; odd, so that one lies in the middle.
  static constexpr int kSpan = 15;

  Magnifier();

  // pixels: kSpan x kSpan device pixels around the hotspot, the hotspot in the middle;
  // transparent where they lie off the screen. Paints at once.
  void showPixels(const QImage &pixels);
  QRgb centrePixel() const { return pixels_.pixel(kSpan / 2, kSpan / 2); }

  // Puts the window beside the hotspot (logical coordinates), inside the screen it is on
  // and clear of the pixels it shows.
  void placeBeside(QPoint hotspot, const QScreen *screen);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void fitCells(qreal devicePixelRatio);

  int cell_ = 0; // logical pixels per shown device pixel
  QImage pixels_;
  // How to use the picker, under the code; made once, not at every repaint.
  QString help_;
  QFont helpFont_;
};
