#include "colour/preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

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

// The results for one setting and every component, computed in double precision the first
// time the setting is painted, so that painting a colour costs three look-ups and start-up
// pays for the one setting it shows.
using GammaRow = std::array<std::uint8_t, 256>;

const GammaRow &AdjustedComponents(int gammaTenths) {
  static std::array<GammaRow, kGammaSteps> rows{};
  static std::array<std::once_flag, kGammaSteps> filled;
  const auto step = static_cast<std::size_t>(gammaTenths - kGammaMin);
  std::call_once(filled[step], [&row = rows[step], gammaTenths] {
    const double e = GammaExponent(gammaTenths);
    for (int c = 0; c < 256; ++c)
      row[static_cast<std::size_t>(c)] = AdjustedComponent(c, e);
  });
  return rows[step];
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
  const GammaRow &row = AdjustedComponents(std::clamp(gammaTenths, kGammaMin, kGammaMax));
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
