#include "colour/contrast.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pigmora {
namespace {

// WCAG 2's own figures, its 0.03928 threshold included.
constexpr double kLinearThreshold = 0.03928;
constexpr double kSlope = 12.92;
constexpr double kOffset = 0.055;
constexpr double kGamma = 2.4;
constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;
constexpr double kFlare = 0.05;

constexpr double kAaaMinimum = 7.0;
constexpr double kAaMinimum = 4.5;
constexpr double kAaLargeMinimum = 3.0;
constexpr double kLowestRatio = 1.0;
constexpr double kHighestRatio = 21.0;

// A ratio that is a whole number of hundredths arrives a few ulps either side of it: black on
// white is 21 less a rounding error. Nudging by far less than any real difference lets such a
// ratio keep its own two decimals while a true 4.4999999 still shows as 4.49.
constexpr double kHundredthsSlack = 1e-9;

double Linear(std::int32_t component) {
  const double c = std::clamp(component, 0, 255) / 255.0;
  return c <= kLinearThreshold ? c / kSlope : std::pow((c + kOffset) / (1.0 + kOffset), kGamma);
}

double RelativeLuminance(const Triple &rgb) {
  return kRedWeight * Linear(rgb[0]) + kGreenWeight * Linear(rgb[1]) +
         kBlueWeight * Linear(rgb[2]);
}

} // namespace

double ContrastRatio(const Triple &text, const Triple &back) {
  const double a = RelativeLuminance(text);
  const double b = RelativeLuminance(back);
  return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

ContrastLevel ContrastLevelOf(double ratio) {
  if (ratio >= kAaaMinimum)
    return ContrastLevel::AAA;
  if (ratio >= kAaMinimum)
    return ContrastLevel::AA;
  if (ratio >= kAaLargeMinimum)
    return ContrastLevel::AALargeTextOnly;
  return ContrastLevel::Insufficient;
}

std::string ContrastRatioText(double ratio) {
  const double limited =
      std::isnan(ratio) ? kLowestRatio : std::clamp(ratio, kLowestRatio, kHighestRatio);
  const auto hundredths =
      static_cast<std::int32_t>(std::floor(limited * 100.0 + kHundredthsSlack));
  std::array<char, 8> whole{};
  const auto end =
      std::to_chars(whole.data(), whole.data() + whole.size(), hundredths / 100).ptr;
  std::string text(whole.data(), end);
  text += '.';
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

} // namespace pigmora
