// Integer conversion for the numeric fields, kept free of Qt so it can be fuzzed on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pigmora {

// Accepts ' '* ( [+-]? [0-9]+  |  ('$' | 'x' | 'X' | "0x" | "0X") [0-9a-fA-F]+ ) and nothing
// else; decimal must fit in int32, hex (unsigned) in 0..0x7FFFFFFF.
std::optional<std::int32_t> ParseInteger(std::string_view text);

} // namespace pigmora
