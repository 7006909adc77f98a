/*
 * Writes the result image in four forms. The C array takes the controller's bytes from
 * ResultFrame, eight rows to a byte; XBM and PBM share PackedRows, eight columns to a byte, and
 * differ only in the order of bits. The text forms go through InitialiserLines, and PNG is left to
 * WritePng. The names put into C source are taken as given, so callers must pass one that
 * IsCIdentifier accepts or IdentifierFor made.
 */
#include "lcdtool/FrameFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "lcdtool/PngWriter.h"
#include "picture/ResultFrame.h"

namespace lcdtool {
namespace {

// C23's keywords, which take in every earlier standard's.
constexpr const char* CKeywords[] = {
    "alignas",   "alignof",  "auto",          "bool",         "break",    "case",     "char",
    "const",     "constexpr", "continue",     "default",      "do",       "double",   "else",
    "enum",      "extern",   "false",         "float",        "for",      "goto",     "if",
    "inline",    "int",      "long",          "nullptr",      "register", "restrict", "return",
    "short",     "signed",   "sizeof",        "static",       "static_assert", "struct", "switch",
    "thread_local", "true",  "typedef",       "typeof",       "typeof_unqual", "union", "unsigned",
    "void",      "volatile", "while",         "_Alignas",     "_Alignof", "_Atomic",  "_BitInt",
    "_Bool",     "_Complex", "_Decimal128",   "_Decimal32",   "_Decimal64", "_Generic", "_Imaginary",
    "_Noreturn", "_Static_assert", "_Thread_local",
};

bool IsKeyword(const std::string& name) {
    return std::any_of(std::begin(CKeywords), std::end(CKeywords), [&](const char* k) { return name == k; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Plain ASCII ranges, so the locale has no say and the bytes of a UTF-8 letter do not count.
bool InIdentifier(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

bool Black(const ResultPixels& image, int x, int y) { return image[y * ResultWidth + x] == ColourBlack; }

constexpr int RowBytes = (ResultWidth + 7) / 8;  // 11

// Each row's pixels packed into bytes from the left, pixel k of a byte in its bit bitOf(k).
template <typename BitOf>
std::string PackedRows(const ResultPixels& image, BitOf bitOf) {
    std::string bytes;
    for (int y = 0; y < ResultHeight; ++y) {
        for (int b = 0; b < RowBytes; ++b) {
            unsigned byte = 0;
            // The second condition ends the last byte early: byte 10 holds columns 80 to 83, and
            // its other four bits stay 0 as padding.
            for (int k = 0; k < 8 && 8 * b + k < ResultWidth; ++k) {
                // With only the leftmost pixel black, the byte is 0x01 for XBM, where bitOf(0) is
                // 0, and 0x80 for PBM, where it is 7.
                if (Black(image, 8 * b + k, y)) byte |= 1u << bitOf(k);
            }
            bytes += static_cast<char>(byte);
        }
    }
    return bytes;
}

// Five characters hold "0xFF" and the closing zero.
std::string Hex(std::uint8_t byte) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The bytes as an initialiser's lines: `perLine` a line, each indented, a comma after all but the last.
template <typename Bytes>
std::string InitialiserLines(const Bytes& bytes, std::size_t perLine) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += i % perLine == 0 ? "    " : " ";
        // Through uint8_t because a std::string's char may be signed: 0xFF would otherwise be -1.
        text += Hex(static_cast<std::uint8_t>(bytes[i]));
        if (i + 1 < bytes.size()) text += ',';
        // One line feed even when the last byte also fills its line, as with the frame's 504 bytes
        // in 42 lines of 12.
        if (i % perLine == perLine - 1 || i + 1 == bytes.size()) text += '\n';
    }
    return text;
}

}  // namespace

bool IsCIdentifier(const std::string& name) {
    return !name.empty() && !IsDigit(name[0]) && std::all_of(name.begin(), name.end(), InIdentifier) &&
           !IsKeyword(name);
}

std::string IdentifierFor(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A dot at the very start is no extension: ".logo" keeps its name and becomes "_logo" below.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name) {
        // Goes byte by byte, so a two-byte UTF-8 letter becomes two underscores.
        if (!InIdentifier(c)) c = '_';
    }
    // Comes before name[0] is looked at; a path that ends in a slash gets here.
    if (name.empty()) return "picture";
    // "3d.png" gives "_3d", and "int.png" gives "int_" in the next step.
    if (IsDigit(name[0])) name.insert(0, "_");
    if (IsKeyword(name)) name += '_';
    return name;
}

std::string CArrayText(const ResultPixels& image, const std::string& name) {
    const LcdFrame frame = ResultFrame(image);
    return "/* " + name + ": an 84 x 48 picture for the PCD8544 controller, its 504 RAM bytes in the\n"
           "   order the controller takes them: 6 banks of 8 rows from the top, 84 columns each from the\n"
           "   left, one byte a column of a bank, bit 0 the top row of the bank, a set bit dark. */\n"
           "const unsigned char " + name + "[504] = {\n" + InitialiserLines(frame, 12) + "};\n";
}

std::string XbmText(const ResultPixels& image, const std::string& name) {
    const std::string bytes = PackedRows(image, [](int k) { return k; });
    return "#define " + name + "_width 84\n#define " + name + "_height 48\nstatic unsigned char " + name +
           "_bits[] = {\n" + InitialiserLines(bytes, 12) + "};\n";
}

std::string PbmBytes(const ResultPixels& image) {
    // The bytes may include zeros, so the result has to be written by its size, not as a C string.
    return "P4\n84 48\n" + PackedRows(image, [](int k) { return 7 - k; });
}

bool WriteResultPng(const ResultPixels& image, const std::string& path) {
    return WritePng(ResultWidth, ResultHeight, image, path);
}

}  // namespace lcdtool
