#include "parser/parse_integer.h"

namespace pigmora {
namespace {

constexpr std::int64_t kInt32Max = 2147483647;

// -1 for anything that is not a digit of the base, non-ASCII bytes included.
int DigitValue(char c, int base) {
  int v = 99;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

// The magnitude of a run of one or more digits, or nothing once it passes limit. Checking
// after every digit keeps the 64-bit accumulator far from overflowing however long the run.
std::optional<std::int64_t> Magnitude(std::string_view digits, int base, std::int64_t limit) {
  if (digits.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    const int d = DigitValue(c, base);
    if (d < 0)
      return std::nullopt;
    value = value * base + d;
    if (value > limit)
      return std::nullopt;
  }
  return value;
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(first);

  // "0x" must be tried before decimal, or its '0' would be read as a decimal digit.
  std::size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X"))
    prefix = 2;
  else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
    prefix = 1;
  if (prefix != 0) {
    const auto value = Magnitude(text.substr(prefix), 16, kInt32Max);
    if (!value)
      return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }

  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+'))
    text.remove_prefix(1);
  // The negative side reaches one further than the positive one.
  const auto value = Magnitude(text, 10, negative ? kInt32Max + 1 : kInt32Max);
  if (!value)
    return std::nullopt;
  return static_cast<std::int32_t>(negative ? -*value : *value);
}

} // namespace pigmora
