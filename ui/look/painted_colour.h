#pragma once

#include <QColor>

// The colour to paint for RGB 0..255 under gamma setting gammaTenths 10..22.
QColor paintedColour(int r, int g, int b, int gammaTenths);
