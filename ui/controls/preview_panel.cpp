/*
 * Fills the panel with the current colour, then draws six cells whose fixed grounds carry a word
 * in that same colour. A new colour only schedules the repaint, and painted() goes out at the end
 * of each one.
 */
#include "ui/controls/preview_panel.h"

#include <QPainter>

namespace {

struct SampleCell {
  QPoint place;
  QRgb ground;
};

// The six sample cells, 64 x 24 each, in panel coordinates.
constexpr SampleCell kSampleCells[] = {
    {{4, 4}, 0xFFFFFF},    // white
    {{72, 4}, 0xC0C0C0},   // silver
    {{140, 4}, 0x008080},  // teal
    {{4, 32}, 0x808080},   // gray
    {{72, 32}, 0x000080},  // navy
    {{140, 32}, 0x000000}, // black
};

constexpr QSize kCellSize{64, 24};

} // namespace

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent), cellText_(tr("Colour")) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPanel::setColour(const QColor &colour) {
  if (colour == colour_)
    return;
  colour_ = colour;
  // Queued, not immediate: several changes before the next paint event can share one repaint and
  // one painted().
  update();
}

void PreviewPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  painter.setPen(colour_);
  for (const SampleCell &cell : kSampleCells) {
    const QRect box(cell.place, kCellSize);
    // QColor ignores the alpha byte of a QRgb, so grounds written without one, such as 0x008080,
    // still paint opaque.
    painter.fillRect(box, QColor(cell.ground));
    painter.drawText(box, Qt::AlignCenter, cellText_);
  }
  emit painted();
}
