/*
 * Turns a CSS colour name into its RGB value, and an RGB value into an equal or nearest name, both
 * from one constant table. The name look-up folds case and then searches by halves, so the table's
 * order is checked while compiling. The opposite direction scans first for an equal colour, and
 * only when there is none compares distances in Oklab. Those distances use a second array, filled
 * once, whose indices match the table's, so an index found in one names the entry in the other.
 * Aliases can be read as names but are never given as an answer.
 */
#include "colour/named_colours.h"

#include "colour/colour_spaces.h"
#include "colour/css_colour.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pigmora {
namespace {

// Where two names share a colour, one of them is what the program says for it: gray over
// grey in all seven pairs, and the names of the sixteen basic colours, aqua and fuchsia, over
// cyan and magenta.
enum Preference : bool { kAlias = false, kPreferred = true };

// The name views a string literal, so it can be handed out in a NamedColourMatch without copying
// and stays valid while the program runs. Channels are bytes, and a constant such as 256 in the
// braces would not compile.
struct NamedColour {
  std::string_view name;
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  // Read only when going from a colour to a name. The look-up by name ignores it, so "grey" and
  // "gray" both give 128, 128, 128.
  Preference preference;
};

// CSS Color 4's list in alphabetical order, which a name's look-up relies on.
constexpr std::array<NamedColour, 148> kNamedColours = {{
    {"aliceblue", 240, 248, 255, kPreferred},
    {"antiquewhite", 250, 235, 215, kPreferred},
    {"aqua", 0, 255, 255, kPreferred},
    {"aquamarine", 127, 255, 212, kPreferred},
    {"azure", 240, 255, 255, kPreferred},
    {"beige", 245, 245, 220, kPreferred},
    {"bisque", 255, 228, 196, kPreferred},
    {"black", 0, 0, 0, kPreferred},
    {"blanchedalmond", 255, 235, 205, kPreferred},
    {"blue", 0, 0, 255, kPreferred},
    {"blueviolet", 138, 43, 226, kPreferred},
    {"brown", 165, 42, 42, kPreferred},
    {"burlywood", 222, 184, 135, kPreferred},
    {"cadetblue", 95, 158, 160, kPreferred},
    {"chartreuse", 127, 255, 0, kPreferred},
    {"chocolate", 210, 105, 30, kPreferred},
    {"coral", 255, 127, 80, kPreferred},
    {"cornflowerblue", 100, 149, 237, kPreferred},
    {"cornsilk", 255, 248, 220, kPreferred},
    {"crimson", 220, 20, 60, kPreferred},
    {"cyan", 0, 255, 255, kAlias},
    {"darkblue", 0, 0, 139, kPreferred},
    {"darkcyan", 0, 139, 139, kPreferred},
    {"darkgoldenrod", 184, 134, 11, kPreferred},
    {"darkgray", 169, 169, 169, kPreferred},
    {"darkgreen", 0, 100, 0, kPreferred},
    {"darkgrey", 169, 169, 169, kAlias},
    {"darkkhaki", 189, 183, 107, kPreferred},
    {"darkmagenta", 139, 0, 139, kPreferred},
    {"darkolivegreen", 85, 107, 47, kPreferred},
    {"darkorange", 255, 140, 0, kPreferred},
    {"darkorchid", 153, 50, 204, kPreferred},
    {"darkred", 139, 0, 0, kPreferred},
    {"darksalmon", 233, 150, 122, kPreferred},
    {"darkseagreen", 143, 188, 143, kPreferred},
    {"darkslateblue", 72, 61, 139, kPreferred},
    {"darkslategray", 47, 79, 79, kPreferred},
    {"darkslategrey", 47, 79, 79, kAlias},
    {"darkturquoise", 0, 206, 209, kPreferred},
    {"darkviolet", 148, 0, 211, kPreferred},
    {"deeppink", 255, 20, 147, kPreferred},
    {"deepskyblue", 0, 191, 255, kPreferred},
    {"dimgray", 105, 105, 105, kPreferred},
    {"dimgrey", 105, 105, 105, kAlias},
    {"dodgerblue", 30, 144, 255, kPreferred},
    {"firebrick", 178, 34, 34, kPreferred},
    {"floralwhite", 255, 250, 240, kPreferred},
    {"forestgreen", 34, 139, 34, kPreferred},
    {"fuchsia", 255, 0, 255, kPreferred},
    {"gainsboro", 220, 220, 220, kPreferred},
    {"ghostwhite", 248, 248, 255, kPreferred},
    {"gold", 255, 215, 0, kPreferred},
    {"goldenrod", 218, 165, 32, kPreferred},
    {"gray", 128, 128, 128, kPreferred},
    {"green", 0, 128, 0, kPreferred},
    {"greenyellow", 173, 255, 47, kPreferred},
    {"grey", 128, 128, 128, kAlias},
    {"honeydew", 240, 255, 240, kPreferred},
    {"hotpink", 255, 105, 180, kPreferred},
    {"indianred", 205, 92, 92, kPreferred},
    {"indigo", 75, 0, 130, kPreferred},
    {"ivory", 255, 255, 240, kPreferred},
    {"khaki", 240, 230, 140, kPreferred},
    {"lavender", 230, 230, 250, kPreferred},
    {"lavenderblush", 255, 240, 245, kPreferred},
    {"lawngreen", 124, 252, 0, kPreferred},
    {"lemonchiffon", 255, 250, 205, kPreferred},
    {"lightblue", 173, 216, 230, kPreferred},
    {"lightcoral", 240, 128, 128, kPreferred},
    {"lightcyan", 224, 255, 255, kPreferred},
    {"lightgoldenrodyellow", 250, 250, 210, kPreferred},
    {"lightgray", 211, 211, 211, kPreferred},
    {"lightgreen", 144, 238, 144, kPreferred},
    {"lightgrey", 211, 211, 211, kAlias},
    {"lightpink", 255, 182, 193, kPreferred},
    {"lightsalmon", 255, 160, 122, kPreferred},
    {"lightseagreen", 32, 178, 170, kPreferred},
    {"lightskyblue", 135, 206, 250, kPreferred},
    {"lightslategray", 119, 136, 153, kPreferred},
    {"lightslategrey", 119, 136, 153, kAlias},
    {"lightsteelblue", 176, 196, 222, kPreferred},
    {"lightyellow", 255, 255, 224, kPreferred},
    {"lime", 0, 255, 0, kPreferred},
    {"limegreen", 50, 205, 50, kPreferred},
    {"linen", 250, 240, 230, kPreferred},
    {"magenta", 255, 0, 255, kAlias},
    {"maroon", 128, 0, 0, kPreferred},
    {"mediumaquamarine", 102, 205, 170, kPreferred},
    {"mediumblue", 0, 0, 205, kPreferred},
    {"mediumorchid", 186, 85, 211, kPreferred},
    {"mediumpurple", 147, 112, 219, kPreferred},
    {"mediumseagreen", 60, 179, 113, kPreferred},
    {"mediumslateblue", 123, 104, 238, kPreferred},
    {"mediumspringgreen", 0, 250, 154, kPreferred},
    {"mediumturquoise", 72, 209, 204, kPreferred},
    {"mediumvioletred", 199, 21, 133, kPreferred},
    {"midnightblue", 25, 25, 112, kPreferred},
    {"mintcream", 245, 255, 250, kPreferred},
    {"mistyrose", 255, 228, 225, kPreferred},
    {"moccasin", 255, 228, 181, kPreferred},
    {"navajowhite", 255, 222, 173, kPreferred},
    {"navy", 0, 0, 128, kPreferred},
    {"oldlace", 253, 245, 230, kPreferred},
    {"olive", 128, 128, 0, kPreferred},
    {"olivedrab", 107, 142, 35, kPreferred},
    {"orange", 255, 165, 0, kPreferred},
    {"orangered", 255, 69, 0, kPreferred},
    {"orchid", 218, 112, 214, kPreferred},
    {"palegoldenrod", 238, 232, 170, kPreferred},
    {"palegreen", 152, 251, 152, kPreferred},
    {"paleturquoise", 175, 238, 238, kPreferred},
    {"palevioletred", 219, 112, 147, kPreferred},
    {"papayawhip", 255, 239, 213, kPreferred},
    {"peachpuff", 255, 218, 185, kPreferred},
    {"peru", 205, 133, 63, kPreferred},
    {"pink", 255, 192, 203, kPreferred},
    {"plum", 221, 160, 221, kPreferred},
    {"powderblue", 176, 224, 230, kPreferred},
    {"purple", 128, 0, 128, kPreferred},
    {"rebeccapurple", 102, 51, 153, kPreferred},
    {"red", 255, 0, 0, kPreferred},
    {"rosybrown", 188, 143, 143, kPreferred},
    {"royalblue", 65, 105, 225, kPreferred},
    {"saddlebrown", 139, 69, 19, kPreferred},
    {"salmon", 250, 128, 114, kPreferred},
    {"sandybrown", 244, 164, 96, kPreferred},
    {"seagreen", 46, 139, 87, kPreferred},
    {"seashell", 255, 245, 238, kPreferred},
    {"sienna", 160, 82, 45, kPreferred},
    {"silver", 192, 192, 192, kPreferred},
    {"skyblue", 135, 206, 235, kPreferred},
    {"slateblue", 106, 90, 205, kPreferred},
    {"slategray", 112, 128, 144, kPreferred},
    {"slategrey", 112, 128, 144, kAlias},
    {"snow", 255, 250, 250, kPreferred},
    {"springgreen", 0, 255, 127, kPreferred},
    {"steelblue", 70, 130, 180, kPreferred},
    {"tan", 210, 180, 140, kPreferred},
    {"teal", 0, 128, 128, kPreferred},
    {"thistle", 216, 191, 216, kPreferred},
    {"tomato", 255, 99, 71, kPreferred},
    {"turquoise", 64, 224, 208, kPreferred},
    {"violet", 238, 130, 238, kPreferred},
    {"wheat", 245, 222, 179, kPreferred},
    {"white", 255, 255, 255, kPreferred},
    {"whitesmoke", 245, 245, 245, kPreferred},
    {"yellow", 255, 255, 0, kPreferred},
    {"yellowgreen", 154, 205, 50, kPreferred},
}};

constexpr bool SortedAndLowerCase() {
  for (std::size_t i = 0; i < kNamedColours.size(); ++i) {
    // The key is folded to lower case before the search, so an entry with a capital could never
    // equal it.
    for (char c : kNamedColours[i].name)
      if (c < 'a' || c > 'z')
        return false;
    // The comparison is strict, so a name entered twice fails just as one out of order does. The
    // first entry has no predecessor, hence the test of i.
    if (i > 0 && !(kNamedColours[i - 1].name < kNamedColours[i].name))
      return false;
  }
  return true;
}
// A misplaced entry stops the build here; otherwise the search could step past it at run time and
// report a listed name as unknown.
static_assert(SortedAndLowerCase(), "the look-up searches the names by halves");

// Sizes the look-up's buffer and is also its length limit, so it has to grow with any longer name
// added to the table.
constexpr std::size_t kLongestName = 20; // lightgoldenrodyellow

// Gives an entry the type that callers use, so it can be compared with a colour by == or passed to
// Srgb8ToOklab.
Triple ValueOf(const NamedColour &n) { return {n.r, n.g, n.b}; }

// The names' Oklab coordinates, worked out on the first search rather than at start-up.
const std::array<Vec3, kNamedColours.size()> &NamedOklab() {
  // A local static is initialised once, even if several threads make the first call together;
  // later calls only return the reference. Running a lambda lets the array be filled by a loop and
  // still be const.
  static const std::array<Vec3, kNamedColours.size()> coordinates = [] {
    std::array<Vec3, kNamedColours.size()> lab{};
    // Aliases are converted too, which keeps index i the same in both arrays.
    for (std::size_t i = 0; i < kNamedColours.size(); ++i)
      lab[i] = Srgb8ToOklab(ValueOf(kNamedColours[i]));
    return lab;
  }();
  return coordinates;
}

} // namespace

