// What the user sees and copies of a colour: the #RRGGBB code, the gamma-adjusted colour
// painted in the previews, and the HTML BODY start tag.
#pragma once

#include "colour/colour_state.h"

#include <cstdint>
#include <string>

namespace pigmora {

// The gamma setting gammaTenths is the gamma in tenths: 10..22 stands for 1.0..2.2.
inline constexpr int kGammaMin = 10;
inline constexpr int kGammaMax = 22;

// "#RRGGBB" with upper-case hexadecimal digits; components 0..255.
std::string HexCode(std::int32_t r, std::int32_t g, std::int32_t b);

// The exponent applied to a component for setting gammaTenths (10..22):
// (gammaTenths / 10) / 2.2; exactly 1 for 22 and exactly 0.5 for 11.
double GammaExponent(int gammaTenths);

// The colour to paint, RGB 0..255 each, for RGB 0..255 each under setting gammaTenths 10..22.
// Each component c becomes 256 * (c / 256)^e truncated, so 22 leaves the colour unchanged and
// smaller settings brighten it. Values outside those ranges are first limited to them.
Triple PreviewColour(std::int32_t r, std::int32_t g, std::int32_t b, int gammaTenths);

// <BODY BGCOLOR="#backRGB" TEXT="#textRGB"> with no line break; components 0..255.
std::string BodyTag(std::int32_t textR, std::int32_t textG, std::int32_t textB,
                    std::int32_t backR, std::int32_t backG, std::int32_t backB);

} // namespace pigmora
