/*
 * Checks the integer conversions between RGB and the HSV, HSL, CMY and YCbCr models, and the state
 * object that holds one triple for each model. A table of fixed vectors pins exact results,
 * rounding included. The state tests then show which triples a change rewrites: DeriveAll
 * refreshes the other models from RGB, while ApplyTriple updates only the given model and RGB.
 * Last come exhaustive sweeps, which check ranges, continuity and round trips where a table could
 * only sample. Components run 0..255, except hue, which runs 0..359.
 */
#include "colour/colour_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace pigmora {

// Lets failures print triples as "(r, g, b)".
void PrintTo(const Triple &t, std::ostream *os) {
  *os << "(" << t[0] << ", " << t[1] << ", " << t[2] << ")";
}

namespace {

using Conversion = Triple (*)(const Triple &);

struct ConversionCase {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char *name; // the conversion and its input
  // A plain function pointer lets one test body serve all eight conversions.
  Conversion convert;
  Triple in;
  Triple out;
};

// Reference vectors: exact integer results, rounding included.
const ConversionCase kConversionCases[] = {
    {"RgbToHsv_black_0_0_0", RgbToHsv, {0, 0, 0}, {0, 255, 0}},
    {"RgbToHsv_white_255_255_255", RgbToHsv, {255, 255, 255}, {0, 0, 255}},
    {"RgbToHsv_grey_128_128_128", RgbToHsv, {128, 128, 128}, {0, 0, 128}},
    {"RgbToHsv_red_255_0_0", RgbToHsv, {255, 0, 0}, {0, 255, 255}},
    {"RgbToHsv_255_0_1", RgbToHsv, {255, 0, 1}, {359, 255, 255}},
    {"RgbToHsv_200_100_50", RgbToHsv, {200, 100, 50}, {20, 191, 200}},
    {"RgbToHsv_yellow_255_255_0", RgbToHsv, {255, 255, 0}, {60, 255, 255}},
    {"RgbToHsv_cyan_0_255_255", RgbToHsv, {0, 255, 255}, {180, 255, 255}},
    {"RgbToHsv_magenta_255_0_255", RgbToHsv, {255, 0, 255}, {300, 255, 255}},
    {"RgbToHsv_navy_0_0_128", RgbToHsv, {0, 0, 128}, {240, 255, 128}},

    {"HsvToRgb_359_255_255", HsvToRgb, {359, 255, 255}, {255, 0, 5}},
    {"HsvToRgb_20_191_200", HsvToRgb, {20, 191, 200}, {200, 100, 50}},
    {"HsvToRgb_30_128_200", HsvToRgb, {30, 128, 200}, {200, 149, 99}},
    {"HsvToRgb_S0_ignores_hue_123_0_77", HsvToRgb, {123, 0, 77}, {77, 77, 77}},
    {"HsvToRgb_yellow_60_255_255", HsvToRgb, {60, 255, 255}, {255, 255, 0}},
    {"HsvToRgb_cyan_180_255_255", HsvToRgb, {180, 255, 255}, {0, 255, 255}},
    {"HsvToRgb_magenta_300_255_255", HsvToRgb, {300, 255, 255}, {255, 0, 255}},

    {"RgbToHsl_black_0_0_0", RgbToHsl, {0, 0, 0}, {0, 0, 0}},
    {"RgbToHsl_white_255_255_255", RgbToHsl, {255, 255, 255}, {0, 0, 255}},
    {"RgbToHsl_grey_128_128_128", RgbToHsl, {128, 128, 128}, {0, 0, 128}},
    {"RgbToHsl_red_255_0_0", RgbToHsl, {255, 0, 0}, {0, 255, 127}},
    {"RgbToHsl_255_0_1_truncates_to_hue_0", RgbToHsl, {255, 0, 1}, {0, 255, 127}},
    {"RgbToHsl_255_0_10_negative_hue_folds_to_358", RgbToHsl, {255, 0, 10}, {358, 255, 127}},
    {"RgbToHsl_255_1_1_lightness_128_takes_the_upper_branch",
     RgbToHsl,
     {255, 1, 1},
     {0, 255, 128}},
    {"RgbToHsl_200_100_50", RgbToHsl, {200, 100, 50}, {20, 153, 125}},
    {"RgbToHsl_yellow_255_255_0", RgbToHsl, {255, 255, 0}, {60, 255, 127}},
    {"RgbToHsl_cyan_0_255_255", RgbToHsl, {0, 255, 255}, {180, 255, 127}},
    {"RgbToHsl_magenta_255_0_255", RgbToHsl, {255, 0, 255}, {300, 255, 127}},

    {"HslToRgb_0_0_128_is_black", HslToRgb, {0, 0, 128}, {0, 0, 0}},
    {"HslToRgb_0_0_129", HslToRgb, {0, 0, 129}, {2, 2, 2}},
    {"HslToRgb_0_255_127", HslToRgb, {0, 255, 127}, {253, 0, 0}},
    {"HslToRgb_0_255_128", HslToRgb, {0, 255, 128}, {255, 0, 0}},
    {"HslToRgb_20_153_125", HslToRgb, {20, 153, 125}, {149, 49, 0}},
    {"HslToRgb_yellow_60_255_127", HslToRgb, {60, 255, 127}, {253, 253, 0}},
    {"HslToRgb_cyan_180_255_127", HslToRgb, {180, 255, 127}, {0, 253, 253}},
    {"HslToRgb_magenta_300_255_127", HslToRgb, {300, 255, 127}, {253, 0, 253}},

    {"RgbToCmy_black_0_0_0", RgbToCmy, {0, 0, 0}, {255, 255, 255}},
    {"RgbToCmy_white_255_255_255", RgbToCmy, {255, 255, 255}, {0, 0, 0}},
    {"CmyToRgb_10_20_30", CmyToRgb, {10, 20, 30}, {245, 235, 225}},

    // YCbCr triples are (Y, Cr, Cb).
    {"RgbToYcc_black_0_0_0", RgbToYcc, {0, 0, 0}, {0, 128, 128}},
    {"RgbToYcc_white_255_255_255", RgbToYcc, {255, 255, 255}, {255, 128, 128}},
    {"RgbToYcc_red_255_0_0_Cr_clamped", RgbToYcc, {255, 0, 0}, {76, 255, 85}},
    {"YccToRgb_76_255_85", YccToRgb, {76, 255, 85}, {254, 0, 0}},
    {"YccToRgb_255_255_128_red_clamped_to_255", YccToRgb, {255, 255, 128}, {255, 164, 255}},
    {"YccToRgb_0_0_128_red_clamped_to_0", YccToRgb, {0, 0, 128}, {0, 91, 0}},
};

// Found through the argument's namespace; without it a failure would show the row as raw bytes.
void PrintTo(const ConversionCase &c, std::ostream *os) { *os << c.name; }

class Conversion_ : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion_, GivesTheReferenceResult) {
  const ConversionCase &c = GetParam();
  EXPECT_EQ(c.convert(c.in), c.out);
}

