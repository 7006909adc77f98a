#include "decoders/tiff/TiffBlocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decoders/PictureFileError.h"
#include "decoders/tiff/TiffVariant.h"

namespace decoders::tiff {
namespace {

constexpr std::uint64_t MaxBlockBytes = std::uint64_t{256} * 1024 * 1024;

std::uint8_t Unpremultiplied(std::uint32_t channel, std::uint32_t opacity) {
    if (opacity == 0) return 0;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + opacity / 2) / opacity));
}

std::uint8_t Eight(std::uint16_t sample) { return static_cast<std::uint8_t>((sample + 128U) / 257U); }

}  // namespace

SourcePixel TiffBlock::At(std::uint32_t column, std::uint32_t row) const {
    const std::uint32_t rgba = raster[static_cast<std::size_t>(row) * width + column];
    const std::uint32_t r = TIFFGetR(rgba);
    const std::uint32_t g = TIFFGetG(rgba);
    const std::uint32_t b = TIFFGetB(rgba);
    if (!alpha) return {ColourOf(r, g, b), 255};
    const std::uint32_t a = TIFFGetA(rgba);
    if (!premultiplied || a == 255) return {ColourOf(r, g, b), static_cast<std::uint8_t>(a)};
    return {ColourOf(Unpremultiplied(r, a), Unpremultiplied(g, a), Unpremultiplied(b, a)), static_cast<std::uint8_t>(a)};
}

TiffBlocks::TiffBlocks(TiffFile& file) : file_(file) {
    TIFF* tiff = file.Handle();
    CheckVariant(tiff);
    char message[1024] = {};
    if (TIFFRGBAImageOK(tiff, message) == 0) ThrowRefused(tiff);
    file.Forget();
    if (TIFFRGBAImageBegin(&image_, tiff, 0, message) == 0) ThrowRefused(tiff);
    try {
        LayOut(tiff);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws.
        TIFFRGBAImageEnd(&image_);
        throw;
    }
}

void TiffBlocks::LayOut(TIFF* tiff) {
    width_ = image_.width;
    height_ = image_.height;
    if (width_ == 0 || height_ == 0) throw InvalidPicture();
    const int orientation = image_.orientation >= 1 && image_.orientation <= 8 ? image_.orientation : 1;
    orientation_ = static_cast<jpeg::Orientation>(orientation);
    // libtiff would flip the pixels into the orientation asked for; asking for the one that the file's
    // orientation stands in for (5 to 8 as 1 to 4) keeps them as stored.
    image_.req_orientation = static_cast<std::uint16_t>((orientation - 1) % 4 + 1);
    alpha_ = image_.alpha != 0;
    const bool gray = image_.photometric == PHOTOMETRIC_MINISBLACK || image_.photometric == PHOTOMETRIC_MINISWHITE;
    premultiplied_ = alpha_ && (image_.alpha == EXTRASAMPLE_ASSOCALPHA || !gray);
    minIsWhite_ = image_.photometric == PHOTOMETRIC_MINISWHITE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    planes_ = planar == PLANARCONFIG_SEPARATE;
    const bool bytes = image_.bitspersample == 8 || image_.bitspersample == 16;
    // libtiff's RGBA interface reads gray with alpha wrongly (16-bit: its alpha as gray; in planes:
    // opaque): such pictures are read here.
    ownSamples_ = bytes && gray && alpha_ && image_.samplesperpixel >= 2;
    if (ownSamples_) premultiplied_ = image_.alpha == EXTRASAMPLE_ASSOCALPHA;
    if (TIFFIsTiled(tiff) != 0) {
        std::uint32_t tileWidth = 0;
        std::uint32_t tileHeight = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        if (tileWidth == 0 || tileHeight == 0) throw InvalidPicture();
        blockWidth_ = std::min(tileWidth, width_);
        blockHeight_ = std::min(tileHeight, height_);
        // libtiff 4.5 refuses an uncompressed tile that it reads into a buffer of its own, which it
        // rounds up, unless the file is mapped; a buffer of the tile's size lets it through.
        std::uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        if (compression == COMPRESSION_NONE) {
            rawTile_.resize(static_cast<std::size_t>(TIFFTileSize(tiff)));
            TIFFReadBufferSetup(tiff, rawTile_.data(), static_cast<tmsize_t>(rawTile_.size()));
        }
    } else {
        std::uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        blockWidth_ = width_;
        blockHeight_ = std::clamp<std::uint32_t>(rowsPerStrip, 1, height_);
    }
    // A strip or tile is decoded whole, as libtiff does: one whose RGBA is larger than libtiff may
    // allocate at once (a compressed picture in one strip of hundreds of megapixels) is refused
    // before anything is allocated for it.
    if (std::uint64_t{blockWidth_} * blockHeight_ * 4 > MaxBlockBytes) throw PictureTooLarge(width_, height_);
}

