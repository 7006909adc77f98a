#include "BenchPictures.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void Put16(std::ofstream& out, std::uint32_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

void WriteBenchBitmap(const std::string& path, int width, int height) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path);
    const auto stride = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(height);
    out.write("BM", 2);
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    std::string row(stride, '\0');
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = height - 1 - fileRow;
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(3 * x);
            row[i] = static_cast<char>((x ^ y) & 0xFF);                                   // blue
            row[i + 1] = static_cast<char>(static_cast<std::int64_t>(y) * 255 / height);  // green
            row[i + 2] = static_cast<char>(static_cast<std::int64_t>(x) * 255 / width);   // red
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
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