// The generator puts the row's name into the test's, as in
// Vectors/Conversion_.GivesTheReferenceResult/RgbToHsv_red_255_0_0, so a failure or a filter
// points at one row.
INSTANTIATE_TEST_SUITE_P(Vectors, Conversion_, testing::ValuesIn(kConversionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ColourState, StartsAsBlackWithEveryModelDerived) {
  ColourState s;
  EXPECT_EQ(s.ActiveModel, ColourModel::HSV);
  EXPECT_EQ(s.TripleOf(ColourModel::RGB), (Triple{0, 0, 0}));
  // Black has no saturation of its own: the HSV conversion reports 255 for it, the HSL one 0. Both
  // are fixed results that the rows would show.
  EXPECT_EQ(s.TripleOf(ColourModel::HSV), (Triple{0, 255, 0}));
  EXPECT_EQ(s.TripleOf(ColourModel::HSL), (Triple{0, 0, 0}));
  EXPECT_EQ(s.TripleOf(ColourModel::CMY), (Triple{255, 255, 255}));
  EXPECT_EQ(s.TripleOf(ColourModel::YCC), (Triple{0, 128, 128}));
}

TEST(ColourState, DeriveAllRewritesEveryModelFromRgb) {
  ColourState s;
  // Writing Rgb directly touches no other triple; they hold black's values until DeriveAll runs.
  s.Rgb = {255, 0, 0};
  s.DeriveAll();
  EXPECT_EQ(s.TripleOf(ColourModel::HSV), (Triple{0, 255, 255}));
  // Lightness is half of 255, truncated to 127.
  EXPECT_EQ(s.TripleOf(ColourModel::HSL), (Triple{0, 255, 127}));
  EXPECT_EQ(s.TripleOf(ColourModel::CMY), (Triple{0, 255, 255}));
  // The order is Y, Cr, Cb. Y is 0.299 * 255 = 76.2, cut to 76, and Cr is limited to 255.
  EXPECT_EQ(s.TripleOf(ColourModel::YCC), (Triple{76, 255, 85}));
}

TEST(ColourState, SetRgbComponentIgnoresIndicesOutsideTheTriple) {
  ColourState s;
  s.SetRgbComponent(0, 10);
  s.SetRgbComponent(1, 20);
  s.SetRgbComponent(2, 30);
  EXPECT_EQ(s.Rgb, (Triple{10, 20, 30}));
  // Just below the range, just past it and far outside.
  for (int index : {-1, 3, 1000})
    s.SetRgbComponent(index, 99);
  EXPECT_EQ(s.Rgb, (Triple{10, 20, 30}));
  EXPECT_EQ(s.Hsv, (Triple{0, 255, 0})) << "setting a component derives nothing";
}

// Each row starts from a fresh black state, so a triple left alone still shows black's value and a
// rewritten one stands out.
TEST(ColourState, ApplyTripleConvertsThroughTheModelAndLeavesOtherModelsStale) {
  struct Row {
    ColourModel model;
    Triple in;
    Triple rgb;
  };
  const Row rows[] = {
      {ColourModel::HSV, {20, 191, 200}, {200, 100, 50}},
      {ColourModel::RGB, {1, 2, 3}, {1, 2, 3}},
      {ColourModel::HSL, {20, 153, 125}, {149, 49, 0}},
      {ColourModel::CMY, {10, 20, 30}, {245, 235, 225}},
      {ColourModel::YCC, {76, 255, 85}, {254, 0, 0}},
  };
  for (const Row &row : rows) {
    ColourState s; // black, every model derived
    // A copy taken before the change, to compare the untouched models with.
    const ColourState before = s;
    s.ApplyTriple(row.model, row.in[0], row.in[1], row.in[2]);
    SCOPED_TRACE(static_cast<int>(row.model));
    // The triple is kept as given, not derived back from the RGB result. YCbCr (76, 255, 85) gives
    // RGB (254, 0, 0) and still has to read back unchanged, or a control would move under the
    // user's hand.
    EXPECT_EQ(s.TripleOf(row.model), row.in);
    EXPECT_EQ(s.Rgb, row.rgb);
    for (int m = 0; m < kModelCount; ++m) {
      const auto other = static_cast<ColourModel>(m);
      // RGB is left out because ApplyTriple rewrites it whichever model is given; the line above
      // has already checked it.
      if (other != row.model && other != ColourModel::RGB) {
        EXPECT_EQ(s.TripleOf(other), before.TripleOf(other)) << "model " << m;
      }
    }
  }
}

// Red shown on the HSL tab: L 128 gives pure red, L 127 the HSL model's own (253, 0, 0).
TEST(ColourState, HslRowsProduceTheirOwnModelsColour) {
  ColourState s;
  s.Rgb = {255, 0, 0};
  // Derives HSL (0, 255, 127) from pure red. Feeding that same triple back gives 253, not 255, so
  // the trip through HSL is not lossless.
  s.DeriveAll();
  s.ActiveModel = ColourModel::HSL;
  s.ApplyTriple(ColourModel::HSL, 0, 255, 128);
  EXPECT_EQ(s.Rgb, (Triple{255, 0, 0}));
  s.ApplyTriple(ColourModel::HSL, 0, 255, 127);
  EXPECT_EQ(s.Rgb, (Triple{253, 0, 0}));
  // Derived from (253, 0, 0), V would be 253; the 255 shows that HSV still describes the earlier
  // red.
  EXPECT_EQ(s.Hsv, (Triple{0, 255, 255})) << "HSV is not re-derived until DeriveAll";
}

bool InByte(std::int32_t v) { return v >= 0 && v <= 255; }
bool InRange(const Triple &t) { return InByte(t[0]) && InByte(t[1]) && InByte(t[2]); }
// For HSV and HSL, whose first component is a hue in degrees. 360 is out of range because it is
// the same hue as 0.
bool HueTripleInRange(const Triple &t) {
  return t[0] >= 0 && t[0] <= 359 && InByte(t[1]) && InByte(t[2]);
}

// Sweeps over every value the controls can hold. A failure stops at the first bad input.
TEST(Sweep, EveryRgbColourDerivesComponentsWithinRange) {
  // 256 * 256 * 256 is 16,777,216 colours, each in a fresh state so that nothing carries over from
  // the one before.
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        ColourState s;
        s.Rgb = {r, g, b};
        s.DeriveAll();
        ASSERT_TRUE(HueTripleInRange(s.Hsv)) << testing::PrintToString(s.Rgb);
        ASSERT_TRUE(HueTripleInRange(s.Hsl)) << testing::PrintToString(s.Rgb);
        ASSERT_TRUE(InRange(s.Ycc)) << testing::PrintToString(s.Rgb);
        // CMY is the plain complement, 255 minus each component, so unlike the other models it
        // must give back exactly the same RGB.
        ASSERT_EQ(CmyToRgb(s.Cmy), s.Rgb) << "CMY round trip";
        ASSERT_EQ(s.Hsv[2], std::max({r, g, b})) << "V is the largest component";
      }
}

