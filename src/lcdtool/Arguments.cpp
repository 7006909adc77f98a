#include "lcdtool/Arguments.h"

#include <stdexcept>

namespace lcdtool {

int Number(const std::string& text, int low, int high) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used, 10);
        if (used == text.size() && value >= low && value <= high) return static_cast<int>(value);
    } catch (const std::logic_error&) {
    }
    throw BadArguments{};
}

}  // namespace lcdtool
