#pragma once
// What `lcdtool text` types: the characters of its arguments as the keys the window's input box hands
// its key-press handler (their Windows-1252 codes, as on a German Windows desktop; a character that set
// has no code for is Windows1252NoCode, which counts a cell and draws nothing), and a new line, as
// "neue Zeile" makes one, for each line feed in an argument and between two arguments.

#include <cstdint>
#include <string>
#include <vector>

namespace lcdtool {

struct TextStep {
    bool newLine = false;  // "neue Zeile"; otherwise the key
    std::uint8_t key = 0;
    bool operator==(const TextStep&) const = default;
};

// Throws std::invalid_argument naming the argument (1 for the first) and the byte where it is not UTF-8.
std::vector<TextStep> TextSteps(const std::vector<std::string>& arguments);

}  // namespace lcdtool