// Walking the hue by one degree, wrap-around included, moves each channel by at most one
// ramp step: a sector with the wrong channel order jumps.
template <typename ToRgb> void ExpectEveryHueTripleInRangeAndContinuous(ToRgb toRgb) {
  // The names s and x stand for the second and third components, whatever they mean in the model
  // passed in.
  for (int s = 0; s < 256; ++s)
    for (int x = 0; x < 256; ++x) {
      // A full ramp climbs 255 over a 60-degree sector, 4.25 a degree, so rounding can make a step
      // of 5. Integer division gives 4 + 2 = 6, which leaves one to spare.
      const int maxStep = 255 / 60 + 2;
      // Starting from hue 359 makes the first comparison the wrap-around to 0. In HSV at full S
      // and V that is (255, 0, 5) to (255, 0, 0), a step of 5.
      Triple previous = toRgb({359, s, x});
      for (int h = 0; h < 360; ++h) {
        const Triple rgb = toRgb({h, s, x});
        ASSERT_TRUE(InRange(rgb)) << h << " " << s << " " << x;
        for (int k = 0; k < 3; ++k)
          ASSERT_LE(std::abs(rgb[k] - previous[k]), maxStep) << h << " " << s << " " << x;
        previous = rgb;
      }
    }
}

TEST(Sweep, EveryHsvTripleGivesRgbWithinRange) {
  // A failed assertion inside the helper returns only from the helper, so the sweep below still
  // runs and can report its own failure.
  ExpectEveryHueTripleInRangeAndContinuous(HsvToRgb);
  // V is the largest channel and (255 - S) * V / 255 the smallest, in every sector.
  for (int h = 0; h < 360; ++h)
    for (int s = 0; s < 256; ++s)
      for (int v = 0; v < 256; ++v) {
        const Triple rgb = HsvToRgb({h, s, v});
        ASSERT_EQ(std::max({rgb[0], rgb[1], rgb[2]}), v) << h << " " << s << " " << v;
        // Multiplying before the truncating division matters. For S 128 and V 200, 127 * 200 / 255
        // is 99.6, cut to 99, the smallest channel in the reference vector for hue 30.
        ASSERT_EQ(std::min({rgb[0], rgb[1], rgb[2]}), (255 - s) * v / 255)
            << h << " " << s << " " << v;
      }
}

