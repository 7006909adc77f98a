#pragma once
// The picture files of the benchmarks, written into a temporary folder when the benchmarks start and
// removed when they end: 24-bit bitmaps with a pattern of gradients and fine detail, and photos (JPEG
// at quality 90, PNG, RGB with libpng's default compression, and lossy WebP at quality 90 through
// libwebp's encoder) of the tests' photo writer, whose
// gradients, texture and grain cost a coder and a decoder what a camera's picture does.

#include <string>
#include <vector>

enum class PictureKind { Bitmap, Jpeg, Png, Webp };

struct BenchPicture {
    PictureKind kind;
    int width;
    int height;
    std::string path;

    // The benchmarks' name of the picture: "6000x4000" for a bitmap, "jpeg-4000x3000", "png-4000x3000",
    // "webp-4000x3000".
    std::string Name() const;
};

// The kind named "bmp", "jpeg", "png" or "webp"; false for any other name.
bool KindNamed(const std::string& name, PictureKind& kind);

// Writes a picture of the kind, width x height, to `path`, row by row, so that even the largest
// picture needs only a few rows of memory. Throws std::runtime_error when the file cannot be written.
void WriteBenchPicture(PictureKind kind, const std::string& path, int width, int height);

// Owns the temporary folder and the pictures in it.
class BenchPictureFolder {
public:
    BenchPictureFolder();
    ~BenchPictureFolder();
    BenchPictureFolder(const BenchPictureFolder&) = delete;
    BenchPictureFolder& operator=(const BenchPictureFolder&) = delete;

    // Writes the picture into the folder and returns it. Says on standard error how long that took
    // when it was long, since the largest photos take seconds to compress.
    const BenchPicture& Add(PictureKind kind, int width, int height);

private:
    std::string folder_;
    std::vector<BenchPicture> pictures_;
};
