// A colour as CSS text, and CSS text back to a colour.
//
// Every form below, given to ReadCssColour, gives back exactly the colour it was made from,
// for all 16,777,216 colours. Numbers carry no more decimals than that needs: whole numbers
// none, no trailing zeros, never "-0". Hues lie in [0, 360); a grey has hue 0 and no chroma.
#pragma once

#include "colour/colour_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace pigmora {

// RGB 0..255 each (others limited to it) -> "#rrggbb" in lower case.
std::string CssHex(const Triple &rgb);
// RGB 0..255 each (others limited to it) -> "rgb(R G B)".
std::string CssRgb(const Triple &rgb);
// RGB 0..255 each (others limited to it) -> "hsl(H S% L%)" with the fewest decimals, the same
// count for all three numbers, that read back to rgb; a grey is "hsl(0 0% L%)".
std::string CssHsl(const Triple &rgb);
// RGB 0..255 each (others limited to it) -> "oklch(L% C H)": L to 2 decimals, C to 4, H in
// degrees to 2, one more of each at a time where rgb needs it to read back; a grey is
// "oklch(L% 0 0)".
std::string CssOklch(const Triple &rgb);

struct NamedColourMatch {
  std::string_view name; // lower case, lives as long as the program
  bool exact;            // the name's colour is rgb itself
};
// RGB 0..255 each (others limited to it) -> the CSS named colour equal to rgb, exact; or else
// the nearest by Euclidean distance in Oklab, not exact. Of two names for one colour it gives
// gray rather than grey (in every pair), aqua rather than cyan and fuchsia rather than
// magenta; of equally near names, the first in alphabetical order.
NamedColourMatch NearestNamedColour(const Triple &rgb);

// Any text -> RGB 0..255 each of the colour it writes in CSS Color 4, or nullopt. Accepted, in
// any ASCII case, with CSS white space around and one optional trailing ';': hex with 3, 4, 6
// or 8 digits with or without '#'; rgb()/rgba(), hsl()/hsla() (legacy comma and modern
// syntax); hwb(), lab(), lch(), oklab(), oklch(); color() in srgb, srgb-linear and display-p3;
// the 148 named colours. Alpha is read and dropped. Values CSS clamps are clamped; colours
// outside sRGB are gamut mapped as CSS Color 4 maps them, except that the sRGB syntaxes (hex,
// rgb, hsl, hwb) clip each channel. Texts over 1024 bytes after trimming are refused at once.
std::optional<Triple> ReadCssColour(std::string_view text);

} // namespace pigmora
