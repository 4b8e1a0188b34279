#include "ui/look/window_icon.h"

#include "resources/icon_pixels.h"

#include <QImage>
#include <QPixmap>

QIcon windowIcon() {
  QIcon icon;
  for (int i = 0; i < kIconPixelsCount; ++i) {
    const IconPixels &pixels = kIconPixels[i];
    // The image only borrows the words; the pixmap takes its own copy.
    const QImage image(reinterpret_cast<const uchar *>(pixels.argb), pixels.size, pixels.size,
                       QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
