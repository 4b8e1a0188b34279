/*
 * Builds a row of hues one pixel high at construction and stretches it over the whole widget at
 * each paint.
 */
#include "ui/controls/hue_strip.h"

#include <QPainter>

namespace {

// 240 columns of 1.5 degrees each, stretched to the control when painted.
QImage huePicture() {
  constexpr int kColumns = 240;
  QImage image(kColumns, 1, QImage::Format_RGB32);
  // The last column, 239, stands at 358.5 degrees, just short of a second pure red.
  for (int x = 0; x < kColumns; ++x)
    image.setPixelColor(x, 0, QColor::fromHsvF(x * 1.5f / 360.0f, 1.0f, 1.0f));
  return image;
}

} // namespace

HueStrip::HueStrip(QWidget *parent) : QWidget(parent), picture_(huePicture()) {
  // The picture covers the whole widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HueStrip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}
