/*
 * Turns lists of code lengths into lookup tables for decoding, and reads such lists from the bit
 * stream. ReadPrefixLengths fills in the lengths; BuildPrefixTable checks them and appends their
 * table. Lengths that are themselves coded go through a small table, which ReadPrefixLengths first
 * has BuildPrefixTable make. Tables are linked by offsets from their own root, not by pointers, so
 * the shared vector may grow from one code to the next.
 */
#include "decoders/webp/lossless/PrefixCode.h"

#include <algorithm>
#include <array>

#include "decoders/PictureFileError.h"

namespace decoders::webp {
namespace {

// The order in which a code's lengths-code gives its lengths: the likeliest first.
constexpr std::array<int, 19> LengthCodeOrder = {17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int RepeatPrevious = 16;  // 3..6 times the last length that was not 0
constexpr int FirstLengthRepeat = 8;  // that length before any was given

// Takes bits from the low end and pushes them into the result, so that the code's first bit ends
// up lowest: 110 of length 3 becomes 011. Peeked bits can then index a table directly.
std::uint32_t Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = (reversed << 1) | (code & 1);
        code >>= 1;
    }
    return reversed;
}

struct Coded {
    int symbol;
    int length;
    std::uint32_t reversed;  // its code, the first bit lowest, as the stream's bits are peeked
};

}  // namespace

bool BuildPrefixTable(std::span<const std::uint8_t> lengths, std::vector<PrefixEntry>* tables) {
    std::array<int, LongestPrefixCode + 1> count{};
    // A length indexes the array unchecked, so none may exceed LongestPrefixCode.
    for (const std::uint8_t length : lengths) ++count[length];
    const int symbols = static_cast<int>(lengths.size()) - count[0];
    if (symbols == 0) return false;
    const std::size_t root = tables == nullptr ? 0 : tables->size();
    if (symbols == 1) {
        const auto only = std::find_if(lengths.begin(), lengths.end(), [](std::uint8_t l) { return l != 0; });
        if (tables != nullptr) {
            // Each entry takes 0 bits, so whatever is peeked gives the symbol and the stream does
            // not advance.
            tables->resize(root + (1U << PrefixRootBits),
                           PrefixEntry{static_cast<std::uint16_t>(only - lengths.begin()), 0});
        }
        return true;
    }
    std::int64_t open = 1;  // codes of the current length still free
    for (int length = 1; length <= LongestPrefixCode; ++length) {
        // A free code of one length splits into two of the next. Lengths 1, 2, 2 leave 1 and then
        // 0; another 2 would give -1, more codes than there is room for.
        open = 2 * open - count[length];
        if (open < 0) return false;
    }
    // What is left over would be bit patterns without a symbol. Refusing them here means the loops
    // below fill every entry.
    if (open != 0) return false;
    if (tables == nullptr) return true;

    // Canonical codes: shorter first, and within a length by symbol.
    std::array<std::uint32_t, LongestPrefixCode + 2> next{};
    for (int length = 1; length <= LongestPrefixCode; ++length) {
        // The last round writes next[16], hence the array's extra place. For lengths 1, 2, 2 the
        // first codes are 0 and, at length 2, binary 10.
        next[length + 1] = (next[length] + static_cast<std::uint32_t>(count[length])) << 1;
    }
    std::vector<Coded> coded;
    coded.reserve(static_cast<std::size_t>(symbols));
    for (int length = 1; length <= LongestPrefixCode; ++length) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == length) {
                coded.push_back({static_cast<int>(s), length, Reversed(next[length]++, length)});
            }
        }
    }

    tables->resize(root + (1U << PrefixRootBits));
    std::size_t i = 0;
    for (; i < coded.size() && coded[i].length <= PrefixRootBits; ++i) {
        const Coded& c = coded[i];
        // The bits above a short code belong to whatever follows it, so its entry is repeated in
        // steps of 2^length: a code of 2 bits fills 64 of the 256 entries.
        for (std::uint32_t at = c.reversed; at < (1U << PrefixRootBits); at += 1U << c.length) {
            (*tables)[root + at] = {static_cast<std::uint16_t>(c.symbol), static_cast<std::uint8_t>(c.length)};
        }
    }
    // The longer codes that share their first 8 bits follow one another in canonical order, the
    // longest last: each run gets a second table as large as its longest code needs.
    while (i < coded.size()) {
        const std::uint32_t first = coded[i].reversed & 0xFF;
        std::size_t end = i;
        while (end < coded.size() && (coded[end].reversed & 0xFF) == first) ++end;
        const int subBits = coded[end - 1].length - PrefixRootBits;
        const std::size_t sub = tables->size();
        // A run of lengths 9, 10, 10 gets 4 entries: two for the 9-bit code, one for each other.
        // Its root entry holds 10 bits, and DecodeSymbol knows it for a link because that is more
        // than 8.
        tables->resize(sub + (std::size_t{1} << subBits));
        (*tables)[root + first] = {static_cast<std::uint16_t>(sub - root),
                                   static_cast<std::uint8_t>(PrefixRootBits + subBits)};
        for (; i < end; ++i) {
            const Coded& c = coded[i];
            const int rest = c.length - PrefixRootBits;
            for (std::uint32_t at = c.reversed >> PrefixRootBits; at < (1U << subBits); at += 1U << rest) {
                (*tables)[sub + at] = {static_cast<std::uint16_t>(c.symbol), static_cast<std::uint8_t>(rest)};
            }
        }
    }
    return true;
}

