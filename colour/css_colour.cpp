#include "colour/css_colour.h"

#include "colour/colour_spaces.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>

namespace pigmora {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr double kChannelMax = 255.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kFullTurn = 360.0;

// Oklch as browsers' developer tools print it.
constexpr int kOklchLightnessDecimals = 2;
constexpr int kOklchChromaDecimals = 4;
constexpr int kOklchHueDecimals = 2;
// Far more than any colour needs: the exhaustive round trip finds the most that one does.
// A form that got here would still be written, at this precision.
constexpr int kMostHslDecimals = 10;
constexpr int kMostOklchExtraDecimals = 8;

// Powers of ten are exact doubles up to 10^22; the forms use at most 12 decimals.
constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

Triple Limited(const Triple &rgb) {
  return {std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255)};
}

// A number 0.. (below reads as 0) rounded to a count of decimals, kept as a whole number of
// units of the last decimal with trailing zeros dropped: 56.4600 is 5646 hundredths. Numbers
// here stay far below 2^53 units, so each is exact, and so is the value the reader makes of its
// text.
class Number {
public:
  Number(double value, int decimals)
      : units_(std::llround(std::max(value, 0.0) *
                            kPowersOfTen[static_cast<std::size_t>(decimals)])),
        decimals_(decimals) {
    while (decimals_ > 0 && units_ % 10 == 0) {
      units_ /= 10;
      --decimals_;
    }
  }

  // A hue that rounds up to a full turn points where 0 does.
  static Number Hue(double degrees, int decimals) {
    Number n(degrees, decimals);
    if (n.decimals_ == 0 && n.units_ == static_cast<long long>(kFullTurn))
      n.units_ = 0;
    return n;
  }

  // The value the reader takes from the text: the exact quotient rounded once, as from_chars
  // rounds the decimal.
  double Value() const {
    return static_cast<double>(units_) / kPowersOfTen[static_cast<std::size_t>(decimals_)];
  }

  void AppendTo(std::string &out) const {
    std::array<char, 24> digits{};
    const char *end = std::to_chars(digits.data(), digits.data() + digits.size(), units_).ptr;
    const std::string_view all(digits.data(), static_cast<std::size_t>(end - digits.data()));
    const auto decimals = static_cast<std::size_t>(decimals_);
    if (decimals == 0) {
      out += all;
    } else if (all.size() > decimals) {
      out += all.substr(0, all.size() - decimals);
      out += '.';
      out += all.substr(all.size() - decimals);
    } else {
      out += "0.";
      out.append(decimals - all.size(), '0');
      out += all;
    }
  }

private:
  long long units_;
  int decimals_;
};

void AppendInteger(std::string &out, std::int32_t v) {
  std::array<char, 12> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), v);
  out.append(digits.data(), result.ptr);
}

// "name(a b c)", each number followed by its unit ("%" or nothing).
std::string FunctionText(std::string_view name, const std::array<const Number *, 3> &numbers,
                         const std::array<std::string_view, 3> &units) {
  std::string text;
  text.reserve(48);
  text += name;
  text += '(';
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0)
      text += ' ';
    numbers[i]->AppendTo(text);
    text += units[i];
  }
  text += ')';
  return text;
}

std::string HslText(const Number &h, const Number &s, const Number &l) {
  return FunctionText("hsl", {&h, &s, &l}, {"", "%", "%"});
}

std::string OklchText(const Number &l, const Number &c, const Number &h) {
  return FunctionText("oklch", {&l, &c, &h}, {"%", "", ""});
}

} // namespace

std::string CssHex(const Triple &rgb) {
  const Triple c = Limited(rgb);
  std::string text(7, '#');
  for (std::size_t i = 0; i < 3; ++i) {
    text[1 + 2 * i] = kHexDigits[c[i] >> 4];
    text[2 + 2 * i] = kHexDigits[c[i] & 0xF];
  }
  return text;
}

std::string CssRgb(const Triple &rgb) {
  const Triple c = Limited(rgb);
  std::string text;
  text.reserve(20);
  text += "rgb(";
  AppendInteger(text, c[0]);
  text += ' ';
  AppendInteger(text, c[1]);
  text += ' ';
  AppendInteger(text, c[2]);
  text += ')';
  return text;
}

std::string CssHsl(const Triple &rgb) {
  const Triple c = Limited(rgb);
  const double r = c[0] / kChannelMax;
  const double g = c[1] / kChannelMax;
  const double b = c[2] / kChannelMax;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double lightness = (max + min) / 2.0;
  const double spread = max - min;
  double hue = 0.0;
  double saturation = 0.0;
  if (spread > 0.0) {
    // Lightness lies strictly between 0 and 1 here: only black and white touch the ends.
    saturation = (max - lightness) / std::min(lightness, 1.0 - lightness);
    if (max == r)
      hue = (g - b) / spread + (g < b ? 6.0 : 0.0);
    else if (max == g)
      hue = (b - r) / spread + 2.0;
    else
      hue = (r - g) / spread + 4.0;
    hue *= kFullTurn / 6.0;
  }
  // Each count of decimals is tried on the numbers as the reader would read them, which is
  // what ReadCssColour of the text gives without the text.
  for (int decimals = 0;; ++decimals) {
    const Number h = Number::Hue(hue, decimals);
    const Number s(saturation * 100.0, decimals);
    const Number l(lightness * 100.0, decimals);
    if (decimals == kMostHslDecimals || HslToSrgb8(h.Value(), s.Value(), l.Value()) == c)
      return HslText(h, s, l);
  }
}

std::string CssOklch(const Triple &rgb) {
  const Triple c = Limited(rgb);
  const Vec3 lab = Srgb8ToOklab(c);
  // A grey's a and b are rounding noise around zero, and its hue would be noise too; chroma 0
  // and hue 0 read back as the same grey in every browser.
  const bool grey = c[0] == c[1] && c[1] == c[2];
  const double chroma = std::hypot(lab[1], lab[2]);
  double hue = std::atan2(lab[2], lab[1]) * kDegreesPerRadian;
  if (hue < 0.0)
    hue += kFullTurn;
  for (int extra = 0;; ++extra) {
    const Number l(lab[0] * 100.0, kOklchLightnessDecimals + extra);
    if (grey) {
      if (extra == kMostOklchExtraDecimals || OklchToSrgb8(l.Value() / 100.0, 0.0, 0.0) == c)
        return OklchText(l, Number(0.0, 0), Number(0.0, 0));
      continue;
    }
    const Number chromaText(chroma, kOklchChromaDecimals + extra);
    const Number hueText = Number::Hue(hue, kOklchHueDecimals + extra);
    if (extra == kMostOklchExtraDecimals ||
        OklchToSrgb8(l.Value() / 100.0, chromaText.Value(), hueText.Value()) == c)
      return OklchText(l, chromaText, hueText);
  }
}

} // namespace pigmora
