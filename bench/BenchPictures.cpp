/*
 * Makes synthetic pictures on disk for timing decoders. BenchPictureFolder creates a temporary
 * folder, Add names a picture from its kind and size and hands its path to WriteBenchPicture, and
 * the destructor deletes the folder with its files. Bitmaps come from a formula in the
 * coordinates, while the three photo kinds share one generated scene, so at equal size they differ
 * only in coding. A picture returned by Add is usable only while its folder object lives.
 */
#include "BenchPictures.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <webp/encode.h>

#include "BitmapFiles.h"
#include "PhotoFiles.h"

namespace {

void WriteBenchBitmap(const std::string& path, int width, int height) {
    testing_support::BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    testing_support::WriteBitmap(path, layout, [&](int x, int y) {
        // Scaled by the whole width, so red stays below 255: at width 6000 the last column gives
        // 5999 * 255 / 6000 = 254. The product is taken in 64 bits so that a very wide picture
        // cannot overflow it.
        const auto red = static_cast<std::uint32_t>(static_cast<std::int64_t>(x) * 255 / width);
        const auto green = static_cast<std::uint32_t>(static_cast<std::int64_t>(y) * 255 / height);
        const auto blue = static_cast<std::uint32_t>((x ^ y) & 0xFF);
        // Red is the low byte: red 254, green 0 and blue 15 pack to 0x0F00FE.
        return red | green << 8 | blue << 16;
    });
}

// libwebp's encoder takes the whole picture at once: 300 MB for the largest, for a moment.
void WriteBenchWebp(const std::string& path, const testing_support::PhotoContent& content) {
    const auto stride = static_cast<std::size_t>(content.Width()) * 3;
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(content.Height()));
    for (int y = 0; y < content.Height(); ++y) content.Row(y, false, pixels.data() + static_cast<std::size_t>(y) * stride);
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeRGB(pixels.data(), content.Width(), content.Height(), static_cast<int>(stride), 90, &encoded);
    // The file is opened only once encoding has given bytes, so a failed encoding leaves an
    // existing file at the path untouched.
    std::FILE* file = size > 0 ? std::fopen(path.c_str(), "wb") : nullptr;
    const bool written = file != nullptr && std::fwrite(encoded, 1, size, file) == size;
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write. The encoder's buffer is freed before the throw below, which would otherwise leak it.
    if (file != nullptr && std::fclose(file) != 0) file = nullptr;
    WebPFree(encoded);
    if (!written || file == nullptr) throw std::runtime_error("cannot write the WebP file " + path);
}

const char* Extension(PictureKind kind) {
    switch (kind) {
        case PictureKind::Jpeg: return "jpg";
        case PictureKind::Png: return "png";
        case PictureKind::Webp: return "webp";
        default: return "bmp";
    }
}

}  // namespace

std::string BenchPicture::Name() const {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    switch (kind) {
        case PictureKind::Jpeg: return "jpeg-" + size;
        case PictureKind::Png: return "png-" + size;
        case PictureKind::Webp: return "webp-" + size;
        default: return size;
    }
}

// An unknown name leaves `kind` as it was.
bool KindNamed(const std::string& name, PictureKind& kind) {
    if (name == "bmp") kind = PictureKind::Bitmap;
    else if (name == "jpeg") kind = PictureKind::Jpeg;
    else if (name == "png") kind = PictureKind::Png;
    else if (name == "webp") kind = PictureKind::Webp;
    else return false;
    return true;
}

void WriteBenchPicture(PictureKind kind, const std::string& path, int width, int height) {
    if (kind == PictureKind::Bitmap) return WriteBenchBitmap(path, width, height);
    const auto scene = testing_support::PhotoContent::Scene(width, height);
    if (kind == PictureKind::Webp) return WriteBenchWebp(path, scene);
    if (kind == PictureKind::Jpeg) testing_support::WriteJpeg(path, scene, testing_support::JpegSettings{.quality = 90});
    else testing_support::WritePng(path, scene);
}

BenchPictureFolder::BenchPictureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "project1-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name only after it
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder in " + pattern);
    folder_ = pattern;
    pictures_.reserve(16);
}

BenchPictureFolder::~BenchPictureFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

const BenchPicture& BenchPictureFolder::Add(PictureKind kind, int width, int height) {
    // Callers keep references into pictures_, which a growing vector would move. The constructor's
    // reserve fixes the room, and a full vector throws here before any file is written.
    if (pictures_.size() == pictures_.capacity()) throw std::logic_error("too many bench pictures");
    BenchPicture picture{kind, width, height, ""};
    picture.path = folder_ + "/picture-" + picture.Name() + "." + Extension(kind);
    const auto start = std::chrono::steady_clock::now();
    WriteBenchPicture(kind, picture.path, width, height);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() >= 1.0) {
        std::fprintf(stderr, "Project1Bench: writing %s (%ju bytes) took %.1f s\n", picture.path.c_str(),
                     static_cast<std::uintmax_t>(std::filesystem::file_size(picture.path)), took.count());
    }
    return pictures_.emplace_back(std::move(picture));
}
