#include "colour/preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

namespace pigmora {
namespace {

struct GammaCase {
  const char *name;
  int p;
  int c;
  int adjusted;
};

// Reference components under the gamma settings 1.8, 1.0 and 2.2.
const GammaCase kGammaCases[] = {
    {"p18_c0", 18, 0, 0},           {"p18_c1", 18, 1, 2},       {"p18_c64", 18, 64, 82},
    {"p18_c128", 18, 128, 145},     {"p18_c192", 18, 192, 202}, {"p18_c255", 18, 255, 255},
    {"p10_c0", 10, 0, 0},           {"p10_c1", 10, 1, 20},      {"p10_c64", 10, 64, 136},
    {"p10_c128", 10, 128, 186},     {"p10_c192", 10, 192, 224}, {"p10_c255", 10, 255, 255},
    {"p22_c12", 22, 12, 12},        {"p22_c200", 22, 200, 200}, {"p11_c64_square", 11, 64, 128},
    {"p11_c16_square", 11, 16, 64},
};

void PrintTo(const GammaCase &g, std::ostream *os) { *os << g.name; }

class Gamma_ : public testing::TestWithParam<GammaCase> {};

TEST_P(Gamma_, AdjustsEachComponentAlike) {
  const GammaCase &g = GetParam();
  const Triple v = PreviewColour(g.c, g.c, g.c, g.p);
  EXPECT_EQ(v[0], g.adjusted);
  EXPECT_EQ(v[1], g.adjusted);
  EXPECT_EQ(v[2], g.adjusted);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Gamma_, testing::ValuesIn(kGammaCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewColour, GivesRedGreenAndBlueInThatOrder) {
  EXPECT_EQ(PreviewColour(12, 34, 56, 22), (Triple{12, 34, 56}));
}

TEST(GammaExponent, IsTheSettingOverTwoPointTwo) {
  EXPECT_EQ(GammaExponent(22), 1.0);
  EXPECT_EQ(GammaExponent(11), 0.5);
  EXPECT_NEAR(GammaExponent(18), 0.8182, 1e-4);
  EXPECT_NEAR(GammaExponent(10), 0.4545, 1e-4);
}

// The guarantees of the rule for every setting and component: black and full components
// stay, 2.2 changes nothing, a lower setting never darkens, a brighter input never paints
// darker, and each channel lands in its own component.
TEST(PreviewColour, EverySettingAndComponentKeepsTheRulesGuarantees) {
  for (int p = kGammaMin; p <= kGammaMax; ++p) {
    int previous = -1;
    for (int c = 0; c < 256; ++c) {
      SCOPED_TRACE(testing::Message() << "p " << p << " c " << c);
      const Triple v = PreviewColour(c, 0, 255, p);
      const int adjusted = v[0];
      ASSERT_EQ(v[1], 0);
      ASSERT_EQ(v[2], 255);
      ASSERT_EQ(PreviewColour(0, 0, c, p)[2], adjusted);
      ASSERT_EQ(PreviewColour(0, c, 0, p)[1], adjusted);
      ASSERT_GE(adjusted, c);
      ASSERT_GE(adjusted, previous) << "monotonic in c";
      if (p == kGammaMax) {
        ASSERT_EQ(adjusted, c);
      }
      if (p > kGammaMin) {
        ASSERT_LE(adjusted, PreviewColour(c, 0, 0, p - 1)[0]) << "a lower setting brightens";
      }
      previous = adjusted;
    }
  }
}

// Against the power computed in extended precision. With the setting 11 the exponent is a
// half, and for a perfect square the exact result is a whole number that the last bit of
// the power decides: either truncation is right there.
TEST(PreviewColour, AgreesWithAnExtendedPrecisionPower) {
  for (int p = kGammaMin; p <= kGammaMax; ++p)
    for (int c = 0; c < 256; ++c) {
      const long double e = (p / 10.0L) / 2.2L;
      const long double exact = 256.0L * std::pow(c / 256.0L, e);
      const int reference = static_cast<int>(exact);
      const int adjusted = PreviewColour(c, c, c, p)[0];
      const int root = static_cast<int>(std::lround(std::sqrt(c)));
      const bool square = root * root == c;
      if (p == 11 && square && c > 0) {
        EXPECT_TRUE(adjusted == 16 * root || adjusted == 16 * root - 1)
            << "p " << p << " c " << c << " gave " << adjusted;
      } else {
        EXPECT_EQ(adjusted, reference) << "p " << p << " c " << c;
      }
    }
}

// Each setting's 256 components as the program has always painted them, summed and hashed
// (FNV-1a over the components in order). The settings are asked for from the last to the
// first, then again from the first, so a row filled for the wrong setting, or filled twice,
// shows.
struct PaintedRow {
  int gammaTenths;
  int sum;
  std::uint32_t hash;
};
constexpr PaintedRow kPaintedRows[] = {
    {10, 44791, 0x43BD4FF4u}, {11, 43428, 0x6591A655u}, {12, 42152, 0x3E6ED1D3u},
    {13, 40925, 0x63D98FA2u}, {14, 39800, 0xC6464DCDu}, {15, 38707, 0xC495B656u},
    {16, 37682, 0x34E0BE07u}, {17, 36722, 0x17428211u}, {18, 35784, 0x729E2977u},
    {19, 34906, 0x4F9DC2EDu}, {20, 34058, 0x53A89A85u}, {21, 33287, 0xF7A77D84u},
    {22, 32640, 0x90A458C5u},
};

TEST(PreviewColour, EverySettingPaintsEveryComponentAsBefore) {
  const auto check = [](const PaintedRow &row) {
    int sum = 0;
    std::uint32_t hash = 2166136261u;
    for (int c = 0; c < 256; ++c) {
      const int v = PreviewColour(c, c, c, row.gammaTenths)[0];
      sum += v;
      hash = (hash ^ static_cast<std::uint32_t>(v)) * 16777619u;
    }
    EXPECT_EQ(sum, row.sum) << "setting " << row.gammaTenths;
    EXPECT_EQ(hash, row.hash) << "setting " << row.gammaTenths;
  };
  for (auto row = std::rbegin(kPaintedRows); row != std::rend(kPaintedRows); ++row)
    check(*row);
  for (const PaintedRow &row : kPaintedRows)
    check(row);
}

TEST(PreviewColour, LimitsValuesOutsideTheRanges) {
  EXPECT_EQ(PreviewColour(-5, 300, 128, 22), PreviewColour(0, 255, 128, 22));
  EXPECT_EQ(PreviewColour(64, 64, 64, 5), PreviewColour(64, 64, 64, kGammaMin));
  EXPECT_EQ(PreviewColour(64, 64, 64, 99), PreviewColour(64, 64, 64, kGammaMax));
}

TEST(HexCode, WritesTwoUpperCaseDigitsPerComponent) {
  EXPECT_EQ(HexCode(0, 0, 0), "#000000");
  EXPECT_EQ(HexCode(255, 128, 0), "#FF8000");
  EXPECT_EQ(HexCode(10, 11, 12), "#0A0B0C");
}

TEST(HexCode, ReadsBackAsTheSameColourForEveryColour) {
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        const std::string code = HexCode(r, g, b);
        ASSERT_EQ(code.size(), 7u);
        ASSERT_EQ(code[0], '#');
        ASSERT_EQ(code.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << code;
        ASSERT_EQ(std::strtol(code.c_str() + 1, nullptr, 16), (r << 16) | (g << 8) | b);
      }
}

TEST(BodyTag, NamesTheBackgroundFirstAndTheTextSecond) {
  EXPECT_EQ(BodyTag(0, 0, 0, 255, 255, 255), "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">");
  EXPECT_EQ(BodyTag(0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF),
            "<BODY BGCOLOR=\"#ABCDEF\" TEXT=\"#123456\">");
}

} // namespace
} // namespace pigmora
