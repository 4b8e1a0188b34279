// Feeds arbitrary bytes to ParseInteger and compares each answer with a second reading of
// the grammar built another way: a table of states over character classes, with the range
// settled by comparing digit strings instead of by arithmetic. Any disagreement traps.
#include "parser/parse_integer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

enum Class { kBlank, kSign, kDollar, kX, kZero, kDigit, kHexLetter, kOther, kClassCount };
enum State { kLead, kSigned, kPrefix, kZeroSeen, kDec, kHex, kFail, kStateCount };

Class ClassOf(char c) {
  switch (c) {
  case ' ':
    return kBlank;
  case '+':
  case '-':
    return kSign;
  case '$':
    return kDollar;
  case 'x':
  case 'X':
    return kX;
  case '0':
    return kZero;
  default:
    break;
  }
  if (c >= '1' && c <= '9')
    return kDigit;
  if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
    return kHexLetter;
  return kOther;
}

// A lone '0' is its own state because it may be the whole number or the start of "0x".
// clang-format off
constexpr State kNext[kStateCount][kClassCount] = {
    //              blank   sign     dollar   x        zero       digit  hexletter other
    /* Lead */     {kLead,  kSigned, kPrefix, kPrefix, kZeroSeen, kDec,  kFail,    kFail},
    /* Signed */   {kFail,  kFail,   kFail,   kFail,   kDec,      kDec,  kFail,    kFail},
    /* Prefix */   {kFail,  kFail,   kFail,   kFail,   kHex,      kHex,  kHex,     kFail},
    /* ZeroSeen */ {kFail,  kFail,   kFail,   kPrefix, kDec,      kDec,  kFail,    kFail},
    /* Dec */      {kFail,  kFail,   kFail,   kFail,   kDec,      kDec,  kFail,    kFail},
    /* Hex */      {kFail,  kFail,   kFail,   kFail,   kHex,      kHex,  kHex,     kFail},
    /* Fail */     {kFail,  kFail,   kFail,   kFail,   kFail,     kFail, kFail,    kFail},
};
// clang-format on

// Whether the digit string, leading zeros already gone, is at most limit (same case).
bool AtMost(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size())
    return digits.size() < limit.size();
  return digits <= limit;
}

std::optional<std::int32_t> Reference(std::string_view text) {
  State state = kLead;
  for (char c : text)
    state = kNext[state][ClassOf(c)];
  if (state != kZeroSeen && state != kDec && state != kHex)
    return std::nullopt;

  // Once the shape is known, the digits are whatever follows the last non-digit.
  const bool hex = state == kHex;
  const std::size_t cut = text.find_last_of(hex ? " $xX" : " +-");
  std::string digits(text.substr(cut == std::string_view::npos ? 0 : cut + 1));
  const bool negative = !hex && text.find('-') != std::string_view::npos;
  std::transform(digits.begin(), digits.end(), digits.begin(),
                 [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c; });
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));

  const std::string_view limit = hex ? "7fffffff" : negative ? "2147483648" : "2147483647";
  if (!AtMost(digits, limit))
    return std::nullopt;
  long long magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::optional<std::int32_t> got = pigmora::ParseInteger(text);
  if (got != Reference(text))
    __builtin_trap();
  // Whatever was accepted must read back the same from its plain decimal spelling.
  if (got && pigmora::ParseInteger(std::to_string(*got)) != got)
    __builtin_trap();
  return 0;
}
