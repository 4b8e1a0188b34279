#pragma once

#include <QColor>
#include <QFont>

// The Japanese gothic face the windows are drawn in, at a height in pixels. One face for
// the whole text keeps kana and Latin in the same design.
QFont gothicFont(int pixelSize, bool bold);
// Its proportional sibling.
QFont proportionalGothicFont(int pixelSize);

// The colour to paint for RGB 0..255 under gamma setting gammaTenths 10..22.
QColor paintedColour(int r, int g, int b, int gammaTenths);

// The style caches pixmaps of controls keyed on their colours, and the sample window's
// controls take a new colour with every change: over a day that cache only grows. Drawing
// them afresh costs nothing visible at this size. Call once, after the application exists.
void turnOffStylePixmapCache();
