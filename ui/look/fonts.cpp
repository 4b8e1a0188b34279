#include "ui/look/fonts.h"

#include <QApplication>
#include <QStringList>

namespace {

QFont fontOf(const QStringList &families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

} // namespace

QFont gothicFont(int pixelSize, bool bold) {
  // IPAGothic first: it draws kana, kanji and Latin in one design and is what Debian
  // installs; the other faces serve where it is missing.
  return fontOf({QStringLiteral("IPAGothic"), QString::fromUtf8("ＭＳ ゴシック"),
                 QStringLiteral("MS Gothic"), QStringLiteral("Noto Sans CJK JP")},
                pixelSize, bold);
}

QFont proportionalGothicFont(int pixelSize) {
  return fontOf({QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                 QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")},
                pixelSize, false);
}

ApplicationFontWhileBuilding::ApplicationFontWhileBuilding(const QFont &font)
    : saved_(QApplication::font()) {
  QApplication::setFont(font);
}

ApplicationFontWhileBuilding::~ApplicationFontWhileBuilding() { QApplication::setFont(saved_); }
