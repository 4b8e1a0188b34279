#pragma once

#include <cstdint>

// The window icon at each of its sizes: size × size pixels, 32-bit ARGB words (not
// premultiplied), row by row. Generated at build time from the icon's PNGs.
struct IconPixels {
  int size;
  const std::uint32_t *argb;
};
extern const IconPixels kIconPixels[];
extern const int kIconPixelsCount;
