#include "BenchPictures.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "BitmapFiles.h"

void WriteBenchBitmap(const std::string& path, int width, int height) {
    testing_support::BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    testing_support::WriteBitmap(path, layout, [&](int x, int y) {
        const auto red = static_cast<std::uint32_t>(static_cast<std::int64_t>(x) * 255 / width);
        const auto green = static_cast<std::uint32_t>(static_cast<std::int64_t>(y) * 255 / height);
        const auto blue = static_cast<std::uint32_t>((x ^ y) & 0xFF);
        return red | green << 8 | blue << 16;
    });
}

BenchPictureFolder::BenchPictureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "project1-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder in " + pattern);
    folder_ = pattern;
    pictures_.reserve(16);
}

BenchPictureFolder::~BenchPictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

const BenchPicture& BenchPictureFolder::Add(int width, int height) {
    if (pictures_.size() == pictures_.capacity()) throw std::logic_error("too many bench pictures");
    const std::string path =
        folder_ + "/picture-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
    WriteBenchBitmap(path, width, height);
    return pictures_.emplace_back(BenchPicture{width, height, path});
}
