#pragma once
// The keys of `lcdtool contrast`, read from a terminal's bytes: the arrows as the terminal sends them
// (ESC [ A .. D, or ESC O A .. D in application mode), Enter, Escape alone, and letters.

#include <cstddef>
#include <string_view>

namespace lcdtool {

enum class ContrastKey { None, Up, Down, Left, Right, PageUp, PageDown, Enter, Escape, TemperatureUp, TemperatureDown };

// The key that begins `bytes`, and how many bytes it takes (at least 1 for a byte that is no key).
struct ReadKey {
    ContrastKey key = ContrastKey::None;
    std::size_t length = 1;
};
ReadKey NextContrastKey(std::string_view bytes);

}  // namespace lcdtool
