/*
 * Turns the preview colour computed for an RGB triple into a QColor.
 */
#include "ui/look/painted_colour.h"

#include "colour/preview.h"

QColor paintedColour(int r, int g, int b, int gammaTenths) {
  const auto [red, green, blue] = pigmora::PreviewColour(r, g, b, gammaTenths);
  return QColor(red, green, blue);
}