TiffBlocks::~TiffBlocks() { TIFFRGBAImageEnd(&image_); }

TiffBlock TiffBlocks::Read(std::uint32_t x, std::uint32_t y) {
    TiffBlock block;
    block.x = x;
    block.y = y;
    block.width = std::min(blockWidth_, width_ - x);
    block.height = std::min(blockHeight_, height_ - y);
    raster_.resize(static_cast<std::size_t>(block.width) * block.height);
    image_.col_offset = static_cast<int>(x);
    image_.row_offset = static_cast<int>(y);
    block.alpha = alpha_;
    block.premultiplied = premultiplied_;
    file_.Forget();
    if (ownSamples_) {
        ReadGrayWithAlpha(block);
        return block;
    }
    if (TIFFRGBAImageGet(&image_, raster_.data(), block.width, block.height) == 0) throw InvalidPicture();
    // libtiff goes on over a damaged strip or tile, filling it with nothing, and says so only as an error.
    if (!file_.LastError().empty()) throw InvalidPicture();
    block.raster = raster_.data();
    return block;
}

void TiffBlocks::ReadGrayWithAlpha(TiffBlock& block) {
    TIFF* tiff = file_.Handle();
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::size_t perPixel = planes_ ? 1 : image_.samplesperpixel;
    // A tile is stored whole, however little of it the picture holds; a strip as wide as the picture.
    const std::size_t stride = tiled ? blockWidth_ : width_;
    const bool sixteen = image_.bitspersample == 16;
    const auto bytes = static_cast<tmsize_t>(stride * blockHeight_ * perPixel * (sixteen ? 2 : 1));
    samples_.resize(planes_ ? 2 : 1);  // gray, alpha
    for (std::size_t plane = 0; plane < samples_.size(); ++plane) {
        std::vector<std::uint8_t>& into = samples_[plane];
        into.assign(static_cast<std::size_t>(bytes), 0);
        const auto p = static_cast<std::uint16_t>(plane);
        const tmsize_t got = tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, block.x, block.y, 0, p), into.data(), bytes)
                                   : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, block.y, p), into.data(), bytes);
        if (got < 0 || !file_.LastError().empty()) throw InvalidPicture();
    }
    // Channel `channel` of the pixel at `at` (counted in pixels from the block's first).
    auto sample = [&](std::size_t at, std::size_t channel) -> std::uint32_t {
        const std::vector<std::uint8_t>& from = samples_[planes_ ? channel : 0];
        const std::size_t index = planes_ ? at : at * perPixel + channel;
        if (!sixteen) return from[index];
        std::uint16_t value = 0;  // in the machine's order: libtiff swaps the bytes of 16-bit samples
        std::memcpy(&value, from.data() + 2 * index, 2);
        return Eight(value);
    };
    for (std::uint32_t row = 0; row < block.height; ++row) {
        for (std::uint32_t column = 0; column < block.width; ++column) {
            const std::size_t at = row * stride + column;
            std::uint32_t level = sample(at, 0);
            if (minIsWhite_) level = 255 - level;
            const std::uint32_t opacity = sample(at, 1);
            raster_[static_cast<std::size_t>(row) * block.width + column] =
                level | level << 8 | level << 16 | opacity << 24;
        }
    }
    block.raster = raster_.data();
}

}  // namespace decoders::tiff
