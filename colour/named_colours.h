// The CSS named colours, as data the reader and the nearest-name search share.
#pragma once

#include "colour/colour_state.h"

#include <optional>
#include <string_view>

namespace pigmora {

// Any text -> the RGB 0..255 each of the CSS colour of that name in any ASCII case, or nullopt
// when the text is not one of the 148 names.
std::optional<Triple> NamedColourValue(std::string_view name);

} // namespace pigmora
