#include "decoders/xbm/XbmReader.h"

#include "decoders/BilevelSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/carray/CTokens.h"

namespace decoders {
namespace {

// Larger than any size a picture the decoders take can have, small enough to multiply.
constexpr std::uint64_t MostSize = std::uint64_t{1} << 40;

struct XbmSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The #defines up to the array's {, which must be one of char.
XbmSize ReadHeader(carray::CTokens& tokens) {
    XbmSize size;
    bool ofChar = false;
    for (std::string token = tokens.Next(); token != "{"; token = tokens.Next()) {
        if (token.empty() || token == "short") throw InvalidPicture();
        if (token == "char") ofChar = true;
        if (token != "#") continue;
        if (tokens.Next() != "define") throw InvalidPicture();
        const std::string name = tokens.Next();
        if (name.ends_with("_width")) {
            size.width = carray::NextNumber(tokens, MostSize);
        } else if (name.ends_with("_height")) {
            size.height = carray::NextNumber(tokens, MostSize);
        } else {
            tokens.Next();  // a hot spot's coordinate, or whatever else a writer defines
        }
    }
    if (!ofChar || size.width == 0 || size.height == 0) throw InvalidPicture();
    return size;
}

}  // namespace

StretchedPicture ReadXbmStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling) {
    carray::CTokens tokens(in);
    const XbmSize size = ReadHeader(tokens);
    if (MorePixelsThan(size.width, size.height, maxPixels)) throw PictureTooLarge(size.width, size.height);
    // Every byte but the last takes at least two characters, a digit and a comma: a file too short for
    // its size is damaged, whatever it claims.
    if ((size.width + 7) / 8 * size.height > (fileSize + 1) / 2) throw InvalidPicture();
    int byte = 0;
    bool first = true;
    return StretchBilevel(sampling, size.width, size.height, width, height, [&](std::uint64_t x, std::uint64_t) {
        if (x % 8 == 0) {
            if (!first && tokens.Next() != ",") throw InvalidPicture();
            first = false;
            byte = static_cast<int>(carray::NextNumber(tokens, 0xFF));
        }
        return ((byte >> (x % 8)) & 1) != 0;
    });
}

}  // namespace decoders
