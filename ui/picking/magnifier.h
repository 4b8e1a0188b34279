#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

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

  // Where the window goes for a hotspot (logical coordinates): inside the screen the
  // hotspot is on and clear of the pixels it shows, beside them; without its help line where
  // the whole window fits nowhere. Where no place clears them all, the screen's corner that
  // covers the fewest of them, never the hotspot's own; nothing where every corner covers
  // that one. The window is sized for the place but not moved.
  std::optional<QPoint> placeFor(QPoint hotspot, const QScreen *screen);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  // Logical pixels per shown device pixel on a screen of that ratio.
  static int cellFor(qreal devicePixelRatio);
  QSize sizeFor(int cell, bool withHelp) const;
  void fitCells(int cell, bool withHelp);
  // The first of the places beside the hotspot that, kept on the screen, leaves a window of
  // that size clear of the shown pixels.
  static std::optional<QPoint> clearPlace(QPoint hotspot, const QRect &area, const QRect &shown,
                                          QSize size);

  int cell_ = 0; // logical pixels per shown device pixel
  bool withHelp_ = true;
  QImage pixels_;
  // How to use the picker, under the code; made once, not at every repaint.
  QString help_;
  QFont helpFont_;
  QSize helpSize_; // the help line's text, measured once
};