TEST(Sweep, EveryHslTripleGivesRgbWithinRange) {
  // The largest-channel rule for V has no counterpart here: lightness 127 at full saturation gives
  // a channel of 253. Range and continuity are what is checked.
  ExpectEveryHueTripleInRangeAndContinuous(HslToRgb);
}

TEST(Sweep, EveryYccAndCmyTripleGivesRgbWithinRange) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < 256; ++c) {
        // One set of loops serves both models, reading the same three numbers first as Y, Cr, Cb
        // and then as CMY. Many YCbCr triples lie outside the RGB cube, such as (255, 255, 128),
        // whose red must be limited to 255.
        ASSERT_TRUE(InRange(YccToRgb({a, b, c}))) << a << " " << b << " " << c;
        const Triple cmy{a, b, c};
        // The opposite direction to the round trip in the RGB sweep, so together they show a
        // one-to-one mapping.
        ASSERT_EQ(RgbToCmy(CmyToRgb(cmy)), cmy);
      }
}

// A grey has both chroma components at the neutral 128, which leaves Y alone to carry the value,
// and it must return exactly. Colours may not: red comes back as (254, 0, 0). Expectations instead
// of assertions let one run list each grey that fails.
TEST(Sweep, GreysSurviveTheYccRoundTrip) {
  for (int v = 0; v < 256; ++v) {
    const Triple grey{v, v, v};
    EXPECT_EQ(RgbToYcc(grey), (Triple{v, 128, 128}));
    EXPECT_EQ(YccToRgb(RgbToYcc(grey)), grey);
  }
}

} // namespace
} // namespace pigmora
