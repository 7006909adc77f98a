#pragma once
// The first page of a TIFF file decoded a strip or a tile at a time through libtiff's RGBA interface,
// which reads every photometric, depth, planar configuration and compression that libtiff knows and
// gives 8-bit RGBA: memory for one strip or tile of RGBA, whatever the picture's size. Its pixels are
// the coded ones, as stored; the orientation tag is for the reader to apply.

#include <cstdint>
#include <vector>

#include <tiffio.h>

#include "decoders/AreaSampling.h"
#include "decoders/jpeg/Orientation.h"
#include "decoders/tiff/TiffFile.h"

namespace decoders::tiff {

// The decoded pixels of coded columns [x, x + width) and rows [y, y + height), row by row.
struct TiffBlock {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::uint32_t* raster = nullptr;  // libtiff's packed RGBA (TIFFGetR and so on)
    bool alpha = false;
    bool premultiplied = false;  // the colours of the raster, where there is alpha

    SourcePixel At(std::uint32_t column, std::uint32_t row) const;
};

class TiffBlocks {
public:
    // Throws UnsupportedPicture for a valid picture that libtiff does not decode (a depth, photometric
    // or compression it lacks), InvalidPicture for a damaged one.
    explicit TiffBlocks(TiffFile& file);
    ~TiffBlocks();
    TiffBlocks(const TiffBlocks&) = delete;
    TiffBlocks& operator=(const TiffBlocks&) = delete;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    jpeg::Orientation Orientation() const { return orientation_; }
    // Whether the picture has opacity (an associated or unassociated alpha channel). libtiff gives the
    // colours of RGB premultiplied either way, gray as stored; TiffBlock::At undoes the premultiplying.
    bool HasAlpha() const { return alpha_; }
    // The size of the blocks that tile the picture (those at its right and bottom edges cut off):
    // whole-width strips or tiles.
    std::uint32_t BlockWidth() const { return blockWidth_; }
    std::uint32_t BlockHeight() const { return blockHeight_; }

    // Decodes the block whose top-left pixel is (x, y), multiples of the block's size. Throws
    // InvalidPicture when its data is damaged or missing. The block stays valid up to the next Read.
    TiffBlock Read(std::uint32_t x, std::uint32_t y);

private:
    // The picture's size, orientation, alpha and blocks, from the file and the begun RGBA image.
    void LayOut(TIFF* tiff);
    // The block's gray and alpha samples, 8 or 16 bits, contiguous or in planes, read and turned into
    // RGBA here, as libtiff's RGBA interface gets them wrong.
    void ReadGrayWithAlpha(TiffBlock& block);

    TiffFile& file_;
    TIFFRGBAImage image_{};
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    jpeg::Orientation orientation_ = jpeg::Orientation::Upright;
    bool alpha_ = false;
    bool premultiplied_ = false;
    bool ownSamples_ = false;
    bool minIsWhite_ = false;
    bool planes_ = false;
    std::uint32_t blockWidth_ = 0;
    std::uint32_t blockHeight_ = 0;
    std::vector<std::uint32_t> raster_;
    std::vector<std::vector<std::uint8_t>> samples_;  // a strip or tile of samples: one plane, or gray and alpha
    std::vector<std::uint8_t> rawTile_;   // libtiff's buffer for an uncompressed tile
};

}  // namespace decoders::tiff
