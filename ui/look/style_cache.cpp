/*
 * Cuts the pixmap cache shared by the whole application to 1 KB.
 */
#include "ui/look/style_cache.h"

#include <QPixmapCache>

void turnOffStylePixmapCache() { QPixmapCache::setCacheLimit(1); }
