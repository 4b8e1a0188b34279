/*
 * Checks ParseInteger from two tables, one of inputs with their values and one of inputs that must
 * give no value, and then with a sweep over the 32-bit range that writes each number in its
 * decimal and hexadecimal forms. Both tables feed parameterized tests whose names NameOf derives
 * from the input, while PrintQuoted shows the raw bytes when a case fails. Inputs within a table
 * must therefore yield distinct names, as GoogleTest refuses duplicates. The sweep builds its own
 * expected values, so it does not depend on the tables.
 */
#include "parser/parse_integer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace pigmora {
namespace {

using namespace std::string_view_literals;

// A test name built from the input itself: letters and digits stay, everything else is
// spelled out, so "-$FF" runs as "minus_dollar_FF".
std::string NameOf(std::string_view input) {
  // GoogleTest needs a non-empty name, and the name.back() after the loop needs at least one
  // character.
  if (input.empty())
    return "empty";
  std::string name;
  // Puts one underscore on each side of a word without doubling it: "1.5" becomes "1_dot_5", and
  // in "-$FF" the two words share the one between them. An underscore left at the end is removed
  // after the loop.
  auto word = [&name](std::string_view w) {
    if (!name.empty() && name.back() != '_')
      name += '_';
    name += w;
    name += '_';
  };
  for (char c : input) {
    // A plain char may be negative, which std::isalnum does not accept. Bytes from 0x80 up are
    // spelled in hexadecimal, so a full-width digit gives only ASCII in the name.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && std::isalnum(byte)) {
      name += c;
      continue;
    }
    switch (c) {
    case ' ':
      word("blank");
      break;
    case '\t':
      word("tab");
      break;
    case '\n':
      word("newline");
      break;
    case '\0':
      word("nul");
      break;
    case '+':
      word("plus");
      break;
    case '-':
      word("minus");
      break;
    case '$':
      word("dollar");
      break;
    case '.':
      word("dot");
      break;
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "byte%02X", byte);
      word(hex);
    }
    }
  }
  if (name.back() == '_')
    name.pop_back();
  return name;
}

// Shows the input quoted with its unprintable bytes escaped, so a failure says what was fed.
void PrintQuoted(std::string_view input, std::ostream *os) {
  *os << '"';
  for (char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      *os << c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      *os << hex;
    }
  }
  *os << '"';
}

struct Accepted {
  std::string_view input;
  std::int32_t value;
};

// GoogleTest finds this overload through the argument's namespace and uses it in place of a dump
// of the struct's bytes.
void PrintTo(const Accepted &c, std::ostream *os) { PrintQuoted(c.input, os); }