void ReadPrefixLengths(LosslessBits& bits, int alphabetSize, std::vector<std::uint8_t>& lengths) {
    lengths.assign(static_cast<std::size_t>(alphabetSize), 0);
    if (bits.Read(1) != 0) {
        // One or two symbols of one bit; a symbol past the alphabet is dropped, as libwebp does.
        const int symbols = static_cast<int>(bits.Read(1)) + 1;
        const int first = static_cast<int>(bits.Read(bits.Read(1) != 0 ? 8 : 1));
        if (first < alphabetSize) lengths[static_cast<std::size_t>(first)] = 1;
        // A second symbol equal to the first leaves a code of one symbol, which then takes no
        // bits. If both are dropped, all lengths stay 0 and BuildPrefixTable refuses them.
        if (symbols == 2) {
            const int second = static_cast<int>(bits.Read(8));
            if (second < alphabetSize) lengths[static_cast<std::size_t>(second)] = 1;
        }
    } else {
        std::array<std::uint8_t, LengthCodeOrder.size()> lengthLengths{};
        // Gives 4 to 19, so the index never passes the end of LengthCodeOrder; lengths not given
        // stay 0.
        const int given = static_cast<int>(bits.Read(4)) + 4;
        for (int i = 0; i < given; ++i) {
            lengthLengths[static_cast<std::size_t>(LengthCodeOrder[static_cast<std::size_t>(i)])] =
                static_cast<std::uint8_t>(bits.Read(3));
        }
        std::vector<PrefixEntry> lengthCode;
        if (!BuildPrefixTable(lengthLengths, &lengthCode)) throw InvalidPicture();
        int tokens = alphabetSize;  // lengths-code symbols to read at most, a repeat counting as one
        // With a count of its own the list may stop early, and the symbols not reached keep length
        // 0.
        if (bits.Read(1) != 0) {
            const int width = 2 + 2 * static_cast<int>(bits.Read(3));
            tokens = 2 + static_cast<int>(bits.Read(width));
            if (tokens > alphabetSize) throw InvalidPicture();
        }
        int symbol = 0;
        std::uint8_t previous = FirstLengthRepeat;
        while (symbol < alphabetSize && tokens-- > 0) {
            // Needed in each round, since DecodeSymbol relies on 15 bits being ready.
            bits.Fill();
            const int length = DecodeSymbol(lengthCode.data(), bits);
            if (length < RepeatPrevious) {
                lengths[static_cast<std::size_t>(symbol++)] = static_cast<std::uint8_t>(length);
                // Zeros do not count as previous: after 5, 0 a repeat gives 5 again.
                if (length != 0) previous = static_cast<std::uint8_t>(length);
                continue;
            }
            const int slot = length - RepeatPrevious;
            constexpr std::array<int, 3> ExtraBits = {2, 3, 7};
            constexpr std::array<int, 3> Least = {3, 3, 11};
            // Symbol 17 stands for 3 to 10 zeros, 18 for 11 to 138.
            const int repeat = static_cast<int>(bits.Read(ExtraBits[static_cast<std::size_t>(slot)])) +
                               Least[static_cast<std::size_t>(slot)];
            // Checked before the fill, which would otherwise write past the end of the lengths.
            if (symbol + repeat > alphabetSize) throw InvalidPicture();
            const std::uint8_t value = length == RepeatPrevious ? previous : 0;
            std::fill_n(lengths.begin() + symbol, repeat, value);
            symbol += repeat;
        }
    }
    // One check serves all the reads above; the loops are bounded by the alphabet even when the
    // stream has run out.
    if (bits.Overrun()) throw InvalidPicture();
}

}  // namespace decoders::webp
