#include "ui/picking/magnifier.h"

#include "colour/preview.h"
#include "ui/look/fonts.h"

#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kMinimumZoom = 8; // device pixels per shown pixel, at least
constexpr int kBorder = 1;
constexpr int kGap = 20; // from the hotspot to the nearest edge of the window, logical
constexpr int kCodePixels = 16;
constexpr int kHelpPixels = 11;
constexpr int kTextMargin = 4;

const char *const kHelp =
    QT_TRANSLATE_NOOP("Magnifier", "Click/Return: take  Arrows: 1 px  Esc: cancel");

} // namespace

Magnifier::Magnifier()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      pixels_(kSpan, kSpan, QImage::Format_ARGB32), help_(tr(kHelp)),
      helpFont_(gothicFont(kHelpPixels, false)) {
  setWindowTitle(tr("Pigmora. Magnifier"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(gothicFont(kCodePixels, true));
  pixels_.fill(Qt::transparent);
  fitCells(1.0);
}

void Magnifier::fitCells(qreal devicePixelRatio) {
  const int cell = std::max(kMinimumZoom, int(std::ceil(kMinimumZoom / devicePixelRatio)));
  if (cell == cell_)
    return;
  cell_ = cell;
  const int side = kSpan * cell_ + 2 * kBorder;
  const QFontMetrics help(helpFont_);
  const int width = std::max(side, help.horizontalAdvance(help_) + 2 * kTextMargin);
  setFixedSize(width, side + fontMetrics().height() + help.height() + 2 * kTextMargin);
}

void Magnifier::showPixels(const QImage &pixels) {
  pixels_ = pixels;
  repaint();
}

void Magnifier::placeBeside(QPoint hotspot, const QScreen *screen) {
  fitCells(screen->devicePixelRatio());
  const QRect area = screen->geometry();
  // Below and to the right of the pointer, or across it where that would leave the screen.
  int x = hotspot.x() + kGap;
  if (x + width() > area.x() + area.width())
    x = hotspot.x() - kGap - width();
  int y = hotspot.y() + kGap;
  if (y + height() > area.y() + area.height())
    y = hotspot.y() - kGap - height();
  x = std::clamp(x, area.left(), std::max(area.left(), area.x() + area.width() - width()));
  y = std::clamp(y, area.top(), std::max(area.top(), area.y() + area.height() - height()));
  move(x, y);
}

void Magnifier::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The grid in the middle of the width, the code and how to use the picker under it.
  const QRect grid((width() - kSpan * cell_) / 2, kBorder, kSpan * cell_, kSpan * cell_);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  // Off the screen the pixels are transparent: a hatch shows through, not a colour.
  painter.fillRect(grid, QBrush(Qt::gray, Qt::BDiagPattern));
  painter.drawImage(grid, pixels_); // nearest pixel: smooth scaling is off by default

  // The centre cell in a black and a white ring, so that it shows on any colour.
  const int centre = kSpan / 2;
  const QRect cell(grid.x() + centre * cell_, grid.y() + centre * cell_, cell_, cell_);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(cell.adjusted(-2, -2, 1, 1));
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(cell.adjusted(-1, -1, 0, 0));

  const QColor colour = QColor::fromRgb(centrePixel());
  const QString code =
      QString::fromStdString(pigmora::HexCode(colour.red(), colour.green(), colour.blue()));
  painter.setPen(palette().color(QPalette::WindowText));
  const int codeTop = grid.bottom() + 1 + kTextMargin / 2;
  const int codeHeight = fontMetrics().height();
  painter.drawText(QRect(0, codeTop, width(), codeHeight), Qt::AlignCenter, code);
  painter.setFont(helpFont_);
  painter.drawText(QRect(0, codeTop + codeHeight, width(), height() - codeTop - codeHeight),
                   Qt::AlignCenter, help_);
}
