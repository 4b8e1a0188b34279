// Contrast between text and its background as WCAG 2 measures it.
#pragma once

#include "colour/colour_state.h"

#include <string>

namespace pigmora {

// The ratio's thresholds: 7 for AAA, 4.5 for AA, 3 for AA with large text only.
enum class ContrastLevel { AAA, AA, AALargeTextOnly, Insufficient };

// Text and background RGB 0..255 each (others limited to it) -> WCAG 2 contrast ratio 1..21,
// the lighter colour's relative luminance plus 0.05 over the darker's; the order of the two
// colours does not matter.
double ContrastRatio(const Triple &text, const Triple &back);
// Ratio 1..21 (any value) -> the best level it reaches, the ratio compared as it is, unrounded.
ContrastLevel ContrastLevelOf(double ratio);
// Ratio 1..21 (others limited to it) -> two decimals, cut, never rounded up: "4.47", "21.00".
std::string ContrastRatioText(double ratio);

} // namespace pigmora
