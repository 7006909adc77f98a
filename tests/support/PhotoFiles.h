#pragma once
// Photo-like pictures of any size, generated one row at a time, and their JPEG and PNG files written
// through JpegFiles and PngFiles, so that a picture of a hundred megapixels costs a few megabytes to
// write: the benchmarks' photos, and large pictures whose shown result the tests know.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// What a photo shows, generated row by row on demand (the same row every time it is asked for).
class PhotoContent {
public:
    // A scene like a camera's: smooth colour gradients over the whole picture, a texture of fine
    // detail, and sensor grain; it costs a coder and a decoder about what a real photo does. Its
    // opacity, where asked for, is a vignette: opaque in the middle, fading towards the corners.
    static PhotoContent Scene(int width, int height);

    // A grid of flat grays under grain: `grays` row by row, `columns` areas a row, the picture split so
    // that pixel x lies in area column x * columns / width and pixel y in area row y * rows / height.
    // Each channel of each pixel differs from its area's gray by at most `grain`, so the gray that a
    // picture's reader sees is known within that margin (plus what a lossy coder adds). `opacities`:
    // one per area as `grays`, or empty for opaque. Throws std::invalid_argument when the counts do not
    // fit.
    static PhotoContent Areas(int width, int height, int columns, std::vector<std::uint8_t> grays, int grain,
                              std::vector<std::uint8_t> opacities = {});

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills row y (0 the top): red, green, blue for each pixel, and its opacity after them when
    // `withOpacity`; Width() * 3 or 4 bytes.
    void Row(int y, bool withOpacity, std::uint8_t* pixels) const;

private:
    PhotoContent(int width, int height);
    void SceneRow(int y, bool withOpacity, std::uint8_t* pixels) const;
    void AreasRow(int y, bool withOpacity, std::uint8_t* pixels) const;

    int width_;
    int height_;
    bool scene_ = true;
    // The scene's colour over the columns, one value per channel and column (the rows add their own).
    std::vector<std::int16_t> columnShade_;
    int columns_ = 0;
    int grain_ = 0;
    std::vector<std::uint8_t> grays_;
    std::vector<std::uint8_t> opacities_;
    std::vector<int> areaColumn_;  // the area column of each pixel column
};

struct JpegSettings {
    int quality = 90;      // 1 to 100, as libjpeg's jpeg_set_quality takes it
    int orientation = 0;   // 1 to 8: an EXIF block (APP1) with this orientation tag; 0: none
};

// Writes `content` as a baseline JPEG (YCbCr, 4:2:0, as cameras write them) through JpegFiles. Throws
// std::runtime_error when the file cannot be written.
void WriteJpeg(const std::string& path, const PhotoContent& content, const JpegSettings& settings = {});

struct PngSettings {
    bool opacity = false;     // RGBA in place of RGB
    bool interlaced = false;  // Adam7 in place of top to bottom
};

// Writes `content` as an 8-bit PNG with libpng's default compression and filters through PngFiles.
// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const PhotoContent& content, const PngSettings& settings = {});

}  // namespace testing_support
