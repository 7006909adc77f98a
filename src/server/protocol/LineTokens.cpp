/*
 * Splits a line into tokens in one pass, character by character, with `place` telling how the next
 * one is taken. Nullopt means a line that cannot be split: too many tokens, a backslash at the
 * end, or an open quote or brace. An empty line is no failure and gives no tokens.
 */
#include "server/protocol/LineTokens.h"

#include "server/protocol/ProtocolLimits.h"

namespace server {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Escaped(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        default: return c;
    }
}

// Where the tokenizer stands: between tokens, or in a token, bare or inside quotes or braces.
enum class Place { Between, Bare, Quoted, Braced };

}  // namespace

std::optional<std::vector<std::string>> SplitLine(std::string_view line) {
    std::vector<std::string> tokens;
    Place place = Place::Between;
    // Opens an empty token, so that "" counts as one; false when the line already has its full
    // number.
    const auto begin = [&](Place inside) {
        if (tokens.size() == MaxLineTokens) return false;
        tokens.emplace_back();
        place = inside;
        return true;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Comes before the places, so an escape works in quotes and braces too, and an escaped
        // blank or quote is plain text.
        if (c == '\\') {
            if (i + 1 == line.size()) return std::nullopt;
            if (place == Place::Between && !begin(Place::Bare)) return std::nullopt;
            tokens.back() += Escaped(line[++i]);
            continue;
        }
        switch (place) {
            case Place::Between:
                if (IsBlank(c)) break;
                if (!begin(c == '"' ? Place::Quoted : c == '{' ? Place::Braced : Place::Bare)) return std::nullopt;
                // An opening quote or brace is not part of the token; any other first character
                // is.
                if (place == Place::Bare) tokens.back() += c;
                break;
            case Place::Bare:
                // A quote or brace here carries on the same token: ab"c d" is one token, abc d.
                // Closing it ends the token even without a blank, so "a"b is two.
                if (IsBlank(c)) place = Place::Between;
                else if (c == '"') place = Place::Quoted;
                else if (c == '{') place = Place::Braced;
                else tokens.back() += c;
                break;
            case Place::Quoted:
                if (c == '"') place = Place::Between;
                else tokens.back() += c;
                break;
            case Place::Braced:
                // Braces do not nest: {a {b} ends at the first closing brace and gives a {b.
                if (c == '}') place = Place::Between;
                else tokens.back() += c;
                break;
        }
    }
    if (place == Place::Quoted || place == Place::Braced) return std::nullopt;
    return tokens;
}

}  // namespace server
