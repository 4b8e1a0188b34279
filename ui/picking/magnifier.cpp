#include "ui/picking/magnifier.h"

#include "colour/preview.h"
#include "ui/look/fonts.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>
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
  const QFontMetrics help(helpFont_);
  helpSize_ = QSize(help.horizontalAdvance(help_), help.height());
  fitCells(cellFor(1.0), true);
}

int Magnifier::cellFor(qreal devicePixelRatio) {
  return std::max(kMinimumZoom, int(std::ceil(kMinimumZoom / devicePixelRatio)));
}

QSize Magnifier::sizeFor(int cell, bool withHelp) const {
  const int side = kSpan * cell + 2 * kBorder;
  if (!withHelp)
    return {side, side + fontMetrics().height() + kTextMargin};
  return {std::max(side, helpSize_.width() + 2 * kTextMargin),
          side + fontMetrics().height() + helpSize_.height() + 2 * kTextMargin};
}

void Magnifier::fitCells(int cell, bool withHelp) {
  if (cell == cell_ && withHelp == withHelp_)
    return;
  cell_ = cell;
  withHelp_ = withHelp;
  setFixedSize(sizeFor(cell, withHelp));
}

void Magnifier::showPixels(const QImage &pixels) {
  pixels_ = pixels;
  repaint();
}

std::optional<QPoint> Magnifier::placeFor(QPoint hotspot, const QScreen *screen) {
  const qreal ratio = screen->devicePixelRatio();
  const int cell = cellFor(ratio);
  const QRect area = screen->geometry();
  // The shown pixels in logical pixels, with one to spare each side for the rounding.
  const int reach = int(std::ceil((kSpan / 2 + 1) / ratio)) + 1;
  const QRect shown(hotspot - QPoint(reach, reach), hotspot + QPoint(reach, reach));
  // Sized only once the place is found: each size tried is no resize of the window.
  for (const bool withHelp : {true, false}) {
    if (const std::optional<QPoint> place =
            clearPlace(hotspot, area, shown, sizeFor(cell, withHelp))) {
      fitCells(cell, withHelp);
      return place;
    }
  }
  // A screen too small for any place beside the pixels.
  fitCells(cell, false);
  std::optional<QPoint> best;
  qint64 bestCovered = 0;
  const QPoint corners[] = {area.topLeft(), area.topRight() - QPoint(width() - 1, 0),
                            area.bottomLeft() - QPoint(0, height() - 1),
                            area.bottomRight() - QPoint(width() - 1, height() - 1)};
  for (const QPoint corner : corners) {
    const QRect box(corner, size());
    if (box.contains(hotspot))
      continue;
    const QRect covered = box & shown;
    const qint64 count = qint64(covered.width()) * covered.height();
    if (!best || count < bestCovered) {
      best = corner;
      bestCovered = count;
    }
  }
  return best;
}

std::optional<QPoint> Magnifier::clearPlace(QPoint hotspot, const QRect &area,
                                            const QRect &shown, QSize size) {
  const int width = size.width(), height = size.height();
  const int right = hotspot.x() + kGap, left = hotspot.x() - kGap - width;
  const int below = hotspot.y() + kGap, above = hotspot.y() - kGap - height;
  const int beside = hotspot.x() - width / 2, level = hotspot.y() - height / 2;
  const bool rightFits = right + width <= area.x() + area.width();
  const bool belowFits = below + height <= area.y() + area.height();
  // Below and to the right of the pointer, or across it where that would leave the screen;
  // then level with it on either side, then straight above or below it.
  const QPoint places[] = {
      {rightFits ? right : left, belowFits ? below : above},
      {right, level},
      {left, level},
      {beside, below},
      {beside, above},
  };
  for (const QPoint place : places) {
    const QPoint kept(std::clamp(place.x(), area.left(),
                                 std::max(area.left(), area.x() + area.width() - width)),
                      std::clamp(place.y(), area.top(),
                                 std::max(area.top(), area.y() + area.height() - height)));
    if (!QRect(kept, size).intersects(shown))
      return kept;
  }
  return std::nullopt;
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
  if (!withHelp_)
    return;
  painter.setFont(helpFont_);
  painter.drawText(QRect(0, codeTop + codeHeight, width(), height() - codeTop - codeHeight),
                   Qt::AlignCenter, help_);
}
