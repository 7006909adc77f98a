/*
 * Matches the start of a terminal's bytes against the known keys and says how many bytes to drop,
 * so that a caller can walk through a whole read.
 */
#include "lcdtool/ContrastKeys.h"

namespace lcdtool {

// `bytes` must not be empty, as its first byte is read unchecked.
ReadKey NextContrastKey(std::string_view bytes) {
    const char first = bytes.front();
    if (first == '\r' || first == '\n') return {ContrastKey::Enter, 1};
    if (first == 't') return {ContrastKey::TemperatureUp, 1};
    if (first == 'T') return {ContrastKey::TemperatureDown, 1};
    if (first != '\x1b') return {};
    // An escape with nothing behind it in the same read is the Escape key.
    if (bytes.size() < 3 || (bytes[1] != '[' && bytes[1] != 'O')) return {ContrastKey::Escape, 1};
    switch (bytes[2]) {
        case 'A': return {ContrastKey::Up, 3};
        case 'B': return {ContrastKey::Down, 3};
        case 'C': return {ContrastKey::Right, 3};
        case 'D': return {ContrastKey::Left, 3};
        default: break;
    }
    if (bytes.size() >= 4 && bytes[3] == '~' && (bytes[2] == '5' || bytes[2] == '6')) {
        return {bytes[2] == '5' ? ContrastKey::PageUp : ContrastKey::PageDown, 4};
    }
    // Takes the letter too, so ESC [ t does not step the temperature.
    return {ContrastKey::None, 3};
}

}  // namespace lcdtool
