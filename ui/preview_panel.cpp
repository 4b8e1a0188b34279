/*
 * Paints the panel in one colour and writes the same word in that colour on six fixed grounds;
 * setColour stores a changed colour and schedules the repaint, and each paint ends with painted().
 */
#include "preview_panel.h"

#include <QPainter>

namespace {

struct SampleCell {
  const char *name;
  QPoint place;
  QRgb ground;
};

// The six sample labels, 64 x 24 each, in panel coordinates.
constexpr SampleCell kSampleCells[] = {
    {"Label9", {4, 4}, 0xFFFFFF},    // white
    {"Label10", {72, 4}, 0xC0C0C0},  // silver
    {"Label13", {140, 4}, 0x008080}, // teal
    {"Label11", {4, 32}, 0x808080},  // gray
    {"Label12", {72, 32}, 0x000080}, // navy
    {"Label4", {140, 32}, 0x000000}, // black
};

constexpr QSize kCellSize{64, 24};

} // namespace

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent) {
  // Qt no longer clears the panel before a paint, so paintEvent has to cover the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPanel::setColour(const QColor &colour) {
  if (colour == colour_)
    return;
  colour_ = colour;
  update();
}

void PreviewPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  painter.setPen(colour_);
  for (const SampleCell &cell : kSampleCells) {
    const QRect box(cell.place, kCellSize);
    // QColor ignores the alpha byte of a QRgb, so 0x008080 comes out opaque.
    painter.fillRect(box, QColor(cell.ground));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Colour"));
  }
  emit painted();
}