std::optional<Triple> NamedColourValue(std::string_view name) {
  // This must come before the copy, since it is what keeps the loop's writes inside the buffer.
  if (name.empty() || name.size() > kLongestName)
    return std::nullopt;
  std::array<char, kLongestName> buffer{};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Only ASCII capitals change, whatever the locale: "Teal" becomes "teal". Other characters
    // pass through and match no entry, as the table holds only a to z.
    buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The view ends at the name's own length. With the buffer's zero padding included, "red" would
  // be 20 characters long and equal nothing.
  const std::string_view lower(buffer.data(), name.size());
  // Finds the first entry not less than the key, which need not be equal to it: "grays" lands on
  // "green".
  const auto it =
      std::lower_bound(kNamedColours.begin(), kNamedColours.end(), lower,
                       [](const NamedColour &n, std::string_view key) { return n.name < key; });
  // The end is tested before the entry is read, because a key sorting after "yellowgreen", such as
  // "zinc", leaves nothing to point at.
  if (it == kNamedColours.end() || it->name != lower)
    return std::nullopt;
  return ValueOf(*it);
}

// Exactness is decided by comparing whole channel values, so it does not hang on a floating-point
// distance being zero.
NamedColourMatch NearestNamedColour(const Triple &rgb) {
  for (const NamedColour &n : kNamedColours)
    if (n.preference == kPreferred && ValueOf(n) == rgb)
      return {n.name, true};

  // Aliases share their preferred name's colour, so skipping them loses no candidate; among
  // equally near names the first in alphabetical order wins.
  const Vec3 lab = Srgb8ToOklab(rgb);
  // Reached only without an equal colour, so exact matches never cause the coordinates to be
  // worked out.
  const auto &named = NamedOklab();
  std::size_t best = 0;
  // A squared distance cannot be negative, so -1 marks that no candidate has been measured yet.
  double bestDistance = -1.0;
  for (std::size_t i = 0; i < kNamedColours.size(); ++i) {
    if (kNamedColours[i].preference != kPreferred)
      continue;
    const Vec3 &n = named[i];
    // The square root is left out because it would not change which name is nearest: differences
    // of 0.3, 0 and 0.4 give 0.25, standing for a distance of 0.5.
    const double distance = (n[0] - lab[0]) * (n[0] - lab[0]) +
                            (n[1] - lab[1]) * (n[1] - lab[1]) +
                            (n[2] - lab[2]) * (n[2] - lab[2]);
    // Strictly less, so a later name at the same distance does not replace the one already held.
    if (bestDistance < 0.0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return {kNamedColours[best].name, false};
}

} // namespace pigmora
