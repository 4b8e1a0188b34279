// ReadCssColour: CSS colour text as a page may write it, in one pass over at most a bounded
// number of characters. Function arguments are cut into CSS tokens (numbers, percentages,
// dimensions, identifiers, commas and slashes) into a fixed array, then matched against the
// function's grammar; nothing recurses and nothing backtracks.
#include "colour/css_colour.h"

#include "colour/colour_spaces.h"
#include "colour/named_colours.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace pigmora {
namespace {

// No colour CSS lets a page write comes near this length; anything longer is refused before
// it is looked at, so a read never costs more than trimming plus this much.
constexpr std::size_t kLongestText = 1024;
// The most any grammar takes: three values, three commas and alpha in the legacy syntax
// (color()'s space, three values, a slash and alpha come to one fewer).
constexpr std::size_t kMostTokens = 7;
// A component past this size changes no colour (it maps to white, black or the edge of the
// gamut all the same) and keeps every conversion finite.
constexpr double kComponentLimit = 1e6;
constexpr double kChannelMax = 255.0;
constexpr double kFullTurn = 360.0;

// ---- White space

constexpr bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Megabytes of white space are skipped a block at a time. The test has no branches and only
// byte arithmetic (white space is 0x20, or 0x09 to 0x0d but 0x0b), so that compilers turn it
// into a few vector compares per block.
constexpr std::size_t kBlock = 64;

bool BlockIsWhiteSpace(const char *p) {
  unsigned char other = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    const auto control = static_cast<unsigned char>(c - '\t');
    other |= static_cast<unsigned char>(!((c == ' ') | ((control < 5) & (c != '\v'))));
  }
  return other == 0;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  if (text.empty())
    return text;
  const char *begin = text.data();
  const char *end = begin + text.size();
  while (static_cast<std::size_t>(end - begin) >= kBlock && BlockIsWhiteSpace(begin))
    begin += kBlock;
  while (begin < end && IsWhiteSpace(*begin))
    ++begin;
  while (static_cast<std::size_t>(end - begin) >= kBlock && BlockIsWhiteSpace(end - kBlock))
    end -= kBlock;
  while (end > begin && IsWhiteSpace(end[-1]))
    --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

// ---- Characters (ASCII only: any other byte has been refused before)

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether text equals lower, an ASCII lower-case word, in any case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(),
                    [](char a, char b) { return ToLower(a) == b; });
}

// A word of CSS and what it stands for.
template <typename T> struct Keyword {
  std::string_view name; // ASCII lower case
  T value;
};

// The entry of the table whose name the text is, in any case; null for none.
template <typename T, std::size_t N>
const Keyword<T> *KeywordNamed(const std::array<Keyword<T>, N> &table, std::string_view text) {
  for (const Keyword<T> &keyword : table)
    if (EqualsIgnoringCase(text, keyword.name))
      return &keyword;
  return nullptr;
}

int HexValue(char c) {
  if (IsDigit(c))
    return c - '0';
  const char lower = ToLower(c);
  if (lower >= 'a' && lower <= 'f')
    return lower - 'a' + 10;
  return -1;
}

// ---- Hex colours

std::optional<Triple> ReadHex(std::string_view digits) {
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8)
    return std::nullopt;
  std::array<int, 8> v{};
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = HexValue(digits[i]);
    if (v[i] < 0)
      return std::nullopt;
  }
  // The fourth or last pair is alpha, read and dropped.
  if (n <= 4)
    return Triple{v[0] * 17, v[1] * 17, v[2] * 17};
  return Triple{v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
}

// ---- Tokens

enum class TokenKind { kNumber, kPercentage, kDimension, kIdent, kComma, kSlash };

struct Token {
  TokenKind kind = TokenKind::kComma;
  double value = 0.0;    // numbers, percentages (as written: 50% is 50) and dimensions
  std::string_view text; // a dimension's unit, an identifier's name
};

struct Tokens {
  std::array<Token, kMostTokens> items{};
  std::size_t size = 0;
};

