#include "PhotoFiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "JpegFiles.h"
#include "PngFiles.h"

namespace testing_support {
namespace {

// A well-mixed 32-bit value of a position: the grain and the texture, the same on every run.
std::uint32_t Mix(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = (x * 0x9E3779B1u) ^ ((y + 0x7F4A7C15u) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Byte `b` of a mixed value spread evenly over -amplitude .. +amplitude.
int Spread(std::uint32_t mixed, int b, int amplitude) {
    const auto byte = static_cast<int>((mixed >> (8 * b)) & 0xFF);
    return ((byte * (2 * amplitude + 1)) >> 8) - amplitude;
}

std::uint8_t Clamped(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

double Wave(double cycles, double at, double phase) {
    return std::sin(2 * std::numbers::pi * cycles * at + phase);
}

// The scene's shades: each channel a sum of slow waves over the columns and over the rows, so that
// the picture has broad light and dark regions of changing hue; the texture's strength changes over
// the columns too, from smooth (a sky) to busy (foliage).
constexpr int SceneGrain = 8;
constexpr int TextureCell = 4;  // pixels of a texture cell's side: edges a coder must keep
constexpr int ColumnValues = 4;  // red, green, blue, texture strength
int ColumnShade(int channel, double u) {
    switch (channel) {
        case 0: return static_cast<int>(std::lround(110 + 55 * Wave(1.3, u, 0.4)));
        case 1: return static_cast<int>(std::lround(105 + 45 * Wave(0.8, u, 1.9)));
        case 2: return static_cast<int>(std::lround(95 + 50 * Wave(0.5, u, 1.7)));
        default: return static_cast<int>(std::lround(13 + 11 * Wave(2.1, u, 0.0)));
    }
}
int RowShade(int channel, double v) {
    switch (channel) {
        case 0: return static_cast<int>(std::lround(35 * Wave(0.9, v, 2.2)));
        case 1: return static_cast<int>(std::lround(40 * Wave(1.4, v, 0.3)));
        default: return static_cast<int>(std::lround(-30 * v + 45 * Wave(0.6, v, 4.0)));
    }
}

// Objects: diagonal bands with wavy edges, each a little lighter or darker than the scene behind it,
// about 13 across the picture; their sharp edges are what a photo's objects give a coder.
constexpr int BandsAcross = 13;
constexpr int BandContrast = 26;

// The vignette's loss of opacity, from the middle (0) to a corner (220).
int Fade(double offCentre) { return static_cast<int>(std::lround(110 * offCentre * offCentre)); }

void RequireSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a photo needs a positive width and height");
}

}  // namespace

PhotoContent::PhotoContent(int width, int height) : width_(width), height_(height) { RequireSize(width, height); }

PhotoContent PhotoContent::Scene(int width, int height) {
    PhotoContent scene(width, height);
    scene.columnShade_.resize(static_cast<std::size_t>(width) * (ColumnValues + 1));
    for (int x = 0; x < width; ++x) {
        const double u = (x + 0.5) / width;
        std::int16_t* shade = &scene.columnShade_[static_cast<std::size_t>(x) * (ColumnValues + 1)];
        for (int c = 0; c < ColumnValues; ++c) shade[c] = static_cast<std::int16_t>(ColumnShade(c, u));
        shade[ColumnValues] = static_cast<std::int16_t>(Fade(2 * u - 1));
    }
    return scene;
}

PhotoContent PhotoContent::Areas(int width, int height, int columns, std::vector<std::uint8_t> grays, int grain,
                                 std::vector<std::uint8_t> opacities) {
    PhotoContent areas(width, height);
    if (columns <= 0 || grays.empty() || grays.size() % static_cast<std::size_t>(columns) != 0) {
        throw std::invalid_argument("the grays must fill whole rows of areas");
    }
    if (!opacities.empty() && opacities.size() != grays.size()) {
        throw std::invalid_argument("one opacity for each area, or none");
    }
    if (grain < 0 || grain > 127) throw std::invalid_argument("the grain must be 0 to 127");
    areas.scene_ = false;
    areas.columns_ = columns;
    areas.grain_ = grain;
    areas.grays_ = std::move(grays);
    areas.opacities_ = std::move(opacities);
    areas.areaColumn_.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        areas.areaColumn_[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<std::int64_t>(x) * columns / width);
    }
    return areas;
}

void PhotoContent::Row(int y, bool withOpacity, std::uint8_t* pixels) const {
    if (scene_) SceneRow(y, withOpacity, pixels);
    else AreasRow(y, withOpacity, pixels);
}

void PhotoContent::SceneRow(int y, bool withOpacity, std::uint8_t* pixels) const {
    const double v = (y + 0.5) / height_;
    const int rowShade[3] = {RowShade(0, v), RowShade(1, v), RowShade(2, v)};
    const int rowFade = Fade(2 * v - 1);
    const auto cellRow = static_cast<std::uint32_t>(y / TextureCell);
    // Band b covers the pixels whose position start + x lies in [b * period, (b + 1) * period).
    const int period = std::max(8, width_ / BandsAcross);
    const std::int64_t start = std::int64_t{y} * 3 / 4 + std::lround(0.04 * width_ * Wave(2.7, v, 0.5)) +
                               std::int64_t{period} * 1000;  // positive
    std::int64_t band = start / period;
    std::int64_t bandEnd = (band + 1) * period - start;  // the first x of the next band
    int object = Spread(Mix(static_cast<std::uint32_t>(band), 0x3C6EF372u), 0, BandContrast);
    const std::int16_t* shade = columnShade_.data();
    for (int x = 0; x < width_; ++x, shade += ColumnValues + 1) {
        if (x == bandEnd) {
            ++band, bandEnd += period;
            object = Spread(Mix(static_cast<std::uint32_t>(band), 0x3C6EF372u), 0, BandContrast);
        }
        const std::uint32_t grain = Mix(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        const int texture = Spread(Mix(static_cast<std::uint32_t>(x / TextureCell), cellRow ^ 0x5BD1E995u), 0, shade[3]);
        const int common = texture + object;
        for (int c = 0; c < 3; ++c) *pixels++ = Clamped(shade[c] + rowShade[c] + common + Spread(grain, c, SceneGrain));
        if (withOpacity) *pixels++ = Clamped(255 - shade[ColumnValues] - rowFade + Spread(grain, 3, SceneGrain));
    }
}

void PhotoContent::AreasRow(int y, bool withOpacity, std::uint8_t* pixels) const {
    const auto rows = static_cast<std::int64_t>(grays_.size()) / columns_;
    const auto first = static_cast<std::size_t>(static_cast<std::int64_t>(y) * rows / height_ * columns_);
    for (int x = 0; x < width_; ++x) {
        const std::size_t area = first + static_cast<std::size_t>(areaColumn_[static_cast<std::size_t>(x)]);
        const std::uint32_t grain = Mix(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        for (int c = 0; c < 3; ++c) *pixels++ = Clamped(grays_[area] + Spread(grain, c, grain_));
        if (withOpacity) *pixels++ = opacities_.empty() ? 255 : opacities_[area];
    }
}

void WriteJpeg(const std::string& path, const PhotoContent& content, const JpegSettings& settings) {
    if (settings.quality < 1 || settings.quality > 100) throw std::invalid_argument("JPEG quality is 1 to 100");
    if (settings.orientation < 0 || settings.orientation > 8) throw std::invalid_argument("EXIF orientation is 1 to 8");
    JpegLayout layout;  // YCbCr 4:2:0, baseline
    layout.width = content.Width();
    layout.height = content.Height();
    layout.quality = settings.quality;
    if (settings.orientation > 0) layout.app1 = ExifOrientationBlock(settings.orientation, false);
    WriteJpeg(path, layout, [&content](int y, std::uint8_t* row) { content.Row(y, false, row); });
}

void WritePng(const std::string& path, const PhotoContent& content, const PngSettings& settings) {
    PngLayout layout;
    layout.width = content.Width();
    layout.height = content.Height();
    layout.colourType = settings.opacity ? 6 : 2;
    layout.interlaced = settings.interlaced;
    WritePng(path, layout, [&](int y, std::uint8_t* row) { content.Row(y, settings.opacity, row); });
}

}  // namespace testing_support
