#pragma once

#include <QFont>

// The Japanese gothic face the windows are drawn in, at a height in pixels. One face for
// the whole text keeps kana and Latin in the same design.
QFont gothicFont(int pixelSize, bool bold);
// Its proportional sibling.
QFont proportionalGothicFont(int pixelSize);