// CSS's "starts a number" and "starts an ident sequence", for ASCII without escapes.
bool StartsNumber(std::string_view s, std::size_t i) {
  const auto at = [s](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
  char c = at(i);
  if (c == '+' || c == '-')
    c = at(++i);
  return IsDigit(c) || (c == '.' && IsDigit(at(i + 1)));
}

bool StartsIdent(std::string_view s, std::size_t i) {
  const auto at = [s](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
  char c = at(i);
  if (c == '-')
    c = at(i + 1);
  return IsLetter(c) || c == '_' || (c == '-' && at(i) == '-');
}

std::size_t IdentEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && (IsLetter(s[i]) || IsDigit(s[i]) || s[i] == '_' || s[i] == '-'))
    ++i;
  return i;
}

std::size_t DigitsEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i]))
    ++i;
  return i;
}

// Where the number starting at i ends: sign, digits, a point only when a digit follows it,
// and an exponent only when a digit (after an optional sign) follows the 'e'.
std::size_t NumberEnd(std::string_view s, std::size_t i) {
  if (s[i] == '+' || s[i] == '-')
    ++i;
  i = DigitsEnd(s, i);
  if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1]))
    i = DigitsEnd(s, i + 1);
  if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t k = i + 1;
    if (s[k] == '+' || s[k] == '-')
      ++k;
    if (k < s.size() && IsDigit(s[k]))
      i = DigitsEnd(s, k);
  }
  return i;
}

// A number that a double cannot hold is either past the largest double or below the smallest:
// which one follows from the power of ten of its first significant digit.
double BeyondRange(std::string_view number) {
  const bool negative = number.front() == '-';
  if (number.front() == '-' || number.front() == '+')
    number.remove_prefix(1);
  std::int64_t power = 0;
  std::size_t i = 0;
  while (i < number.size() && number[i] == '0')
    ++i;
  const std::size_t integerDigits = DigitsEnd(number, i) - i;
  if (integerDigits > 0) {
    power = static_cast<std::int64_t>(integerDigits) - 1;
  } else if (i < number.size() && number[i] == '.') {
    const std::size_t first = i + 1;
    std::size_t k = first;
    while (k < number.size() && number[k] == '0')
      ++k;
    power = -static_cast<std::int64_t>(k - first) - 1;
  }
  const std::size_t e = number.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::size_t k = e + 1;
    const bool negativeExponent = number[k] == '-';
    if (number[k] == '-' || number[k] == '+')
      ++k;
    // Saturates long before it could overflow: the text is at most kLongestText long.
    constexpr std::int64_t kSaturated = 1'000'000'000;
    std::int64_t exponent = 0;
    for (; k < number.size(); ++k)
      exponent = std::min(kSaturated, exponent * 10 + (number[k] - '0'));
    power += negativeExponent ? -exponent : exponent;
  }
  const double magnitude = power > 0 ? std::numeric_limits<double>::max() : 0.0;
  return negative ? -magnitude : magnitude;
}

// Whole numbers below 2^53 and powers of ten up to 10^22 are exact doubles, so their quotient
// is correctly rounded: the same double from_chars gives, for a fraction of its cost.
constexpr int kMostExactDigits = 15;
constexpr std::array<double, kMostExactDigits + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::optional<double> ShortDecimalValue(std::string_view number) {
  const bool negative = number.front() == '-';
  std::size_t i = number.front() == '-' || number.front() == '+' ? 1 : 0;
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  bool fraction = false;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      fraction = true;
      continue;
    }
    if (!IsDigit(c) || ++digits > kMostExactDigits)
      return std::nullopt; // an exponent, or too many digits
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    decimals += fraction ? 1 : 0;
  }
  const double value =
      static_cast<double>(whole) / kPowersOfTen[static_cast<std::size_t>(decimals)];
  return negative ? -value : value;
}

double NumberValue(std::string_view number) {
  if (const std::optional<double> value = ShortDecimalValue(number))
    return *value;
  // from_chars reads a leading '-' but not a '+'.
  const std::string_view digits = number.front() == '+' ? number.substr(1) : number;
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    return BeyondRange(number);
  return value;
}