// Leading zeros do not count towards overflow: "$00000000FF" has ten digits and is still 255. The
// lowest value is accepted although its magnitude, 2147483648, does not fit a positive 32-bit
// integer.
const Accepted kAccepted[] = {
    {"0", 0},
    {"359", 359},
    {"007", 7},
    {"012", 12}, // decimal, never octal
    {"+5", 5},
    {"-5", -5},
    {"-0", 0},
    {"+0", 0},
    {"  42", 42},
    {" -7", -7},
    {"$FF", 255},
    {"$ff", 255},
    {"$fF", 255},
    {"xA", 10},
    {"X10", 16},
    {"0x1f", 31},
    {"0X1F", 31},
    {"0x0", 0},
    {"  $FF", 255},
    {"$00000000FF", 255},
    {"00000000002147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"2147483647", 2147483647},
    {"$7FFFFFFF", 2147483647},
    {"x7fffffff", 2147483647},
    {"0x0000000000000007FFFFFFF", 2147483647},
    {"$ABCDEF", 0xABCDEF},
    {"1234567890", 1234567890},
};

class ParseIntegerAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ParseIntegerAccepts, GivesTheValue) {
  const Accepted &c = GetParam();
  EXPECT_EQ(ParseInteger(c.input), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseIntegerAccepts, testing::ValuesIn(kAccepted),
                         [](const auto &info) { return NameOf(info.param.input); });

struct Rejected {
  std::string_view input;
};

void PrintTo(const Rejected &c, std::ostream *os) { PrintQuoted(c.input, os); }

// A sign goes with decimal only, so "-$FF" fails while "-5" passes. "$80000000" is 2147483648, one
// past the maximum. The sv suffix keeps embedded nul bytes, at which a plain literal would be cut
// short; "1\0002"sv is three bytes, since an octal escape takes at most three digits.
const Rejected kRejected[] = {
    {""},
    {" "},
    {"   "},
    {"-"},
    {"+"},
    {"$"},
    {"x"},
    {"X"},
    {"0x"},
    {"0X"},
    {"FF"},
    {"12 "},
    {"1 2"},
    {"- 5"},
    {"$ FF"},
    {"--5"},
    {"+-5"},
    {"-$FF"},
    {"+0x1"},
    {"-0x1"},
    {"$-1"},
    {"$$1"},
    {"00x1"},
    {"0x0x1"},
    {"$G"},
    {"0xG"},
    {"2147483648"},
    {"-2147483649"},
    {"4294967296"}, // wraps to 0 in 32 bits
    {"99999999999999999999"},
    {"$80000000"},
    {"$FFFFFFFF"},  // -1 if read as unsigned and cast
    {"x100000000"}, // wraps to 0 in 32 bits
    {"$123456789ABCDEF01"},
    {"\t5"},
    {"5\t"},
    {"\n5"},
    {"\0"sv},
    {"1\0"sv},
    {"1\0002"sv},
    {"\u00A05"}, // no-break space, then 5
    {"５"},      // full-width digit five
    {"٣"},       // Arabic-Indic digit three
    {"1.5"},
    {"1e3"},
    {"0b1"},
    {"1_000"},
    {"1,000"},
};

class ParseIntegerRejects : public testing::TestWithParam<Rejected> {};

TEST_P(ParseIntegerRejects, GivesNothing) {
  const std::string_view input = GetParam().input;
  // Compared with nullopt rather than 0, since "0" is itself a valid input.
  EXPECT_EQ(ParseInteger(input), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseIntegerRejects, testing::ValuesIn(kRejected),
                         [](const auto &info) { return NameOf(info.param.input); });

// Values spread over the whole range, each written the ways a user may type it.
TEST(ParseInteger, ReadsBackEveryWayOfWritingAValue) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Counted in 64 bits because the last step goes past the 32-bit maximum. The step is 3 short of
  // 2^22, so the low digits change from one value to the next.
  for (std::int64_t v = kMin; v <= kMax; v += 4'194'301) {
    // The second value mirrors the first from the top of the range: the first round tests both the
    // minimum and the maximum.
    for (std::int64_t value : {v, kMax - (v - kMin)}) {
      const auto expected = static_cast<std::int32_t>(value);
      const std::string decimal = std::to_string(value);
      EXPECT_EQ(ParseInteger(decimal), expected) << decimal;
      // Negative values have no form with a plus sign or a hexadecimal prefix, so only their
      // decimal text is checked.
      if (value < 0)
        continue;
      EXPECT_EQ(ParseInteger("+" + decimal), expected) << decimal;
      char hex[16];
      // std::to_chars writes no terminating nul, so the view's end comes from the returned
      // pointer.
      const std::string_view digits(hex, std::to_chars(hex, hex + sizeof hex, value, 16).ptr);
      for (const char *prefix : {"$", "x", "X", "0x", "0X"}) {
        std::string text = std::string(prefix).append(digits);
        EXPECT_EQ(ParseInteger(text), expected) << text;
        // to_chars gives lower-case digits. Upper-casing the whole text changes the prefix too, so
        // "0x1f" is read again as "0X1F".
        for (char &c : text)
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ParseInteger(text), expected) << text;
      }
    }
  }
}

} // namespace
} // namespace pigmora
