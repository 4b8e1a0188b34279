#include "colour/contrast.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace pigmora {
namespace {

struct PairCase {
  const char *name;
  Triple text;
  Triple back;
  std::string_view ratio;
  ContrastLevel level;
};

void PrintTo(const PairCase &c, std::ostream *os) { *os << c.name; }

class Pairs : public testing::TestWithParam<PairCase> {};

TEST_P(Pairs, GiveTheirRatioAndLevelEitherWayRound) {
  const PairCase &c = GetParam();
  const double ratio = ContrastRatio(c.text, c.back);
  EXPECT_EQ(ContrastRatioText(ratio), c.ratio);
  EXPECT_EQ(ContrastLevelOf(ratio), c.level);
  EXPECT_EQ(ContrastRatio(c.back, c.text), ratio);
}

// CSS Color 4's own figures for blue and a light blue against white and black, WCAG's
// #777777 on white (4.48 rounded, so 4.47 cut), and greys on white either side of each
// threshold: #595959 (7.005) and #5a5a5a (6.897), #767676 (4.54), #949494 (3.03) and
// #959595 (2.995).
const PairCase kPairs[] = {
    {"black_on_white", {0, 0, 0}, {255, 255, 255}, "21.00", ContrastLevel::AAA},
    {"white_on_black", {255, 255, 255}, {0, 0, 0}, "21.00", ContrastLevel::AAA},
    {"equal_colours", {18, 52, 86}, {18, 52, 86}, "1.00", ContrastLevel::Insufficient},
    {"blue_on_white", {0, 0, 255}, {255, 255, 255}, "8.59", ContrastLevel::AAA},
    {"blue_on_black", {0, 0, 255}, {0, 0, 0}, "2.44", ContrastLevel::Insufficient},
    {"x81d9fe_on_black", {0x81, 0xd9, 0xfe}, {0, 0, 0}, "13.28", ContrastLevel::AAA},
    {"x777777_on_white",
     {0x77, 0x77, 0x77},
     {255, 255, 255},
     "4.47",
     ContrastLevel::AALargeTextOnly},
    {"x595959_on_white", {0x59, 0x59, 0x59}, {255, 255, 255}, "7.00", ContrastLevel::AAA},
    {"x5a5a5a_on_white", {0x5a, 0x5a, 0x5a}, {255, 255, 255}, "6.89", ContrastLevel::AA},
    {"x767676_on_white", {0x76, 0x76, 0x76}, {255, 255, 255}, "4.54", ContrastLevel::AA},
    {"x949494_on_white",
     {0x94, 0x94, 0x94},
     {255, 255, 255},
     "3.03",
     ContrastLevel::AALargeTextOnly},
    {"x959595_on_white",
     {0x95, 0x95, 0x95},
     {255, 255, 255},
     "2.99",
     ContrastLevel::Insufficient},
};
INSTANTIATE_TEST_SUITE_P(Vectors, Pairs, testing::ValuesIn(kPairs),
                         [](const auto &info) { return std::string(info.param.name); });

struct RatioCase {
  const char *name;
  double ratio;
  std::string_view text;
  ContrastLevel level;
};

void PrintTo(const RatioCase &c, std::ostream *os) { *os << c.name; }

class Ratios : public testing::TestWithParam<RatioCase> {};

TEST_P(Ratios, AreCutToTwoDecimalsAndJudgedUnrounded) {
  const RatioCase &c = GetParam();
  EXPECT_EQ(ContrastRatioText(c.ratio), c.text);
  EXPECT_EQ(ContrastLevelOf(c.ratio), c.level);
}

// Each threshold met exactly and missed by a hair, whose text must not round up to it; and
// ratios whose nearest double lies just below their two decimals (1.15 is 1.1499999...), which
// must still show those decimals.
const RatioCase kRatios[] = {
    {"r7", 7.0, "7.00", ContrastLevel::AAA},
    {"r6_999", 6.999, "6.99", ContrastLevel::AA},
    {"r6_9999999", 6.9999999, "6.99", ContrastLevel::AA},
    {"r4_5", 4.5, "4.50", ContrastLevel::AA},
    {"r4_4999999", 4.4999999, "4.49", ContrastLevel::AALargeTextOnly},
    {"r4_479", 4.479, "4.47", ContrastLevel::AALargeTextOnly},
    {"r3", 3.0, "3.00", ContrastLevel::AALargeTextOnly},
    {"r2_999", 2.999, "2.99", ContrastLevel::Insufficient},
    {"r1", 1.0, "1.00", ContrastLevel::Insufficient},
    {"r21", 21.0, "21.00", ContrastLevel::AAA},
    {"r1_15", 1.15, "1.15", ContrastLevel::Insufficient},
    {"r4_47", 4.47, "4.47", ContrastLevel::AALargeTextOnly},
    {"r8_59", 8.59, "8.59", ContrastLevel::AAA},
};
INSTANTIATE_TEST_SUITE_P(Vectors, Ratios, testing::ValuesIn(kRatios),
                         [](const auto &info) { return std::string(info.param.name); });

// Over many pairs: the ratio never depends on which colour is the text, stays within 1..21,
// and its text never shows more than the ratio is.
TEST(ContrastRatio, IsSymmetricBoundedAndNeverOverstated) {
  std::uint32_t x = 2463534242u; // xorshift32
  const auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<std::int32_t>(x & 0xFF);
  };
  for (int i = 0; i < 100000; ++i) {
    const Triple a{next(), next(), next()};
    const Triple b{next(), next(), next()};
    const double ratio = ContrastRatio(a, b);
    ASSERT_EQ(ratio, ContrastRatio(b, a));
    ASSERT_GE(ratio, 1.0);
    ASSERT_LE(ratio, 21.0 + 1e-9);
    const std::string text = ContrastRatioText(ratio);
    double shown = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    ASSERT_LE(shown, ratio + 1e-9) << text << " for " << ratio;
    ASSERT_GT(shown, ratio - 0.01) << text << " for " << ratio;
  }
}

} // namespace
} // namespace pigmora
