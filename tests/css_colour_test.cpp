#include "colour/css_colour.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pigmora {
namespace {

using namespace std::string_view_literals;

std::string Shown(const std::optional<Triple> &c) { return c ? CssHex(*c) : "nothing"; }

// A test's name spelt from the text it reads: letters and digits as they are, the rest in
// words, so that a failing row names its input.
std::string NameOf(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      name += c;
      continue;
    }
    switch (c) {
    case '#':
      name += "hash";
      break;
    case '%':
      name += "pc";
      break;
    case '.':
      name += "p";
      break;
    case '-':
      name += "m";
      break;
    case '+':
      name += "plus";
      break;
    case ',':
      name += "c";
      break;
    case '/':
      name += "_slash_";
      break;
    case ';':
      name += "_semicolon";
      break;
    case ' ':
    case '(':
    case ')':
      name += '_';
      break;
    default: {
      char code[8];
      std::snprintf(code, sizeof code, "x%02x", static_cast<unsigned char>(c));
      name += code;
    }
    }
  }
  return name.empty() ? "empty" : name;
}

struct ReadCase {
  std::string_view text;
  Triple rgb;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

const auto kReadCaseName = [](const auto &info) { return NameOf(info.param.text); };

class Reads : public testing::TestWithParam<ReadCase> {};

TEST_P(Reads, TheColourTheTextWrites) {
  const ReadCase &c = GetParam();
  const std::optional<Triple> got = ReadCssColour(c.text);
  ASSERT_TRUE(got.has_value()) << c.text;
  EXPECT_EQ(CssHex(*got), CssHex(c.rgb)) << c.text;
}

// The sRGB syntaxes, mostly CSS Color 4's own examples of hex, rgb(), hsl() and hwb() with the
// colour it gives for each, then the corners of their grammar. They clip each channel.
const ReadCase kSrgbSyntaxes[] = {
    {"#00ff00", {0, 255, 0}},
    {"#00FF00", {0, 255, 0}},
    {"#123", {0x11, 0x22, 0x33}},
    {"#0000ffcc", {0, 0, 255}},
    {"#f80c", {255, 136, 0}},
    {"ff8800", {255, 136, 0}},
    {"f80", {255, 136, 0}},
    {"ff8800cc", {255, 136, 0}},
    {"rgb(0 255 0)", {0, 255, 0}},
    {"rgb(100% 0% 0% / 50%)", {255, 0, 0}},
    {"rgba(100%, 0%, 0%, 0.5)", {255, 0, 0}},
    {"rgb(0 0 100% / 80%)", {0, 0, 255}},
    {"rgb(255, 136, 0)", {255, 136, 0}},
    {"rgb(255,136,0)", {255, 136, 0}},
    {"rgba(255 136 0)", {255, 136, 0}},
    {"rgb(255 53.33% 0)", {255, 136, 0}},
    {"rgb(none 136 none / none)", {0, 136, 0}},
    {"rgb(300 -20 0)", {255, 0, 0}},
    {"rgb(150% 50% -10%)", {255, 128, 0}},
    {"rgb(127.5 0 0)", {128, 0, 0}},
    {"rgb(127.4999 0 0)", {127, 0, 0}},
    {"rgb(2.55e2 1.36E+2 0)", {255, 136, 0}},
    {"rgb(+255 136 -0)", {255, 136, 0}},
    {"rgb(.5e3 0 0)", {255, 0, 0}},
    {"rgb(1e-400 0 0)", {0, 0, 0}},
    {"rgb(1e400 0 0)", {255, 0, 0}},
    {"rgb(-1e400 0 0)", {0, 0, 0}},
    {"rgb(10%20%30%)", {26, 51, 77}},
    {"rgb(255-1-1)", {255, 0, 0}},
    {"hsl(120deg 100% 50%)", {0, 255, 0}},
    {"hsl(120deg 100% 25%)", {0, 128, 0}},
    {"hsl(120deg 100% 75%)", {128, 255, 128}},
    {"hsl(120deg 75% 85%)", {188, 245, 188}},
    {"hsl(0deg 100% 50%)", {255, 0, 0}},
    {"hsl(-540 100% 50%)", {0, 255, 255}},
    {"hsl(540 100% 50%)", {0, 255, 255}},
    {"hsl(360 100% 50%)", {255, 0, 0}},
    {"hsl(200grad 100% 50%)", {0, 255, 255}},
    {"hsl(3.14159265358979rad 100% 50%)", {0, 255, 255}},
    {"hsl(0.5turn 100% 50%)", {0, 255, 255}},
    {"hsl(120, 100%, 50%)", {0, 255, 0}},
    {"hsla(120deg, 100%, 50%, 0.5)", {0, 255, 0}},
    {"hsl(120 100 50)", {0, 255, 0}},
    {"hsl(none 0% 50%)", {128, 128, 128}},
    {"hsl(0 -50% 50%)", {128, 128, 128}},
    {"hsl(0 100% 150%)", {255, 255, 255}},
    {"hsl(0 200% 50%)", {255, 0, 0}},
    {"hsl(150 77.78% 55%)", {51, 230, 140}},
    {"hwb(150 20% 10%)", {51, 230, 140}},
    {"rgb(20% 90% 55%)", {51, 230, 140}},
    {"hwb(45 40% 80%)", {85, 85, 85}},
    {"rgb(33.33% 33.33% 33.33%)", {85, 85, 85}},
    {"hwb(none none none)", {255, 0, 0}},
    {"hwb(240 0 50 / 0.3)", {0, 0, 128}},
    {"rebeccapurple", {102, 51, 153}},
    {"RebeccaPurple", {102, 51, 153}},
    {" \t\n\r\f#ff8800\f\r\n\t ", {255, 136, 0}},
    {"red;", {255, 0, 0}},
    {" red ; ", {255, 0, 0}},
    {"rgb(255 136 0);", {255, 136, 0}},
    {"RGB(255 136 0)", {255, 136, 0}},
    {"Rgba(255 136 0 / 1)", {255, 136, 0}},
    {"HSL(32DEG 100% 50%)", {255, 136, 0}},
    {"rgb(NONE 136 0)", {0, 136, 0}},
};
INSTANTIATE_TEST_SUITE_P(SrgbSyntaxes, Reads, testing::ValuesIn(kSrgbSyntaxes), kReadCaseName);

// CSS Color 4's examples of lab(), lch(), oklab() and oklch(): each list spells the same
// colours, so each colour must come out alike (or a step apart where CSS Color 4 rounded its
// numbers). Then its color() pair of one colour, sRGB blue and yellow in Lab, and clamping:
// lab()'s lightness is clamped to 0..100 before anything else, so lab(-10 20 0) is lab(0 20 0),
// whose Oklab lightness is above 0: a hint of red, not black.
const ReadCase kDeviceIndependent[] = {
    {"lab(29.2345% 39.3825 20.0664)", {125, 35, 41}},
    {"lab(52.2345% 40.1645 59.9971)", {198, 93, 6}},
    {"lab(60.2345 -5.3654 58.956)", {157, 147, 24}},
    {"lab(62.2345% -34.9638 47.7721)", {104, 166, 57}},
    {"lab(67.5345 -8.6911 -41.6019)", {98, 172, 239}},
    {"lab(29.69% 44.888% -29.04%)", {128, 0, 128}},
    {"lch(29.2345% 44.2 27)", {125, 35, 41}},
    {"lch(52.2345% 72.2 56.2)", {198, 93, 6}},
    {"lch(60.2345 59.2 95.2)", {157, 147, 24}},
    {"lch(62.2345% 59.2 126.2)", {104, 166, 57}},
    {"lch(67.5345% 42.5 258.2)", {98, 172, 239}},
    {"lch(29.69% 45.553% 327.1)", {129, 0, 129}},
    {"oklab(40.101% 0.1147 0.0453)", {125, 35, 41}},
    {"oklab(59.686% 0.1009 0.1192)", {198, 93, 7}},
    {"oklab(0.65125 -0.0320 0.1274)", {157, 147, 24}},
    {"oklab(66.016% -0.1084 0.1114)", {104, 166, 57}},
    {"oklab(72.322% -0.0465 -0.1150)", {98, 172, 239}},
    {"oklab(42.1% 41% -25%)", {128, 2, 127}},
    {"oklch(40.101% 0.12332 21.555)", {125, 35, 41}},
    {"oklch(59.686% 0.15619 49.7694)", {198, 93, 6}},
    {"oklch(0.65125 0.13138 104.097)", {157, 147, 24}},
    {"oklch(0.66016 0.15546 134.231)", {104, 166, 57}},
    {"oklch(72.322% 0.12403 247.996)", {98, 172, 239}},
    {"oklch(42.1% 48.25% 328.4)", {128, 1, 128}},
    {"color(srgb 0.691 0.139 0.259)", {176, 35, 66}},
    {"color(srgb-linear 0.435 0.017 0.055)", {176, 35, 66}},
    {"lab(29.567% 68.298 -112.0294)", {0, 0, 255}},
    {"lab(97.607% -15.753 93.388)", {255, 255, 0}},
    {"oklch(74.42% 0.1812 56.46)", {255, 136, 0}},
    {"OKLCH(74.42% 0.1812 56.46DEG / 50%)", {255, 136, 0}},
    {"lab(50 0 0)", {119, 119, 119}},
    {"lch(50 -20 30)", {119, 119, 119}},
    {"oklch(50% -0.1 30)", {99, 99, 99}},
    {"lab(150 0 0)", {255, 255, 255}},
    {"lab(-10 20 0)", {4, 0, 1}},
    {"lab(0 20 0)", {4, 0, 1}},
    {"oklab(150% 0 0)", {255, 255, 255}},
    {"color(srgb 1 0.5 none)", {255, 128, 0}},
    {"color(SRGB 100% 50% 0% / none)", {255, 128, 0}},
};
INSTANTIATE_TEST_SUITE_P(DeviceIndependent, Reads, testing::ValuesIn(kDeviceIndependent),
                         kReadCaseName);

// Colours outside sRGB, mapped by CSS Color 4's binary search on Oklch chroma. The expected
// colours were worked out by a separate transcription of CSS Color 4's algorithm; a dense scan
// of chroma puts display-p3 red's boundary at #ff0b0b and oklch(70% 0.4 30)'s at #ff5843,
// which the search, stopping within 0.0001 of the JND, reaches to within a step. Clipping
// each channel would give #ff0000 for both, so these rows catch a reader that clips.
const ReadCase kGamutMapped[] = {
    {"color(display-p3 1 0 0)", {255, 11, 12}},
    {"color(display-p3 0 1 0)", {0, 251, 41}},
    {"color(display-p3 0 0 1)", {0, 0, 255}},
    {"color(display-p3 1 1 0)", {254, 255, 0}},
    {"oklch(70% 0.4 30)", {255, 88, 67}},
    {"oklch(90% 0.3 140)", {98, 255, 48}},
    {"oklch(50% 0.4 270)", {52, 37, 255}},
    {"lab(50 100 -100)", {189, 45, 255}},
    {"lch(85.9017% 166.116 138.207)", {0, 247, 77}},
    {"color(srgb-linear 1.5 0 0)", {255, 103, 85}},
    {"color(srgb 1.2 0.5 0)", {255, 159, 110}},
    {"oklab(0.99 0.1 0.1)", {255, 246, 236}},
    {"oklch(99.99% 0.01 200)", {248, 255, 255}},
    // Oklab lightness at or past the ends is white or black whatever the chroma.
    {"oklch(100% 0.4 30)", {255, 255, 255}},
    {"oklch(0% 0.4 30)", {0, 0, 0}},
    {"lab(100 80 0)", {255, 255, 255}},
    {"oklch(1% 0.3 30)", {0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(GamutMapped, Reads, testing::ValuesIn(kGamutMapped), kReadCaseName);

// One colour past sRGB's edge written in an sRGB syntax and in color(srgb): the first is
// clipped channel by channel, the second mapped to a much paler orange.
TEST(ReadCssColour, ClipsTheSrgbSyntaxesButMapsColorSrgb) {
  EXPECT_EQ(ReadCssColour("hsl(30 200% 60%)"), (Triple{255, 153, 0}));
  EXPECT_EQ(ReadCssColour("color(srgb 1.4 0.6 -0.2)"), (Triple{255, 210, 180}));
}

class Refuses : public testing::TestWithParam<std::string_view> {};

TEST_P(Refuses, TextCssDoesNotAccept) {
  const std::string_view text = GetParam();
  EXPECT_EQ(ReadCssColour(text), std::nullopt)
      << '"' << text << "\" read as " << Shown(ReadCssColour(text));
}

// What CSS refuses: keywords that are no fixed colour, hex of the wrong length, anything after
// the colour, the wrong number of components, commas mixed with spaces or a slash, legacy
// syntax with none or with numbers and percentages mixed, percentages or units where CSS takes
// neither, functions inside, white space CSS does not know (\v, no-break space), any byte past
// ASCII, and NUL. Also refused, though a style sheet would close it at its end: a function
// left open, more likely a colour cut short.
const std::string_view kRefused[] = {
    ""sv,
    " \t\n"sv,
    ";"sv,
    "red;;"sv,
    ";red"sv,
    "red ; x"sv,
    "transparent"sv,
    "currentcolor"sv,
    "inherit"sv,
    "var(--x)"sv,
    "reddish"sv,
    "#"sv,
    "#ff"sv,
    "#ff880"sv,
    "#ff88000"sv,
    "#ff8800cc0"sv,
    "#gg8800"sv,
    "ff880"sv,
    "# ff8800"sv,
    "##ff8800"sv,
    "#ff8800 x"sv,
    "rgb(255 136 0) x"sv,
    "rgb(255 136 0)x"sv,
    "rgb(255 136 0))"sv,
    "rgb(255 136 0"sv,
    "rgb (255 136 0)"sv,
    "rgb()"sv,
    "rgb(255 136)"sv,
    "rgb(255 136 0 0)"sv,
    "rgb(255 136 0 /)"sv,
    "rgb(255 136 0 / 1 / 1)"sv,
    "rgb(255 136 / 0)"sv,
    "rgb(255, 136, 0,)"sv,
    "rgb(255,136 0)"sv,
    "rgb(255, 136, 0 / 1)"sv,
    "rgb(255, 136, 0, 1, 1)"sv,
    "rgb(255, , 136, 0)"sv,
    "rgb(10%, 20, 30)"sv,
    "rgb(none, 0, 0)"sv,
    "rgb(0, 0, 0, none)"sv,
    "rgb(10deg 0 0)"sv,
    "rgb(1px 0 0)"sv,
    "rgb(1e 0 0)"sv,
    "rgb(1. 0 0)"sv,
    "rgb(+-1 0 0)"sv,
    "rgb(0x10 0 0)"sv,
    "rgb(calc(1) 0 0)"sv,
    "rgb(255 136 0 / red)"sv,
    "rgba(255 136 0 50%)"sv,
    "hsl(120, 50, 50)"sv,
    "hsl(120%, 50%, 50%)"sv,
    "hsl(120deg 50% 50deg)"sv,
    "hsl(none, 50%, 50%)"sv,
    "hsl(120deg, 50%, 50%, none)"sv,
    "hsl(120px 50% 50%)"sv,
    "hwb(120, 10%, 10%)"sv,
    "lab(50, 10, 10)"sv,
    "lab(50 10deg 0)"sv,
    "lch(50 10 10%)"sv,
    "oklch(50% 0.1 30px)"sv,
    "oklab(50% 0.1)"sv,
    "color(srgb 1 0 0 0)"sv,
    "color(srgb, 1, 0, 0)"sv,
    "color(1 0 0)"sv,
    "color(srgbx 1 0 0)"sv,
    "color(srgb 1 0 10deg)"sv,
    "rgb(255\v136 0)"sv,
    "\vred"sv,
    "r\xc3\xa9"
    "d"sv,
    "red\xc2\xa0"sv,
    "\xff\xfe"sv,
    "red\0"sv,
    "rgb(255 136 0)\0"sv,
};
INSTANTIATE_TEST_SUITE_P(Vectors, Refuses, testing::ValuesIn(kRefused),
                         [](const auto &info) { return NameOf(info.param); });

// Long texts: white space around a colour is trimmed however much of it there is, and
// anything longer than a colour can be is refused without being read.
TEST(ReadCssColour, TrimsAMegabyteOfWhiteSpace) {
  const std::string spaces(1 << 20, ' ');
  EXPECT_EQ(ReadCssColour(spaces + "#ff8800" + spaces), (Triple{255, 136, 0}));
  std::string mixed;
  for (int i = 0; i < 1 << 18; ++i)
    mixed += " \t\n\f";
  EXPECT_EQ(ReadCssColour(mixed + "rgb(255 136 0) ;\r\n" + mixed), (Triple{255, 136, 0}));
  EXPECT_EQ(ReadCssColour(spaces), std::nullopt);
}

TEST(ReadCssColour, RefusesTextLongerThanAColourCanBe) {
  const std::string padded = "rgb(" + std::string(2000, ' ') + "255 136 0)";
  EXPECT_EQ(ReadCssColour(padded), std::nullopt);
  EXPECT_EQ(ReadCssColour(std::string(1 << 20, 'x')), std::nullopt);
  std::string hundredMegabytes(100u << 20, ' ');
  hundredMegabytes.replace(0, 7, "#ff8800");
  hundredMegabytes.back() = 'x';
  EXPECT_EQ(ReadCssColour(hundredMegabytes), std::nullopt);
}

// ---- The forms

struct FormCase {
  Triple rgb;
  std::string_view hex;
  std::string_view rgbText;
  std::string_view hsl;
  std::string_view oklch;
};

void PrintTo(const FormCase &c, std::ostream *os) { *os << c.hex; }

class Forms : public testing::TestWithParam<FormCase> {};

TEST_P(Forms, WriteTheColourWithNoMoreDecimalsThanItNeeds) {
  const FormCase &c = GetParam();
  EXPECT_EQ(CssHex(c.rgb), c.hex);
  EXPECT_EQ(CssRgb(c.rgb), c.rgbText);
  EXPECT_EQ(CssHsl(c.rgb), c.hsl);
  EXPECT_EQ(CssOklch(c.rgb), c.oklch);
}

// Worked by hand: #ff8800's hsl is exact in whole numbers; #010101's lightness is 0.39%, which
// no whole percentage reads back as, nor does 50% for #7f7f7f (it reads as 128); #808080 is
// 50.2% but 50% reads back as 128 all the same. Oklch from CSS Color 4's matrices; white's L
// is a hair under 1 and rounds to 100%.
const FormCase kForms[] = {
    {{255, 136, 0},
     "#ff8800",
     "rgb(255 136 0)",
     "hsl(32 100% 50%)",
     "oklch(74.42% 0.1812 56.46)"},
    {{0, 0, 0}, "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 0)"},
    {{255, 255, 255}, "#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 0)"},
    {{128, 128, 128}, "#808080", "rgb(128 128 128)", "hsl(0 0% 50%)", "oklch(59.99% 0 0)"},
    {{127, 127, 127}, "#7f7f7f", "rgb(127 127 127)", "hsl(0 0% 49.8%)", "oklch(59.65% 0 0)"},
    {{1, 1, 1}, "#010101", "rgb(1 1 1)", "hsl(0 0% 0.4%)", "oklch(6.72% 0 0)"},
    {{255, 0, 0}, "#ff0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.2577 29.23)"},
    {{0, 0, 255}, "#0000ff", "rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.3132 264.05)"},
    {{102, 51, 153},
     "#663399",
     "rgb(102 51 153)",
     "hsl(270 50% 40%)",
     "oklch(44.03% 0.1603 303.37)"},
    {{171, 205, 239},
     "#abcdef",
     "rgb(171 205 239)",
     "hsl(210 68% 80.4%)",
     "oklch(83.5% 0.0602 248.55)"},
};
INSTANTIATE_TEST_SUITE_P(Vectors, Forms, testing::ValuesIn(kForms),
                         [](const auto &info) { return NameOf(info.param.hex); });

TEST(CssForms, LimitComponentsOutsideTheirRange) {
  EXPECT_EQ(CssHex({300, -5, 136}), "#ff0088");
  EXPECT_EQ(CssRgb({300, -5, 136}), "rgb(255 0 136)");
}

// A grey has no hue: chroma and hue are written as 0, and hsl's hue and saturation too, so
// that any browser reads back the same grey.
TEST(CssForms, WriteEveryGreyWithoutHue) {
  for (std::int32_t v = 0; v < 256; ++v) {
    const Triple grey{v, v, v};
    const std::string hsl = CssHsl(grey);
    const std::string oklch = CssOklch(grey);
    EXPECT_EQ(hsl.rfind("hsl(0 0% ", 0), 0u) << hsl;
    EXPECT_EQ(oklch.substr(oklch.size() - 6), "% 0 0)") << oklch;
  }
}

// Whether every number in a form's text is written canonically: no sign, no leading zeros
// but one before a point, no trailing zeros after one, no bare point, and a hue (the number
// at hueIndex; -1 for none) below a full turn.
bool NumbersAreCanonical(std::string_view text, int hueIndex) {
  if (text.find('-') != std::string_view::npos)
    return false;
  int index = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!(text[i] >= '0' && text[i] <= '9') && text[i] != '.') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
      ++i;
    const std::string_view n = text.substr(start, i - start);
    const std::size_t point = n.find('.');
    if (n.front() == '.' || n.back() == '.' ||
        (point != std::string_view::npos && n.back() == '0'))
      return false;
    if (n.size() > 1 && n[0] == '0' && n[1] != '.')
      return false;
    if (index == hueIndex) {
      const std::string_view whole = n.substr(0, point);
      if (whole.size() > 3 || (whole.size() == 3 && whole >= "360"))
        return false;
    }
    ++index;
  }
  return true;
}

// Every one of the 2^24 colours, in each form, read back. Under a sanitizer, which makes each
// read several times slower, only every 13th colour is visited, plus every grey and every
// step of the red, green and blue ramps, where the forms' edge cases gather.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool Visited(std::int32_t v) {
  if (!kSanitized || v % 13 == 0)
    return true;
  const std::int32_t r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return (r == g && g == b) || (g == 0 && b == 0) || (r == 0 && b == 0) || (r == 0 && g == 0);
}

bool IsLowerCaseHex(std::string_view text) {
  return text.size() == 7 && text[0] == '#' &&
         text.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

struct Form {
  const char *name;
  std::string (*write)(const Triple &);
  bool (*wellFormed)(std::string_view);
};

void PrintTo(const Form &f, std::ostream *os) { *os << f.name; }

class RoundTrip : public testing::TestWithParam<Form> {};

TEST_P(RoundTrip, EveryColourReadsBackFromItsForm) {
  const Form &form = GetParam();
  int failures = 0;
  for (std::int32_t v = 0; v < (1 << 24) && failures < 10; ++v) {
    if (!Visited(v))
      continue;
    const Triple c{v >> 16, (v >> 8) & 0xFF, v & 0xFF};
    const std::string text = form.write(c);
    const std::optional<Triple> back = ReadCssColour(text);
    if (back != c) {
      ADD_FAILURE() << CssHex(c) << " written as " << text << " read back as " << Shown(back);
      ++failures;
    } else if (!form.wellFormed(text)) {
      ADD_FAILURE() << CssHex(c) << " written as " << text << ": not written canonically";
      ++failures;
    }
  }
}

const Form kAllForms[] = {
    {"Hex", CssHex, IsLowerCaseHex},
    {"Rgb", CssRgb, [](std::string_view text) { return NumbersAreCanonical(text, -1); }},
    {"Hsl", CssHsl, [](std::string_view text) { return NumbersAreCanonical(text, 0); }},
    {"Oklch", CssOklch, [](std::string_view text) { return NumbersAreCanonical(text, 2); }},
};
INSTANTIATE_TEST_SUITE_P(AllColours, RoundTrip, testing::ValuesIn(kAllForms),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Named colours

struct NamedCase {
  std::string_view name;
  Triple rgb;
};

void PrintTo(const NamedCase &c, std::ostream *os) { *os << c.name; }

// The name the program gives a colour with two names: gray for grey in every pair, and the
// basic sixteen's aqua and fuchsia for cyan and magenta.
std::string Preferred(std::string_view name) {
  if (name == "cyan")
    return "aqua";
  if (name == "magenta")
    return "fuchsia";
  std::string n(name);
  if (const std::size_t grey = n.find("grey"); grey != std::string::npos)
    n.replace(grey, 4, "gray");
  return n;
}

class NamedColours : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedColours, ReadInAnyCaseAndFoundExactlyUnderThePreferredName) {
  const NamedCase &c = GetParam();
  std::string upper(c.name);
  for (char &ch : upper)
    ch = static_cast<char>(ch - 'a' + 'A');
  EXPECT_EQ(ReadCssColour(c.name), c.rgb);
  EXPECT_EQ(ReadCssColour(upper), c.rgb);
  const NamedColourMatch match = NearestNamedColour(c.rgb);
  EXPECT_EQ(match.name, Preferred(c.name));
  EXPECT_TRUE(match.exact);
}

// CSS Color 4's table of named colours.
const NamedCase kNamedColours[] = {
    {"aliceblue", {240, 248, 255}},
    {"antiquewhite", {250, 235, 215}},
    {"aqua", {0, 255, 255}},
    {"aquamarine", {127, 255, 212}},
    {"azure", {240, 255, 255}},
    {"beige", {245, 245, 220}},
    {"bisque", {255, 228, 196}},
    {"black", {0, 0, 0}},
    {"blanchedalmond", {255, 235, 205}},
    {"blue", {0, 0, 255}},
    {"blueviolet", {138, 43, 226}},
    {"brown", {165, 42, 42}},
    {"burlywood", {222, 184, 135}},
    {"cadetblue", {95, 158, 160}},
    {"chartreuse", {127, 255, 0}},
    {"chocolate", {210, 105, 30}},
    {"coral", {255, 127, 80}},
    {"cornflowerblue", {100, 149, 237}},
    {"cornsilk", {255, 248, 220}},
    {"crimson", {220, 20, 60}},
    {"cyan", {0, 255, 255}},
    {"darkblue", {0, 0, 139}},
    {"darkcyan", {0, 139, 139}},
    {"darkgoldenrod", {184, 134, 11}},
    {"darkgray", {169, 169, 169}},
    {"darkgreen", {0, 100, 0}},
    {"darkgrey", {169, 169, 169}},
    {"darkkhaki", {189, 183, 107}},
    {"darkmagenta", {139, 0, 139}},
    {"darkolivegreen", {85, 107, 47}},
    {"darkorange", {255, 140, 0}},
    {"darkorchid", {153, 50, 204}},
    {"darkred", {139, 0, 0}},
    {"darksalmon", {233, 150, 122}},
    {"darkseagreen", {143, 188, 143}},
    {"darkslateblue", {72, 61, 139}},
    {"darkslategray", {47, 79, 79}},
    {"darkslategrey", {47, 79, 79}},
    {"darkturquoise", {0, 206, 209}},
    {"darkviolet", {148, 0, 211}},
    {"deeppink", {255, 20, 147}},
    {"deepskyblue", {0, 191, 255}},
    {"dimgray", {105, 105, 105}},
    {"dimgrey", {105, 105, 105}},
    {"dodgerblue", {30, 144, 255}},
    {"firebrick", {178, 34, 34}},
    {"floralwhite", {255, 250, 240}},
    {"forestgreen", {34, 139, 34}},
    {"fuchsia", {255, 0, 255}},
    {"gainsboro", {220, 220, 220}},
    {"ghostwhite", {248, 248, 255}},
    {"gold", {255, 215, 0}},
    {"goldenrod", {218, 165, 32}},
    {"gray", {128, 128, 128}},
    {"green", {0, 128, 0}},
    {"greenyellow", {173, 255, 47}},
    {"grey", {128, 128, 128}},
    {"honeydew", {240, 255, 240}},
    {"hotpink", {255, 105, 180}},
    {"indianred", {205, 92, 92}},
    {"indigo", {75, 0, 130}},
    {"ivory", {255, 255, 240}},
    {"khaki", {240, 230, 140}},
    {"lavender", {230, 230, 250}},
    {"lavenderblush", {255, 240, 245}},
    {"lawngreen", {124, 252, 0}},
    {"lemonchiffon", {255, 250, 205}},
    {"lightblue", {173, 216, 230}},
    {"lightcoral", {240, 128, 128}},
    {"lightcyan", {224, 255, 255}},
    {"lightgoldenrodyellow", {250, 250, 210}},
    {"lightgray", {211, 211, 211}},
    {"lightgreen", {144, 238, 144}},
    {"lightgrey", {211, 211, 211}},
    {"lightpink", {255, 182, 193}},
    {"lightsalmon", {255, 160, 122}},
    {"lightseagreen", {32, 178, 170}},
    {"lightskyblue", {135, 206, 250}},
    {"lightslategray", {119, 136, 153}},
    {"lightslategrey", {119, 136, 153}},
    {"lightsteelblue", {176, 196, 222}},
    {"lightyellow", {255, 255, 224}},
    {"lime", {0, 255, 0}},
    {"limegreen", {50, 205, 50}},
    {"linen", {250, 240, 230}},
    {"magenta", {255, 0, 255}},
    {"maroon", {128, 0, 0}},
    {"mediumaquamarine", {102, 205, 170}},
    {"mediumblue", {0, 0, 205}},
    {"mediumorchid", {186, 85, 211}},
    {"mediumpurple", {147, 112, 219}},
    {"mediumseagreen", {60, 179, 113}},
    {"mediumslateblue", {123, 104, 238}},
    {"mediumspringgreen", {0, 250, 154}},
    {"mediumturquoise", {72, 209, 204}},
    {"mediumvioletred", {199, 21, 133}},
    {"midnightblue", {25, 25, 112}},
    {"mintcream", {245, 255, 250}},
    {"mistyrose", {255, 228, 225}},
    {"moccasin", {255, 228, 181}},
    {"navajowhite", {255, 222, 173}},
    {"navy", {0, 0, 128}},
    {"oldlace", {253, 245, 230}},
    {"olive", {128, 128, 0}},
    {"olivedrab", {107, 142, 35}},
    {"orange", {255, 165, 0}},
    {"orangered", {255, 69, 0}},
    {"orchid", {218, 112, 214}},
    {"palegoldenrod", {238, 232, 170}},
    {"palegreen", {152, 251, 152}},
    {"paleturquoise", {175, 238, 238}},
    {"palevioletred", {219, 112, 147}},
    {"papayawhip", {255, 239, 213}},
    {"peachpuff", {255, 218, 185}},
    {"peru", {205, 133, 63}},
    {"pink", {255, 192, 203}},
    {"plum", {221, 160, 221}},
    {"powderblue", {176, 224, 230}},
    {"purple", {128, 0, 128}},
    {"rebeccapurple", {102, 51, 153}},
    {"red", {255, 0, 0}},
    {"rosybrown", {188, 143, 143}},
    {"royalblue", {65, 105, 225}},
    {"saddlebrown", {139, 69, 19}},
    {"salmon", {250, 128, 114}},
    {"sandybrown", {244, 164, 96}},
    {"seagreen", {46, 139, 87}},
    {"seashell", {255, 245, 238}},
    {"sienna", {160, 82, 45}},
    {"silver", {192, 192, 192}},
    {"skyblue", {135, 206, 235}},
    {"slateblue", {106, 90, 205}},
    {"slategray", {112, 128, 144}},
    {"slategrey", {112, 128, 144}},
    {"snow", {255, 250, 250}},
    {"springgreen", {0, 255, 127}},
    {"steelblue", {70, 130, 180}},
    {"tan", {210, 180, 140}},
    {"teal", {0, 128, 128}},
    {"thistle", {216, 191, 216}},
    {"tomato", {255, 99, 71}},
    {"turquoise", {64, 224, 208}},
    {"violet", {238, 130, 238}},
    {"wheat", {245, 222, 179}},
    {"white", {255, 255, 255}},
    {"whitesmoke", {245, 245, 245}},
    {"yellow", {255, 255, 0}},
    {"yellowgreen", {154, 205, 50}},
};
INSTANTIATE_TEST_SUITE_P(Css4, NamedColours, testing::ValuesIn(kNamedColours),
                         [](const auto &info) { return std::string(info.param.name); });

struct NearCase {
  Triple rgb;
  std::string_view name;
};

void PrintTo(const NearCase &c, std::ostream *os) { *os << CssHex(c.rgb); }

class NearestName : public testing::TestWithParam<NearCase> {};

TEST_P(NearestName, IsTheClosestInOklabAndNotExact) {
  const NearCase &c = GetParam();
  const NamedColourMatch match = NearestNamedColour(c.rgb);
  EXPECT_EQ(match.name, c.name);
  EXPECT_FALSE(match.exact);
}

// A step or a few from a named colour, and far nearer it than any other; where the colour has
// two names, the preferred one.
const NearCase kNear[] = {
    {{255, 136, 0}, "darkorange"}, {{1, 0, 0}, "black"},
    {{255, 255, 254}, "white"},    {{102, 51, 152}, "rebeccapurple"},
    {{0, 254, 255}, "aqua"},       {{254, 0, 255}, "fuchsia"},
    {{127, 127, 127}, "gray"},     {{48, 79, 79}, "darkslategray"},
};
INSTANTIATE_TEST_SUITE_P(Vectors, NearestName, testing::ValuesIn(kNear),
                         [](const auto &info) { return NameOf(CssHex(info.param.rgb)); });

} // namespace
} // namespace pigmora
