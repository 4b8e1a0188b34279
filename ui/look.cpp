#include "look.h"

#include "preview.h"

#include <QPixmapCache>

namespace {

QFont FontOf(const QStringList &families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

} // namespace

QFont GothicFont(int pixelSize, bool bold) {
  // IPAGothic first: it draws kana, kanji and Latin in one design and is what Debian
  // installs; the other faces serve where it is missing.
  return FontOf({QStringLiteral("IPAGothic"), QString::fromUtf8("ＭＳ ゴシック"),
                 QStringLiteral("MS Gothic"), QStringLiteral("Noto Sans CJK JP")},
                pixelSize, bold);
}

QFont ProportionalGothicFont(int pixelSize) {
  return FontOf({QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                 QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")},
                pixelSize, false);
}

QColor PaintedColour(int r, int g, int b, int p) {
  const std::uint32_t packed = pigmora::PreviewColour(r, g, b, p);
  return QColor(pigmora::RedOf(packed), pigmora::GreenOf(packed), pigmora::BlueOf(packed));
}

void TurnOffStylePixmapCache() { QPixmapCache::setCacheLimit(1); }
