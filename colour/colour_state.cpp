/*
 * Keeps one colour in five integer models and converts between RGB and each of the others.
 * ApplyTriple stores what was entered in one model and turns it into RGB; DeriveAll then rebuilds
 * the other four triples from RGB, so it has to come second. It also replaces the triple just
 * entered, which can change, because integer division loses detail on the way through RGB.
 */
#include "colour/colour_state.h"

#include <algorithm>

namespace pigmora {
namespace {

std::int32_t ClampComponent(std::int32_t v) { return std::clamp(v, 0, kComponentMax); }

} // namespace

Triple RgbToHsv(const Triple &rgb) {
  const auto [r, g, b] = rgb;
  const std::int32_t v = std::max({r, g, b});
  const std::int32_t m = std::min({r, g, b});
  if (v == 0)
    return {0, kComponentMax, 0}; // black keeps full saturation
  // Multiplying before dividing keeps the precision: (200, 100, 50) gives 150 * 255 / 200 = 191.
  const std::int32_t s = (v - m) * kComponentMax / v;
  // Greys must leave here, since every divisor below is the largest component less the smallest.
  if (r == g && g == b)
    return {0, s, v};

  // The first ordering that holds wins, so equal components give the boundary hue.
  std::int32_t h;
  // The last branch is reached only with b > g, so its quotient stays below 60 and the hue below
  // 360: (255, 0, 1) gives 59 + 300 = 359.
  if (r >= g && g >= b)
    h = (g - b) * 60 / (r - b);
  else if (g >= r && r >= b)
    h = (g - r) * 60 / (g - b) + 60;
  else if (g >= b && b >= r)
    h = (b - r) * 60 / (g - r) + 120;
  else if (b >= g && g >= r)
    h = (b - g) * 60 / (b - r) + 180;
  else if (b >= r && r >= g)
    h = (r - g) * 60 / (b - g) + 240;
  else // r >= b >= g
    h = (r - b) * 60 / (r - g) + 300;
  return {h, s, v};
}

Triple HsvToRgb(const Triple &hsv) {
  const auto [h, s, v] = hsv;
  if (s == 0)
    return {v, v, v};
  // m is the lowest channel and t the distance moved within the 60-degree sector. Hue 90 with s =
  // 255 and v = 200 has m = 0 and t = 100, giving (100, 200, 0).
  const std::int32_t m = (kComponentMax - s) * v / kComponentMax;
  const std::int32_t t = (h % 60) * (v - m) / 60;
  if (h < 60)
    return {v, m + t, m};
  if (h < 120)
    return {v - t, v, m};
  if (h < 180)
    return {m, v, m + t};
  if (h < 240)
    return {m, v - t, v};
  if (h < 300)
    return {m + t, m, v};
  return {v, m, v - t};
}

Triple RgbToHsl(const Triple &rgb) {
  const auto [r, g, b] = rgb;
  const std::int32_t mx = std::max({r, g, b});
  const std::int32_t mn = std::min({r, g, b});
  const std::int32_t l = (mx + mn) / 2;
  if (mx == mn)
    return {0, 0, l};
  const std::int32_t d = mx - mn;
  // Neither divisor can be zero: the components differ, so their sum lies in 1..509.
  const std::int32_t s = l < 128 ? d * kComponentMax / (mx + mn)
                                 : d * kComponentMax / (2 * kComponentMax - mx - mn);

  // Each test overwrites the last, so among equal maxima the later one wins. A small
  // negative numerator truncates to 0, not -1: (255, 0, 1) reads as hue 0.
  std::int32_t h = 0;
  if (mx == r)
    h = (g - b) * 60 / d;
  if (mx == g)
    h = (b - r) * 60 / d + 120;
  if (mx == b)
    h = (r - g) * 60 / d + 240;
  // Only the red case goes negative: (255, 0, 100) gives -23, which becomes 337.
  if (h < 0)
    h += 360;
  return {h, s, l};
}

std::int32_t HslChannel(std::int32_t h, int k, std::int32_t s) {
  // Red leads green by 120 degrees and blue by 240; green is not shifted.
  if (k == 0)
    h += 120;
  else if (k == 2)
    h += 240;
  // One subtraction is enough, as h is at most 359 + 240 = 599.
  if (h > 359)
    h -= 360;
  if (h < 60)
    return s * h / 60;
  if (h < 180)
    return s;
  if (h < 240)
    return (240 - h) * s / 60;
  return 0;
}

Triple HslToRgb(const Triple &hsl) {
  const auto [h, s, l] = hsl;
  Triple rgb;
  for (int k = 0; k < 3; ++k) {
    // Lightness 128 returns this ramp value unchanged, 0 gives 0 and 255 gives 255, so the two
    // halves meet without a step.
    const std::int32_t c = HslChannel(h, k, s);
    // Up to 128 the ramp is scaled toward black, above it blended toward white.
    rgb[k] = l <= 128 ? c * l / 128 : c + (kComponentMax - c) * (l - 128) / 127;
  }
  return rgb;
}

Triple RgbToCmy(const Triple &rgb) {
  return {kComponentMax - rgb[0], kComponentMax - rgb[1], kComponentMax - rgb[2]};
}

Triple CmyToRgb(const Triple &cmy) {
  return {kComponentMax - cmy[0], kComponentMax - cmy[1], kComponentMax - cmy[2]};
}

Triple RgbToYcc(const Triple &rgb) {
  const auto [r, g, b] = rgb;
  // Each sum carries half its divisor, so the truncating division rounds.
  const std::int32_t y = (299 * r + 587 * g + 114 * b + 500) / 1000;
  // 12850000 is the 128 offset plus the rounding half, at this scale. It keeps the sum positive
  // for every RGB in range.
  const std::int32_t cb = (-16874 * r - 33126 * g + 50000 * b + 12850000) / 100000;
  const std::int32_t cr = (50000 * r - 41869 * g - 8131 * b + 12850000) / 100000;
  // The clamp is needed even for valid input: pure blue gives Cb = 256, and pure red the same for
  // Cr.
  return {ClampComponent(y), ClampComponent(cr), ClampComponent(cb)};
}

Triple YccToRgb(const Triple &ycc) {
  const auto [y, crIn, cbIn] = ycc;
  const std::int32_t cr = crIn - 128;
  const std::int32_t cb = cbIn - 128;
  const std::int32_t r = (1000 * y + 1402 * cr + 500) / 1000;
  const std::int32_t b = (1000 * y + 1772 * cb + 500) / 1000;
  const std::int32_t g = (100000 * y - 34414 * cb - 71414 * cr + 50000) / 100000;
  // Many YCbCr triples lie outside RGB: (255, 255, 128) gives red 433 before the clamp.
  return {ClampComponent(r), ClampComponent(g), ClampComponent(b)};
}

void ColourState::SetRgbComponent(int index, std::int32_t value) {
  if (index >= 0 && index < 3)
    Rgb[static_cast<std::size_t>(index)] = value;
}

// HSV (200, 10, 1) becomes RGB (0, 1, 1) and is read back here as (180, 255, 1). To keep an
// entered triple, copy it before this call.
void ColourState::DeriveAll() {
  Hsv = RgbToHsv(Rgb);
  Hsl = RgbToHsl(Rgb);
  Cmy = RgbToCmy(Rgb);
  Ycc = RgbToYcc(Rgb);
}

Triple ColourState::TripleOf(ColourModel model) const {
  switch (model) {
  case ColourModel::HSV:
    return Hsv;
  case ColourModel::RGB:
    return Rgb;
  case ColourModel::HSL:
    return Hsl;
  case ColourModel::CMY:
    return Cmy;
  case ColourModel::YCC:
    return Ycc;
  }
  // Reached only by a value cast from outside the enumeration.
  return Rgb;
}

void ColourState::ApplyTriple(ColourModel model, std::int32_t a, std::int32_t b,
                              std::int32_t c) {
  const Triple t{a, b, c};
  // There is no default: an unknown model changes nothing. The components are stored unchecked, so
  // the caller keeps them in range.
  switch (model) {
  case ColourModel::HSV:
    Hsv = t;
    Rgb = HsvToRgb(t);
    break;
  case ColourModel::RGB:
    Rgb = t;
    break;
  case ColourModel::HSL:
    Hsl = t;
    Rgb = HslToRgb(t);
    break;
  case ColourModel::CMY:
    Cmy = t;
    Rgb = CmyToRgb(t);
    break;
  case ColourModel::YCC:
    Ycc = t;
    Rgb = YccToRgb(t);
    break;
  }
}

} // namespace pigmora