std::optional<Tokens> Tokenize(std::string_view s) {
  Tokens tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsWhiteSpace(c)) {
      ++i;
      continue;
    }
    if (tokens.size == kMostTokens)
      return std::nullopt;
    Token &t = tokens.items[tokens.size++];
    if (c == ',' || c == '/') {
      t.kind = c == ',' ? TokenKind::kComma : TokenKind::kSlash;
      ++i;
    } else if (StartsNumber(s, i)) {
      const std::size_t end = NumberEnd(s, i);
      t.value = NumberValue(s.substr(i, end - i));
      i = end;
      if (i < s.size() && s[i] == '%') {
        t.kind = TokenKind::kPercentage;
        ++i;
      } else if (StartsIdent(s, i)) {
        const std::size_t unitEnd = IdentEnd(s, i);
        t.kind = TokenKind::kDimension;
        t.text = s.substr(i, unitEnd - i);
        i = unitEnd;
      } else {
        t.kind = TokenKind::kNumber;
      }
    } else if (StartsIdent(s, i)) {
      const std::size_t end = IdentEnd(s, i);
      t.kind = TokenKind::kIdent;
      t.text = s.substr(i, end - i);
      i = end;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// ---- Components

// What may stand at one place of a function's arguments.
constexpr unsigned kNumber = 1;
constexpr unsigned kPercentage = 2;
constexpr unsigned kAngle = 4;
constexpr unsigned kNone = 8;
constexpr unsigned kNumeric = kNumber | kPercentage;

// Each angle unit with its count to a turn.
constexpr std::array<Keyword<double>, 4> kAngleUnits = {{
    {"deg", 360.0},
    {"grad", 400.0},
    {"rad", 2.0 * std::numbers::pi},
    {"turn", 1.0},
}};

unsigned KindOf(const Token &t) {
  switch (t.kind) {
  case TokenKind::kNumber:
    return kNumber;
  case TokenKind::kPercentage:
    return kPercentage;
  case TokenKind::kDimension:
    return KeywordNamed(kAngleUnits, t.text) != nullptr ? kAngle : 0U;
  case TokenKind::kIdent:
    return EqualsIgnoringCase(t.text, "none") ? kNone : 0U;
  default:
    return 0;
  }
}

// A number, or a percentage of reference (100% is reference); none is 0.
double Component(const Token &t, double reference) {
  double v = 0.0;
  if (t.kind == TokenKind::kNumber)
    v = t.value;
  else if (t.kind == TokenKind::kPercentage)
    v = reference == 100.0 ? t.value : t.value / 100.0 * reference;
  return std::clamp(v, -kComponentLimit, kComponentLimit);
}

// A hue in degrees in [0, 360); none is 0. Whole turns go first, in the unit as written, so
// that even the largest number stays finite.
double Hue(const Token &t) {
  if (t.kind == TokenKind::kIdent)
    return 0.0;
  const Keyword<double> *unit =
      t.kind == TokenKind::kDimension ? KeywordNamed(kAngleUnits, t.text) : nullptr;
  double degrees = unit == nullptr || unit->value == kFullTurn
                       ? std::fmod(t.value, kFullTurn)
                       : std::fmod(t.value, unit->value) * (kFullTurn / unit->value);
  if (degrees < 0.0)
    degrees += kFullTurn;
  return degrees < kFullTurn ? degrees : 0.0;
}

// An rgb() channel: numbers 0..255, percentages of 255, both clamped there.
std::int32_t RgbChannel(const Token &t) {
  double v = 0.0;
  if (t.kind == TokenKind::kNumber)
    v = std::clamp(t.value, 0.0, kChannelMax);
  else if (t.kind == TokenKind::kPercentage)
    v = std::clamp(t.value, 0.0, 100.0) * kChannelMax / 100.0;
  return static_cast<std::int32_t>(std::round(v));
}

Triple MapSrgb(const Vec3 &srgb) {
  return GamutMapToSrgb8(srgb, LinearSrgbToOklab({SrgbToLinear(srgb[0]), SrgbToLinear(srgb[1]),
                                                  SrgbToLinear(srgb[2])}));
}

Triple MapLinearSrgb(const Vec3 &linear) {
  return GamutMapToSrgb8(
      {LinearToSrgb(linear[0]), LinearToSrgb(linear[1]), LinearToSrgb(linear[2])},
      LinearSrgbToOklab(linear));
}

Triple MapOklab(const Vec3 &oklab) {
  const Vec3 linear = OklabToLinearSrgb(oklab);
  return GamutMapToSrgb8(
      {LinearToSrgb(linear[0]), LinearToSrgb(linear[1]), LinearToSrgb(linear[2])}, oklab);
}

Vec3 FromPolar(double lightness, double chroma, double hueDegrees) {
  const double radians = hueDegrees * (std::numbers::pi / 180.0);
  return {lightness, chroma * std::cos(radians), chroma * std::sin(radians)};
}

// ---- Functions

enum class Function { kRgb, kHsl, kHwb, kLab, kLch, kOklab, kOklch, kColor };

constexpr std::array<Keyword<Function>, 10> kFunctions = {{
    {"rgb", Function::kRgb},
    {"rgba", Function::kRgb},
    {"hsl", Function::kHsl},
    {"hsla", Function::kHsl},
    {"hwb", Function::kHwb},
    {"lab", Function::kLab},
    {"lch", Function::kLch},
    {"oklab", Function::kOklab},
    {"oklch", Function::kOklch},
    {"color", Function::kColor},
}};

enum class RgbSpace { kSrgb, kSrgbLinear, kDisplayP3 };

constexpr std::array<Keyword<RgbSpace>, 3> kRgbSpaces = {{
    {"srgb", RgbSpace::kSrgb},
    {"srgb-linear", RgbSpace::kSrgbLinear},
    {"display-p3", RgbSpace::kDisplayP3},
}};

using Grammar = std::array<unsigned, 3>;

// What each of the three values may be. Only rgb() and hsl() have a legacy comma syntax: there
// none is refused, hsl's saturation and lightness must be percentages, and rgb's channels must
// be all numbers or all percentages (checked apart).
Grammar GrammarOf(Function function, bool legacy) {
  switch (function) {
  case Function::kRgb:
    return legacy ? Grammar{kNumeric, kNumeric, kNumeric}
                  : Grammar{kNumeric | kNone, kNumeric | kNone, kNumeric | kNone};
  case Function::kHsl:
  case Function::kHwb:
    return legacy ? Grammar{kNumber | kAngle, kPercentage, kPercentage}
                  : Grammar{kNumber | kAngle | kNone, kNumeric | kNone, kNumeric | kNone};
  case Function::kLch:
  case Function::kOklch:
    return {kNumeric | kNone, kNumeric | kNone, kNumber | kAngle | kNone};
  default:
    return {kNumeric | kNone, kNumeric | kNone, kNumeric | kNone};
  }
}

Triple Convert(Function function, RgbSpace space, const std::array<Token, 3> &v) {
  switch (function) {
  case Function::kRgb:
    return {RgbChannel(v[0]), RgbChannel(v[1]), RgbChannel(v[2])};
  case Function::kHsl:
    return HslToSrgb8(Hue(v[0]), Component(v[1], 100.0), Component(v[2], 100.0));
  case Function::kHwb:
    return SrgbToSrgb8(HwbToSrgb(Hue(v[0]), Component(v[1], 100.0), Component(v[2], 100.0)));
  case Function::kLab:
    return MapLinearSrgb(CieLabToLinearSrgb({std::clamp(Component(v[0], 100.0), 0.0, 100.0),
                                             Component(v[1], 125.0), Component(v[2], 125.0)}));
  case Function::kLch: {
    const Vec3 lab = FromPolar(std::clamp(Component(v[0], 100.0), 0.0, 100.0),
                               std::max(Component(v[1], 150.0), 0.0), Hue(v[2]));
    return MapLinearSrgb(CieLabToLinearSrgb(lab));
  }
  case Function::kOklab:
    return MapOklab({std::clamp(Component(v[0], 1.0), 0.0, 1.0), Component(v[1], 0.4),
                     Component(v[2], 0.4)});
  case Function::kOklch:
    return OklchToSrgb8(Component(v[0], 1.0), Component(v[1], 0.4), Hue(v[2]));
  case Function::kColor:
    break;
  }
  const Vec3 c = {Component(v[0], 1.0), Component(v[1], 1.0), Component(v[2], 1.0)};
  switch (space) {
  case RgbSpace::kSrgb:
    return MapSrgb(c);
  case RgbSpace::kSrgbLinear:
    return MapLinearSrgb(c);
  case RgbSpace::kDisplayP3:
    break;
  }
  return MapLinearSrgb(
      LinearP3ToLinearSrgb({SrgbToLinear(c[0]), SrgbToLinear(c[1]), SrgbToLinear(c[2])}));
}

std::optional<Triple> ReadFunction(Function function, std::string_view arguments) {
  const std::optional<Tokens> tokens = Tokenize(arguments);
  if (!tokens)
    return std::nullopt;
  std::span<const Token> list(tokens->items.data(), tokens->size);

  RgbSpace space = RgbSpace::kSrgb;
  if (function == Function::kColor) {
    if (list.empty() || list[0].kind != TokenKind::kIdent)
      return std::nullopt;
    const Keyword<RgbSpace> *named = KeywordNamed(kRgbSpaces, list[0].text);
    if (!named)
      return std::nullopt;
    space = named->value;
    list = list.subspan(1);
  }

  const bool legacy = std::any_of(list.begin(), list.end(),
                                  [](const Token &t) { return t.kind == TokenKind::kComma; });
  std::array<Token, 3> values;
  const Token *alpha = nullptr;
  if (legacy) {
    if (function != Function::kRgb && function != Function::kHsl)
      return std::nullopt;
    if (list.size() != 5 && list.size() != 7)
      return std::nullopt;
    for (std::size_t i = 1; i < list.size(); i += 2)
      if (list[i].kind != TokenKind::kComma)
        return std::nullopt;
    values = {list[0], list[2], list[4]};
    if (list.size() == 7)
      alpha = &list[6];
  } else {
    if (list.size() != 3 && list.size() != 5)
      return std::nullopt;
    if (list.size() == 5) {
      if (list[3].kind != TokenKind::kSlash)
        return std::nullopt;
      alpha = &list[4];
    }
    values = {list[0], list[1], list[2]};
  }

  const Grammar grammar = GrammarOf(function, legacy);
  for (std::size_t i = 0; i < values.size(); ++i)
    if ((KindOf(values[i]) & grammar[i]) == 0)
      return std::nullopt;
  if (alpha != nullptr && (KindOf(*alpha) & (legacy ? kNumeric : kNumeric | kNone)) == 0)
    return std::nullopt;
  if (legacy && function == Function::kRgb &&
      !(KindOf(values[0]) == KindOf(values[1]) && KindOf(values[1]) == KindOf(values[2])))
    return std::nullopt;
  return Convert(function, space, values);
}

} // namespace

std::optional<Triple> ReadCssColour(std::string_view text) {
  text = TrimWhiteSpace(text);
  if (!text.empty() && text.back() == ';')
    text = TrimWhiteSpace(text.substr(0, text.size() - 1));
  if (text.empty() || text.size() > kLongestText)
    return std::nullopt;
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return std::nullopt;

  if (text.front() == '#')
    return ReadHex(text.substr(1));
  // Bare hex digits are a paste's convenience; no colour name is spelt with only a to f.
  if (const std::optional<Triple> hex = ReadHex(text))
    return hex;

  const std::size_t open = text.find('(');
  if (open == std::string_view::npos)
    return NamedColourValue(text);
  // A style sheet's end would close a function left open; pasted text without its ')' is
  // more likely a colour cut short, so it is refused.
  if (text.back() != ')')
    return std::nullopt;
  const std::string_view name = text.substr(0, open);
  const Keyword<Function> *function = KeywordNamed(kFunctions, name);
  if (!function)
    return std::nullopt;
  return ReadFunction(function->value, text.substr(open + 1, text.size() - open - 2));
}

} // namespace pigmora
