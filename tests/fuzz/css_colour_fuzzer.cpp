// Feeds arbitrary bytes to ReadCssColour. A colour it accepts must lie within 0..255 and come
// back from each of the four forms; text with any byte past ASCII is never a colour; and
// neither white space around the text nor the case of its letters changes the answer. Any
// breach traps.
#include "colour/css_colour.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using pigmora::Triple;

bool InRange(const Triple &c) {
  return std::all_of(c.begin(), c.end(), [](std::int32_t v) { return v >= 0 && v <= 255; });
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::optional<Triple> got = pigmora::ReadCssColour(text);
  if (got && (!InRange(*got) || !IsAscii(text)))
    __builtin_trap();
  if (got) {
    for (const auto write :
         {pigmora::CssHex, pigmora::CssRgb, pigmora::CssHsl, pigmora::CssOklch})
      if (pigmora::ReadCssColour(write(*got)) != got)
        __builtin_trap();
  }

  std::string upper(text);
  for (char &c : upper)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  if (pigmora::ReadCssColour(upper) != got)
    __builtin_trap();
  if (pigmora::ReadCssColour(" \t" + std::string(text) + "\n\f") != got)
    __builtin_trap();
  return 0;
}
