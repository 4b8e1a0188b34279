#include "colour/preview.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pigmora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kGammaSteps = kGammaMax - kGammaMin + 1;

void AppendHexByte(std::string &out, std::int32_t v) {
  out += kHexDigits[(v >> 4) & 0xF];
  out += kHexDigits[v & 0xF];
}

void AppendHexColour(std::string &out, std::int32_t r, std::int32_t g, std::int32_t b) {
  AppendHexByte(out, r);
  AppendHexByte(out, g);
  AppendHexByte(out, b);
}

std::uint8_t AdjustedComponent(int c, double e) {
  // Truncation toward zero; for c <= 255 the result never exceeds 255.
  return static_cast<std::uint8_t>(256.0 * std::pow(c / 256.0, e));
}

// Every result for the 13 settings and 256 components, computed once in double precision,
// so that painting a colour costs three look-ups.
using GammaTable = std::array<std::array<std::uint8_t, 256>, kGammaSteps>;

const GammaTable &AdjustedComponents() {
  static const GammaTable table = [] {
    GammaTable t{};
    for (int p = kGammaMin; p <= kGammaMax; ++p)
      for (int c = 0; c < 256; ++c)
        t[p - kGammaMin][c] = AdjustedComponent(c, GammaExponent(p));
    return t;
  }();
  return table;
}

} // namespace

std::string HexCode(std::int32_t r, std::int32_t g, std::int32_t b) {
  std::string code;
  code.reserve(7);
  code += '#';
  AppendHexColour(code, r, g, b);
  return code;
}

double GammaExponent(int gammaTenths) { return (gammaTenths / 10.0) / 2.2; }

Triple PreviewColour(std::int32_t r, std::int32_t g, std::int32_t b, int gammaTenths) {
  const auto &row =
      AdjustedComponents()[std::clamp(gammaTenths, kGammaMin, kGammaMax) - kGammaMin];
  const auto adjusted = [&row](std::int32_t c) -> std::int32_t {
    return row[static_cast<std::size_t>(std::clamp(c, 0, 255))];
  };
  return {adjusted(r), adjusted(g), adjusted(b)};
}

std::string BodyTag(std::int32_t textR, std::int32_t textG, std::int32_t textB,
                    std::int32_t backR, std::int32_t backG, std::int32_t backB) {
  std::string tag;
  tag.reserve(36);
  tag += "<BODY BGCOLOR=\"#";
  AppendHexColour(tag, backR, backG, backB);
  tag += "\" TEXT=\"#";
  AppendHexColour(tag, textR, textG, textB);
  tag += "\">";
  return tag;
}

} // namespace pigmora
