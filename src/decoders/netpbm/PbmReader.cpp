#include "decoders/netpbm/PbmReader.h"

#include "decoders/BilevelSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"

namespace decoders {
namespace {

using Traits = std::istream::traits_type;

// Larger than any size a picture the decoders take can have, small enough to multiply.
constexpr std::uint64_t MostSize = std::uint64_t{1} << 40;

bool Blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next character that is no blank and no comment.
int NextSignificant(std::istream& in) {
    for (int c = in.get();; c = in.get()) {
        if (c == '#') {
            do {
                c = in.get();
            } while (c != '\n' && c != Traits::eof());
        }
        if (!Blank(c)) return c;
    }
}

// A size in the header: decimal digits, positive, and one blank after it, or a comment where
// `commentAfter` (not after the height of P4, whose rows begin after that blank).
std::uint64_t ReadSize(std::istream& in, bool commentAfter) {
    int c = NextSignificant(in);
    if (c < '0' || c > '9') throw InvalidPicture();
    std::uint64_t value = 0;
    for (; c >= '0' && c <= '9'; c = in.get()) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > MostSize) throw InvalidPicture();
    }
    if (c == '#' && commentAfter) {
        in.unget();
    } else if (!Blank(c)) {
        throw InvalidPicture();
    }
    if (value == 0) throw InvalidPicture();
    return value;
}

StretchedPicture ReadPlain(std::istream& in, std::uint64_t w, std::uint64_t h, int width, int height,
                           StretchSampling sampling) {
    return StretchBilevel(sampling, w, h, width, height, [&](std::uint64_t, std::uint64_t) {
        const int c = NextSignificant(in);
        if (c != '0' && c != '1') throw InvalidPicture();
        return c == '1';
    });
}

StretchedPicture ReadRaw(std::istream& in, std::uint64_t w, std::uint64_t h, int width, int height,
                         StretchSampling sampling) {
    int byte = 0;
    return StretchBilevel(sampling, w, h, width, height, [&](std::uint64_t x, std::uint64_t) {
        if (x % 8 == 0) {
            byte = in.get();
            if (byte == Traits::eof()) throw InvalidPicture();
        }
        return ((byte >> (7 - x % 8)) & 1) != 0;
    });
}

}  // namespace

StretchedPicture ReadPbmStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling) {
    const int p = in.get();
    const int kind = in.get();
    if (p != 'P' || (kind != '1' && kind != '4')) throw InvalidPicture();
    const std::uint64_t w = ReadSize(in, true);
    const std::uint64_t h = ReadSize(in, kind == '1');
    if (MorePixelsThan(w, h, maxPixels)) throw PictureTooLarge(w, h);
    const auto headerEnd = static_cast<std::uint64_t>(in.tellg());
    const std::uint64_t rest = fileSize > headerEnd ? fileSize - headerEnd : 0;
    if (kind == '4') {
        if ((w + 7) / 8 * h > rest) throw InvalidPicture();  // ends before its last row
        return ReadRaw(in, w, h, width, height, sampling);
    }
    // At least one character a pixel: a file too short for its size is damaged, whatever it claims.
    if (w * h > rest) throw InvalidPicture();
    return ReadPlain(in, w, h, width, height, sampling);
}

}  // namespace decoders
