#pragma once
// The picture files of the benchmarks: 24-bit bitmaps with a pattern of gradients and fine detail,
// written into a temporary folder when the benchmarks start and removed when they end.

#include <string>
#include <vector>

struct BenchPicture {
    int width;
    int height;
    std::string path;
};

// Writes a 24-bit bottom-up bitmap of width x height to `path`, row by row, so that even the largest
// picture needs only one row of memory. Throws std::runtime_error when the file cannot be written.
void WriteBenchBitmap(const std::string& path, int width, int height);

// Owns the temporary folder and the pictures in it.
class BenchPictureFolder {
public:
    BenchPictureFolder();
    ~BenchPictureFolder();
    BenchPictureFolder(const BenchPictureFolder&) = delete;
    BenchPictureFolder& operator=(const BenchPictureFolder&) = delete;

    // Writes the picture into the folder and returns it.
    const BenchPicture& Add(int width, int height);

private:
    std::string folder_;
    std::vector<BenchPicture> pictures_;
};
