// The current colour and the integer conversions between the five colour models.
//
// Every component is a signed 32-bit integer. RGB, saturation, value, lightness, CMY and
// YCbCr components lie in 0..255; hues lie in 0..359 degrees. Every division truncates
// toward zero, so the exact results, rounding included, are what the user reads.
#pragma once

#include <array>
#include <cstdint>

namespace pigmora {

// The models in the order of the main window's tabs.
enum class ColourModel : int { HSV = 0, RGB = 1, HSL = 2, CMY = 3, YCC = 4 };

inline constexpr int kModelCount = 5;

// Three components in the model's own order: (H, S, V), (R, G, B), (H, S, L), (C, M, Y)
// and, for YCbCr, (Y, Cr, Cb): Cr comes before Cb.
using Triple = std::array<std::int32_t, 3>;

// The largest value of every component but the hue, and of the hue.
inline constexpr std::int32_t kComponentMax = 255;
inline constexpr std::int32_t kHueMax = 359;

// RGB 0..255 each -> H 0..359, S 0..255, V 0..255. Black reads as (0, 255, 0).
Triple RgbToHsv(const Triple &rgb);
// H 0..359, S 0..255, V 0..255 -> RGB 0..255 each.
Triple HsvToRgb(const Triple &hsv);
// RGB 0..255 each -> H 0..359, S 0..255, L 0..255.
Triple RgbToHsl(const Triple &rgb);
// Height of channel k's hue ramp (k: 0 red, 1 green, 2 blue) at hue h 0..359 and
// saturation s 0..255; 0..s.
std::int32_t HslChannel(std::int32_t h, int k, std::int32_t s);
// H 0..359, S 0..255, L 0..255 -> RGB 0..255 each. Not the inverse of RgbToHsl: the
// saturation sets a pure-hue ramp that the lightness scales toward black or white.
Triple HslToRgb(const Triple &hsl);
// RGB 0..255 each <-> C, M, Y 0..255 each; exact inverses of each other.
Triple RgbToCmy(const Triple &rgb);
Triple CmyToRgb(const Triple &cmy);
// RGB 0..255 each -> (Y, Cr, Cb) 0..255 each, full-range BT.601 in fixed point.
Triple RgbToYcc(const Triple &rgb);
// (Y, Cr, Cb) 0..255 each -> RGB 0..255 each.
Triple YccToRgb(const Triple &ycc);

// One colour: RGB is the master, the other four triples are derived from it.
struct ColourState {
  Triple Rgb{0, 0, 0};
  Triple Hsv{0, 255, 0};
  Triple Hsl{0, 0, 0};
  Triple Cmy{255, 255, 255};
  Triple Ycc{0, 128, 128};
  ColourModel ActiveModel = ColourModel::HSV;

  // index 0, 1, 2 sets R, G, B; any other index does nothing. The value is not checked.
  void SetRgbComponent(int index, std::int32_t value);
  // Re-derives HSV, HSL, CMY and YCbCr from the current RGB.
  void DeriveAll();
  // The model's triple as last derived or applied.
  Triple TripleOf(ColourModel model) const;
  // Stores (a, b, c) as the model's triple and converts it to RGB. The other derived
  // triples keep their old values until the next DeriveAll.
  void ApplyTriple(ColourModel model, std::int32_t a, std::int32_t b, std::int32_t c);
};

} // namespace pigmora
