/*
 * Converts colours between encoded sRGB, linear light, Oklab and the CSS notations, and reduces
 * them to 8-bit RGB. Linear-light sRGB is the hub: display-p3 and CIE Lab end there, and Oklab is
 * reached from it and left through it. Hue-based HSL and HWB skip linear light and give encoded
 * sRGB directly. On the way to 8 bits, HSL is simply clipped, while Oklch goes through the gamut
 * mapping, which gives up chroma to keep lightness and hue close. The only state is a lookup table
 * for 8-bit input, filled once.
 */
#include "colour/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace pigmora {
namespace {

using Matrix = std::array<Vec3, 3>;

// The right-hand matrix acts first: Multiply(a, b) applied to v equals a applied to (b applied to
// v). Swapping the arguments in the products below would still compile but give wrong colours.
constexpr Matrix Multiply(const Matrix &a, const Matrix &b) {
  Matrix m{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      for (std::size_t k = 0; k < 3; ++k)
        m[i][j] += a[i][k] * b[k][j];
  return m;
}

Vec3 Apply(const Matrix &m, const Vec3 &v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// CSS Color 4's sample conversions, digit for digit: a browser that follows them reads every
// colour as this file does.
constexpr Matrix kLinearSrgbToXyz = {{
    {0.41239079926595934, 0.357584339383878, 0.1804807884018343},
    {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
    {0.01933081871559182, 0.11919477979462598, 0.9505321522496607},
}};
constexpr Matrix kXyzToLinearSrgb = {{
    {3.2409699419045226, -1.537383177570094, -0.4986107602930034},
    {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
    {0.05563007969699366, -0.20397695888897652, 1.0569715142428786},
}};
constexpr Matrix kLinearP3ToXyz = {{
    {0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
    {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
    {0.0, 0.04511338185890264, 1.043944368900976},
}};
constexpr Matrix kD50ToD65 = {{
    {0.9554734527042182, -0.023098536874261423, 0.0632593086610217},
    {-0.028369706963208136, 1.0099954580058226, 0.021041398966943008},
    {0.012314001688319899, -0.020507696433477912, 1.3303659366080753},
}};
constexpr Matrix kXyzToLms = {{
    {0.8190224432164319, 0.3619062562801221, -0.12887378261216414},
    {0.0329836671980271, 0.9292868468965546, 0.03614466816999844},
    {0.048177199566046255, 0.26423952494422764, 0.6335478258136937},
}};
constexpr Matrix kLmsToOklab = {{
    {0.2104542553, 0.7936177850, -0.0040720468},
    {1.9779984951, -2.4285922050, 0.4505937099},
    {0.0259040371, 0.7827717662, -0.8086757660},
}};
constexpr Matrix kLmsToXyz = {{
    {1.2268798733741557, -0.5578149965554813, 0.28139105017721583},
    {-0.04057576262431372, 1.1122868293970594, -0.07171106666151701},
    {-0.07637294974672142, -0.4214933239627914, 1.5869240244272418},
}};
// The first column is 1 to within 1e-7, so a colour with a = b = 0 gets nearly L in all three
// components before cubing, which keeps greys neutral.
constexpr Matrix kOklabToLms = {{
    {0.99999999845051981432, 0.39633779217376785678, 0.21580375806075880339},
    {1.0000000088817607767, -0.1055613423236563494, -0.063854174771705903402},
    {1.0000000546724109177, -0.089484182094965759684, -1.2914855378640917399},
}};

// Products taken once at compile time, so that a conversion costs one matrix, not two.
constexpr Matrix kLinearSrgbToLms = Multiply(kXyzToLms, kLinearSrgbToXyz);
constexpr Matrix kLmsToLinearSrgb = Multiply(kXyzToLinearSrgb, kLmsToXyz);
constexpr Matrix kLinearP3ToLinearSrgb = Multiply(kXyzToLinearSrgb, kLinearP3ToXyz);
constexpr Matrix kD50XyzToLinearSrgb = Multiply(kXyzToLinearSrgb, kD50ToD65);

// The sRGB transfer curve: a straight segment near black, a 2.4 power above it.
constexpr double kEncodedKnee = 0.04045;
// The encoded knee seen from the linear side, 0.04045 / 12.92 = 0.0031308, so both directions
// change branch at the same colour. Change one and the other must follow.
constexpr double kLinearKnee = 0.0031308;
constexpr double kSlope = 12.92;
constexpr double kOffset = 0.055;
constexpr double kGamma = 2.4;

// CIE Lab's constants as the CIE now defines them, exact fractions, and the D50 white from
// its four-figure chromaticity.
constexpr double kLabKappa = 24389.0 / 27.0;
// This is (6/29) cubed. Multiplied by kappa it gives 8, the lightness where the Lab curve turns
// from straight to cubic.
constexpr double kLabEpsilon = 216.0 / 24389.0;
// Chromaticity (x, y) becomes XYZ with Y = 1 as x / y, 1, (1 - x - y) / y: about 0.9643, 1,
// 0.8251.
constexpr Vec3 kD50White = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// The gamut mapping's just noticeable difference in deltaEOK, and how fine the chroma search
// goes.
constexpr double kJnd = 0.02;
// Used twice in the search: as the chroma interval that ends it, and as how near to the JND counts
// as a hit.
constexpr double kChromaEpsilon = 0.0001;

constexpr double kChannelMax = 255.0;
constexpr double kFullTurn = 360.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The bounds are exact, so a channel that rounding has pushed just past 1 counts as outside, and
// so does NaN. In GamutMapToSrgb8 such a tiny excess is then settled by the clip test.
bool InGamut(const Vec3 &srgb) {
  return std::all_of(srgb.begin(), srgb.end(), [](double c) { return c >= 0.0 && c <= 1.0; });
}

Vec3 Clip(const Vec3 &srgb) {
  return {std::clamp(srgb[0], 0.0, 1.0), std::clamp(srgb[1], 0.0, 1.0),
          std::clamp(srgb[2], 0.0, 1.0)};
}

double DeltaEOk(const Vec3 &a, const Vec3 &b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

Vec3 SrgbToOklab(const Vec3 &srgb) {
  return LinearSrgbToOklab(
      {SrgbToLinear(srgb[0]), SrgbToLinear(srgb[1]), SrgbToLinear(srgb[2])});
}

// Channels are left unclipped, because the chroma search needs to see whether they fall outside
// 0..1.
Vec3 OklabToSrgb(const Vec3 &lab) {
  const Vec3 linear = OklabToLinearSrgb(lab);
  return {LinearToSrgb(linear[0]), LinearToSrgb(linear[1]), LinearToSrgb(linear[2])};
}

// Both ends are settled before the cast, since converting NaN or an out-of-range double to an
// integer is undefined. 0.5 gives 127.5, which rounds to 128.
std::int32_t Channel8(double c) {
  if (!(c > 0.0)) // NaN as well
    return 0;
  if (c >= 1.0)
    return static_cast<std::int32_t>(kChannelMax);
  return static_cast<std::int32_t>(std::round(c * kChannelMax));
}

} // namespace

// The curve works on the magnitude and the sign is put back after, because pow of a negative base
// with a fractional exponent is NaN. 0.5 gives about 0.214 and -0.5 gives -0.214.
double SrgbToLinear(double c) {
  const double magnitude = std::fabs(c);
  if (magnitude <= kEncodedKnee)
    return c / kSlope;
  return std::copysign(std::pow((magnitude + kOffset) / (1.0 + kOffset), kGamma), c);
}

double LinearToSrgb(double c) {
  const double magnitude = std::fabs(c);
  if (magnitude <= kLinearKnee)
    return c * kSlope;
  return std::copysign((1.0 + kOffset) * std::pow(magnitude, 1.0 / kGamma) - kOffset, c);
}

Vec3 LinearSrgbToOklab(const Vec3 &rgb) {
  Vec3 lms = Apply(kLinearSrgbToLms, rgb);
  // Colours outside the gamut can have negative components here; cbrt keeps their sign, where pow
  // with 1/3 would give NaN.
  for (double &c : lms)
    c = std::cbrt(c);
  return Apply(kLmsToOklab, lms);
}

Vec3 OklabToLinearSrgb(const Vec3 &lab) {
  Vec3 lms = Apply(kOklabToLms, lab);
  for (double &c : lms)
    c = c * c * c;
  return Apply(kLmsToLinearSrgb, lms);
}

Vec3 LinearP3ToLinearSrgb(const Vec3 &p3) { return Apply(kLinearP3ToLinearSrgb, p3); }

Vec3 CieLabToLinearSrgb(const Vec3 &lab) {
  const double f1 = (lab[0] + 16.0) / 116.0;
  const double f0 = lab[1] / 500.0 + f1;
  const double f2 = f1 - lab[2] / 200.0;
  const auto unbend = [](double f) {
    const double cube = f * f * f;
    // Testing the cube is the same as testing f against 6/29. The straight branch also takes
    // negative f, and both branches give about 0.008856 at the join.
    return cube > kLabEpsilon ? cube : (116.0 * f - 16.0) / kLabKappa;
  };
  // The product is 8. At L = 8 both sides give about 0.008856, so the lightness curve has no step.
  const double y = lab[0] > kLabKappa * kLabEpsilon ? f1 * f1 * f1 : lab[0] / kLabKappa;
  const Vec3 xyzD50 = {unbend(f0) * kD50White[0], y * kD50White[1], unbend(f2) * kD50White[2]};
  return Apply(kD50XyzToLinearSrgb, xyzD50);
}

Vec3 Srgb8ToOklab(const Triple &rgb) {
  // Every 8-bit component's linear light, worked out on the first call rather than at start-up:
  // three powers saved on every colour written as oklch() or matched to a name.
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = SrgbToLinear(static_cast<double>(i) / kChannelMax);
    return table;
  }();
  // Limited while still signed: a negative component cast to size_t first would become a huge
  // index.
  const auto at = [](std::int32_t c) {
    return linear[static_cast<std::size_t>(std::clamp(c, 0, 255))];
  };
  return LinearSrgbToOklab({at(rgb[0]), at(rgb[1]), at(rgb[2])});
}

Triple SrgbToSrgb8(const Vec3 &srgb) {
  return {Channel8(srgb[0]), Channel8(srgb[1]), Channel8(srgb[2])};
}

// One formula serves all three channels, each reading the same 12-step wave at its own offset. Hue
// 120 at 100% and 50% has a = 0.5 and sector 4: k is 4, 0 and 8, which gives (0, 1, 0).
Vec3 HslToSrgb(double hue, double saturation, double lightness) {
  const double s = saturation / 100.0;
  const double l = lightness / 100.0;
  const double a = s * std::min(l, 1.0 - l);
  const double sector = std::fmod(hue, kFullTurn) / 30.0; // below zero for a negative hue
  const auto f = [&](double n) {
    double k = std::fmod(n + sector, 12.0);
    // fmod keeps the sign of its first operand. Hue -60 gives k = -2 for red, moved to 10, the
    // same as hue 300.
    if (k < 0.0)
      k += 12.0;
    return l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
  };
  return {f(0.0), f(8.0), f(4.0)};
}

Vec3 HwbToSrgb(double hue, double whiteness, double blackness) {
  const double w = whiteness / 100.0;
  const double b = blackness / 100.0;
  // Keeps only the proportion: 60 and 60 give 0.5. The sum is at least 1 here, so the division
  // cannot be by zero.
  if (w + b >= 1.0) {
    const double grey = w / (w + b);
    return {grey, grey, grey};
  }
  Vec3 rgb = HslToSrgb(hue, 100.0, 50.0);
  // Squeezes each channel from 0..1 into w..1-b. Red with whiteness 20 and blackness 30 becomes
  // (0.7, 0.2, 0.2).
  for (double &c : rgb)
    c = c * (1.0 - w - b) + w;
  return rgb;
}

Triple GamutMapToSrgb8(const Vec3 &srgb, const Vec3 &oklab) {
  if (oklab[0] >= 1.0)
    return {255, 255, 255};
  if (oklab[0] <= 0.0)
    return {0, 0, 0};
  if (InGamut(srgb))
    return SrgbToSrgb8(srgb);

  Vec3 clipped = Clip(srgb);
  if (DeltaEOk(SrgbToOklab(clipped), oklab) < kJnd)
    return SrgbToSrgb8(clipped);

  // Chroma is searched along the colour's own hue, by scaling a and b: the same line as
  // changing Oklch C at fixed L and h, without a round trip through the angle.
  const double chroma = std::hypot(oklab[1], oklab[2]);
  // low is a chroma that fits or clips within the JND; high is one that clips too far, as the test
  // above found for the full chroma. Each step keeps this and halves the gap, so chroma 0.4 takes
  // at most 12 steps.
  double low = 0.0;
  double high = chroma;
  bool lowInGamut = true;
  while (high - low > kChromaEpsilon) {
    const double middle = (low + high) / 2.0;
    // The loop runs only while the gap exceeds kChromaEpsilon, so chroma is above zero here.
    const double scale = middle / chroma;
    const Vec3 current = {oklab[0], oklab[1] * scale, oklab[2] * scale};
    const Vec3 currentSrgb = OklabToSrgb(current);
    // Once low has itself needed clipping, larger chromas are taken to need it too, and the gamut
    // test is skipped.
    if (lowInGamut && InGamut(currentSrgb)) {
      low = middle;
      continue;
    }
    clipped = Clip(currentSrgb);
    const double e = DeltaEOk(SrgbToOklab(clipped), current);
    if (e < kJnd) {
      // Between 0.0199 and 0.02 the clip is as close to the JND as the search wants.
      if (kJnd - e < kChromaEpsilon)
        break;
      lowInGamut = false;
      low = middle;
    } else {
      high = middle;
    }
  }
  return SrgbToSrgb8(clipped);
}

Triple HslToSrgb8(double hue, double saturation, double lightness) {
  // A negative saturation would turn the wave over and give the opposite hue, so it stops at 0.
  // Too large a one is left to channel clipping.
  return SrgbToSrgb8(HslToSrgb(hue, std::max(saturation, 0.0), lightness));
}

Triple OklchToSrgb8(double lightness, double chroma, double hue) {
  const double radians = hue / kDegreesPerRadian;
  const double c = std::max(chroma, 0.0);
  // Lightness is limited before sRGB is derived, so both arguments of the gamut mapping describe
  // the same colour.
  const Vec3 oklab = {std::clamp(lightness, 0.0, 1.0), c * std::cos(radians),
                      c * std::sin(radians)};
  const Vec3 linear = OklabToLinearSrgb(oklab);
  return GamutMapToSrgb8(
      {LinearToSrgb(linear[0]), LinearToSrgb(linear[1]), LinearToSrgb(linear[2])}, oklab);
}

} // namespace pigmora
